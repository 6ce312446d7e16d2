#pragma once

#include <QWidget>

namespace quorbi {

// The small progress indicator: a painted spinner turning while shown, with an optional label
// below it ("Loading..."), centred in its space. The spinner turns on a timer that runs only
// while the widget is visible.
class LoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LoadingIndicator(const QString& label = {}, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QString m_label;
    int m_timerId = 0;
    int m_step = 0;
};

} // namespace quorbi
