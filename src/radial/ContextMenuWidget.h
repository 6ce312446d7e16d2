#pragma once

#include "radial/ContextMenuContent.h"

#include <QMenu>

#include <optional>

class QAction;

namespace quorbi {

// A context menu shown as a toolkit menu: one action per entry, a separator per divider,
// destructive entries in red. Choosing an entry reports its `ContextMenuAction`; what that does is
// up to whoever shows the menu.
class ContextMenuWidget : public QMenu {
    Q_OBJECT
public:
    explicit ContextMenuWidget(const ContextMenuEntries& entries, QWidget* parent = nullptr);

    // The action an entry of such a menu stands for; nothing for a separator or a foreign action.
    static std::optional<ContextMenuAction> actionOf(const QAction* action);

    // Shows the menu at `globalPosition` and waits; the chosen entry's action, or nothing when
    // the menu was dismissed.
    std::optional<ContextMenuAction> execAt(const QPoint& globalPosition);

    // The colour of destructive entries' titles and symbols.
    static QColor destructiveColor();

signals:
    void actionChosen(quorbi::ContextMenuAction action);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace quorbi
