#pragma once

#include "shared/OptionEnumerations.h"

#include <QAbstractButton>
#include <QWidget>

class QButtonGroup;

namespace quorbi {

// The application catalogue's category filter: "All", "External" and "System" as one segmented
// control of three checkable buttons in an exclusive group, each an equal share of the width,
// with thin dividers between them. The selected segment is filled with the accent; the one under
// the pointer gets a faint fill. Tab reaches the buttons, Space picks one. `setCategory` shows a
// value without reporting it; `categoryChosen` reports the user's choice.
class CategorySelector : public QWidget {
    Q_OBJECT
public:
    explicit CategorySelector(QWidget* parent = nullptr);

    void setCategory(AppCategory category);
    AppCategory category() const;
    QAbstractButton* button(AppCategory category) const;

    // "All", "External", "System".
    static QString label(AppCategory category);

signals:
    void categoryChosen(quorbi::AppCategory category);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group = nullptr;
};

} // namespace quorbi
