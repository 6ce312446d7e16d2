#pragma once

#include "viewmodels/SettingTab.h"

#include <QWidget>

#include <functional>

namespace quorbi {

class ConfigViewModel;
class DiscoveredApp;
struct SettingsPageContext;

// The frame of the five catalogue tabs (Apps, Folders, Files, Commands, Websites): it waits for
// the catalogue model, and for Websites also for the web-site repository, showing
// LoadingConfigurationView meanwhile; once they are there it shows the tab's own view, made by
// the given maker, with no inset or background of its own. The window builds the tab anew when
// the model arrives, so the choice is made once, at construction.
class ContentTabView : public QWidget {
    Q_OBJECT
public:
    // Makes the tab's view once it is ready; the context then holds what `isReady` asked for.
    using ContentMaker = std::function<QWidget*(const SettingsPageContext& context, QWidget* parent)>;

    // `tab` is one of the five catalogue tabs. An empty maker shows an empty view once ready.
    ContentTabView(SettingTab tab, const SettingsPageContext& context, const ContentMaker& makeContent,
                   QWidget* parent = nullptr);

    // Whether the catalogue tab `tab` has what its view needs.
    static bool isReady(SettingTab tab, const SettingsPageContext& context);
    // What picking an application in the Apps tab does: fills the slot the navigation context
    // holds as pending with the application (name, identifier, file path, icon); nothing when no
    // slot is pending. `model` must outlive the action.
    static std::function<void(const DiscoveredApp&)> appClickAction(ConfigViewModel& model);

    SettingTab tab() const { return m_tab; }
    bool isWaiting() const { return m_waiting; }
    // The view shown: the placeholder while waiting, else the tab's own.
    QWidget* content() const { return m_content; }

private:
    SettingTab m_tab;
    bool m_waiting = true;
    QWidget* m_content = nullptr;
};

} // namespace quorbi
