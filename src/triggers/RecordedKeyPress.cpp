#include "triggers/RecordedKeyPress.h"

#include "platform/x11/InputEvent.h"
#include "platform/x11/MacKeyCodeTable.h"
#include "triggers/KeyEventTranslation.h"

#include <QKeyEvent>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <utility>

namespace quorbi::triggers {

namespace {

constexpr std::uint64_t modifierMask = x11::InputEventFlags::shift | x11::InputEventFlags::control
    | x11::InputEventFlags::option | x11::InputEventFlags::command;

// Keys named for what they do, by the keysym of their key code.
constexpr std::pair<std::uint32_t, const char16_t*> namedKeys[] = {
    {XKB_KEY_Return, u"Return"},    {XKB_KEY_Tab, u"Tab"},       {XKB_KEY_space, u"Space"},
    {XKB_KEY_BackSpace, u"Delete"}, {XKB_KEY_Delete, u"\u2326"}, {XKB_KEY_Left, u"\u2190"},
    {XKB_KEY_Right, u"\u2192"},     {XKB_KEY_Down, u"\u2193"},   {XKB_KEY_Up, u"\u2191"},
};

// Qt names keys that type a character by that character (letters in upper case); every other
// key has a code from Qt::Key_Escape up.
bool namesCharacter(int qtKey)
{
    return qtKey > 0x20 && qtKey < Qt::Key_Escape && !(qtKey >= 0x7F && qtKey < 0xA0)
        && !(qtKey >= 0xD800 && qtKey < 0xE000);
}

} // namespace

bool operator==(const RecordedKeyPress& a, const RecordedKeyPress& b)
{
    return a.qtKey == b.qtKey && a.event.keyCode == b.event.keyCode && a.event.modifierFlags == b.event.modifierFlags
        && a.event.charactersIgnoringModifiers == b.event.charactersIgnoringModifiers;
}

RecordedKeyPress recordedKeyPress(const QKeyEvent& event)
{
    return RecordedKeyPress{hotkeyKeyEvent(event), event.key()};
}

QString modifierGlyphs(std::uint64_t modifierFlags)
{
    QString glyphs;
    if (modifierFlags & x11::InputEventFlags::control)
        glyphs += QChar(u'\u2303');
    if (modifierFlags & x11::InputEventFlags::option)
        glyphs += QChar(u'\u2325');
    if (modifierFlags & x11::InputEventFlags::shift)
        glyphs += QChar(u'\u21E7');
    if (modifierFlags & x11::InputEventFlags::command)
        glyphs += QChar(u'\u2318');
    return glyphs;
}

QString recordedKeyName(const RecordedKeyPress& press)
{
    // Shift-Tab reaches Qt as Backtab; X calls that key ISO_Left_Tab, which has no key code here.
    if (press.qtKey == Qt::Key_Backtab)
        return QStringLiteral("Tab");
    if (const auto keysym = x11::MacKeyCodeTable::keysymForKeyCode(press.event.keyCode)) {
        for (const auto& [named, name] : namedKeys) {
            if (*keysym == named)
                return QString::fromUtf16(name);
        }
        if (*keysym >= XKB_KEY_F1 && *keysym <= XKB_KEY_F20)
            return QStringLiteral("F%1").arg(*keysym - XKB_KEY_F1 + 1);
    }
    // The character itself, from Qt's key: the event's text holds a control character under
    // Control.
    if (!namesCharacter(press.qtKey))
        return {};
    const char32_t character = static_cast<char32_t>(press.qtKey);
    const QString upper = QString::fromUcs4(&character, 1).toUpper();
    // "ß" upper-cases to "SS", which the parser would read as S.
    if (upper.size() != 1 || !upper.at(0).isPrint())
        return {};
    return upper;
}

std::optional<QString> recordedHotkeyText(const RecordedKeyPress& press, bool allowBareKeys)
{
    const QString name = recordedKeyName(press);
    if (name.isEmpty())
        return std::nullopt;
    const std::uint64_t modifiers = press.event.modifierFlags & modifierMask;
    if (modifiers == 0 && !allowBareKeys)
        return std::nullopt;
    QString text = modifierGlyphs(modifiers) + name;
    // Only a text the hot-key layer can register: "§" or "É" would be stored and never fire.
    if (!parseHotkeyString(text))
        return std::nullopt;
    return text;
}

} // namespace quorbi::triggers
