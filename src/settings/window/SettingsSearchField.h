#pragma once

#include <QWidget>

#include <memory>

class QLineEdit;
class QToolButton;

namespace quorbi {

class AnimatedValue;
class AnimationEngine;

// The sidebar's search box: a magnifying glass, a plain text field with the placeholder
// "Search" and, while the text is not empty (blanks count), a clear button named "Clear
// search"; all on a faint capsule outlined in the accent colour while the field has focus. With
// an animation engine the outline fades in and out ease-in-out over `outlineSeconds`.
class SettingsSearchField : public QWidget {
    Q_OBJECT
public:
    static constexpr double outlineSeconds = 0.15;

    explicit SettingsSearchField(QWidget* parent = nullptr);
    ~SettingsSearchField() override;

    // The engine must outlive the field; null makes the outline change at once.
    void setAnimationEngine(AnimationEngine* engine);
    // How far the focus outline shows, 0 to 1.
    double outlineStrength() const;

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }
    bool hasFieldFocus() const;
    // Takes the keyboard focus away from the text field.
    void removeFocus();

    QSize sizeHint() const override;

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
    QToolButton* m_clear = nullptr;
    std::unique_ptr<AnimatedValue> m_outline;
    QMetaObject::Connection m_frameConnection;
    double m_paintedOutline = 0.0;
};

} // namespace quorbi
