/*
 * Streams a download into a ".part" file while counting and hashing it, and renames it once both
 * checks pass. The calls go open(), append() for the chunks, then finish(). Whether m_file is open
 * carries the state between them: a failure closes it through discard(), after which append()
 * refuses data and finish() reports the stored error.
 */
#include "platform/update/VerifyingFile.h"

#include <QFileInfo>

namespace quorbi::update {

// m_file takes its name from m_path because `path` has been moved from by then; this relies on
// m_path being declared before m_file.
VerifyingFile::VerifyingFile(QString path, qint64 expectedLength, QByteArray expectedSha256)
    : m_path(std::move(path))
    , m_expectedLength(expectedLength)
    , m_expectedSha256(std::move(expectedSha256))
    , m_file(m_path + QStringLiteral(".part"))
{
}

VerifyingFile::~VerifyingFile()
{
    // Never leave a part behind: an unfinished download is no use to anyone.
    if (m_file.isOpen())
        discard();
}

base::Result<void, QString> VerifyingFile::open()
{
    // Both names must be free: NewOnly fails on an existing file, and the rename in finish() does
    // not overwrite one.
    QFile::remove(m_file.fileName());
    QFile::remove(m_path);
    m_hash.reset();
    // Created with these permissions, never readable by others even for a moment.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("The download cannot be saved: %1").arg(m_file.errorString());
    return {};
}

bool VerifyingFile::append(QByteArrayView bytes)
{
    if (!m_file.isOpen())
        return false;
    // Counted before writing, so an oversized chunk never reaches the disk: with 100 bytes
    // expected and 90 received, a chunk of 20 gives 110 and is refused whole.
    m_received += bytes.size();
    if (m_received > m_expectedLength) {
        m_error = QStringLiteral("The download is larger than the update feed says");
        discard();
        return false;
    }
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size()) {
        m_error = QStringLiteral("The download cannot be saved: %1").arg(m_file.errorString());
        discard();
        return false;
    }
    // Hashed only after a complete write, so the digest covers just what the file holds.
    m_hash.addData(bytes);
    return true;
}

base::Result<void, QString> VerifyingFile::finish()
{
    if (!m_file.isOpen())
        return m_error.isEmpty() ? QStringLiteral("The download was not saved") : m_error;
    const QByteArray sha256 = m_hash.result();
    if (m_received != m_expectedLength) {
        discard();
        return QStringLiteral("The download is %1 bytes long where the update feed says %2")
            .arg(m_received)
            .arg(m_expectedLength);
    }
    if (sha256 != m_expectedSha256) {
        discard();
        return QStringLiteral("The download does not match the checksum in the update feed");
    }
    if (!m_file.flush()) {
        discard();
        return QStringLiteral("The download cannot be saved: %1").arg(m_file.errorString());
    }
    m_file.close();
    if (!QFile::rename(m_file.fileName(), m_path)) {
        QFile::remove(m_file.fileName());
        return QStringLiteral("The download cannot be saved under its name");
    }
    return {};
}

void VerifyingFile::discard()
{
    m_file.close();
    QFile::remove(m_file.fileName());
}

} // namespace quorbi::update
