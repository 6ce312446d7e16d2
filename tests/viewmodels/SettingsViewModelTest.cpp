// The settings model: its table of settings, how stored texts load and how the values are
// stored again, and the automatic save that follows every change of a watched setting.
#include "ViewModelFixture.h"

#include "QtPrinters.h"

#include "support/StoreTestSupport.h"

#include <QMetaProperty>
#include <QSet>
#include <QTest>

#include <functional>

using namespace quorbi;

namespace {

// Gives the colour with its opacity, so clear "#00000000" and black "#ff000000" stay apart. An
// invalid colour gets its own word because its name would otherwise read like black.
QString colorText(const QColor& color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("invalid");
}

// One stored column of the settings record, as the file holds it ("NULL" for no value).
QString storedColumn(const StoreFile& file, const QString& column)
{
    // Reads the database file directly, past the repository and its loaded objects, so only what
    // was really written counts. The column name is put into the text because SQL cannot bind a
    // name as a parameter.
    return storetest::RawDb(file.path()).scalar(QStringLiteral("SELECT %1 FROM ZAPPSETTINGS").arg(column));
}

// Tests change the stored record with store(), load it into the model and then move the scheduler
// by hand, so no test waits for real time. What the model reports is collected in events.
class SettingsViewModelTest : public SettingsModelTest {
protected:
    // Writes through the repository, as if an earlier run had left these values. A failed ASSERT
    // leaves only this helper, and the test itself goes on with the failure recorded.
    void store(const std::function<void(AppSettings&)>& change)
    {
        auto settings = storedSettings();
        change(*settings);
        ASSERT_TRUE(settingsRepository->saveSettings());
    }
    // Loads, lets the save that every load causes run, and forgets what it recorded.
    void loadAndSettle()
    {
        model().loadSettings();
        scheduler.runAll();
        events.clear();
        // Loading also assigns the launch at login setting, which reaches the login item at once,
        // so that record has to be cleared too.
        login.calls.clear();
    }
    // Counts announcements, not attempts: a save that fails does not raise the number.
    int saves() const { return static_cast<int>(events.count(QStringLiteral("settingsChanged"))); }
};

TEST_F(SettingsViewModelTest, TheTableListsThirtyFiveSettingsEachAPropertyWithItsOwnSignal)
{
    // These 30 settings start the automatic save. The five others in the table are the four of the
    // launch key badge and the spacing of auto-created rings.
    const QSet<QString> watched{"globalHotkey",           "globalMouseShortcut",
                                "launchAtLogin",          "showMenuBarIcon",
                                "showDockIcon",           "showBackgroundCircle",
                                "backgroundCircleColor",  "showIconBackground",
                                "iconBackgroundColor",    "iconBackgroundScale",
                                "appLabelDisplayMode",    "animationType",
                                "radialMenuScale",        "radialMenuTightness",
                                "backgroundCircleScale",  "launchPosition",
                                "reverseScrollDirection", "focusRingColorMode",
                                "focusRingCustomColor",   "focusStyle",
                                "openAtLastSelection",    "openAtActiveApps",
                                "hideCloseButton",        "closeButtonScale",
                                "showRunningIndicator",   "runningAppsFilterHotkey",
                                "navigationEnabled",      "modifierDoubleTapKey",
                                "trackpadGestureTrigger", "ringSpacing"};

    const auto& table = SettingsViewModel::settingTable();
    ASSERT_EQ(table.size(), 35u);
    QSet<QString> listedAsWatched;
    QSet<QString> notifySignals;
    const QMetaObject& meta = SettingsViewModel::staticMetaObject;
    for (const auto& row : table) {
        if (row.watched)
            listedAsWatched.insert(QString::fromLatin1(row.name));
        const int index = meta.indexOfProperty(row.name);
        // A name without a property gives -1. The test must stop here, because the checks below
        // need a real property.
        ASSERT_GE(index, 0) << row.name;
        const QMetaProperty property = meta.property(index);
        ASSERT_TRUE(property.hasNotifySignal()) << row.name;
        EXPECT_TRUE(property.isWritable()) << row.name;
        EXPECT_EQ(QString::fromLatin1(property.notifySignal().name()), QString::fromLatin1(row.name) + "Changed");
        notifySignals.insert(QString::fromLatin1(property.notifySignal().name()));
    }
    EXPECT_EQ(listedAsWatched, watched);
    // A signal shared by two settings would make this set smaller than 35.
    EXPECT_EQ(notifySignals.size(), 35);
}

TEST_F(SettingsViewModelTest, BeforeTheFirstLoadItShowsTheInitialValuesNotTheStoredOnes)
{
    // The stored values differ from the initial ones, so a model that read the store too early
    // would be found out.
    store([](AppSettings& s) {
        s.setGlobalHotkey("⌃⇧K");
        s.setRunningAppsFilterHotkey(std::nullopt);
        s.setLaunchKeyBadgeColor("#FF0000");
    });

    EXPECT_TRUE(model().isInitialLoad());
    EXPECT_EQ(model().globalHotkey(), "⌥Space");
    EXPECT_EQ(model().runningAppsFilterHotkey(), "Space");
    EXPECT_EQ(model().autoCreatedRingSpacing(), 0.7);
    EXPECT_EQ(model().launchKeyBadgeScale(), 0.75);
    EXPECT_EQ(model().launchKeyBadgePosition(), LaunchKeyBadgePosition::bottomCenter);
    // Only the opacity matters here: alpha 0 stands for no badge colour chosen.
    EXPECT_EQ(model().launchKeyBadgeColor().alpha(), 0);
    EXPECT_EQ(model().backgroundCircleColor(), QColor(Qt::white));
    EXPECT_EQ(model().appLabelDisplayMode(), LabelDisplayMode::never);

    model().loadSettings();
    EXPECT_FALSE(model().isInitialLoad());
    EXPECT_EQ(model().globalHotkey(), "⌃⇧K");
}

// One row of the loading table: an edit to the stored record, a way to read the result as text,
// and the text expected.
struct LoadCase {
    const char* what;
    std::function<void(AppSettings&)> stored;
    std::function<QString(const SettingsViewModel&)> shown;
    QString expected;
};

TEST_F(SettingsViewModelTest, StoredTextsLoadByTheirRulesAndFallbacks)
{
    // These readers turn every kind of value into text, so that modes, colours and numbers fit in
    // one table.
    const auto label = [](const SettingsViewModel& m) { return rawValue(m.appLabelDisplayMode()); };
    const auto animation = [](const SettingsViewModel& m) { return rawValue(m.animationType()); };
    const auto position = [](const SettingsViewModel& m) { return rawValue(m.launchPosition()); };
    const auto focus = [](const SettingsViewModel& m) { return rawValue(m.focusStyle()); };
    const auto badgePosition = [](const SettingsViewModel& m) { return rawValue(m.launchKeyBadgePosition()); };
    const auto badgeColor = [](const SettingsViewModel& m) { return colorText(m.launchKeyBadgeColor()); };
    const auto number = [](double value) { return QString::number(value); };

    // Names must match exactly, including case, or the setting's fallback is used: "PopIn" gives
    // fanOut, and "Always" gives never although "always" gives onHover. For the badge, absent and
    // unknown are different cases: an absent position gives bottomCenter and an unknown one
    // bottomLeading, an absent or empty colour is clear and an unreadable one is white.
    const std::vector<LoadCase> cases{
        {"label always", [](AppSettings& s) { s.setAppLabelDisplayMode("always"); }, label, "onHover"},
        {"label onHover", [](AppSettings& s) { s.setAppLabelDisplayMode("onHover"); }, label, "onHover"},
        {"label never", [](AppSettings& s) { s.setAppLabelDisplayMode("never"); }, label, "never"},
        {"label other case", [](AppSettings& s) { s.setAppLabelDisplayMode("Always"); }, label, "never"},
        {"animation popIn", [](AppSettings& s) { s.setAnimationType("popIn"); }, animation, "popIn"},
        {"animation instant", [](AppSettings& s) { s.setAnimationType("instant"); }, animation, "instant"},
        {"animation unknown", [](AppSettings& s) { s.setAnimationType("PopIn"); }, animation, "fanOut"},
        {"position top", [](AppSettings& s) { s.setLaunchPosition("top"); }, position, "top"},
        {"position unknown", [](AppSettings& s) { s.setLaunchPosition("centre"); }, position, "atMouse"},
        {"focus none", [](AppSettings& s) { s.setFocusStyle("none"); }, focus, "none"},
        {"focus unknown", [](AppSettings& s) { s.setFocusStyle("glow"); }, focus, "iconShrink"},
        {"badge position absent", [](AppSettings& s) { s.setLaunchKeyBadgePosition(std::nullopt); }, badgePosition,
         "bottomCenter"},
        {"badge position topTrailing", [](AppSettings& s) { s.setLaunchKeyBadgePosition("topTrailing"); },
         badgePosition, "topTrailing"},
        {"badge position unknown", [](AppSettings& s) { s.setLaunchKeyBadgePosition("middle"); }, badgePosition,
         "bottomLeading"},
        {"badge colour absent", [](AppSettings& s) { s.setLaunchKeyBadgeColor(std::nullopt); }, badgeColor,
         "#00000000"},
        {"badge colour empty", [](AppSettings& s) { s.setLaunchKeyBadgeColor(""); }, badgeColor, "#00000000"},
        {"badge colour hex", [](AppSettings& s) { s.setLaunchKeyBadgeColor("#12AB34"); }, badgeColor, "#ff12ab34"},
        {"badge colour unreadable", [](AppSettings& s) { s.setLaunchKeyBadgeColor("chartreuse"); }, badgeColor,
         "#ffffffff"},
        {"circle colour name", [](AppSettings& s) { s.setBackgroundCircleColor("black"); },
         [](const SettingsViewModel& m) { return colorText(m.backgroundCircleColor()); }, "#ff000000"},
        {"filter key absent", [](AppSettings& s) { s.setRunningAppsFilterHotkey(std::nullopt); },
         [](const SettingsViewModel& m) { return m.runningAppsFilterHotkey(); }, "Space"},
        {"double tap absent", [](AppSettings& s) { s.setModifierDoubleTapKey(std::nullopt); },
         [](const SettingsViewModel& m) { return m.modifierDoubleTapKey(); }, ""},
        {"gesture absent", [](AppSettings& s) { s.setTrackpadGestureTrigger(std::nullopt); },
         [](const SettingsViewModel& m) { return m.trackpadGestureTrigger(); }, ""},
        {"navigation absent", [](AppSettings& s) { s.setNavigationEnabled(std::nullopt); },
         [](const SettingsViewModel& m) { return QString::number(m.navigationEnabled()); }, "1"},
        {"auto-created spacing absent", [](AppSettings& s) { s.setAutoCreatedRingSpacing(std::nullopt); },
         [&](const SettingsViewModel& m) { return number(m.autoCreatedRingSpacing()); }, "0.7"},
        {"close button scale absent", [](AppSettings& s) { s.setCloseButtonScale(std::nullopt); },
         [&](const SettingsViewModel& m) { return number(m.closeButtonScale()); }, "0.6"},
        {"badge scale absent", [](AppSettings& s) { s.setLaunchKeyBadgeScale(std::nullopt); },
         [&](const SettingsViewModel& m) { return number(m.launchKeyBadgeScale()); }, "0.75"},
    };
    for (const auto& c : cases) {
        // All rows use the same model, and values from earlier rows stay stored, so a row may only
        // read the setting it changes. The scheduler is not run, so the save that each load
        // schedules does not write over the record between rows.
        store(c.stored);
        model().loadSettings();
        EXPECT_EQ(c.shown(model()), c.expected) << c.what;
    }
}

// One row of the saving table: a change made through the model, the column it ends up in and the
// raw text expected there, with "NULL" for no value.
struct SaveCase {
    const char* what;
    std::function<void(SettingsViewModel&)> change;
    QString column;
    QString expected;
};

TEST_F(SettingsViewModelTest, ValuesAreStoredByTheirRules)
{
    // Colours are stored without opacity, so alpha 128 still gives "#12AB34". The badge colour is
    // stored as NULL when it is nearly clear: alpha 0.005 is dropped and 0.01 is kept. Empty text
    // becomes NULL for the double tap key and the gesture, but stays an empty text for the mouse
    // shortcut.
    const std::vector<SaveCase> cases{
        {"label mode by name", [](SettingsViewModel& m) { m.setAppLabelDisplayMode(LabelDisplayMode::onHover); },
         "ZAPPLABELDISPLAYMODE", "onHover"},
        {"animation by name", [](SettingsViewModel& m) { m.setAnimationType(AnimationType::popIn); }, "ZANIMATIONTYPE",
         "popIn"},
        {"badge position by name",
         [](SettingsViewModel& m) { m.setLaunchKeyBadgePosition(LaunchKeyBadgePosition::topCenter); },
         "ZLAUNCHKEYBADGEPOSITION", "topCenter"},
        {"colour without its opacity",
         [](SettingsViewModel& m) { m.setBackgroundCircleColor(QColor(0x12, 0xab, 0x34, 128)); },
         "ZBACKGROUNDCIRCLECOLOR", "#12AB34"},
        {"badge colour at alpha 0.005",
         [](SettingsViewModel& m) { m.setLaunchKeyBadgeColor(QColor::fromRgbF(1, 0, 0, 0.005f)); },
         "ZLAUNCHKEYBADGECOLOR", "NULL"},
        {"badge colour at alpha 0.01",
         [](SettingsViewModel& m) { m.setLaunchKeyBadgeColor(QColor::fromRgbF(1, 0, 0, 0.01f)); },
         "ZLAUNCHKEYBADGECOLOR", "#FF0000"},
        {"badge colour clear", [](SettingsViewModel& m) { m.setLaunchKeyBadgeColor(QColor(Qt::transparent)); },
         "ZLAUNCHKEYBADGECOLOR", "NULL"},
        {"badge colour without an RGB form", [](SettingsViewModel& m) { m.setLaunchKeyBadgeColor(QColor()); },
         "ZLAUNCHKEYBADGECOLOR", "NULL"},
        {"empty double tap", [](SettingsViewModel& m) { m.setModifierDoubleTapKey(""); }, "ZMODIFIERDOUBLETAPKEY",
         "NULL"},
        {"double tap", [](SettingsViewModel& m) { m.setModifierDoubleTapKey("Option"); }, "ZMODIFIERDOUBLETAPKEY",
         "Option"},
        {"empty gesture", [](SettingsViewModel& m) { m.setTrackpadGestureTrigger(""); }, "ZTRACKPADGESTURETRIGGER",
         "NULL"},
        {"empty mouse shortcut stays a text", [](SettingsViewModel& m) { m.setGlobalMouseShortcut(""); },
         "ZGLOBALMOUSESHORTCUT", ""},
        {"badge hidden is always written", [](SettingsViewModel& m) { m.setLaunchKeyBadgeHidden(false); },
         "ZLAUNCHKEYBADGEHIDDEN", "0"},
    };
    // The record starts with the opposite of what several rows expect: a double tap key where NULL
    // must appear, and no badge flag where "0" must. A save that wrote nothing would therefore
    // fail.
    store([](AppSettings& s) {
        s.setLaunchKeyBadgeHidden(std::nullopt);
        s.setModifierDoubleTapKey("Shift");
        s.setTrackpadGestureTrigger("ThreeFingerTap");
        s.setGlobalMouseShortcut("leftRight");
    });
    // The load has to come first, because the model refuses to save until it has loaded once.
    model().loadSettings();
    for (const auto& c : cases) {
        c.change(model());
        // Saves directly instead of waiting for the automatic save, which the badge settings would
        // not start anyway.
        ASSERT_TRUE(model().saveSettings()) << c.what;
        EXPECT_EQ(storedColumn(file(), c.column), c.expected) << c.what;
    }
}

TEST_F(SettingsViewModelTest, AnOldLabelModeTextIsWrittenBackAsItsCase)
{
    // Neither text names a current case. Loading turns "always" into onHover and "glow" into the
    // fallback iconShrink, and the next save writes those names, so the old texts are gone from
    // the file.
    store([](AppSettings& s) {
        s.setAppLabelDisplayMode("always");
        s.setFocusStyle("glow");
    });
    model().loadSettings();
    ASSERT_TRUE(model().saveSettings());
    EXPECT_EQ(storedColumn(file(), "ZAPPLABELDISPLAYMODE"), "onHover");
    EXPECT_EQ(storedColumn(file(), "ZFOCUSSTYLE"), "iconShrink");
}

TEST_F(SettingsViewModelTest, ALoadIsSavedOnce300MsLaterAndThenTheFourCallbacksRunInOrder)
{
    store([](AppSettings& s) {
        s.setGlobalHotkey("⌃Space");
        s.setModifierDoubleTapKey(std::nullopt);
        s.setTrackpadGestureTrigger("ThreeFingerTap");
    });
    model().loadSettings();
    // One millisecond before the delay ends nothing may have happened; the next step completes the
    // 300 ms and everything runs.
    scheduler.advance(std::chrono::milliseconds(299));
    EXPECT_TRUE(events.isEmpty());
    scheduler.advance(std::chrono::milliseconds(1));
    // The save is announced first, then come the hot key, mouse, double tap and gesture callbacks.
    // The absent double tap key arrives as an empty text, so its entry ends at the colon.
    EXPECT_EQ(events,
              QStringList({"settingsChanged", "hotkey:⌃Space", "mouse:", "doubleTap:", "gesture:ThreeFingerTap"}));
    // The save must not schedule another one, or the model would go on saving without any change.
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

// The time between two changes, and how many saves there are once both have been dealt with.
struct DebounceCase {
    int gapMs;
    int savesAfterBoth;
};

TEST_F(SettingsViewModelTest, ChangesCloserThan300MsEndInOneSave)
{
    // Each change starts the 300 ms again. With a gap of 299 the first save is put off and one
    // save runs at 599. With a gap of 300 the first save has already run when the second change
    // arrives, and another follows at 600.
    const std::vector<DebounceCase> cases{{200, 1}, {299, 1}, {300, 2}, {400, 2}};
    for (const auto& c : cases) {
        // Each round starts with no waiting save and an empty list, so the counts of one gap do
        // not run into the next.
        loadAndSettle();
        model().setRadialMenuScale(1.2);
        scheduler.advance(std::chrono::milliseconds(c.gapMs));
        model().setRadialMenuScale(1.3);
        scheduler.advance(std::chrono::milliseconds(299));
        // Taken 299 ms after the second change. Exactly one more save in the last millisecond
        // shows that the delay is measured from that change.
        const int beforeLastDelay = saves();
        scheduler.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(saves(), c.savesAfterBoth) << "gap " << c.gapMs;
        EXPECT_EQ(saves() - beforeLastDelay, 1) << "gap " << c.gapMs;
        // The trigger callbacks run once for each automatic save, not once for each change.
        EXPECT_EQ(events.count("hotkey:⌥Space"), c.savesAfterBoth) << "gap " << c.gapMs;
    }
    EXPECT_EQ(storedSettings()->radialMenuScale(), 1.3);
}

TEST_F(SettingsViewModelTest, BadgeSettingsAndTheAutoCreatedSpacingStartNoSave)
{
    loadAndSettle();
    model().setLaunchKeyBadgeScale(1.1);
    model().setLaunchKeyBadgePosition(LaunchKeyBadgePosition::topLeading);
    model().setLaunchKeyBadgeColor(QColor(Qt::red));
    model().setLaunchKeyBadgeHidden(true);
    model().setAutoCreatedRingSpacing(0.9);
    // The import error flag and the error message belong to the model but not to the stored
    // settings, so they must not start a save either.
    model().setShowImportError(true);
    model().setErrorMessage("x");

    // Nothing was even scheduled. Checking only after runAll would not tell this apart from a save
    // that started and failed.
    EXPECT_EQ(scheduler.pendingCount(), 0);
    scheduler.runAll();
    EXPECT_TRUE(events.isEmpty());
    // The new spacing is so far only in the model. It reaches the file with the next save,
    // whatever starts that save.
    EXPECT_EQ(storedColumn(file(), "ZAUTOCREATEDRINGSPACING"), "0.7");

    // The next save of anything writes them too.
    model().setShowDockIcon(true);
    scheduler.runAll();
    EXPECT_EQ(storedColumn(file(), "ZAUTOCREATEDRINGSPACING"), "0.9");
    EXPECT_EQ(storedColumn(file(), "ZLAUNCHKEYBADGEHIDDEN"), "1");
}

TEST_F(SettingsViewModelTest, LaunchAtLoginFollowsEveryAssignmentAtOnce)
{
    store([](AppSettings& s) { s.setLaunchAtLogin(true); });
    model().loadSettings();
    // The scheduler has not run yet, so it is the load itself that switches the login item on.
    EXPECT_EQ(login.calls, QStringList({"enable"}));

    // Assigning the value already held calls the login item again; there is no check for an equal
    // value.
    model().setLaunchAtLogin(true);
    model().setLaunchAtLogin(false);
    EXPECT_EQ(login.calls, QStringList({"enable", "enable", "disable"}));
    EXPECT_EQ(saves(), 0);
    scheduler.runAll();
    // The load and both assignments fall into one delay and end in a single save, while the login
    // item was called three times.
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(storedColumn(file(), "ZLAUNCHATLOGIN"), "0");
}

TEST_F(SettingsViewModelTest, AChangeBeforeTheFirstLoadSavesNothingAndLeavesTheRunningTriggersAlone)
{
    store([](AppSettings& s) { s.setGlobalHotkey("⌃⇧K"); });
    // Before the first load the model holds initial values. Saving them would replace the stored
    // "⌃⇧K" with "⌥Space", so the scheduled save is skipped, and the trigger callbacks with it,
    // which would otherwise hand out those initial values.
    model().setShowDockIcon(true);
    scheduler.runAll();

    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(logged("SettingsViewModel").contains("Skipping save during initial load"));
    EXPECT_EQ(storedColumn(file(), "ZGLOBALHOTKEY"), "⌃⇧K");
}

TEST_F(SettingsViewModelTest, AFailedSaveIsNeitherCalledSuccessfulNorAnnounced)
{
    loadAndSettle();
    {
        // The scheduler must run while the lock is held, because the change only schedules the
        // save and the file is written later.
        ExclusiveLock lock(file().path());
        model().setShowDockIcon(true);
        scheduler.runAll();
    }
    EXPECT_EQ(saves(), 0);
    const QStringList lines = logged("SettingsViewModel");
    EXPECT_EQ(lines.count("Saving settings to repository"), 2); // the load's save, then this one
    // The one success comes from the load's save, which ran before the lock. The failed save logs
    // its start but no success.
    EXPECT_EQ(lines.count("Settings saved successfully"), 1);
    EXPECT_TRUE(logged("database").filter(QRegularExpression("^Failed to save settings: ")).size() == 1);
    EXPECT_EQ(storedColumn(file(), "ZSHOWDOCKICON"), "0");

    // The working copy keeps the value; the next save stores it.
    model().setRadialMenuScale(2.0);
    scheduler.runAll();
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(storedColumn(file(), "ZSHOWDOCKICON"), "1");
}

TEST_F(SettingsViewModelTest, ADirectSaveCallsNoTriggerCallback)
{
    loadAndSettle();
    // This setting starts no automatic save, so the only save is the direct one. It announces
    // settingsChanged but leaves out the four trigger callbacks, which belong to the automatic
    // save.
    model().setLaunchKeyBadgeHidden(true);
    ASSERT_TRUE(model().saveSettings());
    EXPECT_EQ(events, QStringList({"settingsChanged"}));
}

TEST_F(SettingsViewModelTest, EverySetterAnnouncesAlsoAnEqualValue)
{
    int own = 0;
    int any = 0;
    // Counts the setting's own signal and the general one apart, since each assignment must send
    // both.
    QObject::connect(&model(), &SettingsViewModel::ringSpacingChanged, [&] { ++own; });
    QObject::connect(&model(), &SettingsViewModel::changed, [&] { ++any; });
    // The value does not change, yet both signals are sent each time. A handler that sets the same
    // property again from its own signal would therefore call itself without end.
    model().setRingSpacing(model().ringSpacing());
    model().setRingSpacing(model().ringSpacing());
    EXPECT_EQ(own, 2);
    EXPECT_EQ(any, 2);
}

TEST_F(SettingsViewModelTest, ABurstOfChangesEndsInOneSaveOfTheLastValue)
{
    // The load is not settled first, so its own save is still waiting when the burst begins and
    // has to merge with it.
    model().loadSettings();
    for (int i = 0; i < 5; ++i)
        model().setRadialMenuTightness(0.5 + i * 0.1);
    // The clock stood still during the loop, so all five changes happened at the same moment and
    // the last one's delay ends here.
    scheduler.advance(std::chrono::milliseconds(300));
    ASSERT_GE(saves(), 1);
    // Runs whatever might still be waiting, to show that none of the earlier changes left a second
    // save behind.
    scheduler.runAll();
    EXPECT_EQ(saves(), 1);
    // The last value is computed as 0.5 + 4 * 0.1, which may differ from 0.9 in the last bits, so
    // the comparison allows for rounding.
    EXPECT_DOUBLE_EQ(storedSettings()->radialMenuTightness(), 0.9);
}

} // namespace
