#pragma once

#include "model/Ring.h"
#include "model/Shortcut.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <memory>

namespace quorbi::bench {

// The records every configuration benchmark measures, so their figures describe the same data:
// 1,000 shortcuts on five rings of one menu, half of them web sites with a 4 KiB icon.
constexpr int shortcutCount = 1000;
constexpr int ringCount = 5;

inline QByteArray benchIcon()
{
    return QByteArray(4096, '\x7f');
}

inline std::shared_ptr<Ring> makeBenchRing(int index, const QUuid& menuId)
{
    return Ring::create({QUuid::createUuid(), index, 150.0 + 80 * index, 200, true, 0, false, menuId, 1.0, 1.0});
}

inline std::shared_ptr<Shortcut> makeBenchShortcut(int i, const QUuid& menuId, const QByteArray& icon)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = QStringLiteral("Shortcut %1").arg(i);
    if (i % 2 == 0) {
        values.websiteURL = QStringLiteral("https://example.org/page/%1").arg(i);
        values.iconData = icon;
    } else {
        values.bundleIdentifier = QStringLiteral("org.example.App%1").arg(i);
    }
    values.hotkey = QStringLiteral("⌥%1").arg(i % 10);
    values.ringIndex = 1 + i / 200;
    values.positionInRing = i % 200;
    values.menuId = menuId;
    return Shortcut::create(values);
}

} // namespace quorbi::bench
