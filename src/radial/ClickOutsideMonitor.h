#pragma once

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quorbi::x11 {
class InputTap;
class RawInputSource;
} // namespace quorbi::x11

namespace quorbi {

// Watches primary and secondary presses anywhere on the desktop and reports, on the GUI thread
// and after the event that caused it, each one that landed outside every visible window of ours:
// at the point where the toolkit saw the press when it did, else where the pointer is.
class ClickOutsideMonitor : public QObject {
    Q_OBJECT
public:
    // `rawInput` may be null: then nothing is watched.
    ClickOutsideMonitor(x11::RawInputSource* rawInput, std::function<QPoint()> cursorPosition,
                        std::function<void()> onClickOutside, QObject* parent = nullptr);
    ~ClickOutsideMonitor() override;

    bool isWatching() const { return m_tap != nullptr; }
    // Whether a visible top-level window of ours (panel, settings window, menu, dialog) lies
    // under this screen point.
    static bool ownWindowAt(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // `time` is the press's server time (0: unknown).
    void handlePress(std::uint32_t time);

    std::unique_ptr<x11::InputTap> m_tap;
    std::function<QPoint()> m_cursorPosition;
    std::function<void()> m_onClickOutside;
    // The newest press the toolkit delivered to a window of ours: its server time and where it was.
    std::optional<std::uint32_t> m_lastToolkitPressTime;
    QPoint m_lastToolkitPressPosition;
};

} // namespace quorbi
