/*
 * Decides by a lock file whether this process is the first, and lets a later one reach it over a
 * local socket with one line each way. start() checks the folder and tries the lock, then either
 * listens or becomes the client that sends the request. On the listening side connections queue
 * until startAnswering() sets m_answering; from then on they pass through
 * answerPendingConnections() to readRequest().
 */
#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quorbi {

namespace {

// The newline ends a message on both sides, so neither end depends on how the bytes are split on
// their way.
const QByteArray reopenRequest = QByteArrayLiteral("reopen\n");
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
{
}

// Closes the socket while the lock is still held, as m_lock goes only after this body. Left to
// QObject's child cleanup, the close would follow the unlock and could remove the socket of a
// process that had just become primary.
SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/quorbi");
    // Users share the temporary folder, so the user id keeps them apart: id 1000 gets
    // "quorbi-1000".
    return QDir::tempPath() + QStringLiteral("/quorbi-") + QString::number(::getuid());
}

QString SingleInstance::lockPath() const
{
    return m_folder + QStringLiteral("/quorbi.lock");
}

QString SingleInstance::socketPath() const
{
    return m_folder + QStringLiteral("/quorbi.socket");
}

QString SingleInstance::noAnswerMessage()
{
    return QStringLiteral("Quorbi is already running but did not answer");
}

bool SingleInstance::prepareFolder()
{
    const QByteArray path = QFile::encodeName(m_folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        m_error = QStringLiteral("The folder %1 cannot be made: %2").arg(m_folder, systemError());
        return false;
    }
    // Never followed: a link here could point the lock and socket anywhere.
    struct stat status { };
    if (::lstat(path.constData(), &status) != 0) {
        m_error = QStringLiteral("The folder %1 cannot be examined: %2").arg(m_folder, systemError());
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        m_error = QStringLiteral("%1 is not a folder").arg(m_folder);
        return false;
    }
    // Whoever owns the folder can take the lock and answer in our place.
    if (status.st_uid != ::getuid()) {
        m_error = QStringLiteral("The folder %1 belongs to another user").arg(m_folder);
        return false;
    }
    // The mask picks the group and other bits: 0755 & 077 is 055, so the mode is cut to 0700; 0700
    // gives 0 and needs no chmod.
    if ((status.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        m_error = QStringLiteral("The folder %1 cannot be made private: %2").arg(m_folder, systemError());
        return false;
    }
    return true;
}

SingleInstance::Outcome SingleInstance::start(int answerTimeoutMs)
{
    if (!prepareFolder())
        return Outcome::failed;

    m_lock = std::make_unique<QLockFile>(lockPath());
    // No age makes a lock stale: only a holder that is gone (QLockFile checks its process).
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        // Only this error means that another process holds the lock. Others, such as a lock file
        // that cannot be created, end the start.
        if (m_lock->error() == QLockFile::LockFailedError)
            return sendReopenRequest(answerTimeoutMs);
        m_error = QStringLiteral("The lock %1 cannot be taken").arg(lockPath());
        return Outcome::failed;
    }

    // We hold the lock, so a socket left here belongs to a process that is gone.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        m_error = QStringLiteral("Cannot listen on %1: %2").arg(socketPath(), m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return Outcome::failed;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        if (m_answering)
            answerPendingConnections();
    });
    return Outcome::primary;
}

void SingleInstance::startAnswering()
{
    if (m_answering)
        return;
    m_answering = true;
    // Picks up connections whose newConnection signal was ignored while the flag was false; no
    // second signal would announce them.
    answerPendingConnections();
}

void SingleInstance::answerPendingConnections()
{
    if (!m_server)
        return;
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // The request may have arrived before readyRead was connected, and then no signal would
        // report it.
        readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    // With "reo" the socket waits for the next readyRead; 8 bytes without a newline exceed the
    // request's 7 and drop the connection.
    if (!socket->canReadLine()) {
        // A request is one short line; anything longer is not one of ours.
        if (socket->bytesAvailable() > reopenRequest.size())
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine();
    if (line != reopenRequest) {
        socket->abort();
        return;
    }
    socket->write(acknowledgement);
    socket->flush();
    // Bytes still unsent go out before the socket closes. The signal comes last, so slow slots
    // cannot hold back the answer.
    socket->disconnectFromServer();
    emit reopenRequested();
}

SingleInstance::Outcome SingleInstance::sendReopenRequest(int answerTimeoutMs)
{
    // One deadline covers connecting, writing and reading, so the three waits together stay close
    // to answerTimeoutMs.
    QDeadlineTimer deadline(answerTimeoutMs);
    QLocalSocket socket;
    // The running process takes the lock a moment before it listens: until then connecting is
    // refused, so it is tried again while time is left.
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        socket.abort();
        if (deadline.hasExpired()) {
            m_error = noAnswerMessage();
            return Outcome::noAnswer;
        }
        QThread::msleep(20);
    }
    socket.write(reopenRequest);
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            m_error = noAnswerMessage();
            return Outcome::noAnswer;
        }
    }
    QByteArray answer;
    while (!answer.contains('\n')) {
        // Bytes that came in during the write are taken first; waiting here would be for further
        // data, which may not come.
        if (socket.bytesAvailable() == 0) {
            if (deadline.hasExpired() || !socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
                m_error = noAnswerMessage();
                return Outcome::noAnswer;
            }
        }
        answer += socket.readAll();
    }
    if (!answer.startsWith(acknowledgement)) {
        m_error = noAnswerMessage();
        return Outcome::noAnswer;
    }
    return Outcome::answered;
}

} // namespace quorbi
