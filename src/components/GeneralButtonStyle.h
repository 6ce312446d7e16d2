#pragma once

#include <QPushButton>

#include <memory>

namespace quorbi {

class AnimatedValue;
class AnimationEngine;

// The settings window's plain action button: an optional leading symbol and a text (12 pt,
// medium), padded 10 pt at the sides and 5 pt above and below, on a rounded rectangle (radius 6)
// tinted with its `tint` (the accent unless set, at 15 %, outlined at 40 %; disabled: the
// secondary colour at 8 % and 20 %). A `destructive` button takes red as its tint. Keyboard
// focus shows as a stronger outline; Space and Return press it. The accessible name is the text,
// or the tooltip for a symbol-only button. Given an animation engine, a change between enabled
// and disabled fades its colours ease-in-out over the given time.
//
// The advanced look, used by the backup and log pages, is plainer: gray at 15 % (30 % while
// pressed) outlined in gray at 30 %, the label padded 12 pt at the sides and 6 pt above and
// below, and the whole button drawn at 98 % about its centre while pressed. Either look can
// have a second background behind it: white at 8 % while the pointer is over the button, or a
// fill and outline that its owner sets, which take precedence.
class GeneralButtonStyle : public QPushButton {
    Q_OBJECT
public:
    enum class Look { general, advanced };

    static constexpr qreal kHoverFillOpacity = 0.08;
    static constexpr qreal kPressedScale = 0.98;

    explicit GeneralButtonStyle(const QString& text, const QString& symbolName = {}, QWidget* parent = nullptr);
    ~GeneralButtonStyle() override;

    // The engine must outlive the button; null makes the change instant again.
    void animateEnabledChanges(AnimationEngine* engine, double seconds);
    // How far the button shows its enabled look, 0 (disabled) to 1.
    double enabledStrength() const;

    void setSymbolName(const QString& symbolName);
    void setTint(const QColor& tint);
    void setDestructive(bool destructive);

    void setLook(Look look);
    Look look() const { return m_look; }
    void setHoverFill(bool hoverFill);
    // Space between the symbol and the text, in points.
    void setLabelSpacing(qreal points);
    // Gives the label (symbol and text) a fixed size in points, so a changing text keeps the
    // button's size; an empty size lets the label take what it needs.
    void setLabelFrame(const QSizeF& points);
    // A fill and outline behind and around the button that replace the hover fill; an invalid
    // colour removes them.
    void setBackgroundOverride(const QColor& fill, const QColor& outline);

    bool isHovered() const { return m_hovered; }
    // What is drawn now: the second background (transparent when none), the look's own fill and
    // outline, and the scale of the whole button.
    QColor backgroundFill() const;
    QColor backgroundOutline() const { return m_overrideOutline; }
    QColor styleFill() const;
    QColor styleOutline() const;
    qreal scale() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateAccessibleName();
    QSize labelSize() const;
    int sidePadding() const;
    int topPadding() const;

    QString m_symbolName;
    Look m_look = Look::general;
    bool m_hoverFill = false;
    qreal m_labelSpacing = 5;
    QSizeF m_labelFrame;
    QColor m_overrideFill;
    QColor m_overrideOutline;
    QColor m_tint;
    bool m_destructive = false;
    bool m_hovered = false;
    std::unique_ptr<AnimatedValue> m_enabledLook;
    double m_enabledSeconds = 0.0;
    QMetaObject::Connection m_frameConnection;
    double m_paintedEnabledLook = 0.0;
};

} // namespace quorbi
