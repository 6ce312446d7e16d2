// Hot key to ring panel mapped, as the X server sees it: with the ring hidden, press Alt+Space
// through XTest and time until the panel's MapNotify; release, hide it with Escape and wait for
// its UnmapNotify; N times. Without a window manager the panel is a child of the root window,
// so SubstructureNotify on the root sees both. Budget: 16 ms at the median.
//
// Usage: HotkeyMapProbe [--runs N] [program]
// With a program path the probe starts it (on $DISPLAY, with the caller's environment), waits
// for the ring it shows at launch and hides it first; without one, Quorbi must already run with
// its ring hidden.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_keycode_t alt = 0;
    xcb_keycode_t space = 0;
    xcb_keycode_t escape = 0;
};

xcb_keycode_t keycodeOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
}

void fake(const Probe& probe, std::uint8_t type, xcb_keycode_t code)
{
    xcb_test_fake_input(probe.connection, type, code, XCB_CURRENT_TIME, probe.root, 0, 0, 0);
}

// Waits for a MapNotify (or UnmapNotify) of a child of the root; the time it arrived, or
// nothing after `guard` (a failure guard, not part of the measurement).
std::optional<Clock::time_point> waitFor(const Probe& probe, std::uint8_t wanted, std::chrono::milliseconds guard)
{
    const auto deadline = Clock::now() + guard;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(probe.connection)) {
            const std::uint8_t type = event->response_type & 0x7f;
            std::free(event);
            if (type == wanted)
                return Clock::now();
        }
        if (xcb_connection_has_error(probe.connection))
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd descriptor{xcb_get_file_descriptor(probe.connection), POLLIN, 0};
        poll(&descriptor, 1, int(std::min<long long>(left, 100)));
    }
}

// One round trip, then whatever it brought in is dropped.
void drain(const Probe& probe)
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(probe.connection, xcb_get_input_focus(probe.connection), nullptr);
    std::free(reply);
    while (xcb_generic_event_t* event = xcb_poll_for_event(probe.connection))
        std::free(event);
}

void tapEscape(const Probe& probe)
{
    fake(probe, XCB_KEY_PRESS, probe.escape);
    fake(probe, XCB_KEY_RELEASE, probe.escape);
    xcb_flush(probe.connection);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 50;
    const char* program = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            program = argv[i];
    }

    Probe probe;
    int screenNumber = 0;
    probe.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(probe.connection)) {
        std::fprintf(stderr, "HotkeyMapProbe: cannot connect to the X server (DISPLAY)\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(probe.connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    probe.root = screens.data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(probe.connection);
    probe.alt = keycodeOf(symbols, XK_Alt_L);
    probe.space = keycodeOf(symbols, XK_space);
    probe.escape = keycodeOf(symbols, XK_Escape);
    xcb_key_symbols_free(symbols);
    if (!probe.alt || !probe.space || !probe.escape) {
        std::fprintf(stderr, "HotkeyMapProbe: the keyboard has no Alt, Space or Escape key\n");
        return 2;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(probe.connection, probe.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(probe.connection);

    pid_t child = 0;
    if (program) {
        char* childArgv[] = {const_cast<char*>(program), nullptr};
        if (posix_spawn(&child, program, nullptr, nullptr, childArgv, environ) != 0) {
            std::fprintf(stderr, "HotkeyMapProbe: cannot start %s\n", program);
            return 2;
        }
        // The ring shows at launch; it is hidden before the first run.
        if (!waitFor(probe, XCB_MAP_NOTIFY, std::chrono::seconds(30))) {
            std::fprintf(stderr, "HotkeyMapProbe: the program showed no window\n");
            kill(child, SIGTERM);
            return 2;
        }
        // Let its first turn finish (grabs in place) before driving it.
        usleep(500 * 1000);
        tapEscape(probe);
        waitFor(probe, XCB_UNMAP_NOTIFY, std::chrono::seconds(5));
    }
    drain(probe);

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto pressed = Clock::now();
        fake(probe, XCB_KEY_PRESS, probe.alt);
        fake(probe, XCB_KEY_PRESS, probe.space);
        xcb_flush(probe.connection);
        const auto mapped = waitFor(probe, XCB_MAP_NOTIFY, std::chrono::seconds(5));
        fake(probe, XCB_KEY_RELEASE, probe.space);
        fake(probe, XCB_KEY_RELEASE, probe.alt);
        xcb_flush(probe.connection);
        if (!mapped) {
            std::fprintf(stderr, "HotkeyMapProbe: run %d: no window was mapped\n", run + 1);
            break;
        }
        times.push_back(std::chrono::duration<double, std::milli>(*mapped - pressed).count());
        tapEscape(probe);
        if (!waitFor(probe, XCB_UNMAP_NOTIFY, std::chrono::seconds(5))) {
            std::fprintf(stderr, "HotkeyMapProbe: run %d: Escape did not hide the ring\n", run + 1);
            break;
        }
        drain(probe);
    }

    if (child) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    xcb_disconnect(probe.connection);
    if (times.empty())
        return 1;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median =
        sorted.size() % 2 ? sorted[sorted.size() / 2] : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    std::printf("hot key -> panel mapped over %zu runs: min %.2f ms, median %.2f ms, max %.2f ms\n", sorted.size(),
                sorted.front(), median, sorted.back());
    return times.size() == std::size_t(runs) ? 0 : 1;
}
