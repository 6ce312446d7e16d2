/*
 * Drives the maximum height and the opacity of a group of rows from one progress value, 0 for
 * hidden and 1 for fully shown. setShown() either settles the rows at once or prepares them and
 * starts the animation; engine frames then run applyProgress(), and finish() puts the rows back to
 * normal when the value stops moving. m_started is true from the preparation until finish().
 * m_rows and m_heights share their indexes.
 */
#include "components/RevealTransition.h"

#include "components/AnimatedValue.h"
#include "components/AnimationEngine.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quorbi {

RevealTransition::RevealTransition(AnimationEngine& engine, std::vector<QWidget*> rows, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_progress(std::make_unique<AnimatedValue>(engine, 1.0))
    , m_rows(std::move(rows))
    , m_heights(m_rows.size(), 0)
{
    // Null rows go first, so no later loop has to test for them, and the heights are cut to the
    // same count.
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), nullptr), m_rows.end());
    m_heights.resize(m_rows.size());
    connect(&m_engine, &AnimationEngine::frame, this, [this] {
        // Frames outside a transition must leave the rows alone.
        if (!m_started) {
            return;
        }
        applyProgress();
        if (!m_progress->isMoving()) {
            finish();
        }
    });
}

// Defined here because the unique_ptr needs the complete AnimatedValue type to delete it.
RevealTransition::~RevealTransition() = default;

bool RevealTransition::isRunning() const
{
    return m_started && m_progress->isMoving();
}

bool RevealTransition::rowsOnScreen() const
{
    for (QWidget* row : m_rows) {
        // Asks the window, not the row: a row about to be revealed is itself still hidden.
        if (row->window()->isVisible()) {
            return true;
        }
    }
    return false;
}

void RevealTransition::setShown(bool shown)
{
    if (shown == m_shown) {
        // Already there or on the way; a first call still settles the rows' visibility.
        if (!isRunning()) {
            for (QWidget* row : m_rows) {
                row->setVisible(shown);
            }
        }
        return;
    }
    m_shown = shown;
    if (!rowsOnScreen()) {
        // Not on screen yet: no one would see a transition.
        m_started = false;
        m_progress->setValue(shown ? 1.0 : 0.0);
        finish();
        return;
    }
    if (!m_started) {
        // Settle where the rows stand now, then set off; a turn-around keeps its progress.
        m_started = true;
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            QWidget* row = m_rows[i];
            m_heights[i] = std::max(row->sizeHint().height(), row->minimumSizeHint().height());
            if (shown) {
                // Capped before it is shown, or it could appear at full height before the first
                // step.
                row->setMaximumHeight(0);
                row->show();
            }
            // An effect left by an earlier transition is used again; a new one belongs to its row.
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
            if (effect == nullptr) {
                effect = new QGraphicsOpacityEffect(row);
                row->setGraphicsEffect(effect);
            }
            effect->setEnabled(true);
        }
        m_progress->setValue(shown ? 0.0 : 1.0);
        applyProgress();
    }
    // If hiding has reached 0.5 when true arrives, the preparation above is skipped and the value
    // heads from 0.5 to 1.
    m_progress->animateTo(shown ? 1.0 : 0.0, AnimationCurve::easeInOut(kDuration));
}

void RevealTransition::applyProgress()
{
    // At progress 0.25 a row 30 pixels high is capped at lround(7.5) = 8 pixels with opacity 0.25.
    const double progress = std::clamp(m_progress->value(), 0.0, 1.0);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        QWidget* row = m_rows[i];
        // Heights are small; the product stays well inside int.
        row->setMaximumHeight(static_cast<int>(std::lround(progress * m_heights[i])));
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect())) {
            effect->setOpacity(progress);
        }
    }
}

void RevealTransition::finish()
{
    m_started = false;
    for (QWidget* row : m_rows) {
        // Lifts the cap so the layout can size the row freely again, also for rows that end
        // hidden.
        row->setMaximumHeight(QWIDGETSIZE_MAX);
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect())) {
            effect->setOpacity(1.0);
            // An enabled effect renders the row through an offscreen pixmap; only needed while moving.
            effect->setEnabled(false);
        }
        row->setVisible(m_shown);
    }
}

} // namespace quorbi
