/*
 * Checks how a printf-like format and its arguments become a log message, and how that message
 * becomes a line on standard error. The first tests call composeLogMessage and
 * escapeControlCharacters on their own; the later ones follow a text through stderrLine and then
 * through a whole Logger, which feeds both a LogStore and the shared StderrWriter. The rule behind
 * them is that escaping belongs to the line output alone: the store keeps a message with its
 * control characters as they were.
 */
#include "platform/log/LogFormat.h"
#include "platform/log/LogStore.h"
#include "platform/log/Logger.h"
#include "platform/log/StderrWriter.h"

#include <QDateTime>
#include <QTemporaryFile>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <unistd.h>

#include <vector>

using namespace quorbi;
using namespace quorbi::log;

namespace {
struct FormatCase {
    const char* format;
    std::vector<LogArgument> arguments;
    const char* expected;
};
} // namespace

TEST(LogFormat, ComposesTheConversionsTheProgramUses)
{
    // Arguments are used up in order, one per conversion, and %% takes none. A conversion left
    // without an argument prints <missing>, and an unknown one such as %q stays as written. A
    // double holds 1.25 exactly, halfway between 1.2 and 1.3, so %.1f rounds to the even digit and
    // gives 1.2.
    const std::vector<FormatCase> cases = {
        {"⚠️ Error saving shortcut: %s", {QStringLiteral("disk full")}, "⚠️ Error saving shortcut: disk full"},
        {"Loaded %@ (%ld items)", {QStringLiteral("Main Menu"), 12L}, "Loaded Main Menu (12 items)"},
        {"index %d of %lld", {3, 1234567890123LL}, "index 3 of 1234567890123"},
        {"unsigned %u", {4000000000U}, "unsigned 4000000000"},
        {"visible: %{bool}d", {true}, "visible: true"},
        {"visible: %{bool}d", {false}, "visible: false"},
        {"visible: %{public, bool}d", {1}, "visible: true"},
        {"scale %.1fx", {1.25}, "scale 1.2x"},
        {"scale %.2fx", {1.0}, "scale 1.00x"},
        {"%.0f%%", {99.6}, "100%"},
        {"byte %02X", {10}, "byte 0A"},
        {"%{public}@ and %{private}s", {QStringLiteral("a"), QStringLiteral("b")}, "a and b"},
        {"number as text %s", {42}, "number as text 42"},
        {"double as text %@", {0.1}, "double as text 0.1"},
        {"missing %s and %d", {QStringLiteral("x")}, "missing x and <missing>"},
        {"100%% sure %q", {}, "100% sure %q"},
        {"ends with %", {}, "ends with %"},
        {"non-finite %.1f", {std::numeric_limits<double>::infinity()}, "non-finite inf"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(composeLogMessage(c.format, c.arguments), QString::fromUtf8(c.expected)) << c.format;
    }
    // A name starting with U+FEFF keeps it, though UTF-8 decoding usually drops a leading one.
    const QString name = QChar(0xFEFF) + QStringLiteral("Main Menu");
    const std::vector<LogArgument> arguments{name};
    EXPECT_EQ(composeLogMessage("%@", arguments), name);
}

TEST(LogFormat, NullFormatComposesNothing)
{
    EXPECT_TRUE(composeLogMessage(nullptr, {}).isEmpty());
}

TEST(LogFormat, ControlCharactersAreEscapedForTheLineSink)
{
    // Newline, return and tab get their short C escapes; the other control characters here become
    // \x and two hex digits, so ESC is written \x1b. The NUL is a character of the QString like
    // the others and must not end the text.
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {QStringLiteral("plain ⌘K text"), "plain ⌘K text"},
        {QStringLiteral("a\nb"), "a\\nb"},
        {QStringLiteral("a\r\nb"), "a\\r\\nb"},
        {QStringLiteral("tab\there"), "tab\\there"},
        {QStringLiteral("esc\x1b[31mred"), "esc\\x1b[31mred"},
        {QString(QChar(0)) + QStringLiteral("nul"), "\\x00nul"},
        {QStringLiteral("del\x7f"), "del\\x7f"},
        // Backslashes and other characters stay as they are.
        {QStringLiteral("C:\\path é"), "C:\\path é"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeControlCharacters(c.text), QString::fromUtf8(c.expected)) << c.text.toStdString();
}

TEST(LogFormat, AStderrLineWithALineBreakInItsTextStaysOneLine)
{
    // A hot-key text chosen to look like a second log line of its own.
    const LogEntry entry{QDateTime::currentDateTimeUtc(), LogLevel::Info, QStringLiteral("com.quorbi.app"),
                         QStringLiteral("hotkeys"),
                         QStringLiteral("Registered ⌘K\n2026-01-01 00:00:00.000 Fault hotkeys: forged")};
    const QString line = stderrLine(entry);
    // The one break counted is the line's own end.
    EXPECT_EQ(line.count(u'\n'), 1);
    EXPECT_TRUE(
        line.endsWith(QStringLiteral(" hotkeys: Registered ⌘K\\n2026-01-01 00:00:00.000 Fault hotkeys: forged\n")))
        << line.toStdString();
}

TEST(Logger, WritesOneStderrLinePerMessageAndStoresTheTextAsItWas)
{
    LogStore store;
    const Logger logger(QStringLiteral("com.quorbi.app"), QStringLiteral("hotkeys"), &store);
    QTemporaryFile capture;
    ASSERT_TRUE(capture.open());

    // Standard error goes to the file while the logger writes.
    StderrWriter& writer = StderrWriter::shared();
    const bool wasEnabled = writer.enabled();
    std::fflush(stderr);
    // This copy of the descriptor is the only way back to the real standard error once dup2 has
    // replaced it.
    const int savedStderr = ::dup(STDERR_FILENO);
    ASSERT_GE(savedStderr, 0);
    ASSERT_GE(::dup2(capture.handle(), STDERR_FILENO), 0);
    Logger::setStderrEnabled(true);
    logger.info("Registered %s", QStringLiteral("⌘K\nforged line"));
    // The writer must be flushed while standard error still points at the capture file; a line
    // written after the restore below would miss it.
    writer.flush();
    std::fflush(stderr);
    Logger::setStderrEnabled(wasEnabled);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);

    // The duplicated descriptor shares its file offset with the capture, so writing moved it and
    // reading has to start again from 0.
    capture.seek(0);
    const QByteArray written = capture.readAll();
    EXPECT_EQ(written.count('\n'), 1) << written.toStdString();
    EXPECT_TRUE(written.endsWith("hotkeys: Registered ⌘K\\nforged line\n")) << written.toStdString();
    // An invalid start date must not filter the entry out.
    const auto entries = store.entries(QStringLiteral("com.quorbi.app"), QDateTime());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().message, QStringLiteral("Registered ⌘K\nforged line"));
}
