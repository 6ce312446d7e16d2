/*
 * Filters mouse events for the whole application and keeps one piece of state, the set of buttons
 * whose press was swallowed. A press that completes the chord in force puts its button into the
 * set, and the matching release takes it out again. Other events, and buttons outside the set, go
 * on to their widgets.
 */
#include "radial/ChordClickFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace quorbi {

namespace {

struct Chord {
    Qt::MouseButton held;
    Qt::MouseButton completing;
};

Chord chordOf(triggers::MouseClickPattern pattern)
{
    using triggers::MouseClickPattern;
    switch (pattern) {
    case MouseClickPattern::rightHoldLeft:
        return {Qt::RightButton, Qt::LeftButton};
    case MouseClickPattern::leftHoldRight:
        return {Qt::LeftButton, Qt::RightButton};
    case MouseClickPattern::rightHoldMiddle:
        return {Qt::RightButton, Qt::MiddleButton};
    case MouseClickPattern::leftHoldMiddle:
        return {Qt::LeftButton, Qt::MiddleButton};
    case MouseClickPattern::middleHoldLeft:
        return {Qt::MiddleButton, Qt::LeftButton};
    case MouseClickPattern::middleHoldRight:
        return {Qt::MiddleButton, Qt::RightButton};
    }
    // Reached only by a value that is none of the enumerators; a press names a real button, so
    // this pair matches none.
    return {Qt::NoButton, Qt::NoButton};
}

} // namespace

ChordClickFilter::ChordClickFilter(std::function<std::optional<triggers::MouseClickPattern>()> pattern, QObject* parent)
    : QObject(parent)
    , m_pattern(std::move(pattern))
{
}

ChordClickFilter::~ChordClickFilter()
{
    uninstall();
}

void ChordClickFilter::install()
{
    qApp->installEventFilter(this);
}

void ChordClickFilter::uninstall()
{
    qApp->removeEventFilter(this);
    // Once removed, the filter no longer sees the release, and a button left in the set would
    // swallow an ordinary press after the next install().
    m_swallowing = Qt::NoButton;
}

// Qt hands one mouse event to the native window and then to the widget; swallowing it at the
// first sight keeps it from both.
bool ChordClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto* mouseEvent = static_cast<QMouseEvent*>(event);
    const Qt::MouseButton button = mouseEvent->button();

    if (type == QEvent::MouseButtonRelease) {
        // A widget that was given the press must get its release too, so only releases of
        // swallowed presses are held back.
        if (!m_swallowing.testFlag(button))
            return false;
        m_swallowing &= ~Qt::MouseButtons(button);
        return true;
    }
    // A double click or repeated press that comes before the release finds its button still in the
    // set and is swallowed without asking for the pattern again.
    if (m_swallowing.testFlag(button))
        return true;
    if (type != QEvent::MouseButtonPress || !m_pattern)
        return false;
    const std::optional<triggers::MouseClickPattern> pattern = m_pattern();
    if (!pattern)
        return false;
    // With rightHoldLeft, a left press while the right button is down is swallowed; a left press
    // alone, or a right press while the left is down, passes.
    const Chord chord = chordOf(*pattern);
    // At a press, buttons() already holds the pressed button; the held one must be down too.
    if (button != chord.completing || !mouseEvent->buttons().testFlag(chord.held))
        return false;
    m_swallowing |= button;
    return true;
}

} // namespace quorbi
