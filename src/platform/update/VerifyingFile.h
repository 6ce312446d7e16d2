#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace quorbi::update {

// A download written to disk as it arrives, readable by its owner only (0600), while its length
// is counted and its SHA-256 computed. Only a download of exactly the expected length and hash
// keeps its final name; anything else leaves no file behind.
class VerifyingFile {
public:
    // `path` is the final name; the data goes to `path` + ".part" until it is verified.
    VerifyingFile(QString path, qint64 expectedLength, QByteArray expectedSha256);
    ~VerifyingFile();
    VerifyingFile(const VerifyingFile&) = delete;
    VerifyingFile& operator=(const VerifyingFile&) = delete;

    // Creates the file (replacing a leftover); the error's text when it cannot.
    base::Result<void, QString> open();
    // Writes and hashes a chunk; false (and no file) once it cannot be written or the data grow
    // past the expected length.
    bool append(QByteArrayView bytes);
    // Compares length and hash: when both match the file has its final name (path()), else
    // the reason, and no file.
    base::Result<void, QString> finish();
    // Removes whatever was written.
    void discard();

    const QString& path() const { return m_path; }
    qint64 received() const { return m_received; }
    const QString& error() const { return m_error; }

private:
    QString m_path;
    qint64 m_expectedLength;
    QByteArray m_expectedSha256;
    QFile m_file;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_received = 0;
    QString m_error;
};

} // namespace quorbi::update
