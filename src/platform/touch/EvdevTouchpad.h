#pragma once

#include "platform/touch/TouchFrameAssembler.h"
#include "platform/touch/TouchpadDevice.h"
#include "platform/touch/TouchpadDiscovery.h"

#include <memory>

class QSocketNotifier;
struct libevdev;

namespace quorbi::touch {

// A touchpad event node read with libevdev: opened read-only and non-blocking, never grabbed
// (the desktop keeps using the pad), read on the owning thread through a QSocketNotifier.
class EvdevTouchpad final : public TouchpadDevice {
public:
    // Opens the candidate. A null result with `problem` set means it could not be read; a null
    // result with `problem` left empty means it is readable but not a touchpad.
    static std::unique_ptr<EvdevTouchpad> open(const TouchpadCandidate& candidate, QString* problem);

    ~EvdevTouchpad() override;
    EvdevTouchpad(const EvdevTouchpad&) = delete;
    EvdevTouchpad& operator=(const EvdevTouchpad&) = delete;

    QString path() const override { return m_path; }
    QString name() const;
    const TouchpadGeometry& geometry() const { return m_assembler.geometry(); }

    void start(FrameHandler handler) override;
    void stop() override;
    bool isStarted() const { return m_started; }

private:
    EvdevTouchpad(QString path, int fd, libevdev* device, TouchpadGeometry geometry);

    TouchpadState readState() const;
    void readAvailable();
    // False when the handler destroyed this device.
    bool deliver(const ContactFrame& frame);

    QString m_path;
    int m_fd;
    libevdev* m_device;
    TouchFrameAssembler m_assembler;
    FrameHandler m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_started = false;
    // Cleared by the destructor; the read loop holds a copy to learn that a handler destroyed
    // the device under it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quorbi::touch
