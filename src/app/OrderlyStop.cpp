#include "app/OrderlyStop.h"

#include "platform/log/StderrWriter.h"
#include "shared/AppLogger.h"

#include <cstdio>
#include <cstdlib>

namespace quorbi {

int OrderlyStop::stop(const QString& message)
{
    AppLogger::app().fault("%s", message);
    // The log's own lines go first, so the message is the last thing on the terminal.
    log::StderrWriter::shared().flush();
    const QByteArray text = message.toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
    return EXIT_FAILURE;
}

} // namespace quorbi
