#pragma once

#include "viewmodels/SettingTab.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace quorbi {

// One setting or feature the sidebar's search finds: its name, the further words that find it
// (lower case), the tab that holds it and the section heading there (none for a whole tab or a
// control outside the titled sections).
struct SettingsSearchEntry {
    QUuid id; // made when the table is built, stable for the life of the process
    QString label;
    QStringList keywords;
    SettingTab tab = SettingTab::general;
    std::optional<QString> section;
};

// The 43 entries, in the order results are listed; built on the first call.
const std::vector<SettingsSearchEntry>& allSearchEntries();

// The label, the keywords, the tab's title and the section, joined by blanks and lower-cased.
QString searchableText(const SettingsSearchEntry& entry);

// The entries, in table order, whose searchable text holds every blank-separated word of the
// query (blanks and tabs around it dropped, lower-cased); none for a query of blanks and tabs.
std::vector<SettingsSearchEntry> filterSettingsSearch(const QString& query);

} // namespace quorbi
