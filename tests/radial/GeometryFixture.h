/*
 * Builds rings and shortcuts for the geometry tests from a few numbers, with small helpers for
 * points and failure output. A test fills a RingShape, whose defaults give a visible ring of eight
 * slots, and makeRing or makeRings turns it into real Ring objects; makeShortcut and makeShortcuts
 * place shortcuts by ring index. The two sides meet only through that index: nothing here checks
 * that such a ring exists or that a position fits its capacity.
 */
#pragma once

// Rings and shortcuts as the geometry tests describe them: only what placement reads.
#include "radial/SlotAddress.h"

#include "model/Ring.h"
#include "model/Shortcut.h"

#include <QPointF>
#include <QString>
#include <QUuid>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace quorbi::geometry_test {

struct RingShape {
    std::int64_t index = 1;
    std::int64_t capacity = 8;
    double startAngle = 0.0;
    std::optional<bool> isAutoCreated = false;
    std::optional<double> spacing = std::nullopt;
    std::optional<double> scale = std::nullopt;
    bool isVisible = true;
};

inline std::shared_ptr<Ring> makeRing(const RingShape& shape)
{
    // The radius is the same 150 for each ring and the id is fresh on each call, so two rings of
    // one shape still differ by id.
    return Ring::create({.id = QUuid::createUuid(),
                         .index = shape.index,
                         .radius = 150.0,
                         .maxCapacity = shape.capacity,
                         .isVisible = shape.isVisible,
                         .startAngle = shape.startAngle,
                         .isAutoCreated = shape.isAutoCreated,
                         .menuId = std::nullopt,
                         .spacing = shape.spacing,
                         .scale = shape.scale});
}

inline std::vector<std::shared_ptr<Ring>> makeRings(const std::vector<RingShape>& shapes)
{
    std::vector<std::shared_ptr<Ring>> rings;
    for (const RingShape& shape : shapes)
        rings.push_back(makeRing(shape));
    return rings;
}

inline std::shared_ptr<Shortcut> makeShortcut(std::int64_t ringIndex, std::int64_t position)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = QStringLiteral("ring %1 slot %2").arg(ringIndex).arg(position);
    values.ringIndex = ringIndex;
    values.positionInRing = position;
    return Shortcut::create(values);
}

// Shortcuts at the given positions of one ring, in the order given.
inline std::vector<std::shared_ptr<Shortcut>> makeShortcuts(std::int64_t ringIndex,
                                                            const std::vector<std::int64_t>& positions)
{
    std::vector<std::shared_ptr<Shortcut>> shortcuts;
    for (const std::int64_t position : positions)
        shortcuts.push_back(makeShortcut(ringIndex, position));
    return shortcuts;
}

template <typename T> void append(std::vector<T>& to, const std::vector<T>& more)
{
    // `more` must be another vector than `to`: inserting a vector's own range into itself is
    // undefined.
    to.insert(to.end(), more.begin(), more.end());
}

// The point at `angle` degrees on a circle of `radius` around `centre`, y downwards.
inline QPointF onCircle(QPointF centre, double radius, double angle)
{
    // With y growing downwards, 90 degrees lies below the centre: radius 10 around (0, 0) gives
    // about (0, 10).
    const double radians = angle * M_PI / 180.0;
    return {centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians)};
}

inline double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace quorbi::geometry_test

namespace quorbi {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// SlotAddress.
inline void PrintTo(const SlotAddress& slot, std::ostream* os)
{
    *os << "(ring " << slot.ringIndex << ", pos " << slot.positionInRing << ")";
}

} // namespace quorbi

inline void PrintTo(const QPointF& point, std::ostream* os)
{
    *os << "(" << point.x() << ", " << point.y() << ")";
}
