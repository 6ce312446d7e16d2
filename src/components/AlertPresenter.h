#pragma once

#include "components/AlertPresenting.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QDialog;

namespace quorbi {

// Alerts as QMessageBox windows titled "Quorbi", the first button the default.
class AlertPresenter final : public QObject, public AlertPresenting {
    Q_OBJECT

public:
    explicit AlertPresenter(QObject* parent = nullptr);
    ~AlertPresenter() override;

    int runModal(const Alert& alert) override;
    void open(const Alert& alert, QWidget* parent, std::function<void(int)> answered) override;
    void promptText(const TextPrompt& prompt, QWidget* parent,
                    std::function<void(std::optional<QString>)> answered) override;
    void declineAll() override;

    // The windows now showing, newest last (for tests that answer them by hand).
    QList<QDialog*> openDialogs() const;

private:
    QList<QPointer<QDialog>> m_showing;
    bool m_decliningAll = false;
};

} // namespace quorbi
