/*
 * Turns hot-key texts into grabs and grabbed presses into the hotkeyPressed signal. A register
 * call parses its text first, then releases the grab it replaces, then asks the grabber for the
 * new one and stores the returned ref, so unreadable text leaves the old key working while a
 * refused grab leaves none. The identifier given at registration comes back with the press, is
 * queued to the event loop and reaches listeners through dispatchHotkey. Single keys keep their
 * ref in an optional; menu and item keys keep theirs in maps.
 */
#include "triggers/HotkeyManager.h"

#include "shared/AppLogger.h"
#include "triggers/HotkeyText.h"

#include <QMetaMethod>

namespace quorbi::triggers {

HotkeyManager::HotkeyManager(x11::KeyGrabbing& grabber, QObject* parent)
    : HotkeyManaging(parent)
    , m_grabber(grabber)
{
    // The grabber calls from inside its event handling; listeners hear of the press on a later
    // turn of the event loop, after that handling has returned.
    m_grabber.setPressHandler([this](const x11::HotKeyPress& press) {
        // The values are copied out because the queued lambda runs after this call has returned,
        // when the press reference may be gone.
        const std::uint32_t identifier = press.id.id;
        const std::uint32_t time = press.time;
        QMetaObject::invokeMethod(
            this, [this, identifier, time] { dispatchHotkey(identifier, time); }, Qt::QueuedConnection);
    });
}

HotkeyManager::~HotkeyManager()
{
    unregisterRef(m_hotKeyRef);
    unregisterRef(m_filterHotKeyRef);
    unregisterRef(m_menuCycleHotKeyRef);
    unregisterAllMenuHotkeys();
    unregisterAllItemHotkeys();
    // The handler captures this object and the grabber outlives it, so the handler must be cleared
    // here. Calls still queued are dropped by Qt along with their receiver.
    m_grabber.setPressHandler({});
}

x11::HotKeyRegistration HotkeyManager::registerChord(const ParsedHotkey& chord, std::uint32_t identifier)
{
    const x11::HotKeyId id{hotKeySignature, identifier};
    // "⌘/" carries the character '/' and takes this branch; "⌘K" parses to a key code alone and
    // takes the one below.
    if (chord.character)
        return m_grabber.registerCharacterHotKey(*chord.character, chord.modifiers, id);
    return m_grabber.registerHotKey(chord.keyCode, chord.modifiers, id);
}

void HotkeyManager::unregisterRef(std::optional<x11::HotKeyRef>& ref)
{
    if (!ref)
        return;
    m_grabber.unregisterHotKey(*ref);
    // Emptying the ref makes a second call do nothing, so one grab is never released twice.
    ref.reset();
}

// Parse failures keep the key already in force; `kind` names the key in the log line.
std::optional<ParsedHotkey> HotkeyManager::parseChord(const QString& text, const char* kind)
{
    const auto parsed = parseHotkeyString(text);
    if (!parsed)
        AppLogger::hotkey().error("Failed to parse %s string: %s", kind, text);
    return parsed;
}

bool HotkeyManager::replaceChord(std::optional<x11::HotKeyRef>& ref, const ParsedHotkey& chord,
                                 std::uint32_t identifier, const char* kind)
{
    // Releasing first means two grabs never share one identifier.
    unregisterRef(ref);
    const x11::HotKeyRegistration result = registerChord(chord, identifier);
    // A success without a ref counts as failure too, since such a grab could not be released
    // later.
    if (result.status != x11::HotKeyStatus::noError || !result.ref) {
        AppLogger::hotkey().error("Failed to register %s: %d", kind, result.status);
        return false;
    }
    ref = result.ref;
    return true;
}

bool HotkeyManager::registerHotkey(std::uint32_t keyCode, std::uint32_t modifiers)
{
    // No character is given, so the grab goes by key code and skips the text parser.
    return replaceChord(m_hotKeyRef, ParsedHotkey{keyCode, modifiers, std::nullopt}, mainHotKeyID, "hotkey");
}

bool HotkeyManager::registerHotkeyString(const QString& text)
{
    const auto parsed = parseChord(text, "hotkey");
    // The && stops at a failed parse, before replaceChord can release the current key.
    return parsed && replaceChord(m_hotKeyRef, *parsed, mainHotKeyID, "hotkey");
}

bool HotkeyManager::registerFilterHotkey(const QString& text)
{
    const auto parsed = parseChord(text, "filter hotkey");
    return parsed && replaceChord(m_filterHotKeyRef, *parsed, filterHotKeyID, "filter hotkey");
}

bool HotkeyManager::registerMenuCycleHotkey(const QString& text)
{
    const auto parsed = parseChord(text, "menu cycle hotkey");
    return parsed && replaceChord(m_menuCycleHotKeyRef, *parsed, menuCycleHotKeyID, "menu cycle hotkey");
}

bool HotkeyManager::registerMenuHotkey(const QString& text, std::int64_t menuIndex)
{
    // 100 + index must stay below the launch keys' 200, or a menu key would arrive as a launch key.
    if (menuIndex < 0 || menuIndex > maxMenuIndex) {
        AppLogger::hotkey().error("Failed to register menu hotkey for index %ld: index outside 0...99", menuIndex);
        return false;
    }
    const auto parsed = parseChord(text, "menu hotkey");
    if (!parsed)
        return false;
    // Done only once the text has parsed; it also erases the map entry, so a refused grab leaves
    // no stale ref.
    unregisterMenuHotkey(menuIndex);
    // Index 7 becomes 107 and index 99 becomes 199; the range check above keeps the cast from
    // losing anything.
    const auto identifier = static_cast<std::uint32_t>(menuHotKeyBaseID + menuIndex);
    const x11::HotKeyRegistration result = registerChord(*parsed, identifier);
    if (result.status != x11::HotKeyStatus::noError || !result.ref) {
        AppLogger::hotkey().error("Failed to register menu hotkey for index %ld: %d", menuIndex, result.status);
        return false;
    }
    m_menuHotKeyRefs[menuIndex] = *result.ref;
    return true;
}

void HotkeyManager::unregisterMenuHotkey(std::int64_t menuIndex)
{
    const auto it = m_menuHotKeyRefs.find(menuIndex);
    // An index without a key is ignored, which lets registerMenuHotkey call this unconditionally.
    if (it == m_menuHotKeyRefs.end())
        return;
    m_grabber.unregisterHotKey(it->second);
    m_menuHotKeyRefs.erase(it);
}

void HotkeyManager::unregisterAllMenuHotkeys()
{
    for (const auto& [index, ref] : m_menuHotKeyRefs)
        m_grabber.unregisterHotKey(ref);
    // Cleared after the loop, as erasing entries inside it would invalidate the iteration.
    m_menuHotKeyRefs.clear();
}

bool HotkeyManager::registerItemHotkey(const QString& text, std::uint32_t identifier)
{
    const auto parsed = parseChord(text, "item hotkey");
    if (!parsed)
        return false;
    // The caller's identifier is both the map key and the number announced on a press, so no base
    // is added as for menus.
    unregisterItemHotkey(identifier);
    const x11::HotKeyRegistration result = registerChord(*parsed, identifier);
    if (result.status != x11::HotKeyStatus::noError || !result.ref) {
        AppLogger::hotkey().error("Failed to register item hotkey %s (ID %u): %d", text, identifier, result.status);
        return false;
    }
    m_itemHotKeyRefs[identifier] = *result.ref;
    return true;
}

void HotkeyManager::unregisterItemHotkey(std::uint32_t identifier)
{
    const auto it = m_itemHotKeyRefs.find(identifier);
    if (it == m_itemHotKeyRefs.end())
        return;
    m_grabber.unregisterHotKey(it->second);
    m_itemHotKeyRefs.erase(it);
}

void HotkeyManager::unregisterAllItemHotkeys()
{
    for (const auto& [identifier, ref] : m_itemHotKeyRefs)
        m_grabber.unregisterHotKey(ref);
    m_itemHotKeyRefs.clear();
}

void HotkeyManager::unregisterHotkey()
{
    unregisterRef(m_hotKeyRef);
}

void HotkeyManager::unregisterFilterHotkey()
{
    unregisterRef(m_filterHotKeyRef);
}

void HotkeyManager::unregisterMenuCycleHotkey()
{
    unregisterRef(m_menuCycleHotKeyRef);
}

void HotkeyManager::dispatchHotkey(std::uint32_t identifier, std::uint32_t time)
{
    // Stored before the signal goes out, so a directly connected slot that calls lastTriggerTime
    // gets the time of this press.
    m_lastTriggerTime = time;
    if (!isSignalConnected(QMetaMethod::fromSignal(&HotkeyManaging::hotkeyPressed))) {
        AppLogger::hotkey().error("HotkeyManager: Delegate is nil!");
        return;
    }
    emit hotkeyPressed(identifier);
}

} // namespace quorbi::triggers
