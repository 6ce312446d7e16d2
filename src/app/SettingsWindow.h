#pragma once

#include <QWidget>

#include <functional>

namespace quorbi {

// The settings window's frame: a top-level window titled "Quorbi Settings" whose object name,
// "settings", is how the rest of the program finds it. It reports when it comes on screen and
// when it leaves it (being closed or hidden by the program, not minimised). Its content fills
// it and goes with it.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 870;
    static constexpr int defaultHeight = 500;

    explicit SettingsWindow(QWidget* parent = nullptr);

    // Takes `content` (null: none) as the window's one child, filling it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    std::function<void()> onAppear;
    std::function<void()> onDisappear;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_content = nullptr;
};

} // namespace quorbi
