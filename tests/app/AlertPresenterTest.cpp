// The alert presenter's real message boxes, answered the way a user answers them.
#include "components/AlertPresenter.h"
#include "components/Theme.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace quorbi;

namespace {

// Sets neither a cancel nor a destructive button, so the tests that show it see how answers follow
// from position alone: 0 is "Recover Data", 1 is "Quit".
const Alert recovery{"Database Recovery Required",
                     "Your data has been exported.",
                     Alert::Style::informational,
                     {"Recover Data", "Quit"}};

// Runs `act` on the message box once it shows (inside its own event loop).
void whenShown(std::function<void(QMessageBox*)> act)
{
    // A zero timer fires only once an event loop runs. It therefore has to be queued before
    // runModal, which blocks until the box is answered.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A fatal assertion inside the lambda leaves the lambda only, not the test that queued it.
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

// Sorted so that the result does not depend on the order in which the box keeps its buttons.
// Expected lists have to be written alphabetically.
QStringList buttonTexts(const QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

// Compares the whole text and gives null when no button has it.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// One way to answer the box and the result it must give: an index into the alert's buttons, or
// AlertPresenting::declined when no button was chosen.
struct ModalAnswerCase {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    int expected;
};

class AlertPresenterModal : public ::testing::TestWithParam<ModalAnswerCase> { };

TEST_P(AlertPresenterModal, AnswersWithTheIndexOfTheButton)
{
    AlertPresenter presenter;
    // Queued first, because the next line does not return until the answer has been given.
    whenShown(GetParam().answer);
    EXPECT_EQ(presenter.runModal(recovery), GetParam().expected);
    // An answered box must also have left the list of open dialogs by the time runModal returns.
    EXPECT_TRUE(presenter.openDialogs().isEmpty());
}

// Return takes the first button, which is the default. Escape takes "Quit", index 1, although the
// alert names no cancel button. Rejecting the box directly presses no button and so counts as
// declined. The case names become part of the test names, so each must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, AlertPresenterModal,
    ::testing::Values(ModalAnswerCase{"Return", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, 0},
                      ModalAnswerCase{"ClickFirst", [](QMessageBox* box) { buttonNamed(box, "Recover Data")->click(); },
                                      0},
                      ModalAnswerCase{"ClickSecond", [](QMessageBox* box) { buttonNamed(box, "Quit")->click(); }, 1},
                      ModalAnswerCase{"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, 1},
                      ModalAnswerCase{"Closed", [](QMessageBox* box) { box->reject(); }, AlertPresenting::declined}),
    [](const ::testing::TestParamInfo<ModalAnswerCase>& param) { return std::string(param.param.name); });

TEST(AlertPresenter, ShowsTheTextsTitleStyleAndFirstButtonAsDefault)
{
    AlertPresenter presenter;
    QString title, text, informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    // The box is read while it is open and judged after runModal has returned. The captured locals
    // are still alive then, because runModal blocks in this same scope until the box is rejected.
    whenShown([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        informative = box->informativeText();
        icon = box->icon();
        buttons = buttonTexts(box);
        // Without a default button the text stays empty, and the comparison below fails instead of
        // a null pointer being followed.
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->reject();
    });

    presenter.runModal({"Database Migration Failed",
                        "Quorbi could not migrate your database.",
                        Alert::Style::critical,
                        {"Reset Database", "Quit"}});

    EXPECT_EQ(title, "Quorbi");
    EXPECT_EQ(text, "Database Migration Failed");
    EXPECT_EQ(informative, "Quorbi could not migrate your database.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    // Alphabetical, as buttonTexts sorts; the alert itself lists "Reset Database" first.
    EXPECT_EQ(buttons, QStringList({"Quit", "Reset Database"}));
    EXPECT_EQ(defaultButton, "Reset Database");
}

TEST(AlertPresenter, OpenReturnsAtOnceAndAnswersThroughTheCallback)
{
    AlertPresenter presenter;
    QWidget window;
    window.show();
    // Empty until the callback runs, which keeps "not answered yet" apart from an answer of 0.
    std::optional<int> answer;

    presenter.open(recovery, &window, [&](int index) { answer = index; });

    ASSERT_EQ(presenter.openDialogs().size(), 1);
    auto* box = qobject_cast<QMessageBox*>(presenter.openDialogs().first());
    ASSERT_NE(box, nullptr);
    // Modal to its parent window only, unlike the box of runModal, which is looked up as the
    // application's active modal widget.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_FALSE(answer);
    // No event loop runs between the click and the checks, so the callback and the removal from
    // the open list must both happen during the click.
    buttonNamed(box, "Quit")->click();
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(presenter.openDialogs().isEmpty());
}

TEST(AlertPresenter, ANamedCancelButtonIsTheDefaultAndAnswersEscapeNeverTheDestructiveOne)
{
    Alert confirmation{
        "Delete Ring 2?", "This action cannot be undone.", Alert::Style::informational, {"Cancel", "Delete"}};
    // Both values are indexes into the button list above. Naming button 0 as cancel moves Escape
    // to it; in the recovery alert, which names none, Escape answers 1.
    confirmation.cancelButton = 0;
    confirmation.destructiveButton = 1;
    const struct {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        int expected;
    } cases[] = {
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, 0},
        {"Return", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, 0},
        {"Delete", [](QMessageBox* box) { buttonNamed(box, "Delete")->click(); }, 1},
    };
    // Each case gets its own presenter and window, because an answer closes the box.
    for (const auto& c : cases) {
        AlertPresenter presenter;
        QWidget window;
        window.show();
        std::optional<int> answer;
        presenter.open(confirmation, &window, [&](int index) { answer = index; });
        ASSERT_EQ(presenter.openDialogs().size(), 1);
        auto* box = qobject_cast<QMessageBox*>(presenter.openDialogs().first());
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), "Cancel");
        // Only the destructive button has its text in this red; the next line makes sure that the
        // cancel button does not share it.
        EXPECT_EQ(buttonNamed(box, "Delete")->palette().color(QPalette::ButtonText), QColor(0xff, 0x3b, 0x30));
        EXPECT_NE(buttonNamed(box, "Cancel")->palette().color(QPalette::ButtonText), QColor(0xff, 0x3b, 0x30));
        c.answer(box);
        EXPECT_EQ(answer, c.expected) << c.name;
    }
}

TEST(AlertPresenter, TextPromptHandsBackTheTextOrNothing)
{
    AlertPresenter presenter;
    std::vector<std::optional<QString>> answers;
    const TextPrompt rename{"Rename Menu", "Enter a new name for this menu", "Menu name", "Main", {"Rename", "Cancel"}};

    // The first pass presses "Rename", the second "Cancel". Both change the field to "Work"
    // beforehand, so the second shows that a cancelled prompt drops even an edited text.
    for (const bool accept : {true, false}) {
        presenter.promptText(rename, nullptr, [&](std::optional<QString> text) { answers.push_back(text); });
        ASSERT_EQ(presenter.openDialogs().size(), 1);
        QDialog* dialog = presenter.openDialogs().first();
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), "Main");
        EXPECT_EQ(field->placeholderText(), "Menu name");
        field->setText("Work");
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == (accept ? "Rename" : "Cancel"))
                button->click();
        }
    }

    // Two entries for two prompts: the callback runs once for each, and cancelling calls it with
    // nullopt instead of leaving it out.
    EXPECT_EQ(answers, (std::vector<std::optional<QString>>{QString("Work"), std::nullopt}));
}

TEST(AlertPresenter, DeclineAllAnswersWhatIsShowingAndWhatComesLater)
{
    AlertPresenter presenter;
    std::optional<int> opened;
    presenter.open(recovery, nullptr, [&](int index) { opened = index; });
    // Fires inside the event loop of runModal below, when both the opened box and the modal one
    // are waiting for an answer.
    QTimer::singleShot(0, [&] { presenter.declineAll(); });

    EXPECT_EQ(presenter.runModal(recovery), AlertPresenting::declined);
    EXPECT_EQ(opened, AlertPresenting::declined);
    // No answer is queued for this call. It returns only because declineAll keeps declining later
    // alerts; a box that really showed would wait here without end.
    EXPECT_EQ(presenter.runModal(recovery), AlertPresenting::declined);
    EXPECT_TRUE(presenter.openDialogs().isEmpty());
}

// Left to itself a message box wraps its texts to about twenty characters, so a file path
// broke over three or four lines. The texts get a readable column: a typical path keeps to one
// or two lines, a short sentence to one, and the box still fits the screen.
TEST(AlertPresenter, TextsGetAReadableWidthSoATypicalPathKeepsToOneOrTwoLines)
{
    // The line counts below depend on the font's metrics, so the font is fixed before any box is
    // built.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    const struct {
        const char* informative;
        int lines;
    } cases[] = {
        {"/home/alice/.quorbi-backups/quorbi-backup-2026-12-17-163000.json", 2},
        {"/home/alice/.quorbirc", 1},
        {"Configuration successfully exported to:", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.informative);
        AlertPresenter presenter;
        QWidget window;
        window.resize(870, 500);
        window.show();
        presenter.open({"Config Exported", c.informative, Alert::Style::informational, {}}, &window, {});
        ASSERT_EQ(presenter.openDialogs().size(), 1);
        QDialog* box = presenter.openDialogs().first();
        // The label has its final width only once the box has been laid out and shown, so nothing
        // is measured before that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        // The object name that Qt gives to the informative text's label inside a message box.
        const auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(informative, nullptr);
        const int lineSpacing = QFontMetrics(informative->font()).lineSpacing();
        // The height the wrapped text takes at the width it was given, inside the label's margins.
        const QMargins margins = informative->contentsMargins();
        const int textHeight = informative->heightForWidth(informative->width()) - margins.top() - margins.bottom();
        // Half a line of slack absorbs rounding without letting a further line through. With a
        // line spacing of 16 and two lines allowed, the limit is 40: two lines take 32 and pass,
        // three take 48 and fail.
        EXPECT_LE(textHeight, c.lines * lineSpacing + lineSpacing / 2)
            << informative->contentsRect().width() << " px wide, " << textHeight << " px high";
        EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
        // Closed before the window that is its parent goes out of scope.
        box->reject();
    }
}

// The rename prompt takes the alerts' column: its field (and so the texts above it) is 420 pt
// wide, or half the screen when that is less, and the dialog fits the screen.
TEST(AlertPresenter, TheTextPromptIsAsWideAsAnAlert)
{
    AlertPresenter presenter;
    QWidget window;
    window.resize(870, 500);
    window.show();
    const TextPrompt rename{"Rename Menu", "Enter a new name for this menu", "Menu name", "Main", {"Rename", "Cancel"}};
    presenter.promptText(rename, &window, {});
    ASSERT_EQ(presenter.openDialogs().size(), 1);
    QDialog* dialog = presenter.openDialogs().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const auto* field = dialog->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    const int screenWidth = dialog->screen()->availableGeometry().width();
    // A lower bound, since the layout may stretch the field further. If Theme::px(420) gives 420,
    // a screen 1920 wide asks for 420, while one 800 wide asks for only 400.
    EXPECT_GE(field->width(), std::min(Theme::px(420), screenWidth / 2));
    EXPECT_LE(dialog->width(), screenWidth);
    dialog->reject();
}
