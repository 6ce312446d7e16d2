#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorbi {

class AnimatedValue;
class AnimationCurve;
class AnimationEngine;

// Opens and closes the body of a collapsible row: the body's height grows from nothing to its
// natural height, or shrinks back, on a critically damped spring, so the rows below follow it.
// Runs on the animation engine, so tests step it with the engine's injected clock. A toggle
// that arrives while the spring runs turns it around from where it stands.
class DisclosureSpring : public QObject {
    Q_OBJECT
public:
    static constexpr double kResponse = 0.2;
    static constexpr double kDampingFraction = 1.0;
    static AnimationCurve curve();

    explicit DisclosureSpring(AnimationEngine& engine, QObject* parent = nullptr);
    ~DisclosureSpring() override;

    // Lets `body`, already in its row, grow to its natural height.
    void open(QWidget* body);
    // Shrinks `body` to nothing, then calls `closed`, which hides or drops it.
    void close(QWidget* body, std::function<void()> closed);

    // Leaves the body as it stands and forgets it; nothing more is called.
    void stop();

    // Shows or hides a body kept for the next opening: on `spring` while `animate` holds, else
    // at once (a null spring always acts at once).
    static void showOrHide(DisclosureSpring* spring, QWidget* body, bool expanded, bool animate);

    // 0 closed, 1 open.
    double progress() const;
    bool isRunning() const;

private:
    void applyProgress();
    void settle();

    std::unique_ptr<AnimatedValue> m_progress;
    QPointer<QWidget> m_body;
    std::function<void()> m_closed;
};

} // namespace quorbi
