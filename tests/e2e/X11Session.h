#pragma once

// A connection to the test X server (Xvfb, named by QUORBI_TEST_DISPLAY) and ways to drive it:
// xdotool for typing and clicking as a user would, and a round trip that makes sure every event
// those generated has reached our listeners before a test looks.
#include "platform/log/LogStore.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XcbXkb.h"
#include "support/TestServices.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

class X11Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = qgetenv("QUORBI_TEST_DISPLAY");
        QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
        keepServerFromResetting();
        connection = quorbi::x11::XConnection::open(display);
        if (!connection) {
            const auto entries = quorbi::log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime());
            FAIL() << "cannot open " << display.constData() << ": "
                   << (entries.empty() ? std::string("(nothing logged)") : entries.back().message.toStdString());
        }
    }

    // An X server without -noreset starts afresh whenever its last client leaves, dropping any
    // connection that arrives meanwhile and forgetting what xset and xmodmap changed. One
    // connection held for the whole test program keeps it from ever being without a client.
    void keepServerFromResetting()
    {
        static xcb_connection_t* keeper = nullptr;
        if (keeper)
            return;
        // A reset may already be under way when the program starts: a refused first connection
        // is tried again for a while (a guard against that window, not a timing assumption).
        QDeadlineTimer deadline(5000);
        do {
            keeper = xcb_connect(display.constData(), nullptr);
            if (xcb_connection_has_error(keeper) == 0)
                return;
            xcb_disconnect(keeper);
            keeper = nullptr;
            QThread::msleep(20);
        } while (!deadline.hasExpired());
    }

    // Runs an X client program against the test display; fails the test when it fails.
    void run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(20000)) << program.toStdString() << " did not finish";
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                         << process.readAllStandardError().toStdString();
    }

    void xdotool(const QStringList& arguments) { run(QStringLiteral("xdotool"), arguments); }

    // The core keyboard's locked modifiers (Caps Lock, Num Lock, ...) as an X core mask.
    std::uint8_t lockedModifiers()
    {
        xcb_connection_t* c = connection->connection();
        xcb_xkb_get_state_reply_t* state =
            xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
        const std::uint8_t locked = state ? state->lockedMods : 0;
        std::free(state);
        return locked;
    }

    // Once the driving program has exited, the server has made all its events; one round trip
    // on our connection brings them in, and the event loop then runs what they queued.
    void settle()
    {
        for (int i = 0; i < 2; ++i) {
            connection->sync();
            QCoreApplication::processEvents();
        }
    }

    // For events that arrive on their own time (keymap notifications): a failure guard only.
    bool pumpUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            connection->sync();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return done();
    }

    QByteArray display;
    std::unique_ptr<quorbi::x11::XConnection> connection;
};
