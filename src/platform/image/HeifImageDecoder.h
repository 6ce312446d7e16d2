#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quorbi::image {

// Decodes the primary picture of a HEIF file (HEIC and relatives) held in memory. Every failure
// comes back as a value; nothing throws.
class HeifImageDecoder {
public:
    // The defaults: files as large as the icon import reads, and pictures as large as Qt's
    // readers allocate by default (128 MiB at four bytes a pixel).
    struct Limits {
        qint64 maxBytes = 64LL * 1024 * 1024;
        int maxSide = 16384;
        qint64 maxPixels = 32LL * 1024 * 1024;
    };

    enum class Failure {
        notHeif, // no 'ftyp' box with a HEIF brand at the start
        tooLarge, // more bytes or pixels than the limits allow
        undecodable, // truncated, damaged or coded in a way the library cannot read
    };
    struct Error {
        Failure failure;
        QString message;
    };

    // True when the bytes begin with a file-type box whose major or compatible brands name a
    // HEIF image or sequence. Only the first box is looked at.
    static bool isHeif(const QByteArray& bytes);

    // The primary picture, with any rotation, mirroring or cropping of the file applied, as 8 bits
    // a channel: RGB888 without alpha, RGBA8888 (premultiplied when the file says so) with it.
    static base::Result<QImage, Error> decode(const QByteArray& bytes, const Limits& limits);
    static base::Result<QImage, Error> decode(const QByteArray& bytes) { return decode(bytes, Limits()); }
};

} // namespace quorbi::image
