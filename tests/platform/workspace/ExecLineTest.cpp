// Splitting and quoting Exec lines by the desktop-entry rules.
#include "platform/workspace/ExecLine.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using quorbi::workspace::ExecLine;

TEST(ExecLine, SplitsByTheQuotingRulesAndDropsFieldCodes)
{
    struct Case {
        QString exec;
        std::optional<QStringList> expected;
    };
    // A field code standing alone drops its whole argument, while one inside an argument leaves
    // the rest, so "--file=%f" becomes "--file=". A quoted empty argument survives. A line holding
    // only "%U" has no program left and gives nothing.
    const Case cases[] = {
        {"firefox %u", QStringList{"firefox"}},
        {"\"/opt/My App/run\" --new-window %U", QStringList{"/opt/My App/run", "--new-window"}},
        {"sh -c \"echo \\\"hi\\\" \\$HOME \\`x\\` \\\\\"", QStringList{"sh", "-c", "echo \"hi\" $HOME `x` \\"}},
        {"app --ratio=50%% --file=%f", QStringList{"app", "--ratio=50%", "--file="}},
        {"app\t%i  %c %k   last", QStringList{"app", "last"}},
        {"app \"\"", QStringList{"app", ""}},
        {"\"unterminated", std::nullopt},
        {"", std::nullopt},
        {"%U", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecLine::split(c.exec), c.expected) << c.exec.toStdString();
}

TEST(ExecLine, AQuotedArgumentSplitsBackUnchanged)
{
    // Each special character needs its own treatment to survive: "50%" would lose its percent sign
    // unless doubled, and the empty argument would vanish without quotes.
    const QStringList arguments{"/usr/bin/quorbi", "/opt/My Apps/quorbi", "a\"b", "$HOME", "back\\slash", "50%", "`x`",
                                "semi;colon",      "tab\there",           ""};
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << ExecLine::quote(argument);
    EXPECT_EQ(ExecLine::split(quoted.join(u' ')), arguments);
    // A plain path must come back bare, which the round trip above would not notice.
    EXPECT_EQ(ExecLine::quote(QStringLiteral("/usr/bin/quorbi")), QStringLiteral("/usr/bin/quorbi"));
}
