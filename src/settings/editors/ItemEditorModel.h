#pragma once

#include "services/KnownApps.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace quorbi {

class FileDialogs;

// What the command and website editors' forms have in common: whether the form is open, the
// imported picture with its error, and the picture dialog shown on the settings window.
// `changed()` follows every change of state. GUI thread.
class ItemEditorModel : public QObject {
    Q_OBJECT
public:
    // One entry of an app picker: the label and the app's identifier ("" for the system default).
    using PickerEntry = std::pair<QString, QString>;

    // `defaultLabel` (for the system default) first, then the apps by code point of their names.
    static std::vector<PickerEntry> pickerEntries(const KnownApps& apps, const QString& defaultLabel);

    const std::optional<QByteArray>& customImageData() const { return m_customImageData; }
    const std::optional<QString>& imagePickerError() const { return m_imagePickerError; }
    bool showAddForm() const { return m_showAddForm; }

    // Opens the picture dialog on the settings window; its answer is imported when it comes.
    void openImagePicker();
    // What the dialog answered: a path, or nothing when it was cancelled.
    void importImage(const std::optional<QString>& path);

signals:
    void changed();

protected:
    // `dialogTitle` is the message of the picture dialog.
    ItemEditorModel(FileDialogs& fileDialogs, std::function<QWidget*()> settingsWindow, QString dialogTitle,
                    QObject* parent);

    // Takes `data` as the picture, dropping any earlier import error.
    void setCustomImage(std::optional<QByteArray> data);
    // Closes the form and drops its picture; the subclass blanks its own fields.
    void closeSharedForm();

    bool m_showAddForm = false;

private:
    FileDialogs& m_fileDialogs;
    std::function<QWidget*()> m_settingsWindow;
    QString m_dialogTitle;
    std::optional<QByteArray> m_customImageData;
    std::optional<QString> m_imagePickerError;
};

} // namespace quorbi
