#pragma once

#include <QWidget>

class QLabel;

namespace quorbi {

class SettingsCard;

// A titled section: the header (13 pt, medium, secondary colour) 12 pt above its card.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(const QString& title, QWidget* parent = nullptr);

    QLabel* header() const { return m_header; }
    SettingsCard* card() const { return m_card; }

private:
    QLabel* m_header = nullptr;
    SettingsCard* m_card = nullptr;
};

} // namespace quorbi
