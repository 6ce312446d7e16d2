#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quorbi {

class RadialMenuViewModel;
class RingInputCapture;
class WindowManager;

// Stands in for the ring's views: a circle per shown ring and a dot per slot place, the selected
// slot marked. Prepares the model on each showing and hiding of the ring and drives it by keys,
// wheel and middle click through the ring's input capture.
class RingPlaceholderView : public QWidget {
    Q_OBJECT
public:
    RingPlaceholderView(RadialMenuViewModel* model, WindowManager* windowManager, RingInputCapture* capture,
                        QWidget* parent = nullptr);
    ~RingPlaceholderView() override;

    RingInputCapture* inputCapture() const { return m_capture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void wireInputCapture();

    QPointer<RadialMenuViewModel> m_model;
    QPointer<WindowManager> m_windowManager;
    RingInputCapture* m_capture;
};

} // namespace quorbi
