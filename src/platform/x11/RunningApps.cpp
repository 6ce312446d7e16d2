#include "platform/x11/RunningApps.h"

#include "base/Scheduler.h"
#include "platform/x11/XConnection.h"

namespace quorbi::x11 {

RunningApps::RunningApps(XConnection* connection, workspace::AppResolver resolver, base::Scheduler& scheduler,
                         QObject* parent)
    : RunningAppsSource(parent)
    , m_connection(connection)
    , m_resolver(std::move(resolver))
    , m_scheduler(scheduler)
{
}

RunningApps::~RunningApps() = default;

void RunningApps::refresh()
{
}

} // namespace quorbi::x11
