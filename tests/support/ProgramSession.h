#pragma once

// The running program as a user has it, for end-to-end tests and benchmarks: a private home
// (data, configuration and a 0700 runtime folder inside), a session bus of its own with a tray
// watcher of the test's own, optionally a window manager, and the real `quorbi` on the test X
// server. Everything it starts it stops again, by process id.
#include "support/StatusNotifierWatcherStub.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class ProgramSession {
public:
    struct Window {
        quint64 id = 0;
        QRect frame; // absolute, as xwininfo reports it
        bool viewable = false;
        QString title;
        QString type; // the first _NET_WM_WINDOW_TYPE atom, e.g. "_NET_WM_WINDOW_TYPE_DIALOG"
    };

    // `display` is the test X server; `program` the path of the built `quorbi`.
    ProgramSession(QByteArray display, QString program);
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // Makes the private home and starts the bus with its watcher. Empty on success, otherwise
    // what went wrong.
    QString prepare();
    // Starts openbox with a configuration that binds no key.
    QString startWindowManager();

    const QString& home() const { return m_homePath; }
    QString dataFolder() const { return m_homePath + QStringLiteral("/data/quorbi"); }
    QString storePath() const { return dataFolder() + QStringLiteral("/default.store"); }
    const QString& busAddress() const { return m_busAddress; }
    QDBusConnection bus() const;
    StatusNotifierWatcherStub& watcher() { return *m_watcher; }

    // Starts one more instance of the program (the first one is program(0)).
    QProcess& launch();
    QProcess& program(int index = 0) { return *m_programs.at(std::size_t(index)); }
    qint64 programPid(int index = 0) { return program(index).processId(); }
    // What the program wrote to stdout and stderr so far.
    QByteArray output(int index = 0);
    // SIGTERM; true when it ended within the guard time. `status` receives its exit code.
    bool terminate(int index, int* status);

    // Runs an X client against the display; its stdout, or nothing when it failed.
    std::optional<QByteArray> x11Tool(const QString& tool, const QStringList& arguments) const;
    // The same, with what the client wrote to stderr put in `errors`.
    std::optional<QByteArray> x11Tool(const QString& tool, const QStringList& arguments, QByteArray* errors) const;
    bool xdotool(const QStringList& arguments) const { return x11Tool("xdotool", arguments).has_value(); }
    QPoint pointer() const;
    QSize screenSize() const;
    // The root's _NET_WORKAREA (its first desktop), or the whole screen without one.
    QRect availableArea() const;

    // The top-level windows of process `pid`, viewable or not.
    std::vector<Window> windowsOf(qint64 pid) const;
    // The viewable ring panel of `pid`: a viewable window that is neither a dialog nor the
    // settings window.
    std::optional<Window> ringPanel(qint64 pid) const;
    std::optional<Window> viewableDialog(qint64 pid) const;

    // Runs the test's event loop (the watcher answers through it) until `done` or the guard
    // time ends.
    static bool pumpUntil(const std::function<bool()>& done, int guardMs = 20000);

private:
    QByteArray m_display;
    QString m_program;
    QTemporaryDir m_home;
    QString m_homePath;
    QProcess m_bus;
    QString m_busAddress;
    QString m_busName;
    std::unique_ptr<StatusNotifierWatcherStub> m_watcher;
    QProcess m_windowManager;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    std::vector<QByteArray> m_outputs;
};
