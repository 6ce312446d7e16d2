#include "app/ContextKeyMonitor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quorbi {

ContextKeyMonitor::ContextKeyMonitor(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

ContextKeyMonitor::~ContextKeyMonitor()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ContextKeyMonitor::editsText(const QWidget* widget)
{
    if (!widget)
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QKeySequenceEdit*>(widget) != nullptr;
}

bool ContextKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // A key that is not swallowed travels on (window, focus widget, its parents) and passes
    // here again each time; the answer is the same every time, so it acts at most once.
    if (event->type() != QEvent::KeyPress || !m_handler)
        return QObject::eventFilter(watched, event);
    if (editsText(QApplication::focusWidget()))
        return false;
    return m_handler(static_cast<const QKeyEvent&>(*event));
}

} // namespace quorbi
