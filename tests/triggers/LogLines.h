#pragma once

// Reads back what the program logged under "com.quorbi.app" since the fixture started.
#include "platform/log/LogStore.h"

#include <QDateTime>
#include <QStringList>

class LogLines {
public:
    LogLines() { quorbi::log::LogStore::shared().clear(); }

    // "category|message" for every entry, oldest first.
    QStringList all() const
    {
        QStringList lines;
        for (const auto& entry : quorbi::log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime()))
            lines << entry.category + u'|' + entry.message;
        return lines;
    }
};
