#pragma once

// The ring's window manager on the test X server with the real pointer: ring 1 of eight slots,
// a shortcut "first" in its first slot and `target` in the slot at position 2, drawn at scale
// 1.0 in the middle of the screen. Drags run their own event loop, so the tests drive the
// pointer from timers with xdotoolLater.
#include "../radial/WindowManagerFixture.h"
#include "../radial/X11TestDesktop.h"

#include "platform/x11/RawInput.h"
#include "platform/x11/XConnection.h"
#include "radial/RadialMenuView.h"

#include <QPoint>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

class X11RingFixture : public ::testing::Test, public WindowManagerFixture {
protected:
    // `tightness`, when given, is stored as the ring's tightness; else the stored default holds.
    explicit X11RingFixture(std::optional<double> tightness = std::nullopt);

    void SetUp() override;
    void TearDown() override;

    // For use inside a drag's own event loop, which must keep running meanwhile.
    void xdotoolLater(const QStringList& arguments);
    static QStringList moveTo(QPoint point);

    // Shows the ring and lets its opening run to the end on the fake clock.
    quorbi::RadialMenuView& openRing();
    quorbi::RadialMenuView& canvas();
    // The slot's centre on the screen, as drawn.
    QPoint slotOnScreen(const QUuid& id);
    std::shared_ptr<quorbi::Shortcut> storedAt(std::int64_t ring, std::int64_t position);

    std::unique_ptr<quorbi::x11::XConnection> connection;
    std::unique_ptr<quorbi::x11::RawInput> rawInput;
    X11TestDesktop testDisplay;
    std::shared_ptr<quorbi::Shortcut> target;

private:
    std::optional<double> m_tightness;
};
