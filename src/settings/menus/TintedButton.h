#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>

namespace quorbi {

// The plain tinted button of the Menus page and its rows: an optional symbol (14 pt) and an
// optional text (13 pt, medium) in the primary colour, on a rounded rectangle (radius 6) filled
// with the tint at 10 %, at 20 % while the pointer is over it, or at 30 % while it is lit (an
// unfolded editor's button), and outlined in the tint at 30 %. Keyboard focus shows as a stronger
// outline; Space and Return press it. A symbol-only button is named by its tooltip.
class TintedButton : public QAbstractButton {
    Q_OBJECT
public:
    using Tint = std::function<QColor(const QPalette&)>;

    TintedButton(const QString& symbolName, const QString& text, Tint tint, QWidget* parent = nullptr);

    // A fixed frame in points (36 × 28, 28 × 28); without one the button is as wide as its
    // layout allows and 8 pt taller than its text.
    void setFrame(qreal widthPoints, qreal heightPoints);
    void setLit(bool lit);
    bool isLit() const { return m_lit; }
    bool isHovering() const { return m_hovering; }
    // The fill's opacity now.
    qreal fillOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void hoverChanged(bool hovering);

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool hovering);

    QString m_symbolName;
    Tint m_tint;
    QSize m_frame;
    bool m_lit = false;
    bool m_hovering = false;
};

} // namespace quorbi
