#pragma once

#include <QWidget>

class QLabel;

namespace quorbi {

// The card above a catalogue page: the title (13 pt, medium) over the help text (13 pt, secondary
// colour, wrapped), inset 14 pt on a rounded fill (radius 6) of the card colour. The owner gives
// it the page's outer margins (12 pt at the sides, 8 pt above).
class CatalogueHeaderCard : public QWidget {
    Q_OBJECT
public:
    CatalogueHeaderCard(const QString& title, const QString& help, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* helpLabel() const { return m_help; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshColors();

    QLabel* m_title = nullptr;
    QLabel* m_help = nullptr;
};

} // namespace quorbi
