/*
 * Builds a settings page with a tightness slider, a banner for the active menu and a card that
 * holds the ring editor, and keeps them in step with two view models. User input goes out through
 * signal handlers and the editor's callbacks into the models; the models' change signals lead back
 * to the refresh methods, which read the stored values afresh. A catalogue change renews both
 * banner and editor, while a ring spacing change touches the editor alone. The widgets must be
 * built before the first refresh, because the refresh methods use them without a null check.
 */
#include "settings/menus/RingsTabView.h"

#include "components/LabelledRow.h"
#include "components/SettingsCard.h"
#include "components/SettingsSection.h"
#include "components/SliderRow.h"
#include "components/Theme.h"
#include "settings/menus/FilledPanel.h"
#include "settings/menus/MenuRowColors.h"
#include "settings/menus/RingEditorPanel.h"
#include "shared/symbols/Symbols.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QSlider>
#include <QUuid>
#include <QVBoxLayout>

namespace quorbi {

namespace {

// The range holds 15 steps of 0.1, from 0.5 to 2.0, and each stop has one decimal, which is what
// the slider's format shows.
constexpr double minimumTightness = 0.5;
constexpr double maximumTightness = 2.0;
constexpr double tightnessStep = 0.1;
constexpr qreal tightnessLabelWidth = 130;
constexpr qreal bannerDotPoints = 8;
constexpr qreal bannerRadius = 8;

} // namespace

// The two models are bound as references to what the context points at, so both pointers must be
// non-null here and the models must outlive the page.
RingsTabView::RingsTabView(const SettingsPageContext& context, QWidget* parent)
    : SettingsPage(parent)
    , m_context(context)
    , m_settings(*context.settings)
    , m_catalogue(*context.catalogue)
{
    setObjectName(QStringLiteral("ringsTab"));
    buildMenuSize();
    buildBanner();
    SettingsSection* rings = addSection(QStringLiteral("Ring Management"));
    m_editorCard = rings->card();

    // Brings a tightness changed elsewhere back to the slider. The opposite direction is connected
    // in buildMenuSize, which has to run first so that m_tightness exists when this handler fires.
    connect(&m_settings, &SettingsViewModel::radialMenuTightnessChanged, this,
            [this] { m_tightness->setValue(m_settings.radialMenuTightness()); });
    connect(&m_settings, &SettingsViewModel::ringSpacingChanged, this, &RingsTabView::refreshEditor);
    connect(&m_catalogue, &ConfigViewModel::changed, this, &RingsTabView::refresh);
    refresh();
}

RingsTabView::~RingsTabView() = default;

void RingsTabView::buildMenuSize()
{
    SettingsSection* section = addSection(QStringLiteral("Menu Size"));
    m_tightness = new SliderRow(minimumTightness, maximumTightness, tightnessStep, QStringLiteral("%.1fx"));
    m_tightness->setValue(m_settings.radialMenuTightness());
    auto* row = new LabelledRow(QStringLiteral("Tightness"), m_tightness,
                                QStringLiteral("Adjust how close all rings sit to the center of the menu"),
                                tightnessLabelWidth);
    // The slider takes the keyboard focus, so it carries the row's name.
    m_tightness->slider()->setAccessibleName(QStringLiteral("Tightness"));
    section->card()->addRow(row);
    connect(m_tightness, &SliderRow::valueChanged, this,
            [this](double value) { m_settings.setRadialMenuTightness(value); });
}

void RingsTabView::buildBanner()
{
    m_banner = new FilledPanel(
        [](const QPalette& palette) { return Theme::withOpacity(MenuRowColors::blue(palette), 0.1); }, bannerRadius);
    auto* layout = new QHBoxLayout(m_banner);
    layout->setContentsMargins(Theme::px(12), Theme::px(8), Theme::px(12), Theme::px(8));
    layout->setSpacing(Theme::px(8));
    auto* dot = new QLabel(m_banner);
    // One pixel size serves both the image and the label, so the dot fills its label exactly.
    const int dotSize = Theme::px(bannerDotPoints);
    dot->setPixmap(QPixmap::fromImage(
        Symbols::tinted(QStringLiteral("circle.fill"), dotSize, MenuRowColors::blue(palette()), devicePixelRatioF())));
    dot->setFixedSize(dotSize, dotSize);
    layout->addWidget(dot, 0, Qt::AlignVCenter);
    m_bannerLabel = new QLabel(m_banner);
    m_bannerLabel->setFont(Theme::font(this, 12, QFont::Medium));
    // A menu name can hold any characters; as plain text it is shown literally, where the label's
    // default detection could take parts of it for markup.
    m_bannerLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_bannerLabel, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    addWidget(m_banner);
}

// A null ring enters the hash as a null id, so it still counts as an entry. Swapping two rings
// gives a new identity, while a new capacity or angle leaves it as it was.
QString RingsTabView::editorIdentity(const std::vector<std::shared_ptr<Ring>>& rings, bool updateTrigger)
{
    QList<QUuid> ids;
    ids.reserve(static_cast<qsizetype>(rings.size()));
    for (const std::shared_ptr<Ring>& ring : rings)
        ids.append(ring ? ring->id() : QUuid());
    return QString::number(qHash(ids)) + QLatin1Char('-')
        + (updateTrigger ? QStringLiteral("true") : QStringLiteral("false"));
}

void RingsTabView::setUpdateTrigger(bool updateTrigger)
{
    if (m_updateTrigger == updateTrigger)
        return;
    // The flag is the suffix of the identity: going from false to true turns "-false" into
    // "-true", so refreshEditor finds a mismatch and does not reuse the editor.
    m_updateTrigger = updateTrigger;
    refreshEditor();
}

void RingsTabView::refresh()
{
    refreshBanner();
    refreshEditor();
}

void RingsTabView::refreshBanner()
{
    const std::shared_ptr<Menu> menu = m_catalogue.activeMenu();
    // Having no active menu hides the banner just as index 0 does; the text is cleared too, so no
    // earlier name stays in the label.
    const bool shown = menu && menu->index() != 0;
    m_bannerLabel->setText(shown ? QStringLiteral("Editing rings for: ") + menu->name() : QString());
    m_banner->setVisible(shown);
}

RingEditorPanel* RingsTabView::makeEditor()
{
    // Each edit goes to the catalogue model as it comes, unchanged: the model refuses what it
    // must (a sixth ring, ring 1) and the reload brings the stored state back here.
    RingEditorPanel::Edits edits;
    edits.onAddRing = [this] { m_catalogue.addRing(); };
    edits.onDeleteRing = [this](const std::shared_ptr<Ring>& ring) { m_catalogue.deleteRing(ring); };
    edits.onCapacityChange = [this](const std::shared_ptr<Ring>& ring, std::int64_t capacity) {
        m_catalogue.updateRingCapacity(ring, capacity);
    };
    edits.onAngleChange = [this](const std::shared_ptr<Ring>& ring, double angle) {
        m_catalogue.updateRingStartAngle(ring, angle);
    };
    edits.onSpacingChange = [this](const std::shared_ptr<Ring>& ring, double spacing) {
        m_catalogue.updateRingSpacing(ring, spacing);
    };
    edits.onScaleChange = [this](const std::shared_ptr<Ring>& ring, double scale) {
        m_catalogue.updateRingScale(ring, scale);
    };
    edits.onSelectRing = [this](std::int64_t index) { m_catalogue.setSelectedRingIndex(index); };
    return new RingEditorPanel(content(), std::move(edits), *m_context.alerts, m_editorCard);
}

RingEditorPanel::Content RingsTabView::content() const
{
    // Read from the models on each call, so a new editor and a reused one are filled from the same
    // sources.
    return {m_catalogue.rings(), m_catalogue.shortcuts(), m_catalogue.selectedRingIndex(), m_settings.ringSpacing()};
}

void RingsTabView::refreshEditor()
{
    const QString identity = editorIdentity(m_catalogue.rings(), m_updateTrigger);
    // m_editor is a QPointer and turns null if the editor is destroyed elsewhere, so a matching
    // identity alone is not enough to take the reuse path.
    if (m_editor && identity == m_editorIdentity) {
        m_editor->setContent(content());
        return;
    }
    m_editorIdentity = identity;
    if (m_editor) {
        // The old editor may be the one whose callback led here: it goes once its handler is done.
        m_editor->hide();
        // Deferred deletion leaves the old editor alive until control returns to the event loop,
        // so it has to leave the column now or it would still be laid out beside its successor.
        m_editorCard->column()->removeWidget(m_editor);
        m_editor->deleteLater();
    }
    m_editor = makeEditor();
    m_editorCard->addRow(m_editor);
}

} // namespace quorbi
