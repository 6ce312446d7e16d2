// Frames made by the frame builder from a ring's state and painted: what the model holds is what
// the pixels show, at the places the slot placement computes.
#include "RingFrameFixture.h"

#include "components/AnimationEngine.h"
#include "model/Ring.h"
#include "model/SettingsDefaults.h"
#include "model/Shortcut.h"
#include "radial/PanelGeometry.h"
#include "radial/RingFrameBuilder.h"
#include "radial/RingHitTester.h"
#include "radial/RingMetrics.h"
#include "radial/RingPainter.h"
#include "radial/SlotPlacement.h"
#include "services/IconCache.h"
#include "support/FakeClock.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

using namespace quorbi;
using namespace quorbi::testing;

namespace {

// Encodes a solid 96 by 96 picture to PNG bytes in memory. The picture has one colour throughout
// and PNG loses nothing, so a pixel sampled inside the drawn icon can be compared with the colour
// passed in, whatever size the icon is drawn at.
QByteArray pngOf(const QColor& color)
{
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Both rings of the test get the same stored radius of 150 and differ in index, capacity and start
// angle; spacing and scale are left unset.
std::shared_ptr<Ring> ring(std::int64_t index, std::int64_t capacity, double startAngle)
{
    return Ring::create({.id = QUuid::createUuid(),
                         .index = index,
                         .radius = 150.0,
                         .maxCapacity = capacity,
                         .isVisible = true,
                         .startAngle = startAngle,
                         .isAutoCreated = false,
                         .menuId = std::nullopt,
                         .spacing = std::nullopt,
                         .scale = std::nullopt});
}

// Name and bundle identifier are derived from ring and position, so app(2, 4) is "App 2.4" with
// org.example.app2x4 and a failure trace names the slot at fault.
std::shared_ptr<Shortcut> app(std::int64_t ringIndex, std::int64_t position, const QColor& color)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = QStringLiteral("App %1.%2").arg(ringIndex).arg(position);
    values.bundleIdentifier = QStringLiteral("org.example.app%1x%2").arg(ringIndex).arg(position);
    values.ringIndex = ringIndex;
    values.positionInRing = position;
    values.iconData = pngOf(color);
    return Shortcut::create(values);
}

class RingFrameRenderingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application font is global to the process, so the old one is kept for TearDown to
        // put back.
        m_font = QGuiApplication::font();
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    }
    void TearDown() override { QGuiApplication::setFont(m_font); }

    // The ring opened and settled, with the default settings.
    RingFrame settledFrame(RingViewInputs& inputs)
    {
        inputs.settings = SettingsDefaults::makeRecord();
        // The window side is computed from the rings, so the caller must fill inputs.rings before
        // calling this.
        const double side = PanelGeometry::windowSize(RingMetrics::fromSettings(inputs.settings.get()), inputs.rings);
        inputs.canvasSize = QSizeF(side, side);
        inputs.accentColor = QColor(50, 120, 250);
        inputs.primaryTextColor = Qt::black;
        // The builder is given the closed state first and the open one next, so that the second
        // update is a change from closed to open.
        inputs.isAnimating = false;
        m_builder.update(inputs);
        inputs.isAnimating = true;
        inputs.isMenuAnimationComplete = true;
        m_builder.update(inputs);
        // The clock is a fake, so the five units pass without waiting. It has to move before the
        // tick, and the frame is read after both.
        m_clock.advance(5);
        m_engine.tick();
        return m_builder.frame();
    }

    // Members are built in the order declared: the engine takes the clock, and the builder takes
    // the engine and the icon cache, so these four must stay in this order.
    FakeClock m_clock;
    AnimationEngine m_engine{m_clock};
    IconCache m_icons;
    RingFrameBuilder m_builder{m_engine, m_icons};
    RingPainter m_painter;

private:
    QFont m_font;
};

QImage paintFrame(RingPainter& painter, const RingFrame& frame, const QColor& fill)
{
    QImage image(static_cast<int>(frame.canvasSize.width()), static_cast<int>(frame.canvasSize.height()),
                 QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels, so it is filled before anything is
    // painted on it.
    image.fill(fill);
    QPainter qpainter(&image);
    painter.paint(qpainter, frame, {});
    return image;
}

} // namespace

TEST_F(RingFrameRenderingTest, TheIconsShowAtThePlacesTheSlotPlacementComputes)
{
    RingViewInputs inputs;
    inputs.rings = {ring(1, 8, 0), ring(2, 12, 15)};
    const QColor outOfRange(255, 0, 255);
    std::vector<QColor> colours;
    // Positions 0, 2, 4 and 6 get hues 0, 80, 160 and 240; the second ring's 1, 4, 7 and 10 get
    // 210, 240, 270 and 300 at another saturation and value. The eight colours all differ, so an
    // icon in the wrong place shows up.
    for (int position = 0; position < 8; position += 2) {
        colours.push_back(QColor::fromHsv(position * 40, 200, 230));
        inputs.shortcuts.push_back(app(1, position, colours.back()));
    }
    for (int position = 1; position < 12; position += 3) {
        colours.push_back(QColor::fromHsv(200 + position * 10, 160, 200));
        inputs.shortcuts.push_back(app(2, position, colours.back()));
    }
    // A position beyond its ring's places is left out.
    inputs.shortcuts.push_back(app(1, 8, outOfRange));

    const RingFrame frame = settledFrame(inputs);
    const QImage image = paintFrame(m_painter, frame, Qt::black);
    const SlotPlacement placement(inputs.rings, inputs.shortcuts, inputs.temporaryPositions,
                                  RingMetrics::fromSettings(inputs.settings.get()), frame.centre);

    // Eight visible shortcuts plus the one out of range make nine slots: placement keeps the
    // hidden one and marks it as not drawn. The loop below pairs colours[i] with slot i, which
    // relies on slots following the order of inputs.shortcuts.
    ASSERT_EQ(placement.shortcutSlots().size(), colours.size() + 1);
    for (size_t i = 0; i < colours.size(); ++i) {
        const SlotPlacement::Slot& placed = placement.shortcutSlots()[i];
        SCOPED_TRACE(placed.shortcut->name().toStdString());
        ASSERT_TRUE(placed.drawn);
        const QPoint pixel(static_cast<int>(placed.point.x()), static_cast<int>(placed.point.y()));
        EXPECT_TRUE(near(image.pixelColor(pixel), colours[i]));
        // The same point must also hit this shortcut, so that painting and hit testing agree on
        // where a slot is.
        EXPECT_EQ(RingHitTester::hitTest(frame, placed.point), (RingHit{RingHit::Kind::slot, placed.shortcut->id()}));
    }

    const std::shared_ptr<Shortcut>& hidden = inputs.shortcuts.back();
    EXPECT_FALSE(placement.shortcutSlots().back().drawn);
    EXPECT_EQ(frame.slotWithId(hidden->id()), nullptr);
    // The limits keep the visible icons from matching. The closest, hue 300, is about (200, 75,
    // 200): its red and blue are not above 200 and its green is not below 60.
    const auto isMagenta = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) > 200; };
    for (int y = 0; y < image.height(); ++y) {
        // Reading a row as QRgb works because the format holds 32 bits per pixel, and over the
        // opaque black fill premultiplied values equal the plain ones.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ASSERT_FALSE(isMagenta(line[x])) << "its icon is drawn at " << x << "," << y;
    }

    // Saving an image does not create folders, so the directory is made first.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUORBI_ARTEFACTS_DIR)));
    EXPECT_TRUE(image.save(QStringLiteral(QUORBI_ARTEFACTS_DIR "/ring-from-model.png")));
}
