#pragma once

#include "platform/x11/RawEventTranslator.h"
#include "platform/x11/RawInputSource.h"
#include "platform/x11/XConnection.h"

#include <QObject>
#include <QPointer>

#include <xcb/xcb.h>

#include <vector>

namespace quorbi::x11 {

// Global key and button events from XInput 2 raw events on the root window of our own X
// connection. Raw events arrive whatever window has focus and whoever grabbed the device, but
// they carry no modifier state and come before the pointer's button map, so the held modifiers
// and the core pointer map (re-read when the server announces a change) are kept here. X cannot
// hold an event back from the other clients: a button tap's request to swallow a click is
// counted and reported once in the log, and the click still reaches its window.
class RawInput : public QObject, public RawInputSource {
    Q_OBJECT
public:
    // `connection` may be null (no display): then no tap can be made.
    explicit RawInput(XConnection* connection, QObject* parent = nullptr);
    ~RawInput() override;

    // The server speaks XInput 2.1 or later, so raw events reach us.
    bool isAvailable() const { return m_available; }

    std::unique_ptr<InputTap> createKeyTap(KeyCallback callback) override;
    std::unique_ptr<InputTap> createButtonTap(ButtonCallback callback) override;
    bool canSwallowEvents() const override { return false; }

    // How many times a button tap asked for a click to be swallowed.
    std::uint64_t unhonouredSwallowCount() const { return m_unhonouredSwallows; }

private:
    class Tap;
    struct Entry {
        std::uint64_t id;
        KeyCallback onKey;
        ButtonCallback onButton;
        bool enabled = true;
    };

    std::unique_ptr<InputTap> addTap(KeyCallback onKey, ButtonCallback onButton);
    void removeTap(std::uint64_t id);
    void setTapEnabled(std::uint64_t id, bool enabled);
    bool isTapEnabled(std::uint64_t id) const;
    void updateSelection();
    void handleEvent(const xcb_generic_event_t* event);
    void handleKey(bool press, xcb_keycode_t keycode, xcb_timestamp_t time);
    void handleButton(bool press, std::uint32_t button, xcb_timestamp_t time);
    void readPointerMapping();
    void deliverKey(const InputEvent& event);

    QPointer<XConnection> m_connection;
    std::uint64_t m_listenerId = 0;
    bool m_available = false;
    std::uint8_t m_opcode = 0;
    std::uint32_t m_selectedMask = 0;
    std::vector<Entry> m_taps;
    std::uint64_t m_nextTapId = 1;
    RawEventTranslator m_translator;
    std::uint64_t m_unhonouredSwallows = 0;
};

} // namespace quorbi::x11
