/*
 * Runs a program end to end in a temporary home, with a D-Bus daemon of its own and a window
 * manager on the given display, and observes it from outside through X11 command-line tools. Call
 * prepare first, since it makes the folders and obtains the bus address that startWindowManager
 * and launch hand to their processes. Both setup steps return an empty string on success and a
 * reason on failure. The session owns the processes, their collected output and the bus
 * connection, and its destructor ends them.
 */
#include "support/ProgramSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, so a cut-off configuration is not used.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Ends a process we started: SIGTERM, then SIGKILL when it lingers.
void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    // Up to ten seconds are allowed for a normal exit and ten more after the kill. The second wait
    // also collects the ended process.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

// Reads the first whole number after a label, with spaces allowed between: "Width: 640" and the
// label "Width:" give 640. The label is escaped so its characters match literally. A missing label
// gives 0, which a caller cannot tell from a real zero.
int intAfter(const QByteArray& text, const char* label)
{
    const QRegularExpression pattern(QRegularExpression::escape(QString::fromLatin1(label))
                                     + QStringLiteral("\\s*(-?\\d+)"));
    const auto match = pattern.match(QString::fromLocal8Bit(text));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

ProgramSession::ProgramSession(QByteArray display, QString program)
    : m_display(std::move(display))
    , m_program(std::move(program))
    , m_home(QDir::tempPath() + QStringLiteral("/quorbi-e2e-XXXXXX"))
    , m_homePath(m_home.path())
{
}

ProgramSession::~ProgramSession()
{
    // Programs stop first, while the window manager and bus they use still run; the bus daemon
    // goes last.
    for (auto& program : m_programs)
        stopProcess(*program);
    stopProcess(m_windowManager);
    // The watcher exists only if prepare got as far as a bus connection. It is unregistered before
    // it is destroyed, so no call from the bus can reach a dead object.
    if (m_watcher) {
        QDBusConnection connection = bus();
        connection.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        m_watcher.reset();
        QDBusConnection::disconnectFromBus(m_busName);
    }
    stopProcess(m_bus);
}

QString ProgramSession::prepare()
{
    if (!m_home.isValid())
        return QStringLiteral("no temporary home");
    // The runtime folder serves as XDG_RUNTIME_DIR, which has to be closed to other users, hence
    // its mode below.
    for (const char* folder : {"data", "config", "cache", "runtime"}) {
        if (!QDir().mkpath(m_homePath + u'/' + QLatin1StringView(folder)))
            return QStringLiteral("cannot make %1").arg(QLatin1StringView(folder));
    }
    ::chmod(QFile::encodeName(m_homePath + QStringLiteral("/runtime")).constData(), 0700);

    // The bus of the test alone, with no service folders: nothing installed is started on demand.
    const QString config = m_homePath + QStringLiteral("/session-bus.conf");
    // With unix:dir the daemon makes a socket under a name of its own choice in the runtime
    // folder, so the address is known only once it prints it. The open policy lets the test and
    // the program own names and call each other freely.
    const QByteArray busConfig =
        QByteArrayLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig>\n  <type>session</type>\n  <listen>unix:dir=")
        + QFile::encodeName(m_homePath + QStringLiteral("/runtime"))
        + QByteArrayLiteral("</listen>\n  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
                            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                            "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
    if (!writeFile(config, busConfig))
        return QStringLiteral("cannot write the bus configuration");
    m_bus.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking, the daemon stays the child process that the destructor can stop. The
    // address goes to standard output, where the loop below reads it.
    m_bus.setArguments(
        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    m_bus.start();
    if (!m_bus.waitForStarted(10000))
        return QStringLiteral("dbus-daemon did not start");
    QDeadlineTimer deadline(10000);
    QByteArray line;
    // The address may come late or in pieces, so reading goes on until a line break or the
    // ten-second limit.
    while (!line.contains('\n') && !deadline.hasExpired()) {
        m_bus.waitForReadyRead(100);
        line += m_bus.readAllStandardOutput();
    }
    m_busAddress = QString::fromLocal8Bit(line.trimmed());
    if (m_busAddress.isEmpty())
        return QStringLiteral("dbus-daemon did not say where it listens: ") + m_bus.readAllStandardError();

    // Qt keeps connections in a table for the whole process, so the name includes this object's
    // address to differ from other live sessions. The same name lets bus() find the connection
    // again.
    m_busName = QStringLiteral("quorbi-e2e-") + QString::number(quintptr(this));
    QDBusConnection connection = QDBusConnection::connectToBus(m_busAddress, m_busName);
    if (!connection.isConnected())
        return QStringLiteral("cannot connect to the private bus: ") + connection.lastError().message();
    // Published before a program is launched, so one that looks for a tray watcher at its start
    // finds it.
    m_watcher = std::make_unique<StatusNotifierWatcherStub>();
    if (!m_watcher->publish(connection))
        return QStringLiteral("cannot publish the watcher: ") + connection.lastError().message();
    return {};
}

QString ProgramSession::startWindowManager()
{
    // The stock configuration binds Alt+Space (and more) itself.
    const QString config = m_homePath + QStringLiteral("/openbox-rc.xml");
    // Empty keyboard and mouse sections leave the window manager without bindings, so it does not
    // take shortcuts the program wants to grab.
    const QByteArray rc = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                            "  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>\n"
                                            "  <desktops><number>1</number></desktops>\n"
                                            "  <keyboard></keyboard>\n"
                                            "  <mouse></mouse>\n"
                                            "</openbox_config>\n");
    if (!writeFile(config, rc))
        return QStringLiteral("cannot write the openbox configuration");
    // The window manager inherits the test's whole environment with a few values replaced, unlike
    // a launched program, which gets a short list.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(m_display));
    environment.insert(QStringLiteral("HOME"), m_homePath);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_homePath + QStringLiteral("/config"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setProgram(QStringLiteral("openbox"));
    m_windowManager.setArguments({QStringLiteral("--config-file"), config, QStringLiteral("--sm-disable")});
    m_windowManager.start();
    if (!m_windowManager.waitForStarted(10000))
        return QStringLiteral("openbox did not start");
    // Managing once the root names a check window that is openbox's (another test may have
    // left a check window of its own on the root).
    const bool managing = pumpUntil([this] {
        // The reply holds text like "window id # 0x400001". Until the property exists there is no
        // match, and the next round asks again.
        const auto root =
            x11Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        const QRegularExpression id(QStringLiteral("window id # (0x[0-9a-fA-F]+)"));
        const auto match = id.match(root ? QString::fromLatin1(*root) : QString());
        if (!match.hasMatch())
            return false;
        // The check window carries the window manager's name, which tells openbox's from a
        // leftover one.
        const auto name = x11Tool(QStringLiteral("xprop"),
                                  {QStringLiteral("-id"), match.captured(1), QStringLiteral("_NET_WM_NAME")});
        return name && name->contains("Openbox");
    });
    return managing ? QString() : QStringLiteral("openbox did not take the screen");
}

QDBusConnection ProgramSession::bus() const
{
    // This is a handle to the connection made in prepare; before that it is not connected.
    return QDBusConnection(m_busName);
}

QProcess& ProgramSession::launch()
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    // The environment starts empty and takes over just these variables, where set, so the desktop
    // settings of whoever runs the tests cannot change the program's behaviour. The sanitizer
    // options stay so that instrumented builds behave as configured.
    for (const char* kept : {"PATH", "LANG", "LC_ALL", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TZ"}) {
        if (system.contains(QLatin1StringView(kept)))
            environment.insert(QLatin1StringView(kept), system.value(QLatin1StringView(kept)));
    }
    environment.insert(QStringLiteral("HOME"), m_homePath);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_homePath + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_homePath + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_homePath + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_homePath + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(m_display));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process->setProcessEnvironment(environment);
    // Standard error joins standard output, so output() gets both from one read.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setProgram(m_program);
    process->start();
    // A failed start is not reported here; the caller sees it in the state of the returned
    // process.
    process->waitForStarted(10000);
    // Programs and outputs grow together, so one index fits both. The process lives on the heap,
    // so the returned reference stays valid when more programs are launched.
    m_programs.push_back(std::move(process));
    m_outputs.emplace_back();
    return *m_programs.back();
}

QByteArray ProgramSession::output(int index)
{
    // Reading empties the process's buffer, so the text is collected here and each call returns
    // everything since the launch.
    m_outputs.at(std::size_t(index)) += program(index).readAll();
    return m_outputs.at(std::size_t(index));
}

bool ProgramSession::terminate(int index, int* status)
{
    QProcess& process = program(index);
    if (process.state() != QProcess::NotRunning)
        ::kill(pid_t(process.processId()), SIGTERM);
    // The state is checked first because waitForFinished returns false for a process that has
    // already ended.
    const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(20000);
    // Collects what the program wrote while shutting down.
    output(index);
    // A program killed by a signal has no exit code of its own and is reported as -1.
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return ended;
}

std::optional<QByteArray> ProgramSession::x11Tool(const QString& tool, const QStringList& arguments) const
{
    return x11Tool(tool, arguments, nullptr);
}

std::optional<QByteArray> ProgramSession::x11Tool(const QString& tool, const QStringList& arguments,
                                                  QByteArray* errors) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(m_display));
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    const bool finished = process.waitForFinished(20000);
    // Errors are handed over before the result is judged, so a caller can learn why a tool failed.
    if (errors)
        *errors = process.readAllStandardError();
    // A tool that cannot start, runs past twenty seconds, crashes or exits with another code than
    // 0 gives nothing, so callers need a single check.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QPoint ProgramSession::pointer() const
{
    const auto shell =
        x11Tool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    if (!shell)
        return {};
    // The tool prints lines such as "X=512" and "Y=300", which become the point (512, 300).
    return {intAfter(*shell, "X="), intAfter(*shell, "Y=")};
}

QRect ProgramSession::availableArea() const
{
    const QSize screen = screenSize();
    const auto property = x11Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    // The property lists four numbers per desktop, and the first four are used: "= 0, 27, 1920,
    // 1053" becomes a 1920 by 1053 area starting 27 pixels down. Without the property the whole
    // screen counts as available.
    const QRegularExpression area(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const auto match = area.match(property ? QString::fromLatin1(*property) : QString());
    if (!match.hasMatch())
        return QRect(QPoint(0, 0), screen);
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
}

QSize ProgramSession::screenSize() const
{
    const auto geometry = x11Tool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    if (!geometry)
        return {};
    // "1920 1080" becomes that size; a reply without exactly two parts gives an invalid size.
    const QList<QByteArray> parts = geometry->trimmed().split(' ');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

std::vector<ProgramSession::Window> ProgramSession::windowsOf(qint64 pid) const
{
    std::vector<Window> windows;
    // The search reads every window on the display; one that goes away meanwhile (a menu of the
    // program closing) ends it with an X error that says nothing of the program's own windows,
    // so it looks again. Finding none ends it without one.
    std::optional<QByteArray> ids;
    for (int attempt = 0; attempt < 5 && !ids; ++attempt) {
        QByteArray errors;
        ids = x11Tool(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)}, &errors);
        if (!ids && !errors.contains("X Error"))
            break;
    }
    if (!ids)
        return windows;
    for (const QByteArray& line : ids->split('\n')) {
        bool ok = false;
        const quint64 id = line.trimmed().toULongLong(&ok);
        // The empty piece after the last line break is no number and is skipped here.
        if (!ok)
            continue;
        // The search prints decimal ids, so 4194305 becomes 0x400001 for the other tools.
        const QString hex = QStringLiteral("0x") + QString::number(id, 16);
        const auto info = x11Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex});
        // A window that closed since the search is left out rather than failing the whole list.
        if (!info)
            continue;
        Window window;
        window.id = id;
        window.frame = QRect(intAfter(*info, "Absolute upper-left X:"), intAfter(*info, "Absolute upper-left Y:"),
                             intAfter(*info, "Width:"), intAfter(*info, "Height:"));
        window.viewable = info->contains("Map State: IsViewable");
        if (const auto name =
                x11Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), hex, QStringLiteral("_NET_WM_NAME")})) {
            const QString text = QString::fromUtf8(*name);
            // The title stands in quotes after the property name. Cutting from the first quote to
            // the last keeps quotes inside the title; a window without the property keeps an empty
            // title.
            const qsizetype quote = text.indexOf(u'"');
            if (quote >= 0)
                window.title = text.mid(quote + 1, text.lastIndexOf(u'"') - quote - 1);
        }
        if (const auto type =
                x11Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), hex, QStringLiteral("_NET_WM_WINDOW_TYPE")})) {
            // The property's own name in the output is followed by a bracket, not an underscore,
            // so it does not match. The first type listed is taken.
            const QRegularExpression atom(QStringLiteral("(_NET_WM_WINDOW_TYPE_[A-Z_]+)"));
            const auto match = atom.match(QString::fromLatin1(*type));
            if (match.hasMatch())
                window.type = match.captured(1);
        }
        windows.push_back(window);
    }
    return windows;
}

std::optional<ProgramSession::Window> ProgramSession::ringPanel(qint64 pid) const
{
    for (const Window& window : windowsOf(pid)) {
        // The panel is found by exclusion: a visible window that is neither a dialog nor the
        // settings window. The width test passes over helper windows one pixel wide.
        if (window.viewable && window.type != QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")
            && window.title != QStringLiteral("Quorbi Settings") && window.frame.width() > 1)
            return window;
    }
    return std::nullopt;
}

std::optional<ProgramSession::Window> ProgramSession::viewableDialog(qint64 pid) const
{
    for (const Window& window : windowsOf(pid)) {
        if (window.viewable && window.type == QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"))
            return window;
    }
    return std::nullopt;
}

// Waits for a condition while events keep being handled, which the watcher needs to answer calls
// on the bus. The condition is tested before the deadline, so one that already holds succeeds even
// with no time allowed. A slow condition is not interrupted and can outlast the guard.
bool ProgramSession::pumpUntil(const std::function<bool()>& done, int guardMs)
{
    QDeadlineTimer deadline(guardMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Wakes for the first event, so what the watcher records is stamped when it arrives.
        QEventLoop loop;
        // Ends the wait after 20 ms even if no event comes, so conditions that ask outside tools
        // are tested again. The timer is tied to the loop and cannot fire after it is gone.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
