// The launch-key caps and assignment rows: state, label and help texts, hover only while free,
// the drag payload and preview, the row's icon lookup and remove button, and the order of the
// assignment list.
#include "SettingsPageFixture.h"

#include "model/Shortcut.h"
#include "settings/pages/HotkeysTabView.h"
#include "settings/pages/KeyAssignmentRow.h"
#include "settings/pages/KeyCapView.h"
#include "shared/drag/DragPayload.h"
#include "shared/drag/DraggableKey.h"

#include <QBuffer>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace quorbi;

namespace {

// Delivers a move with no button held straight to the widget. sendEvent returns only after the
// widget has handled it, so the hover state can be checked on the next line, wherever the real
// pointer is.
void moveMouse(QWidget* widget, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Encodes an 8 by 8 image of one colour in memory. The buffer writes straight into `bytes` and has
// to be open for writing before the image is saved into it. Different colours give different
// bytes, so red and blue stand for two separate icons.
QByteArray pngBytes(QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(KeyCapView, StateLabelAndHelpFollowTheTwoFlags)
{
    struct Case {
        const char* key;
        bool reserved;
        bool assigned;
        KeyCapView::State state;
        const char* label;
        const char* help;
    };
    // The lower-case "q" is shown as "Q" in both the label and the help text, while ";" has no
    // upper case and stays as it is. When both flags are set, as in the second "Z" row, reserved
    // wins over assigned.
    const Case cases[] = {
        {"Q", false, false, KeyCapView::State::available, "Q", "Drag onto a menu item to assign \"Q\""},
        {"q", false, false, KeyCapView::State::available, "Q", "Drag onto a menu item to assign \"Q\""},
        {";", false, false, KeyCapView::State::available, ";", "Drag onto a menu item to assign \";\""},
        {"Z", true, false, KeyCapView::State::reserved, "Z", "Reserved for the filter or menu-cycle hotkey"},
        {"Z", true, true, KeyCapView::State::reserved, "Z", "Reserved for the filter or menu-cycle hotkey"},
        {"A", false, true, KeyCapView::State::assigned, "A", "Already assigned to a menu item"},
    };
    for (const Case& c : cases) {
        const KeyCapView cap(QString::fromUtf8(c.key), c.reserved, c.assigned);
        const QString name = QStringLiteral("%1 reserved=%2 assigned=%3").arg(c.key).arg(c.reserved).arg(c.assigned);
        EXPECT_EQ(cap.state(), c.state) << name.toStdString();
        EXPECT_EQ(cap.label(), QString::fromUtf8(c.label)) << name.toStdString();
        EXPECT_EQ(cap.helpText(), QString::fromUtf8(c.help)) << name.toStdString();
        EXPECT_EQ(cap.toolTip(), cap.helpText()) << name.toStdString();
        EXPECT_EQ(cap.accessibleName(), QString::fromUtf8(c.label)) << name.toStdString();
        // The cap has its full size without being shown or laid out. The pointer tests below count
        // on this: with 40 by 40, the point (20, 20) is the centre of the face.
        EXPECT_EQ(cap.size(), QSize(40, 40)) << name.toStdString();
    }
}

TEST(KeyCapView, ThePayloadCarriesTheKeyUnchanged)
{
    // The payload has to carry the key as given, not the upper-case label: "q" must come back as
    // "q". The backslash has to be escaped in JSON, so it also checks that writing and reading
    // undo each other.
    for (const QString& key : {QStringLiteral("Q"), QStringLiteral("q"), QStringLiteral("\\"), QStringLiteral("`")}) {
        const KeyCapView cap(key, false, false);
        const std::unique_ptr<QMimeData> mimeData = cap.makeMimeData();
        ASSERT_TRUE(mimeData->hasFormat(DragPayload::mimeType));
        const std::optional<QByteArray> json = DragPayload::json(mimeData.get());
        ASSERT_TRUE(json.has_value());
        const auto decoded = DraggableKey::fromJson(*json);
        // The result is asserted before it is dereferenced below, and the raw JSON is printed if
        // it cannot be decoded.
        ASSERT_TRUE(decoded.ok()) << json->toStdString();
        EXPECT_EQ(decoded->key(), key);
        EXPECT_EQ(decoded->type(), QStringLiteral("key"));
    }
}

TEST(KeyCapView, OnlyAFreeCapFollowsThePointerOnItsRoundedFace)
{
    KeyCapView free(QStringLiteral("Q"), false, false);
    KeyCapView reserved(QStringLiteral("Z"), true, false);
    KeyCapView assigned(QStringLiteral("A"), false, true);
    for (KeyCapView* cap : {&free, &reserved, &assigned})
        cap->show();

    // The point (0, 0) is inside the square widget but outside its rounded corner, so a hover test
    // against the plain rectangle would fail here.
    moveMouse(&free, QPoint(0, 0));
    EXPECT_FALSE(free.isHovered()) << "the very corner lies outside the rounded face";
    moveMouse(&free, QPoint(20, 20));
    EXPECT_TRUE(free.isHovered());
    moveMouse(&reserved, QPoint(20, 20));
    moveMouse(&assigned, QPoint(20, 20));
    EXPECT_FALSE(reserved.isHovered());
    EXPECT_FALSE(assigned.isHovered());

    // The flags come in the constructor's order, reserved then assigned. The pointer has not left
    // the cap, so the change of flags itself has to end the hover.
    free.setFlags(false, true);
    EXPECT_FALSE(free.isHovered()) << "a cap that becomes assigned keeps no hover look";
    EXPECT_EQ(free.toolTip(), QStringLiteral("Already assigned to a menu item"));
    // Becoming free again does not bring the hover back, although the last move was inside the
    // face. It takes a new move, which the next step sends so that the leave event has a hover to
    // end.
    free.setFlags(false, false);
    EXPECT_FALSE(free.isHovered());
    moveMouse(&free, QPoint(20, 20));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&free, &leave);
    EXPECT_FALSE(free.isHovered());
}

TEST(KeyCapView, OnlyAFreeCapStartsADrag)
{
    struct Case {
        bool reserved;
        bool assigned;
        bool drags;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        KeyCapView cap(QStringLiteral("q"), c.reserved, c.assigned);
        cap.show();
        // Stays empty unless the cap announces a drag, so has_value() below tells whether one
        // started.
        std::optional<QByteArray> carried;
        // The slot runs inside the cap's own move handler, before the drag begins. It therefore
        // has to read the data here and arrange the cancel in advance: sendEvent below does not
        // return until the drag has ended.
        QObject::connect(&cap, &KeyCapView::dragStarting, [&](const QMimeData* mimeData) {
            carried = DragPayload::json(mimeData);
            // The drag runs an event loop of its own; end it as soon as it runs.
            QTimer::singleShot(0, [] { QDrag::cancel(); });
        });
        QTest::mousePress(&cap, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // The move ends 14 pixels from the press point, beyond Qt's default drag start distance of
        // 10. The changed button is none, because a move changes no button, but the held buttons
        // must include the left one for this to count as dragging.
        QMouseEvent move(QEvent::MouseMove, QPointF(34, 20), cap.mapToGlobal(QPointF(34, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&cap, &move);
        QTest::mouseRelease(&cap, Qt::LeftButton, Qt::NoModifier, QPoint(34, 20));
        EXPECT_EQ(carried.has_value(), c.drags) << "reserved=" << c.reserved << " assigned=" << c.assigned;
        // The reserved and assigned caps leave this empty, so only the free cap's payload is
        // decoded.
        if (carried) {
            EXPECT_EQ(DraggableKey::fromJson(*carried)->key(), QStringLiteral("q"));
        }
    }
}

TEST(KeyCapView, TheDragPreviewIsTheCapWithRoomForItsShadow)
{
    const KeyCapView cap(QStringLiteral("M"), false, false);
    const QPixmap preview = cap.dragPreview(2.0);
    EXPECT_EQ(preview.devicePixelRatio(), 2.0);
    // The 40 pixel cap gains 12 pixels in each direction for the shadow. The size is in logical
    // pixels; at ratio 2 the pixmap itself is 104 by 104.
    EXPECT_EQ(preview.deviceIndependentSize().toSize(), QSize(52, 52));
    const QImage image = preview.toImage();
    // pixel() counts device pixels, so x = 52 and y = 16 mean the logical point (26, 8), on the
    // vertical centre line near the top of the face.
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, 16)), 255) << "the face is opaque";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the margin outside the shadow stays clear";
    // NaN compares false with every number, so it is an input that a simple range check can let
    // through.
    EXPECT_FALSE(cap.dragPreview(std::nan("")).isNull()) << "a broken ratio falls back to 1";
}

class KeyAssignmentRowTest : public SettingsPageTest { };

TEST_F(KeyAssignmentRowTest, TheIconComesFromTheCacheOrFallsBackToASymbol)
{
    const QByteArray png = pngBytes(Qt::red);
    struct Case {
        const char* name;
        std::optional<QByteArray> iconData;
        std::optional<QString> terminalCommand;
        const char* symbol; // empty: the image is shown
        // The number of images in the cache after this case. The cache belongs to the fixture and
        // is shared by all the cases, so the count runs on and the order of the rows matters.
        int cachedImages;
    };
    // The terminal command decides the symbol only when there is no image: the last row has a
    // command and still shows its PNG. Bytes that cannot be decoded give the fallback symbol and
    // add nothing to the cache. The repeated PNG leaves the count at 1.
    const Case cases[] = {
        {"no icon data", std::nullopt, std::nullopt, "app.fill", 0},
        {"no icon data, a terminal command", std::nullopt, QStringLiteral("ls"), "terminal", 0},
        {"bytes that are no image", QByteArray("not an image"), std::nullopt, "app.fill", 0},
        {"a PNG", png, std::nullopt, "", 1},
        {"the same PNG again", png, QStringLiteral("ls"), "", 1},
    };
    for (const Case& c : cases) {
        auto item = shortcut(QStringLiteral("Item"), 1, 0);
        item->setIconData(c.iconData);
        item->setTerminalCommand(c.terminalCommand);
        const KeyAssignmentRow row(QStringLiteral("A"), item, &iconCache, [] {});
        EXPECT_EQ(row.iconSymbol(), QString::fromUtf8(c.symbol)) << c.name;
        EXPECT_EQ(iconCache.imageCount(), c.cachedImages) << c.name;
    }
    auto uncached = shortcut(QStringLiteral("Item"), 1, 0);
    uncached->setIconData(pngBytes(Qt::blue));
    EXPECT_TRUE(KeyAssignmentRow::iconImage(*uncached, nullptr).has_value()) << "without a cache the bytes decode";
}

TEST_F(KeyAssignmentRowTest, ShowsKeyAndNameAndItsRemoveButtonRunsTheAction)
{
    auto item = shortcut(QStringLiteral("A very long name that will not fit into the narrow row at all"), 1, 0);
    int removed = 0;
    KeyAssignmentRow row(QStringLiteral("Q"), item, &iconCache, [&] { ++removed; });
    row.resize(220, 42);
    row.show();
    // Lets the pending layout work run, so that the name label has its final width and has
    // shortened its text to fit before it is read.
    QCoreApplication::processEvents();

    EXPECT_EQ(row.key(), QStringLiteral("Q"));
    // U+2026 is the ellipsis that marks a shortened name. The accessible name checked next still
    // holds the whole name.
    EXPECT_TRUE(row.nameLabel()->text().endsWith(QChar(0x2026))) << row.nameLabel()->text().toStdString();
    EXPECT_EQ(row.nameLabel()->accessibleName(), item->name());
    QToolButton* remove = row.removeButton();
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove launch key assignment"));
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Remove launch key assignment"));
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(removed, 1);
    // The space key goes to the button itself, so the second removal comes through the keyboard
    // and not through another click.
    remove->setFocus();
    QTest::keyClick(remove, Qt::Key_Space);
    EXPECT_EQ(removed, 2) << "the button works from the keyboard";
    EXPECT_EQ(item->hotkey(), std::nullopt) << "the row changes no data itself";
}

TEST(KeyAssignmentOrder, SortsByCodePointAndKeepsTheOrderOfEqualKeys)
{
    std::vector<HotkeysTabView::Assignment> assignments;
    // "A" appears twice, at index 0 and index 8, to show whether the sort is stable. The last two
    // entries differ in order between code points and UTF-16 units.
    const QStringList keys{"A",
                           "`",
                           "1",
                           "]",
                           "'",
                           "\\",
                           "Z",
                           ";",
                           "A",
                           "[",
                           ",",
                           "=",
                           "/",
                           ".",
                           "-",
                           "0",
                           QString::fromUcs4(U"\U0001F600"),
                           QString(QChar(0xFF61))};
    for (int i = 0; i < keys.size(); ++i) {
        auto shortcut = Shortcut::create({});
        // The ring position serves as a tag for the original index, so that the two "A" entries
        // can be told apart after sorting.
        shortcut->setPositionInRing(i);
        assignments.emplace_back(keys[i], shortcut);
    }
    HotkeysTabView::sortAssignments(assignments);

    QStringList sorted;
    for (const auto& [key, shortcut] : assignments)
        sorted << key;
    const QStringList expected{"'",
                               ",",
                               "-",
                               ".",
                               "/",
                               "0",
                               "1",
                               ";",
                               "=",
                               "A",
                               "A",
                               "Z",
                               "[",
                               "\\",
                               "]",
                               "`",
                               QString(QChar(0xFF61)),
                               QString::fromUcs4(U"\U0001F600")};
    // U+1F600 is stored as two UTF-16 units, the first being 0xD83D. That is less than 0xFF61, so
    // comparing unit by unit would put it first; comparing whole code points puts it last.
    EXPECT_EQ(sorted, expected) << "a character beyond U+FFFF sorts after U+FF61, not before";
    const auto firstA =
        std::find_if(assignments.begin(), assignments.end(), [](const auto& a) { return a.first == "A"; });
    EXPECT_EQ(firstA->second->positionInRing(), 0);
    EXPECT_EQ((firstA + 1)->second->positionInRing(), 8) << "equal keys keep their order";
}

} // namespace
