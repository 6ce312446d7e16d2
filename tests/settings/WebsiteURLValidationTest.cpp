// What a web-site address field accepts, and the message for what it does not.
#include "settings/window/WebsiteURLValidation.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Three different refusals: nothing entered; text with no dot that is not a valid localhost
// address, such as "example"; and text with a dot that fits neither a name nor a numeric address,
// such as "example.c".
const QString empty = QStringLiteral("Please enter a website URL");
const QString invalid = QStringLiteral("Please enter a valid website URL (e.g., example.com)");
const QString noDomain = QStringLiteral("URL must contain a valid domain and extension (e.g., example.com)");

// No message means that the text is accepted.
struct Case {
    QString text;
    std::optional<QString> message;
};

TEST(WebsiteURLValidation, AcceptsNamesLocalhostAndNumericAddresses)
{
    const std::optional<QString> ok;
    const std::vector<Case> cases{
        {"", empty},
        {" \t ", empty},
        {"http://", invalid},
        {"https://", invalid},
        {"  https://  ", invalid},
        {"example.com", ok},
        {"  example.com\t", ok},
        {"https://example.com", ok},
        {"http://sub.example.co.uk:8443/a/b?c=d", ok},
        {"example.com/", ok},
        {"example.com?q=1", noDomain}, // a query needs a slash before it
        {"HTTP://example.com", noDomain}, // the scheme is stripped in lower case only
        {"HTTP://localhost", invalid},
        {"https://http://example.com", noDomain}, // one prefix at most
        {"example", invalid},
        {"example.c", noDomain},
        {"example.c0m", noDomain},
        {"-example.com", noDomain},
        {"exa_mple.com", noDomain},
        {"example.com:", noDomain},
        {"example.com:80a", noDomain},
        {QStringLiteral("example.com:\u0663"), noDomain}, // the pattern's port is ASCII
        {"localhost", ok},
        {"localhost:8080", ok},
        {QStringLiteral("localhost:\u0663\u0660"), ok}, // Arabic-Indic digits are numeric
        {QStringLiteral("localhost:\u4E94"), ok}, // a numeral that is no digit
        {"localhost:", invalid},
        {"localhost:abc", invalid},
        {"Localhost", invalid},
        {"192.168.0.1", ok},
        {"192.168.0.1:8080", ok},
        {"192.168.0.1:", ok},
        {"192..168.0.1", ok},
        {"192.168.0.1::8080", ok},
        {"+1.2.3.4", ok},
        {"256.1.1.1", noDomain},
        {"-1.2.3.4", noDomain},
        {"1.2.3.4:80:90", noDomain},
        {"1.2.3.4/path", noDomain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validateWebsiteURL(c.text), c.message) << c.text.toStdString();
}

TEST(WebsiteURLValidation, TheEndMayFollowOneFinalLineBreakOfAnyKind)
{
    // CR LF is two characters but counts as one break, so it is allowed once at the end like the
    // single-character ones.
    const std::vector<std::pair<const char*, QString>> breaks{
        {"LF", QStringLiteral("\n")},     {"CR", QStringLiteral("\r")},     {"CR LF", QStringLiteral("\r\n")},
        {"VT", QStringLiteral("\u000B")}, {"FF", QStringLiteral("\u000C")}, {"NEL", QStringLiteral("\u0085")},
        {"LS", QStringLiteral("\u2028")}, {"PS", QStringLiteral("\u2029")},
    };
    for (const auto& [name, lineBreak] : breaks) {
        EXPECT_EQ(validateWebsiteURL(QStringLiteral("example.com") + lineBreak), std::nullopt) << name;
        EXPECT_EQ(validateWebsiteURL(QStringLiteral("example.com/a") + lineBreak), std::nullopt) << name;
        // Only one break may follow the end. This also shows that trimming leaves line breaks
        // alone, since otherwise two of them would vanish and the text would pass.
        EXPECT_EQ(validateWebsiteURL(QStringLiteral("example.com") + lineBreak + lineBreak), noDomain) << name;
        EXPECT_EQ(validateWebsiteURL(QStringLiteral("example.com/a") + lineBreak + QStringLiteral("b")), noDomain)
            << name << ": the path stops at a line break";
    }
    EXPECT_EQ(validateWebsiteURL(QStringLiteral("example.com\n ")), std::nullopt) << "the blank goes, the break stays";
    // The final break does not rescue a name without a dot; the message is the one for plain
    // "example".
    EXPECT_EQ(validateWebsiteURL(QStringLiteral("example\n")), invalid);
}

TEST(WebsiteURLValidation, NumericHostsHaveFourOctetsAndAtMostOneNumericPort)
{
    struct HostCase {
        QString text;
        bool valid;
    };
    const std::vector<HostCase> cases{
        {"1.2.3.4", true},
        {":1.2.3.4", true},
        {"01.002.0003.255", true},
        {"1.2.3.000000000000000000009", true},
        {"1.2.3.99999999999999999999", false}, // too big, without overflowing
        {"-0.1.2.3", true},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"1.2.3.4 ", false},
        {"1.2.3.+", false},
        {"", false},
        {"1.2.3.4:80", true},
        {QStringLiteral("1.2.3.4:\u0663"), true},
        {"1.2.3.4:8a", false},
        {"1.2.3.4:1:2", false},
    };
    for (const HostCase& c : cases)
        EXPECT_EQ(isValidIPv4Host(c.text), c.valid) << c.text.toStdString();
}

} // namespace
