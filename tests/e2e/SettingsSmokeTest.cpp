// The settings window as the program builds it (the service container over a store in the test's
// home, on the test X server), pressed everywhere: on each tab, every button, switch, slider,
// picker entry and first list item the page shows is activated once, including what appears
// only after an earlier press (a form, an icon card's controls, a pop-up). Alerts and file
// dialogs go to the test's presenter; addresses the pages open go to a handler of the test. The
// program must come through alive, with nothing logged as an error or fault and no window left
// blocking. Under the sanitizer build a use of freed memory ends the run with its report.
#include "QtPrinters.h"

#include "app/PlatformServices.h"
#include "app/QuorbiApp.h"
#include "app/ServiceContainer.h"
#include "app/SettingsWindow.h"
#include "app/SettingsWindowHost.h"
#include "components/Alert.h"
#include "model/AppMigrationPlan.h"
#include "platform/log/LogLevel.h"
#include "platform/log/LogStore.h"
#include "platform/log/Logger.h"
#include "platform/store/ModelContainer.h"
#include "settings/window/SettingsSearchField.h"
#include "settings/window/SettingsSearchResultsView.h"
#include "settings/window/SettingsSidebarList.h"
#include "settings/window/SettingsView.h"
#include "shared/WindowManaging.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeKeyGrabber.h"
#include "support/FakeRawInputSource.h"
#include "support/ScriptedAlertPresenter.h"
#include "support/StoreFile.h"
#include "support/TestServices.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quorbi;

namespace {

// Addresses the pages ask the desktop to open; none is opened for real.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Qt's own warnings (shown with the walk) and errors (a failure) while the window is driven.
QStringList& qtWarnings()
{
    static QStringList messages;
    return messages;
}
QStringList& qtErrors()
{
    static QStringList messages;
    return messages;
}

void recordQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        qtWarnings().append(message);
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtErrors().append(message);
    if (type == QtFatalMsg)
        std::abort();
}

// One row of the table: a tab, and presses the walk must have made on it (parts of their labels),
// so a change that hides a control from the walk shows up here rather than as silent coverage loss.
struct TabCase {
    SettingTab tab;
    QStringList mustReach;
};

void PrintTo(const TabCase& row, std::ostream* os)
{
    *os << rawValue(row.tab).toStdString();
}

// A control found on screen, known by its place in the widget tree, so the same control of a page
// built anew, or with a new text, is known again.
struct Control {
    QPointer<QWidget> widget;
    int entry = -1; // a picker's entry; -1 otherwise
    QString key;
    QString label;
};

constexpr int maxPressesPerTab = 400;

class SettingsSmokeTest : public ::testing::TestWithParam<TabCase> {
protected:
    void SetUp() override
    {
        const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
        QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

        qtWarnings().clear();
        qtErrors().clear();
        previousHandler = qInstallMessageHandler(recordQtMessage);
        log::LogStore::shared().clear();
        installApplications();
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");

        alerts.holdOpened(true);
        for (int i = 0; i < 10; ++i)
            alerts.answerPrompt(QStringLiteral("Renamed"));
        auto platform = PlatformServices::idle();
        platform->useKeyGrabber(grabber);
        platform->useRawInput(input);
        platform->useAlerts(alerts);
        platform->useFileDialogs(dialogs);
        platform->useNotices([this](const Alert& alert) { notices.append(alert.messageText); });
        // A desktop where global input works, as the user's has; a permission alert would go
        // unanswered and the desktop's settings program is never started.
        triggers::PermissionEnvironment permissions;
        permissions.isInputTrusted = [] { return true; };
        permissions.runAlert = [this](const triggers::PermissionAlert& alert) {
            blocking << QStringLiteral("permission alert \"%1\"").arg(alert.messageText);
            return -1;
        };
        permissions.openSettings = [](const QString&) {};
        platform->usePermissionEnvironment(std::move(permissions));
        platform->useAutostart(desktop::Autostart(scratch.filePath(QStringLiteral("autostart/quorbi.desktop")),
                                                  QStringLiteral("/usr/bin/quorbi")));
        auto opened = store::ModelContainer::open(storeFile.path(), AppMigrationPlan::plan());
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
        program = std::make_unique<QuorbiApp>(std::move(opened).value(), std::move(platform));
        program->start();
        program->finishLaunching();
        // The ring shows at launch; the user's click on the tray icon closes it before the window
        // opens. Left open, it would take the Return keys meant for the window.
        program->serviceContainer().windowManager().hideMenu();

        // Anything that blocks in a loop of its own (a modal dialog or menu that bypassed the
        // presenter) is closed, so the walk cannot hang; it is reported as a failure.
        watchdog.setInterval(200);
        QObject::connect(&watchdog, &QTimer::timeout, [this] { closeBlockingWindows(); });
        watchdog.start();
    }

    void TearDown() override
    {
        watchdog.stop();
        while (alerts.answerOpened(0)) { }
        while (dialogs.answerPending(std::nullopt)) { }
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        qInstallMessageHandler(previousHandler);
    }

    // A terminal and a browser the pickers list, in the test's home; never started.
    void installApplications() const
    {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
        QDir().mkpath(folder);
        const auto write = [&folder](const QString& id, const QString& name, const QString& categories) {
            QFile file(folder + u'/' + id + QStringLiteral(".desktop"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=false %U\nCategories=%2\n")
                           .arg(name, categories)
                           .toUtf8());
        };
        write(QStringLiteral("kitty"), QStringLiteral("kitty"), QStringLiteral("System;TerminalEmulator;"));
        write(QStringLiteral("firefox"), QStringLiteral("Firefox"), QStringLiteral("Network;WebBrowser;"));
    }

    SettingsView* openWindow()
    {
        SettingsWindowHost& host = program->settingsWindowHost();
        host.showSettings();
        SettingsWindow* window = host.window();
        if (!window || !QTest::qWaitForWindowExposed(window))
            return nullptr;
        settle();
        return qobject_cast<SettingsView*>(window->content());
    }

    // Lets the program handle what a press started, then answers the alerts and dialogs it
    // opened, as a user would a moment later.
    void settle()
    {
        QTest::qWait(15);
        bool answered = true;
        while (answered) {
            answered = false;
            while (alerts.answerOpened(0))
                answered = true;
            while (dialogs.pendingCount() > 0) {
                const FileDialogRequest& request =
                    dialogs.requests().at(dialogs.requests().size() - dialogs.pendingCount());
                dialogs.answerPending(dialogAnswer(request));
                answered = true;
            }
            if (answered)
                QTest::qWait(15);
        }
    }

    // Saves go to the scratch folder; a configuration is opened from the last one saved; an
    // image from the fixtures; a folder is the scratch folder; anything else is cancelled.
    std::optional<QString> dialogAnswer(const FileDialogRequest& request)
    {
        switch (request.mode) {
        case FileDialogRequest::Mode::save: {
            const QString name = request.suggestedName.isEmpty() ? QStringLiteral("saved") : request.suggestedName;
            lastSaved = scratch.filePath(name);
            return lastSaved;
        }
        case FileDialogRequest::Mode::openFolder:
            return scratch.path();
        case FileDialogRequest::Mode::openFile: {
            const QString filters = request.nameFilters.join(u' ');
            if (filters.contains(QStringLiteral("png"), Qt::CaseInsensitive))
                return QStringLiteral(QUORBI_FIXTURES_DIR "/images/wide.png");
            if (!lastSaved.isEmpty() && QFile::exists(lastSaved))
                return lastSaved;
            return std::nullopt;
        }
        }
        return std::nullopt;
    }

    void closeBlockingWindows()
    {
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            blocking << QStringLiteral("pop-up %1").arg(QString::fromLatin1(popup->metaObject()->className()));
            popup->close();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            blocking << QStringLiteral("modal %1 \"%2\"")
                            .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
            modal->close();
        }
    }

    static QString labelOf(const QWidget* widget)
    {
        QString text = widget->accessibleName();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && text.isEmpty())
            text = button->text();
        if (text.isEmpty())
            text = widget->toolTip();
        if (text.isEmpty())
            text = widget->objectName();
        return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(widget->metaObject()->className()), text);
    }

    static QString keyOf(const QWidget* widget, const QWidget* root)
    {
        QStringList path;
        for (const QWidget* at = widget; at && at != root; at = at->parentWidget()) {
            int ordinal = 0;
            if (const QObject* parent = at->parent()) {
                for (const QObject* sibling : parent->children()) {
                    if (sibling == at)
                        break;
                    if (sibling->metaObject() == at->metaObject())
                        ++ordinal;
                }
            }
            path.prepend(QStringLiteral("%1[%2]").arg(QString::fromLatin1(at->metaObject()->className())).arg(ordinal));
        }
        return path.join(u'/');
    }

    static bool isWithin(const QWidget* widget, const QList<QWidget*>& parts)
    {
        return std::any_of(parts.begin(), parts.end(),
                           [widget](const QWidget* part) { return widget == part || part->isAncestorOf(widget); });
    }

    // The controls on screen under `root`, in tree order, leaving out `skipped` and what lies in it.
    static std::vector<Control> controlsIn(QWidget* root, const QList<QWidget*>& skipped)
    {
        std::vector<Control> found;
        const QList<QWidget*> all = root->findChildren<QWidget*>();
        for (QWidget* widget : all) {
            if (!widget->isVisible() || !widget->isEnabled() || !widget->window()->isVisible())
                continue;
            if (isWithin(widget, skipped))
                continue;
            const QString key = keyOf(widget, root);
            if (auto* picker = qobject_cast<QComboBox*>(widget)) {
                for (int entry = 0; entry < picker->count(); ++entry) {
                    found.push_back({widget, entry, key + QStringLiteral(" #%1").arg(entry),
                                     labelOf(widget) + QStringLiteral(" entry '%1'").arg(picker->itemText(entry))});
                }
            } else if (qobject_cast<QAbstractButton*>(widget)) {
                found.push_back({widget, -1, key, labelOf(widget)});
            } else if (auto* list = qobject_cast<QAbstractItemView*>(widget)) {
                if (list->model() && list->model()->rowCount(list->rootIndex()) > 0)
                    found.push_back({widget, -1, key, labelOf(widget) + QStringLiteral(" first item")});
            } else if (qobject_cast<QAbstractSlider*>(widget) && !qobject_cast<QScrollBar*>(widget)) {
                found.push_back({widget, -1, key, labelOf(widget)});
            }
        }
        return found;
    }

    // Presses that close or undo what is open come after the rest, so a form's own controls are
    // reached before its Cancel hides them.
    static bool closesSomething(const Control& control)
    {
        static const QRegularExpression closing(QStringLiteral("cancel|close|done|delete|remove|clear|reset|xmark"),
                                                QRegularExpression::CaseInsensitiveOption);
        return closing.match(control.label).hasMatch() || closing.match(control.key).hasMatch();
    }

    static void activate(const Control& control)
    {
        QWidget* widget = control.widget;
        if (auto* picker = qobject_cast<QComboBox*>(widget)) {
            // The user's way: open the list, move to the entry, press Return.
            const QPointer<QComboBox> alive(picker);
            picker->showPopup();
            picker->view()->setCurrentIndex(
                picker->model()->index(control.entry, picker->modelColumn(), picker->rootModelIndex()));
            QTest::keyClick(picker->view(), Qt::Key_Return);
            if (alive && alive->view()->isVisible())
                alive->hidePopup();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        } else if (auto* list = qobject_cast<QAbstractItemView*>(widget)) {
            const QModelIndex first = list->model()->index(0, 0, list->rootIndex());
            list->scrollTo(first);
            const QPointer<QAbstractItemView> alive(list);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(first).center());
            if (alive && alive->isVisible() && alive->model()->rowCount(alive->rootIndex()) > 0) {
                alive->setCurrentIndex(alive->model()->index(0, 0, alive->rootIndex()));
                QTest::keyClick(alive, Qt::Key_Return);
            }
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
            QTest::keyClick(slider, Qt::Key_Right);
        }
    }

    // Brings the pointer over the next widget under `root` that reacts to it and is no control of
    // its own; false when every one has had it.
    bool hoverNextRow(QWidget* root, const QList<QWidget*>& skipped)
    {
        const QList<QWidget*> all = root->findChildren<QWidget*>();
        for (QWidget* widget : all) {
            if (!widget->isVisible() || !widget->isEnabled() || !widget->testAttribute(Qt::WA_Hover)
                || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget)
                || qobject_cast<QAbstractSlider*>(widget))
                continue;
            const QString key = keyOf(widget, root);
            if (isWithin(widget, skipped) || hovered.contains(key))
                continue;
            hovered.insert(key);
            std::fprintf(stderr, "[smoke] hover %s\n", qPrintable(labelOf(widget)));
            const QPointF local = QRectF(widget->rect()).center();
            QEnterEvent enter(local, widget->mapTo(widget->window(), local), widget->mapToGlobal(local));
            QApplication::sendEvent(widget, &enter);
            settle();
            return true;
        }
        return false;
    }

    // Presses every control under `root` once; a pop-up a press opens is walked in turn (one level
    // deep) and closed. Returns false when the window went away.
    bool walk(QWidget* root, const QList<QWidget*>& skipped, int depth)
    {
        const QPointer<QWidget> alive(root);
        for (int presses = 0; presses < maxPressesPerTab && alive && alive->isVisible(); ++presses) {
            const std::vector<Control> controls = controlsIn(root, skipped);
            const Control* next = nullptr;
            for (const bool closing : {false, true}) {
                for (const Control& control : controls) {
                    if (!next && closesSomething(control) == closing && !pressed.contains(control.key))
                        next = &control;
                }
            }
            if (!next) {
                // Rows that show their buttons only under the pointer: the pointer comes over the
                // next one, and the walk goes on with what it shows.
                if (!hoverNextRow(root, skipped))
                    return true;
                continue;
            }
            pressed.insert(next->key);
            reached << next->label;
            std::fprintf(stderr, "[smoke] %s%s\n", depth ? "  pop-up: " : "", qPrintable(next->label));
            std::fflush(stderr);

            const QWidgetList before = QApplication::topLevelWidgets();
            activate(*next);
            // Long enough for what a press starts a moment later (a pop-up opens after 100 ms).
            QTest::qWait(150);
            settle();
            if (!program->settingsWindowHost().window())
                return false;
            const QStringList failures = loggedFailures();
            for (qsizetype i = failuresSeen; i < failures.size(); ++i)
                std::fprintf(stderr, "[smoke]   logged %s\n", qPrintable(failures.at(i)));
            failuresSeen = failures.size();
            if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != root) {
                const QPointer<QWidget> opened(popup);
                if (depth == 0)
                    walk(popup, {}, depth + 1);
                if (opened && opened->isVisible())
                    opened->close();
                settle();
            }
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (!before.contains(window) && window->isVisible() && !window->windowFlags().testFlag(Qt::Popup)) {
                    std::fprintf(stderr, "[smoke]   closed new window %s\n", qPrintable(labelOf(window)));
                    window->close();
                }
            }
            if (depth == 0 && view && view->selectedTab() != tab) {
                // A press took the window to another tab: back to the one being walked.
                view->chooseTab(tab);
                settle();
            }
        }
        return true;
    }

    // Errors and faults the program logged, less those expected here: clearing the main key is
    // reported as a key that cannot be registered (the old key stays in place).
    static QStringList loggedFailures()
    {
        static const QRegularExpression expected(
            QStringLiteral("^(Failed to parse hotkey string: |Failed to update hotkey '' \\(already in use by "
                           "another app\\))$"));
        QStringList lines;
        for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime())) {
            if (entry.level >= log::LogLevel::Error && !expected.match(entry.message).hasMatch())
                lines << entry.category + u'|' + log::logLevelName(entry.level) + u'|' + entry.message;
        }
        return lines;
    }

    StoreFile storeFile;
    QTemporaryDir scratch;
    FakeKeyGrabber grabber;
    FakeRawInputSource input;
    ScriptedAlertPresenter alerts;
    FakeFileDialogs dialogs;
    UrlRecorder urls;
    QStringList notices;
    QString lastSaved;
    std::unique_ptr<QuorbiApp> program;
    QTimer watchdog;
    QStringList blocking;
    QtMessageHandler previousHandler = nullptr;

    SettingTab tab = SettingTab::general;
    QPointer<SettingsView> view;
    QSet<QString> pressed;
    QSet<QString> hovered;
    QStringList reached;
    qsizetype failuresSeen = 0;
};

// An error the Logs page has to show: the page's buttons act only when it lists something.
const QString seededError = QStringLiteral("A failure for the diagnostics page to list");

TEST_P(SettingsSmokeTest, EveryControlOfTheTabCanBePressed)
{
    tab = GetParam().tab;
    if (tab == SettingTab::logs)
        log::Logger(QStringLiteral("com.quorbi.app"), QStringLiteral("Smoke")).error("%s", seededError);

    view = openWindow();
    ASSERT_NE(view, nullptr);
    // What start-up logged is start-up's business (this desktop has no input access or touchpad).
    const qsizetype failuresAtStart = loggedFailures().size();
    failuresSeen = failuresAtStart;
    view->chooseTab(tab);
    settle();
    // A catalogue page waits for its model, made once the window is on screen, and the Logs page
    // for its list: the walk starts once the controls stop changing.
    const QList<QWidget*> sidebar{view->searchField(), view->sidebarList(), view->searchResults()};
    if (tab == SettingTab::logs) {
        // The list is read on a worker; on a busy machine it can outlast the quiet polls below,
        // and until it arrives the page's buttons are rightly disabled.
        const bool listed = QTest::qWaitFor(
            [this] {
                for (const QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
                    if (button->text() == QStringLiteral("Copy All") && button->isEnabled())
                        return true;
                }
                return false;
            },
            20000);
        ASSERT_TRUE(listed) << "the Logs page never listed the seeded error";
    }
    std::size_t shown = 0;
    for (int quiet = 0, polls = 0; quiet < 4 && polls < 100; ++polls) {
        const std::size_t now = controlsIn(view, sidebar).size();
        quiet = now == shown ? quiet + 1 : 0;
        shown = now;
        QTest::qWait(50);
    }
    ASSERT_TRUE(walk(view, sidebar, 0)) << "the settings window went away";
    EXPECT_LT(pressed.size(), maxPressesPerTab) << "the page kept growing new controls";

    // Away from the tab and shut: the page and then the window go with what the presses started.
    ASSERT_TRUE(view);
    view->chooseTab(tab == SettingTab::general ? SettingTab::appearance : SettingTab::general);
    settle();
    program->settingsWindowHost().window()->close();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    // The program still answers: a new window opens on the tab's page again.
    view = openWindow();
    ASSERT_NE(view, nullptr);
    view->chooseTab(tab);
    settle();
    EXPECT_EQ(view->selectedTab(), tab);

    for (const QString& part : GetParam().mustReach)
        EXPECT_TRUE(reached.filter(part).size() > 0) << "never pressed: " << part.toStdString();
    EXPECT_EQ(blocking, QStringList()) << "a window blocked the program outside the presenter";
    EXPECT_EQ(loggedFailures().mid(failuresAtStart), QStringList());
    for (const QUrl& url : urls.opened)
        std::fprintf(stderr, "[smoke] opened %s\n", qPrintable(url.toString()));
    for (const QString& notice : notices)
        std::fprintf(stderr, "[smoke] notice %s\n", qPrintable(notice));
    for (const QString& message : qtWarnings())
        std::fprintf(stderr, "[smoke] Qt: %s\n", qPrintable(message));
    EXPECT_EQ(qtErrors(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Tabs, SettingsSmokeTest,
                         ::testing::Values(TabCase{SettingTab::general, {}}, TabCase{SettingTab::shortcuts, {}},
                                           TabCase{SettingTab::appearance, {}}, TabCase{SettingTab::menus, {}},
                                           TabCase{SettingTab::rings, {}}, TabCase{SettingTab::apps, {}},
                                           TabCase{SettingTab::folders, {}}, TabCase{SettingTab::files, {}},
                                           TabCase{SettingTab::commands, {"New Command", "'Run In' entry 'kitty'"}},
                                           TabCase{SettingTab::websites, {"New Website", "Emoji icon", "Choose Emoji"}},
                                           TabCase{SettingTab::hotkeys, {}}, TabCase{SettingTab::backups, {}},
                                           TabCase{SettingTab::logs, {"Copy All", "Export", "'Clear'"}},
                                           TabCase{SettingTab::releaseNotes, {}},
                                           TabCase{SettingTab::quorbiWebsite, {}}),
                         [](const ::testing::TestParamInfo<TabCase>& row) {
                             QString name = rawValue(row.param.tab);
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             return name.toStdString();
                         });

} // namespace

#include "SettingsSmokeTest.moc"
