#pragma once

#include "settings/SettingsPageContext.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorbi {

class CollapsibleJSONView;
class CopyFeedbackButton;
class GeneralButtonStyle;
class LoadingIndicator;
class SettingsPage;

// The Backups tab: what an export holds, four buttons that export the configuration to
// ~/.quorbirc or a chosen file and import it from either (each one call on the settings model,
// whose flags make the window show its dialogs and alerts), whether ~/.quorbirc exists and,
// when it does, its text in the configuration viewer with Copy and a raw/parsed switch.
//
// The file's text is read off the GUI thread by the configuration service when the tab comes on
// screen and each time an export or an import succeeds (a success flag turning true; the model
// announces every assignment, so the old value is compared). A read that ends after the tab is
// gone changes nothing. Every load makes the viewer anew and returns it to the parsed face.
// GUI thread.
class BackupsTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds copiedFeedbackDuration{1500};

    explicit BackupsTabView(const SettingsPageContext& context, QWidget* parent = nullptr);

    GeneralButtonStyle* exportToDefaultButton() const { return m_exportToDefault; }
    GeneralButtonStyle* exportToButton() const { return m_exportTo; }
    GeneralButtonStyle* importFromDefaultButton() const { return m_importFromDefault; }
    GeneralButtonStyle* importFromButton() const { return m_importFrom; }
    CopyFeedbackButton* copyButton() const { return m_copy; }
    GeneralButtonStyle* rawToggleButton() const { return m_rawToggle; }
    QLabel* statusText() const { return m_statusText; }
    QString statusSymbolName() const { return m_statusSymbolName; }
    QWidget* contentsSection() const { return m_contents; }
    LoadingIndicator* loadingPlaceholder() const { return m_placeholder; }
    CollapsibleJSONView* viewer() const { return m_viewer; }
    // How many times the viewer has been made since the tab was built.
    int viewersMade() const { return m_viewersMade; }

    const std::optional<QString>& configContent() const { return m_configContent; }
    bool configFileExists() const { return m_configExists; }
    bool isLoadingConfig() const { return m_isLoadingConfig; }
    bool showCopiedFeedback() const { return m_showCopiedFeedback; }
    bool parseError() const { return m_parseError; }
    bool forceRawView() const { return m_forceRawView; }

signals:
    // A read of the file's text has been applied.
    void configContentLoaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeInfoBox();
    QWidget* makeBackupGroup();
    QWidget* makeContentsSection();
    QWidget* makeActionRow(GeneralButtonStyle* first, GeneralButtonStyle* second, const QString& caption);

    void loadConfigContent();
    void successFlagChanged(bool now, bool& last);
    void refreshFileStatus();
    void copyContents();
    void toggleRawView();
    void render();

    // A copy: the context holds only pointers and callbacks into objects the window owns.
    SettingsPageContext m_context;

    std::optional<QString> m_configContent;
    bool m_configExists = false;
    bool m_isLoadingConfig = false;
    bool m_showCopiedFeedback = false;
    bool m_parseError = false;
    bool m_forceRawView = false;
    bool m_appeared = false;
    bool m_lastExportSuccess = false;
    bool m_lastImportSuccess = false;
    int m_viewersMade = 0;

    SettingsPage* m_page = nullptr;
    GeneralButtonStyle* m_exportToDefault = nullptr;
    GeneralButtonStyle* m_exportTo = nullptr;
    GeneralButtonStyle* m_importFromDefault = nullptr;
    GeneralButtonStyle* m_importFrom = nullptr;
    QLabel* m_statusSymbol = nullptr;
    QLabel* m_statusText = nullptr;
    QString m_statusSymbolName;
    QWidget* m_contents = nullptr;
    CopyFeedbackButton* m_copy = nullptr;
    GeneralButtonStyle* m_rawToggle = nullptr;
    QWidget* m_dress = nullptr;
    QVBoxLayout* m_dressLayout = nullptr;
    LoadingIndicator* m_placeholder = nullptr;
    CollapsibleJSONView* m_viewer = nullptr;
};

} // namespace quorbi
