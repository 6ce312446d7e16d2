// Hot key to ring panel mapped, as the X server sees it: with the ring hidden, press Alt+Space
// through XTest and time until the panel becomes viewable; release, hide it with Escape and wait
// for its UnmapNotify; N times. Budget: 16 ms at the median.
//
// The panel is found by its role ("ring") and watched itself, so the probe works with or without
// a window manager: without one the panel's own MapNotify makes it viewable; under a reparenting
// window manager the panel is mapped into a frame, and it is viewable once the frame is mapped
// too, whichever of the two comes last.
//
// Usage: HotkeyMapProbe [--runs N] [--gap MS] [program]
// With a program path the probe starts it (on $DISPLAY, with the caller's environment), waits
// for the ring it shows at launch and hides it first; without one, Quorbi must already run with
// its ring hidden. --gap waits that long between a hiding and the next press (default 50 ms).
// With a program it also reports the program's resident memory with the ring hidden, before the
// first run and after the last (each a second after the ring hid).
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
    xcb_atom_t role = XCB_ATOM_NONE;
    xcb_window_t panel = XCB_WINDOW_NONE;
};

xcb_keycode_t keycodeOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
}

xcb_atom_t atomOf(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void fake(const Probe& probe, std::uint8_t type, xcb_keycode_t code)
{
    xcb_test_fake_input(probe.connection, type, code, XCB_CURRENT_TIME, probe.root, 0, 0, 0);
}

bool hasRingRole(const Probe& probe, xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        probe.connection, xcb_get_property(probe.connection, 0, window, probe.role, XCB_ATOM_STRING, 0, 16), nullptr);
    const bool ring = reply && xcb_get_property_value_length(reply) == 4
        && std::memcmp(xcb_get_property_value(reply), "ring", 4) == 0;
    std::free(reply);
    return ring;
}

// The window with the role "ring" among the root's children and grandchildren (a window manager's
// frame holds the panel while it is shown).
xcb_window_t findPanel(const Probe& probe)
{
    std::vector<xcb_window_t> level{probe.root};
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<xcb_window_t> next;
        for (const xcb_window_t parent : level) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(probe.connection, xcb_query_tree(probe.connection, parent), nullptr);
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree);
            const int count = xcb_query_tree_children_length(tree);
            next.insert(next.end(), children, children + count);
            std::free(tree);
        }
        for (const xcb_window_t window : next) {
            if (hasRingRole(probe, window))
                return window;
        }
        level = std::move(next);
    }
    return XCB_WINDOW_NONE;
}

bool isViewable(const Probe& probe)
{
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        probe.connection, xcb_get_window_attributes(probe.connection, probe.panel), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// Waits until the panel is viewable (`mapped`) or its UnmapNotify (not `mapped`); the time the
// event that made it so arrived, or nothing after `guard` (a failure guard, not part of the
// measurement).
std::optional<Clock::time_point> waitFor(const Probe& probe, bool mapped, std::chrono::milliseconds guard)
{
    const auto deadline = Clock::now() + guard;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(probe.connection)) {
            const auto arrived = Clock::now();
            const std::uint8_t type = event->response_type & 0x7f;
            std::optional<Clock::time_point> done;
            if (mapped && type == XCB_MAP_NOTIFY) {
                // The panel's own map, or its frame's: viewable once both are.
                if (isViewable(probe))
                    done = arrived;
            } else if (!mapped && type == XCB_UNMAP_NOTIFY) {
                if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == probe.panel)
                    done = arrived;
            }
            std::free(event);
            if (done)
                return done;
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

// Whether the panel has the keyboard: a window manager gives it the focus on its own time after
// the map, and Escape pressed before then goes elsewhere.
void waitForFocus(const Probe& probe, std::chrono::milliseconds guard)
{
    const auto deadline = Clock::now() + guard;
    while (Clock::now() < deadline) {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(probe.connection, xcb_get_input_focus(probe.connection), nullptr);
        const bool focused = reply && reply->focus == probe.panel;
        std::free(reply);
        if (focused)
            return;
        usleep(2 * 1000);
    }
}

void tapEscape(const Probe& probe)
{
    fake(probe, XCB_KEY_PRESS, probe.escape);
    fake(probe, XCB_KEY_RELEASE, probe.escape);
    xcb_flush(probe.connection);
}

// Finds the panel (waiting up to `guard` for the program to make it) and watches its map state.
bool watchPanel(Probe& probe, std::chrono::milliseconds guard)
{
    const auto deadline = Clock::now() + guard;
    while ((probe.panel = findPanel(probe)) == XCB_WINDOW_NONE) {
        if (Clock::now() > deadline)
            return false;
        usleep(20 * 1000);
    }
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(probe.connection, probe.panel, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(probe.connection);
    return true;
}

// The resident set of a process in kB (VmRSS), or -1.
long residentKb(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kb = std::atol(line + 6);
            break;
        }
    }
    std::fclose(file);
    return kb;
}

double median(std::vector<double> sorted)
{
    std::sort(sorted.begin(), sorted.end());
    return sorted.size() % 2 ? sorted[sorted.size() / 2]
                             : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 50;
    int gapMs = 50;
    const char* program = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--gap") == 0 && i + 1 < argc)
            gapMs = std::max(0, std::atoi(argv[++i]));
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
    probe.role = atomOf(probe.connection, "WM_WINDOW_ROLE");
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(probe.connection);
    probe.alt = keycodeOf(symbols, XK_Alt_L);
    probe.space = keycodeOf(symbols, XK_space);
    probe.escape = keycodeOf(symbols, XK_Escape);
    xcb_key_symbols_free(symbols);
    if (!probe.alt || !probe.space || !probe.escape) {
        std::fprintf(stderr, "HotkeyMapProbe: the keyboard has no Alt, Space or Escape key\n");
        return 2;
    }
    // A window manager's frame maps as a child of the root.
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(probe.connection, probe.root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(probe.connection);

    pid_t child = 0;
    if (program) {
        char* childArgv[] = {const_cast<char*>(program), nullptr};
        if (posix_spawn(&child, program, nullptr, nullptr, childArgv, environ) != 0) {
            std::fprintf(stderr, "HotkeyMapProbe: cannot start %s\n", program);
            return 2;
        }
    }
    if (!watchPanel(probe, std::chrono::seconds(30))) {
        std::fprintf(stderr, "HotkeyMapProbe: no ring window was found\n");
        if (child)
            kill(child, SIGTERM);
        return 2;
    }
    if (program) {
        // The ring shows at launch; it is hidden before the first run.
        if (!isViewable(probe) && !waitFor(probe, true, std::chrono::seconds(30))) {
            std::fprintf(stderr, "HotkeyMapProbe: the program showed no ring\n");
            kill(child, SIGTERM);
            return 2;
        }
        // Let its first turn finish (grabs in place) before driving it.
        usleep(500 * 1000);
        tapEscape(probe);
        waitFor(probe, false, std::chrono::seconds(5));
    }
    drain(probe);
    long residentBefore = -1;
    if (child) {
        usleep(1000 * 1000);
        residentBefore = residentKb(child);
    }

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        usleep(static_cast<useconds_t>(gapMs) * 1000);
        drain(probe);
        const auto pressed = Clock::now();
        fake(probe, XCB_KEY_PRESS, probe.alt);
        fake(probe, XCB_KEY_PRESS, probe.space);
        xcb_flush(probe.connection);
        const auto mapped = waitFor(probe, true, std::chrono::seconds(5));
        fake(probe, XCB_KEY_RELEASE, probe.space);
        fake(probe, XCB_KEY_RELEASE, probe.alt);
        xcb_flush(probe.connection);
        if (!mapped) {
            std::fprintf(stderr, "HotkeyMapProbe: run %d: the ring was not mapped\n", run + 1);
            break;
        }
        times.push_back(std::chrono::duration<double, std::milli>(*mapped - pressed).count());
        waitForFocus(probe, std::chrono::seconds(1));
        tapEscape(probe);
        if (!waitFor(probe, false, std::chrono::seconds(5))) {
            std::fprintf(stderr, "HotkeyMapProbe: run %d: Escape did not hide the ring\n", run + 1);
            break;
        }
    }

    long residentAfter = -1;
    if (child) {
        usleep(1000 * 1000);
        residentAfter = residentKb(child);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    xcb_disconnect(probe.connection);
    if (times.empty())
        return 1;
    const auto [low, high] = std::minmax_element(times.begin(), times.end());
    std::printf("hot key -> panel mapped over %zu runs: min %.2f ms, median %.2f ms, max %.2f ms\n", times.size(), *low,
                median(times), *high);
    if (residentBefore >= 0 && residentAfter >= 0)
        std::printf("resident with the ring hidden: %ld kB before the runs, %ld kB after (%+ld kB)\n", residentBefore,
                    residentAfter, residentAfter - residentBefore);
    return times.size() == std::size_t(runs) ? 0 : 1;
}
