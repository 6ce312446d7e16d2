#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace quorbi {

class SettingsSection;

// A settings page: a vertical scroll area (scroll bar shown as needed) holding one left-aligned
// column of titled sections, 24 pt apart with a 12 pt margin all round. Pages add their sections
// in order; anything else (a trailing button row) goes through `addWidget`.
class SettingsPage : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // A new section titled `title`, appended to the column; owned by the page.
    SettingsSection* addSection(const QString& title);
    void addWidget(QWidget* widget);
    // The column itself, for pages that need a layout of their own around the sections.
    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column = nullptr;
};

} // namespace quorbi
