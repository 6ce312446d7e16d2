#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace quorbi {

// The sidebar's search box: a magnifying glass, a plain text field with the placeholder
// "Search" and, while the text is not empty (blanks count), a clear button named "Clear
// search"; all on a faint capsule outlined in the accent colour while the field has focus.
class SettingsSearchField : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSearchField(QWidget* parent = nullptr);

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
};

} // namespace quorbi
