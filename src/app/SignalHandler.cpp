/*
 * Carries SIGTERM and SIGINT from the C handler into the Qt event loop. The handler writes the
 * signal number into a pipe, a socket notifier wakes on it, and readSignal() announces the signal,
 * then declines the open alerts or quits. The pipe and the previous actions are shared by the
 * whole process, so one SignalHandler can be active at a time.
 */
#include "app/SignalHandler.h"

#include "components/AlertPresenting.h"
#include "shared/AppLogger.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorbi {

namespace {

// The pipe the C handler writes to: a signal handler may touch nothing but such a descriptor.
int writeEnd = -1;
int readEnd = -1;
struct sigaction previousTerm { };
struct sigaction previousInt { };

extern "C" void onTerminationSignal(int signalNumber)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

bool makePipe()
{
    int ends[2];
    // Non-blocking, so a full pipe cannot stall the handler and the reading loop ends once the
    // pipe is empty.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
}

} // namespace

SignalHandler::SignalHandler(QObject* parent)
    : QObject(parent)
{
    if (writeEnd >= 0 || !makePipe()) {
        AppLogger::app().error("Termination signals cannot reach the event loop: %s",
                               writeEnd >= 0 ? QStringLiteral("a handler is already installed")
                                             : QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm);
    sigaction(SIGINT, &action, &previousInt);

    m_notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalHandler::readSignal);
}

SignalHandler::~SignalHandler()
{
    if (!m_notifier)
        return;
    // The old actions come back before the pipe is closed, so a late signal does not write to a
    // closed descriptor.
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGINT, &previousInt, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(readEnd);
    ::close(writeEnd);
    readEnd = -1;
    writeEnd = -1;
}

void SignalHandler::readSignal()
{
    unsigned char byte = 0;
    int signalNumber = 0;
    // Empties the pipe and keeps the last number: 2 followed by 15 is reported once, as 15.
    while (::read(readEnd, &byte, 1) == 1)
        signalNumber = byte;
    if (signalNumber == 0)
        return;
    emit terminationRequested(signalNumber);
    if (m_alertsToDecline)
        m_alertsToDecline->declineAll();
    else
        QCoreApplication::quit();
}

} // namespace quorbi
