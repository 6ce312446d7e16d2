// A small X client for the window-list tests: maps top-level windows that carry exactly the
// properties its arguments ask for, prints "ready" once they are mapped, and stays until its
// standard input closes or it is terminated.
//
//   window-client [--class INSTANCE,CLASS] [--app-id ID] [--desktop-file NAME]
//                 [--type normal|utility] [--skip-taskbar] [--no-pid] [--bare] [--windows N]
//
// --bare sets no property at all, not even WM_CLASS or _NET_WM_PID.
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Creates the atom if the server does not know the name yet, and waits for the reply. Without a
// reply the result is XCB_ATOM_NONE; freeing a null reply does nothing.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

// The length comes from the string's size, so null bytes inside the value are kept and no
// terminator is added. WM_CLASS depends on this.
void setString(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::string& value)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 8, static_cast<std::uint32_t>(value.size()),
                        value.data());
}

} // namespace

int main(int argc, char** argv)
{
    std::string windowClass;
    std::string appId;
    std::string desktopFile;
    std::string type;
    bool skipTaskbar = false;
    bool pid = true;
    bool bare = false;
    int count = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends up as an
        // unknown argument, with exit code 2.
        const bool hasValue = i + 1 < argc;
        if (arg == "--class" && hasValue)
            windowClass = argv[++i];
        else if (arg == "--app-id" && hasValue)
            appId = argv[++i];
        else if (arg == "--desktop-file" && hasValue)
            desktopFile = argv[++i];
        else if (arg == "--type" && hasValue)
            type = argv[++i];
        else if (arg == "--windows" && hasValue)
            count = std::atoi(argv[++i]);
        else if (arg == "--skip-taskbar")
            skipTaskbar = true;
        else if (arg == "--no-pid")
            pid = false;
        else if (arg == "--bare")
            bare = true;
        else {
            std::fprintf(stderr, "window-client: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }

    // A null display name means the one in $DISPLAY. xcb_connect returns an object even on
    // failure, so the error check is the only way to tell.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "window-client: no X server\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    std::vector<xcb_window_t> windows;
    for (int n = 0; n < count; ++n) {
        const xcb_window_t w = xcb_generate_id(c);
        // Each window is moved 20 pixels from the one before, so the third starts at (50, 50).
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 10 + 20 * n, 10 + 20 * n, 120, 80, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        if (!bare) {
            if (!windowClass.empty()) {
                // WM_CLASS holds two strings, instance and class, each ended by a null byte.
                // "notes,Quorbi-Notes" becomes "notes", null, "Quorbi-Notes", null.
                std::string value = windowClass;
                const std::size_t comma = value.find(',');
                if (comma != std::string::npos)
                    value[comma] = '\0';
                value.push_back('\0');
                setString(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, value);
            }
            if (!appId.empty())
                setString(c, w, atom(c, "_GTK_APPLICATION_ID"), utf8, appId);
            if (!desktopFile.empty())
                setString(c, w, atom(c, "_KDE_NET_WM_DESKTOP_FILE"), utf8, desktopFile);
            // All windows of this client carry the same process id, which lets a reader see that
            // they belong to one program.
            if (pid) {
                const std::uint32_t value = static_cast<std::uint32_t>(getpid());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                                    &value);
            }
            if (!type.empty()) {
                // Any value other than "utility" gives the normal type. Without --type the
                // property is left out altogether, which is a case of its own.
                const std::string name =
                    type == "utility" ? "_NET_WM_WINDOW_TYPE_UTILITY" : "_NET_WM_WINDOW_TYPE_NORMAL";
                const xcb_atom_t value = atom(c, name.c_str());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                                    &value);
            }
            // A client may write _NET_WM_STATE itself only before the window is mapped; afterwards
            // it has to ask the window manager by message.
            if (skipTaskbar) {
                const xcb_atom_t value = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                                    &value);
            }
        }
        // Mapped only after the properties are set, so a window manager finds them all when it
        // takes the window over.
        xcb_map_window(c, w);
        windows.push_back(w);
    }
    // A round trip: the server has taken every request when the reply comes.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Only the first window's id is printed, however many there are. The flush matters because
    // output to a pipe is buffered, and a reader waiting for this line would otherwise not get it
    // while the client runs.
    std::printf("ready %u\n", static_cast<unsigned>(windows.front()));
    std::fflush(stdout);

    char buffer[64];
    // The input is thrown away; the loop only blocks until the other end closes or reading fails.
    // The windows live as long as the connection, so the client must not leave earlier.
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) { }
    xcb_disconnect(c);
    return 0;
}
