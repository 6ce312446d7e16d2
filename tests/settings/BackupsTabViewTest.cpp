// The Backups page over the real settings model and configuration service in the private home:
// its buttons reach the model, the file's status and text follow successful exports and
// imports only, Copy and its confirmation on the manual scheduler, the raw/parsed switch, a
// failing import, a read outliving the page, keyboard and names, and screenshots.
#include "ConfigDocumentFixture.h"
#include "SettingsPageFixture.h"

#include "components/CollapsibleArrayRow.h"
#include "components/CollapsibleHeader.h"
#include "components/CollapsibleJSONContent.h"
#include "components/CollapsibleJSONView.h"
#include "components/GeneralButtonStyle.h"
#include "components/IconDataRow.h"
#include "components/LoadingIndicator.h"
#include "components/NamedColors.h"
#include "components/Theme.h"
#include "services/ServiceStoreFixture.h"
#include "settings/backups/BackupsTabView.h"
#include "settings/backups/CopyFeedbackButton.h"

#include "QtPrinters.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// Most tests write a config file, show a page and follow its steps: showing starts a read in the
// background, configContentLoaded reports its end, and a viewer made for the text then parses it.
// The wait helpers follow that order, since waitForParse needs the viewer that a finished load
// leaves behind. Later reloads are caused by the model's success flags, which the tests raise
// directly or through the page's buttons. Timed behaviour such as the Copy confirmation and the
// parse retries runs on the manual scheduler, while reading and parsing need the real event loop.
class BackupsTabViewTest : public SettingsPageTest {
protected:
    // The font is set for the whole application, so sizes and screenshots do not follow the
    // desktop's default font.
    BackupsTabViewTest() { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10)); }

    // The page is returned unshown, so no read has started yet. A caller can attach its spies
    // first, or show the page and not wait at all.
    std::unique_ptr<BackupsTabView> makePage(QSize size = {670, 500})
    {
        auto page = std::make_unique<BackupsTabView>(pageContext());
        page->resize(size);
        return page;
    }
    // Shows the page and waits for the read that its appearance starts.
    std::unique_ptr<BackupsTabView> showPage(QSize size = {670, 500})
    {
        auto page = makePage(size);
        // The spy is connected before show starts the read, so the signal cannot come unseen.
        QSignalSpy loaded(page.get(), &BackupsTabView::configContentLoaded);
        page->show();
        // An EXPECT and not an ASSERT, because gtest's fatal assertions return without a value and
        // this function has to return the page.
        EXPECT_TRUE(loaded.wait(10000));
        return page;
    }
    // Call this while a load is still running, directly after the step that started it. The spy
    // counts only signals sent after it was made, so with a load already finished it would wait
    // the full ten seconds and fail.
    static void waitForLoad(BackupsTabView& page)
    {
        QSignalSpy loaded(&page, &BackupsTabView::configContentLoaded);
        ASSERT_TRUE(loaded.wait(10000));
    }
    // Covers one parse attempt and can be called at any time after a load. A failed assertion in
    // here ends only the helper; the test itself goes on.
    static void waitForParse(BackupsTabView& page)
    {
        ASSERT_NE(page.viewer(), nullptr);
        // A parse that has already settled sends no further signal, so waiting for one would run
        // into the timeout.
        if (!page.viewer()->isParsingInProgress())
            return;
        QSignalSpy settled(page.viewer(), &CollapsibleJSONView::parseSettled);
        ASSERT_TRUE(settled.wait(10000));
    }
    // Takes bytes and not a QString, so a test can also store content that is not valid UTF-8.
    void writeConfig(const QByteArray& bytes) { writeFile(configPath(), bytes); }

    // The pointer entering or leaving a button, as the window system reports it.
    static void hover(QWidget* widget, bool inside)
    {
        // The event goes directly to the widget, wherever the real pointer is. The button stays
        // hovered until the matching call with false.
        if (inside) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &leave);
        }
    }

    // Writes the picture for people to look at and compares it with nothing, so the check fails
    // only when the image cannot be saved. An earlier picture of the same name is replaced.
    static void saveShot(QWidget& widget, const QString& name)
    {
        // Nested layouts settle over a few turns of the event loop.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS));
        ASSERT_TRUE(widget.grab().save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS "/") + name));
    }
};

TEST_F(BackupsTabViewTest, WithoutTheFileTheStatusSaysSoAndTheContentsAreAbsent)
{
    // showPage waits for configContentLoaded here too, so the signal has to come even when there
    // is no file to read.
    auto page = showPage();
    EXPECT_FALSE(page->configFileExists());
    EXPECT_EQ(page->statusText()->text(), "No config file found");
    EXPECT_EQ(page->statusSymbolName(), "xmark.circle");
    // isHidden tells whether the widget itself was hidden, whatever the state of its parents, so
    // these checks do not depend on the window.
    EXPECT_TRUE(page->contentsSection()->isHidden());
    EXPECT_EQ(page->viewer(), nullptr);
    EXPECT_FALSE(page->configContent());
    saveShot(*page, "backups-no-file.png");
}

TEST_F(BackupsTabViewTest, ExportingToTheHomeFileShowsItsStatusAndLoadsItsText)
{
    auto page = showPage();
    QTest::mouseClick(page->exportToDefaultButton(), Qt::LeftButton);
    // The click only queues the export. Running the queue writes the file and raises the success
    // flag, and that change makes the page look at the file again and start a read.
    runQueued();
    ASSERT_TRUE(model().showExportSuccess());

    EXPECT_EQ(page->statusText()->text(), "Config file exists");
    EXPECT_EQ(page->statusSymbolName(), "checkmark.circle.fill");
    EXPECT_FALSE(page->contentsSection()->isHidden());
    // The read has begun but its result has not been delivered, so this is the state in between:
    // the section and its placeholder are there, while both header buttons are hidden and no
    // viewer exists.
    EXPECT_TRUE(page->isLoadingConfig());
    EXPECT_FALSE(page->loadingPlaceholder()->isHidden());
    EXPECT_EQ(page->loadingPlaceholder()->height(), 150);
    EXPECT_EQ(page->loadingPlaceholder()->label(), "Loading config file...");
    EXPECT_TRUE(page->copyButton()->isHidden());
    EXPECT_TRUE(page->rawToggleButton()->isHidden());
    EXPECT_EQ(page->viewer(), nullptr);

    waitForLoad(*page);
    // Compared with the bytes on disk and not with an expected document, so the page has to show
    // exactly what the export wrote.
    EXPECT_EQ(page->configContent(), QString::fromUtf8(readFile(configPath())));
    EXPECT_TRUE(page->loadingPlaceholder()->isHidden());
    EXPECT_FALSE(page->copyButton()->isHidden());
    waitForParse(*page);
    EXPECT_EQ(page->viewer()->face(), CollapsibleJSONView::Face::parsed);
    EXPECT_FALSE(page->parseError());
}

TEST_F(BackupsTabViewTest, EachActionButtonMakesItsOneCallOnTheModel)
{
    auto page = showPage();
    struct Case {
        GeneralButtonStyle* button;
        QString logLine;
    };
    // The order is needed: the export comes first because the third button imports the file that
    // it wrote.
    const Case cases[] = {{page->exportToDefaultButton(), "Exporting config to default location"},
                          {page->exportToButton(), "Preparing export dialog for custom location"},
                          {page->importFromDefaultButton(), "Importing config from default location"},
                          {page->importFromButton(), "Showing import dialog for custom location"}};
    for (const Case& c : cases) {
        const QStringList before = logged("SettingsViewModel");
        QTest::mouseClick(c.button, Qt::LeftButton);
        const QStringList after = logged("SettingsViewModel");
        // The line has to be in the log straight after the click, before any queued work runs, and
        // exactly one line may be added.
        ASSERT_EQ(after.size(), before.size() + 1) << c.logLine.toStdString();
        EXPECT_EQ(after.last(), c.logLine);
        EXPECT_TRUE(c.button->isEnabled()) << "no busy state";
        // Finishes this button's work before the next click, so the import finds the file, and
        // anything logged meanwhile is already part of the next count.
        runQueued();
    }
    EXPECT_TRUE(model().showExportDialog());
    EXPECT_TRUE(model().showImportDialog());
    EXPECT_TRUE(model().showImportSuccess()) << "the home file written by the first button was imported";
}

// viewersMade counts the loads that ended with a viewer: 1 for the first appearance, and 2 only
// after a flag went from false to true.
TEST_F(BackupsTabViewTest, OnlyAChangeOfASuccessFlagToTrueReloadsTheText)
{
    writeConfig(configdocs::textOf(configdocs::minimalDocument()).toUtf8());
    // Flags already up when the page is made do not count as changes.
    model().setShowExportSuccess(true);
    auto page = showPage();
    EXPECT_EQ(page->viewersMade(), 1);

    model().setShowExportSuccess(true);
    EXPECT_FALSE(page->isLoadingConfig()) << "true again is no change";
    // From true to false is a change, but not one that reloads. The import flag written after it
    // is checked the same way.
    model().setShowExportSuccess(false);
    EXPECT_FALSE(page->isLoadingConfig());
    model().setShowImportSuccess(false);
    EXPECT_FALSE(page->isLoadingConfig());

    model().setShowImportSuccess(true);
    EXPECT_TRUE(page->isLoadingConfig());
    waitForLoad(*page);
    EXPECT_EQ(page->viewersMade(), 2);

    // The status is asked again on every change of a flag, whatever its value.
    QFile::remove(configPath());
    // The flag was raised above, so this is a real change to false. It starts no read, yet the
    // page notices that the file is gone and hides the text it had already loaded.
    model().setShowImportSuccess(false);
    EXPECT_FALSE(page->isLoadingConfig());
    EXPECT_EQ(page->statusText()->text(), "No config file found");
    EXPECT_TRUE(page->contentsSection()->isHidden());
}

TEST_F(BackupsTabViewTest, AFailingImportLeavesTheStoreAndTheShownTextAsTheyWere)
{
    // The home file names another hot key; the store keeps its own.
    auto settings = storedSettings();
    // ⌃K goes into the exported file and ⌥X is saved to the store afterwards. The two differ, so
    // an import that took effect even in part would show as ⌃K in the store.
    settings->setGlobalHotkey(QStringLiteral("⌃K"));
    ASSERT_TRUE(settingsRepository->saveSettings());
    ASSERT_TRUE(service().exportConfig(*settings).ok());
    settings->setGlobalHotkey(QStringLiteral("⌥X"));
    ASSERT_TRUE(settingsRepository->saveSettings());
    const QByteArray fileText = readFile(configPath());

    auto page = showPage();
    ASSERT_EQ(page->configContent(), QString::fromUtf8(fileText));
    {
        // Another connection holds the write lock, so applying the document fails.
        ExclusiveLock lock(file().path());
        QTest::mouseClick(page->importFromDefaultButton(), Qt::LeftButton);
        // The import runs in this call, so it has to stay inside the block while the lock is held.
        // The lock is released at the end of the block, before the store is checked.
        runQueued();
    }
    EXPECT_TRUE(model().showImportError());
    EXPECT_FALSE(model().showImportSuccess());
    EXPECT_FALSE(page->isLoadingConfig()) << "a failure reloads nothing";
    // Still the viewer from the first load: a reload would have made a second one, even with the
    // same text.
    EXPECT_EQ(page->viewersMade(), 1);
    EXPECT_EQ(page->configContent(), QString::fromUtf8(fileText));
    EXPECT_EQ(readFile(configPath()), fileText);
    // The apply was rolled back: the record in memory and the file agree on the old key.
    EXPECT_EQ(storedSettings()->globalHotkey(), "⌥X");
    EXPECT_FALSE(model().showImportSuccess());
}

TEST_F(BackupsTabViewTest, CopyPutsTheTextOnTheClipboardAndConfirmsForOneAndAHalfSeconds)
{
    const QString text = configdocs::textOf(configdocs::minimalDocument());
    writeConfig(text.toUtf8());
    auto page = showPage();
    // Replaces whatever the clipboard held, so the check after the click cannot pass on text left
    // by an earlier test.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QTest::mouseClick(page->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_TRUE(page->showCopiedFeedback());
    EXPECT_EQ(page->copyButton()->text(), "Copied");
    EXPECT_EQ(page->copyButton()->symbolName(), "checkmark");
    // The button is disabled for as long as the confirmation shows, so a second click in that time
    // does nothing.
    EXPECT_FALSE(page->copyButton()->isEnabled());

    // 1499 ms are not enough, and one more millisecond makes the full 1500, so the limit is tested
    // on both sides without any real waiting.
    scheduler.advance(1499ms);
    EXPECT_EQ(page->copyButton()->text(), "Copied");
    scheduler.advance(1ms);
    EXPECT_FALSE(page->showCopiedFeedback());
    EXPECT_EQ(page->copyButton()->text(), "Copy");
    EXPECT_EQ(page->copyButton()->symbolName(), "doc.on.doc");
    EXPECT_TRUE(page->copyButton()->isEnabled());
}

TEST_F(BackupsTabViewTest, AFileThatIsNotUtf8ShowsAnEmptyRawViewAndCopiesNothing)
{
    // The bytes ff and fe never occur in valid UTF-8, so decoding fails although the text around
    // them looks like JSON. The escaped quote after them also ends the hex escape, which would
    // otherwise take in further hex digits.
    writeConfig(QByteArray("{\"a\": \"\xff\xfe\"}"));
    auto page = showPage();
    EXPECT_TRUE(page->configFileExists());
    // The file exists but there is no content, which differs from a missing file: a viewer is
    // still made, in its raw face, and the switch is off because there is nothing to parse.
    EXPECT_FALSE(page->configContent());
    ASSERT_NE(page->viewer(), nullptr);
    EXPECT_EQ(page->viewer()->face(), CollapsibleJSONView::Face::raw);
    EXPECT_TRUE(page->parseError());
    EXPECT_EQ(page->rawToggleButton()->text(), "View Parsed");
    EXPECT_FALSE(page->rawToggleButton()->isEnabled());

    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::mouseClick(page->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    EXPECT_FALSE(page->showCopiedFeedback());
    // No confirmation was started, so no timer for its end may be waiting either.
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(BackupsTabViewTest, TheRawSwitchFlipsTheViewerAndAnUnreadableDocumentDisablesIt)
{
    writeConfig(configdocs::textOf(configdocs::fullDocument()).toUtf8());
    auto page = showPage();
    waitForParse(*page);
    GeneralButtonStyle* toggle = page->rawToggleButton();
    EXPECT_EQ(toggle->text(), "View Raw");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(page->viewer()->face(), CollapsibleJSONView::Face::raw);
    EXPECT_EQ(toggle->text(), "View Parsed");
    EXPECT_TRUE(toggle->isEnabled());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(page->viewer()->face(), CollapsibleJSONView::Face::parsed);
    EXPECT_EQ(toggle->text(), "View Raw");

    // Coming back to the tab (a new page) reads the file again and starts parsed.
    QTest::mouseClick(toggle, Qt::LeftButton);
    page.reset();
    auto again = showPage();
    EXPECT_FALSE(again->forceRawView());
    EXPECT_EQ(again->rawToggleButton()->text(), "View Raw");

    // Text that is not a document fails for good after the retries: raw, and the switch is off.
    writeConfig("{ not json");
    // The flag goes from false to true, which makes the open page read the file that was just
    // replaced.
    model().setShowExportSuccess(true);
    waitForLoad(*again);
    waitForParse(*again);
    // The first attempt has failed by now. Advancing 500 ms starts the second and a further 1000
    // ms the third, and each is waited for before the clock moves on, since the next delay counts
    // from a settled failure. Only after the last one is the error final.
    scheduler.advance(500ms);
    waitForParse(*again);
    scheduler.advance(1000ms);
    waitForParse(*again);
    EXPECT_TRUE(again->parseError());
    EXPECT_EQ(again->viewer()->face(), CollapsibleJSONView::Face::raw);
    EXPECT_EQ(again->rawToggleButton()->text(), "View Parsed");
    EXPECT_FALSE(again->rawToggleButton()->isEnabled());
}

TEST_F(BackupsTabViewTest, AReadThatEndsAfterThePageIsGoneChangesNothing)
{
    writeConfig(configdocs::textOf(configdocs::fullDocument()).toUtf8());
    auto page = makePage();
    page->show();
    // Makes sure the page is destroyed with its read still open; otherwise the test would show
    // nothing.
    ASSERT_TRUE(page->isLoadingConfig());
    page.reset();
    // Lets the read finish on its worker thread, then the next line delivers whatever it posted to
    // this thread. There is no value to compare: the test passes when nothing reaches for the
    // deleted page.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(BackupsTabViewTest, ButtonsAreReachedByTabAndNamedByTheirLabels)
{
    writeConfig(configdocs::textOf(configdocs::minimalDocument()).toUtf8());
    auto page = showPage();
    // After the parse the raw switch has its final label and state, which the tab order and the
    // names below rely on.
    waitForParse(*page);

    const QList<QWidget*> expected{
        page->exportToDefaultButton(), page->exportToButton(), page->importFromDefaultButton(),
        page->importFromButton(),      page->copyButton(),     page->rawToggleButton()};
    // focusWidget gives the child of the page that last took the focus, so the walk works even
    // when the window is not the active one.
    page->exportToDefaultButton()->setFocus();
    QList<QWidget*> reached{page->focusWidget()};
    // Starts at 1 because the first button is already in the list: five Tab presses for six
    // buttons. Another widget taking focus in between would shift the list and fail the
    // comparison.
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(page->focusWidget(), Qt::Key_Tab);
        reached << page->focusWidget();
    }
    EXPECT_EQ(reached, expected);

    struct Case {
        QWidget* widget;
        QString name;
    };
    const Case cases[] = {{page->exportToDefaultButton(), "Export to ~/.quorbirc"},
                          {page->exportToButton(), "Export to..."},
                          {page->importFromDefaultButton(), "Import from ~/.quorbirc"},
                          {page->importFromButton(), "Import from..."},
                          {page->copyButton(), "Copy"},
                          {page->rawToggleButton(), "View Raw"}};
    for (const Case& c : cases) {
        // Asks Qt's accessibility layer, as a screen reader would, so the name and role are those
        // that assistive tools receive.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
    }

    // Space presses the focused button as a click does.
    QTest::keyClick(page->rawToggleButton(), Qt::Key_Space);
    EXPECT_TRUE(page->forceRawView());
}

TEST_F(BackupsTabViewTest, Screenshots)
{
    writeConfig(configdocs::textOf(configdocs::fullDocument()).toUtf8());
    auto page = showPage({670, 980});
    waitForParse(*page);
    CollapsibleJSONView* viewer = page->viewer();
    viewer->toggleGroup("shortcuts");
    viewer->toggleSection("savedWebsites");
    // Moves the clock well past the opening animations, so the group and the section are fully
    // open before the row's content is used.
    advanceAnimations(1.0);
    CollapsibleArrayRow* sites = viewer->arrayRow("savedWebsites");
    ASSERT_NE(sites->content(), nullptr);
    // Index 1 is the second website. Its row exists only once the section's content has been made,
    // hence the check before it.
    QTest::mouseClick(sites->content()->iconRows()[1], Qt::LeftButton);
    saveShot(*page, "backups-parsed.png");

    viewer->findChild<QScrollArea*>()->ensureWidgetVisible(sites, 0, 0);
    saveShot(*page, "backups-parsed-websites.png");

    QTest::mouseClick(page->rawToggleButton(), Qt::LeftButton);
    hover(page->rawToggleButton(), true);
    // The scheduler is not advanced after this click, so the picture shows the button in its
    // "Copied" state.
    QTest::mouseClick(page->copyButton(), Qt::LeftButton);
    saveShot(*page, "backups-raw.png");

    // The hover fills are white: the dark look is where they show. The page is made under a dark
    // desktop palette, as the program starts on a dark desktop.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(40, 40, 42));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 155));
    QApplication::setPalette(dark);
    {
        // Made after the dark palette is set, and destroyed at the end of this block before the
        // light one returns.
        auto darkPage = showPage({670, 600});
        waitForParse(*darkPage);
        darkPage->viewer()->toggleGroup("general");
        advanceAnimations(1.0);
        hover(darkPage->exportToDefaultButton(), true);
        QTest::mouseClick(darkPage->copyButton(), Qt::LeftButton);
        saveShot(*darkPage, "backups-parsed-dark.png");
    }
    QApplication::setPalette(light);
}

TEST_F(BackupsTabViewTest, EachButtonIsFilledWhileThePointerIsOverIt)
{
    writeConfig(configdocs::textOf(configdocs::minimalDocument()).toUtf8());
    auto page = showPage();
    const QColor hoverFill = Theme::withOpacity(Qt::white, 0.08);
    const struct {
        const char* name;
        GeneralButtonStyle* button;
    } buttons[] = {
        {"export to home", page->exportToDefaultButton()},
        {"export to", page->exportToButton()},
        {"import from home", page->importFromDefaultButton()},
        {"import from", page->importFromButton()},
        {"copy", page->copyButton()},
        {"raw toggle", page->rawToggleButton()},
    };
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        // An alpha of 0 means no fill. It is checked before the pointer enters and again after it
        // leaves, so a fill that stays behind is noticed.
        EXPECT_EQ(button->backgroundFill().alpha(), 0);
        hover(button, true);
        EXPECT_EQ(button->backgroundFill(), hoverFill);
        // Only the button under the pointer is filled.
        for (const auto& other : buttons) {
            if (other.button != button) {
                EXPECT_EQ(other.button->backgroundFill().alpha(), 0) << other.name;
            }
        }
        hover(button, false);
        EXPECT_EQ(button->backgroundFill().alpha(), 0);
    }
}

TEST_F(BackupsTabViewTest, TheCopiedFillTakesThePlaceOfTheHoverFillUntilTheConfirmationEnds)
{
    writeConfig(configdocs::textOf(configdocs::minimalDocument()).toUtf8());
    auto page = showPage();
    CopyFeedbackButton* copy = page->copyButton();
    // The green is looked up with the button's own palette, so the expected colour matches under
    // whichever palette the test runs.
    const QColor green = NamedColors::color(NamedColors::Name::green, copy->palette());

    hover(copy, true);
    // An invalid colour stands for no outline: hovering gives a fill only, and the outline comes
    // and goes with the confirmation.
    EXPECT_FALSE(copy->backgroundOutline().isValid());
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(copy->backgroundFill(), Theme::withOpacity(green, 0.5));
    EXPECT_EQ(copy->backgroundOutline(), green);

    // Still under the pointer when the confirmation ends: back to the hover fill.
    scheduler.advance(BackupsTabView::copiedFeedbackDuration);
    EXPECT_TRUE(copy->isHovered());
    EXPECT_EQ(copy->backgroundFill(), Theme::withOpacity(Qt::white, 0.08));
    EXPECT_FALSE(copy->backgroundOutline().isValid());
}

TEST_F(BackupsTabViewTest, ButtonsDeepenAndShrinkWhilePressedAndTheHeaderLabelsKeepTheirSize)
{
    writeConfig(configdocs::textOf(configdocs::minimalDocument()).toUtf8());
    auto page = showPage();
    const QColor gray = NamedColors::color(NamedColors::Name::gray, page->palette());
    // The Copy button has a type of its own, and a braced list in a loop needs one type for all
    // its elements, hence the cast to the common base.
    for (GeneralButtonStyle* button : {page->exportToDefaultButton(), page->importFromButton(),
                                       static_cast<GeneralButtonStyle*>(page->copyButton()), page->rawToggleButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->styleFill(), Theme::withOpacity(gray, 0.15));
        EXPECT_EQ(button->scale(), 1.0);
        // setDown gives the pressed look without a click, so no export or import starts. The fill
        // goes from 0.15 to 0.3 opacity and the scale from 1.0 to 0.98.
        button->setDown(true);
        EXPECT_EQ(button->styleFill(), Theme::withOpacity(gray, 0.3));
        EXPECT_EQ(button->scale(), 0.98);
        button->setDown(false);
        EXPECT_EQ(button->scale(), 1.0);
    }

    // Label frames of 55 x 16 and 90 x 16 inside the style's 12 x 6 padding, whatever the text.
    const int padH = 2 * Theme::px(12);
    const int padV = 2 * Theme::px(6);
    const QSize copySize(Theme::px(55) + padH, Theme::px(16) + padV);
    const QSize toggleSize(Theme::px(90) + padH, Theme::px(16) + padV);
    EXPECT_EQ(page->copyButton()->sizeHint(), copySize);
    EXPECT_EQ(page->rawToggleButton()->sizeHint(), toggleSize);
    // Both clicks change a label, to "Copied" and to "View Parsed". The size hints must stay as
    // they were, or the header would move whenever a text changes.
    QTest::mouseClick(page->copyButton(), Qt::LeftButton);
    QTest::mouseClick(page->rawToggleButton(), Qt::LeftButton);
    ASSERT_EQ(page->rawToggleButton()->text(), "View Parsed");
    EXPECT_EQ(page->copyButton()->sizeHint(), copySize);
    EXPECT_EQ(page->rawToggleButton()->sizeHint(), toggleSize);
}

// A button made without any page or fixture, to hold the look that other users of the class get.
// Hover is still tracked but draws nothing, and pressing changes the fill, here from the accent
// colour at 0.25, but not the scale.
TEST(GeneralButtonStyleLook, TheDefaultLookHasNoHoverFillAndNoPressScale)
{
    GeneralButtonStyle button(QStringLiteral("Check"));
    button.resize(button.sizeHint());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    EXPECT_EQ(button.backgroundFill().alpha(), 0);
    button.setDown(true);
    EXPECT_EQ(button.scale(), 1.0);
    EXPECT_EQ(button.styleFill(), Theme::withOpacity(Theme::accent(button.palette()), 0.25));
}

} // namespace
