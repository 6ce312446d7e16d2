/*
 * Loads ready-made square PNGs from the Qt resources; the icon is assembled by requesting each
 * listed side in turn and leaving out pictures that come back null.
 */
#include "app/TrayIconArt.h"

#include "platform/workspace/PngReader.h"

#include <QFile>
#include <QPixmap>

#include <algorithm>

namespace quorbi {

QImage TrayIconArt::image(int side)
{
    if (std::find(sides.begin(), sides.end(), side) == sides.end())
        return {};
    QFile file(QStringLiteral(":/quorbi/app/MenuBarIcon-%1.png").arg(side));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A picture of other dimensions is rejected, not scaled; side 22 passes 22 * 22 = 484 here.
    const auto picture = workspace::PngReader::read(file.readAll(), qint64(side) * side);
    if (!picture || picture->size() != QSize(side, side))
        return {};
    return picture->convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QIcon TrayIconArt::icon()
{
    QIcon icon;
    for (const int side : sides) {
        const QImage picture = image(side);
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

} // namespace quorbi
