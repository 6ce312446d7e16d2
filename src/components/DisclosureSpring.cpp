/*
 * Unfolds and folds a widget by animating its maximum height along a spring. open and close set
 * the target; engine frames then turn the progress into a height until the value stops, when
 * settle lifts the limit or runs the closing callback. One spring serves one body at a time, held
 * in m_body, and ignores frames while that is null.
 */
#include "components/DisclosureSpring.h"

#include "components/AnimatedValue.h"
#include "components/AnimationCurve.h"
#include "components/AnimationEngine.h"

#include <QLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorbi {

AnimationCurve DisclosureSpring::curve()
{
    return AnimationCurve::spring(kResponse, kDampingFraction);
}

DisclosureSpring::DisclosureSpring(AnimationEngine& engine, QObject* parent)
    : QObject(parent)
    , m_progress(std::make_unique<AnimatedValue>(engine, 0.0))
{
    connect(&engine, &AnimationEngine::frame, this, [this] {
        if (!m_body)
            return;
        applyProgress();
        if (!m_progress->isMoving())
            settle();
    });
}

DisclosureSpring::~DisclosureSpring() = default;

double DisclosureSpring::progress() const
{
    return m_progress->value();
}

bool DisclosureSpring::isRunning() const
{
    return m_body && m_progress->isMoving();
}

void DisclosureSpring::open(QWidget* body)
{
    // The same body reversed in mid-close carries on from its current height; another one starts
    // from 0. Clearing m_closed below keeps an interrupted close from hiding the body.
    if (body != m_body)
        m_progress->setValue(0.0);
    m_body = body;
    m_closed = nullptr;
    m_progress->animateTo(1.0, curve());
    applyProgress();
    if (!m_progress->isMoving())
        settle();
}

void DisclosureSpring::close(QWidget* body, std::function<void()> closed)
{
    if (body != m_body)
        m_progress->setValue(1.0);
    m_body = body;
    m_closed = std::move(closed);
    m_progress->animateTo(0.0, curve());
    applyProgress();
    // If the value is already at rest, the callback runs inside this call instead of on a later
    // frame.
    if (!m_progress->isMoving())
        settle();
}

void DisclosureSpring::stop()
{
    // The pending callback is dropped without being run, and the body keeps its current height
    // limit, so the caller has to lift it.
    m_body = nullptr;
    m_closed = nullptr;
    m_progress->setValue(0.0);
}

void DisclosureSpring::showOrHide(DisclosureSpring* spring, QWidget* body, bool expanded, bool animate)
{
    if (!spring || !animate) {
        if (spring)
            spring->stop();
        body->setMaximumHeight(QWIDGETSIZE_MAX);
        body->setVisible(expanded);
        return;
    }
    if (expanded) {
        body->setVisible(true);
        spring->open(body);
        return;
    }
    // Hidden before the limit is lifted, so the body does not flash at full height.
    spring->close(body, [body] {
        body->hide();
        body->setMaximumHeight(QWIDGETSIZE_MAX);
    });
}

void DisclosureSpring::applyProgress()
{
    if (!m_body)
        return;
    int natural = m_body->sizeHint().height();
    if (m_body->hasHeightForWidth() && m_body->width() > 0)
        natural = std::max(natural, m_body->heightForWidth(m_body->width()));
    // A critically damped spring does not overshoot, but the clamp keeps rounding honest.
    const double fraction = std::clamp(m_progress->value(), 0.0, 1.0);
    // A natural height of 160 at progress 0.25 gives 40. std::clamp lets NaN through, and the
    // finite check turns it into 0.
    const double height = std::isfinite(fraction) ? std::round(fraction * std::max(natural, 0)) : 0.0;
    m_body->setMaximumHeight(static_cast<int>(height));
}

void DisclosureSpring::settle()
{
    if (!m_body)
        return;
    if (m_progress->target() >= 1.0) {
        m_body->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    m_body = nullptr;
    // m_body and m_closed are cleared before the call, so the callback can start the spring again
    // without its new state being wiped.
    if (auto closed = std::exchange(m_closed, nullptr))
        closed();
}

} // namespace quorbi
