#pragma once

#include <QString>

#include <optional>

namespace quorbi::x11 {

// One running program as the desktop's window list shows it, one entry per process.
struct RunningApplication {
    // The desktop-file ID of the matching launcher entry ("org.example.Editor.desktop" without
    // the suffix), when one matches.
    std::optional<QString> bundleIdentifier;
    // The entry's name, else the window class; absent when neither is known.
    std::optional<QString> localizedName;
    // Has at least one normal window that does not skip the taskbar.
    bool isRegular = false;
    qint64 processId = 0;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

} // namespace quorbi::x11
