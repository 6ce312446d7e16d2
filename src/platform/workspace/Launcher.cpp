/*
 * Starts applications and opens addresses along two routes. An entry with a desktop file, or an
 * address on its own, goes through GIO with a launch context; an entry without a file has its
 * command split into arguments for startProgram, which uses QProcess. Both routes drop the
 * withheld variables from the child's environment. Errors found at once come back as the Outcome,
 * while openUrisWith on the GIO route also leaves a PendingOpen on the heap, which openFinished
 * takes over when GIO reports the result.
 */
#include "platform/workspace/Launcher.h"

#include "platform/workspace/ExecLine.h"
#include "platform/workspace/Gio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <optional>

namespace quorbi::workspace {

// Both routes read their names from this list, so a variable added here is withheld from GIO
// launches and from startProgram alike.
const QStringList Launcher::withheldVariables{QStringLiteral("DATABASE_URL")};

namespace {

GObjectPtr<GAppLaunchContext> makeLaunchContext()
{
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    for (const QString& name : Launcher::withheldVariables)
        g_app_launch_context_unsetenv(context.get(), name.toUtf8().constData());
    return context;
}

GObjectPtr<GAppInfo> appInfoFor(const DesktopEntry& entry)
{
    // Null when GIO cannot load the file as an application; the cast lets null through and callers
    // test for it.
    return GObjectPtr<GAppInfo>(
        G_APP_INFO(g_desktop_app_info_new_from_filename(QFile::encodeName(entry.filePath).constData())));
}

struct PendingOpen {
    // A null QPointer alone cannot tell a receiver that was destroyed from one that was not given;
    // without a receiver the failure is still reported.
    bool hasReceiver = false;
    QPointer<QObject> receiver;
    std::function<void(const QString&)> onFailure;
};

// A relative address such as "--flag" would reach the program as one of its options.
std::optional<QString> readsAsOption(const QStringList& uris)
{
    for (const QString& uri : uris) {
        if (uri.startsWith(u'-'))
            return uri;
    }
    return std::nullopt;
}

void openFinished(GObject* source, GAsyncResult* result, gpointer data)
{
    // Takes ownership first, so that the request is freed on each return below, success included.
    std::unique_ptr<PendingOpen> pending(static_cast<PendingOpen*>(data));
    GError* raw = nullptr;
    if (g_app_info_launch_uris_finish(G_APP_INFO(source), result, &raw))
        return;
    GErrorPtr error(raw);
    if (pending->hasReceiver && !pending->receiver)
        return;
    if (pending->onFailure)
        pending->onFailure(errorText(error.get()));
}

} // namespace

QProcessEnvironment Launcher::launchEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : withheldVariables)
        environment.remove(name);
    return environment;
}

Launcher::Outcome Launcher::launch(const DesktopEntry& entry) const
{
    if (!entry.hasFile()) {
        const auto arguments = ExecLine::split(entry.exec);
        if (!arguments)
            return QStringLiteral("The entry %1 has no command to run").arg(entry.id);
        return startProgram(*arguments);
    }
    const auto info = appInfoFor(entry);
    if (!info)
        return QStringLiteral("Cannot read the desktop entry %1").arg(entry.filePath);
    const auto context = makeLaunchContext();
    GError* raw = nullptr;
    if (!g_app_info_launch(info.get(), nullptr, context.get(), &raw)) {
        GErrorPtr error(raw);
        return errorText(error.get());
    }
    return {};
}

Launcher::Outcome Launcher::openUri(const QString& uri) const
{
    if (readsAsOption({uri}))
        return QStringLiteral("Not an address: %1").arg(uri);
    const auto context = makeLaunchContext();
    GError* raw = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.toUtf8().constData(), context.get(), &raw)) {
        GErrorPtr error(raw);
        // GIO's own text is preferred; the general message covers a failure that comes without an
        // error.
        return error ? errorText(error.get()) : QStringLiteral("No application opens %1").arg(uri);
    }
    return {};
}

Launcher::Outcome Launcher::openUrisWith(const DesktopEntry& entry, const QStringList& uris, QObject* receiver,
                                         std::function<void(const QString& error)> onFailure) const
{
    // One such address refuses the whole request before anything is started.
    if (const auto option = readsAsOption(uris))
        return QStringLiteral("Not an address: %1").arg(*option);
    if (!entry.hasFile()) {
        auto arguments = ExecLine::split(entry.exec);
        if (!arguments)
            return QStringLiteral("The entry %1 has no command to run").arg(entry.id);
        *arguments << uris;
        // The addresses follow the command's own arguments: "viewer --new" with a and b runs
        // viewer, --new, a, b. A failure on this route is in the returned Outcome, and `onFailure`
        // is not called.
        return startProgram(*arguments);
    }
    const auto info = appInfoFor(entry);
    if (!info)
        return QStringLiteral("Cannot read the desktop entry %1").arg(entry.filePath);

    GList* list = nullptr;
    // Each string is duplicated because the temporary QByteArray dies at the end of the statement.
    for (const QString& uri : uris)
        list = g_list_append(list, g_strdup(uri.toUtf8().constData()));
    // Released by openFinished, not here; `onFailure` is moved into it and is empty from then on.
    auto* pending = new PendingOpen{receiver != nullptr, receiver, std::move(onFailure)};
    const auto context = makeLaunchContext();
    g_app_info_launch_uris_async(info.get(), list, context.get(), nullptr, openFinished, pending);
    // The launch call does not take over the list, so its nodes and strings are both freed here.
    g_list_free_full(list, g_free);
    return {};
}

Launcher::Outcome Launcher::startProgram(const QStringList& arguments) const
{
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return QStringLiteral("No program to start");
    QString program = arguments.first();
    if (!QDir::isAbsolutePath(program)) {
        // A relative path such as "bin/tool" is refused, as its meaning would depend on the
        // working directory; a bare "tool" is looked up on $PATH.
        if (program.contains(u'/'))
            return QStringLiteral("Program not found: %1").arg(program);
        program = QStandardPaths::findExecutable(program);
        // `program` is empty by now, so the message takes the name from `arguments`.
        if (program.isEmpty())
            return QStringLiteral("Program not found: %1").arg(arguments.first());
    } else if (!QFileInfo(program).isExecutable()) {
        return QStringLiteral("Program not found: %1").arg(program);
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments.mid(1));
    process.setProcessEnvironment(launchEnvironment());
    // The member form is needed: it uses the environment set above, and the child goes on running
    // after `process` is destroyed on return.
    if (!process.startDetached())
        return process.errorString();
    return {};
}

} // namespace quorbi::workspace
