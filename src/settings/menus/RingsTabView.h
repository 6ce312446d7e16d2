#pragma once

#include "components/SettingsPage.h"
#include "model/Ring.h"
#include "settings/SettingsPageContext.h"
#include "settings/menus/RingEditorPanel.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLabel;

namespace quorbi {

class FilledPanel;
class SettingsCard;
class SliderRow;

// The Rings page: the tightness of the whole menu, a banner naming the menu being edited when it
// is not the main one, and the ring editor over the catalogue model's rings. The page keeps no
// copy of any value: the tightness goes to the settings model (stored by its automatic save),
// every ring edit straight to the catalogue model, which stores it at once. The editor is made
// anew only when its identity changes (ring ids in order, the window's update flag), so its own
// state (a pending delete confirmation, its sliders) survives edits of capacity, angle, spacing
// and scale. Needs the context's catalogue model. GUI thread.
class RingsTabView : public SettingsPage {
    Q_OBJECT
public:
    explicit RingsTabView(const SettingsPageContext& context, QWidget* parent = nullptr);
    ~RingsTabView() override;

    // The window's update flag: flipping it makes the editor anew.
    void setUpdateTrigger(bool updateTrigger);
    bool updateTrigger() const { return m_updateTrigger; }

    // The editor's identity: a hash of the ring ids in order, "-", then "true" or "false".
    static QString editorIdentity(const std::vector<std::shared_ptr<Ring>>& rings, bool updateTrigger);
    QString currentEditorIdentity() const { return m_editorIdentity; }

    SliderRow* tightnessSlider() const { return m_tightness; }
    FilledPanel* menuBanner() const { return m_banner; }
    QLabel* bannerLabel() const { return m_bannerLabel; }
    RingEditorPanel* editor() const { return m_editor; }

private:
    void buildMenuSize();
    void buildBanner();
    void refresh();
    void refreshBanner();
    void refreshEditor();
    RingEditorPanel* makeEditor();
    RingEditorPanel::Content content() const;

    SettingsPageContext m_context;
    SettingsViewModel& m_settings;
    ConfigViewModel& m_catalogue;
    bool m_updateTrigger = false;
    QString m_editorIdentity;

    SliderRow* m_tightness = nullptr;
    FilledPanel* m_banner = nullptr;
    QLabel* m_bannerLabel = nullptr;
    SettingsCard* m_editorCard = nullptr;
    QPointer<RingEditorPanel> m_editor;
};

} // namespace quorbi
