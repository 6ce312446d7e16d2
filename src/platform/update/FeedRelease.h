#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace quorbi::update {

// One release offered by the update feed.
struct FeedRelease {
    // Dotted and numeric; compared with the program's version.
    QString version;
    // What the user is shown, e.g. "2.1 (beta)".
    QString displayVersion;
    QString notes;
    // An https address.
    QUrl url;
    // The SHA-256 of the download, 32 bytes.
    QByteArray sha256;
    qint64 length = 0;
};

} // namespace quorbi::update
