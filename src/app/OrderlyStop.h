#pragma once

#include <QString>

namespace quorbi {

// The way out when the program cannot go on: the message goes to the log and, after the log's
// own queued lines, to standard error; the caller then returns the status from main.
class OrderlyStop {
public:
    // Writes `message` and returns the failure status to exit with.
    static int stop(const QString& message);
};

} // namespace quorbi
