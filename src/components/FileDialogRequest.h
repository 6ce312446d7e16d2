#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quorbi {

// What an open or save dialog asks for.
struct FileDialogRequest {
    enum class Mode {
        openFile, // one existing file
        openFolder, // one existing folder
        save, // a file name to write, existing or not
    };

    Mode mode = Mode::openFile;
    QString title;
    // The accepting button's text (empty: the dialog's own).
    QString acceptLabel;
    // Save: the name proposed in the name field.
    QString suggestedName;
    // The folder shown first (empty: the home folder).
    QString folder;
    // Qt name filters, "JSON (*.json)", in order; the first is selected.
    QStringList nameFilters;
    bool canCreateFolders = true;
    // Modal to this widget's window when set; otherwise a window of its own that blocks nothing.
    QWidget* parent = nullptr;
};

} // namespace quorbi
