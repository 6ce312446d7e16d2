// The backdrop's texture must be the toolkit's smooth scaling of the blurred picture, pixel for
// pixel, whichever way it is made.
#include "radial/TextureScaler.h"

#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Noise with every channel and opacity, premultiplied: any row or column taken from the wrong
// place, or blended with the wrong neighbour, shows.
QImage noise(QSize size, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const quint32 bits = random.generate();
            const int alpha = int(bits & 0xff);
            image.setPixel(x, y,
                           qPremultiply(qRgba(int(bits >> 8) & 0xff, int(bits >> 16) & 0xff, int(bits >> 24), alpha)));
        }
    }
    return image;
}

struct ScaleCase {
    QSize source;
    QSize target;
};

TEST(TextureScalerTest, GivesTheToolkitsSmoothScaling)
{
    const ScaleCase cases[] = {
        {{200, 200}, {800, 800}}, // the default panel
        {{160, 200}, {640, 800}}, // a panel cut by the screen's edge
        {{325, 325}, {1300, 1300}}, // five rings: bands narrower than the default
        {{1, 1}, {4, 4}},           {{3, 1}, {12, 4}}, {{2048, 3}, {8192, 12}}, // rows wider than a band's budget
        {{159, 200}, {637, 800}}, // not four times: scaled in one piece
        {{200, 200}, {400, 400}},
    };
    quint32 seed = 1;
    for (const ScaleCase& c : cases) {
        const QImage source = noise(c.source, seed++);
        const QImage expected = source.scaled(c.target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage texture = TextureScaler::scaled(source, c.target);
        ASSERT_EQ(texture.size(), c.target) << c.source.width() << "x" << c.source.height();
        ASSERT_EQ(texture.format(), expected.format());
        // QImage's own comparison stops at the first difference; a count says how far off it is.
        int differing = 0;
        for (int y = 0; y < c.target.height(); ++y) {
            for (int x = 0; x < c.target.width(); ++x)
                differing += texture.pixel(x, y) != expected.pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << c.source.width() << "x" << c.source.height() << " to " << c.target.width() << "x"
                                << c.target.height();
    }
}

TEST(TextureScalerTest, NothingToScaleGivesNothing)
{
    EXPECT_TRUE(TextureScaler::scaled(QImage(), QSize(8, 8)).isNull());
    EXPECT_TRUE(TextureScaler::scaled(noise({2, 2}, 7), QSize()).isNull());
}

} // namespace
