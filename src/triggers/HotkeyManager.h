#pragma once

#include "platform/x11/KeyGrabbing.h"
#include "triggers/HotkeyManaging.h"
#include "triggers/HotkeyText.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <optional>

namespace quorbi::triggers {

// Owns every system-wide hot key of the program. Each purpose has its identifier under the
// signature 'qrbi': 1 the main hot key, 2 the running-apps filter, 3 the menu cycle, 100 + i
// the menu with index i (0 to 99), 200 and up the launch keys. Presses are announced by
// identifier on a later turn of the event loop.
class HotkeyManager : public HotkeyManaging {
    Q_OBJECT
public:
    static constexpr std::uint32_t hotKeySignature = 0x71726269; // 'qrbi'
    static constexpr std::uint32_t mainHotKeyID = 1;
    static constexpr std::uint32_t filterHotKeyID = 2;
    static constexpr std::uint32_t menuCycleHotKeyID = 3;
    static constexpr std::uint32_t menuHotKeyBaseID = 100;
    // Menu indexes with an identifier of their own; 100 and up would be launch keys.
    static constexpr std::int64_t maxMenuIndex = 99;

    // `grabber` must outlive the manager.
    explicit HotkeyManager(x11::KeyGrabbing& grabber, QObject* parent = nullptr);
    ~HotkeyManager() override;

    std::uint32_t lastTriggerTime() const override { return m_lastTriggerTime; }

    bool registerHotkey(std::uint32_t keyCode, std::uint32_t modifiers) override;
    bool registerHotkeyString(const QString& text) override;
    bool registerFilterHotkey(const QString& text) override;
    bool registerMenuCycleHotkey(const QString& text) override;
    bool registerMenuHotkey(const QString& text, std::int64_t menuIndex) override;
    void unregisterMenuHotkey(std::int64_t menuIndex) override;
    void unregisterAllMenuHotkeys() override;
    bool registerItemHotkey(const QString& text, std::uint32_t identifier) override;
    void unregisterItemHotkey(std::uint32_t identifier) override;
    void unregisterAllItemHotkeys() override;
    void unregisterHotkey() override;
    void unregisterFilterHotkey() override;
    void unregisterMenuCycleHotkey() override;

    // Announces a press made at X server time `time` now (the grabber's handler queues this);
    // with no one listening the press is logged as lost.
    void dispatchHotkey(std::uint32_t identifier, std::uint32_t time = 0);

private:
    // A chord of a character goes to the grabber as that character, for the layout to place.
    x11::HotKeyRegistration registerChord(const ParsedHotkey& chord, std::uint32_t identifier);
    void unregisterRef(std::optional<x11::HotKeyRef>& ref);
    static std::optional<ParsedHotkey> parseChord(const QString& text, const char* kind);
    // Puts the chord in the place of the key `ref` holds; `ref` is empty when that fails.
    bool replaceChord(std::optional<x11::HotKeyRef>& ref, const ParsedHotkey& chord, std::uint32_t identifier,
                      const char* kind);

    x11::KeyGrabbing& m_grabber;
    std::optional<x11::HotKeyRef> m_hotKeyRef;
    std::optional<x11::HotKeyRef> m_filterHotKeyRef;
    std::optional<x11::HotKeyRef> m_menuCycleHotKeyRef;
    std::map<std::int64_t, x11::HotKeyRef> m_menuHotKeyRefs;
    std::map<std::uint32_t, x11::HotKeyRef> m_itemHotKeyRefs;
    std::uint32_t m_lastTriggerTime = 0;
};

} // namespace quorbi::triggers
