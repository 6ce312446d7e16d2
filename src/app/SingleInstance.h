#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace quorbi {

// Keeps one running program per user. The first process takes a lock in a private runtime
// folder and listens on a local socket there; a later process finds the lock held, asks the
// first one to show itself, waits for the acknowledgement and ends. All of this happens before
// anything touches the store.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        primary, // this process is the one: go on starting
        answered, // another one is running and acknowledged the request: end with success
        noAnswer, // another one holds the lock but did not answer in time: end with failure
        failed, // no usable runtime folder, lock or socket: end with failure (errorString says why)
    };

    static constexpr int defaultAnswerTimeoutMs = 10000;

    // `folder` holds the lock and the socket; empty means defaultFolder().
    explicit SingleInstance(QString folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "$XDG_RUNTIME_DIR/quorbi", or a per-user folder under the temporary folder without it.
    static QString defaultFolder();

    // Decides which process this is; a later process sends its request here and waits up to
    // `answerTimeoutMs` for the answer.
    Outcome start(int answerTimeoutMs = defaultAnswerTimeoutMs);

    // Requests that arrived before this call wait (in the socket's backlog) and are answered
    // now; later ones as they come. Call once the program can show itself.
    void startAnswering();

    const QString& folder() const { return m_folder; }
    QString lockPath() const;
    QString socketPath() const;
    // Why start() failed, or what it last found wrong.
    const QString& errorString() const { return m_error; }

    // What a later process writes to stderr when the running one stays silent.
    static QString noAnswerMessage();

signals:
    // Another process asked this one to show itself.
    void reopenRequested();

private:
    bool prepareFolder();
    Outcome sendReopenRequest(int answerTimeoutMs);
    void answerPendingConnections();
    void readRequest(QLocalSocket* socket);

    QString m_folder;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_answering = false;
};

} // namespace quorbi
