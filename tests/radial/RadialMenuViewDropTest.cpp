// Drops on the canvas: which drags are taken, which slot is marked, and where each kind of payload
// lands, on a ring whose slots have gaps between them.
#include "CanvasFixture.h"
#include "QtPrinters.h"

#include "platform/log/LogStore.h"
#include "radial/SlotDropDecoder.h"
#include "shared/drag/DraggableApp.h"
#include "shared/drag/DraggableFile.h"
#include "shared/drag/DraggableFolder.h"
#include "shared/drag/DraggableKey.h"
#include "shared/drag/DraggableTerminalCommand.h"
#include "shared/drag/DraggableWebsite.h"

#include <QDateTime>

#include <functional>

using namespace quorbi;

namespace {

// Sends synthetic drag events to the canvas, then checks which slot is marked and what the store
// holds. SetUp stores a ring of eight with shortcuts at positions 0 and 5 before showing it, so
// the target has list index 1 but position 5, and code that confused the two would write to
// position 1. The tests turn draggable items into JSON, deliver it through dropAt or the separate
// enter, move, leave and drop helpers, read the mark from slotStates and read the outcome with
// storedAt.
class CanvasDropTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        addRing(1, 8);
        first = addShortcut(QStringLiteral("first"), 1, 0);
        // Position 5 is the second slot of the ring's list.
        target = addShortcut(QStringLiteral("target"), 1, 5);
        open();
        // The synthetic drag events carry no source; they stand for drags this process began.
        canvas().setDragOriginCheck([](const QDropEvent&) { return true; });
    }

    // The log store is shared by the whole process, so an entry counts only if category, level and
    // text all match, and callers compare two counts instead of relying on one.
    int dropFailuresLoggedSince(const QDateTime& since) const
    {
        int count = 0;
        for (const log::LogEntry& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), since)) {
            if (entry.category == QStringLiteral("drag") && entry.level == log::LogLevel::Error
                && entry.message == QString::fromUtf8(SlotDropDecoder::failureMessage))
                ++count;
        }
        return count;
    }

    // These are the shortcuts as first stored. An item drop gives the slot a new id, so results
    // are read by position through storedAt.
    std::shared_ptr<Shortcut> first;
    std::shared_ptr<Shortcut> target;
};

TEST_F(CanvasDropTest, EachKindOfPayloadFillsTheSlotAtItsAddress)
{
    struct Case {
        const char* kind;
        QByteArray json;
        std::function<bool(const Shortcut&)> landed;
    };
    // The cases all land on the same slot, one after another. The key case comes first because it
    // requires the slot to be still named target, which shows that a key is added to the item
    // already there.
    const std::vector<Case> cases = {
        {"key", DraggableKey(QStringLiteral("q")).toJson(),
         [](const Shortcut& s) { return s.name() == QStringLiteral("target") && s.hotkey() == QStringLiteral("q"); }},
        {"file", DraggableFile(QStringLiteral("Notes"), QStringLiteral("/tmp/notes.txt"), std::nullopt).toJson(),
         [](const Shortcut& s) { return s.filePath() == QStringLiteral("/tmp/notes.txt"); }},
        {"folder", DraggableFolder(QStringLiteral("Home"), QStringLiteral("/home/user"), std::nullopt).toJson(),
         [](const Shortcut& s) { return s.folderPath() == QStringLiteral("/home/user"); }},
        {"website",
         DraggableWebsite(QStringLiteral("Site"), QStringLiteral("https://example.org"), std::nullopt, std::nullopt)
             .toJson(),
         [](const Shortcut& s) { return s.websiteURL() == QStringLiteral("https://example.org"); }},
        {"terminal command",
         DraggableTerminalCommand(QStringLiteral("List"), QStringLiteral("ls -l"), std::nullopt, std::nullopt).toJson(),
         [](const Shortcut& s) { return s.terminalCommand() == QStringLiteral("ls -l"); }},
        {"app",
         DraggableApp(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), std::nullopt, std::nullopt)
             .toJson(),
         [](const Shortcut& s) { return s.bundleIdentifier() == QStringLiteral("org.example.Editor"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The slot's id changes with an item drop; it is found again by its place each time.
        std::shared_ptr<Shortcut> shown;
        // The position alone identifies the slot, as the fixture has a single ring.
        for (const auto& s : model().cachedVisibleShortcuts()) {
            if (s->positionInRing() == 5)
                shown = s;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(dropAt(centreOf(shown), c.json));
        const auto landed = storedAt(1, 5);
        ASSERT_NE(landed, nullptr);
        EXPECT_TRUE(c.landed(*landed));
        EXPECT_EQ(storedAt(1, 1), nullptr) << "the list index of the slot names another place";
        EXPECT_EQ(storedAt(1, 0)->name(), QStringLiteral("first"));
        // Looks up the id that the slot had while the drag was over it, not the id it may have
        // received from the drop.
        EXPECT_FALSE(canvas().slotStates().value(shown->id()).isDropTargeted);
    }
}

TEST_F(CanvasDropTest, OnlyTheSlotUnderTheDragIsMarkedAndOnlyThereIsTheDragTaken)
{
    // The drag events only borrow the mime data, so this owner must outlive all the calls below.
    const auto data = DragPayload::makeMimeData(DraggableKey(QStringLiteral("q")).toJson());
    // 45 points right of the centre is on the canvas but on no slot: entering there is accepted,
    // while a move there is refused and marks nothing.
    const QPointF background = canvasCentre() + QPointF(45, 0);
    EXPECT_TRUE(dragEnter(background, *data)) << "entered anywhere, so the moves follow";
    EXPECT_FALSE(dragMove(background, *data));
    EXPECT_FALSE(canvas().slotStates().value(first->id()).isDropTargeted);

    EXPECT_TRUE(dragMove(centreOf(target), *data));
    EXPECT_TRUE(canvas().slotStates().value(target->id()).isDropTargeted);
    EXPECT_FALSE(canvas().slotStates().value(first->id()).isDropTargeted);

    // Going straight from one slot to the other has to move the mark, not add a second one.
    EXPECT_TRUE(dragMove(centreOf(first), *data));
    EXPECT_TRUE(canvas().slotStates().value(first->id()).isDropTargeted);
    EXPECT_FALSE(canvas().slotStates().value(target->id()).isDropTargeted);

    // The drag is still inside the canvas here, so the mark must go without any leave event.
    EXPECT_FALSE(dragMove(QPointF(3, 3), *data));
    EXPECT_FALSE(canvas().slotStates().value(first->id()).isDropTargeted);
    EXPECT_FALSE(drop(QPointF(3, 3), *data)) << "a drop beside the slots";

    // Entering directly over a slot marks it at once, before any move.
    dragEnter(centreOf(first), *data);
    EXPECT_TRUE(canvas().slotStates().value(first->id()).isDropTargeted);
    dragLeave();
    EXPECT_FALSE(canvas().slotStates().value(first->id()).isDropTargeted);
    EXPECT_FALSE(storedAt(1, 0)->hotkey().has_value());
}

TEST_F(CanvasDropTest, APayloadNoSlotTakesIsRefusedAndLogged)
{
    struct Case {
        const char* what;
        QByteArray json;
    };
    // The three payloads fail for different reasons: a type that slots don't accept, text that
    // can't be parsed, and a missing field. All must end in the same log message.
    const std::vector<Case> cases = {
        {"a dragged shortcut", R"({"type":"shortcut","id":"{00000000-0000-0000-0000-000000000001}"})"},
        {"not JSON", "not json"},
        {"an app without a name", R"({"type":"app","bundleIdentifier":"org.example.Editor"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting a second early keeps entries at the edge of the window, but also lets in those
        // of the previous case. Subtracting the count taken before the drop removes them: 1 before
        // and 2 after still gives 1.
        const QDateTime since = QDateTime::currentDateTimeUtc().addSecs(-1);
        const int before = dropFailuresLoggedSince(since);
        EXPECT_FALSE(dropAt(centreOf(target), c.json));
        EXPECT_EQ(dropFailuresLoggedSince(since) - before, 1);
        EXPECT_EQ(storedAt(1, 5)->name(), QStringLiteral("target"));
        EXPECT_FALSE(storedAt(1, 5)->hotkey().has_value());
        EXPECT_FALSE(canvas().slotStates().value(target->id()).isDropTargeted);
    }
}

TEST_F(CanvasDropTest, DragsFromElsewhereOfAnotherTypeOrWhileTheFilterIsOnAreRefused)
{
    // A payload of the kind that the first test drops successfully, so the refusals below come
    // from the origin, the type or the filter and not from the content.
    const QByteArray app =
        DraggableApp(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), std::nullopt, std::nullopt)
            .toJson();

    // Another program's drag: the toolkit names no source for it.
    canvas().setDragOriginCheck([](const QDropEvent& event) { return event.source() != nullptr; });
    EXPECT_FALSE(dropAt(centreOf(target), app));
    EXPECT_FALSE(canvas().slotStates().value(target->id()).isDropTargeted);
    // Without this the next refusals could be due to the origin check.
    canvas().setDragOriginCheck([](const QDropEvent&) { return true; });

    QMimeData text;
    // The same bytes under another type must be refused already on entry.
    text.setData(QStringLiteral("text/plain"), app);
    EXPECT_FALSE(dragEnter(centreOf(target), text));

    model().toggleRunningAppsFilter();
    ASSERT_FALSE(model().acceptsSlotEdits());
    settle();
    // An enter anywhere on the canvas is otherwise accepted, even off the slots, so this refusal
    // is the filter's. The temporary mime data lives until the end of the statement.
    EXPECT_FALSE(dragEnter(canvasCentre(), *DragPayload::makeMimeData(app)));
    model().toggleRunningAppsFilter();
    settle();

    EXPECT_EQ(storedAt(1, 5)->name(), QStringLiteral("target"));
    EXPECT_EQ(storedAt(1, 5)->bundleIdentifier(), QStringLiteral("target"));
}

} // namespace
