#pragma once

// The test X server with the programs a desktop runs on it: a window manager (openbox, with a
// configuration of our own that binds no keys), a compositor (xcompmgr) and client programs
// whose windows the tests look at. Every program started here is stopped again, by its own
// process, when the test ends.
#include "e2e/X11Session.h"
#include "platform/x11/EwmhAtoms.h"
#include "platform/x11/WindowProperty.h"

#include <QProcess>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class DesktopSession : public X11Session {
protected:
    void SetUp() override
    {
        X11Session::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        atoms = quorbi::x11::EwmhAtoms::intern(connection->connection(), connection->screenNumber());
    }

    void TearDown() override
    {
        // Newest first: clients go before the window manager that manages them.
        while (!processes.empty()) {
            stop(processes.back().get());
            processes.pop_back();
        }
    }

    QProcess* start(const QString& program, const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));
        // The test's own data folders leave out the system's, where openbox finds its themes.
        environment.remove(QStringLiteral("XDG_DATA_DIRS"));
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        if (!process->waitForStarted(20000)) {
            ADD_FAILURE() << program.toStdString() << " did not start";
            return nullptr;
        }
        processes.push_back(std::move(process));
        return processes.back().get();
    }

    // Ends one program started here, by its process id, and waits for it.
    void stop(QProcess* process)
    {
        if (!process || process->state() == QProcess::NotRunning)
            return;
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

    void startWindowManager()
    {
        windowManager = start(QStringLiteral("openbox"),
                              {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"),
                               QStringLiteral(QUORBI_FIXTURES_DIR "/openbox/rc.xml")});
        ASSERT_TRUE(windowManager);
        ASSERT_TRUE(pumpUntil([&] { return ewmhWindowManager().has_value(); })) << "openbox did not start";
        // openbox announces itself before it has finished starting, and a window mapped in
        // between may never be managed: a first window that is managed shows it is ready. (A
        // guard against a start-up window, not a timing assumption.)
        bool ready = false;
        for (int attempt = 0; attempt < 5 && !ready; ++attempt) {
            QProcess* probe = nullptr;
            const xcb_window_t window = startClient({"--class", "probe,Probe"}, &probe);
            ASSERT_NE(window, XCB_WINDOW_NONE);
            ready = waitFor([&] { return isManaged(window); }, 2000);
            stop(probe);
            ASSERT_TRUE(pumpUntil([&] { return !isManaged(window); }));
        }
        ASSERT_TRUE(ready) << "openbox manages no window";
    }

    void stopWindowManager()
    {
        stop(windowManager);
        windowManager = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return !ewmhWindowManager().has_value(); }));
    }

    // pumpUntil with a deadline of its own.
    bool waitFor(const std::function<bool()>& done, int milliseconds)
    {
        QDeadlineTimer deadline(milliseconds);
        while (!done() && !deadline.hasExpired()) {
            connection->sync();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return done();
    }

    std::optional<xcb_window_t> ewmhWindowManager()
    {
        return quorbi::x11::WindowProperty::ewmhWindowManager(connection->connection(), connection->root(), atoms);
    }

    // Starts the window client of this folder (see WindowClient.cpp) and waits until its
    // windows are mapped; the id of its first window.
    xcb_window_t startClient(const QStringList& arguments, QProcess** started = nullptr)
    {
        QProcess* process = start(QStringLiteral(QUORBI_WINDOW_CLIENT), arguments);
        if (!process)
            return XCB_WINDOW_NONE;
        if (started)
            *started = process;
        if (!process->waitForReadyRead(20000)) {
            ADD_FAILURE() << "the window client did not get ready: " << process->readAllStandardError().toStdString();
            return XCB_WINDOW_NONE;
        }
        const QList<QByteArray> words = process->readLine().trimmed().split(' ');
        return words.size() == 2 && words[0] == "ready" ? words[1].toUInt() : xcb_window_t{XCB_WINDOW_NONE};
    }

    std::vector<xcb_window_t> clientList() { return windowsOf(connection->root(), atoms.netClientList); }

    std::vector<xcb_window_t> windowsOf(xcb_window_t window, xcb_atom_t property)
    {
        using quorbi::x11::WindowProperty;
        const auto reply = WindowProperty::wait(connection->connection(),
                                                WindowProperty::request(connection->connection(), window, property));
        const auto values = WindowProperty::values32(reply.get(), XCB_ATOM_WINDOW);
        return std::vector<xcb_window_t>(values.begin(), values.end());
    }

    bool isManaged(xcb_window_t window)
    {
        const auto clients = clientList();
        return std::find(clients.begin(), clients.end(), window) != clients.end();
    }

    // What xprop prints for these properties of the window, one "NAME(TYPE) = value" a line.
    QString xprop(xcb_window_t window, const QStringList& properties)
    {
        QProcess process;
        process.start(QStringLiteral("xprop"),
                      QStringList{"-display", QString::fromLocal8Bit(display), "-id", QString::number(window)}
                          + properties);
        if (!process.waitForFinished(20000))
            return {};
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    quorbi::x11::EwmhAtoms atoms;
    QProcess* windowManager = nullptr;
    std::vector<std::unique_ptr<QProcess>> processes;
};
