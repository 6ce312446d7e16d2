#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

namespace quorbi {

// The ring editor's tinted buttons (Add Ring, Delete Ring N): a symbol and a text on one row,
// padded by 8 above and below and 16 at the sides, over a translucent fill that brightens while
// the pointer is over the button, in a rounded rectangle with continuous corners and a thin
// outline. A disabled button is drawn at half opacity.
class RingEditorButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        // The symbol's and the text's colour; none draws them in the palette's text colour.
        std::optional<QColor> labelColor;
        QColor fill;
        QColor hoverFill;
        QColor outline;
    };

    static constexpr qreal cornerRadius = 6.0;
    static constexpr qreal symbolSize = 14.0;
    static constexpr int textPixelSize = 13;
    static constexpr qreal spacing = 6.0;
    static constexpr qreal verticalPadding = 8.0;
    static constexpr qreal horizontalPadding = 16.0;

    RingEditorButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    QString symbol() const { return m_symbol; }

    // True exactly while the pointer is over the button.
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    QString m_symbol;
    Look m_look;
    bool m_hovering = false;
};

} // namespace quorbi
