#pragma once

// Pictures for the site-icon tests, made in memory.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <cstdint>

namespace favicontest {

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QImage filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

inline QByteArray png(int side, QColor color = Qt::red)
{
    return encoded(filled(side, side, color), "PNG");
}

inline QByteArray ico(int side, QColor color = Qt::blue)
{
    return encoded(filled(side, side, color), "ICO");
}

// A square SVG of `side` user units, filled with one colour.
inline QByteArray svg(int side, const char* color = "#00ff00")
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + QByteArray::number(side) + "\" height=\""
        + QByteArray::number(side) + "\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"" + color
        + "\"/></svg>";
}

inline std::uint32_t crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBigEndian(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// A small PNG whose header (with a valid checksum) declares width x height pixels.
inline QByteArray pngDeclaring(std::uint32_t width, std::uint32_t height)
{
    QByteArray bytes = png(4);
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
    putBigEndian(bytes, 16, width);
    putBigEndian(bytes, 20, height);
    putBigEndian(bytes, 29, crc32(bytes.mid(12, 17)));
    return bytes;
}

inline QByteArray truncatedPng(int side)
{
    const QByteArray whole = encoded(filled(side, side, Qt::red), "PNG");
    return whole.left(whole.size() / 2);
}

// A PNG of noise, which does not compress: larger than `atLeast` bytes.
inline QByteArray largePng(qsizetype atLeast)
{
    int side = 256;
    while (true) {
        QImage image(side, side, QImage::Format_ARGB32);
        QRandomGenerator random(42);
        for (int y = 0; y < side; ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < side; ++x)
                line[x] = random.generate();
        }
        const QByteArray bytes = encoded(image, "PNG");
        if (bytes.size() > atLeast)
            return bytes;
        side *= 2;
    }
}

} // namespace favicontest
