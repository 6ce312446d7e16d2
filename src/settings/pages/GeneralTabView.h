#pragma once

#include "components/SettingsPage.h"
#include "settings/SettingsPageContext.h"

class QLabel;

namespace quorbi::base {
class WallClock;
} // namespace quorbi::base

namespace quorbi {

class GeneralButtonStyle;
class HoverPicker;
class SettingsViewModel;
class SwitchToggle;
class UpdateManaging;

// The General page: the login item, tray and taskbar switches, how the ring opens and is
// navigated, the version and software updates, and restoring the default settings after a
// confirmation. Controls are bound both ways to the settings model; the update controls act on
// the update manager at once. GUI thread.
class GeneralTabView : public SettingsPage {
    Q_OBJECT
public:
    explicit GeneralTabView(const SettingsPageContext& context, QWidget* parent = nullptr);
    ~GeneralTabView() override;

    // The clock the last-check text is measured against (the system's unless set).
    void setWallClock(const base::WallClock& clock);

    // "v" and the program's short version, "vUnknown" without one.
    static QString versionText();
    // "Checking...", "Never" or how long ago the last check was.
    static QString lastCheckText(const UpdateManaging& updates, const QDateTime& now);

    SwitchToggle* launchAtLoginSwitch() const { return m_launchAtLogin; }
    SwitchToggle* menuBarIconSwitch() const { return m_menuBarIcon; }
    SwitchToggle* dockIconSwitch() const { return m_dockIcon; }
    HoverPicker* launchPositionPicker() const { return m_launchPosition; }
    SwitchToggle* reverseScrollSwitch() const { return m_reverseScroll; }
    SwitchToggle* openAtLastSelectionSwitch() const { return m_openAtLastSelection; }
    SwitchToggle* openAtActiveAppsSwitch() const { return m_openAtActiveApps; }
    SwitchToggle* navigationSwitch() const { return m_navigation; }
    SwitchToggle* automaticChecksSwitch() const { return m_automaticChecks; }
    QLabel* versionLabel() const { return m_version; }
    QLabel* lastCheckLabel() const { return m_lastCheck; }
    GeneralButtonStyle* checkForUpdatesButton() const { return m_checkForUpdates; }
    GeneralButtonStyle* restoreDefaultsButton() const { return m_restoreDefaults; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildGeneralSection();
    void buildMenuSection();
    void buildUpdatesSection();
    void buildRestoreRow();
    // Shows the model's values in the controls without writing them back.
    void refresh();
    void refreshUpdates();
    void presentResetConfirmation();

    SettingsPageContext m_context;
    SettingsViewModel& m_settings;
    UpdateManaging& m_updates;
    const base::WallClock* m_clock;
    bool m_confirmationOpen = false;

    SwitchToggle* m_launchAtLogin = nullptr;
    SwitchToggle* m_menuBarIcon = nullptr;
    SwitchToggle* m_dockIcon = nullptr;
    HoverPicker* m_launchPosition = nullptr;
    SwitchToggle* m_reverseScroll = nullptr;
    SwitchToggle* m_openAtLastSelection = nullptr;
    SwitchToggle* m_openAtActiveApps = nullptr;
    SwitchToggle* m_navigation = nullptr;
    SwitchToggle* m_automaticChecks = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_lastCheck = nullptr;
    GeneralButtonStyle* m_checkForUpdates = nullptr;
    GeneralButtonStyle* m_restoreDefaults = nullptr;
};

} // namespace quorbi
