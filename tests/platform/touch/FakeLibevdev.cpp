// A stand-in for libevdev, linked into a test program in place of the real library so that
// EvdevTouchpad can be driven without a kernel input device. It describes a two-slot touchpad
// and reads kernel event records from whatever the descriptor is (a FIFO in the tests), as the
// real library reads them from an event node. A SYN_DROPPED record starts a resync that has no
// differences to hand out.
#include <libevdev/libevdev.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

struct libevdev {
    int fd = -1;
};

namespace {

constexpr int fakeSlotCount = 2;

const input_absinfo& positionRange()
{
    static input_absinfo range = [] {
        input_absinfo info{};
        info.maximum = 1000;
        return info;
    }();
    return range;
}

} // namespace

extern "C" {

int libevdev_new_from_fd(int fd, struct libevdev** device)
{
    *device = new (std::nothrow) libevdev;
    if (!*device)
        return -ENOMEM;
    (*device)->fd = fd;
    return 0;
}

void libevdev_free(struct libevdev* device)
{
    delete device;
}

int libevdev_has_event_code(const struct libevdev*, unsigned int type, unsigned int code)
{
    if (type == EV_ABS)
        return code == ABS_MT_SLOT || code == ABS_MT_TRACKING_ID || code == ABS_MT_POSITION_X
            || code == ABS_MT_POSITION_Y;
    return type == EV_KEY
        && (code == BTN_TOUCH || code == BTN_TOOL_FINGER || code == BTN_TOOL_DOUBLETAP || code == BTN_TOOL_TRIPLETAP);
}

int libevdev_has_property(const struct libevdev*, unsigned int property)
{
    return property == INPUT_PROP_POINTER;
}

int libevdev_set_clock_id(struct libevdev*, int)
{
    return 0;
}

const struct input_absinfo* libevdev_get_abs_info(const struct libevdev*, unsigned int code)
{
    return code == ABS_MT_POSITION_X || code == ABS_MT_POSITION_Y ? &positionRange() : nullptr;
}

int libevdev_get_num_slots(const struct libevdev*)
{
    return fakeSlotCount;
}

const char* libevdev_get_name(const struct libevdev*)
{
    return "fake touchpad";
}

int libevdev_get_slot_value(const struct libevdev*, unsigned int, unsigned int code)
{
    return code == ABS_MT_TRACKING_ID ? -1 : 0;
}

int libevdev_get_current_slot(const struct libevdev*)
{
    return 0;
}

int libevdev_get_event_value(const struct libevdev*, unsigned int, unsigned int)
{
    return 0;
}

int libevdev_next_event(struct libevdev* device, unsigned int flags, struct input_event* event)
{
    if (flags & LIBEVDEV_READ_FLAG_SYNC)
        return -EAGAIN; // no differences to hand out
    const ssize_t got = ::read(device->fd, event, sizeof *event);
    if (got < 0)
        return -errno;
    if (got != static_cast<ssize_t>(sizeof *event))
        return -EAGAIN; // the writer is gone, or wrote a partial record
    if (event->type == EV_SYN && event->code == SYN_DROPPED)
        return LIBEVDEV_READ_STATUS_SYNC;
    return LIBEVDEV_READ_STATUS_SUCCESS;
}

} // extern "C"
