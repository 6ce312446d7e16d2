#include "platform/log/LogFormat.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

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
}

TEST(LogFormat, NullFormatComposesNothing)
{
    EXPECT_TRUE(composeLogMessage(nullptr, {}).isEmpty());
}
