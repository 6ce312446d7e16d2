#pragma once

#include <QPushButton>

namespace quorbi {

// The full-width save button of the item editors: a symbol (or, while busy, a turning spinner)
// and a text, 12 pt semibold, on the accent at 10 % (20 % under the pointer, 5 % while disabled),
// outlined by the accent at 30 %, radius 6. Space and Return press it.
class EditorSaveButton : public QPushButton {
    Q_OBJECT
public:
    explicit EditorSaveButton(QWidget* parent = nullptr);

    void setSymbolName(const QString& symbolName);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QString m_symbolName;
    bool m_busy = false;
    bool m_hovered = false;
    int m_timerId = 0;
    int m_step = 0;
};

} // namespace quorbi
