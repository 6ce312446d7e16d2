// Renders of the whole settings window at its size, for people to look at: every tab as the
// pane builds it (pages plugged in later show up here without a change), the search results
// and "No results". Nothing is compared pixel by pixel; the test checks that each render was
// written and is not one flat colour.
#include "SettingsViewFixture.h"

#include "QtPrinters.h"

#include <QDir>
#include <QImage>

using namespace quorbi;

namespace {

class SettingsScreenshotTest : public SettingsViewTest {
protected:
    void save(const QString& name)
    {
        QCoreApplication::processEvents();
        const QImage image = top->grab().toImage();
        ASSERT_EQ(image.size(), QSize(870, 500) * image.devicePixelRatio()) << name.toStdString();
        const QString path = QDir(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS)).filePath(name + QStringLiteral(".png"));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 7) {
            for (int x = 0; x < image.width() && !varied; x += 7)
                varied = image.pixel(x, y) != first;
        }
        EXPECT_TRUE(varied) << name.toStdString() << " is one flat colour";
    }

    static QString fileName(SettingTab tab)
    {
        QString name = rawValue(tab).toLower();
        name.replace(QLatin1Char(' '), QLatin1Char('-'));
        return QStringLiteral("window-") + name;
    }
};

TEST_F(SettingsScreenshotTest, EveryTabAndTheSearch)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS)));
    showView();
    for (const SettingTab tab : allSettingTabs()) {
        view->chooseTab(tab);
        save(fileName(tab));
    }

    view->chooseTab(SettingTab::general);
    view->setSearchText(QStringLiteral("size"));
    save(QStringLiteral("window-search-results"));
    view->setSearchText(QStringLiteral("nothing like this"));
    save(QStringLiteral("window-search-no-results"));
}

TEST_F(SettingsScreenshotTest, TabsWaitingForTheirModels)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS)));
    makeView(false);
    // Not shown yet: the models do not exist; the render still lays the window out.
    top->show();
    view->chooseTab(SettingTab::menus);
    save(QStringLiteral("window-menus-without-menu-repository"));
}

} // namespace
