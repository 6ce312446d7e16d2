// What the ring does with a catalogue tile's drag: the mime data each tile model builds, dropped on
// a slot of the ring's canvas, becomes that slot's shortcut when the drag began in this process;
// the same bytes from elsewhere, or under another type, change nothing.
#include "CanvasFixture.h"
#include "QtPrinters.h"

#include "settings/catalogue/AppTileModel.h"
#include "settings/catalogue/FileTileModel.h"
#include "settings/catalogue/FolderTileModel.h"

#include <functional>

using namespace quorbi;

namespace {

class CatalogueDropTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        addRing(1, 8);
        target = addShortcut(QStringLiteral("target"), 1, 5);
        open();
    }

    // Enter, move and drop at the target slot with this mime data; whether the drop was taken.
    bool dropOnTarget(const QMimeData& data)
    {
        std::shared_ptr<Shortcut> shown;
        for (const auto& s : model().cachedVisibleShortcuts()) {
            if (s->positionInRing() == 5)
                shown = s;
        }
        EXPECT_NE(shown, nullptr);
        if (!shown)
            return false;
        const QPointF at = centreOf(shown);
        if (!dragEnter(at, data))
            return false;
        dragMove(at, data);
        return drop(at, data);
    }

    std::shared_ptr<Shortcut> target;
};

TEST_F(CatalogueDropTest, EachTileKindLandsOnlyFromADragOfThisProcess)
{
    AppTileModel apps;
    apps.setItems(
        {DiscoveredApp("Editor", "org.example.Editor",
                       QUrl::fromLocalFile("/usr/share/applications/org.example.Editor.desktop"), std::nullopt)});
    FileTileModel files;
    files.setItems({DiscoveredFile("notes.txt", "/home/me/notes.txt", std::nullopt, false)});
    FolderTileModel folders;
    folders.setItems({DiscoveredFolder("Music", "/home/me/Music", std::nullopt, true)});

    struct Case {
        const char* kind;
        QAbstractItemModel& tiles;
        std::function<bool(const Shortcut&)> landed;
    };
    const std::vector<Case> cases = {
        {"app", apps,
         [](const Shortcut& s) {
             return s.bundleIdentifier() == QStringLiteral("org.example.Editor")
                 && s.appPath() == QStringLiteral("/usr/share/applications/org.example.Editor.desktop");
         }},
        {"file", files, [](const Shortcut& s) { return s.filePath() == QStringLiteral("/home/me/notes.txt"); }},
        {"folder", folders, [](const Shortcut& s) { return s.folderPath() == QStringLiteral("/home/me/Music"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<QMimeData> data(c.tiles.mimeData({c.tiles.index(0, 0)}));
        ASSERT_NE(data, nullptr);
        const QByteArray json = data->data(DragPayload::mimeType);
        const auto before = storedAt(1, 5);

        // The toolkit names no source for another program's drag.
        canvas().setDragOriginCheck([](const QDropEvent& event) { return event.source() != nullptr; });
        EXPECT_FALSE(dropOnTarget(*data)) << "the same bytes from another program";
        QMimeData foreign;
        foreign.setData(QStringLiteral("application/json"), json);
        foreign.setText(QString::fromUtf8(json));
        canvas().setDragOriginCheck([](const QDropEvent&) { return true; });
        EXPECT_FALSE(dropOnTarget(foreign)) << "the JSON under a type not ours";
        EXPECT_EQ(storedAt(1, 5)->updatedAt(), before->updatedAt());
        EXPECT_FALSE(c.landed(*storedAt(1, 5)));

        // The synthetic events stand for a drag this process began.
        EXPECT_TRUE(dropOnTarget(*data));
        const auto landed = storedAt(1, 5);
        ASSERT_NE(landed, nullptr);
        EXPECT_TRUE(c.landed(*landed));
        settle();
    }
}

} // namespace
