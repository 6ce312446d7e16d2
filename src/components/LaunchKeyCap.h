#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPaintDevice;
class QPainter;

namespace quorbi {

// The key cap that shows a slot's launch key: white text on a rounded plate with continuous
// corners, a faint white outline and a soft shadow. Every length is a multiple of the scale. A
// fill colour with no colour of its own (or an invalid one) selects the built-in dark plate.
class LaunchKeyCap {
public:
    LaunchKeyCap(QString keyText, qreal scale, QColor color);

    // Text size in logical pixels: 10 x scale.
    qreal textSize() const;
    qreal cornerRadius() const;
    qreal outlineWidth() const;
    // User-perceived characters of the key text.
    int characterCount() const;
    bool usesBuiltInFill() const;

    // The plate around text of the given size: at least 16 x scale each way with the text
    // centred, plus 4 x scale on each side when the text has more than one character.
    static QSizeF plateSize(const QSizeF& textSize, int characterCount, qreal scale);
    // The plate for this key text in the base font, measured for the given device (none: 96 DPI);
    // empty for a scale that is not a finite positive number.
    QSizeF plateSize(const QFont& baseFont, const QPaintDevice* device) const;

    static QColor builtInTopColor();
    static QColor builtInBottomColor();

    // Shadow, plate, outline and text, the plate's top-left corner at the given point.
    void paint(QPainter& painter, const QPointF& topLeft, const QFont& baseFont) const;

private:
    QString m_keyText;
    qreal m_scale;
    QColor m_color;
};

} // namespace quorbi
