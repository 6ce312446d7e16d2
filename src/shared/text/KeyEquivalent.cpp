/*
 * Reads hot-key text such as "⇧⌘K" into a key with modifiers, and turns such a value into a Qt key
 * sequence. parseKeyEquivalent strips the modifier glyphs, trims the rest and passes it to
 * keyEquivalentForName, which tries named keys, function keys, special single characters and at
 * last any other single character. Text that fits none of these gives nothing. keySequence works
 * on the finished value alone.
 */
#include "shared/text/KeyEquivalent.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace quorbi {

namespace {

struct NamedKey {
    const char16_t* name;
    KeyEquivalent::Key key;
    const char16_t* character; // for Key::character
};

// The key names of the hot-key text, compared with the lower-cased name. Single characters
// ("-", "1", "k") need no entry: they are their own key.
constexpr NamedKey namedKeys[] = {
    {u"space", KeyEquivalent::Key::character, u" "},        {u"return", KeyEquivalent::Key::returnKey, nullptr},
    {u"enter", KeyEquivalent::Key::returnKey, nullptr},     {u"escape", KeyEquivalent::Key::escape, nullptr},
    {u"esc", KeyEquivalent::Key::escape, nullptr},          {u"delete", KeyEquivalent::Key::deleteKey, nullptr},
    {u"backspace", KeyEquivalent::Key::deleteKey, nullptr}, {u"tab", KeyEquivalent::Key::tab, nullptr},
    {u"grave", KeyEquivalent::Key::character, u"`"},        {u"backtick", KeyEquivalent::Key::character, u"`"},
    {u"minus", KeyEquivalent::Key::character, u"-"},        {u"equal", KeyEquivalent::Key::character, u"="},
    {u"leftbracket", KeyEquivalent::Key::character, u"["},  {u"rightbracket", KeyEquivalent::Key::character, u"]"},
    {u"semicolon", KeyEquivalent::Key::character, u";"},    {u"quote", KeyEquivalent::Key::character, u"'"},
    {u"comma", KeyEquivalent::Key::character, u","},        {u"period", KeyEquivalent::Key::character, u"."},
    {u"slash", KeyEquivalent::Key::character, u"/"},        {u"backslash", KeyEquivalent::Key::character, u"\\"},
};

struct SingleCharacterKey {
    char16_t character;
    KeyEquivalent::Key key;
};

// Single characters that the hot-key text reads as keys that type nothing: the glyphs of forward
// delete and the arrows, and the private-use characters that navigation keys report. Read as
// plain characters they would name no key at all.
constexpr SingleCharacterKey singleCharacterKeys[] = {
    {u'\u2326', KeyEquivalent::Key::forwardDelete}, {u'\u2191', KeyEquivalent::Key::upArrow},
    {u'\u2193', KeyEquivalent::Key::downArrow},     {u'\u2190', KeyEquivalent::Key::leftArrow},
    {u'\u2192', KeyEquivalent::Key::rightArrow},    {u'\uF700', KeyEquivalent::Key::upArrow},
    {u'\uF701', KeyEquivalent::Key::downArrow},     {u'\uF702', KeyEquivalent::Key::leftArrow},
    {u'\uF703', KeyEquivalent::Key::rightArrow},    {u'\uF727', KeyEquivalent::Key::insert},
    {u'\uF746', KeyEquivalent::Key::insert},        {u'\uF728', KeyEquivalent::Key::forwardDelete},
    {u'\uF729', KeyEquivalent::Key::home},          {u'\uF72B', KeyEquivalent::Key::end},
    {u'\uF72C', KeyEquivalent::Key::pageUp},        {u'\uF72D', KeyEquivalent::Key::pageDown},
};

// The characters F1 to F20 report.
constexpr char16_t firstFunctionKeyCharacter = u'\uF704';

// "f1" to "f20": the function keys the hot-key text names.
std::optional<int> functionKeyNumber(const QString& lower)
{
    // Length 2 or 3 allows one or two digits and leaves a lone "f" free to be the letter key; a
    // leading zero is refused, so "f05" is not F5.
    if (lower.size() < 2 || lower.size() > 3 || lower.at(0) != u'f' || lower.at(1) == u'0')
        return std::nullopt;
    int number = 0;
    for (qsizetype i = 1; i < lower.size(); ++i) {
        const char16_t c = lower.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    if (number < 1 || number > 20)
        return std::nullopt;
    return number;
}

bool isSingleGrapheme(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The first boundary after the start is the end of the first character, so it equals the
    // length only when there is just one; empty text has no further boundary and fails.
    const qsizetype first = finder.toNextBoundary();
    return first == text.size() && first > 0;
}

// Spaces, tabs and the other space separators; never line breaks.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Cuts blanks at both ends only. Text of nothing but blanks becomes empty, so hot-key text has to
// write the space key by its name.
QString trimmedOfBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

KeyEquivalent characterKey(QString character)
{
    KeyEquivalent equivalent;
    equivalent.key = KeyEquivalent::Key::character;
    equivalent.character = std::move(character);
    return equivalent;
}

} // namespace

QKeySequence KeyEquivalent::keySequence() const
{
    // The modifiers are independent flags, so any set of them can be combined; command becomes
    // Meta, which is the Windows or Super key on Windows and Linux.
    Qt::KeyboardModifiers qtModifiers;
    if (modifiers.command)
        qtModifiers |= Qt::MetaModifier;
    if (modifiers.option)
        qtModifiers |= Qt::AltModifier;
    if (modifiers.control)
        qtModifiers |= Qt::ControlModifier;
    if (modifiers.shift)
        qtModifiers |= Qt::ShiftModifier;

    Qt::Key qtKey = Qt::Key_unknown;
    switch (key) {
    case Key::returnKey:
        // Both "return" and "enter" arrive here, and neither gives the keypad's separate
        // Qt::Key_Enter.
        qtKey = Qt::Key_Return;
        break;
    case Key::escape:
        qtKey = Qt::Key_Escape;
        break;
    case Key::deleteKey:
        // deleteKey is the key that erases backwards, which Qt calls Backspace; Qt's own Delete
        // belongs to forwardDelete below.
        qtKey = Qt::Key_Backspace;
        break;
    case Key::tab:
        qtKey = Qt::Key_Tab;
        break;
    case Key::forwardDelete:
        qtKey = Qt::Key_Delete;
        break;
    case Key::upArrow:
        qtKey = Qt::Key_Up;
        break;
    case Key::downArrow:
        qtKey = Qt::Key_Down;
        break;
    case Key::leftArrow:
        qtKey = Qt::Key_Left;
        break;
    case Key::rightArrow:
        qtKey = Qt::Key_Right;
        break;
    case Key::insert:
        qtKey = Qt::Key_Insert;
        break;
    case Key::home:
        qtKey = Qt::Key_Home;
        break;
    case Key::end:
        qtKey = Qt::Key_End;
        break;
    case Key::pageUp:
        qtKey = Qt::Key_PageUp;
        break;
    case Key::pageDown:
        qtKey = Qt::Key_PageDown;
        break;
    case Key::function:
        // Parsed text gives 1 to 20, but the number can also be set directly; Qt has key codes for
        // F1 to F35, and a number outside them gives an empty sequence.
        if (functionNumber < 1 || functionNumber > 35)
            return {};
        // Qt's function key codes are consecutive: 5 gives Key_F1 plus 4, which is Key_F5.
        qtKey = static_cast<Qt::Key>(Qt::Key_F1 + (functionNumber - 1));
        break;
    case Key::character: {
        // Qt names a character key by the upper-case form of its first code point.
        const QList<uint> codePoints = character.toUpper().toUcs4();
        if (codePoints.isEmpty())
            return {};
        // For "k" this is 0x4B, the code of "K" and also the value of Qt::Key_K.
        qtKey = static_cast<Qt::Key>(codePoints.first());
        break;
    }
    }
    return QKeySequence(QKeyCombination(qtModifiers, qtKey));
}

std::optional<KeyEquivalent> keyEquivalentForName(const QString& name)
{
    // Letter case carries no meaning: "K" and "k" give the same key, and the upper-case form does
    // not add shift.
    const QString lower = name.toLower();
    if (lower.isEmpty())
        return std::nullopt;
    for (const NamedKey& named : namedKeys) {
        if (lower != QStringView(named.name))
            continue;
        if (named.key == KeyEquivalent::Key::character)
            return characterKey(QString::fromUtf16(named.character));
        // The character is left at its default, since keySequence reads it only for
        // Key::character.
        KeyEquivalent equivalent;
        equivalent.key = named.key;
        return equivalent;
    }
    if (const std::optional<int> number = functionKeyNumber(lower)) {
        KeyEquivalent equivalent;
        equivalent.key = KeyEquivalent::Key::function;
        equivalent.functionNumber = *number;
        return equivalent;
    }
    // The special characters each take one UTF-16 unit, so longer text can skip both lookups.
    if (lower.size() == 1) {
        const char16_t c = lower.at(0).unicode();
        // Must run ahead of the general rule at the end, which would accept "←" as a plain
        // character.
        for (const SingleCharacterKey& single : singleCharacterKeys) {
            if (single.character == c) {
                KeyEquivalent equivalent;
                equivalent.key = single.key;
                return equivalent;
            }
        }
        // Covers the twenty characters from U+F704 to U+F717: U+F708 is 4 past the first and gives
        // F5.
        if (c >= firstFunctionKeyCharacter && c < firstFunctionKeyCharacter + 20) {
            KeyEquivalent equivalent;
            equivalent.key = KeyEquivalent::Key::function;
            equivalent.functionNumber = c - firstFunctionKeyCharacter + 1;
            return equivalent;
        }
        // Other private-use characters name no key we know.
        if (lower.at(0).category() == QChar::Other_PrivateUse)
            return std::nullopt;
    }
    // Takes whatever is left if a reader sees it as one character, even when it needs several
    // QChars, such as a letter with a combining accent; "f21" or "foo" is longer and gives
    // nothing.
    if (isSingleGrapheme(lower))
        return characterKey(lower);
    return std::nullopt;
}

std::optional<KeyEquivalent> parseKeyEquivalent(const QString& hotkeyText)
{
    struct Glyph {
        char16_t character;
        // Points at the flag inside Modifiers that the glyph sets, so one loop serves all four.
        bool KeyEquivalent::Modifiers::*modifier;
    };
    // The order in which the glyphs are taken out of the text.
    static constexpr Glyph glyphs[] = {
        {u'\u2318', &KeyEquivalent::Modifiers::command}, // ⌘
        {u'\u2325', &KeyEquivalent::Modifiers::option}, // ⌥
        {u'\u2303', &KeyEquivalent::Modifiers::control}, // ⌃
        {u'\u21E7', &KeyEquivalent::Modifiers::shift}, // ⇧
    };

    KeyEquivalent::Modifiers modifiers;
    QString rest = hotkeyText;
    for (const Glyph& glyph : glyphs) {
        const QChar character(glyph.character);
        if (rest.contains(character)) {
            modifiers.*glyph.modifier = true;
            // Removes every occurrence, so a repeated glyph counts once: "⌘⌘K" leaves "K" just as
            // "⌘K" does, and it does not matter where in the text the glyphs stand.
            rest.remove(character);
        }
    }
    // For "⇧⌘ K" the rest is " K", trimmed to "K"; a text of modifiers alone leaves nothing and
    // gives no key.
    std::optional<KeyEquivalent> equivalent = keyEquivalentForName(trimmedOfBlanks(rest));
    // Set last, because keyEquivalentForName knows only the key and returns the modifiers at their
    // defaults.
    if (equivalent)
        equivalent->modifiers = modifiers;
    return equivalent;
}

} // namespace quorbi
