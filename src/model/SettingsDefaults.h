#pragma once

#include "model/AppSettings.h"

#include <memory>

namespace quorbi {

// The one place that turns the settings creation values (AppSettings::creationValues) into
// records and resets: the repository, first-run seeding and every part that needs an unsaved
// default record use these, so the values cannot drift apart.
class SettingsDefaults {
public:
    // A new settings record with the creation values, a new id and the current dates; it belongs
    // to no context until someone inserts it.
    static std::shared_ptr<AppSettings> makeRecord();

    // Writes the 33 user-facing options back to their creation values, each through its
    // ordinary setter, in the order the settings window lists them. Identity, dates, the
    // attributes nothing reads, the custom lists, the ring-1 copies, the file and
    // terminal-command tile sizes, the double-tap and trackpad triggers and the launch-key badge
    // are left as they are; in particular `updatedAt` is not refreshed.
    static void applyResetValues(AppSettings& settings);
};

} // namespace quorbi
