#pragma once

#include <QByteArray>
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
};

} // namespace quorbi
