/*
 * Sets up an empty, margin-free window that holds one replaceable content widget, and turns the
 * program's own shows and hides into the two callbacks.
 */
#include "app/SettingsWindow.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quorbi {

SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(QStringLiteral("Quorbi Settings"));
    // The opening size is also the smallest, so the window can only grow from 870 by 500.
    setMinimumSize(defaultWidth, defaultHeight);
    resize(defaultWidth, defaultHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void SettingsWindow::setContent(QWidget* content)
{
    // The old content is destroyed at once, so pointers to it must be dropped first.
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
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
