#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace quorbi {

// The red disc carrying an application's badge text over a slot's icon. Sized from the icon's
// edge length alone; the caller decides where its frame goes and when it shows. It takes no input.
class BadgeDisc {
public:
    BadgeDisc(QString badgeText, qreal iconSize);

    // Edge of the square frame and diameter of the disc: 0.35 x the icon size.
    qreal diameter() const;
    // Text size in logical pixels: 0.6 x the diameter.
    qreal textSize() const;
    // The disc sits a little right of and above its frame: +0.05 x diameter across, the same up.
    QPointF shift() const;
    // Where the disc is drawn when its frame's top-left corner is at the given point.
    QRectF discRect(const QPointF& frameTopLeft) const;

    static QColor topColor();
    static QColor bottomColor();

    // Shadow, disc and the text on one line (elided when it does not fit the disc).
    void paint(QPainter& painter, const QPointF& frameTopLeft, const QFont& baseFont) const;

private:
    QString m_badgeText;
    qreal m_iconSize;
};

} // namespace quorbi
