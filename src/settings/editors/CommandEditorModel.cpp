/*
 * Holds the form for one terminal command and saves it as a new record or into an existing one.
 * m_editingCommand decides the mode: loadCommandForEdit sets it, startNewCommand and resetForm
 * clear it. saveCommand checks isSaveDisabled, then either adds through the catalogue or changes
 * the record, saves it in the repository and hands the catalogue a fresh list. Both paths end in
 * resetForm.
 */
#include "settings/editors/CommandEditorModel.h"

#include "model/SavedTerminalCommandRepositoryProtocol.h"
#include "services/TerminalLaunchServiceProtocol.h"
#include "viewmodels/ConfigViewModel.h"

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
    : ItemEditorModel(fileDialogs, std::move(settingsWindow), QStringLiteral("Choose an image for this command's icon"),
                      parent)
    , m_catalogue(catalogue)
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
    return pickerEntries(terminals, QStringLiteral("System Default (Terminal)"));
}

void CommandEditorModel::loadTerminalApps()
{
    m_availableTerminalApps = m_catalogue.terminalLaunchService().installedKnownApps();
    emit changed();
}

void CommandEditorModel::startNewCommand()
{
    m_editingCommand.reset();
    m_showAddForm = true;
    emit changed();
}

void CommandEditorModel::loadCommandForEdit(const std::shared_ptr<SavedTerminalCommand>& command)
{
    if (!command)
        return;
    m_editingCommand = command;
    m_commandName = command->name();
    m_commandText = command->command();
    // A command without a terminal app becomes an empty choice in the form; saveCommand turns the
    // empty choice back into no value.
    m_selectedTerminalApp = command->terminalApp().value_or(QString());
    // The icon choice is not stored by itself: it follows from whether the record has icon data.
    m_useDefaultIcon = !command->iconData().has_value();
    setCustomImage(command->iconData());
    m_showAddForm = true;
    emit changed();
}

void CommandEditorModel::resetForm()
{
    m_commandName.clear();
    m_commandText.clear();
    m_selectedTerminalApp.clear();
    m_useDefaultIcon = true;
    closeSharedForm();
    m_editingCommand.reset();
    emit changed();
}

bool CommandEditorModel::isSaveDisabled() const
{
    // The test trims but the fields do not: a name of three spaces blocks saving, while "  ls"
    // passes and is stored with its spaces.
    if (isBlank(m_commandName) || isBlank(m_commandText))
        return true;
    // Choosing the custom card without an image keeps saving disabled until one is picked.
    return !m_useDefaultIcon && !customImageData();
}

void CommandEditorModel::saveCommand()
{
    if (isSaveDisabled())
        return;
    const std::optional<QString> terminal =
        m_selectedTerminalApp.isEmpty() ? std::nullopt : std::optional<QString>(m_selectedTerminalApp);
    const std::optional<QByteArray> icon = m_useDefaultIcon ? std::nullopt : customImageData();
    auto& repository = m_catalogue.savedTerminalCommandRepository();

    // A copy of the shared pointer, so the record stays alive here even if m_editingCommand
    // changes during the calls below.
    const auto record = m_editingCommand;
    const auto stored = repository.fetchSavedTerminalCommands();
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

    // Taken before the setters run, because they change the shared record at once and a failed
    // save has to be undone from here.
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
    // The list is read again after success and failure alike, and the form then closes in both
    // cases.
    m_catalogue.setSavedTerminalCommands(repository.fetchSavedTerminalCommands());
    resetForm();
}

void CommandEditorModel::selectDefaultIcon()
{
    m_useDefaultIcon = true;
    // With the image dropped, going back to the custom card needs a new pick before saving is
    // possible.
    setCustomImage(std::nullopt);
    emit changed();
}

void CommandEditorModel::selectCustomIcon()
{
    m_useDefaultIcon = false;
    emit changed();
}

} // namespace quorbi
