// Pictures in memory of their own, and pages mapped in ahead of writing: the pixels must be the
// ones written, whatever the kernel does with the advice.
#include "platform/image/PixelMemory.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace quorbi::image;

namespace {

void paintPattern(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(x & 0xff, y & 0xff, (x ^ y) & 0xff, 0xff);
    }
}

bool hasPattern(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != qRgba(x & 0xff, y & 0xff, (x ^ y) & 0xff, 0xff))
                return false;
        }
    }
    return true;
}

TEST(PixelMemoryTest, MappingPagesInKeepsWhatThePictureHolds)
{
    // Larger than a huge page and not a whole number of pages, so both ends are partial pages.
    QImage image(1013, 700, QImage::Format_ARGB32_Premultiplied);
    paintPattern(image);
    PixelMemory::mapForWriting(image);
    EXPECT_TRUE(hasPattern(image));
    PixelMemory::mapForWriting(QImage());
}

TEST(PixelMemoryTest, AllocatedPicturesHoldWhatIsWrittenAndOutliveTheFirstCopy)
{
    for (const QSize size : {QSize(1, 1), QSize(800, 800), QSize(1013, 7)}) {
        QImage image = PixelMemory::allocate(size, QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(image.isNull()) << size.width() << "x" << size.height();
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.bytesPerLine(), size.width() * 4);
        paintPattern(image);
        const QImage copy = image;
        image = QImage();
        EXPECT_TRUE(hasPattern(copy));
        // Painting into a shared copy detaches it into ordinary memory; the original stays.
        QImage other = copy;
        other.fill(Qt::black);
        EXPECT_TRUE(hasPattern(copy));
    }
}

TEST(PixelMemoryTest, AllocationRefusesWhatItCannotHold)
{
    EXPECT_TRUE(PixelMemory::allocate(QSize(0, 10), QImage::Format_ARGB32_Premultiplied).isNull());
    EXPECT_TRUE(PixelMemory::allocate(QSize(-5, 10), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(PixelMemory::allocate(QSize(10, 10), QImage::Format_Grayscale8).isNull());
    EXPECT_TRUE(PixelMemory::allocate(QSize(1 << 16, 1 << 16), QImage::Format_RGB32).isNull());
    EXPECT_FALSE(PixelMemory::allocate(QSize(10, 10), QImage::Format_RGB32).isNull());
}

} // namespace
