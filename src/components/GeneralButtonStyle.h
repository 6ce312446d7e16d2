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
class GeneralButtonStyle : public QPushButton {
    Q_OBJECT
public:
    explicit GeneralButtonStyle(const QString& text, const QString& symbolName = {}, QWidget* parent = nullptr);
    ~GeneralButtonStyle() override;

    // The engine must outlive the button; null makes the change instant again.
    void animateEnabledChanges(AnimationEngine* engine, double seconds);
    // How far the button shows its enabled look, 0 (disabled) to 1.
    double enabledStrength() const;

    void setSymbolName(const QString& symbolName);
    void setTint(const QColor& tint);
    void setDestructive(bool destructive);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateAccessibleName();

    QString m_symbolName;
    QColor m_tint;
    bool m_destructive = false;
    bool m_hovered = false;
    std::unique_ptr<AnimatedValue> m_enabledLook;
    double m_enabledSeconds = 0.0;
    QMetaObject::Connection m_frameConnection;
    double m_paintedEnabledLook = 0.0;
};

} // namespace quorbi
