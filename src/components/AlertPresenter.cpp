#include "components/AlertPresenter.h"

#include "components/AlertBox.h"
#include "components/Theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace quorbi {

namespace {

const QString title = QStringLiteral("Quorbi");
// The alert's texts get at least this wide a column, in points.
constexpr qreal alertTextWidth = 420;
// The red of destructive answers.
const QColor destructiveColor(0xff, 0x3b, 0x30);

QMessageBox::Icon iconFor(Alert::Style style)
{
    switch (style) {
    case Alert::Style::informational:
        return QMessageBox::Information;
    case Alert::Style::warning:
        return QMessageBox::Warning;
    case Alert::Style::critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::Information;
}

int answerOf(const QMessageBox* box)
{
    const QAbstractButton* clicked = box->clickedButton();
    if (!clicked)
        return AlertPresenting::declined;
    bool ok = false;
    const int answer = clicked->property("quorbiAnswer").toInt(&ok);
    return ok ? answer : AlertPresenting::declined;
}

// The texts' column: 420 pt, but never more than half the screen the window is on.
int readableTextWidth(const QWidget* window)
{
    int width = Theme::px(alertTextWidth);
    if (const QScreen* screen = window->screen())
        width = std::min(width, screen->availableGeometry().width() / 2);
    return width;
}

// Left to itself a message box sizes its wrapped texts to about twenty characters, so a file
// path breaks over three or more lines. A strut under the texts holds them to a readable
// column (a typical path on one or two lines), never wider than the screen leaves room for.
void keepReadableWidth(QMessageBox* box)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const int index = grid && text ? grid->indexOf(text) : -1;
    if (index < 0)
        return;
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    const int width = readableTextWidth(box);
    // An empty row of its own: it widens the column and adds no spacing.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), column);
}

} // namespace

// A message box whose buttons carry their index, so the answer is the index of the button
// clicked whatever role Qt gives it; closing the box answers `declined`.
QMessageBox* makeAlertBox(const Alert& alert, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setIcon(iconFor(alert.style));
    box->setText(alert.messageText);
    box->setInformativeText(alert.informativeText);
    const QStringList buttons = alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
    const int defaultButton = alert.cancelButton.value_or(0);
    for (int i = 0; i < buttons.size(); ++i) {
        // The first button accepts; the others are plain answers that are not the affirmative one.
        // A named cancel button is the one Escape answers, so Escape never picks a destructive one.
        QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        if (alert.cancelButton == i)
            role = QMessageBox::RejectRole;
        else if (alert.destructiveButton == i)
            role = QMessageBox::DestructiveRole;
        QPushButton* button = box->addButton(buttons.at(i), role);
        button->setProperty("quorbiAnswer", i);
        if (alert.destructiveButton == i) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, destructiveColor);
            button->setPalette(palette);
        }
        if (alert.cancelButton == i)
            box->setEscapeButton(button);
        if (i == defaultButton)
            box->setDefaultButton(button);
    }
    keepReadableWidth(box);
    return box;
}

AlertPresenter::AlertPresenter(QObject* parent)
    : QObject(parent)
{
}

AlertPresenter::~AlertPresenter()
{
    for (const QPointer<QDialog>& dialog : std::as_const(m_showing)) {
        if (dialog)
            dialog->deleteLater();
    }
}

int AlertPresenter::runModal(const Alert& alert)
{
    if (m_decliningAll)
        return declined;
    QMessageBox* box = makeAlertBox(alert, nullptr);
    QPointer<QDialog> guard(box);
    m_showing.append(guard);
    box->exec();
    m_showing.removeAll(guard);
    if (!guard)
        return declined;
    const int answer = m_decliningAll ? declined : answerOf(box);
    delete box;
    return answer;
}

void AlertPresenter::open(const Alert& alert, QWidget* parent, std::function<void(int)> answered)
{
    QMessageBox* box = makeAlertBox(alert, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QPointer<QDialog> guard(box);
    m_showing.append(guard);
    connect(box, &QDialog::finished, this, [this, box, guard, answered = std::move(answered)] {
        m_showing.removeAll(guard);
        const int answer = m_decliningAll ? declined : answerOf(box);
        if (answered)
            answered(answer);
    });
    if (m_decliningAll) {
        box->reject();
        return;
    }
    box->show();
}

void AlertPresenter::promptText(const TextPrompt& prompt, QWidget* parent,
                                std::function<void(std::optional<QString>)> answered)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog);
    auto* message = new QLabel(prompt.messageText, dialog);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);
    layout->addWidget(message);
    if (!prompt.informativeText.isEmpty()) {
        auto* informative = new QLabel(prompt.informativeText, dialog);
        informative->setWordWrap(true);
        layout->addWidget(informative);
    }
    auto* field = new QLineEdit(prompt.text, dialog);
    field->setPlaceholderText(prompt.placeholder);
    // The field sets the column the texts wrap in: as wide as an alert's, or a dialog sized to
    // its buttons cuts a name short and breaks the texts over many lines.
    field->setMinimumWidth(readableTextWidth(dialog));
    layout->addWidget(field);
    auto* buttonBox = new QDialogButtonBox(dialog);
    const QStringList buttons =
        prompt.buttons.isEmpty() ? QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")} : prompt.buttons;
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* button =
            buttonBox->addButton(buttons.at(i), i == 0 ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
        button->setAutoDefault(i == 0);
        button->setDefault(i == 0);
    }
    connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttonBox);

    QPointer<QDialog> guard(dialog);
    m_showing.append(guard);
    connect(dialog, &QDialog::finished, this, [this, field, guard, answered = std::move(answered)](int result) {
        m_showing.removeAll(guard);
        if (!answered)
            return;
        if (result == QDialog::Accepted && !m_decliningAll)
            answered(field->text());
        else
            answered(std::nullopt);
    });
    if (m_decliningAll) {
        dialog->reject();
        return;
    }
    dialog->show();
}

void AlertPresenter::declineAll()
{
    m_decliningAll = true;
    const QList<QPointer<QDialog>> showing = m_showing;
    for (const QPointer<QDialog>& dialog : showing) {
        if (dialog)
            dialog->reject();
    }
}

QList<QDialog*> AlertPresenter::openDialogs() const
{
    QList<QDialog*> dialogs;
    for (const QPointer<QDialog>& dialog : m_showing) {
        if (dialog)
            dialogs.append(dialog.data());
    }
    return dialogs;
}

} // namespace quorbi
