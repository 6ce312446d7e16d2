#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorbi {

// The program's own symbol set: one SVG glyph per symbol name the program uses (names as the
// original platform's symbols are called, "globe", "terminal", ...), drawn the same on every
// machine. Views and services add the names they need to this one set. Any thread.
class Symbols {
public:
    static bool contains(const QString& name);
    static QStringList names();
    // The glyph's SVG text; nothing for a name the set lacks.
    static std::optional<QByteArray> svg(const QString& name);
    // The glyph drawn onto a transparent width x height image (stretched to fill it); nothing
    // for a name the set lacks or a size outside 1 to 4096.
    static std::optional<QImage> image(const QString& name, int width, int height);
    // The glyph in one colour, size x size logical pixels for a screen of the given device pixel
    // ratio: the image holds round(size * ratio) pixels a side and carries the ratio, so a painter
    // draws it at its logical size. The glyph's coverage is kept and its colour replaced
    // (source-in). A null image for a name the set lacks, an invalid colour, a size or ratio that
    // is not a finite positive number, or an image outside 1 to 4096 pixels a side.
    static QImage tinted(const QString& name, qreal size, const QColor& color, qreal devicePixelRatio);
};

} // namespace quorbi
