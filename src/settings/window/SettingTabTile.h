#pragma once

#include "viewmodels/SettingTab.h"

#include <QRectF>

class QPainter;

namespace quorbi {

// The coloured tile behind a tab's symbol, as the sidebar, the search results and the web-site
// page draw it: the tab's two colours as a linear gradient from the top-left to the
// bottom-right corner, clipped to a rounded rectangle with continuous corners, with the tab's
// symbol centred on it in white.
class SettingTabTile {
public:
    static void paint(QPainter& painter, const QRectF& rect, SettingTab tab, qreal cornerRadius, qreal symbolSize);
};

} // namespace quorbi
