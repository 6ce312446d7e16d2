#pragma once

#include "model/Shortcut.h"
#include "services/AppLaunchServiceProtocol.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace quorbi {

// A launcher that records what it was asked to open and answers with `succeeds`.
class FakeAppLauncher final : public AppLaunchServiceProtocol {
public:
    struct Call {
        QString operation; // "runTerminalCommand", "openFolder", "openFile" or "launchApp"
        QString argument; // the command or path; the shortcut's name for launchApp
        std::optional<QString> terminalApp;
        QUuid shortcutId; // launchApp only
    };

    bool runTerminalCommand(const QString& command, const std::optional<QString>& terminalApp) override
    {
        return record({QStringLiteral("runTerminalCommand"), command, terminalApp, {}});
    }
    bool openFolder(const QString& path) override { return record({QStringLiteral("openFolder"), path, {}, {}}); }
    bool openFile(const QString& path) override { return record({QStringLiteral("openFile"), path, {}, {}}); }
    bool launchApp(const Shortcut& shortcut) override
    {
        return record({QStringLiteral("launchApp"), shortcut.name(), {}, shortcut.id()});
    }

    QList<Call> calls;
    bool succeeds = true;
    // Runs as each call is recorded, for tests that look at the state at that moment.
    std::function<void(const Call&)> onCall;

private:
    bool record(Call call)
    {
        calls.append(call);
        if (onCall)
            onCall(call);
        return succeeds;
    }
};

} // namespace quorbi
