/*
 * Holds the state of the form that adds or edits a terminal command and writes the result to the
 * repository. The form is opened empty-handed or from an existing record, filled through the
 * setters, and closed by saving or resetting. The fields are working copies, so the record being
 * edited stays untouched until saveCommand. Changes are announced through one signal, changed,
 * after the state has been updated, so a listener can read the whole model again. The icon is
 * governed by a flag and optional image data together.
 */
#include "settings/CommandEditorModel.h"

#include "components/FileDialogs.h"
#include "model/SavedTerminalCommandRepositoryProtocol.h"
#include "services/TerminalLaunchServiceProtocol.h"
#include "settings/IconImageImport.h"
#include "viewmodels/ConfigViewModel.h"

#include <QPointer>

#include <algorithm>

namespace quorbi {

namespace {

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

CommandEditorModel::CommandEditorModel(ConfigViewModel& catalogue, FileDialogs& fileDialogs,
                                       std::function<QWidget*()> settingsWindow, QObject* parent)
    : QObject(parent)
    , m_catalogue(catalogue)
    , m_fileDialogs(fileDialogs)
    , m_settingsWindow(std::move(settingsWindow))
{
}

void CommandEditorModel::setCommandName(const QString& value)
{
    m_commandName = value;
    emit changed();
}

void CommandEditorModel::setCommandText(const QString& value)
{
    m_commandText = value;
    emit changed();
}

void CommandEditorModel::setSelectedTerminalApp(const QString& value)
{
    m_selectedTerminalApp = value;
    emit changed();
}

std::vector<CommandEditorModel::PickerEntry> CommandEditorModel::terminalPickerEntries() const
{
    return terminalPickerEntries(m_availableTerminalApps);
}

std::vector<CommandEditorModel::PickerEntry> CommandEditorModel::terminalPickerEntries(const KnownApps& terminals)
{
    // QMap keeps its keys in QString's order, which compares UTF-16 code units; names are sorted
    // again by code point so a name beyond the basic plane cannot land out of place.
    std::vector<PickerEntry> named;
    for (auto it = terminals.cbegin(); it != terminals.cend(); ++it)
        named.emplace_back(it.key(), it.value());
    // For example U+FF21 comes before U+1F600 by code point, though the latter's first UTF-16
    // unit, D83D, is the smaller.
    std::stable_sort(named.begin(), named.end(),
                     [](const PickerEntry& a, const PickerEntry& b) { return a.first.toUcs4() < b.first.toUcs4(); });
    // The default entry is put in after sorting, so it stays first whatever the names are. Its
    // empty value is what saveCommand turns into no terminal.
    std::vector<PickerEntry> entries{{QStringLiteral("System Default (Terminal)"), QString()}};
    entries.insert(entries.end(), named.begin(), named.end());
    return entries;
}

void CommandEditorModel::loadTerminalApps()
{
    m_availableTerminalApps = m_catalogue.terminalLaunchService().installedKnownApps();
    emit changed();
}

void CommandEditorModel::startNewCommand()
{
    // With no record held, saving adds a new command. The text and icon fields keep what they
    // hold; resetForm is what empties them.
    m_editingCommand.reset();
    m_showAddForm = true;
    emit changed();
}

void CommandEditorModel::loadCommandForEdit(const std::shared_ptr<SavedTerminalCommand>& command)
{
    if (!command)
        return;
    // The shared pointer keeps the record alive while the form is open, even if it is deleted
    // elsewhere.
    m_editingCommand = command;
    m_commandName = command->name();
    m_commandText = command->command();
    m_selectedTerminalApp = command->terminalApp().value_or(QString());
    // A record without image data counts as using the default icon, which matches how saveCommand
    // stores that choice.
    m_useDefaultIcon = !command->iconData().has_value();
    m_customImageData = command->iconData();
    m_imagePickerError.reset();
    m_showAddForm = true;
    emit changed();
}

void CommandEditorModel::resetForm()
{
    m_commandName.clear();
    m_commandText.clear();
    m_selectedTerminalApp.clear();
    m_useDefaultIcon = true;
    m_customImageData.reset();
    m_imagePickerError.reset();
    m_showAddForm = false;
    m_editingCommand.reset();
    emit changed();
}

bool CommandEditorModel::isSaveDisabled() const
{
    // Blanks alone do not count as text. The custom icon also needs an image: name "Build",
    // command "make" and the custom choice without image data still leave saving disabled.
    if (isBlank(m_commandName) || isBlank(m_commandText))
        return true;
    return !m_useDefaultIcon && !m_customImageData;
}

void CommandEditorModel::saveCommand()
{
    // Checked again here so that a caller other than the button cannot store an incomplete
    // command.
    if (isSaveDisabled())
        return;
    const std::optional<QString> terminal =
        m_selectedTerminalApp.isEmpty() ? std::nullopt : std::optional<QString>(m_selectedTerminalApp);
    const std::optional<QByteArray> icon = m_useDefaultIcon ? std::nullopt : m_customImageData;
    auto& repository = m_catalogue.savedTerminalCommandRepository();

    const auto record = m_editingCommand;
    const auto stored = repository.fetchSavedTerminalCommands();
    // Compared by id, so the match does not depend on the repository returning the same object.
    const bool stillStored = record && std::any_of(stored.cbegin(), stored.cend(), [&record](const auto& command) {
                                 return command->id() == record->id();
                             });
    if (!record || !stillStored) {
        // A command deleted from the grid while it was open here is stored anew with what the
        // form holds, rather than handed back to a context that has let it go.
        m_catalogue.addSavedTerminalCommand(m_commandName, m_commandText, terminal, icon);
        resetForm();
        return;
    }

    // The setters below change the shared record in place, so its old values have to be copied
    // first for the failure path.
    const SavedTerminalCommand::Values previous{record->id(), record->name(), record->command(), record->terminalApp(),
                                                record->iconData()};
    record->setName(m_commandName);
    record->setCommand(m_commandText);
    record->setTerminalApp(terminal);
    record->setIconData(icon);
    if (!repository.save(record)) {
        // The grid shows the record in memory: it keeps what the store holds.
        record->setName(previous.name);
        record->setCommand(previous.command);
        record->setTerminalApp(previous.terminalApp);
        record->setIconData(previous.iconData);
    }
    // Fetched again after success and failure alike, so the catalogue receives the repository's
    // current list.
    m_catalogue.setSavedTerminalCommands(repository.fetchSavedTerminalCommands());
    resetForm();
}

void CommandEditorModel::selectDefaultIcon()
{
    // The chosen image is dropped, not set aside: returning to the custom icon later needs a new
    // import.
    m_useDefaultIcon = true;
    m_customImageData.reset();
    m_imagePickerError.reset();
    emit changed();
}

void CommandEditorModel::selectCustomIcon()
{
    m_useDefaultIcon = false;
    emit changed();
}

void CommandEditorModel::openImagePicker()
{
    QWidget* window = m_settingsWindow ? m_settingsWindow() : nullptr;
    if (!window) {
        m_imagePickerError = IconImageImport::noWindow;
        emit changed();
        return;
    }
    // The answer may come after this model is gone; the guarded pointer is then null and the path
    // is ignored.
    QPointer<CommandEditorModel> self(this);
    m_fileDialogs.show(
        IconImageImport::dialogRequest(QStringLiteral("Choose an image for this command's icon"), window),
        [self](std::optional<QString> path) {
            if (self)
                self->importImage(path);
        });
}

void CommandEditorModel::importImage(const std::optional<QString>& path)
{
    // Cancelling the dialog leaves the present image and error as they were.
    if (!path || path->isEmpty())
        return;
    const auto outcome = IconImageImport::importImage(*path);
    if (outcome.png) {
        m_customImageData = outcome.png;
        m_imagePickerError.reset();
    } else {
        // A failed import also drops the earlier image, so with the custom icon chosen, saving is
        // disabled until an import succeeds.
        m_imagePickerError = outcome.error;
        m_customImageData.reset();
    }
    emit changed();
}

} // namespace quorbi
