#pragma once

#include <QObject>

#include <memory>
#include <vector>

class QWidget;

namespace quorbi {

class AnimatedValue;
class AnimationEngine;

// Shows and hides a group of rows that depend on a setting: entering, they fade in while moving
// in from the top edge; leaving, the reverse, then they are hidden. Ease-in-out over 0.2 s on the
// animation engine, so tests drive it with the engine's injected clock. A change that arrives
// while a transition runs turns it around from where it stands. `setShown` before the first
// showing of the rows applies at once, without a transition.
class RevealTransition : public QObject {
    Q_OBJECT
public:
    RevealTransition(AnimationEngine& engine, std::vector<QWidget*> rows, QObject* parent = nullptr);
    ~RevealTransition() override;

    static constexpr double kDuration = 0.2;

    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    bool isRunning() const;

private:
    void applyProgress();
    void finish();
    bool rowsOnScreen() const;

    AnimationEngine& m_engine;
    std::unique_ptr<AnimatedValue> m_progress;
    std::vector<QWidget*> m_rows;
    std::vector<int> m_heights;
    bool m_shown = true;
    bool m_started = false;
};

} // namespace quorbi
