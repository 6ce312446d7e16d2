/*
 * Keeps a working copy of the settings, moves it between the repository and its listeners, and
 * runs the flows that reset, export and import the configuration. One table is expanded into the
 * setters, the load, the save and the auto-save connections, which keeps them in step. A watched
 * change goes from its setter through its signal to a delayed save, then to the trigger callbacks.
 * Saving is refused until a load has finished. Exports and imports run later from the event loop
 * and report through the message and flag properties.
 */
#include "viewmodels/SettingsViewModel.h"

#include "model/MainThread.h"
#include "model/MenuRepository.h"
#include "model/ProgramNotifications.h"
#include "model/Ring.h"
#include "model/RingRepository.h"
#include "model/SettingsRepositoryProtocol.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ModelContext.h"
#include "services/ConfigurationService.h"
#include "services/DataSeeder.h"
#include "services/IconCache.h"
#include "services/LaunchAtLoginManaging.h"
#include "shared/AppLogger.h"
#include "viewmodels/ConfigViewModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>

namespace quorbi {

namespace {

const log::Logger& logger()
{
    static const log::Logger instance = AppLogger::makeAppLogger(QStringLiteral("SettingsViewModel"));
    return instance;
}

// The values of the ring 1 a reset leaves in the main menu.
void applyDefaultRingValues(Ring& ring, const std::optional<QUuid>& menuId)
{
    // A ring kept from before has all these values overwritten, whatever they were; its id is not
    // touched here. A `menuId` without a value leaves the ring belonging to no menu.
    ring.setIndex(1);
    ring.setRadius(RingRepository::defaultRing1Radius);
    ring.setMaxCapacity(RingRepository::defaultRing1MaxCapacity);
    ring.setIsVisible(RingRepository::defaultRing1IsVisible);
    ring.setStartAngle(RingRepository::defaultRing1StartAngle);
    ring.setIsAutoCreated(false);
    ring.setMenuId(menuId);
    ring.setSpacing(RingRepository::defaultRing1Spacing);
    ring.setScale(RingRepository::defaultRing1Scale);
    ring.setUpdatedAt(store::StoreDate::now());
}

} // namespace

std::shared_ptr<SettingsViewModel> SettingsViewModel::create(const Collaborators& collaborators)
{
    // The model has to be owned by a shared pointer from the start: `queue()` relies on
    // `weak_from_this()` to keep it alive while a flow is waiting.
    return std::shared_ptr<SettingsViewModel>(new SettingsViewModel(collaborators));
}

SettingsViewModel::SettingsViewModel(const Collaborators& collaborators)
    : m_collaborators(collaborators)
{
    assertMainThread();
    // The connections are made before any load, so the first `loadSettings()` already reaches the
    // login service and starts the auto-save.
    setupAutoSave();
}

SettingsViewModel::~SettingsViewModel() = default;

const std::vector<SettingsViewModel::SettingDescription>& SettingsViewModel::settingTable()
{
// `#name` turns the property's name into text, so the rows here carry the same names, in the same
// order, as the members made from the table.
#define QUORBI_SETTINGS_VIEW_MODEL_DESCRIPTION(name, setter, Type, initial, load, save, watched) {#name, watched},
    static const std::vector<SettingDescription> table{
        QUORBI_SETTINGS_VIEW_MODEL_TABLE(QUORBI_SETTINGS_VIEW_MODEL_DESCRIPTION)};
#undef QUORBI_SETTINGS_VIEW_MODEL_DESCRIPTION
    return table;
}

// The value is stored before either signal, so listeners read the new one. There is no comparison
// with the old value: setting an equal value again still announces it, and for a watched setting
// it restarts the auto-save delay.
#define QUORBI_SETTINGS_VIEW_MODEL_SETTER(name, setter, Type, ...)                                                     \
    void SettingsViewModel::setter(const Type& value)                                                                  \
    {                                                                                                                  \
        assertMainThread();                                                                                            \
        m_##name = value;                                                                                              \
        emit name##Changed();                                                                                          \
        emit changed();                                                                                                \
    }
QUORBI_SETTINGS_VIEW_MODEL_TABLE(QUORBI_SETTINGS_VIEW_MODEL_SETTER)
#undef QUORBI_SETTINGS_VIEW_MODEL_SETTER

#define QUORBI_DIALOG_SETTER(name, setter, Type)                                                                       \
    void SettingsViewModel::setter(Type value)                                                                         \
    {                                                                                                                  \
        assertMainThread();                                                                                            \
        m_##name = value;                                                                                              \
        emit name##Changed();                                                                                          \
        emit changed();                                                                                                \
    }
QUORBI_DIALOG_SETTER(showResetConfirmation, setShowResetConfirmation, bool)
QUORBI_DIALOG_SETTER(showExportSuccess, setShowExportSuccess, bool)
QUORBI_DIALOG_SETTER(showImportSuccess, setShowImportSuccess, bool)
QUORBI_DIALOG_SETTER(showImportError, setShowImportError, bool)
QUORBI_DIALOG_SETTER(errorMessage, setErrorMessage, const QString&)
QUORBI_DIALOG_SETTER(failureSource, setFailureSource, FailureSource)
QUORBI_DIALOG_SETTER(exportedFilePath, setExportedFilePath, const QString&)
QUORBI_DIALOG_SETTER(showExportDialog, setShowExportDialog, bool)
QUORBI_DIALOG_SETTER(showImportDialog, setShowImportDialog, bool)
QUORBI_DIALOG_SETTER(exportDocument, setExportDocument, const std::optional<ExportConfigDocument>&)
#undef QUORBI_DIALOG_SETTER

ConfigViewModel* SettingsViewModel::configViewModel() const
{
    return m_configViewModel.data();
}

void SettingsViewModel::setConfigViewModel(ConfigViewModel* model)
{
    m_configViewModel = model;
}

void SettingsViewModel::loadSettings()
{
    assertMainThread();
    logger().info("Loading settings from repository");
    // Each setter below emits while later settings still hold their old values. The flag makes
    // `saveSettings()` refuse during that time, so a listener that saves cannot write a
    // half-loaded copy over the stored one.
    m_isInitialLoad = true;
    const std::shared_ptr<AppSettings> settings = m_collaborators.settingsRepository.getSettings();
// The stored attribute goes through its load rule and then the public setter, so every setting is
// announced. A `closeButtonScale` with no stored value, for instance, arrives as 0.6. The watched
// settings also start the auto-save, which runs after the flag is cleared, so a load is followed
// by one delayed save and a round of trigger callbacks.
#define QUORBI_SETTINGS_VIEW_MODEL_LOAD(name, setter, Type, initial, load, ...) setter(load(settings->name()));
    QUORBI_SETTINGS_VIEW_MODEL_TABLE(QUORBI_SETTINGS_VIEW_MODEL_LOAD)
#undef QUORBI_SETTINGS_VIEW_MODEL_LOAD
    m_isInitialLoad = false;
    logger().info("Settings loaded successfully");
}

bool SettingsViewModel::saveSettings()
{
    assertMainThread();
    // False means that nothing was stored, whether the save was skipped here or failed in the
    // repository; a caller that must tell the two apart has to read the flag beforehand, as
    // `autoSave()` does.
    if (m_isInitialLoad) {
        logger().debug("Skipping save during initial load");
        return false;
    }
    logger().info("Saving settings to repository");
    const std::shared_ptr<AppSettings> settings = m_collaborators.settingsRepository.getSettings();
// All 35 settings are written, watched or not, so a change to an unwatched one such as
// `launchKeyBadgeScale` is stored along with the next save. Absent values may become real ones: a
// `closeButtonScale` loaded as the fallback 0.6 is stored as 0.6, while an empty
// `modifierDoubleTapKey` goes back to no value.
#define QUORBI_SETTINGS_VIEW_MODEL_SAVE(name, setter, Type, initial, load, save, ...) settings->setter(save(m_##name));
    QUORBI_SETTINGS_VIEW_MODEL_TABLE(QUORBI_SETTINGS_VIEW_MODEL_SAVE)
#undef QUORBI_SETTINGS_VIEW_MODEL_SAVE
    // The repository logged why; the working copy keeps the values and the next save writes
    // them again. Announcing a change that did not reach the store would make every listener
    // reload the old values.
    if (!m_collaborators.settingsRepository.saveSettings())
        return false;
    notify::NotificationCenter::shared().post(ProgramNotifications::settingsChanged);
    logger().info("Settings saved successfully");
    return true;
}

void SettingsViewModel::setupAutoSave()
{
    // This acts at once, without the auto-save delay and whether or not the value is ever stored.
    // Since setters also announce equal values, each load calls the service again with the loaded
    // state.
    connect(this, &SettingsViewModel::launchAtLoginChanged, this, [this] {
        if (m_launchAtLogin)
            m_collaborators.launchAtLoginService.enable();
        else
            m_collaborators.launchAtLoginService.disable();
    });
// `watched` is a literal true or false in each row, so the test settles which connections exist:
// 30 of the 35 settings get one. The other five are `autoCreatedRingSpacing` and the four launch
// key badge settings.
#define QUORBI_SETTINGS_VIEW_MODEL_WATCH(name, setter, Type, initial, load, save, watched)                             \
    if (watched)                                                                                                       \
        connect(this, &SettingsViewModel::name##Changed, this, &SettingsViewModel::restartAutoSave);
    QUORBI_SETTINGS_VIEW_MODEL_TABLE(QUORBI_SETTINGS_VIEW_MODEL_WATCH)
#undef QUORBI_SETTINGS_VIEW_MODEL_WATCH
}

void SettingsViewModel::restartAutoSave()
{
    // Scheduled calls are not cancelled but outdated. Three quick changes take generations 1, 2
    // and 3; when the first two calls come due the counter stands at 3, so they do nothing and
    // only the third saves. The delay therefore counts from the last change, and a load, which
    // announces 30 watched settings, ends in one save.
    const std::uint64_t generation = ++m_autoSaveGeneration;
    m_collaborators.scheduler.schedule(autoSaveDelay, this, [this, generation] {
        if (generation == m_autoSaveGeneration)
            autoSave();
    });
}

void SettingsViewModel::autoSave()
{
    // A save skipped because nothing was loaded yet must not hand the initial texts to the
    // running triggers: they would replace the user's own.
    const bool skipped = m_isInitialLoad;
    // A failed save was logged by the repository; the working copy keeps the values for the next.
    std::ignore = saveSettings();
    // A save that failed still gets here: the running triggers follow the working copy, not the
    // store.
    if (!skipped)
        notifyTriggerCallbacks();
}

void SettingsViewModel::notifyTriggerCallbacks()
{
    // All four are told after each auto-save, whichever setting changed, so a receiver must cope
    // with being handed the text it already has. A callback that was never set is passed over.
    if (onHotkeyChanged)
        onHotkeyChanged(m_globalHotkey);
    if (onMouseShortcutChanged)
        onMouseShortcutChanged(m_globalMouseShortcut);
    if (onModifierDoubleTapChanged)
        onModifierDoubleTapChanged(m_modifierDoubleTapKey);
    if (onTrackpadGestureChanged)
        onTrackpadGestureChanged(m_trackpadGestureTrigger);
}

void SettingsViewModel::resetToDefaults()
{
    assertMainThread();
    logger().info("Resetting settings to defaults");
    // The reset never stops early: each repository logs its own failed writes.
    std::ignore = m_collaborators.settingsRepository.resetToDefaults();

    // The guarded pointer turns null if the catalogue is destroyed, so each later test of it also
    // covers a catalogue that goes away during the reset. Without a catalogue the menus are left
    // as they are.
    const QPointer<ConfigViewModel> catalogue = m_configViewModel;
    if (catalogue) {
        MenuRepository& menus = catalogue->menuRepository();
        for (const auto& menu : menus.fetchMenus())
            std::ignore = menus.remove(menu);
    }
    std::ignore = m_collaborators.ringRepository.resetRings();
    std::ignore = m_collaborators.shortcutRepository.deleteAllShortcuts();

    // The ring 1 the rings' reset left behind becomes the main menu's; a new one is made only
    // when none was left.
    std::shared_ptr<Ring> ring;
    // The first ring with index 1 is taken; any others with that index are left alone.
    for (const auto& candidate : m_collaborators.ringRepository.fetchRings()) {
        if (candidate->index() == 1) {
            ring = candidate;
            break;
        }
    }

    // This id ties the new setup together: the ring and the default shortcuts below both receive
    // it, so it must be settled before either is written. `hasMenu` only chooses the wording of
    // the log line.
    std::optional<QUuid> menuId;
    bool hasMenu = false;
    if (catalogue) {
        // The old menus have been removed by now, so this is what provides the menu that the ring
        // and shortcuts are attached to.
        const std::shared_ptr<Menu> menu = catalogue->menuRepository().ensureDefaultMenu();
        logger().info("Created default menu: %s", menu ? menu->name() : QStringLiteral("unknown"));
        if (menu) {
            menuId = menu->id();
            hasMenu = true;
        }
    } else {
        logger().info("Menu repository not available, creating unassociated ring and shortcuts");
        // Without the menus, the ring keeps the menu the rings' reset gave it.
        if (ring)
            menuId = ring->menuId();
    }

    // Apart from the fresh id, these are mostly starting values: the next call sets the index,
    // radius, capacity, visibility, start angle, menu, spacing and scale, for a new ring and a
    // reused one alike.
    if (!ring)
        ring = Ring::create({QUuid::createUuid(), 1, 0, 0, false, 0, false, std::nullopt, std::nullopt, std::nullopt});
    applyDefaultRingValues(*ring, menuId);
    std::ignore = m_collaborators.ringRepository.save(ring);
    logger().info("Created default ring %s",
                  hasMenu ? QStringLiteral("associated with menu") : QStringLiteral("without menu association"));

    // A failed seeding is logged and the reset carries on, leaving the settings, menu and ring in
    // place without the sample shortcuts.
    if (const auto seeded = seedDefaultShortcuts(menuId); !seeded)
        logger().error("Failed to seed sample data: %s", seeded.error().localizedDescription());

    // The load brings the reset values into the working copy, and the save straight after it posts
    // the settings notification without waiting for the delay. No trigger callback is called here;
    // they are told by the auto-save that the load has started.
    loadSettings();
    std::ignore = saveSettings();
    // The catalogue is reloaded only after the menu, ring, shortcuts and settings have been
    // written, so that it reads the finished setup.
    if (catalogue)
        catalogue->reloadConfiguration();
    logger().info("Settings reset complete");
    emit configurationReplaced();
}

base::Result<void, store::StoreError> SettingsViewModel::seedDefaultShortcuts(const std::optional<QUuid>& menuId)
{
    assertMainThread();
    // The shortcuts are inserted straight into the model context and stored with a single save, so
    // one result speaks for the whole set. Without a `menuId` they are made with no menu.
    const auto shortcuts = DataSeeder::makeDefaultShortcuts(menuId, m_collaborators.iconCache);
    for (const auto& shortcut : shortcuts)
        m_collaborators.modelContext.insert(shortcut);
    const auto saved = m_collaborators.modelContext.save();
    if (!saved)
        return saved.error();
    logger().info("Seeded %ld default shortcuts", static_cast<std::int64_t>(shortcuts.size()));
    return {};
}

void SettingsViewModel::queue(std::function<void(SettingsViewModel&)> flow)
{
    // The flow holds the model, not the other way round: a window that lets go of the model
    // meanwhile does not cut the flow short.
    std::shared_ptr<SettingsViewModel> self = weak_from_this().lock();
    // An owned model is held by the queued call itself, which may turn out to be its last owner;
    // the application is then the receiver, so the model is not destroyed while handling an event
    // of its own. A model without a shared owner is its own receiver: Qt drops the call if it is
    // destroyed first, and the guarded pointer checks once more.
    QObject* context = self ? static_cast<QObject*>(QCoreApplication::instance()) : this;
    QMetaObject::invokeMethod(
        context,
        [self, model = QPointer<SettingsViewModel>(this), flow = std::move(flow)] {
            if (self)
                flow(*self);
            else if (model)
                flow(*model);
        },
        Qt::QueuedConnection);
}

void SettingsViewModel::reportFailure(FailureSource source, const char* logFormat, const QString& description)
{
    // The text and the source are set before the flag, so a listener that opens the alert on the
    // flag's signal finds both. Failed exports raise this same flag, and `failureSource` tells
    // them apart. `logFormat` needs exactly one `%s`, for the description.
    setErrorMessage(description);
    setFailureSource(source);
    setShowImportError(true);
    logger().error(logFormat, description);
}

void SettingsViewModel::exportConfigToDefaultLocation()
{
    assertMainThread();
    logger().info("Exporting config to default location");
    queue([](SettingsViewModel& model) {
        // What is exported are the repository's settings, not the working copy, so a change still
        // waiting for its auto-save is not passed on.
        const auto settings = model.m_collaborators.settingsRepository.getSettings();
        const auto exported = model.m_collaborators.configurationService.exportConfig(*settings);
        if (!exported) {
            model.reportFailure(FailureSource::exportFlow, "Config export failed: %s",
                                exported.error().errorDescription());
            return;
        }
        model.setExportedFilePath(exported.value());
        model.setShowExportSuccess(true);
        logger().info("Config exported successfully to: %s", exported.value());
    });
}

void SettingsViewModel::exportHotkeysPatchToDefaultLocation()
{
    assertMainThread();
    logger().info("Exporting hotkeys-only patch to default location");
    queue([](SettingsViewModel& model) {
        const auto settings = model.m_collaborators.settingsRepository.getSettings();
        const auto exported = model.m_collaborators.configurationService.exportHotkeysOnly(*settings);
        if (!exported) {
            model.reportFailure(FailureSource::exportFlow, "Hotkeys export failed: %s",
                                exported.error().errorDescription());
            return;
        }
        // The path goes first, because a listener to the success flag may read it at once. The
        // full export uses the same two properties.
        model.setExportedFilePath(exported.value());
        model.setShowExportSuccess(true);
        logger().info("Hotkeys exported successfully to: %s", exported.value());
    });
}

void SettingsViewModel::prepareExportDialog()
{
    assertMainThread();
    logger().info("Preparing export dialog for custom location");
    queue([](SettingsViewModel& model) {
        // The shown message carries a prefix that `reportFailure()` would not add, hence the
        // separate steps; the log gets the bare description because its format already holds those
        // words.
        const auto fail = [&model](const QString& description) {
            const QString message = QStringLiteral("Failed to prepare config for export: ") + description;
            model.setErrorMessage(message);
            model.setFailureSource(FailureSource::exportFlow);
            model.setShowImportError(true);
            logger().error("Failed to prepare config for export: %s", description);
        };
        // A folder of our own (mode 0700), removed with everything in it on every way out, so the
        // configuration is never left readable in the shared temporary folder.
        const QTemporaryDir folder;
        if (!folder.isValid()) {
            fail(folder.errorString());
            return;
        }
        const QString path =
            folder.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".quorbirc"));
        const auto settings = model.m_collaborators.settingsRepository.getSettings();
        // The service writes to a file, while the dialog needs the content, so the configuration
        // is written to the private folder and read back into memory.
        const auto exported = model.m_collaborators.configurationService.exportConfig(*settings, path);
        if (!exported) {
            fail(exported.error().errorDescription());
            return;
        }
        QFile file(exported.value());
        if (!file.open(QIODevice::ReadOnly)) {
            fail(file.errorString());
            return;
        }
        const QByteArray bytes = file.readAll();
        // `readAll()` has no failure result of its own: after an error it returns whatever it got
        // so far. Without this test a cut-off configuration could be offered for saving.
        if (file.error() != QFileDevice::NoError) {
            fail(file.errorString());
            return;
        }
        file.close();
        file.remove();
        // The bytes are held in the document, so the dialog no longer depends on the temporary
        // file. The document must be set before the flag that opens the dialog.
        model.setExportDocument(ExportConfigDocument(bytes));
        model.setShowExportDialog(true);
    });
}

void SettingsViewModel::handleExportResult(const base::Result<QString, DialogFailure>& outcome)
{
    assertMainThread();
    if (!outcome) {
        reportFailure(FailureSource::exportFlow, "Config export failed: %s", outcome.error().description);
        return;
    }
    setExportedFilePath(outcome.value());
    setShowExportSuccess(true);
    logger().info("Config exported successfully to: %s", outcome.value());
}

void SettingsViewModel::importConfigFromDefaultLocation()
{
    assertMainThread();
    logger().info("Importing config from default location");
    queue([](SettingsViewModel& model) {
        // With no source given, the choice of file is left to the configuration service.
        model.importConfig(std::nullopt, QStringLiteral("Config imported successfully"));
    });
}

void SettingsViewModel::presentImportDialog()
{
    assertMainThread();
    logger().info("Showing import dialog for custom location");
    setShowImportDialog(true);
}

void SettingsViewModel::handleImportResult(const base::Result<QStringList, DialogFailure>& outcome)
{
    assertMainThread();
    if (!outcome) {
        reportFailure(FailureSource::importFlow, "Import file selection failed: %s", outcome.error().description);
        return;
    }
    // A selection can succeed and still be empty, and `first()` below must not be called on an
    // empty list. This case is shown to the user but not logged.
    if (outcome.value().isEmpty()) {
        setErrorMessage(QStringLiteral("No file was selected"));
        setFailureSource(FailureSource::importFlow);
        setShowImportError(true);
        return;
    }
    const QString path = outcome.value().first();
    // The path is copied into the flow because `outcome` belongs to the caller and may be gone
    // when the flow runs. Only the first chosen file is imported.
    queue([path](SettingsViewModel& model) {
        model.importConfig(path, QStringLiteral("Config imported successfully from: %1").arg(path));
    });
}

void SettingsViewModel::importConfig(const std::optional<QString>& source, const QString& completionMessage)
{
    // Reading and applying are separate steps, so a file that cannot be read returns before the
    // current settings are even fetched.
    const auto imported = m_collaborators.configurationService.importConfig(source);
    if (!imported) {
        reportFailure(FailureSource::importFlow, "Config import failed: %s", imported.error().errorDescription());
        return;
    }
    const std::shared_ptr<AppSettings> settings = m_collaborators.settingsRepository.getSettings();
    const auto applied = m_collaborators.configurationService.applyConfig(imported.value(), *settings);
    if (!applied) {
        reportFailure(FailureSource::importFlow, "Config import failed: %s", applied.error().localizedDescription());
        return;
    }

    // The working copy must be refreshed before anything is announced; otherwise the next save
    // would write the values from before the import over the imported ones.
    loadSettings();
    reloadCatalogue();
    setShowImportSuccess(true);
    // The message is passed as an argument and not as the format, since it may contain a file path
    // with percent signs.
    logger().info("%s", completionMessage);
    // The triggers are told at once from the applied settings instead of waiting for the
    // auto-save, which the load has started and which will tell them again. A missing value
    // becomes an empty text, just as it does in the working copy.
    if (onHotkeyChanged)
        onHotkeyChanged(settings->globalHotkey());
    if (onMouseShortcutChanged)
        onMouseShortcutChanged(settings->globalMouseShortcut());
    if (onModifierDoubleTapChanged)
        onModifierDoubleTapChanged(settings->modifierDoubleTapKey().value_or(QString()));
    if (onTrackpadGestureChanged)
        onTrackpadGestureChanged(settings->trackpadGestureTrigger().value_or(QString()));
    notify::NotificationCenter& center = notify::NotificationCenter::shared();
    // `saveSettings()` is not called here, so its notification has to be posted by hand, together
    // with those for the rings and shortcuts that an import can replace.
    center.post(ProgramNotifications::settingsChanged);
    center.post(ProgramNotifications::ringConfigurationChanged);
    center.post(ProgramNotifications::shortcutsChanged);
    emit configurationReplaced();
}

void SettingsViewModel::reloadCatalogue()
{
    if (m_configViewModel)
        m_configViewModel->reloadConfiguration();
}

} // namespace quorbi
