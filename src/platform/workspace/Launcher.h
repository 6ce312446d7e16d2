#pragma once

#include "base/Result.h"
#include "platform/workspace/DesktopEntry.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorbi::workspace {

// Starts programs and opens addresses the way the desktop does, on the GUI thread. Every route
// hands the program an argument vector, never a shell line, and an environment without the
// variables in `withheldVariables` (our own process keeps them).
class Launcher {
public:
    using Outcome = base::Result<void, QString>;

    // Variables that carry our secrets: the release-notes database address with its password.
    static const QStringList withheldVariables;

    // This process's environment less `withheldVariables`.
    static QProcessEnvironment launchEnvironment();

    // Starts the entry's application without files. The answer is the platform's, at once.
    Outcome launch(const DesktopEntry& entry) const;

    // Opens the address (a file:// address included) with its default handler; an error when
    // there is none or it could not be started.
    Outcome openUri(const QString& uri) const;

    // Opens the addresses with the entry's application. The request is made at once; a
    // failure found later reaches `onFailure` on the GUI thread through the GLib main context
    // (which Qt's event dispatcher runs), unless `receiver` is gone by then.
    Outcome openUrisWith(const DesktopEntry& entry, const QStringList& uris, QObject* receiver,
                         std::function<void(const QString& error)> onFailure) const;

    // Starts arguments[0] (a path, or a name looked up on $PATH) with the rest as its
    // arguments, detached from us.
    Outcome startProgram(const QStringList& arguments) const;
};

} // namespace quorbi::workspace
