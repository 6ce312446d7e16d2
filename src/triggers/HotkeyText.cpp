#include "triggers/HotkeyText.h"

#include "platform/x11/InputEvent.h"
#include "platform/x11/MacKeyCodeTable.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <span>
#include <string_view>

namespace quorbi::triggers {

namespace {

struct Glyph {
    char16_t character;
    std::uint32_t carbonBit;
    std::uint64_t eventFlag;
};

// The order in which the glyphs are taken out of the text.
constexpr std::array<Glyph, 4> glyphs{{
    {u'\u2318', CarbonModifier::command, x11::InputEventFlags::command}, // ⌘
    {u'\u2325', CarbonModifier::option, x11::InputEventFlags::option}, // ⌥
    {u'\u2303', CarbonModifier::control, x11::InputEventFlags::control}, // ⌃
    {u'\u21E7', CarbonModifier::shift, x11::InputEventFlags::shift}, // ⇧
}};

constexpr std::uint64_t comparedEventFlags = x11::InputEventFlags::command | x11::InputEventFlags::option
    | x11::InputEventFlags::control | x11::InputEventFlags::shift;

// Every name stands for a key of a US keyboard, given by the keysym it types there; the input
// layer's table turns that into the key code.
struct Named {
    const char16_t* name;
    std::uint32_t keysym;
};

// Keys named by a word for what they do, compared with the lower-cased name. Key events are
// matched against them by key.
constexpr Named keyWords[] = {
    {u"space", XKB_KEY_space},         {u"return", XKB_KEY_Return}, {u"enter", XKB_KEY_Return},
    {u"escape", XKB_KEY_Escape},       {u"esc", XKB_KEY_Escape},    {u"delete", XKB_KEY_BackSpace},
    {u"backspace", XKB_KEY_BackSpace}, {u"tab", XKB_KEY_Tab},
};

// Words for the characters of punctuation keys, compared with the lower-cased name. (Latin-1
// keysyms are the characters' own code points.)
constexpr Named characterWords[] = {
    {u"grave", '`'},       {u"backtick", '`'},     {u"minus", '-'},     {u"equal", '='},
    {u"leftbracket", '['}, {u"rightbracket", ']'}, {u"semicolon", ';'}, {u"quote", '\''},
    {u"comma", ','},       {u"period", '.'},       {u"slash", '/'},     {u"backslash", '\\'},
};

// Keys the recorder names by something that is not a character they type: the glyphs of
// forward delete and the arrow keys, and the characters the platform reports for navigation
// keys (the function keys' are U+F704 to U+F717). Matched against key events by key.
constexpr Named keysWithoutCharacters[] = {
    {u"\u2326", XKB_KEY_Delete},
    {u"\u2190", XKB_KEY_Left},
    {u"\u2192", XKB_KEY_Right},
    {u"\u2193", XKB_KEY_Down},
    {u"\u2191", XKB_KEY_Up},
    // insert / help, home, end, page up, page down as the characters they type
    {u"\uF727", XKB_KEY_Insert},
    {u"\uF746", XKB_KEY_Insert},
    {u"\uF729", XKB_KEY_Home},
    {u"\uF72B", XKB_KEY_End},
    {u"\uF72C", XKB_KEY_Prior},
    {u"\uF72D", XKB_KEY_Next},
};
constexpr char16_t firstFunctionKeyCharacter = u'\uF704';
constexpr int functionKeyCount = 20;

// Characters a US keyboard types unshifted: punctuation and digits.
constexpr std::u16string_view unshiftedCharacters = u"`-=[];',./\\0123456789";

// With Shift held the recorder writes the character the key types, "⇧?" for Shift-slash. The
// US key that types it with Shift gives the key code; the chord itself is registered and
// matched by the character, wherever the user's layout puts it.
constexpr std::u16string_view shiftedCharacters = u"!@#$%^&*()_+{}|:\"<>?~";
constexpr std::u16string_view shiftedCharacterKeys = u"1234567890-=[]\\;',./`";
static_assert(shiftedCharacters.size() == shiftedCharacterKeys.size());

std::optional<std::uint32_t> lookUp(std::span<const Named> table, const QString& name)
{
    for (const Named& entry : table) {
        if (name == QString::fromUtf16(entry.name))
            return entry.keysym;
    }
    return std::nullopt;
}

std::optional<char16_t> singleCharacter(const QString& name)
{
    if (name.size() != 1)
        return std::nullopt;
    return name.at(0).unicode();
}

// The key code of the US key that types `c`, unshifted or with Shift; ASCII characters are
// their own keysyms.
std::optional<std::uint32_t> usKeyTyping(char16_t c)
{
    if (const auto shifted = shiftedCharacters.find(c); shifted != std::u16string_view::npos)
        c = shiftedCharacterKeys[shifted];
    return x11::MacKeyCodeTable::keyCodeForKeysym(c);
}

// The character a punctuation or digit name stands for, given as itself or by its word.
std::optional<char16_t> characterOfName(const QString& name, const QString& lower)
{
    if (const auto keysym = lookUp(characterWords, lower))
        return static_cast<char16_t>(*keysym);
    const auto c = singleCharacter(name);
    if (!c)
        return std::nullopt;
    if (unshiftedCharacters.find(*c) == std::u16string_view::npos
        && shiftedCharacters.find(*c) == std::u16string_view::npos)
        return std::nullopt;
    return c;
}

// F1 to F20 by name ("f1", lower-cased) or by the character the platform reports for them.
std::optional<std::uint32_t> functionKeysym(const QString& name, const QString& lower)
{
    int number = 0;
    if (const auto c = singleCharacter(name)) {
        number = *c - firstFunctionKeyCharacter + 1;
    } else if (lower.size() >= 2 && lower.at(0) == u'f') {
        // Only the recorder's own spelling: no sign, no leading zero.
        const QString digits = lower.mid(1);
        bool ok = false;
        number = digits.toInt(&ok);
        if (!ok || QString::number(number) != digits)
            return std::nullopt;
    }
    if (number < 1 || number > functionKeyCount)
        return std::nullopt;
    return XKB_KEY_F1 + static_cast<std::uint32_t>(number - 1);
}

// Keys that type nothing, or a character that is not their name.
std::optional<std::uint32_t> keysymMatchedByKey(const QString& name, const QString& lower)
{
    if (const auto keysym = lookUp(keyWords, lower))
        return keysym;
    if (const auto keysym = lookUp(keysWithoutCharacters, name))
        return keysym;
    return functionKeysym(name, lower);
}

// With Control held a key types a control character: its character with 0x40 cleared
// (Control-K types U+000B; Control-2, the key of "@", types U+0000).
std::optional<std::uint32_t> controlCharacterKeyCode(char16_t c)
{
    if (c > 0x1F)
        return std::nullopt;
    return usKeyTyping(static_cast<char16_t>(c | 0x40));
}

struct SplitText {
    std::uint32_t carbonMask = 0;
    std::uint64_t eventFlags = 0;
    QString rest;
};

SplitText removeGlyphs(const QString& text)
{
    SplitText split{0, 0, text};
    for (const Glyph& glyph : glyphs) {
        const QChar character(glyph.character);
        if (split.rest.contains(character)) {
            split.rest.remove(character);
            split.carbonMask |= glyph.carbonBit;
            split.eventFlags |= glyph.eventFlag;
        }
    }
    return split;
}

QString trimmed(const QString& text, bool tabsToo)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [tabsToo](QChar c) { return c == u' ' || (tabsToo && c == u'\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// With Control held a key types a control character (Control-I types a tab), which the
// recorder writes as the key name. Only read that way when the text says Control.
std::optional<std::uint32_t> controlCharacterChord(const SplitText& split)
{
    if (!(split.carbonMask & CarbonModifier::control))
        return std::nullopt;
    const QString rest = trimmed(split.rest, false);
    if (rest.size() != 1)
        return std::nullopt;
    return controlCharacterKeyCode(rest.at(0).unicode());
}

// What a key name (glyphs removed, trimmed) stands for: its key code, and its character when
// it names one. No modifiers.
std::optional<ParsedHotkey> keyOfName(const QString& name)
{
    const QString lower = name.toLower();
    if (const auto keysym = keysymMatchedByKey(name, lower)) {
        if (const auto code = x11::MacKeyCodeTable::keyCodeForKeysym(*keysym))
            return ParsedHotkey{*code, 0, std::nullopt};
        return std::nullopt;
    }
    if (const auto c = characterOfName(name, lower)) {
        if (const auto code = usKeyTyping(*c))
            return ParsedHotkey{*code, 0, *c};
        return std::nullopt;
    }
    // Any other word is read by its first letter.
    const QString upper = name.toUpper();
    if (upper.isEmpty())
        return std::nullopt;
    const char16_t first = upper.at(0).unicode();
    if (first < u'A' || first > u'Z')
        return std::nullopt;
    if (const auto code = usKeyTyping(first))
        return ParsedHotkey{*code, 0, std::nullopt};
    return std::nullopt;
}

} // namespace

std::optional<std::uint32_t> keyCodeForName(const QString& name)
{
    if (const auto key = keyOfName(name))
        return key->keyCode;
    return std::nullopt;
}

std::optional<ParsedHotkey> parseHotkeyString(const QString& text)
{
    const SplitText split = removeGlyphs(text);
    if (const auto code = controlCharacterChord(split))
        return ParsedHotkey{*code, split.carbonMask, std::nullopt};
    auto key = keyOfName(trimmed(split.rest, true));
    if (key)
        key->modifiers = split.carbonMask;
    return key;
}

bool eventMatchesHotkey(const HotkeyKeyEvent& event, const QString& text)
{
    const SplitText split = removeGlyphs(text);
    if ((event.modifierFlags & comparedEventFlags) != split.eventFlags)
        return false;
    if (const auto code = controlCharacterChord(split))
        return event.keyCode == *code;

    const QString name = trimmed(split.rest, true);
    const QString lower = name.toLower();
    // Keys that type nothing, or a character that is not their name, are matched by the key.
    if (const auto keysym = keysymMatchedByKey(name, lower))
        return event.keyCode == x11::MacKeyCodeTable::keyCodeForKeysym(*keysym);
    // Any other name is a character, compared with the character the key typed: "⇧?" is
    // Shift and whichever key types "?" with Shift on the user's layout, as the grab is. The key
    // code cannot stand in for a missing character: it says where the key is on a US keyboard,
    // not what it types here.
    return !event.charactersIgnoringModifiers.isEmpty() && event.charactersIgnoringModifiers.toLower() == lower;
}

} // namespace quorbi::triggers
