#pragma once

#include "base/Result.h"
#include "base/Scheduler.h"
#include "shared/OptionEnumerations.h"
#include "shared/config/ExportConfigDocument.h"
#include "viewmodels/SettingsRules.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi::store {
class ModelContext;
struct StoreError;
} // namespace quorbi::store

namespace quorbi {

class AppLaunchServiceProtocol;
class ConfigViewModel;
class ConfigurationService;
class DataSeeder;
class IconCache;
class LaunchAtLoginManaging;
class RingRepositoryProtocol;
class SettingsRepositoryProtocol;
class ShortcutRepositoryProtocol;
class UpdateManaging;
class WindowManaging;

// The settings window's working copy of the settings record: 35 settings the tabs bind to
// (see QUORBI_SETTINGS_VIEW_MODEL_TABLE), saved 300 ms after the last change of any watched one,
// plus restoring the defaults, exporting and importing the configuration file, and the state of
// the window's dialogs. Every setter announces its change, an equal value included, with the
// property's own signal and then `changed()`. GUI thread only.
//
// Made through create(): the export and import flows run one event-loop turn later and keep the
// model alive until they have finished, so a window closing meanwhile does not cut an import
// short.
class SettingsViewModel : public QObject, public std::enable_shared_from_this<SettingsViewModel> {
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString globalHotkey READ globalHotkey WRITE setGlobalHotkey NOTIFY globalHotkeyChanged)
    Q_PROPERTY(QString globalMouseShortcut READ globalMouseShortcut WRITE setGlobalMouseShortcut NOTIFY globalMouseShortcutChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool showMenuBarIcon READ showMenuBarIcon WRITE setShowMenuBarIcon NOTIFY showMenuBarIconChanged)
    Q_PROPERTY(bool showDockIcon READ showDockIcon WRITE setShowDockIcon NOTIFY showDockIconChanged)
    Q_PROPERTY(bool showBackgroundCircle READ showBackgroundCircle WRITE setShowBackgroundCircle NOTIFY showBackgroundCircleChanged)
    Q_PROPERTY(QColor backgroundCircleColor READ backgroundCircleColor WRITE setBackgroundCircleColor NOTIFY backgroundCircleColorChanged)
    Q_PROPERTY(bool showIconBackground READ showIconBackground WRITE setShowIconBackground NOTIFY showIconBackgroundChanged)
    Q_PROPERTY(QColor iconBackgroundColor READ iconBackgroundColor WRITE setIconBackgroundColor NOTIFY iconBackgroundColorChanged)
    Q_PROPERTY(double iconBackgroundScale READ iconBackgroundScale WRITE setIconBackgroundScale NOTIFY iconBackgroundScaleChanged)
    Q_PROPERTY(quorbi::LabelDisplayMode appLabelDisplayMode READ appLabelDisplayMode WRITE setAppLabelDisplayMode NOTIFY appLabelDisplayModeChanged)
    Q_PROPERTY(quorbi::AnimationType animationType READ animationType WRITE setAnimationType NOTIFY animationTypeChanged)
    Q_PROPERTY(double radialMenuScale READ radialMenuScale WRITE setRadialMenuScale NOTIFY radialMenuScaleChanged)
    Q_PROPERTY(double radialMenuTightness READ radialMenuTightness WRITE setRadialMenuTightness NOTIFY radialMenuTightnessChanged)
    Q_PROPERTY(double ringSpacing READ ringSpacing WRITE setRingSpacing NOTIFY ringSpacingChanged)
    Q_PROPERTY(double autoCreatedRingSpacing READ autoCreatedRingSpacing WRITE setAutoCreatedRingSpacing NOTIFY autoCreatedRingSpacingChanged)
    Q_PROPERTY(double backgroundCircleScale READ backgroundCircleScale WRITE setBackgroundCircleScale NOTIFY backgroundCircleScaleChanged)
    Q_PROPERTY(quorbi::LaunchPosition launchPosition READ launchPosition WRITE setLaunchPosition NOTIFY launchPositionChanged)
    Q_PROPERTY(bool reverseScrollDirection READ reverseScrollDirection WRITE setReverseScrollDirection NOTIFY reverseScrollDirectionChanged)
    Q_PROPERTY(QString focusRingColorMode READ focusRingColorMode WRITE setFocusRingColorMode NOTIFY focusRingColorModeChanged)
    Q_PROPERTY(QColor focusRingCustomColor READ focusRingCustomColor WRITE setFocusRingCustomColor NOTIFY focusRingCustomColorChanged)
    Q_PROPERTY(quorbi::FocusStyle focusStyle READ focusStyle WRITE setFocusStyle NOTIFY focusStyleChanged)
    Q_PROPERTY(bool openAtLastSelection READ openAtLastSelection WRITE setOpenAtLastSelection NOTIFY openAtLastSelectionChanged)
    Q_PROPERTY(bool openAtActiveApps READ openAtActiveApps WRITE setOpenAtActiveApps NOTIFY openAtActiveAppsChanged)
    Q_PROPERTY(bool hideCloseButton READ hideCloseButton WRITE setHideCloseButton NOTIFY hideCloseButtonChanged)
    Q_PROPERTY(double closeButtonScale READ closeButtonScale WRITE setCloseButtonScale NOTIFY closeButtonScaleChanged)
    Q_PROPERTY(bool showRunningIndicator READ showRunningIndicator WRITE setShowRunningIndicator NOTIFY showRunningIndicatorChanged)
    Q_PROPERTY(QString runningAppsFilterHotkey READ runningAppsFilterHotkey WRITE setRunningAppsFilterHotkey NOTIFY runningAppsFilterHotkeyChanged)
    Q_PROPERTY(bool navigationEnabled READ navigationEnabled WRITE setNavigationEnabled NOTIFY navigationEnabledChanged)
    Q_PROPERTY(QString modifierDoubleTapKey READ modifierDoubleTapKey WRITE setModifierDoubleTapKey NOTIFY modifierDoubleTapKeyChanged)
    Q_PROPERTY(QString trackpadGestureTrigger READ trackpadGestureTrigger WRITE setTrackpadGestureTrigger NOTIFY trackpadGestureTriggerChanged)
    Q_PROPERTY(double launchKeyBadgeScale READ launchKeyBadgeScale WRITE setLaunchKeyBadgeScale NOTIFY launchKeyBadgeScaleChanged)
    Q_PROPERTY(quorbi::LaunchKeyBadgePosition launchKeyBadgePosition READ launchKeyBadgePosition WRITE setLaunchKeyBadgePosition NOTIFY launchKeyBadgePositionChanged)
    Q_PROPERTY(QColor launchKeyBadgeColor READ launchKeyBadgeColor WRITE setLaunchKeyBadgeColor NOTIFY launchKeyBadgeColorChanged)
    Q_PROPERTY(bool launchKeyBadgeHidden READ launchKeyBadgeHidden WRITE setLaunchKeyBadgeHidden NOTIFY launchKeyBadgeHiddenChanged)

    Q_PROPERTY(bool showResetConfirmation READ showResetConfirmation WRITE setShowResetConfirmation NOTIFY showResetConfirmationChanged)
    Q_PROPERTY(bool showExportSuccess READ showExportSuccess WRITE setShowExportSuccess NOTIFY showExportSuccessChanged)
    Q_PROPERTY(bool showImportSuccess READ showImportSuccess WRITE setShowImportSuccess NOTIFY showImportSuccessChanged)
    Q_PROPERTY(bool showImportError READ showImportError WRITE setShowImportError NOTIFY showImportErrorChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(quorbi::SettingsViewModel::FailureSource failureSource READ failureSource WRITE setFailureSource NOTIFY failureSourceChanged)
    Q_PROPERTY(QString exportedFilePath READ exportedFilePath WRITE setExportedFilePath NOTIFY exportedFilePathChanged)
    Q_PROPERTY(bool showExportDialog READ showExportDialog WRITE setShowExportDialog NOTIFY showExportDialogChanged)
    Q_PROPERTY(bool showImportDialog READ showImportDialog WRITE setShowImportDialog NOTIFY showImportDialogChanged)
    Q_PROPERTY(std::optional<quorbi::ExportConfigDocument> exportDocument READ exportDocument WRITE setExportDocument NOTIFY exportDocumentChanged)
    // clang-format on

public:
    // Which flow the failure alert reports: the alert is shared by exports and imports.
    enum class FailureSource { none, exportFlow, importFlow };
    Q_ENUM(FailureSource)

    // Why a file dialog gave no file, as the user is to read it.
    struct DialogFailure {
        QString description;
    };

    // Text in, nothing out: the running triggers are re-registered with the text.
    using TriggerCallback = std::function<void(const QString&)>;

    // What the model works with; everything must outlive it.
    struct Collaborators {
        SettingsRepositoryProtocol& settingsRepository;
        ShortcutRepositoryProtocol& shortcutRepository;
        RingRepositoryProtocol& ringRepository;
        DataSeeder& dataSeeder;
        AppLaunchServiceProtocol& appLaunchService;
        ConfigurationService& configurationService;
        WindowManaging& windowManager;
        LaunchAtLoginManaging& launchAtLoginService;
        UpdateManaging& updateManager;
        // The store's main context, into which the defaults are seeded.
        store::ModelContext& modelContext;
        // Runs the automatic save's delay.
        base::Scheduler& scheduler;
        // Gives the seeded shortcuts their icons.
        IconCache& iconCache;
    };

    // One row of the settings table, for those who need the list without the values.
    struct SettingDescription {
        const char* name;
        bool watched;
    };

    static constexpr std::chrono::milliseconds autoSaveDelay{300};

    // The settings hold their initial values until the first loadSettings.
    static std::shared_ptr<SettingsViewModel> create(const Collaborators& collaborators);
    ~SettingsViewModel() override;

    static const std::vector<SettingDescription>& settingTable();

#define QUORBI_SETTINGS_VIEW_MODEL_ACCESSORS(name, setter, Type, ...)                                                  \
    Type name() const                                                                                                  \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }                                                                                                                  \
    void setter(const Type& value);
    QUORBI_SETTINGS_VIEW_MODEL_TABLE(QUORBI_SETTINGS_VIEW_MODEL_ACCESSORS)
#undef QUORBI_SETTINGS_VIEW_MODEL_ACCESSORS

    bool showResetConfirmation() const
    {
        return m_showResetConfirmation;
    }
    void setShowResetConfirmation(bool value);
    bool showExportSuccess() const
    {
        return m_showExportSuccess;
    }
    void setShowExportSuccess(bool value);
    bool showImportSuccess() const
    {
        return m_showImportSuccess;
    }
    void setShowImportSuccess(bool value);
    bool showImportError() const
    {
        return m_showImportError;
    }
    void setShowImportError(bool value);
    QString errorMessage() const
    {
        return m_errorMessage;
    }
    void setErrorMessage(const QString& value);
    FailureSource failureSource() const
    {
        return m_failureSource;
    }
    void setFailureSource(FailureSource value);
    QString exportedFilePath() const
    {
        return m_exportedFilePath;
    }
    void setExportedFilePath(const QString& value);
    bool showExportDialog() const
    {
        return m_showExportDialog;
    }
    void setShowExportDialog(bool value);
    bool showImportDialog() const
    {
        return m_showImportDialog;
    }
    void setShowImportDialog(bool value);
    std::optional<ExportConfigDocument> exportDocument() const
    {
        return m_exportDocument;
    }
    void setExportDocument(const std::optional<ExportConfigDocument>& value);

    SettingsRepositoryProtocol& settingsRepository() const
    {
        return m_collaborators.settingsRepository;
    }
    ShortcutRepositoryProtocol& shortcutRepository() const
    {
        return m_collaborators.shortcutRepository;
    }
    RingRepositoryProtocol& ringRepository() const
    {
        return m_collaborators.ringRepository;
    }
    DataSeeder& dataSeeder() const
    {
        return m_collaborators.dataSeeder;
    }
    AppLaunchServiceProtocol& appLaunchService() const
    {
        return m_collaborators.appLaunchService;
    }
    ConfigurationService& configurationService() const
    {
        return m_collaborators.configurationService;
    }
    WindowManaging& windowManager() const
    {
        return m_collaborators.windowManager;
    }
    LaunchAtLoginManaging& launchAtLoginService() const
    {
        return m_collaborators.launchAtLoginService;
    }
    UpdateManaging& updateManager() const
    {
        return m_collaborators.updateManager;
    }
    store::ModelContext& modelContext() const
    {
        return m_collaborators.modelContext;
    }

    TriggerCallback onHotkeyChanged;
    TriggerCallback onMouseShortcutChanged;
    TriggerCallback onModifierDoubleTapChanged;
    TriggerCallback onTrackpadGestureChanged;

    // The settings window's catalogue model, reloaded after a reset or an import; not owned.
    ConfigViewModel* configViewModel() const;
    void setConfigViewModel(ConfigViewModel* model);

    // True from construction to the end of the first loadSettings, and during every later one.
    bool isInitialLoad() const
    {
        return m_isInitialLoad;
    }

    // Shows the stored settings (every setting is assigned, so the automatic save follows).
    void loadSettings();
    // Writes the 35 settings into the record and saves it; announces "com.quorbi.settingsChanged"
    // when it was stored. Nothing is written during a load. True when the settings were stored.
    [[nodiscard]] bool saveSettings();
    // The four trigger callbacks with the current texts.
    void notifyTriggerCallbacks();

    // Restores the default options and replaces every menu, ring and shortcut with one main menu
    // whose ring 1 holds the default shortcuts.
    void resetToDefaults();
    // Inserts the default shortcuts of ring 1 for `menuId` and saves once.
    base::Result<void, store::StoreError> seedDefaultShortcuts(const std::optional<QUuid>& menuId);

    void exportConfigToDefaultLocation();
    void exportHotkeysPatchToDefaultLocation();
    // Makes the document the save dialog writes; shows the dialog when it is ready.
    void prepareExportDialog();
    // The save dialog's outcome: the path written, or why it failed.
    void handleExportResult(const base::Result<QString, DialogFailure>& outcome);
    void importConfigFromDefaultLocation();
    void presentImportDialog();
    // The open dialog's outcome: the chosen paths, or why it failed. The first path is imported.
    void handleImportResult(const base::Result<QStringList, DialogFailure>& outcome);

signals:
    // Any published value changed.
    void changed();
    // A reset or an import replaced the stored menus, rings and shortcuts: whoever shows menus
    // or holds triggers reloads them.
    void configurationReplaced();

    void globalHotkeyChanged();
    void globalMouseShortcutChanged();
    void launchAtLoginChanged();
    void showMenuBarIconChanged();
    void showDockIconChanged();
    void showBackgroundCircleChanged();
    void backgroundCircleColorChanged();
    void showIconBackgroundChanged();
    void iconBackgroundColorChanged();
    void iconBackgroundScaleChanged();
    void appLabelDisplayModeChanged();
    void animationTypeChanged();
    void radialMenuScaleChanged();
    void radialMenuTightnessChanged();
    void ringSpacingChanged();
    void autoCreatedRingSpacingChanged();
    void backgroundCircleScaleChanged();
    void launchPositionChanged();
    void reverseScrollDirectionChanged();
    void focusRingColorModeChanged();
    void focusRingCustomColorChanged();
    void focusStyleChanged();
    void openAtLastSelectionChanged();
    void openAtActiveAppsChanged();
    void hideCloseButtonChanged();
    void closeButtonScaleChanged();
    void showRunningIndicatorChanged();
    void runningAppsFilterHotkeyChanged();
    void navigationEnabledChanged();
    void modifierDoubleTapKeyChanged();
    void trackpadGestureTriggerChanged();
    void launchKeyBadgeScaleChanged();
    void launchKeyBadgePositionChanged();
    void launchKeyBadgeColorChanged();
    void launchKeyBadgeHiddenChanged();

    void showResetConfirmationChanged();
    void showExportSuccessChanged();
    void showImportSuccessChanged();
    void showImportErrorChanged();
    void errorMessageChanged();
    void failureSourceChanged();
    void exportedFilePathChanged();
    void showExportDialogChanged();
    void showImportDialogChanged();
    void exportDocumentChanged();

private:
    explicit SettingsViewModel(const Collaborators& collaborators);

    void setupAutoSave();
    void restartAutoSave();
    void autoSave();
    // Runs `flow` on the next event-loop turn, keeping the model alive until it has run.
    void queue(std::function<void(SettingsViewModel&)> flow);
    void importConfig(const std::optional<QString>& source, const QString& completionMessage);
    void reportFailure(FailureSource source, const char* logFormat, const QString& description);
    void reloadCatalogue();

    Collaborators m_collaborators;
    QPointer<ConfigViewModel> m_configViewModel;
    bool m_isInitialLoad = true;
    // Counts restarts of the automatic save: only the latest delay saves.
    std::uint64_t m_autoSaveGeneration = 0;

#define QUORBI_SETTINGS_VIEW_MODEL_MEMBER(name, setter, Type, initial, ...) Type m_##name = initial;
    QUORBI_SETTINGS_VIEW_MODEL_TABLE(QUORBI_SETTINGS_VIEW_MODEL_MEMBER)
#undef QUORBI_SETTINGS_VIEW_MODEL_MEMBER

    bool m_showResetConfirmation = false;
    bool m_showExportSuccess = false;
    bool m_showImportSuccess = false;
    bool m_showImportError = false;
    QString m_errorMessage;
    FailureSource m_failureSource = FailureSource::none;
    QString m_exportedFilePath;
    bool m_showExportDialog = false;
    bool m_showImportDialog = false;
    std::optional<ExportConfigDocument> m_exportDocument;
};

} // namespace quorbi
