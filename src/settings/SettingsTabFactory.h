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
    static QWidget* makePage(SettingTab tab, const SettingsPageContext& context, QWidget* parent);
};

} // namespace quorbi
