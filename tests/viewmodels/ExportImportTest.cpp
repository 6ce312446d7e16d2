// Exporting and importing the configuration file from the settings model: the flags and texts
// the window shows, the log lines, and what an import reloads, calls and announces.
#include "ViewModelFixture.h"

#include "QtPrinters.h"

#include "support/StoreTestSupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace quorbi;

namespace {

// Gives the import tests a file that differs from the store, and the failing flows one shared
// check. The model does its file work on a later turn, so tests call runQueued() before they look
// at the outcome.
class ExportImportTest : public SettingsModelTest {
protected:
    // A document in ~/.quorbirc whose main hot key is "⌃K", with a menu "Imported" holding one
    // ring and one shortcut; the store is then given other contents.
    void writeImportableFile()
    {
        const auto imported = menu("Imported", 0, true);
        seed({imported, ring(1, imported->id()), shortcut("docs", 1, 0, imported->id())});
        auto settings = storedSettings();
        settings->setGlobalHotkey("⌃K");
        settings->setGlobalMouseShortcut("leftRight");
        // With no double tap key and no trackpad gesture in the file, an import reports both with
        // empty text, seen below as "doubleTap:" and "gesture:".
        settings->setModifierDoubleTapKey(std::nullopt);
        settings->setTrackpadGestureTrigger(std::nullopt);
        settings->setAppIconScale(1.7);
        ASSERT_TRUE(settingsRepository->saveSettings());
        ASSERT_TRUE(service().exportConfig(*settings).ok());

        // The store is emptied and refilled so that an import is visible in each value checked
        // later: the menu Imported against Local and Other, ⌃K against ⌥X, and icon scale 1.7
        // against 1.0.
        for (const auto& old : menuRepository->fetchMenus())
            context().remove(old);
        for (const auto& old : ringRepository->fetchRings())
            context().remove(old);
        for (const auto& old : shortcutRepository->fetchAllShortcuts())
            context().remove(old);
        const auto local = menu("Local", 0, true);
        seed({local, menu("Other", 1, false), ring(1, local->id())});
        settings->setGlobalHotkey("⌥X");
        settings->setAppIconScale(1.0);
        ASSERT_TRUE(settingsRepository->saveSettings());
    }

    QStringList menuNames()
    {
        QStringList names;
        for (const auto& m : menuRepository->fetchMenus())
            names << m->name();
        return names;
    }

    // Exports and imports raise the same error flag and text, so failureSource is what tells them
    // apart. Neither success flag may be up at the same time.
    void expectFailure(SettingsViewModel::FailureSource source, const QString& message)
    {
        EXPECT_TRUE(model().showImportError());
        EXPECT_EQ(model().failureSource(), source);
        EXPECT_EQ(model().errorMessage(), message);
        EXPECT_FALSE(model().showImportSuccess());
        EXPECT_FALSE(model().showExportSuccess());
    }
};

TEST_F(ExportImportTest, TheDefaultExportWritesTheHomeFileOnTheNextTurn)
{
    model().exportConfigToDefaultLocation();
    // The call itself writes nothing; the file appears once the queued turn has run.
    EXPECT_FALSE(QFile::exists(configPath()));
    runQueued();

    EXPECT_TRUE(QFile::exists(configPath()));
    EXPECT_EQ(model().exportedFilePath(), configPath());
    EXPECT_TRUE(model().showExportSuccess());
    EXPECT_FALSE(model().showImportError());
    const QStringList lines = logged("SettingsViewModel");
    EXPECT_TRUE(lines.contains("Exporting config to default location"));
    EXPECT_TRUE(lines.contains("Config exported successfully to: " + configPath()));
}

TEST_F(ExportImportTest, SavingHotKeysWithoutAFileWritesTheWholeConfiguration)
{
    // There is no file to patch yet, so this call has to create one, and it reports the path just
    // as the full export does.
    model().exportHotkeysPatchToDefaultLocation();
    runQueued();

    EXPECT_TRUE(model().showExportSuccess());
    EXPECT_EQ(model().exportedFilePath(), configPath());
    EXPECT_TRUE(QJsonDocument::fromJson(readFile(configPath())).object().contains("globalHotkey"));
    EXPECT_TRUE(logged("SettingsViewModel").contains("Hotkeys exported successfully to: " + configPath()));
}

TEST_F(ExportImportTest, AFailedExportRaisesTheSharedFailureAlertAsAnExport)
{
    // A folder standing at the file's own path makes the write fail.
    ASSERT_TRUE(QDir().mkpath(configPath()));
    // The text is taken from a direct call to the service, so the model must pass it on word for
    // word.
    const QString expected = service().exportConfig(*storedSettings()).error().errorDescription();
    ASSERT_TRUE(expected.startsWith("Failed to export config: "));

    model().exportConfigToDefaultLocation();
    runQueued();
    // The alert is raised through the import error flag although an export failed; only the source
    // says which it was.
    expectFailure(SettingsViewModel::FailureSource::exportFlow, expected);
    EXPECT_TRUE(logged("SettingsViewModel").contains("Config export failed: " + expected));

    model().exportHotkeysPatchToDefaultLocation();
    runQueued();
    EXPECT_TRUE(logged("SettingsViewModel").filter("Hotkeys export failed: ").size() == 1);
}

TEST_F(ExportImportTest, TheDialogsDocumentLeavesNothingInTheTemporaryFolder)
{
    // This folder is created before TMPDIR is changed, so it lies in the usual place. While TMPDIR
    // points at it, temporary files made by the model land inside, where leftovers can be counted.
    QTemporaryDir temporary;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    model().prepareExportDialog();
    runQueued();
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and later
    // tests would inherit the changed folder.
    qputenv("TMPDIR", previous);

    ASSERT_TRUE(model().showExportDialog());
    ASSERT_TRUE(model().exportDocument());
    const QJsonObject document = QJsonDocument::fromJson(model().exportDocument()->fileContents()).object();
    EXPECT_EQ(document.value("globalHotkey").toString(), "⌥Space");
    // Hidden entries are listed too, so a leftover file whose name begins with a dot would be
    // noticed.
    EXPECT_TRUE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // Preparing the dialog gives the contents in memory and touches neither the home file nor its
    // backups.
    EXPECT_FALSE(QFile::exists(configPath()));
    EXPECT_FALSE(QFile::exists(backupFolder()));
    EXPECT_TRUE(logged("SettingsViewModel").contains("Preparing export dialog for custom location"));

    // The save dialog's outcome.
    model().handleExportResult(QStringLiteral("/chosen/place.quorbirc"));
    // The dialog's result is handled at once, so no queued turn has to run before these checks.
    EXPECT_EQ(model().exportedFilePath(), "/chosen/place.quorbirc");
    EXPECT_TRUE(model().showExportSuccess());
    EXPECT_TRUE(logged("SettingsViewModel").contains("Config exported successfully to: /chosen/place.quorbirc"));
    // The same handler takes a path or a failure, and the failure's text is shown as it is.
    model().handleExportResult(SettingsViewModel::DialogFailure{QStringLiteral("disk full")});
    EXPECT_EQ(model().errorMessage(), "disk full");
    EXPECT_EQ(model().failureSource(), SettingsViewModel::FailureSource::exportFlow);
    EXPECT_TRUE(logged("SettingsViewModel").contains("Config export failed: disk full"));
}

TEST_F(ExportImportTest, ADocumentThatCannotBePreparedIsReported)
{
    // A temporary folder that is a file: nothing can be made in it.
    writeFile(homeFile("not-a-folder"), "x");
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", homeFile("not-a-folder").toLocal8Bit());
    model().prepareExportDialog();
    runQueued();
    qputenv("TMPDIR", previous);

    // When preparing fails the save dialog must not open, as there would be no document to save.
    EXPECT_FALSE(model().showExportDialog());
    EXPECT_TRUE(model().showImportError());
    EXPECT_EQ(model().failureSource(), SettingsViewModel::FailureSource::exportFlow);
    EXPECT_TRUE(model().errorMessage().startsWith("Failed to prepare config for export: "));
}

TEST_F(ExportImportTest, ImportFailuresShowTheServicesTexts)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString expected;
    };
    // An empty expected text means that the service is asked for it while the test runs, as is
    // done for malformed JSON.
    const std::vector<Case> cases{
        {"no file", [] {}, "Config file not found at: " + configPath()},
        {"malformed", [&] { writeFile(configPath(), "{ not json"); }, QString()},
        {"wrong version",
         [&] {
             // Starts from a valid export and changes the version alone, so nothing else can be
             // the reason for the refusal.
             ASSERT_TRUE(service().exportConfig(*storedSettings()).ok());
             QJsonObject object = QJsonDocument::fromJson(readFile(configPath())).object();
             object["version"] = "3.0";
             writeFile(configPath(), QJsonDocument(object).toJson());
         },
         "Unsupported config version: 3.0. Please update Quorbi."},
    };
    model().loadSettings();
    // Work scheduled by loading is finished here, so that its events do not mix with those of the
    // imports.
    scheduler.runAll();
    for (const auto& c : cases) {
        // Each case starts without a file, which is all that the first one needs.
        QFile::remove(configPath());
        c.prepare();
        const QString expected =
            c.expected.isEmpty() ? service().importConfig().error().errorDescription() : c.expected;
        events.clear();
        // The flag is lowered before each import, so a case cannot pass on the error left by the
        // one before it.
        model().setShowImportError(false);

        model().importConfigFromDefaultLocation();
        runQueued();

        EXPECT_TRUE(model().showImportError()) << c.what;
        EXPECT_EQ(model().failureSource(), SettingsViewModel::FailureSource::importFlow) << c.what;
        EXPECT_EQ(model().errorMessage(), expected) << c.what;
        // A failed import must stay silent: no callback runs and no notification is sent.
        EXPECT_TRUE(events.isEmpty()) << c.what;
        EXPECT_TRUE(logged("SettingsViewModel").contains("Config import failed: " + expected)) << c.what;
    }
    EXPECT_FALSE(model().showImportSuccess());
}

TEST_F(ExportImportTest, AnImportReloadsCallsBackAndThenAnnouncesInOrder)
{
    writeImportableFile();
    auto catalogue = makeCatalogue();
    // The model is handed a plain pointer, and the test keeps ownership of the catalogue.
    model().setConfigViewModel(catalogue.get());
    model().loadSettings();
    scheduler.runAll();
    events.clear();
    // What the model and the catalogue show when the first callback runs.
    model().onHotkeyChanged = [&](const QString& text) {
        events << "hotkey:" + text;
        events << "shown:" + model().globalHotkey() + " " + catalogue->activeMenu()->name() + " "
                + QString::number(catalogue->appIconScale()) + (model().showImportSuccess() ? " done" : "");
    };

    model().importConfigFromDefaultLocation();
    runQueued();

    // The "shown:" entry proves that the model and the catalogue were reloaded and the success
    // flag raised before the first callback. The four callbacks come next, then the notifications,
    // with configurationReplaced last.
    EXPECT_EQ(events,
              QStringList({"hotkey:⌃K", "shown:⌃K Imported 1.7 done", "mouse:leftRight",
                           "doubleTap:", "gesture:", "settingsChanged", "ringConfigurationChanged", "shortcutsChanged",
                           "configurationReplaced"}));
    EXPECT_EQ(menuNames(), QStringList({"Imported"}));
    EXPECT_EQ(catalogue->shortcuts().size(), 1u);
    EXPECT_TRUE(logged("SettingsViewModel").contains("Config imported successfully"));
}

TEST_F(ExportImportTest, AnImportStartedAsTheWindowLetsGoStillFinishes)
{
    writeImportableFile();
    model().loadSettings();
    scheduler.runAll();
    events.clear();
    // A QPointer becomes null when its object is destroyed, so it can show when the model really
    // goes.
    QPointer<SettingsViewModel> watched(&model());

    model().importConfigFromDefaultLocation();
    // Giving up the fixture's pointer must not end a model whose import is still queued. From here
    // on the test looks at the events and the store instead of the model.
    modelPointer().reset();
    ASSERT_TRUE(watched);
    runQueued();

    EXPECT_EQ(events,
              QStringList({"hotkey:⌃K", "mouse:leftRight", "doubleTap:", "gesture:", "settingsChanged",
                           "ringConfigurationChanged", "shortcutsChanged", "configurationReplaced"}));
    EXPECT_EQ(menuNames(), QStringList({"Imported"}));
    // The model lives just as long as the import needs it and is gone when the queued work is
    // done.
    EXPECT_FALSE(watched);
}

TEST_F(ExportImportTest, AnImportWhoseApplyFailsChangesNothing)
{
    writeImportableFile();
    model().loadSettings();
    scheduler.runAll();
    events.clear();

    {
        // The file itself can be read, but the lock on the store keeps the import from being
        // applied. The block ends the lock before the store is reopened below.
        ExclusiveLock lock(file().path());
        model().importConfigFromDefaultLocation();
        runQueued();
    }

    EXPECT_TRUE(model().showImportError());
    EXPECT_TRUE(model().errorMessage().size() > 0);
    EXPECT_TRUE(events.isEmpty());
    // Neither the value on show nor the stored one may have moved to the file's ⌃K, so a failed
    // import leaves no half-changed state.
    EXPECT_EQ(model().globalHotkey(), "⌥X");
    reopenStore();
    EXPECT_EQ(menuNames(), QStringList({"Local", "Other"}));
    EXPECT_EQ(storedSettings()->globalHotkey(), "⌥X");
}

TEST_F(ExportImportTest, TheOpenDialogsOutcomes)
{
    writeImportableFile();
    model().loadSettings();
    scheduler.runAll();

    model().presentImportDialog();
    EXPECT_TRUE(model().showImportDialog());

    // An empty selection is reported as a failed import, not ignored as if nothing had happened.
    model().handleImportResult(QStringList());
    EXPECT_EQ(model().errorMessage(), "No file was selected");
    EXPECT_TRUE(model().showImportError());
    EXPECT_EQ(model().failureSource(), SettingsViewModel::FailureSource::importFlow);

    model().handleImportResult(SettingsViewModel::DialogFailure{QStringLiteral("permission denied")});
    EXPECT_EQ(model().errorMessage(), "permission denied");
    EXPECT_TRUE(logged("SettingsViewModel").contains("Import file selection failed: permission denied"));

    writeFile(homeFile("broken.json"), "{ not json");
    // Of several chosen files the first is the one imported. The broken second file is there to
    // show that it does not spoil the result.
    model().handleImportResult(QStringList({configPath(), homeFile("broken.json")}));
    runQueued();
    EXPECT_TRUE(model().showImportSuccess());
    EXPECT_TRUE(logged("SettingsViewModel").contains("Config imported successfully from: " + configPath()));
}

} // namespace
