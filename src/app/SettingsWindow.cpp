#include "app/SettingsWindow.h"

#include <QHideEvent>
#include <QShowEvent>

namespace quorbi {

SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(QStringLiteral("Quorbi Settings"));
    setMinimumSize(defaultWidth, defaultHeight);
    resize(defaultWidth, defaultHeight);
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from the taskbar was on screen all along.
    if (!event->spontaneous() && onAppear)
        onAppear();
}

void SettingsWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && onDisappear)
        onDisappear();
}

} // namespace quorbi
