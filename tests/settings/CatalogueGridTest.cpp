// The tile grid every catalogue page shares: its column rule, the icon-size label and slider,
// clicks, keys and the delete button on a shown grid, and the drag payload each tile model builds.
#include "QtPrinters.h"

#include "platform/log/LogStore.h"
#include "settings/catalogue/AppTileModel.h"
#include "settings/catalogue/FileTileModel.h"
#include "settings/catalogue/FolderTileModel.h"
#include "settings/catalogue/IconSizeBar.h"
#include "settings/catalogue/TileDelegate.h"
#include "settings/catalogue/TileGridMetrics.h"
#include "settings/catalogue/TileGridView.h"
#include "shared/drag/DragPayload.h"
#include "shared/drag/DraggableApp.h"
#include "shared/drag/DraggableFile.h"
#include "shared/drag/DraggableFolder.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace quorbi;

namespace {

// Tests the shared tile grid in layers: the arithmetic for columns and scale, the names a delegate
// breaks into lines, the icon-size bar, a shown grid, and the data the tile models hand out. The
// arithmetic tests run tables of inputs against expected results. ShownGridTest puts four file
// tiles into a visible view, drives it with synthetic mouse and key events and reads the outcome
// from signal spies. The payload tests take mime data from the models, decode the JSON and compare
// it with the items put in. Picture bytes come from png(), which encodes a plain square in memory.
QByteArray png(int side, QColor color)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The catalogue rows fit (width - 40) / (80 * scale + 12) and the editor rows (width - 24) / (80 *
// scale + 16), rounded down and raised to at least 2. At scale 1 a catalogue width of 316 gives
// 276 / 92 = 3 columns, while 315 gives just under 3 and so 2. For the editor 312 gives 288 / 96 =
// 3 and 311 falls back to 2.
TEST(TileGridMetricsTest, ColumnsFollowTheTwoRulesAndNeverDropBelowTwo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double width;
        double scale;
        TileGridKind kind;
        int columns;
    };
    // A quotient has to be known to be finite and in range before it becomes an int, since
    // converting NaN, infinity or a huge double is undefined in C++. The last row is finite but
    // would give about 8e298 columns, so it expects the cap of 10000.
    const std::vector<Case> cases = {
        {400, 1.0, TileGridKind::catalogue, 3},
        {400, 2.0, TileGridKind::catalogue, 2},
        {700, 0.5, TileGridKind::catalogue, 12},
        {200, 1.0, TileGridKind::catalogue, 2},
        {0, 1.0, TileGridKind::catalogue, 2},
        {315, 1.0, TileGridKind::catalogue, 2},
        {316, 1.0, TileGridKind::catalogue, 3},
        {555, 2.0, TileGridKind::catalogue, 2},
        {556, 2.0, TileGridKind::catalogue, 3},
        {600, 1.0, TileGridKind::catalogue, 6},
        {600, 0.5, TileGridKind::catalogue, 10},
        {600, 2.0, TileGridKind::catalogue, 3},
        {600, 1.0, TileGridKind::editor, 6},
        {311, 1.0, TileGridKind::editor, 2},
        {312, 1.0, TileGridKind::editor, 3},
        // Scales only an imported document can hold.
        {400, 0.0, TileGridKind::catalogue, 30}, // divisor 12: still a number
        {400, -0.15, TileGridKind::catalogue, 2}, // divisor 0
        {400, -1.0, TileGridKind::catalogue, 2}, // negative divisor
        {400, -0.2, TileGridKind::editor, 2}, // divisor 0
        {400, nan, TileGridKind::catalogue, 2},
        {400, inf, TileGridKind::catalogue, 2},
        {nan, 1.0, TileGridKind::editor, 2},
        {inf, 1.0, TileGridKind::catalogue, 2}, // a quotient that is no number
        {1e300, 1e-300, TileGridKind::catalogue, 10000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileGridMetrics::gridColumns(c.width, c.scale, c.kind), c.columns)
            << "width " << c.width << " scale " << c.scale << " kind " << int(c.kind);
    }
}

TEST(TileGridMetricsTest, TheLabelAndTheDrawingUseTheScaleClampedToTheSlider)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double scale;
        QString label;
        double drawn;
        int position;
    };
    // The scale 1.159 separates the three results: it is drawn as it is, cut to 115% for the
    // label, and lies (1.159 - 0.5) / 0.1 = 6.59 steps along the slider, so the knob goes to 7.
    // The value 7.5 is first clamped to 2.0, which is position 15.
    const std::vector<Case> cases = {
        {0.5, "50%", 0.5, 0},
        {1.0, "100%", 1.0, 5},
        {2.0, "200%", 2.0, 15},
        {0.7, "70%", 0.7, 2},
        {1.159, "115%", 1.159, 7}, // the label truncates, the knob goes to the nearest step
        {0.0, "50%", 0.5, 0},
        {-3.0, "50%", 0.5, 0},
        {7.5, "200%", 2.0, 15},
        {nan, "100%", 1.0, 5},
        {std::numeric_limits<double>::infinity(), "200%", 2.0, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileGridMetrics::percentText(c.scale), c.label) << c.scale;
        EXPECT_EQ(TileGridMetrics::displayScale(c.scale), c.drawn) << c.scale;
        EXPECT_EQ(TileGridMetrics::sliderPosition(c.scale), c.position) << c.scale;
    }
    // Every step of the slider reads as its own percentage.
    for (int position = 0; position <= TileGridMetrics::sliderPositions; ++position) {
        // Because the label truncates, a step whose double lies a hair below its decimal value
        // would read one percent short, such as 69% for 0.7. The way back to the same position
        // shows that a stored step does not move the knob.
        const double scale = TileGridMetrics::scaleAtSliderPosition(position);
        EXPECT_EQ(TileGridMetrics::percentText(scale), QString::number(50 + 10 * position) + "%");
        EXPECT_EQ(TileGridMetrics::sliderPosition(scale), position);
    }
}

// Tile names are sized like every other text of the settings look (11 pt is 11 px there), so
// they fit their 80 pt column as intended: a short name stays on one line, a longer one breaks
// between its words, only a word wider than the column is broken inside, and a name longer
// than two lines is cut with an ellipsis.
TEST(TileDelegateTest, NamesUseTheKitsSizesAndBreakOnlyBetweenWordsWhereTheyMust)
{
    // The settings window's font, so the widths are the same on every machine.
    const QFont base(QStringLiteral("DejaVu Sans"), 10);
    // The size comes from the style's points and the scale, not from the base font: the base is 10
    // pt, yet the name is 11 px at scale 1 and 11 * 2.0 = 22 px at scale 2.
    TileDelegate apps{TileDelegate::Style{}};
    EXPECT_EQ(apps.nameFont(base).pixelSize(), 11);
    apps.setIconScale(2.0);
    EXPECT_EQ(apps.nameFont(base).pixelSize(), 22) << "the application tile's name follows the scale";
    // The line breaks below are those of 11 px text, so the scale has to be back at 1 before they
    // are checked.
    apps.setIconScale(1.0);
    TileDelegate::Style fixed;
    fixed.namePoints = 10;
    fixed.nameScales = false;
    TileDelegate paths{fixed};
    paths.setIconScale(2.0);
    EXPECT_EQ(paths.nameFont(base).pixelSize(), 10);

    struct Case {
        const char* name;
        QStringList lines;
    };
    // In the third name the rest after the first break, "Manipulation Program", is too long for
    // the second and last line, so it is cut inside a word. The last name offers no space to break
    // at and is split at the column's edge.
    const Case cases[] = {
        {"ImageMagick", {"ImageMagick"}},
        {"Firefox ESR", {"Firefox ESR"}},
        {"GNU Image Manipulation Program", {"GNU Image", "Manipulatio…"}},
        {"LibreOffice Impress", {"LibreOffice", "Impress"}},
        {"Supercalifragilisticexpialidocious", {"Supercalifragil", "isticexpialid…"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apps.nameLines(QString::fromUtf8(c.name), base), c.lines) << c.name;
    // Whatever the font, no line the delegate draws is wider than the column.
    for (const Case& c : cases) {
        for (const QString& line : apps.nameLines(QString::fromUtf8(c.name), base))
            EXPECT_LE(QFontMetricsF(apps.nameFont(base)).horizontalAdvance(line), 80.0) << line.toStdString();
    }
}

TEST(IconSizeBarTest, ShowingAScaleWritesNothingAndEveryUserStepIsReported)
{
    IconSizeBar bar;
    QSignalSpy reported(&bar, &IconSizeBar::scaleChanged);
    // A QSlider also emits valueChanged when code sets it, and these values do move the knob: 0.0
    // belongs to position 0 and 9.0 to position 15. The bar has to keep such moves to itself, or
    // showing an imported scale would replace it with the clamped one.
    for (double stored : {0.0, 9.0, std::numeric_limits<double>::quiet_NaN(), 1.3}) {
        bar.setScale(stored);
        EXPECT_TRUE(reported.isEmpty()) << stored;
    }
    EXPECT_EQ(bar.percentLabel()->text(), "130%");
    EXPECT_EQ(bar.slider()->value(), 8);

    bar.show();
    bar.slider()->setFocus();
    QTest::keyClick(bar.slider(), Qt::Key_Right);
    QTest::keyClick(bar.slider(), Qt::Key_Right);
    QTest::keyClick(bar.slider(), Qt::Key_Left);
    ASSERT_EQ(reported.size(), 3);
    // From position 8 the keys lead to 9, 10 and 9, which are 1.4, 1.5 and 1.4. The doubles are
    // compared exactly, so a scale that gathered rounding errors from repeated additions of 0.1
    // would fail here.
    EXPECT_EQ(reported.at(0).at(0).toDouble(), 1.4);
    EXPECT_EQ(reported.at(1).at(0).toDouble(), 1.5);
    EXPECT_EQ(reported.at(2).at(0).toDouble(), 1.4);
    // The label shows the owner's value, not the knob's.
    EXPECT_EQ(bar.percentLabel()->text(), "130%");
}

// A grid shown offscreen over a few file tiles, in a style with a delete button.
class ShownGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TileDelegate::Style style;
        style.hasDeleteButton = true;
        style.iconSide = 40;
        style.marginX = 8;
        style.marginY = 8;
        model = std::make_unique<FileTileModel>();
        std::vector<DiscoveredFile> files;
        for (const char* name : {"alpha", "beta", "gamma", "delta"})
            files.emplace_back(name, QStringLiteral("/tmp/") + name, png(8, Qt::red), false);
        model->setItems(std::move(files));
        view = std::make_unique<TileGridView>(TileGridKind::editor, new TileDelegate(style));
        view->setModel(model.get());
        // At this width the editor grid has four columns, about (420 - 24) / 96 = 4.1, so the four
        // tiles form one row and the lower part of the viewport stays empty. The hover and arrow
        // key tests rely on that.
        view->resize(420, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QPoint centreOf(int row) { return view->visualRect(model->index(row)).center(); }
    void hover(const QPoint& at) { QTest::mouseMove(view->viewport(), at); }

    // Members are destroyed in reverse order, so the view goes before the model it shows. Keep the
    // model declared first.
    std::unique_ptr<FileTileModel> model;
    std::unique_ptr<TileGridView> view;
};

TEST_F(ShownGridTest, AClickOnATileIsOneActivationAndOneOnItsDeleteButtonOnlyADeletion)
{
    QSignalSpy activated(view.get(), &TileGridView::tileActivated);
    QSignalSpy deleted(view.get(), &TileGridView::deleteRequested);
    EXPECT_EQ(view->columnCount(), 4);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(1));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_TRUE(deleted.isEmpty());

    const QRect button = view->tileDelegate()->deleteRect(view->visualRect(model->index(2)));
    ASSERT_FALSE(button.isEmpty());
    hover(button.center());
    EXPECT_EQ(view->hoveredRow(), 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toModelIndex().row(), 2);
    EXPECT_EQ(activated.size(), 1) << "the delete button is no tile click";

    // Pressed on the button and released on the tile: neither.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, button.center());
    // Both ends of this gesture lie on tile 2, but the press was on its button. A click counts
    // when press and release hit the same part of the same tile, so both spies stay at one.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centreOf(2));
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_EQ(activated.size(), 1);

    // A press on one tile released on another is no click either.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centreOf(0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centreOf(3));
    EXPECT_EQ(activated.size(), 1);

    hover(QPoint(view->viewport()->width() - 2, view->viewport()->height() - 2));
    EXPECT_EQ(view->hoveredRow(), -1);
}

TEST_F(ShownGridTest, ArrowKeysMoveAndReturnOrSpaceActivateTheCurrentTile)
{
    QSignalSpy activated(view.get(), &TileGridView::tileActivated);
    QSignalSpy deleted(view.get(), &TileGridView::deleteRequested);
    view->setFocus();
    view->setCurrentIndex(model->index(0));
    // Right moves from tile 0 to 1 and Return activates it; Right moves on to 2, Space activates
    // that one and Delete asks for its deletion. The rows 1, 2 and 2 in the spies show that
    // activating a tile leaves it current.
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Space);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(activated.at(1).at(0).toModelIndex().row(), 2);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toModelIndex().row(), 2);
}

TEST_F(ShownGridTest, ItemsAreNamedForAssistiveTechnologyAndTheDragPreviewIsPainted)
{
    EXPECT_EQ(model->index(3).data(Qt::AccessibleTextRole).toString(), "delta");
    const QPixmap preview = view->tileDelegate()->dragPixmap(model->index(0), view->palette(), 2.0);
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.devicePixelRatio(), 2.0);
    // toImage() keeps device pixels, so the centre is half of the image's own size and needs no
    // division by the ratio of 2.0.
    const QImage image = preview.toImage();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the corner lies outside the card";
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
}

// What a drag of each kind of tile carries: one format, ours, with the kind's JSON.
TEST(TileModelPayloadTest, EachTileDragsItsPayloadUnderOurTypeOnly)
{
    const QByteArray icon = png(4, Qt::blue);
    AppTileModel apps;
    apps.setItems({DiscoveredApp("Editor", "org.example.Editor",
                                 QUrl::fromLocalFile("/usr/share/applications/org.example.Editor.desktop"), icon)});
    FileTileModel files;
    files.setItems({DiscoveredFile("notes.txt", "/home/me/notes.txt", std::nullopt, false)});
    FolderTileModel folders;
    folders.setItems({DiscoveredFolder("Music", "/home/me/Music", icon, true)});

    // The log store is shared by the whole process, so the read at the end is limited to entries
    // from about this moment on, with a second of slack.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    struct Case {
        const char* kind;
        QAbstractItemModel& model;
        // The checks return void because ASSERT_TRUE leaves its function with a plain return. A
        // failed decode thus ends that check alone, and the loop goes on.
        std::function<void(const QByteArray&)> check;
    };
    const std::vector<Case> cases = {
        {"app", apps,
         [&](const QByteArray& json) {
             auto decoded = DraggableApp::fromJson(json);
             ASSERT_TRUE(decoded);
             EXPECT_EQ(decoded.value().name(), "Editor");
             EXPECT_EQ(decoded.value().bundleIdentifier(), "org.example.Editor");
             EXPECT_EQ(decoded.value().appPath(), "/usr/share/applications/org.example.Editor.desktop");
             EXPECT_EQ(decoded.value().iconData(), icon);
         }},
        {"file", files,
         [&](const QByteArray& json) {
             auto decoded = DraggableFile::fromJson(json);
             ASSERT_TRUE(decoded);
             EXPECT_EQ(decoded.value().path(), "/home/me/notes.txt");
             EXPECT_EQ(decoded.value().iconData(), std::nullopt);
             // Without a picture the key is left out of the JSON altogether, and decoding gives an
             // empty optional again.
             EXPECT_FALSE(json.contains("iconData"));
         }},
        {"folder", folders,
         [&](const QByteArray& json) {
             auto decoded = DraggableFolder::fromJson(json);
             ASSERT_TRUE(decoded);
             EXPECT_EQ(decoded.value().name(), "Music");
             EXPECT_EQ(decoded.value().path(), "/home/me/Music");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.model.mimeTypes(), QStringList{DragPayload::mimeType});
        EXPECT_TRUE(c.model.flags(c.model.index(0, 0)) & Qt::ItemIsDragEnabled);
        EXPECT_EQ(c.model.supportedDragActions(), Qt::CopyAction);
        std::unique_ptr<QMimeData> data(c.model.mimeData({c.model.index(0, 0)}));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->formats(), QStringList{DragPayload::mimeType});
        c.check(data->data(DragPayload::mimeType));
        EXPECT_EQ(c.model.mimeData({}), nullptr);
    }

    // Of the three kinds the folder alone is expected to log under this category, once when its
    // payload is made and once when the drag starts. A line added for the other kinds, or for the
    // call without indexes, would fail the comparison.
    QStringList dragLines;
    for (const log::LogEntry& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), before)) {
        if (entry.category == QStringLiteral("drag"))
            dragLines << entry.message;
    }
    EXPECT_EQ(dragLines,
              QStringList({QStringLiteral("📁 DraggableFolder created from DiscoveredFolder: Music at "
                                          "/home/me/Music"),
                           QStringLiteral("🖱️ Starting drag for folder: Music")}));
}

TEST(TileModelPayloadTest, PicturesAreDecodedOnceAndBadBytesShowThePlaceholder)
{
    FileTileModel files;
    files.setItems({DiscoveredFile("good", "/a", png(6, Qt::green), false),
                    DiscoveredFile("bad", "/b", QByteArray("not an image"), false),
                    DiscoveredFile("none", "/c", std::nullopt, false)});
    EXPECT_EQ(files.index(0).data(Qt::DecorationRole).value<QImage>().size(), QSize(6, 6));
    // Undecodable bytes and missing bytes both come out as a null image, so whoever paints the
    // tile has one case to handle.
    EXPECT_TRUE(files.index(1).data(Qt::DecorationRole).value<QImage>().isNull());
    EXPECT_TRUE(files.index(2).data(Qt::DecorationRole).value<QImage>().isNull());
    EXPECT_EQ(files.index(0).data(TileListModel::iconDataRole).toByteArray(), png(6, Qt::green));
}

} // namespace
