/*
 * Turns a list of menu entries into QActions and a chosen QAction back into a ContextMenuAction.
 * The constructor stores each entry's action and its destructive flag as dynamic properties;
 * `actionOf` and the style hook read them back later, so the entries themselves need not be kept.
 */
#include "radial/ContextMenuWidget.h"

#include "shared/symbols/Symbols.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QStyleOptionMenuItem>

namespace quorbi {

namespace {

const char* const ActionProperty = "quorbiContextMenuAction";
const char* const DestructiveProperty = "quorbiContextMenuDestructive";

// Symbols are drawn at 16 points, tinted like the entry's title.
QIcon symbolIcon(const QString& name, const QColor& color, qreal devicePixelRatio)
{
    const QImage image = Symbols::tinted(name, 16, color, devicePixelRatio);
    // A null icon leaves the entry with its title alone.
    if (image.isNull())
        return {};
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

ContextMenuWidget::ContextMenuWidget(const ContextMenuEntries& entries, QWidget* parent)
    : QMenu(parent)
{
    // Read once here: the icons are rendered for this ratio and are not drawn anew if the menu
    // later opens on a screen with another.
    const qreal ratio = devicePixelRatioF();
    for (const ContextMenuEntry& entry : entries) {
        if (entry.isDivider) {
            addSeparator();
            continue;
        }
        const QColor color = entry.destructive ? destructiveColor() : palette().color(QPalette::Text);
        QAction* action = addAction(symbolIcon(entry.symbol, color, ratio), entry.title);
        action->setEnabled(entry.enabled);
        action->setProperty(ActionProperty, static_cast<int>(entry.action));
        action->setProperty(DestructiveProperty, entry.destructive);
    }
    // QMenu emits `triggered` during exec() as well, so a choice made through `execAt` is also
    // reported by `actionChosen`; a caller acting on both would handle it twice.
    connect(this, &QMenu::triggered, this, [this](QAction* action) {
        if (const auto chosen = actionOf(action))
            emit actionChosen(*chosen);
    });
}

std::optional<ContextMenuAction> ContextMenuWidget::actionOf(const QAction* action)
{
    if (!action)
        return std::nullopt;
    const QVariant value = action->property(ActionProperty);
    // Validity has to be tested before the conversion: an unset property would convert to 0, which
    // is AddApp.
    if (!value.isValid())
        return std::nullopt;
    return static_cast<ContextMenuAction>(value.toInt());
}

std::optional<ContextMenuAction> ContextMenuWidget::execAt(const QPoint& globalPosition)
{
    // exec() returns null when the menu is dismissed, which `actionOf` turns into nothing.
    return actionOf(exec(globalPosition));
}

QColor ContextMenuWidget::destructiveColor()
{
    return QColor(0xff, 0x3b, 0x30);
}

void ContextMenuWidget::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    if (!action || !action->property(DestructiveProperty).toBool())
        return;
    // Styles differ in the role they paint menu text with, so all three are set, after the base
    // class has filled in the palette.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        option->palette.setColor(role, destructiveColor());
}

} // namespace quorbi
