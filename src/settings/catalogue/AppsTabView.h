#pragma once

#include <QWidget>

namespace quorbi {

class AppGridView;
class IconSizeBar;
class SlotRequestBanner;
struct SettingsPageContext;

// The Apps page: the header card, the banner while the ring waits for an application to fill a
// slot, the application grid and the bar that sizes its tiles. A click on a tile hands the
// application to ContentTabView::appClickAction, which fills a slot only while one is waiting
// (and then only once). Without the catalogue model the page shows the loading placeholder.
class AppsTabView : public QWidget {
    Q_OBJECT
public:
    explicit AppsTabView(const SettingsPageContext& context, QWidget* parent = nullptr);

    // Null while the page shows the placeholder.
    AppGridView* grid() const { return m_grid; }
    SlotRequestBanner* banner() const { return m_banner; }
    IconSizeBar* iconSizeBar() const { return m_sizeBar; }

private:
    AppGridView* m_grid = nullptr;
    SlotRequestBanner* m_banner = nullptr;
    IconSizeBar* m_sizeBar = nullptr;
};

} // namespace quorbi
