// The Rings page over the real settings and catalogue models and store, offscreen: the tightness
// slider and its bounds, the banner for a menu other than the main one, the ring editor's edits
// reaching the store through the page, when the editor is made anew and when it keeps its own
// state, keyboard operation, accessible names, and a render for people to look at.
#include "SettingsPageFixture.h"

#include "components/SliderRow.h"
#include "radial/RingSliderBlock.h"
#include "settings/menus/FilledPanel.h"
#include "settings/menus/RingEditorPanel.h"
#include "settings/menus/RingsTabView.h"

#include "QtPrinters.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace quorbi;
using Kind = RingSliderBlock::Kind;

namespace {

// Holds the page and the two menus. A test seeds the store, opens the page, acts through its
// controls or the models, then compares both the stored data and the editor's identity.
class RingsTabTest : public SettingsPageTest {
protected:
    RingsTabTest() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"))); }
    // Destroys the page first, while the menus and the base fixture's members still exist.
    ~RingsTabTest() override { page.reset(); }

    // Main Menu with rings 1 and 2 (the active one unless `workActive`), Work with ring 1.
    void seedMenus(bool workActive = false)
    {
        mainMenu = menu(QStringLiteral("Main Menu"), 0, !workActive);
        workMenu = menu(QStringLiteral("Work"), 1, workActive);
        // Each main ring gets one shortcut at position 0, which the capacity and delete tests rely
        // on.
        seed({mainMenu, workMenu, ring(1, mainMenu->id()), ring(2, mainMenu->id()), ring(1, workMenu->id()),
              shortcut(QStringLiteral("a"), 1, 0, mainMenu->id()),
              shortcut(QStringLiteral("b"), 2, 0, mainMenu->id())});
    }

    // Call after seeding, since settings and catalogue are loaded here. Events are cleared last,
    // so tests see only those caused by their own actions.
    RingsTabView& open()
    {
        model().loadSettings();
        catalogue();
        page = std::make_unique<RingsTabView>(pageContext());
        page->resize(670, 448);
        page->show();
        events.clear();
        return *page;
    }

    // Asks the page each time, because the page may replace its editor; a raw pointer kept across
    // settle() could dangle.
    RingEditorPanel* editor() const { return page->editor(); }
    QSlider* blockSlider(Kind kind) const { return editor()->slider(kind); }
    QSlider* tightnessSlider() const { return page->tightnessSlider()->slider(); }
    QString tightnessText() const { return page->tightnessSlider()->valueLabel()->text(); }

    // Ring indexes of a menu as the file holds them.
    QList<qint64> storedRings(const QUuid& menuId)
    {
        // Reads the repository rather than the catalogue, so an edit that stayed in memory would
        // not pass.
        QList<qint64> indexes;
        for (const auto& stored : ringRepository->fetchRings()) {
            if (stored->menuId() == menuId)
                indexes << stored->index();
        }
        // Sorted so that comparisons do not depend on the order in which the repository returns
        // rings.
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }
    // Gives null when the menu has no ring with that index.
    std::shared_ptr<Ring> storedRing(const QUuid& menuId, qint64 index)
    {
        for (const auto& stored : ringRepository->fetchRings()) {
            if (stored->menuId() == menuId && stored->index() == index)
                return stored;
        }
        return nullptr;
    }
    // Runs the catalogue's queued reload and deletes the old editor the page let go.
    static void settle()
    {
        QCoreApplication::processEvents();
        // processEvents() alone does not carry out deleteLater() requests made at this loop level,
        // so they are sent explicitly. The reload must come first, as it is what lets the old
        // editor go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<RingsTabView> page;
    std::shared_ptr<Menu> mainMenu;
    std::shared_ptr<Menu> workMenu;
};

struct BannerCase {
    const char* name;
    int menus; // 0: none stored
    bool workActive;
    const char* text; // empty: no banner
};

// Parameterised on top of the page fixture, so each row gets a fresh store and page.
class MenuBanner : public RingsTabTest, public ::testing::WithParamInterface<BannerCase> { };

TEST_P(MenuBanner, NamesAMenuOtherThanTheMainOne)
{
    const BannerCase& c = GetParam();
    // The count is only tested against zero; any other value seeds both menus.
    if (c.menus)
        seedMenus(c.workActive);
    open();

    const QString text = QString::fromUtf8(c.text);
    // isVisibleTo() asks whether the banner itself is hidden within the page, whatever the state
    // of the window around it.
    EXPECT_EQ(page->menuBanner()->isVisibleTo(page.get()), !text.isEmpty());
    if (!text.isEmpty()) {
        EXPECT_EQ(page->bannerLabel()->text(), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Page, MenuBanner,
                         ::testing::Values(BannerCase{"no menu at all", 0, false, ""},
                                           BannerCase{"the main menu active", 2, false, ""},
                                           BannerCase{"another menu active", 2, true, "Editing rings for: Work"}));

TEST_F(RingsTabTest, SwitchingTheActiveMenuElsewhereFollowsItAndMakesTheEditorAnew)
{
    seedMenus();
    open();
    // A QPointer turns null when its object is deleted, which is how these tests tell a replaced
    // editor from a kept one.
    const QPointer<RingEditorPanel> before = editor();
    ASSERT_EQ(editor()->ringCount(), 2);

    // The change is made in the repository, past the page, so the page has to learn of it through
    // the catalogue.
    EXPECT_TRUE(menuRepository->setActiveMenu(*workMenu));
    settle();

    EXPECT_TRUE(page->menuBanner()->isVisibleTo(page.get()));
    EXPECT_EQ(page->bannerLabel()->text(), QStringLiteral("Editing rings for: Work"));
    EXPECT_TRUE(before.isNull());
    // The main menu has two rings and Work one, so the count shows whose rings the new editor
    // holds.
    ASSERT_EQ(editor()->ringCount(), 1);
    EXPECT_EQ(catalogue().rings().front()->menuId(), workMenu->id());

    EXPECT_TRUE(menuRepository->setActiveMenu(*mainMenu));
    settle();
    EXPECT_FALSE(page->menuBanner()->isVisibleTo(page.get()));
}

struct TightnessCase {
    const char* name;
    int position; // slider position moved to; -1: none, the stored value only
    double stored; // the model's value before
    double value; // the model's value after
    const char* text;
};

class TightnessSlider : public RingsTabTest, public ::testing::WithParamInterface<TightnessCase> { };

// Rows with a position move the slider; rows with -1 only show a value from the model, which must
// survive even where the slider cannot represent it. For instance 3.27 lies beyond the slider's
// end at 2.0 and still must not be cut to 2.0.
TEST_P(TightnessSlider, ShowsTheModelAndWritesOnlyWhatTheUserChose)
{
    const TightnessCase& c = GetParam();
    seedMenus();
    open();
    model().setRadialMenuTightness(c.stored);
    // Runs the save scheduled by the setter, so the store holds the starting value before the
    // slider moves.
    scheduler.runAll();
    events.clear();

    if (c.position >= 0)
        tightnessSlider()->setValue(c.position);

    EXPECT_DOUBLE_EQ(model().radialMenuTightness(), c.value);
    // The label rounds to one decimal: 3.27 reads 3.3x and 1.234 reads 1.2x, while the model keeps
    // the full value.
    EXPECT_EQ(tightnessText(), QString::fromUtf8(c.text));
    // The automatic save stores a moved value; a shown one is never written back.
    scheduler.runAll();
    EXPECT_DOUBLE_EQ(storedSettings()->radialMenuTightness(), c.position >= 0 ? c.value : c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Page, TightnessSlider,
    ::testing::Values(TightnessCase{"the lower end", 0, 1.0, 0.5, "0.5x"},
                      TightnessCase{"the upper end", 15, 1.0, 2.0, "2.0x"},
                      TightnessCase{"a step in between", 3, 1.0, 0.8, "0.8x"},
                      TightnessCase{"an imported value above the range is shown unchanged", -1, 3.27, 3.27, "3.3x"},
                      TightnessCase{"an imported value below the range is shown unchanged", -1, 0.2, 0.2, "0.2x"},
                      TightnessCase{"a value between steps is shown unchanged", -1, 1.234, 1.234, "1.2x"}));

TEST_F(RingsTabTest, TheTightnessSliderStopsAtItsEndsInStepsOfATenth)
{
    seedMenus();
    open();
    QSlider* slider = tightnessSlider();
    EXPECT_EQ(slider->minimum(), 0);
    // Position p stands for 0.5 + 0.1p, so 15 steps reach from 0.5 to 2.0.
    EXPECT_EQ(slider->maximum(), 15);

    for (int position = slider->minimum(); position <= slider->maximum(); ++position) {
        slider->setValue(position);
        const double value = model().radialMenuTightness();
        EXPECT_NEAR(value, 0.5 + 0.1 * position, 1e-9);
        // Ten times the value must be a whole number, so no step drifts off the tenths.
        EXPECT_NEAR(value * 10, std::round(value * 10), 1e-9);
    }
    // QSlider limits a position to its range, so 99 acts as 15.
    slider->setValue(99);
    EXPECT_DOUBLE_EQ(model().radialMenuTightness(), 2.0);
}

TEST_F(RingsTabTest, ArrowKeysMoveTheTightnessOneStep)
{
    seedMenus();
    open();
    // 1.0 is position 5. One step right gives 1.1, then two steps left pass 1.0 and end at 0.9.
    model().setRadialMenuTightness(1.0);
    tightnessSlider()->setFocus();

    QTest::keyClick(tightnessSlider(), Qt::Key_Right);
    EXPECT_NEAR(model().radialMenuTightness(), 1.1, 1e-9);
    QTest::keyClick(tightnessSlider(), Qt::Key_Left);
    QTest::keyClick(tightnessSlider(), Qt::Key_Left);
    EXPECT_NEAR(model().radialMenuTightness(), 0.9, 1e-9);
    EXPECT_EQ(tightnessText(), QStringLiteral("0.9x"));
}

TEST_F(RingsTabTest, ChangingTheTightnessTouchesNoRingAndKeepsTheEditor)
{
    seedMenus();
    open();
    const QPointer<RingEditorPanel> before = editor();
    // Noted beforehand, because a rewritten ring could hold equal values and differ only in this
    // time.
    const auto updated = storedRing(mainMenu->id(), 2)->updatedAt();

    tightnessSlider()->setValue(10);
    scheduler.runAll();
    settle();

    // The same object, not merely an equal one: the page must not rebuild the editor for a setting
    // that concerns no ring.
    EXPECT_EQ(editor(), before.data());
    EXPECT_EQ(storedRing(mainMenu->id(), 2)->updatedAt(), updated);
    EXPECT_FALSE(events.contains(QStringLiteral("ringConfigurationChanged")));
}

TEST_F(RingsTabTest, AddingARingStoresItAndMakesTheEditorAnew)
{
    seedMenus();
    open();
    // Held open, the alert leaves the delete question unanswered. That is state only the editor
    // has, so its loss or survival reveals whether the editor was made anew.
    alerts.holdOpened(true);
    // Ring 2 selected, its delete waiting for an answer.
    catalogue().setSelectedRingIndex(2);
    editor()->deleteButton()->click();
    ASSERT_TRUE(editor()->isShowingDeleteConfirmation());
    const QPointer<RingEditorPanel> before = editor();
    const QString identity = page->currentEditorIdentity();

    editor()->addRingButton()->click();
    settle();

    EXPECT_EQ(storedRings(mainMenu->id()), (QList<qint64>{1, 2, 3}));
    // One click gives one change event, not one for each object written.
    EXPECT_EQ(events.count(QStringLiteral("ringConfigurationChanged")), 1);
    EXPECT_TRUE(before.isNull());
    EXPECT_NE(page->currentEditorIdentity(), identity);
    // The new editor starts without the old one's pending question.
    EXPECT_FALSE(editor()->isShowingDeleteConfirmation());
    EXPECT_EQ(editor()->ringCount(), 3);
}

TEST_F(RingsTabTest, AtFiveRingsAddingChangesNothingAndKeepsTheEditor)
{
    seedMenus();
    // Two seeded rings and three more make five. They are added before open(), which clears the
    // events this causes.
    for (int i = 0; i < 3; ++i)
        catalogue().addRing();
    open();
    ASSERT_EQ(storedRings(mainMenu->id()).size(), 5);
    catalogue().setSelectedRingIndex(3);
    alerts.holdOpened(true);
    editor()->deleteButton()->click();
    const QPointer<RingEditorPanel> before = editor();

    // The button is disabled at five rings, and click() on a disabled button does nothing.
    editor()->addRingButton()->click();
    settle();

    EXPECT_FALSE(editor()->addRingButton()->isEnabled());
    EXPECT_EQ(storedRings(mainMenu->id()).size(), 5);
    EXPECT_EQ(editor(), before.data());
    EXPECT_TRUE(editor()->isShowingDeleteConfirmation());
    // With nothing stored, nothing may be announced either.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(RingsTabTest, DeletingARingThroughTheEditor)
{
    seedMenus();
    open();
    EXPECT_FALSE(editor()->deleteButton()->isVisibleTo(editor())) << "ring 1 offers no delete";
    catalogue().setSelectedRingIndex(2);
    ASSERT_TRUE(editor()->deleteButton()->isVisibleTo(editor()));
    const QPointer<RingEditorPanel> before = editor();
    // The answer is prepared before the click that asks the question; with it the deletion goes
    // ahead.
    alerts.answer(1);

    editor()->deleteButton()->click();
    settle();

    EXPECT_EQ(storedRings(mainMenu->id()), QList<qint64>{1});
    // Ring 2's shortcut must go with its ring, or it would point at a ring that no longer exists.
    for (const auto& stored : shortcutRepository->fetchAllShortcuts())
        EXPECT_FALSE(stored->menuId() == mainMenu->id() && stored->ringIndex() == 2);
    // The deleted ring was the selected one, so selection falls back to ring 1, in the model and
    // in the new editor.
    EXPECT_EQ(catalogue().selectedRingIndex(), 1);
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(editor()->selectedRingIndex(), 1);
}

// Each row moves one slider and lists all four stored properties, so an edit that spilled into
// another would show. Untouched ones stay at capacity 8, angle 0, spacing 1.0 and scale 1.0.
struct RingEditCase {
    const char* name;
    Kind kind;
    int position;
    // What the stored ring 2 holds afterwards.
    std::int64_t capacity;
    double angle;
    double spacing;
    double scale;
};

class RingEdits : public RingsTabTest, public ::testing::WithParamInterface<RingEditCase> { };

// Unlike adding or deleting a ring, editing one keeps the set of ring ids, so the editor, its
// identity and its open question must all survive the reload.
TEST_P(RingEdits, ReachTheStoreAndKeepTheEditorWithItsState)
{
    const RingEditCase& c = GetParam();
    seedMenus();
    open();
    catalogue().setSelectedRingIndex(2);
    alerts.holdOpened(true);
    editor()->deleteButton()->click();
    const QPointer<RingEditorPanel> before = editor();
    const QString identity = page->currentEditorIdentity();

    // Capacity and angle take the position as it is; spacing and scale count in tenths, so 15 is
    // stored as 1.5 and 8 as 0.8.
    blockSlider(c.kind)->setValue(c.position);
    settle();

    const auto stored = storedRing(mainMenu->id(), 2);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->maxCapacity(), c.capacity);
    EXPECT_DOUBLE_EQ(stored->startAngle(), c.angle);
    // An absent value reads as -1, which no row expects, so it fails instead of passing for a
    // default.
    EXPECT_DOUBLE_EQ(stored->spacing().value_or(-1), c.spacing);
    EXPECT_DOUBLE_EQ(stored->scale().value_or(-1), c.scale);
    EXPECT_EQ(editor(), before.data());
    EXPECT_EQ(page->currentEditorIdentity(), identity);
    EXPECT_TRUE(editor()->isShowingDeleteConfirmation());
    EXPECT_EQ(editor()->ringCount(), 2);
    EXPECT_EQ(events.count(QStringLiteral("ringConfigurationChanged")), 1);
}

INSTANTIATE_TEST_SUITE_P(Editor, RingEdits,
                         ::testing::Values(RingEditCase{"capacity", Kind::capacity, 10, 10, 0, 1.0, 1.0},
                                           RingEditCase{"start angle", Kind::angle, 45, 8, 45, 1.0, 1.0},
                                           RingEditCase{"spacing", Kind::spacing, 15, 8, 0, 1.5, 1.0},
                                           RingEditCase{"scale", Kind::scale, 8, 8, 0, 1.0, 0.8}));

TEST_F(RingsTabTest, TheCapacityAddsAndRemovesSlotsInTheStore)
{
    seedMenus();
    open();
    // Counts stored records for ring 1 of the main menu, empty slots included.
    const auto slotsOfRing1 = [this] {
        int count = 0;
        for (const auto& stored : shortcutRepository->fetchAllShortcuts())
            count += stored->menuId() == mainMenu->id() && stored->ringIndex() == 1 ? 1 : 0;
        return count;
    };
    const int before = slotsOfRing1();

    // From 8 to 10: empty slots at positions 8 and 9; down to 4: those beyond position 3 go.
    blockSlider(Kind::capacity)->setValue(10);
    EXPECT_EQ(slotsOfRing1(), before + 2);
    blockSlider(Kind::capacity)->setValue(4);
    // Going down to 4 removes the two slots just added, while the seeded shortcut at position 0
    // stays, so the count returns to where it began.
    EXPECT_EQ(slotsOfRing1(), before);
    EXPECT_EQ(storedRing(mainMenu->id(), 1)->maxCapacity(), 4);
}

TEST_F(RingsTabTest, ChoosingARingInTheEditorSelectsItInTheModel)
{
    seedMenus();
    open();
    QComboBox* picker = editor()->ringPicker();
    const QPointer<RingEditorPanel> before = editor();

    picker->setFocus();
    // On a focused, closed combo box the Down key chooses the next entry directly, here ring 2.
    QTest::keyClick(picker, Qt::Key_Down);

    EXPECT_EQ(catalogue().selectedRingIndex(), 2);
    EXPECT_EQ(editor(), before.data());
    EXPECT_EQ(editor()->selectedRingIndex(), 2);

    // The other direction: a selection made in the model reaches the editor.
    catalogue().setSelectedRingIndex(1);
    EXPECT_EQ(editor()->selectedRingIndex(), 1);
}

TEST_F(RingsTabTest, TheWindowsUpdateFlagMakesTheEditorAnew)
{
    seedMenus();
    open();
    const QPointer<RingEditorPanel> before = editor();
    const QString identity = page->currentEditorIdentity();
    // The identity ends with the update flag as a word, so a flipped flag alone changes it.
    EXPECT_TRUE(identity.endsWith(QStringLiteral("-false")));

    page->setUpdateTrigger(true);
    settle();

    EXPECT_TRUE(before.isNull());
    // Cutting the five letters of "false" leaves the part made from the rings, which must not have
    // changed.
    EXPECT_EQ(page->currentEditorIdentity(), identity.chopped(5) + QStringLiteral("true"));
}

// Equal input gives equal text, while order, number of rings and the flag each change it. The text
// before the first hyphen must parse as an unsigned number.
TEST_F(RingsTabTest, TheEditorIdentityFollowsTheRingIdsInOrder)
{
    const auto first = ring(1);
    const auto second = ring(2);
    const QString forward = RingsTabView::editorIdentity({first, second}, false);

    EXPECT_EQ(RingsTabView::editorIdentity({first, second}, false), forward);
    EXPECT_NE(RingsTabView::editorIdentity({second, first}, false), forward);
    EXPECT_NE(RingsTabView::editorIdentity({first}, false), forward);
    EXPECT_EQ(RingsTabView::editorIdentity({first, second}, true), forward.chopped(5) + QStringLiteral("true"));
    bool numeric = false;
    forward.section(QLatin1Char('-'), 0, 0).toULongLong(&numeric);
    EXPECT_TRUE(numeric);
}

TEST_F(RingsTabTest, ControlsAreNamedForAssistiveTechnology)
{
    seedMenus();
    open();

    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(tightnessSlider());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Tightness"));
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    // Masked, because a focus policy such as StrongFocus carries further bits besides TabFocus.
    EXPECT_EQ(tightnessSlider()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST_F(RingsTabTest, RendersForPeopleToLookAt)
{
    // Starts with Work active and switches to the main menu, so the first picture is taken after a
    // live change and shows no banner; the second switches back and shows it.
    seedMenus(true);
    open();
    EXPECT_TRUE(menuRepository->setActiveMenu(*mainMenu));
    settle();
    QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS));
    // Taller than the size open() gives, so more of the page fits in the picture.
    page->resize(670, 900);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->grab().toImage().save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS "/rings.png")));

    EXPECT_TRUE(menuRepository->setActiveMenu(*workMenu));
    settle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->grab().toImage().save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS "/rings-other-menu.png")));
}

} // namespace
