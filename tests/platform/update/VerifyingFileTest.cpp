// A download is written only for its owner and keeps its name only when its length and SHA-256
// are the feed's; whatever else happens, no file is left behind.
#include "platform/update/VerifyingFile.h"

#include "QtPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorbi::update;

namespace {

// Exercises the file that receives a download: bytes are appended in chunks, and finish() decides
// whether the file gets its final name. Each test opens a VerifyingFile in a temporary folder with
// an expected length and hash, writes to it and then looks at what the folder holds. Until
// finish() succeeds the data lives under the name with ".part" added, and that file must vanish on
// a mismatch or when the object is destroyed early. The sample is 200010 bytes long, a number one
// of the expected messages repeats.
const QByteArray content = QByteArray("installer ") + QByteArray(200000, 'x');

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

class VerifyingFileTest : public ::testing::Test {
protected:
    QString path() const { return folder.filePath(QStringLiteral("quorbi.deb")); }
    // Hidden files count as leftovers too.
    QStringList leftovers() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // Writes `bytes` in chunks; false as soon as a chunk is refused.
    static bool write(VerifyingFile& file, const QByteArray& bytes)
    {
        // The last chunk is shorter, since sliced() must not reach past the end: 200010 bytes make
        // 48 full chunks and one of 3402.
        for (qsizetype at = 0; at < bytes.size(); at += 4096)
            if (!file.append(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(4096, bytes.size() - at))))
                return false;
        return true;
    }

    QTemporaryDir folder;
};

TEST_F(VerifyingFileTest, AMatchKeepsItsNameAndIsTheOwnersAlone)
{
    VerifyingFile file(path(), content.size(), sha256(content));
    ASSERT_TRUE(file.open());
    struct stat partStat { };
    // Looked at before anything is written, while the file is still open, so the mode is the one
    // it was created with. The mask removes the file type bits.
    ASSERT_EQ(::stat(QFile::encodeName(path() + QStringLiteral(".part")).constData(), &partStat), 0);
    EXPECT_EQ(partStat.st_mode & 0777, 0600u) << "created private, not made private later";
    ASSERT_TRUE(write(file, content));
    ASSERT_TRUE(file.finish());
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("quorbi.deb")});
    QFile written(path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), content);
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

// The hash and the length are given separately so that each case breaks just the check it is
// about.
struct MismatchCase {
    const char* name;
    QByteArray sent;
    qint64 expectedLength;
    QByteArray expectedSha;
    bool refusedWhileWriting;
    const char* error;
};

class VerifyingFileMismatch : public VerifyingFileTest, public ::testing::WithParamInterface<MismatchCase> { };

TEST_P(VerifyingFileMismatch, LeavesNoFile)
{
    const MismatchCase& mismatch = GetParam();
    {
        // The inner block ends the object's life before the last check, so the folder is inspected
        // both after finish() and after destruction.
        VerifyingFile file(path(), mismatch.expectedLength, mismatch.expectedSha);
        ASSERT_TRUE(file.open());
        EXPECT_EQ(write(file, mismatch.sent), !mismatch.refusedWhileWriting);
        // Also called after a refused chunk; it must then report that refusal as its error.
        const auto finished = file.finish();
        ASSERT_FALSE(finished);
        EXPECT_EQ(finished.error(), QString::fromUtf8(mismatch.error));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

// In Long the hash fits the longer content, so only the length can refuse it: 48 chunks bring
// 196608 bytes, and the last 3403 would make 200011. Short stops at 1000 bytes and is reported by
// length, not by its hash, which would differ as well.
INSTANTIATE_TEST_SUITE_P(Cases, VerifyingFileMismatch,
                         ::testing::Values(MismatchCase{"WrongHash", content, content.size(), sha256("other"), false,
                                                        "The download does not match the checksum in the update feed"},
                                           MismatchCase{"TamperedByte", QByteArray(content).replace(5, 1, "X"),
                                                        content.size(), sha256(content), false,
                                                        "The download does not match the checksum in the update feed"},
                                           MismatchCase{
                                               "Short", content.left(1000), content.size(), sha256(content), false,
                                               "The download is 1000 bytes long where the update feed says 200010"},
                                           MismatchCase{"Long", content + "!", content.size(), sha256(content + "!"),
                                                        true, "The download is larger than the update feed says"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(VerifyingFileTest, ReplacesALeftoverAndRemovesAnAbandonedPart)
{
    // Takes the very name the new download will use, as an interrupted earlier run would leave it.
    QFile stale(path() + QStringLiteral(".part"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    {
        VerifyingFile file(path(), content.size(), sha256(content));
        ASSERT_TRUE(file.open());
        // Ten bytes are written and finish() is not called, so removing the part is left to the
        // destructor.
        ASSERT_TRUE(file.append(QByteArrayView(content).first(10)));
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
