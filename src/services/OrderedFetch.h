#pragma once

#include "model/AppSettings.h"
#include "model/Menu.h"
#include "model/Ring.h"
#include "model/SavedFile.h"
#include "model/SavedTerminalCommand.h"
#include "model/SavedWebsite.h"
#include "model/Shortcut.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreResult.h"

#include <memory>
#include <vector>

namespace quorbi {

// Every record of one kind, read straight from a context in the order the repositories use.
// Unlike the repositories, a read that fails says so: whoever must not mistake an unreadable
// store for an empty one (export, apply, snapshot, seeding) reads through these.
class OrderedFetch {
public:
    template <typename T> using Records = store::StoreResult<std::vector<std::shared_ptr<T>>>;

    // By index.
    static Records<Ring> rings(store::ModelContext& context);
    // By ring index, then position in the ring.
    static Records<Shortcut> shortcuts(store::ModelContext& context);
    // By index.
    static Records<Menu> menus(store::ModelContext& context);
    // Oldest first.
    static Records<SavedWebsite> savedWebsites(store::ModelContext& context);
    static Records<SavedTerminalCommand> savedTerminalCommands(store::ModelContext& context);
    static Records<SavedFile> savedFiles(store::ModelContext& context);
    static Records<AppSettings> settings(store::ModelContext& context);
};

} // namespace quorbi
