#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quorbi::base {
class MonotonicClock;
class Scheduler;
} // namespace quorbi::base
namespace quorbi::x11 {
class RawInputSource;
}

namespace quorbi {

class AlertPresenting;
class AnimationEngine;
class ConfigViewModel;
class DiagnosticsLogService;
class FaviconServiceProtocol;
class FileDialogs;
class IconCache;
class LaunchAtLoginManaging;
class MenusViewModel;
class ReleaseNotesService;
class SavedFileRepository;
class SavedTerminalCommandRepository;
class SavedWebsiteRepository;
class SettingsViewModel;
class UpdateManaging;

// Everything the settings window hands to the page it shows. The window owns every object named
// here and outlives the page; a page keeps references, never ownership. The context itself is
// made anew for each page and lives only through the page's construction: a page that needs it
// later keeps a copy. The optional ones are
// null while absent: the catalogue and menus models until the window first comes on screen (and
// the menus model for good without a menu repository), the services when the host has none.
// GUI thread.
struct SettingsPageContext {
    SettingsViewModel* settings = nullptr; // always set
    ConfigViewModel* catalogue = nullptr;
    MenusViewModel* menus = nullptr;

    SavedWebsiteRepository* savedWebsiteRepository = nullptr;
    SavedFileRepository* savedFileRepository = nullptr;
    SavedTerminalCommandRepository* savedTerminalCommandRepository = nullptr;
    DiagnosticsLogService* diagnosticsLogService = nullptr;
    UpdateManaging* updateManager = nullptr;
    FaviconServiceProtocol* faviconService = nullptr;
    IconCache* iconCache = nullptr;
    // Global mouse buttons for the mouse-chord recorder; null without global input.
    x11::RawInputSource* rawInput = nullptr;

    AlertPresenting* alerts = nullptr; // always set
    FileDialogs* fileDialogs = nullptr; // always set
    base::Scheduler* scheduler = nullptr; // always set
    AnimationEngine* animations = nullptr; // always set; row transitions run on it
    const base::MonotonicClock* clock = nullptr; // always set; the engine's clock

    // The program's release-notes reader, which outlives the window, so a read the user started
    // ends (and is stopped at quitting) with the program; null: the page reads through one of
    // its own over the address below.
    ReleaseNotesService* releaseNotes = nullptr;
    // The connection text of the release-notes database; empty when this build has none.
    QString releaseNotesDatabaseURL;

    // A key or mouse recorder started or ended recording: the shell stops or restarts its
    // global triggers meanwhile.
    std::function<void()> onHotkeyRecordingStarted;
    std::function<void()> onHotkeyRecordingEnded;

    // The top-level settings window, for window-modal sheets; null when there is none.
    std::function<QWidget*()> settingsWindow;

    // The window's "launch keys changed since the last backup" flag.
    std::function<bool()> hasUnsavedHotkeyChanges;
    std::function<void(bool)> setHasUnsavedHotkeyChanges;
};

} // namespace quorbi
