#pragma once

#include "platform/update/FeedRelease.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QMessageBox;
class QProgressBar;
class QWidget;

namespace quorbi::update {

class UserDriverDelegate;

// The updater's windows: checking, up to date, error, the update with its notes and three
// answers, and the download's progress. A window shown for a check the user asked for raises
// and activates itself; an update found by a scheduled check is shown gently, without taking
// focus, when the delegate supports that. Tells the delegate what it shows. The user's
// attention to a shown update is a click or key press in its window, one of its answers,
// closing it, or asking for a check while it is shown. GUI thread.
class StandardUserDriver : public QObject {
    Q_OBJECT
public:
    enum class Choice {
        install,
        remindLater,
        skip,
        // The window was closed without an answer.
        dismissed,
    };

    // `delegate` may be null; it must outlive the driver.
    explicit StandardUserDriver(UserDriverDelegate* delegate, QObject* parent = nullptr);
    ~StandardUserDriver() override;

    void showCheckingForUpdates(std::function<void()> onCancel);
    void showUpToDate(const QString& currentVersion);
    void showError(const QString& message);
    // `reply` is called once with the user's answer.
    void showUpdateFound(const FeedRelease& release, const QString& currentVersion, bool userInitiated,
                         std::function<void(Choice)> reply);
    // Brings a shown update window forward, which counts as the user's attention; false when no
    // update is shown.
    bool bringUpdateToFront();
    void showDownloadProgress(qint64 received, qint64 total, std::function<void()> onCancel);
    // Closes the checking, update and progress windows and tells the delegate the session ends.
    void finishSession();

    // The windows now shown, for tests and for bringing them forward. Null when not shown.
    QWidget* checkingWindow() const;
    QWidget* updateWindow() const;
    QWidget* downloadWindow() const;
    QMessageBox* messageWindow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(QWidget* window, bool activate);
    void attend();
    void closeWindow(QPointer<QWidget>& window);
    // A window with a line of text, a progress bar and Cancel, kept in `slot` (a member) and shown;
    // Cancel closes it and then calls `onCancel`.
    QProgressBar* showProgressWindow(const char* name, const QString& text, QPointer<QWidget>& slot,
                                     std::function<void()> onCancel);

    UserDriverDelegate* m_delegate;
    QPointer<QWidget> m_checking;
    QPointer<QWidget> m_update;
    QPointer<QWidget> m_download;
    QPointer<QProgressBar> m_downloadBar;
    QPointer<QMessageBox> m_message;
    std::function<void(Choice)> m_reply;
    bool m_attended = false;
};

} // namespace quorbi::update
