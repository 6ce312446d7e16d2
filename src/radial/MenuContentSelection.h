#pragma once

#include "model/Ring.h"
#include "model/Shortcut.h"

#include <QList>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

class MenuRepositoryProtocol;

using RingList = QList<std::shared_ptr<Ring>>;
using ShortcutList = QList<std::shared_ptr<Shortcut>>;

// Which of the stored rings and shortcuts the ring shows for the active menu. The ring's model
// and the window that sizes the panel for those rings both choose through here, so the panel is
// never sized for rings the ring does not show.
class MenuContentSelection {
public:
    // The active menu's id; none without a menu repository or without an active menu.
    static std::optional<QUuid> activeMenuId(MenuRepositoryProtocol* menuRepository);

    // The visible rings, in the given order (the repository's, by `index`). Without an active
    // menu every visible ring, duplicates of an `index` kept. With one, the rings of that menu,
    // rings of no menu and auto-created rings, one per `index`: a ring of the active menu
    // replaces an earlier one of its `index`, any other later ring of a taken `index` is
    // dropped; the result is by ascending `index`.
    static RingList visibleRings(const std::vector<std::shared_ptr<Ring>>& allRings,
                                 const std::optional<QUuid>& activeMenuId);

    // Every shortcut without an active menu; with one, those of that menu and those of no menu.
    // The given order is kept.
    static ShortcutList shortcuts(const std::vector<std::shared_ptr<Shortcut>>& allShortcuts,
                                  const std::optional<QUuid>& activeMenuId);
};

} // namespace quorbi
