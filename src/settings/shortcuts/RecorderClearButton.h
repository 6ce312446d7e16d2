#pragma once

#include <QAbstractButton>

namespace quorbi {

// The trash button beside a recorder field: the "trash" symbol, red under the pointer and in
// the secondary colour otherwise. Its help text is its tooltip and its accessible name.
class RecorderClearButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RecorderClearButton(const QString& helpText, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
};

} // namespace quorbi
