/*
 * Builds a settings page of three cards and a restore button, and keeps their controls in step
 * with the settings model and the update manager. A user's change travels from the control's
 * signal to a setter; the model's changed signal then leads to refresh(), which reads the values
 * back into the controls. Switches are set with their signals blocked, so reading back does not
 * write again. Restoring the defaults takes a detour through a flag in the model: the button
 * raises it, its change signal opens the alert, and the answer lowers it and may reset the model.
 * The controls have to exist before the first refresh, which uses them without null checks.
 */
#include "settings/pages/GeneralTabView.h"

#include "base/WallClock.h"
#include "components/Alert.h"
#include "components/AlertPresenting.h"
#include "components/GeneralButtonStyle.h"
#include "components/HoverPicker.h"
#include "components/LabelledRow.h"
#include "components/SettingsCard.h"
#include "components/SettingsSection.h"
#include "components/SwitchToggle.h"
#include "components/Theme.h"
#include "services/UpdateManaging.h"
#include "settings/pages/RelativeTimeFormatter.h"
#include "shared/BundleInfo.h"
#include "shared/OptionEnumerations.h"
#include "viewmodels/SettingsViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace quorbi {

namespace {

// The Last Check row is built by hand and repeats the same 120 through Theme::px, so a change here
// has to be made there too. The last three rows of the Menu card pass no width and take the row's
// default.
constexpr qreal labelWidth = 120;

// The order here is the order of the picker's entries. The count is part of the type: raising it
// without adding an entry would leave a pair with a null title.
constexpr std::array<std::pair<LaunchPosition, const char*>, 6> launchPositionTitles{{
    {LaunchPosition::atMouse, "At Mouse"},
    {LaunchPosition::middle, "Middle"},
    {LaunchPosition::top, "Top"},
    {LaunchPosition::left, "Left"},
    {LaunchPosition::right, "Right"},
    {LaunchPosition::bottom, "Bottom"},
}};

// The values are positions in alert.buttons, Cancel at 0 and Restore at 1. Reordering the buttons
// means changing these as well, since the answer is compared with them.
enum ResetAnswer { cancelAnswer = 0, restoreAnswer = 1 };

void showChecked(SwitchToggle* toggle, bool checked)
{
    // Without the blocker, setChecked() could emit toggled and the connected handler would call
    // the setter in the middle of a refresh. The previous blocking state comes back when the
    // function returns.
    const QSignalBlocker blocker(toggle);
    toggle->setChecked(checked);
}

} // namespace

// The context must carry a settings model, as it is dereferenced here without a check. The model
// and the update manager are kept as references and the clock as a pointer, so none of them is
// owned by the page.
GeneralTabView::GeneralTabView(const SettingsPageContext& context, QWidget* parent)
    : SettingsPage(parent)
    , m_context(context)
    , m_settings(*context.settings)
    , m_updates(context.settings->updateManager())
    , m_clock(&base::SystemWallClock::shared())
{
    setObjectName(QStringLiteral("generalTab"));
    // The sections are added in the order of these calls. They fill the control pointers that
    // refresh() uses, so they come before the connections and the first refresh.
    buildGeneralSection();
    buildMenuSection();
    buildUpdatesSection();
    buildRestoreRow();

    connect(&m_settings, &SettingsViewModel::changed, this, &GeneralTabView::refresh);
    // The alert hangs on the model's flag and not on the button, so other code that raises the
    // flag brings it up too.
    connect(&m_settings, &SettingsViewModel::showResetConfirmationChanged, this,
            &GeneralTabView::presentResetConfirmation);
    // The braced list compiles only while the four signals share one signature, because its
    // elements need a single type.
    for (auto signal :
         {&UpdateManaging::changed, &UpdateManaging::isCheckingForUpdatesChanged,
          &UpdateManaging::automaticallyChecksForUpdatesChanged, &UpdateManaging::lastUpdateCheckDateChanged})
        connect(&m_updates, signal, this, &GeneralTabView::refreshUpdates);
    refresh();
}

GeneralTabView::~GeneralTabView() = default;

// Only the address is kept, so the clock must outlive the page or be replaced first. The
// last-check text is worked out again at once against the new time.
void GeneralTabView::setWallClock(const base::WallClock& clock)
{
    m_clock = &clock;
    refreshUpdates();
}

QString GeneralTabView::versionText()
{
    return QStringLiteral("v") + BundleInfo::shortVersion().value_or(QStringLiteral("Unknown"));
}

QString GeneralTabView::lastCheckText(const UpdateManaging& updates, const QDateTime& now)
{
    // A running check wins over a stored date, so the previous date is not shown until the check
    // ends.
    if (updates.isCheckingForUpdates())
        return QStringLiteral("Checking...");
    const std::optional<QDateTime> last = updates.lastUpdateCheckDate();
    // An unreadable date says no more than a missing one.
    if (!last || !last->isValid())
        return QStringLiteral("Never");
    return RelativeTimeFormatter::format(*last, now);
}

void GeneralTabView::buildGeneralSection()
{
    SettingsCard* card = addSection(QStringLiteral("General"))->card();

    m_launchAtLogin = new SwitchToggle;
    card->addRow(new LabelledRow(QStringLiteral("Launch at Login"), m_launchAtLogin, {}, labelWidth));
    // Naming the page as context object ends the connection when the page is destroyed; the lambda
    // captures this and must not run after that.
    connect(m_launchAtLogin, &SwitchToggle::toggled, this, [this](bool on) { m_settings.setLaunchAtLogin(on); });
    card->addDivider();

    m_menuBarIcon = new SwitchToggle;
    card->addRow(new LabelledRow(QStringLiteral("Menu Bar Icon"), m_menuBarIcon, {}, labelWidth));
    connect(m_menuBarIcon, &SwitchToggle::toggled, this, [this](bool on) { m_settings.setShowMenuBarIcon(on); });
    card->addDivider();

    m_dockIcon = new SwitchToggle;
    card->addRow(new LabelledRow(QStringLiteral("Dock Icon"), m_dockIcon, {}, labelWidth));
    connect(m_dockIcon, &SwitchToggle::toggled, this, [this](bool on) { m_settings.setShowDockIcon(on); });
}

void GeneralTabView::buildMenuSection()
{
    SettingsCard* card = addSection(QStringLiteral("Menu"))->card();

    m_launchPosition = new HoverPicker;
    // The title is only the visible text. The raw value travels as the item's data, so rewording a
    // title does not affect what reaches the model.
    for (const auto& [position, title] : launchPositionTitles)
        m_launchPosition->addItem(QString::fromLatin1(title), rawValue(position));
    card->addRow(new LabelledRow(QStringLiteral("Launch Position"), m_launchPosition,
                                 QStringLiteral("Choose where the radial menu appears when launched"), labelWidth));
    connect(m_launchPosition, &HoverPicker::currentDataChanged, this, [this](const QVariant& choice) {
        // Picking "Middle" delivers the raw value of LaunchPosition::middle, which is turned back
        // into the enumerator for the setter. A choice that converts to nothing leaves the model
        // as it was.
        if (const auto position = fromRawValue<LaunchPosition>(choice.toString()))
            m_settings.setLaunchPosition(*position);
    });
    card->addDivider();

    m_reverseScroll = new SwitchToggle;
    card->addRow(new LabelledRow(QStringLiteral("Reverse Scroll"), m_reverseScroll,
                                 QStringLiteral("Reverse the scroll wheel direction for navigating radial menu icons"),
                                 labelWidth));
    connect(m_reverseScroll, &SwitchToggle::toggled, this,
            [this](bool on) { m_settings.setReverseScrollDirection(on); });
    card->addDivider();

    m_openAtLastSelection = new SwitchToggle;
    card->addRow(new LabelledRow(QStringLiteral("Open at Last Selection"), m_openAtLastSelection,
                                 QStringLiteral("Remember the last selected app and open with focus on it")));
    connect(m_openAtLastSelection, &SwitchToggle::toggled, this,
            [this](bool on) { m_settings.setOpenAtLastSelection(on); });
    card->addDivider();

    m_openAtActiveApps = new SwitchToggle;
    card->addRow(
        new LabelledRow(QStringLiteral("Open at Active Apps"), m_openAtActiveApps,
                        QStringLiteral("Automatically filter to show only running applications when menu opens")));
    connect(m_openAtActiveApps, &SwitchToggle::toggled, this, [this](bool on) { m_settings.setOpenAtActiveApps(on); });
    card->addDivider();

    m_navigation = new SwitchToggle;
    card->addRow(
        new LabelledRow(QStringLiteral("Navigation"), m_navigation,
                        QStringLiteral("Navigate menu items with scroll wheel or arrow keys and show focus borders")));
    connect(m_navigation, &SwitchToggle::toggled, this, [this](bool on) { m_settings.setNavigationEnabled(on); });
}

void GeneralTabView::buildUpdatesSection()
{
    SettingsCard* card = addSection(QStringLiteral("Updates"))->card();

    m_version = new QLabel(versionText());
    m_version->setObjectName(QStringLiteral("version"));
    m_version->setFont(Theme::font(this, 13));
    // palette() gives read-only access, so a copy is changed and set back. The secondary colour is
    // derived from the page's palette, not the label's.
    QPalette versionColors = m_version->palette();
    versionColors.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_version->setPalette(versionColors);
    card->addRow(new LabelledRow(QStringLiteral("Current Version"), m_version, {}, labelWidth));
    card->addDivider();

    m_automaticChecks = new SwitchToggle;
    card->addRow(new LabelledRow(QStringLiteral("Automatic Checks"), m_automaticChecks, {}, labelWidth));
    // This setting goes to the update manager, not the settings model. Reading it back afterwards
    // makes the switch show what the manager actually holds, and the blocked signal keeps that
    // from looping.
    connect(m_automaticChecks, &SwitchToggle::toggled, this, [this](bool on) {
        m_updates.setAutomaticallyChecksForUpdates(on);
        refreshUpdates();
    });
    card->addDivider();

    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(Theme::px(Theme::rowSpacing));

    // Caption and value share one block on the left, and the stretch after it pushes the button to
    // the right edge. The width is a minimum, so a longer text can widen the block.
    auto* block = new QWidget;
    block->setMinimumWidth(Theme::px(120));
    auto* blockLayout = new QHBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(Theme::px(4));
    auto* caption = new QLabel(QStringLiteral("Last Check:"));
    caption->setFont(Theme::font(this, 13));
    caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    blockLayout->addWidget(caption);
    m_lastCheck = new QLabel;
    m_lastCheck->setObjectName(QStringLiteral("lastCheck"));
    m_lastCheck->setFont(Theme::font(this, 13));
    QPalette lastCheckColors = m_lastCheck->palette();
    lastCheckColors.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_lastCheck->setPalette(lastCheckColors);
    m_lastCheck->setAccessibleName(QStringLiteral("Last Check"));
    blockLayout->addWidget(m_lastCheck);
    blockLayout->addStretch(1);
    rowLayout->addWidget(block);
    rowLayout->addStretch(1);

    m_checkForUpdates = new GeneralButtonStyle(QStringLiteral("Check for Updates"));
    m_checkForUpdates->setObjectName(QStringLiteral("checkForUpdates"));
    // The refresh right after the call shows "Checking..." if the manager already reports a
    // running check; otherwise its change signal brings the text later.
    connect(m_checkForUpdates, &GeneralButtonStyle::clicked, this, [this] {
        m_updates.checkForUpdates();
        refreshUpdates();
    });
    rowLayout->addWidget(m_checkForUpdates);
    card->addRow(row);
}

void GeneralTabView::buildRestoreRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, Theme::px(8), 0, 0);
    // Equal stretches on both sides keep the button centred. The row stands outside the cards.
    layout->addStretch(1);
    m_restoreDefaults = new GeneralButtonStyle(QStringLiteral("Restore Defaults"));
    m_restoreDefaults->setObjectName(QStringLiteral("restoreDefaults"));
    // The click only raises the flag; presentResetConfirmation() does the rest when the flag's
    // change signal arrives.
    connect(m_restoreDefaults, &GeneralButtonStyle::clicked, this,
            [this] { m_settings.setShowResetConfirmation(true); });
    layout->addWidget(m_restoreDefaults);
    layout->addStretch(1);
    addWidget(row);
}

void GeneralTabView::refresh()
{
    showChecked(m_launchAtLogin, m_settings.launchAtLogin());
    showChecked(m_menuBarIcon, m_settings.showMenuBarIcon());
    showChecked(m_dockIcon, m_settings.showDockIcon());
    // The picker is set without a blocker. Should this emit currentDataChanged, the handler would
    // only hand back the value just read.
    m_launchPosition->setCurrentData(rawValue(m_settings.launchPosition()));
    showChecked(m_reverseScroll, m_settings.reverseScrollDirection());
    showChecked(m_openAtLastSelection, m_settings.openAtLastSelection());
    showChecked(m_openAtActiveApps, m_settings.openAtActiveApps());
    showChecked(m_navigation, m_settings.navigationEnabled());
    refreshUpdates();
}

// The relative text is measured at the moment of this call and there is no timer on the page, so
// it ages until the next refresh.
void GeneralTabView::refreshUpdates()
{
    showChecked(m_automaticChecks, m_updates.automaticallyChecksForUpdates());
    m_lastCheck->setText(lastCheckText(m_updates, m_clock->now()));
}

void GeneralTabView::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window
    // returns, and need no new reading.
    if (!event->spontaneous()) {
        refresh();
        // The flag may have been raised before this page existed to hear the signal, and the
        // constructor does not look at it.
        presentResetConfirmation();
    }
}

void GeneralTabView::presentResetConfirmation()
{
    // The flag's signal also fires when it is lowered, which ends here. An unanswered alert blocks
    // a second one, for instance when the page is shown again. Without an alert presenter the flag
    // simply stays raised.
    if (!m_settings.showResetConfirmation() || m_confirmationOpen || !m_context.alerts)
        return;
    // Set before open(), so that an answer arriving during that call is not overwritten
    // afterwards, which would block later alerts.
    m_confirmationOpen = true;
    Alert alert;
    alert.messageText = QStringLiteral("Restore Default Settings?");
    alert.informativeText =
        QStringLiteral("This will reset all settings to their default values. This action cannot be undone.");
    alert.style = Alert::Style::warning;
    alert.buttons = {QStringLiteral("Cancel"), QStringLiteral("Restore")};
    alert.cancelButton = cancelAnswer;
    alert.destructiveButton = restoreAnswer;

    // An absent callback and a callback returning null both fall back to the top-level window
    // holding this page.
    QWidget* sheetParent = m_context.settingsWindow ? m_context.settingsWindow() : nullptr;
    if (!sheetParent)
        sheetParent = window();
    // The answer belongs to the model: it applies even when this page was rebuilt meanwhile.
    QPointer<GeneralTabView> page(this);
    QPointer<SettingsViewModel> model(&m_settings);
    m_context.alerts->open(alert, sheetParent, [page, model](int answer) {
        if (model) {
            // Lowered for either answer: 0 only lowers the flag, 1 also resets the model. The
            // signal this sets off may lead back into presentResetConfirmation(), which returns
            // because the flag is down.
            model->setShowResetConfirmation(false);
            if (answer == restoreAnswer)
                model->resetToDefaults();
        }
        if (page)
            page->m_confirmationOpen = false;
    });
}

} // namespace quorbi
