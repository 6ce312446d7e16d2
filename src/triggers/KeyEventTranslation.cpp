#include "triggers/KeyEventTranslation.h"

#include "platform/x11/InputEvent.h"
#include "platform/x11/MacKeyCodeTable.h"

#include <QKeyEvent>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>
#include <string_view>
#include <utility>

namespace quorbi::triggers {

namespace {

// Keys Qt names by what they do, and the keysym each one has on X.
constexpr std::pair<int, std::uint32_t> namedKeys[] = {
    {Qt::Key_Escape, XKB_KEY_Escape},
    {Qt::Key_Tab, XKB_KEY_Tab},
    {Qt::Key_Backtab, XKB_KEY_Tab},
    {Qt::Key_Backspace, XKB_KEY_BackSpace},
    {Qt::Key_Return, XKB_KEY_Return},
    // The keypad's Enter is its own key, not Return.
    {Qt::Key_Enter, XKB_KEY_KP_Enter},
    {Qt::Key_Insert, XKB_KEY_Insert},
    {Qt::Key_Delete, XKB_KEY_Delete},
    {Qt::Key_Home, XKB_KEY_Home},
    {Qt::Key_End, XKB_KEY_End},
    {Qt::Key_Left, XKB_KEY_Left},
    {Qt::Key_Up, XKB_KEY_Up},
    {Qt::Key_Right, XKB_KEY_Right},
    {Qt::Key_Down, XKB_KEY_Down},
    {Qt::Key_PageUp, XKB_KEY_Prior},
    {Qt::Key_PageDown, XKB_KEY_Next},
    {Qt::Key_Shift, XKB_KEY_Shift_L},
    {Qt::Key_Control, XKB_KEY_Control_L},
    {Qt::Key_Meta, XKB_KEY_Super_L},
    {Qt::Key_Alt, XKB_KEY_Alt_L},
    {Qt::Key_CapsLock, XKB_KEY_Caps_Lock},
    {Qt::Key_NumLock, XKB_KEY_Num_Lock},
    {Qt::Key_Space, XKB_KEY_space},
};

// Characters a US keyboard types with Shift, and the key that types each.
constexpr std::u16string_view shiftedCharacters = u"!@#$%^&*()_+{}|:\"<>?~";
constexpr std::u16string_view shiftedCharacterKeys = u"1234567890-=[]\\;',./`";
static_assert(shiftedCharacters.size() == shiftedCharacterKeys.size());

bool isPrintableLatin1(std::uint32_t code)
{
    return (code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF);
}

// The character a keysym stands for: Latin-1 keysyms are their own code points, Unicode
// keysyms carry theirs under 0x01000000; the rest (function keys, dead keys) type nothing here.
std::optional<char32_t> characterOfKeysym(std::uint32_t keysym)
{
    if (isPrintableLatin1(keysym))
        return static_cast<char32_t>(keysym);
    if ((keysym & 0xFF000000u) == 0x01000000u) {
        const std::uint32_t code = keysym & 0x00FFFFFFu;
        if (code >= 0x20 && code <= 0x10FFFF && !(code >= 0x7F && code < 0xA0))
            return static_cast<char32_t>(code);
    }
    return std::nullopt;
}

// The keysym a key of Qt's has on X, for events that carry no keysym of their own.
std::optional<std::uint32_t> keysymOfQtKey(int key)
{
    for (const auto& [qtKey, keysym] : namedKeys) {
        if (qtKey == key)
            return keysym;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F20)
        return XKB_KEY_F1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    // Printable keys are named by their Latin-1 character (letters in upper case), which is
    // also their keysym.
    if (key >= 0 && isPrintableLatin1(static_cast<std::uint32_t>(key)))
        return static_cast<std::uint32_t>(key);
    return std::nullopt;
}

std::optional<std::uint32_t> macKeyCode(std::uint32_t keysym)
{
    if (const auto code = x11::MacKeyCodeTable::keyCodeForKeysym(keysym))
        return code;
    // A character typed with Shift: the key that types it on a US keyboard.
    if (keysym < 0x80) {
        const auto shifted = shiftedCharacters.find(static_cast<char16_t>(keysym));
        if (shifted != std::u16string_view::npos)
            return x11::MacKeyCodeTable::keyCodeForKeysym(shiftedCharacterKeys[shifted]);
    }
    return std::nullopt;
}

QString textOf(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

} // namespace

HotkeyKeyEvent hotkeyKeyEvent(const QKeyEvent& event)
{
    HotkeyKeyEvent result;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (shift)
        result.modifierFlags |= x11::InputEventFlags::shift;
    if (modifiers.testFlag(Qt::ControlModifier))
        result.modifierFlags |= x11::InputEventFlags::control;
    if (modifiers.testFlag(Qt::AltModifier))
        result.modifierFlags |= x11::InputEventFlags::option;
    if (modifiers.testFlag(Qt::MetaModifier))
        result.modifierFlags |= x11::InputEventFlags::command;

    // On X the event carries the keysym the layout gave the key under the modifiers held.
    // Control and Alt do not change it, Shift does: so its character is what the key types
    // with at most Shift.
    const std::uint32_t nativeKeysym = event.nativeVirtualKey();
    if (nativeKeysym != 0) {
        if (const auto code = macKeyCode(nativeKeysym))
            result.keyCode = static_cast<std::uint16_t>(*code);
        if (const auto character = characterOfKeysym(nativeKeysym))
            result.charactersIgnoringModifiers = textOf(*character);
        return result;
    }

    const int key = event.key();
    if (const auto keysym = keysymOfQtKey(key)) {
        if (const auto code = macKeyCode(*keysym))
            result.keyCode = static_cast<std::uint16_t>(*code);
    }
    // Without a keysym: the event's text when it is a plain character (Control turns it into a
    // control character), else the character Qt names the key by, letters in the case Shift
    // gives them.
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).isPrint() && !modifiers.testFlag(Qt::ControlModifier)) {
        result.charactersIgnoringModifiers = text;
    } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(static_cast<char16_t>(key));
        result.charactersIgnoringModifiers = shift ? QString(letter) : QString(letter.toLower());
    } else if (key >= 0 && isPrintableLatin1(static_cast<std::uint32_t>(key))) {
        result.charactersIgnoringModifiers = textOf(static_cast<char32_t>(key));
    }
    return result;
}

} // namespace quorbi::triggers
