/*
 * Opens an evdev device, accepts it if it is a touchpad, and turns its kernel events into contact
 * frames for a handler. A socket notifier wakes the reader, which drains libevdev's queue, feeds
 * each event to the assembler and passes on the frames that come out. libevdev's copy of the
 * device state gives the assembler its starting point, both at construction and after lost events.
 * Handlers run inside the read loop and may stop or destroy the object, so the loop checks for
 * both after a delivery.
 */
#include "platform/touch/EvdevTouchpad.h"

#include <QFile>
#include <QSocketNotifier>

#include <libevdev/libevdev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace quorbi::touch {

namespace {

QString describe(const QString& path, int error)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// The four multitouch axes are required even of a known touchpad; being known only skips the
// property check.
bool isTouchpad(const libevdev* device, bool knownTouchpad)
{
    const unsigned int axes[] = {ABS_MT_SLOT, ABS_MT_TRACKING_ID, ABS_MT_POSITION_X, ABS_MT_POSITION_Y};
    for (const unsigned int axis : axes) {
        if (!libevdev_has_event_code(device, EV_ABS, axis))
            return false;
    }
    if (knownTouchpad)
        return true;
    // A pointer device driven by several fingers, and not a touchscreen.
    return libevdev_has_property(device, INPUT_PROP_POINTER) && !libevdev_has_property(device, INPUT_PROP_DIRECT);
}

} // namespace

// Null has two meanings: if the device cannot be opened or read, `problem` is filled in, but if it
// is simply not a touchpad, `problem` is left untouched.
std::unique_ptr<EvdevTouchpad> EvdevTouchpad::open(const TouchpadCandidate& candidate, QString* problem)
{
    const QByteArray encoded = QFile::encodeName(candidate.path);
    // Non-blocking mode is what lets the read loop end: an empty queue answers -EAGAIN instead of
    // holding up the thread.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (problem)
            *problem = describe(candidate.path, errno);
        return nullptr;
    }
    libevdev* device = nullptr;
    const int rc = libevdev_new_from_fd(fd, &device);
    if (rc < 0) {
        // libevdev returns a negated errno, so the sign is turned back for the text.
        if (problem)
            *problem = describe(candidate.path, -rc);
        ::close(fd);
        return nullptr;
    }
    if (!isTouchpad(device, candidate.knownTouchpad)) {
        libevdev_free(device);
        ::close(fd);
        return nullptr;
    }
    // Frame times measure tap durations: keep them off the wall clock. A kernel that refuses
    // leaves real-time stamps, which still serve for short intervals.
    libevdev_set_clock_id(device, CLOCK_MONOTONIC);

    const input_absinfo* x = libevdev_get_abs_info(device, ABS_MT_POSITION_X);
    const input_absinfo* y = libevdev_get_abs_info(device, ABS_MT_POSITION_Y);
    TouchpadGeometry geometry;
    geometry.minimumX = x ? x->minimum : 0;
    geometry.maximumX = x ? x->maximum : 0;
    geometry.minimumY = y ? y->minimum : 0;
    geometry.maximumY = y ? y->maximum : 0;
    geometry.slotCount = std::max(0, libevdev_get_num_slots(device));
    geometry.reportsTouch = libevdev_has_event_code(device, EV_KEY, BTN_TOUCH);
    // From here on the object owns both the descriptor and the libevdev handle, and its destructor
    // releases them.
    return std::unique_ptr<EvdevTouchpad>(new EvdevTouchpad(candidate.path, fd, device, geometry));
}

EvdevTouchpad::EvdevTouchpad(QString path, int fd, libevdev* device, TouchpadGeometry geometry)
    : m_path(std::move(path))
    , m_fd(fd)
    , m_device(device)
    , m_assembler(geometry)
{
    // Events report only changes, so fingers already resting on the pad have to come from the
    // current state. This reads m_device, which the initialisers above have set.
    m_assembler.reset(readState());
}

// The flag is cleared first so that a deliver() still running further up the stack learns that the
// object is gone. The notifier goes before the handle and descriptor it leads to, and the
// descriptor is closed separately because libevdev_free does not close it.
EvdevTouchpad::~EvdevTouchpad()
{
    *m_alive = false;
    stop();
    m_notifier.reset();
    libevdev_free(m_device);
    ::close(m_fd);
}

QString EvdevTouchpad::name() const
{
    const char* name = libevdev_get_name(m_device);
    return QString::fromUtf8(name ? name : "");
}

// Reads libevdev's copy of the state, not the device, so it is only as recent as the last event
// fetched.
TouchpadState EvdevTouchpad::readState() const
{
    TouchpadState state;
    const int slotCount = std::max(0, libevdev_get_num_slots(m_device));
    state.touchSlots.resize(static_cast<std::size_t>(slotCount));
    for (int i = 0; i < slotCount; ++i) {
        TouchSlot& slot = state.touchSlots[static_cast<std::size_t>(i)];
        const int id = libevdev_get_slot_value(m_device, static_cast<unsigned>(i), ABS_MT_TRACKING_ID);
        // A negative tracking id marks an empty slot; all of them become -1.
        slot.trackingId = id < 0 ? -1 : id;
        slot.x = libevdev_get_slot_value(m_device, static_cast<unsigned>(i), ABS_MT_POSITION_X);
        slot.y = libevdev_get_slot_value(m_device, static_cast<unsigned>(i), ABS_MT_POSITION_Y);
    }
    state.currentSlot = libevdev_get_current_slot(m_device);
    state.touch = libevdev_get_event_value(m_device, EV_KEY, BTN_TOUCH) != 0;
    // The position stands for the number of fingers: index 0 is one finger, index 4 is five. The
    // loop runs to fingerTools.size(), so this list must not be shorter.
    const unsigned int tools[] = {BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP, BTN_TOOL_QUADTAP,
                                  BTN_TOOL_QUINTTAP};
    for (std::size_t i = 0; i < state.fingerTools.size(); ++i)
        state.fingerTools[i] = libevdev_get_event_value(m_device, EV_KEY, tools[i]) != 0;
    return state;
}

// May be called again while running: the handler is replaced and the existing notifier is used
// again.
void EvdevTouchpad::start(FrameHandler handler)
{
    m_handler = std::move(handler);
    m_started = true;
    if (!m_notifier) {
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readAvailable(); });
    }
    m_notifier->setEnabled(true);
}

void EvdevTouchpad::stop()
{
    m_started = false;
    m_handler = nullptr;
    if (m_notifier)
        m_notifier->setEnabled(false);
}

// False means that the handler destroyed this object, so the caller must return without touching a
// member. The answer comes from the local copy of the flag because m_alive may no longer exist.
bool EvdevTouchpad::deliver(const ContactFrame& frame)
{
    // A handler may stop or destroy this device; keep the callable and the flag alive while it
    // runs.
    const FrameHandler handler = m_handler;
    const std::shared_ptr<bool> alive = m_alive;
    if (handler)
        handler(frame);
    return *alive;
}

void EvdevTouchpad::readAvailable()
{
    // Checked again on each pass, so a handler that calls stop() ends the loop even with events
    // still queued.
    while (m_started) {
        input_event event{};
        int rc = libevdev_next_event(m_device, LIBEVDEV_READ_FLAG_NORMAL, &event);
        if (rc == LIBEVDEV_READ_STATUS_SUCCESS) {
            if (auto frame = m_assembler.feed(event); frame && !deliver(*frame))
                return;
        } else if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            // The kernel dropped events. libevdev hands out the differences to the device's
            // present state; they only bring its copy of the state up to date, from which the
            // assembler starts over.
            m_assembler.feed(event);
            // The new frame carries the time of the last event in the sync run, or of this first
            // one if no more follow.
            double time = TouchFrameAssembler::eventTime(event);
            while ((rc = libevdev_next_event(m_device, LIBEVDEV_READ_FLAG_SYNC, &event)) == LIBEVDEV_READ_STATUS_SYNC) {
                m_assembler.feed(event);
                time = TouchFrameAssembler::eventTime(event);
            }
            // However many differences were fed, the handler gets a single frame built from the
            // state after all of them.
            if (!deliver(m_assembler.resync(readState(), time)))
                return;
        } else if (rc == -EAGAIN) {
            // The queue is empty; the notifier calls again when more arrives.
            return;
        } else {
            // Gone (unplugged) or broken: stop polling a descriptor that would report readable
            // forever.
            if (m_notifier)
                m_notifier->setEnabled(false);
            return;
        }
    }
}

} // namespace quorbi::touch
