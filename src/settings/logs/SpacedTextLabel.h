#pragma once

#include <QTextDocument>
#include <QWidget>

namespace quorbi {

// Plain text that wraps to the width it is given and always takes its full height, with extra
// space between its lines (QLabel has no line spacing). Never reads its text as markup.
class SpacedTextLabel : public QWidget {
    Q_OBJECT
public:
    SpacedTextLabel(const QString& text, qreal extraLineSpacing, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setTextColor(const QColor& color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutFor(qreal width) const;

    QString m_text;
    qreal m_extraLineSpacing;
    QColor m_color;
    mutable QTextDocument m_document;
};

} // namespace quorbi
