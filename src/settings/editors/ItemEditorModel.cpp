/*
 * Keeps the picture part of an editor form and carries a chosen file into it. openImagePicker
 * hands the dialog a callback, which passes the answer to importImage, and that stores either the
 * PNG or the error and emits changed. The protected helpers change state without a signal, so a
 * subclass that calls them must emit changed itself.
 */
#include "settings/editors/ItemEditorModel.h"

#include "components/FileDialogs.h"
#include "settings/editors/IconImageImport.h"

#include <QPointer>

#include <algorithm>

namespace quorbi {

ItemEditorModel::ItemEditorModel(FileDialogs& fileDialogs, std::function<QWidget*()> settingsWindow,
                                 QString dialogTitle, QObject* parent)
    : QObject(parent)
    , m_fileDialogs(fileDialogs)
    , m_settingsWindow(std::move(settingsWindow))
    , m_dialogTitle(std::move(dialogTitle))
{
}

std::vector<ItemEditorModel::PickerEntry> ItemEditorModel::pickerEntries(const KnownApps& apps,
                                                                         const QString& defaultLabel)
{
    // QMap keeps its keys in QString's order, which compares UTF-16 code units; names are sorted
    // again by code point so a name beyond the basic plane cannot land out of place.
    std::vector<PickerEntry> named;
    for (auto it = apps.cbegin(); it != apps.cend(); ++it)
        named.emplace_back(it.key(), it.value());
    // U+FF21 comes before U+1F600 here, while UTF-16 order reverses them because 0xD83D is less
    // than 0xFF21.
    std::stable_sort(named.begin(), named.end(),
                     [](const PickerEntry& a, const PickerEntry& b) { return a.first.toUcs4() < b.first.toUcs4(); });
    // Put in front after sorting, so the default stays first whatever its label.
    std::vector<PickerEntry> entries{{defaultLabel, QString()}};
    entries.insert(entries.end(), named.begin(), named.end());
    return entries;
}

void ItemEditorModel::setCustomImage(std::optional<QByteArray> data)
{
    m_customImageData = std::move(data);
    m_imagePickerError.reset();
}

void ItemEditorModel::closeSharedForm()
{
    setCustomImage(std::nullopt);
    m_showAddForm = false;
}

void ItemEditorModel::openImagePicker()
{
    QWidget* window = m_settingsWindow ? m_settingsWindow() : nullptr;
    if (!window) {
        // A picture imported earlier stays in place.
        m_imagePickerError = IconImageImport::noWindow;
        emit changed();
        return;
    }
    // Should the answer come after the model is gone, the guarded pointer is null and the answer
    // is dropped.
    QPointer<ItemEditorModel> self(this);
    m_fileDialogs.show(IconImageImport::dialogRequest(m_dialogTitle, window), [self](std::optional<QString> path) {
        if (self)
            self->importImage(path);
    });
}

void ItemEditorModel::importImage(const std::optional<QString>& path)
{
    // Cancelling leaves picture and error as they were and emits nothing.
    if (!path || path->isEmpty())
        return;
    const auto outcome = IconImageImport::importImage(*path);
    if (outcome.png) {
        setCustomImage(outcome.png);
    } else {
        // A failed import drops the earlier picture as well.
        m_customImageData.reset();
        m_imagePickerError = outcome.error;
    }
    emit changed();
}

} // namespace quorbi
