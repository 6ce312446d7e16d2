#pragma once

#include "viewmodels/SettingTab.h"

class QWidget;

namespace quorbi {

struct SettingsPageContext;

// The one switch from a sidebar tab to the page the detail pane shows under the header. A new
// page on every call: the pane builds the page anew on every selection, so a page's first
// showing is its appearance. Where a page needs a model or service the context lacks, the
// "Loading..." indicator stands in its place.
class SettingsTabFactory {
public:
    static inline const QString loadingText = QStringLiteral("Loading...");

    static QWidget* makePage(SettingTab tab, const SettingsPageContext& context, QWidget* parent);

    // Whether `tab` shows "Loading..." with this context: Shortcuts and Menus without the menus
    // model, Rings without the catalogue model, Logs without the diagnostics log service. The
    // catalogue tabs wait in a placeholder of their own instead (ContentTabView).
    static bool waitsForModel(SettingTab tab, const SettingsPageContext& context);
};

} // namespace quorbi
