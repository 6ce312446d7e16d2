#pragma once

// The frame builder on a fake clock: inputs built directly from records, the engine ticked at
// chosen times after a start time, and the frame read there. Nothing is painted.
#include "radial/RingFrameBuilder.h"

#include "components/AnimationEngine.h"
#include "model/SettingsDefaults.h"
#include "services/IconCache.h"

#include "GeometryFixture.h"
#include "support/FakeClock.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace quorbi::frame_test {

using geometry_test::makeRing;
using geometry_test::makeRings;
using geometry_test::RingShape;

// A solid square PNG of one colour.
inline QByteArray pngOf(QColor colour, int side = 8)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An application shortcut (name and bundle identifier) at a slot.
inline std::shared_ptr<Shortcut> makeApp(std::int64_t ringIndex, std::int64_t position,
                                         const QString& bundleIdentifier = QStringLiteral("org.example.app"))
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = QStringLiteral("App %1.%2").arg(ringIndex).arg(position);
    values.bundleIdentifier = bundleIdentifier;
    values.ringIndex = ringIndex;
    values.positionInRing = position;
    return Shortcut::create(values);
}

// An empty placeholder: no name, no bundle identifier.
inline std::shared_ptr<Shortcut> makePlaceholder(std::int64_t ringIndex, std::int64_t position)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.ringIndex = ringIndex;
    values.positionInRing = position;
    return Shortcut::create(values);
}

class RingFrameTest : public ::testing::Test {
protected:
    static constexpr double start = 1000.0;

    RingFrameTest()
    {
        clock.set(start);
        in.canvasSize = QSizeF(800, 800);
        in.settings = SettingsDefaults::makeRecord();
        in.accentColor = QColor(10, 100, 200);
        in.primaryTextColor = QColor(20, 20, 20);
        in.isAnimating = true;
        in.isMenuAnimationComplete = true;
        // Nothing selected unless a test selects it.
        in.activeIndex = -1;
    }

    AppSettings& settings() { return *in.settings; }
    static QPointF centre() { return {400, 400}; }

    // One ordinary ring of eight places holding the given shortcuts.
    void oneRing(std::vector<std::shared_ptr<Shortcut>> shortcuts, std::int64_t capacity = 8)
    {
        in.rings = makeRings({{.index = 1, .capacity = capacity}});
        in.shortcuts = std::move(shortcuts);
    }

    void update() { builder.update(in); }

    // The frame `t` seconds after the start, the engine brought to that time.
    RingFrame at(double t)
    {
        clock.set(start + t);
        engine.tick();
        return builder.frame();
    }

    // The frame once everything has come to rest (pulses aside).
    RingFrame settled() { return at(clock.now() - start + 5.0); }

    SlotViewState& state(const std::shared_ptr<Shortcut>& shortcut) { return in.slotStates[shortcut->id()]; }

    static const RingFrame::Slot& slotOf(const RingFrame& frame, const std::shared_ptr<Shortcut>& shortcut)
    {
        static const RingFrame::Slot missing;
        const RingFrame::Slot* slot = frame.slotWithId(shortcut->id());
        if (!slot) {
            ADD_FAILURE() << "the slot is not in the frame";
            return missing;
        }
        return *slot;
    }

    FakeClock clock;
    AnimationEngine engine{clock};
    IconCache icons;
    RingFrameBuilder builder{engine, icons};
    RingViewInputs in;
};

} // namespace quorbi::frame_test

// Hand-built frames for the painter and the hit tester.
// Ring frames built by hand: a 400 x 400 canvas with the background circle, the close button and
// slots of solid-colour icons, sized as the default settings size them (menu scale 1.6).
#include "radial/RingFrame.h"
#include "radial/RingPainter.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QUuid>

#include <gtest/gtest.h>

namespace quorbi::testing {

constexpr double menuScale = 1.6;
constexpr double appIconSide = 40 * menuScale; // 64
constexpr double stackSide = 60 * menuScale; // the icon background, the largest layer: 96
constexpr double canvasSide = 400;

// A solid-colour PNG, decoded as the icon cache decodes stored icon bytes.
QImage solidIcon(const QColor& color, int side = 128);

// The canvas with its background circle and close button, no slots.
RingFrame emptyFrame();

// An application slot showing a solid-colour icon on its icon background.
RingFrame::Slot appSlot(QPointF centre, const QColor& iconColor);

// The slot's layers without the icon background, so only the icon covers the canvas.
RingFrame::Slot bareSlot(QPointF centre, const QColor& iconColor);

// The frame painted onto an opaque canvas of `fill`.
QImage render(RingPainter& painter, const RingFrame& frame, const QColor& fill,
              const RingPainter::Backdrop& backdrop = {}, qreal ratio = 1);

// Within a small distance per channel: antialiasing, scaling and blending are not exact.
::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 6);

// `top` at `opacity` over the opaque `bottom`.
QColor over(const QColor& top, double opacity, const QColor& bottom);

} // namespace quorbi::testing
