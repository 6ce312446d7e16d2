#include "shared/symbols/Symbols.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace quorbi {

namespace {

const QString folder = QStringLiteral(":/quorbi/symbols/");

QString resourcePath(const QString& name)
{
    return folder + name + QStringLiteral(".svg");
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.startsWith(u'.');
}

} // namespace

bool Symbols::contains(const QString& name)
{
    return isPlainName(name) && QFile::exists(resourcePath(name));
}

QStringList Symbols::names()
{
    QStringList names;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

std::optional<QByteArray> Symbols::svg(const QString& name)
{
    if (!isPlainName(name))
        return std::nullopt;
    QFile file(resourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QImage> Symbols::image(const QString& name, int width, int height)
{
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return std::nullopt;
    const auto text = svg(name);
    if (!text)
        return std::nullopt;
    QSvgRenderer renderer(*text);
    if (!renderer.isValid())
        return std::nullopt;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return image;
}

} // namespace quorbi
