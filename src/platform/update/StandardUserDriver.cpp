/*
 * Builds the updater's windows and turns what the user does in them into callbacks and delegate
 * calls. The class tracks each window by a QPointer member, and an empty one means that the window
 * is not shown. The callback for an update's answer waits in m_reply until a button, a close or
 * the end of the session takes it out, which keeps it to one call. m_attended likewise limits the
 * delegate's notice to one per shown update.
 */
#include "platform/update/StandardUserDriver.h"

#include "platform/update/UserDriverDelegate.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quorbi::update {

namespace {

const QString windowTitle = QStringLiteral("Software Update");

QPushButton* addButton(QHBoxLayout* row, const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
}

QWidget* makeWindow(const char* name)
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(windowTitle);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

} // namespace

StandardUserDriver::StandardUserDriver(UserDriverDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
{
}

StandardUserDriver::~StandardUserDriver()
{
    // Emptied first, so that a window going away here cannot report a choice. The windows have no
    // parent, so the driver deletes them itself.
    m_reply = nullptr;
    for (QWidget* window :
         {m_checking.data(), m_update.data(), m_download.data(), static_cast<QWidget*>(m_message.data())})
        delete window;
}

QProgressBar* StandardUserDriver::showProgressWindow(const char* name, const QString& text, QPointer<QWidget>& slot,
                                                     std::function<void()> onCancel)
{
    QWidget* window = makeWindow(name);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(text));
    auto* bar = new QProgressBar;
    layout->addWidget(bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* cancel = addButton(buttons, QStringLiteral("Cancel"), "cancelButton");
    layout->addLayout(buttons);
    // The handler holds a reference to slot, not a copy, so slot must live as long as the driver.
    // Closing leaves the delete to the event loop, so the button and this handler outlast the
    // click and onCancel can still run.
    connect(cancel, &QPushButton::clicked, this, [this, &slot, onCancel = std::move(onCancel)] {
        closeWindow(slot);
        if (onCancel)
            onCancel();
    });
    slot = window;
    present(window, true);
    return bar;
}

void StandardUserDriver::showCheckingForUpdates(std::function<void()> onCancel)
{
    // showProgressWindow overwrites the slot, so a window left in it would stay open with nothing
    // pointing to it.
    closeWindow(m_checking);
    QProgressBar* bar =
        showProgressWindow("checkingWindow", QStringLiteral("Checking for updates…"), m_checking, std::move(onCancel));
    bar->setRange(0, 0);
}

void StandardUserDriver::showUpToDate(const QString& currentVersion)
{
    closeWindow(m_checking);
    delete m_message;
    auto* box =
        new QMessageBox(QMessageBox::Information, windowTitle, QStringLiteral("You’re up to date!"), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("upToDateWindow"));
    box->setInformativeText(QStringLiteral("Quorbi %1 is currently the newest version available.").arg(currentVersion));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    m_message = box;
    present(box, true);
}

void StandardUserDriver::showError(const QString& message)
{
    closeWindow(m_checking);
    delete m_message;
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle, message, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("errorWindow"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    m_message = box;
    present(box, true);
}

void StandardUserDriver::showUpdateFound(const FeedRelease& release, const QString& currentVersion, bool userInitiated,
                                         std::function<void(Choice)> reply)
{
    closeWindow(m_checking);
    // Dropped before the old window closes, so that replacing an update is not reported as a
    // dismissal.
    m_reply = nullptr;
    closeWindow(m_update);
    m_attended = false;
    if (m_delegate)
        m_delegate->willShowUpdate(release.displayVersion, userInitiated);

    QWidget* window = makeWindow("updateWindow");
    auto* layout = new QVBoxLayout(window);
    auto* heading = new QLabel(QStringLiteral("A new version of Quorbi is available!"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto* info = new QLabel(QStringLiteral("Quorbi %1 is now available—you have %2. Would you like to download it now?")
                                .arg(release.displayVersion, currentVersion));
    info->setObjectName(QStringLiteral("updateInfo"));
    info->setWordWrap(true);
    layout->addWidget(info);
    layout->addWidget(new QLabel(QStringLiteral("Release Notes:")));
    auto* notes = new QTextBrowser;
    notes->setObjectName(QStringLiteral("releaseNotes"));
    // Plain text: the feed's notes never load anything or run links.
    notes->setPlainText(release.notes);
    notes->setOpenLinks(false);
    layout->addWidget(notes);
    auto* buttons = new QHBoxLayout;
    QPushButton* skip = addButton(buttons, QStringLiteral("Skip This Version"), "skipButton");
    buttons->addStretch();
    QPushButton* later = addButton(buttons, QStringLiteral("Remind Me Later"), "remindButton");
    QPushButton* install = addButton(buttons, QStringLiteral("Install Update"), "installButton");
    install->setDefault(true);
    layout->addLayout(buttons);

    m_reply = std::move(reply);
    // The order matters: attend() needs m_update still set, m_reply is emptied before the window
    // closes so that no dismissal follows, and respond runs last because it may open or close
    // windows itself. The explicit null is needed because a moved-from std::function may still
    // hold something.
    const auto answer = [this](Choice choice) {
        attend();
        auto respond = std::move(m_reply);
        m_reply = nullptr;
        closeWindow(m_update);
        if (respond)
            respond(choice);
    };
    connect(skip, &QPushButton::clicked, this, [answer] { answer(Choice::skip); });
    connect(later, &QPushButton::clicked, this, [answer] { answer(Choice::remindLater); });
    connect(install, &QPushButton::clicked, this, [answer] { answer(Choice::install); });

    window->installEventFilter(this);
    // Clicks and keys go to the child under the pointer or with the focus, so each child is
    // watched as well as the window. A widget added after this loop would not count as attention.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(this);
    m_update = window;
    // A scheduled find is shown without focus only if a delegate supports that; with no delegate
    // it activates like a user's check.
    const bool gentle = !userInitiated && m_delegate && m_delegate->supportsGentleScheduledUpdateReminders();
    present(window, !gentle);
    if (userInitiated)
        attend();
}

bool StandardUserDriver::bringUpdateToFront()
{
    if (!m_update)
        return false;
    present(m_update, true);
    attend();
    return true;
}

void StandardUserDriver::showDownloadProgress(qint64 received, qint64 total, std::function<void()> onCancel)
{
    if (!m_download) {
        m_downloadBar = showProgressWindow("downloadWindow", QStringLiteral("Downloading update…"), m_download,
                                           std::move(onCancel));
    }
    // The bar counts in KiB so that any length fits its int range.
    const auto kib = [](qint64 bytes) { return static_cast<int>(std::clamp<qint64>(bytes / 1024, 0, INT_MAX)); };
    // The floor of 1 keeps a total under 1024 bytes from giving the range 0 to 0, which Qt draws
    // as a busy bar. A total of 1572864 bytes gives 1536, and 786432 received puts the bar at 768.
    m_downloadBar->setRange(0, std::max(1, kib(total)));
    m_downloadBar->setValue(std::min(kib(received), m_downloadBar->maximum()));
}

void StandardUserDriver::finishSession()
{
    // Ending a session is not an answer, so m_reply goes before the update window closes. The
    // message box is left open, so that a result or error shown just before stays readable.
    m_reply = nullptr;
    closeWindow(m_checking);
    closeWindow(m_update);
    closeWindow(m_download);
    m_attended = false;
    if (m_delegate)
        m_delegate->willFinishUpdateSession();
}

QWidget* StandardUserDriver::checkingWindow() const
{
    return m_checking;
}

QWidget* StandardUserDriver::updateWindow() const
{
    return m_update;
}

QWidget* StandardUserDriver::downloadWindow() const
{
    return m_download;
}

QMessageBox* StandardUserDriver::messageWindow() const
{
    return m_message;
}

bool StandardUserDriver::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        attend();
        break;
    case QEvent::Close:
        // Reached when the user closes the window: closeWindow takes the filter off before its own
        // closes. The children share this filter, hence the test of watched. The callback may end
        // the session, which closes this same window again, so m_reply is emptied before it runs.
        if (watched == m_update && m_reply) {
            attend();
            auto respond = std::move(m_reply);
            m_reply = nullptr;
            respond(Choice::dismissed);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void StandardUserDriver::present(QWidget* window, bool activate)
{
    // A window that must not take focus: the user decides when to look at it.
    window->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    window->show();
    if (activate) {
        window->raise();
        window->activateWindow();
    }
}

// Reports the first sign of attention for a shown update; showUpdateFound and finishSession reset
// the flag. It is set before the delegate is called, so a call back into the driver does not
// report twice.
void StandardUserDriver::attend()
{
    if (m_attended || !m_update)
        return;
    m_attended = true;
    if (m_delegate)
        m_delegate->didAttendToUpdate();
}

void StandardUserDriver::closeWindow(QPointer<QWidget>& window)
{
    if (!window)
        return;
    // The member is emptied before close(), so code that runs during closing already sees the
    // window as not shown. The delete follows from WA_DeleteOnClose.
    QWidget* closing = window;
    window = nullptr;
    closing->removeEventFilter(this);
    closing->close();
}

} // namespace quorbi::update
