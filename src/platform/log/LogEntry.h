#pragma once

#include "platform/log/LogLevel.h"

#include <QDateTime>
#include <QString>

namespace quorbi::log {

// One composed log line as the log store keeps it.
struct LogEntry {
    QDateTime date;
    LogLevel level = LogLevel::Info;
    QString subsystem;
    QString category;
    QString message;
};

} // namespace quorbi::log
