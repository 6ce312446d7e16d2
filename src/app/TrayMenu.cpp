/*
 * Builds the actions once in the constructor and wires each to a service, a callback or one of the
 * two file flows. Text and chord that depend on state are recomputed in one place, which runs at
 * construction, before the menu shows, and on update-check and settings notifications. Export and
 * import each fetch the settings record, open a dialog and finish in its completion handler, which
 * can run long after the starting call has returned. An import first changes that record, then has
 * the triggers registered from it, and posts the change notifications last.
 */
#include "app/TrayMenu.h"

#include "components/FileDialogRequest.h"
#include "components/FileDialogs.h"
#include "model/AppSettings.h"
#include "model/ProgramNotifications.h"
#include "model/SettingsRepositoryProtocol.h"
#include "platform/notify/NotificationCenter.h"
#include "services/ConfigurationService.h"
#include "services/UpdateManaging.h"
#include "shared/WindowManaging.h"
#include "shared/text/KeyEquivalent.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>

namespace quorbi {

namespace {

const QStringList configurationFilters{
    QStringLiteral("JSON (*.json)"),
    QStringLiteral("Plain text (*.txt)"),
    QStringLiteral("All files (*)"),
};

// Keeps an action's key chord on show (in the menu and in the exported menu) without letting
// the chord trigger it.
class ShortcutSwallower final : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends delivery, so the watched action never sees the shortcut event and does
    // not emit triggered. Other events pass through, and choosing the item by mouse still works.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TrayMenu::TrayMenu(Services services, Callbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_callbacks(std::move(callbacks))
    , m_menu(std::make_unique<QMenu>())
{
    m_showMenu = m_menu->addAction(QStringLiteral("Show Menu"));
    // The filter is a child of the action it watches, so the two are destroyed together.
    m_showMenu->installEventFilter(new ShortcutSwallower(m_showMenu));
    m_showMenu->setShortcutContext(Qt::WidgetShortcut);
    m_menu->addSeparator();
    m_settings = m_menu->addAction(QStringLiteral("Settings..."));
    m_settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_menu->addSeparator();
    m_export = m_menu->addAction(QStringLiteral("Export Config..."));
    m_import = m_menu->addAction(QStringLiteral("Import Config..."));
    m_menu->addSeparator();
    m_update = m_menu->addAction(QStringLiteral("Check for Updates..."));
    m_menu->addSeparator();
    m_quit = m_menu->addAction(QStringLiteral("Quit Quorbi"));
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    connect(m_showMenu, &QAction::triggered, this,
            [this] { m_services.windowManager.showMenu(MenuShowSource::menuBar); });
    connect(m_settings, &QAction::triggered, this, [this] {
        if (m_callbacks.openSettings)
            m_callbacks.openSettings();
    });
    connect(m_export, &QAction::triggered, this, [this] { exportConfig(); });
    connect(m_import, &QAction::triggered, this, [this] { importConfig(); });
    connect(m_update, &QAction::triggered, this, [this] { m_services.updateManager.checkForUpdates(); });
    connect(m_quit, &QAction::triggered, this, [this] {
        if (m_callbacks.quit)
            m_callbacks.quit();
        else
            QCoreApplication::quit();
    });

    // All three connections name this object as context or observer.
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] { refresh(); });
    connect(&m_services.updateManager, &UpdateManaging::isCheckingForUpdatesChanged, this, [this] { refresh(); });
    notify::NotificationCenter::shared().observe(ProgramNotifications::settingsChanged, this, [this] { refresh(); });
    // Must come after the actions are created, because it dereferences the show and update items.
    // It gives them their first chord and state without waiting for a signal.
    refresh();
}

// Defined here, where QMenu is a complete type; the header only forward-declares it, and the
// unique_ptr needs the full type to delete the menu.
TrayMenu::~TrayMenu() = default;

void TrayMenu::refresh()
{
    // A hot key text that does not parse gives an empty sequence, which clears the chord shown
    // earlier instead of leaving an outdated one.
    const auto equivalent = parseKeyEquivalent(m_services.settingsRepository.getSettings()->globalHotkey());
    const QKeySequence chord = equivalent ? equivalent->keySequence() : QKeySequence();
    if (m_showMenu->shortcut() != chord)
        m_showMenu->setShortcut(chord);

    const bool checking = m_services.updateManager.isCheckingForUpdates();
    const QString title = checking ? QStringLiteral("Checking for Updates...") : QStringLiteral("Check for Updates...");
    if (m_update->text() != title)
        m_update->setText(title);
    // While a check runs the item is greyed out, so it cannot start a second one; the signal at
    // the end of the check brings back both title and state.
    m_update->setEnabled(!checking);
}

void TrayMenu::exportConfig()
{
    // The record as it is now, before the dialog gives the user time to change it.
    const std::shared_ptr<AppSettings> settings = m_services.settingsRepository.getSettings();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::save;
    request.title = QStringLiteral("Export Configuration");
    request.suggestedName = QStringLiteral("quorbirc");
    request.folder = QDir::homePath();
    request.nameFilters = configurationFilters;
    request.canCreateFolders = true;
    // The handler may outlive this menu, so it holds a guarded pointer that turns null on
    // destruction. The shared pointer it also captures keeps the settings record alive while the
    // dialog is open.
    QPointer<TrayMenu> self(this);
    m_services.fileDialogs.show(request, [self, settings](std::optional<QString> path) {
        // No path, or an empty one, counts as a cancelled dialog: nothing is recorded and no
        // notice appears.
        if (!self || !path || path->isEmpty())
            return;
        const auto written = self->m_services.configurationService.exportConfig(*settings, *path);
        if (!written) {
            self->recordFailure(QStringLiteral("Export Failed"), written.error().errorDescription());
            return;
        }
        // The path kept and shown is the one the service returns, which need not be spelled like
        // the one picked in the dialog.
        self->m_exportedFilePath = written.value();
        self->m_showExportSuccess = true;
        self->showNotice({QStringLiteral("Configuration Exported"), written.value(), Alert::Style::informational, {}});
    });
}

void TrayMenu::importConfig()
{
    // This same record is the target of the import and the source of the trigger texts registered
    // afterwards, so both steps must use one pointer.
    const std::shared_ptr<AppSettings> settings = m_services.settingsRepository.getSettings();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::openFile;
    request.title = QStringLiteral("Import Configuration");
    request.folder = QDir::homePath();
    request.nameFilters = configurationFilters;
    QPointer<TrayMenu> self(this);
    m_services.fileDialogs.show(request, [self, settings](std::optional<QString> path) {
        if (!self || !path || path->isEmpty())
            return;
        TrayMenu& menu = *self;
        // Import takes two steps. A file that cannot be turned into a document stops here, before
        // applyConfig is called on the settings.
        const auto document = menu.m_services.configurationService.importConfig(*path);
        if (!document) {
            menu.recordFailure(QStringLiteral("Import Failed"), document.error().errorDescription());
            return;
        }
        const auto applied = menu.m_services.configurationService.applyConfig(document.value(), *settings);
        // A failure to apply also returns early, so no trigger is registered again and no change
        // notification is posted.
        if (!applied) {
            menu.recordFailure(QStringLiteral("Import Failed"), applied.error().localizedDescription());
            return;
        }
        menu.m_showImportSuccess = true;
        menu.showNotice({QStringLiteral("Configuration Imported"), QString(), Alert::Style::informational, {}});
        // The record now holds the imported triggers.
        if (menu.m_callbacks.onRegisterHotkey)
            menu.m_callbacks.onRegisterHotkey(settings->globalHotkey());
        if (menu.m_callbacks.onRegisterMouseShortcut)
            menu.m_callbacks.onRegisterMouseShortcut(settings->globalMouseShortcut());
        // An unset optional trigger is passed on as an empty string. The callback therefore runs
        // even when the imported configuration has no such trigger, and is told so, instead of
        // being skipped.
        if (menu.m_callbacks.onRegisterModifierDoubleTap)
            menu.m_callbacks.onRegisterModifierDoubleTap(settings->modifierDoubleTapKey().value_or(QString()));
        if (menu.m_callbacks.onRegisterTrackpadGesture)
            menu.m_callbacks.onRegisterTrackpadGesture(settings->trackpadGestureTrigger().value_or(QString()));
        // The menus were replaced: a key of the old ones would now open whichever imported menu
        // has its index.
        if (menu.m_callbacks.onRegisterMenuHotkeys)
            menu.m_callbacks.onRegisterMenuHotkeys();
        // Posted after the registrations, so observers are told of the change once the new
        // triggers have been handed over. This menu observes settingsChanged itself and updates
        // its chord that way.
        notify::NotificationCenter& center = notify::NotificationCenter::shared();
        center.post(ProgramNotifications::settingsChanged);
        center.post(ProgramNotifications::ringConfigurationChanged);
        center.post(ProgramNotifications::shortcutsChanged);
    });
}

// Shared by both flows: the description is stored for later reading, and the same text goes into
// the warning.
void TrayMenu::recordFailure(const QString& title, const QString& description)
{
    m_errorMessage = description;
    m_showImportError = true;
    showNotice({title, description, Alert::Style::warning, {}});
}

void TrayMenu::showNotice(const Alert& alert) const
{
    // The callback is optional; without it the outcome is still kept in the members, but nothing
    // is displayed.
    if (m_callbacks.showNotice)
        m_callbacks.showNotice(alert);
}

} // namespace quorbi
