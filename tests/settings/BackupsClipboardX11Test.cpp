// The Backups page's Copy on the test X server: the text lands in the CLIPBOARD selection that
// another program reads (xclip), while this process owns the selection and answers for it.
#include "ConfigDocumentFixture.h"
#include "SettingsPageFixture.h"

#include "settings/backups/BackupsTabView.h"
#include "settings/backups/CopyFeedbackButton.h"

#include "QtPrinters.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace quorbi;

namespace {

class BackupsClipboardX11Test : public SettingsPageTest { };

TEST_F(BackupsClipboardX11Test, CopiedTextIsReadByAnotherProgram)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the test X server (QUORBI_TEST_DISPLAY)";
    const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    ASSERT_FALSE(xclip.isEmpty()) << "xclip is installed by scripts/bootstrap";

    const QString text = configdocs::textOf(configdocs::fullDocument());
    writeFile(configPath(), text.toUtf8());
    BackupsTabView page(pageContext());
    page.resize(670, 500);
    QSignalSpy loaded(&page, &BackupsTabView::configContentLoaded);
    page.show();
    ASSERT_TRUE(loaded.wait(10000));
    QTest::mouseClick(page.copyButton(), Qt::LeftButton);
    ASSERT_TRUE(page.showCopiedFeedback());

    // The event loop keeps running while xclip asks this process for the selection.
    QProcess reader;
    QSignalSpy finished(&reader, &QProcess::finished);
    reader.start(xclip, {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), text);
}

} // namespace
