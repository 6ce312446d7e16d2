#pragma once

#include "model/SavedTerminalCommand.h"
#include "services/KnownApps.h"
#include "settings/editors/ItemEditorModel.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace quorbi {

class ConfigViewModel;
class FileDialogs;

// The terminal-command editor's form: closed, new or edit mode, its fields, the icon choice,
// the image import, and saving through the catalogue model. `changed()` follows every change of
// state. GUI thread.
class CommandEditorModel : public ItemEditorModel {
    Q_OBJECT
public:
    CommandEditorModel(ConfigViewModel& catalogue, FileDialogs& fileDialogs, std::function<QWidget*()> settingsWindow,
                       QObject* parent = nullptr);

    const QString& commandName() const { return m_commandName; }
    void setCommandName(const QString& value);
    const QString& commandText() const { return m_commandText; }
    void setCommandText(const QString& value);
    const QString& selectedTerminalApp() const { return m_selectedTerminalApp; }
    void setSelectedTerminalApp(const QString& value);
    const KnownApps& availableTerminalApps() const { return m_availableTerminalApps; }
    bool useDefaultIcon() const { return m_useDefaultIcon; }
    const std::shared_ptr<SavedTerminalCommand>& editingCommand() const { return m_editingCommand; }
    bool isEditing() const { return m_editingCommand != nullptr; }

    // "System Default (Terminal)" first, then the installed terminals by code point of their names.
    std::vector<PickerEntry> terminalPickerEntries() const;
    static std::vector<PickerEntry> terminalPickerEntries(const KnownApps& terminals);

    // Reads the installed terminals again (every time the page appears).
    void loadTerminalApps();
    void startNewCommand();
    void loadCommandForEdit(const std::shared_ptr<SavedTerminalCommand>& command);
    void resetForm();
    bool isSaveDisabled() const;
    void saveCommand();

    // The two icon cards.
    void selectDefaultIcon();
    void selectCustomIcon();

private:
    ConfigViewModel& m_catalogue;

    QString m_commandName;
    QString m_commandText;
    QString m_selectedTerminalApp;
    KnownApps m_availableTerminalApps;
    bool m_useDefaultIcon = true;
    std::shared_ptr<SavedTerminalCommand> m_editingCommand;
};

} // namespace quorbi
