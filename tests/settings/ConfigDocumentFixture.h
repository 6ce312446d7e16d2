#pragma once

// Configuration documents for the viewer and the Backups page: a complete document written by
// the program's own encoder, with web sites carrying real PNG icons, and its text.
#include "shared/config/ConfigData.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUuid>

namespace configdocs {

// A PNG of `side` x `side` pixels with a little noise, so its Base64 text is long and varied.
inline QByteArray pngIcon(int side, int seed = 1)
{
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgba((x * 7 + seed * 31) % 256, (y * 13 + seed) % 256, (x * y + seed) % 256, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The required settings with plain values and nothing else.
inline quorbi::ConfigData minimalDocument()
{
    quorbi::ConfigData document;
    document.globalHotkey = QStringLiteral("⌥Space");
    document.windowSize = 400;
    document.theme = QStringLiteral("system");
    document.animationDuration = 0.2;
    document.animationType = QStringLiteral("fanOut");
    document.backgroundCircleColor = QStringLiteral("white");
    document.iconBackgroundColor = QStringLiteral("white");
    document.iconBackgroundScale = 1.0;
    document.appLabelDisplayMode = QStringLiteral("never");
    document.radialMenuScale = 1.6;
    document.radialMenuTightness = 0.8;
    document.backgroundCircleScale = 0.3;
    document.launchPosition = QStringLiteral("atMouse");
    return document;
}

inline quorbi::ShortcutData shortcut(const QString& name, std::optional<QString> hotkey, qint64 position)
{
    quorbi::ShortcutData made;
    made.id = QUuid::createUuid();
    made.name = name;
    made.hotkey = std::move(hotkey);
    made.ringIndex = 1;
    made.positionInRing = position;
    made.websiteURL = QStringLiteral("https://example.org/") + name;
    return made;
}

inline quorbi::SavedWebsiteData website(const QString& name, std::optional<QByteArray> icon)
{
    quorbi::SavedWebsiteData made;
    made.id = QUuid::createUuid();
    made.name = name;
    made.url = QStringLiteral("https://") + name + QStringLiteral(".example/");
    made.iconData = std::move(icon);
    return made;
}

// Menus, rings, shortcuts with launch keys, folders and web sites, two of them with icons and
// one between them with empty icon data.
inline quorbi::ConfigData fullDocument()
{
    quorbi::ConfigData document = minimalDocument();
    document.showDockIcon = true;
    document.ring1MaxCapacity = 8;
    document.version = QStringLiteral("2.0");
    quorbi::MenuData menu;
    menu.id = QUuid::createUuid();
    menu.name = QStringLiteral("Main");
    menu.isActive = true;
    document.menus = QList<quorbi::MenuData>{menu};
    quorbi::RingData ring;
    ring.id = QUuid::createUuid();
    ring.index = 1;
    ring.radius = 120;
    ring.maxCapacity = 8;
    document.rings = QList<quorbi::RingData>{ring};
    document.shortcuts = QList<quorbi::ShortcutData>{shortcut(QStringLiteral("Mail"), QStringLiteral("M"), 0),
                                                     shortcut(QStringLiteral("Docs"), QStringLiteral("D"), 1),
                                                     shortcut(QStringLiteral("Notes"), std::nullopt, 2)};
    document.customFolders = QList<quorbi::CustomFolderData>{quorbi::CustomFolderData(QStringLiteral("/home/me/Work"))};
    document.savedWebsites = QList<quorbi::SavedWebsiteData>{website(QStringLiteral("alpha"), pngIcon(32, 1)),
                                                             website(QStringLiteral("blank"), QByteArray()),
                                                             website(QStringLiteral("gamma"), pngIcon(32, 2))};
    return document;
}

inline QString textOf(const quorbi::ConfigData& document)
{
    return QString::fromUtf8(document.encode().value());
}

} // namespace configdocs
