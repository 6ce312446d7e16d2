#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

class SavedWebsite;

// What a website tile shows and drags: a copy of the saved site's identity, name, address,
// browser and picture. The icon type and emoji text stay with the record.
struct WebsiteItem {
    QUuid id;
    QString name;
    QString url;
    std::optional<QString> preferredBrowser;
    std::optional<QByteArray> iconData;

    static WebsiteItem of(const SavedWebsite& website);
};

} // namespace quorbi
