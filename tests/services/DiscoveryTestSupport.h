#pragma once

// Small pictures and icon themes for the discovery tests.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace quorbi {

inline QByteArray pngBytes(int side, QColor color)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

inline void writeBytes(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

// A theme "Fixture" with one size, in `base`, holding a PNG for each name.
inline void writeIconTheme(const QString& base, const QStringList& names)
{
    writeBytes(base + "/Fixture/index.theme",
               "[Icon Theme]\nName=Fixture\nDirectories=256x256/apps\n[256x256/apps]\nSize=256\nType=Fixed\n");
    for (const QString& name : names)
        writeBytes(base + "/Fixture/256x256/apps/" + name + ".png", pngBytes(256, Qt::darkCyan));
}

inline QImage decodePng(const std::optional<QByteArray>& data)
{
    QImage image;
    if (data)
        image.loadFromData(*data, "PNG");
    return image;
}

} // namespace quorbi
