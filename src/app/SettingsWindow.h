#pragma once

#include <QWidget>

#include <functional>

namespace quorbi {

// The settings window's frame: a top-level window titled "Quorbi Settings" whose object name,
// "settings", is how the rest of the program finds it. It reports when it comes on screen and
// when it leaves it (being closed or hidden by the program, not minimised).
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 870;
    static constexpr int defaultHeight = 500;

    explicit SettingsWindow(QWidget* parent = nullptr);

    std::function<void()> onAppear;
    std::function<void()> onDisappear;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace quorbi
