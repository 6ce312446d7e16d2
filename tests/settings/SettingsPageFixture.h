#pragma once

// A settings page over the real models: the settings model of the view-model tests over a real
// store in the private home folder, a catalogue model and a menus model on the same store, and
// the page context the settings window would hand a page, with scripted alerts, answerable file
// dialogs, a manual scheduler and an animation engine on a fake clock.
#include "viewmodels/ViewModelFixture.h"

#include "components/AnimationEngine.h"
#include "settings/SettingsPageContext.h"
#include "viewmodels/MenusViewModel.h"

#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/ScriptedAlertPresenter.h"

#include <QWidget>

#include <memory>

class SettingsPageTest : public SettingsModelTest {
protected:
    // The context with the settings model and, once made, the catalogue and menus models.
    quorbi::SettingsPageContext pageContext()
    {
        quorbi::SettingsPageContext made;
        made.settings = &model();
        made.catalogue = m_catalogue.get();
        made.menus = m_menus.get();
        made.savedWebsiteRepository = savedWebsiteRepository.get();
        made.savedFileRepository = savedFileRepository.get();
        made.savedTerminalCommandRepository = savedTerminalCommandRepository.get();
        made.updateManager = &updates;
        made.iconCache = &iconCache;
        made.alerts = &alerts;
        made.fileDialogs = &fileDialogs;
        made.scheduler = &scheduler;
        made.animations = &animations;
        made.clock = &clock;
        made.onHotkeyRecordingStarted = [this] { events << QStringLiteral("recordingStarted"); };
        made.onHotkeyRecordingEnded = [this] { events << QStringLiteral("recordingEnded"); };
        made.settingsWindow = [this] { return window.get(); };
        made.hasUnsavedHotkeyChanges = [this] { return unsavedHotkeyChanges; };
        made.setHasUnsavedHotkeyChanges = [this](bool value) { unsavedHotkeyChanges = value; };
        return made;
    }

    quorbi::ConfigViewModel& catalogue()
    {
        if (!m_catalogue)
            m_catalogue = makeCatalogue();
        return *m_catalogue;
    }
    quorbi::MenusViewModel& menus()
    {
        if (!m_menus)
            m_menus = std::make_unique<quorbi::MenusViewModel>(*menuRepository, *ringRepository, *shortcutRepository,
                                                               *settingsRepository);
        return *m_menus;
    }

    // Moves the animation clock on and lets the engine step.
    void advanceAnimations(double seconds)
    {
        clock.advance(seconds);
        animations.tick();
    }

    quorbi::FakeClock clock;
    quorbi::AnimationEngine animations{clock};
    ScriptedAlertPresenter alerts;
    FakeFileDialogs fileDialogs;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    bool unsavedHotkeyChanges = false;

private:
    std::unique_ptr<quorbi::ConfigViewModel> m_catalogue;
    std::unique_ptr<quorbi::MenusViewModel> m_menus;
};
