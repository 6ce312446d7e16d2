#include "platform/x11/RawEventTranslator.h"

#include "platform/x11/KeyboardMap.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorbi::x11 {

RawEventTranslator::KeyKind RawEventTranslator::kindOfKeysym(std::uint32_t keysym, std::uint64_t* flag)
{
    switch (keysym) {
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
        *flag = InputEventFlags::shift;
        return KeyKind::modifier;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
        *flag = InputEventFlags::control;
        return KeyKind::modifier;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R:
        *flag = InputEventFlags::option;
        return KeyKind::modifier;
    case XKB_KEY_Super_L:
    case XKB_KEY_Super_R:
        *flag = InputEventFlags::command;
        return KeyKind::modifier;
    // Keys that switch a lock, a shift level or a layout group change what later keys type;
    // the desktop treats them like Caps Lock and Fn, which never spoil a modifier's tap.
    case XKB_KEY_Caps_Lock:
    case XKB_KEY_Shift_Lock:
    case XKB_KEY_Num_Lock:
    case XKB_KEY_Scroll_Lock:
    case XKB_KEY_ISO_Lock:
    case XKB_KEY_ISO_Level2_Latch:
    case XKB_KEY_ISO_Level3_Shift:
    case XKB_KEY_ISO_Level3_Latch:
    case XKB_KEY_ISO_Level3_Lock:
    case XKB_KEY_ISO_Level5_Shift:
    case XKB_KEY_ISO_Level5_Latch:
    case XKB_KEY_ISO_Level5_Lock:
    case XKB_KEY_Mode_switch: // also ISO_Group_Shift
    case XKB_KEY_ISO_Group_Latch:
    case XKB_KEY_ISO_Group_Lock:
    case XKB_KEY_ISO_Next_Group:
    case XKB_KEY_ISO_Next_Group_Lock:
    case XKB_KEY_ISO_Prev_Group:
    case XKB_KEY_ISO_Prev_Group_Lock:
    case XKB_KEY_ISO_First_Group:
    case XKB_KEY_ISO_First_Group_Lock:
    case XKB_KEY_ISO_Last_Group:
    case XKB_KEY_ISO_Last_Group_Lock:
    case XKB_KEY_XF86Fn:
        return KeyKind::lockOrLevel;
    default:
        return KeyKind::typing;
    }
}

std::optional<InputEvent> RawEventTranslator::key(bool press, xcb_keycode_t keycode, const KeyboardMap* keyboard)
{
    std::uint64_t flag = 0;
    const std::uint32_t keysym = keyboard ? keyboard->keysymForKeycode(keycode).value_or(0) : 0;
    switch (kindOfKeysym(keysym, &flag)) {
    case KeyKind::typing:
        if (!press)
            return std::nullopt;
        return InputEvent{InputEventType::keyDown, m_flags, 0, keycode};
    case KeyKind::lockOrLevel:
        // A press of a key already down is the server repeating it.
        if (press ? !m_heldLockKeys.insert(keycode).second : m_heldLockKeys.erase(keycode) == 0)
            return std::nullopt;
        return InputEvent{InputEventType::flagsChanged, m_flags, 0, keycode};
    case KeyKind::modifier:
        break;
    }
    if (press)
        m_heldModifiers[keycode] = flag;
    else
        m_heldModifiers.erase(keycode);
    std::uint64_t flags = 0;
    for (const auto& [key, held] : m_heldModifiers)
        flags |= held;
    // Like the platform the detectors were written for: one event per change of the modifier
    // set, none for a second key of a modifier already held or for auto-repeat.
    if (flags == m_flags)
        return std::nullopt;
    m_flags = flags;
    return InputEvent{InputEventType::flagsChanged, m_flags, 0, keycode};
}

void RawEventTranslator::resetKeys()
{
    m_heldModifiers.clear();
    m_heldLockKeys.clear();
    m_flags = 0;
}

std::optional<InputEvent> RawEventTranslator::button(bool press, std::uint32_t physicalButton) const
{
    std::uint32_t button = physicalButton;
    if (physicalButton >= 1 && physicalButton <= m_pointerMap.size())
        button = m_pointerMap[physicalButton - 1];

    InputEvent event;
    event.flags = m_flags;
    switch (button) {
    case 0:
        return std::nullopt; // switched off by the map
    case 1:
        event.type = press ? InputEventType::leftMouseDown : InputEventType::leftMouseUp;
        event.buttonNumber = 0;
        break;
    case 3:
        event.type = press ? InputEventType::rightMouseDown : InputEventType::rightMouseUp;
        event.buttonNumber = 1;
        break;
    case 2:
        event.type = press ? InputEventType::otherMouseDown : InputEventType::otherMouseUp;
        event.buttonNumber = 2;
        break;
    default:
        if (button < 8)
            return std::nullopt; // 4 to 7 are the wheel's steps, not buttons
        event.type = press ? InputEventType::otherMouseDown : InputEventType::otherMouseUp;
        event.buttonNumber = static_cast<std::int64_t>(button) - 5; // back and forward are 3 and 4
        break;
    }
    return event;
}

} // namespace quorbi::x11
