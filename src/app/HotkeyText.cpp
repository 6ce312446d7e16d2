#include "app/HotkeyText.h"

#include "platform/x11/InputEvent.h"

#include <array>
#include <iterator>
#include <utility>

namespace quorbi {

namespace {

struct Glyph {
    char16_t character;
    std::uint32_t carbonBit;
    std::uint64_t eventFlag;
};

// The order in which the glyphs are taken out of the text.
constexpr std::array<Glyph, 4> glyphs{{
    {u'\u2318', CarbonModifier::command, InputEventFlags::command}, // ⌘
    {u'\u2325', CarbonModifier::option, InputEventFlags::option},   // ⌥
    {u'\u2303', CarbonModifier::control, InputEventFlags::control}, // ⌃
    {u'\u21E7', CarbonModifier::shift, InputEventFlags::shift},     // ⇧
}};

constexpr std::uint64_t comparedEventFlags =
    InputEventFlags::command | InputEventFlags::option | InputEventFlags::control | InputEventFlags::shift;

struct Named {
    const char16_t* name;
    std::uint32_t keyCode;
};

// Key names, compared with the lower-cased name.
constexpr Named keyNames[] = {
    {u"space", 49},       {u"return", 36},      {u"enter", 36},     {u"escape", 53},   {u"esc", 53},
    {u"delete", 51},      {u"backspace", 51},   {u"tab", 48},       {u"`", 50},        {u"grave", 50},
    {u"backtick", 50},    {u"-", 27},           {u"minus", 27},     {u"=", 24},        {u"equal", 24},
    {u"[", 33},           {u"leftbracket", 33}, {u"]", 30},         {u"rightbracket", 30},
    {u";", 41},           {u"semicolon", 41},   {u"'", 39},         {u"quote", 39},    {u",", 43},
    {u"comma", 43},       {u".", 47},           {u"period", 47},    {u"/", 44},        {u"slash", 44},
    {u"\\", 42},          {u"backslash", 42},   {u"f1", 122},       {u"f2", 120},      {u"f3", 99},
    {u"f4", 118},         {u"f5", 96},          {u"f6", 97},        {u"f7", 98},       {u"f8", 100},
    {u"f9", 101},         {u"f10", 109},        {u"f11", 103},      {u"f12", 111},
    // The recorder names F13 to F20 too; read by the word's first letter they would all be F.
    {u"f13", 105},        {u"f14", 107},        {u"f15", 113},      {u"f16", 106},     {u"f17", 64},
    {u"f18", 79},         {u"f19", 80},         {u"f20", 90},
    {u"0", 29},           {u"1", 18},           {u"2", 19},         {u"3", 20},        {u"4", 21},
    {u"5", 23},           {u"6", 22},           {u"7", 26},         {u"8", 28},        {u"9", 25},
};

// Letter key codes, A to Z.
constexpr std::array<std::uint32_t, 26> letterKeyCodes{0,  11, 8,  2,  14, 3,  5,  4,  34, 38, 40, 37, 46,
                                                       45, 31, 35, 12, 15, 1,  17, 32, 9,  13, 7,  16, 6};

// Keys the recorder names by something that is not a character they type: the glyphs of
// forward delete and the arrow keys, and the characters the platform reports for function and
// navigation keys. Matched against key events by key code.
constexpr Named keysWithoutCharacters[] = {
    // glyphs of forward delete and the arrow keys
    {u"\u2326", 117}, {u"\u2190", 123}, {u"\u2192", 124}, {u"\u2193", 125}, {u"\u2191", 126},
    // function keys F1 to F20 as the characters they type
    {u"\uF704", 122}, {u"\uF705", 120}, {u"\uF706", 99},  {u"\uF707", 118}, {u"\uF708", 96},
    {u"\uF709", 97},  {u"\uF70A", 98},  {u"\uF70B", 100}, {u"\uF70C", 101}, {u"\uF70D", 109},
    {u"\uF70E", 103}, {u"\uF70F", 111}, {u"\uF710", 105}, {u"\uF711", 107}, {u"\uF712", 113},
    {u"\uF713", 106}, {u"\uF714", 64},  {u"\uF715", 79},  {u"\uF716", 80},  {u"\uF717", 90},
    // insert / help, home, end, page up, page down as the characters they type
    {u"\uF727", 114}, {u"\uF746", 114}, {u"\uF729", 115}, {u"\uF72B", 119}, {u"\uF72C", 116},
    {u"\uF72D", 121},
};

// With Shift held the recorder writes the character the key types, "⇧?" for Shift-slash. For
// registering a global hot key the character is read as the US key that types it with Shift;
// key events are matched by the character itself, wherever the user's layout puts it.
constexpr Named shiftedCharacters[] = {
    {u"!", 18}, {u"@", 19}, {u"#", 20}, {u"$", 21}, {u"%", 23}, {u"^", 22}, {u"&", 26}, {u"*", 28},
    {u"(", 25}, {u")", 29}, {u"_", 27}, {u"+", 24}, {u"{", 33}, {u"}", 30}, {u"|", 42}, {u":", 41},
    {u"\"", 39}, {u"<", 43}, {u">", 47}, {u"?", 44}, {u"~", 50},
};

// Key codes of the control characters Control-A to Control-Z, Control-[ \ ] 6 - and Control-2,
// as a key typed with Control held reports them.
std::optional<std::uint32_t> controlCharacterKeyCode(char16_t c)
{
    if (c >= 0x01 && c <= 0x1A)
        return letterKeyCodes[static_cast<std::size_t>(c - 0x01)];
    switch (c) {
    case 0x00:
        return 19; // 2 (Control-@)
    case 0x1B:
        return 33; // [
    case 0x1C:
        return 42; // backslash
    case 0x1D:
        return 30; // ]
    case 0x1E:
        return 22; // 6 (Control-^)
    case 0x1F:
        return 27; // - (Control-_)
    default:
        return std::nullopt;
    }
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

// "f1" to "f20": the recorder writes function keys by name.
std::optional<std::uint32_t> functionKeyCode(const QString& lower)
{
    if (lower.size() < 2 || lower.at(0) != u'f')
        return std::nullopt;
    for (const Named& entry : keyNames) {
        if (entry.name[0] == u'f' && entry.name[1] >= u'1' && entry.name[1] <= u'9' &&
            lower == QString::fromUtf16(entry.name))
            return entry.keyCode;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> lookUp(const Named* begin, const Named* end, const QString& name)
{
    for (const Named* entry = begin; entry != end; ++entry) {
        if (name == QString::fromUtf16(entry->name))
            return entry->keyCode;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> keyWithoutCharacterCode(const QString& name)
{
    return lookUp(std::begin(keysWithoutCharacters), std::end(keysWithoutCharacters), name);
}

std::optional<std::uint32_t> shiftedCharacterCode(const QString& name)
{
    return lookUp(std::begin(shiftedCharacters), std::end(shiftedCharacters), name);
}

} // namespace

std::optional<std::uint32_t> keyCodeForName(const QString& name)
{
    const QString lower = name.toLower();
    for (const Named& entry : keyNames) {
        if (lower == QString::fromUtf16(entry.name))
            return entry.keyCode;
    }
    if (const auto code = keyWithoutCharacterCode(name))
        return code;
    if (const auto code = shiftedCharacterCode(name))
        return code;
    const QString upper = name.toUpper();
    if (upper.isEmpty())
        return std::nullopt;
    const char16_t first = upper.at(0).unicode();
    if (first < u'A' || first > u'Z')
        return std::nullopt;
    return letterKeyCodes[static_cast<std::size_t>(first - u'A')];
}

std::optional<ParsedHotkey> parseHotkeyString(const QString& text)
{
    const SplitText split = removeGlyphs(text);
    if (const auto code = controlCharacterChord(split))
        return ParsedHotkey{*code, split.carbonMask};
    const auto code = keyCodeForName(trimmed(split.rest, true));
    if (!code)
        return std::nullopt;
    return ParsedHotkey{*code, split.carbonMask};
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
    if (lower == u"space")
        return event.keyCode == 49;
    if (lower == u"return" || lower == u"enter")
        return event.keyCode == 36;
    if (lower == u"escape" || lower == u"esc")
        return event.keyCode == 53;
    if (lower == u"delete" || lower == u"backspace")
        return event.keyCode == 51;
    if (lower == u"tab")
        return event.keyCode == 48;
    // Keys that type nothing, or a character that is not their name, are matched by the key.
    if (const auto code = keyWithoutCharacterCode(name))
        return event.keyCode == *code;
    if (const auto code = functionKeyCode(lower))
        return event.keyCode == *code;
    // Any other name is a character, compared with the character the key typed: "⇧?" is
    // Shift and whichever key types "?" on the user's layout.
    if (!event.charactersIgnoringModifiers.isEmpty())
        return event.charactersIgnoringModifiers.toLower() == lower;
    // Without a character only the key can tell a shifted character apart.
    if (const auto code = shiftedCharacterCode(name))
        return event.keyCode == *code;
    return false;
}

} // namespace quorbi
