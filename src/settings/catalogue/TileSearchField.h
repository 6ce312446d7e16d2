#pragma once

#include <QLineEdit>

class QAction;

namespace quorbi {

// A catalogue's search box: a borderless field with the "Search..." placeholder on a rounded
// card fill (radius 6, inset 8 pt), a leading magnifying glass and a trailing clear button
// (`xmark.circle.fill`) shown only while the field holds text; the button empties the field.
// The text is handed on as typed, never trimmed. Accessible name "Search".
class TileSearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit TileSearchField(QWidget* parent = nullptr);

    QAction* clearAction() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshIcons();

    QAction* m_search = nullptr;
    QAction* m_clear = nullptr;
};

} // namespace quorbi
