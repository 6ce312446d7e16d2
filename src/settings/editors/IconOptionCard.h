#pragma once

#include <QAbstractButton>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace quorbi {

// One icon-source card of the item editors: a checkable row of the selection mark, an optional
// leading picture, a title and a subtitle, and below it the card's own controls, shown only
// while the card is chosen. The cards of one form sit in an exclusive button group; Space or a
// click on the row chooses a card. Chosen, it lies on the accent at 8 % with an accent border at
// 30 % (radius 6). Its accessible name is the title.
class IconOptionCard : public QAbstractButton {
    Q_OBJECT
public:
    IconOptionCard(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    // The picture between the mark and the texts (the terminal's icon), 24 x 24; a null image
    // shows the fallback symbol instead.
    void setLeadingImage(const QImage& image, const QString& fallbackSymbol);
    // Rows that belong to the card, shown while it is chosen, indented 26 pt.
    void addExtraRow(QWidget* row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateMark();

    QLabel* m_mark = nullptr;
    QLabel* m_leading = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_extras = nullptr;
    QVBoxLayout* m_extraColumn = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace quorbi
