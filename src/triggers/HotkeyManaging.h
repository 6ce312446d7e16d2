#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace quorbi::triggers {

// The hot-key manager as its users hold it. Every register operation replaces the earlier key
// of its kind and reports whether the new one is in force.
class HotkeyManaging : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The X server time of the input that fired the trigger now being announced
    // (or of the last one); 0 before any, or when it was not known. A window opened for the
    // trigger asks for the focus as of this time.
    virtual std::uint32_t lastTriggerTime() const { return 0; }

    virtual bool registerHotkey(std::uint32_t keyCode, std::uint32_t modifiers) = 0;
    virtual bool registerHotkeyString(const QString& text) = 0;
    virtual bool registerFilterHotkey(const QString& text) = 0;
    virtual bool registerMenuCycleHotkey(const QString& text) = 0;
    virtual bool registerMenuHotkey(const QString& text, std::int64_t menuIndex) = 0;
    virtual void unregisterMenuHotkey(std::int64_t menuIndex) = 0;
    virtual void unregisterAllMenuHotkeys() = 0;
    virtual bool registerItemHotkey(const QString& text, std::uint32_t identifier) = 0;
    virtual void unregisterItemHotkey(std::uint32_t identifier) = 0;
    virtual void unregisterAllItemHotkeys() = 0;
    virtual void unregisterHotkey() = 0;
    virtual void unregisterFilterHotkey() = 0;
    virtual void unregisterMenuCycleHotkey() = 0;

signals:
    // A registered hot key was pressed, by identifier (1 main, 2 filter, 3 menu cycle, 100 + menu
    // index, 200 and up launch keys). Sent on the GUI thread on a later turn of the event loop
    // than the key event.
    void hotkeyPressed(std::uint32_t identifier);
};

} // namespace quorbi::triggers
