// HEIF decoding against small files made with libheif's own encoder from the PNGs beside them:
// 64 x 32, the left half red and the right half blue; in wide-alpha the bottom half transparent.
#include "platform/image/HeifImageDecoder.h"

#include "QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace quorbi;
using namespace quorbi::image;

namespace {

// Returns a value, so it can use only EXPECT_TRUE; the ASSERT macros need a void function. If the
// file does not open, the test goes on with empty bytes.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(QUORBI_FIXTURES_DIR "/images/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A file-type box with the given brands; compatible brands follow the minor version.
QByteArray fileTypeBox(const QByteArray& major, const QList<QByteArray>& compatible)
{
    // Four bytes are held free for the box size, which is known only once all brands are appended.
    QByteArray box(4, '\0');
    box += "ftyp" + major + QByteArray(4, '\0');
    for (const QByteArray& brand : compatible)
        box += brand;
    // The size is big-endian and counts itself: with a major brand and no others it is 4 + 4 + 4 +
    // 4 = 16.
    qToBigEndian<quint32>(quint32(box.size()), box.data());
    // These bytes lie behind the box and are not part of its size, like the boxes that follow in a
    // real file.
    return box + QByteArray(16, '\0');
}

// The bounds are loose because colours need not come back exactly after encoding and decoding.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60;
}

TEST(HeifImageDecoderTest, ThePrimaryPictureComesOutAtItsSizeWithItsColoursAndAlpha)
{
    const struct {
        const char* name;
        bool alpha;
    } cases[] = {{"wide.heic", false}, {"wide-alpha.heic", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = HeifImageDecoder::decode(fixture(c.name));
        ASSERT_TRUE(decoded) << decoded.error().message.toStdString();
        // Gives both pictures one pixel format for the checks below. This format has an alpha
        // channel in any case, so whether there was one is asked of the decoded picture itself.
        const QImage image = decoded->convertToFormat(QImage::Format_ARGB32);
        // Has to stop the test on a mismatch, since the pixels read below would lie outside a
        // smaller picture.
        ASSERT_EQ(image.size(), QSize(64, 32));
        EXPECT_EQ(decoded->hasAlphaChannel(), c.alpha);
        // The sample points keep well away from the edges between the areas at x = 32 and y = 16,
        // where colours may blend.
        EXPECT_TRUE(isRed(image.pixel(4, 4)));
        EXPECT_TRUE(isBlue(image.pixel(59, 4)));
        EXPECT_EQ(qAlpha(image.pixel(4, 4)), 255);
        EXPECT_EQ(qAlpha(image.pixel(59, 28)), c.alpha ? 0 : 255);
        // The colour under a fully transparent pixel is not dependable, so it is checked only in
        // the opaque picture.
        if (!c.alpha) {
            EXPECT_TRUE(isBlue(image.pixel(59, 28)));
        }
    }
}

TEST(HeifImageDecoderTest, OnlyAFileTypeBoxWithAHeifBrandCounts)
{
    // A match in either the major or a compatible brand is enough, but only inside the box. With
    // one compatible brand the box is 20 bytes long, so "heic" inserted at offset 20 lies just
    // behind it and must not count. The bytes that are too short announce a size of 16 but hold
    // 12; their length is given because they contain zeros.
    const struct {
        const char* what;
        QByteArray bytes;
        bool heif;
    } cases[] = {
        {"the fixture", fixture("wide.heic"), true},
        {"major brand heic", fileTypeBox("heic", {}), true},
        {"generic image brand among others", fileTypeBox("abcd", {"isom", "mif1"}), true},
        {"image sequence", fileTypeBox("msf1", {"iso8"}), true},
        {"MPEG-4 video", fileTypeBox("isom", {"isom", "iso2", "mp41"}), false},
        {"brand past the end of the box", fileTypeBox("isom", {"mp41"}).insert(16 + 4, "heic"), false},
        {"PNG", fixture("wide.png"), false},
        {"too short",
         QByteArray("\0\0\0\x10"
                    "ftypheic",
                    12),
         false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeifImageDecoder::isHeif(c.bytes), c.heif) << c.what;
}

TEST(HeifImageDecoderTest, FailuresAreReportedWithTheirKindAndAMessage)
{
    const QByteArray heic = fixture("wide.heic");
    using Failure = HeifImageDecoder::Failure;
    using Limits = HeifImageDecoder::Limits;
    // Each limit is missed by exactly one: 63 against a width of 64, 2047 against 2048 pixels, and
    // one byte less than the file has. Empty braces keep the default limits, so those cases fail
    // because of their bytes alone.
    const struct {
        const char* what;
        QByteArray bytes;
        Limits limits;
        Failure failure;
    } cases[] = {
        {"PNG", fixture("wide.png"), {}, Failure::notHeif},
        {"empty", QByteArray(), {}, Failure::notHeif},
        {"only the file-type box", heic.left(28), {}, Failure::undecodable},
        {"cut in half", heic.left(heic.size() / 2), {}, Failure::undecodable},
        {"last bytes missing", heic.chopped(16), {}, Failure::undecodable},
        {"more bytes than allowed", heic, {.maxBytes = heic.size() - 1}, Failure::tooLarge},
        {"wider than allowed", heic, {.maxSide = 63}, Failure::tooLarge},
        {"more pixels than allowed", heic, {.maxPixels = 64 * 32 - 1}, Failure::tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded = HeifImageDecoder::decode(c.bytes, c.limits);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().failure, c.failure);
        EXPECT_FALSE(decoded.error().message.isEmpty());
    }
}

} // namespace
