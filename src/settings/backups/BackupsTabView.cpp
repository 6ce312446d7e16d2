/*
 * Builds the page's widgets once in the constructor and from then on changes them through a single
 * path: a handler updates member flags or text, then calls render(), which maps that state onto
 * the widgets. Button clicks go to the settings model or change local state; the model answers
 * through its two success signals, which lead to a fresh status check and, on success, a new read
 * of the file. The read comes back through a callback that stores the text and renders again. The
 * section builders must run before the connections and the first render(), since both dereference
 * the widgets they create.
 */
#include "settings/backups/BackupsTabView.h"

#include "base/Scheduler.h"
#include "components/CollapsibleJSONView.h"
#include "components/GeneralButtonStyle.h"
#include "components/LoadingIndicator.h"
#include "components/NamedColors.h"
#include "components/RoundedFillFrame.h"
#include "components/SettingsCard.h"
#include "components/SettingsPage.h"
#include "components/SettingsSection.h"
#include "components/Theme.h"
#include "services/ConfigurationService.h"
#include "settings/backups/CopyFeedbackButton.h"
#include "shared/symbols/Symbols.h"
#include "viewmodels/SettingsViewModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quorbi {

namespace {

constexpr int placeholderHeight = 150;
constexpr int viewerMinimumHeight = 360;

// Draws at the widget's device pixel ratio so that the symbol stays sharp on scaled screens. The
// colour is baked into the image, so a change of colour needs a new pixmap, as render() makes for
// the status symbol.
QPixmap symbolPixmap(const QString& name, qreal points, const QColor& color, const QWidget* widget)
{
    return QPixmap::fromImage(Symbols::tinted(name, Theme::px(points), color, widget->devicePixelRatioF()));
}

QLabel* symbolLabel(const QString& name, qreal points, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(name, points, color, parent));
    label->setFixedSize(Theme::px(points), Theme::px(points));
    return label;
}

// QLabel paints its text with the WindowText role, so that role alone is replaced in a copy of the
// label's palette, which is then set back on the label.
QLabel* secondaryText(const QString& text, qreal points, QWidget* parent, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(parent, points, weight));
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Theme::secondary(colors));
    label->setPalette(colors);
    return label;
}

} // namespace

BackupsTabView::BackupsTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    // The last values are seeded from the model before its signals are connected, so a flag that
    // is already true when the tab is built does not count as a new success.
    SettingsViewModel& model = *m_context.settings;
    m_lastExportSuccess = model.showExportSuccess();
    m_lastImportSuccess = model.showImportSuccess();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_page = new SettingsPage(this);
    m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_page);
    m_page->addWidget(makeInfoBox());
    m_page->addWidget(makeBackupGroup());
    m_page->addWidget(makeContentsSection());
    // The contents take the height left over; without them the page's trailing space does.
    QVBoxLayout* column = m_page->column();
    // The contents are found by pointer, but the trailing space is a bare layout item and is
    // reached as the last index, count() - 1. Both calls therefore come after the three widgets
    // have been added.
    column->setStretchFactor(m_contents, 1);
    column->setStretch(column->count() - 1, 0);

    connect(m_exportToDefault, &QPushButton::clicked, this,
            [this] { m_context.settings->exportConfigToDefaultLocation(); });
    connect(m_exportTo, &QPushButton::clicked, this, [this] { m_context.settings->prepareExportDialog(); });
    connect(m_importFromDefault, &QPushButton::clicked, this,
            [this] { m_context.settings->importConfigFromDefaultLocation(); });
    connect(m_importFrom, &QPushButton::clicked, this, [this] { m_context.settings->presentImportDialog(); });
    connect(m_copy, &QPushButton::clicked, this, &BackupsTabView::copyContents);
    connect(m_rawToggle, &QPushButton::clicked, this, &BackupsTabView::toggleRawView);

    // Each signal is paired with its own remembered value, passed by reference, so an export and
    // an import are tracked independently.
    connect(&model, &SettingsViewModel::showExportSuccessChanged, this,
            [this] { successFlagChanged(m_context.settings->showExportSuccess(), m_lastExportSuccess); });
    connect(&model, &SettingsViewModel::showImportSuccessChanged, this,
            [this] { successFlagChanged(m_context.settings->showImportSuccess(), m_lastImportSuccess); });

    // Sets the status row and the section's visibility before the tab is first shown. No viewer is
    // made here, because m_appeared is still false.
    refreshFileStatus();
    render();
}

QWidget* BackupsTabView::makeInfoBox()
{
    auto* box = new RoundedFillFrame([](const QPalette& colors) { return Theme::cardFill(colors); }, 8);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(Theme::px(12), Theme::px(12), Theme::px(12), Theme::px(12));
    row->setSpacing(Theme::px(8));
    row->addWidget(symbolLabel(QStringLiteral("info.circle"), 12, Theme::secondary(palette()), box), 0, Qt::AlignTop);
    QLabel* text = secondaryText(tr("Exporting saves your rings, shortcuts, menus, and settings to a ~/.quorbirc file. "
                                    "Use this to back up your configuration or move it to another computer."),
                                 12, box);
    // Word wrap together with the stretch of 1 below lets the text fill the row's width and grow
    // in height instead of widening the page.
    text->setWordWrap(true);
    row->addWidget(text, 1, Qt::AlignTop);
    return box;
}

// The buttons arrive without a parent. Adding the row to the group's column layout makes them
// children of the group, which then owns them.
QWidget* BackupsTabView::makeActionRow(GeneralButtonStyle* first, GeneralButtonStyle* second, const QString& caption)
{
    auto* group = new QWidget;
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(8));
    auto* row = new QHBoxLayout;
    row->setSpacing(Theme::px(12));
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(secondaryText(caption, 11, group));
    return group;
}

QWidget* BackupsTabView::makeBackupGroup()
{
    auto* section = new SettingsSection(tr("Configuration Backup"));
    SettingsCard* card = section->card();

    m_exportToDefault = new GeneralButtonStyle(tr("Export to ~/.quorbirc"), QStringLiteral("square.and.arrow.up"));
    m_exportTo = new GeneralButtonStyle(tr("Export to..."), QStringLiteral("square.and.arrow.up.on.square"));
    card->addRow(makeActionRow(m_exportToDefault, m_exportTo, tr("Export your current configuration to a file")));
    card->addDivider();
    m_importFromDefault =
        new GeneralButtonStyle(tr("Import from ~/.quorbirc"), QStringLiteral("square.and.arrow.down"));
    m_importFrom = new GeneralButtonStyle(tr("Import from..."), QStringLiteral("square.and.arrow.down.on.square"));
    card->addRow(makeActionRow(m_importFromDefault, m_importFrom, tr("Import and apply configuration from a file")));
    // The list copies the four member pointers, so the loop has to follow the creation of all four
    // buttons.
    for (GeneralButtonStyle* button : {m_exportToDefault, m_exportTo, m_importFromDefault, m_importFrom}) {
        button->setLook(GeneralButtonStyle::Look::advanced);
        button->setHoverFill(true);
    }
    card->addDivider();

    auto* status = new QWidget;
    auto* statusColumn = new QVBoxLayout(status);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(Theme::px(8));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(symbolLabel(QStringLiteral("info.circle"), 11, Theme::secondary(palette()), status));
    pathRow->addWidget(secondaryText(tr("Default config file: ~/.quorbirc"), 11, status));
    pathRow->addStretch(1);
    statusColumn->addLayout(pathRow);
    auto* existsRow = new QHBoxLayout;
    // Symbol and text start empty and are filled by render(). The fixed size of 11 matches the
    // size render() draws the pixmap at, so change the two together.
    m_statusSymbol = new QLabel(status);
    m_statusSymbol->setFixedSize(Theme::px(11), Theme::px(11));
    existsRow->addWidget(m_statusSymbol);
    m_statusText = secondaryText(QString(), 11, status);
    existsRow->addWidget(m_statusText);
    existsRow->addStretch(1);
    statusColumn->addLayout(existsRow);
    card->addRow(status);
    return section;
}

QWidget* BackupsTabView::makeContentsSection()
{
    auto* card = new SettingsCard;
    // The whole card is kept as m_contents, so that render() can hide the header, the buttons and
    // the viewer with one call when there is no file.
    m_contents = card;
    auto* header = new QHBoxLayout;
    header->addWidget(secondaryText(tr("Config File Contents"), 13, card, QFont::Medium));
    header->addStretch(1);
    m_copy = new CopyFeedbackButton(card);
    header->addWidget(m_copy);
    m_rawToggle = new GeneralButtonStyle(tr("View Raw"), QStringLiteral("list.bullet.rectangle"), card);
    m_rawToggle->setLook(GeneralButtonStyle::Look::advanced);
    m_rawToggle->setHoverFill(true);
    m_rawToggle->setFont(Theme::font(this, 11));
    m_rawToggle->setLabelSpacing(4);
    // The one label frame serves both "View Raw" and "View Parsed", so the header does not shift
    // when render() swaps the texts.
    m_rawToggle->setLabelFrame(QSizeF(90, 16));
    header->addWidget(m_rawToggle);
    card->column()->addLayout(header);

    auto* dress = new RoundedFillFrame(
        [](const QPalette& colors) { return Theme::withOpacity(colors.color(QPalette::Base), 0.5); }, 8, card);
    dress->setOutline(
        [](const QPalette& colors) {
            return Theme::withOpacity(NamedColors::color(NamedColors::Name::gray, colors), 0.2);
        },
        1);
    m_dress = dress;
    m_dressLayout = new QVBoxLayout(dress);
    // The margin of 1 matches the outline width above, which keeps the placeholder and the viewer
    // off the frame's border.
    m_dressLayout->setContentsMargins(1, 1, 1, 1);
    m_placeholder = new LoadingIndicator(tr("Loading config file..."), dress);
    m_placeholder->setFixedHeight(placeholderHeight);
    // The placeholder stays in this layout for the life of the tab. render() appends the viewer to
    // the same layout and shows one or the other, not both.
    m_dressLayout->addWidget(m_placeholder);
    card->column()->addWidget(dress, 1);
    return card;
}

void BackupsTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They and every later showing are skipped, so this path reads the file once;
    // further reads come from successFlagChanged().
    if (event->spontaneous() || m_appeared)
        return;
    // Must be set before the load, because render() makes no viewer while it is false.
    m_appeared = true;
    refreshFileStatus();
    loadConfigContent();
}

// Reloads on a change from false to true and otherwise just refreshes the status. With last false,
// a now of true loads; a repeated true finds last already true and only renders; a false renders
// and resets last, so the next true loads again.
void BackupsTabView::successFlagChanged(bool now, bool& last)
{
    const bool turnedTrue = now && !last;
    last = now;
    refreshFileStatus();
    if (turnedTrue)
        loadConfigContent();
    else
        render();
}

// Updates the flag only. The status row and the contents section follow at the next render(), so
// callers have to reach one afterwards.
void BackupsTabView::refreshFileStatus()
{
    m_configExists = m_context.settings->configurationService().configFileExists();
}

void BackupsTabView::loadConfigContent()
{
    m_isLoadingConfig = true;
    m_forceRawView = false;
    // This render() shows the placeholder and deletes the current viewer, so the render() in the
    // callback below builds a new one from the new text. The old text stays in m_configContent
    // meanwhile, but the Copy button is hidden.
    render();
    // The service hands the text back on this thread, and only while this tab exists.
    m_context.settings->configurationService().readConfigFileText(this, [this](std::optional<QString> text) {
        m_configContent = std::move(text);
        m_isLoadingConfig = false;
        // The file may have appeared or vanished while the read ran, so its existence is checked
        // again before rendering.
        refreshFileStatus();
        render();
        // Emitted last, so that listeners find the text, the flags and the viewer already up to
        // date.
        emit configContentLoaded();
    });
}

void BackupsTabView::copyContents()
{
    // Without a value there is no text to copy. A file that was read but is empty does have a
    // value and goes on.
    if (!m_configContent)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(*m_configContent);
    m_showCopiedFeedback = true;
    render();
    // The confirmation lasts 1500 ms. render() has disabled the button by then, so a second click
    // cannot start an overlapping timer that would end a later confirmation early.
    m_context.scheduler->schedule(copiedFeedbackDuration, this, [this] {
        m_showCopiedFeedback = false;
        render();
    });
}

void BackupsTabView::toggleRawView()
{
    // The flag lasts until the next load, which sets it back to false. An existing viewer is
    // switched in place by render() and not rebuilt.
    m_forceRawView = !m_forceRawView;
    render();
}

// Can be called after any state change, since it works everything out from the members and keeps
// an existing viewer where it can. A new member that affects the display should be applied here.
void BackupsTabView::render()
{
    m_statusSymbolName = m_configExists ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle");
    const QColor statusColor = m_configExists ? NamedColors::color(NamedColors::Name::green, palette())
                                              : NamedColors::color(NamedColors::Name::orange, palette());
    m_statusSymbol->setPixmap(symbolPixmap(m_statusSymbolName, 11, statusColor, this));
    m_statusText->setText(m_configExists ? tr("Config file exists") : tr("No config file found"));

    m_contents->setVisible(m_configExists);
    m_copy->setVisible(!m_isLoadingConfig);
    m_rawToggle->setVisible(!m_isLoadingConfig);
    m_placeholder->setVisible(m_isLoadingConfig);

    // The viewer exists only while it is shown: hidden behind the placeholder or with the
    // section gone, it is dropped, and the next one starts with every row closed.
    const bool showsViewer = m_appeared && m_configExists && !m_isLoadingConfig;
    if (!showsViewer && m_viewer) {
        delete m_viewer;
        // The pointer must be cleared, because the tests below and viewer() use it to tell whether
        // a viewer exists. Deleting the widget also removes it from the layout and ends its signal
        // connection.
        m_viewer = nullptr;
    }
    // A file that exists but gave no text still gets a viewer, with an empty string.
    const QString text = m_configContent.value_or(QString());
    if (showsViewer && !m_viewer) {
        m_viewer = new CollapsibleJSONView(text, m_forceRawView, *m_context.scheduler, *m_context.animations, m_dress);
        m_viewer->setMinimumHeight(viewerMinimumHeight);
        ++m_viewersMade;
        // The parse result arrives from the viewer after it was made, so another render() is
        // needed to bring the toggle button in line with it.
        connect(m_viewer, &CollapsibleJSONView::parseErrorReported, this, [this](bool failed) {
            m_parseError = failed;
            render();
        });
        m_dressLayout->addWidget(m_viewer, 1);
        // A child created while its parent is already on screen starts hidden, so it is shown
        // explicitly.
        m_viewer->show();
    } else if (m_viewer) {
        m_viewer->setJsonString(text);
        m_viewer->setForceRawView(m_forceRawView);
    }

    m_copy->setShowsFeedback(m_showCopiedFeedback);
    // The button names the face a click leads to. With m_forceRawView false and m_parseError true,
    // showsRaw is true and the text is "View Parsed", but the button is disabled below because
    // there is no parsed face to go to.
    const bool showsRaw = m_forceRawView || m_parseError;
    m_rawToggle->setText(showsRaw ? tr("View Parsed") : tr("View Raw"));
    m_rawToggle->setSymbolName(showsRaw ? QStringLiteral("doc.plaintext") : QStringLiteral("list.bullet.rectangle"));
    // Reads the text back from the button, so it has to follow setText().
    m_rawToggle->setAccessibleName(m_rawToggle->text());
    m_rawToggle->setEnabled(!m_parseError);
}

} // namespace quorbi
