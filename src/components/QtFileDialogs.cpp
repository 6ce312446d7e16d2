/*
 * Turns a request into a configured QFileDialog, opens it without blocking and hands the outcome
 * to a callback. show() returns while the dialog is still open; its finished signal later delivers
 * the first chosen path or nothing. Each call makes its own dialog, which deletes itself once
 * closed.
 */
#include "components/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace quorbi {

QtFileDialogs::QtFileDialogs(QObject* parent)
    : QObject(parent)
{
}

void QtFileDialogs::show(const FileDialogRequest& request, std::function<void(std::optional<QString>)> done)
{
    auto* dialog = new QFileDialog(request.parent, request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Window modality blocks the parent's window; without a parent there is none to block.
    dialog->setWindowModality(request.parent ? Qt::WindowModal : Qt::NonModal);
    dialog->setDirectory(request.folder.isEmpty() ? QDir::homePath() : request.folder);
    switch (request.mode) {
    case FileDialogRequest::Mode::openFile:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogRequest::Mode::openFolder:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    case FileDialogRequest::Mode::save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        break;
    }
    // ReadOnly takes away renaming and deleting in the dialog as well as creating folders.
    if (!request.canCreateFolders)
        dialog->setOption(QFileDialog::ReadOnly);
    if (!request.nameFilters.isEmpty())
        dialog->setNameFilters(request.nameFilters);
    if (!request.suggestedName.isEmpty())
        dialog->selectFile(request.suggestedName);
    if (!request.acceptLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, request.acceptLabel);

    // Answered once, whichever way the dialog ends.
    connect(dialog, &QDialog::finished, this, [dialog, done = std::move(done)](int result) {
        // An empty callback is allowed, and the choice is then dropped. This object is the
        // connection's context, so if it is destroyed first the callback is never called.
        if (!done)
            return;
        const QStringList chosen = dialog->selectedFiles();
        // Cancelling and closing the window both arrive here as not accepted.
        if (result == QDialog::Accepted && !chosen.isEmpty())
            done(chosen.first());
        else
            done(std::nullopt);
    });
    dialog->show();
}

} // namespace quorbi
