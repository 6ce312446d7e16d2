#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace quorbi {

// What a catalogue grid shows when its list is empty: a large symbol in the secondary colour
// above a line of text and an optional caption, centred in the space.
class TileEmptyState : public QWidget {
    Q_OBJECT
public:
    TileEmptyState(const QString& symbolName, qreal symbolPoints, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setCaption(const QString& caption); // empty hides it
    // Spacing between the parts in points (12 unless set).
    void setSpacing(qreal points);
    // The symbol's opacity (1 unless set).
    void setSymbolOpacity(qreal opacity);

    QLabel* textLabel() const { return m_text; }
    QLabel* captionLabel() const { return m_caption; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QString m_symbolName;
    qreal m_symbolPoints;
    qreal m_symbolOpacity = 1.0;
    QLabel* m_symbol = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_caption = nullptr;
};

} // namespace quorbi
