/*
 * Builds the ring editor's widgets and keeps them in step with the rings, shortcuts and selection
 * held in the inputs. Host updates, the editor's own choices, record changes and palette changes
 * all end in refresh(), which rebuilds what is shown from those inputs and then moves the sliders
 * through followSelectedRing(). In the other direction, slider edits go through report() and a
 * delete goes through requestDelete() and confirmDelete() to the host's callbacks. The widgets
 * must exist before the first refresh, and the record connections must be renewed whenever the
 * lists are replaced.
 */
#include "radial/RingPreviewView.h"

#include "components/AlertPresenting.h"
#include "components/ContinuousCorners.h"
#include "radial/RingEditorButton.h"
#include "radial/RingEditorCard.h"
#include "radial/RingEditorColors.h"
#include "radial/RingEditorDivider.h"
#include "radial/RingPreviewCanvas.h"
#include "radial/RingPreviewGeometry.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorbi {

namespace {

constexpr qreal cornerRadius = 6.0;
// Position of Delete in the alert's button list; requestDelete() and confirmDelete() both rely on
// it, so reordering the buttons means changing this too.
constexpr int deleteAnswer = 1;

QString ringTitle(std::int64_t index)
{
    return QString::asprintf("Ring %lld", static_cast<long long>(index));
}

} // namespace

RingPreviewView::RingPreviewView(Inputs inputs, Callbacks callbacks, AlertPresenting& alerts, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_callbacks(std::move(callbacks))
    , m_alerts(alerts)
{
    // The order matters: refresh() uses the widgets without checking them. Passing true sets all
    // sliders, as nothing has been shown yet.
    buildLayout();
    watchRecords();
    refresh(true);
}

RingPreviewView::~RingPreviewView() = default;

QString RingPreviewView::identityKey(const RingList& rings, bool updateTrigger)
{
    QStringList ids;
    ids.reserve(rings.size());
    // A null ring adds an empty part instead of being left out, so the number of separators still
    // reflects the length of the list. Reordering rings changes the key as well.
    for (const std::shared_ptr<Ring>& ring : rings)
        ids.append(ring ? ring->id().toString(QUuid::WithoutBraces) : QString());
    return ids.join(QLatin1Char(',')) + (updateTrigger ? QStringLiteral("|1") : QStringLiteral("|0"));
}

void RingPreviewView::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    m_selectLabel = new QLabel(QStringLiteral("Select Ring:"), this);
    QFont bodyFont = font();
    bodyFont.setPixelSize(13);
    m_selectLabel->setFont(bodyFont);
    header->addWidget(m_selectLabel, 0, Qt::AlignVCenter);
    m_picker = new QComboBox(this);
    // The hover highlight is painted by this widget, not by the picker, so the picker's enter and
    // leave events have to be observed from here.
    m_picker->installEventFilter(this);
    header->addWidget(m_picker, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_addButton = new RingEditorButton(QStringLiteral("plus.circle.fill"), QStringLiteral("Add Ring"), this);
    header->addWidget(m_addButton, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    m_preview = new RingPreviewCanvas(this);
    layout->addWidget(m_preview);

    m_card = new RingEditorCard(this);
    layout->addWidget(m_card);

    // Spacers take no layout spacing of their own: 12 + 4 above the divider.
    layout->addSpacing(4);
    m_deleteDivider = new RingEditorDivider(this);
    layout->addWidget(m_deleteDivider);
    m_deleteButton = new RingEditorButton(QStringLiteral("trash.fill"), QString(), this);
    m_deleteButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_deleteButton->setToolTip(QStringLiteral("Delete this ring and all its shortcuts"));
    layout->addWidget(m_deleteButton);
    layout->addStretch(1);

    // The activated signal comes from a user's choice only, not from setCurrentIndex(), so
    // refresh() cannot loop back into chooseRing(). The item carries the ring's index as its data,
    // as its row need not match that index.
    connect(m_picker, &QComboBox::activated, this, [this](int item) {
        bool ok = false;
        const qint64 index = m_picker->itemData(item).toLongLong(&ok);
        if (ok)
            chooseRing(index);
    });
    connect(m_preview, &RingPreviewCanvas::ringClicked, this, [this](qint64 index) { chooseRing(index); });
    connect(m_addButton, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onAddRing)
            m_callbacks.onAddRing();
    });
    connect(m_deleteButton, &QAbstractButton::clicked, this, &RingPreviewView::requestDelete);
    // One connection per slider, each capturing its own kind by value, lets a single report()
    // serve all four.
    for (RingSliderBlock::Kind kind : {RingSliderBlock::Kind::capacity, RingSliderBlock::Kind::angle,
                                       RingSliderBlock::Kind::spacing, RingSliderBlock::Kind::scale}) {
        connect(m_card->block(kind), &RingSliderBlock::valueEdited, this,
                [this, kind](double value) { report(kind, value); });
    }
}

void RingPreviewView::setInputs(Inputs inputs)
{
    // Compared before the move below overwrites the old selection. The flag makes
    // followSelectedRing() set all sliders even where the values look unchanged.
    const bool selectionChanged = inputs.selectedRingIndex != m_inputs.selectedRingIndex;
    m_inputs = std::move(inputs);
    watchRecords();
    refresh(selectionChanged);
}

void RingPreviewView::setSelectedRingIndex(std::int64_t index)
{
    // Unlike chooseRing(), this path emits nothing: the host already knows the selection it passes
    // in, and a signal would echo it back.
    if (index == m_inputs.selectedRingIndex)
        return;
    m_inputs.selectedRingIndex = index;
    refresh(true);
}

std::shared_ptr<Ring> RingPreviewView::selectedRing() const
{
    return RingPreviewGeometry::ringWithIndex(m_inputs.rings, m_inputs.selectedRingIndex);
}

RingSliderBlock* RingPreviewView::sliderBlock(RingSliderBlock::Kind kind) const
{
    return m_card->block(kind);
}

// Shared by the picker and the preview. Choosing the ring already selected does nothing, so the
// host is not told twice. The signal comes last, when the editor already shows the new ring; a
// host that answers with setSelectedRingIndex() for the same index meets that method's early
// return.
void RingPreviewView::chooseRing(std::int64_t index)
{
    if (index == m_inputs.selectedRingIndex)
        return;
    m_inputs.selectedRingIndex = index;
    refresh(true);
    emit selectedRingIndexChanged(index);
}

void RingPreviewView::watchRecords()
{
    // Connections to the previous records go first. A record present in both the old and new lists
    // would otherwise trigger one more refresh per change after each call.
    for (const QMetaObject::Connection& connection : std::as_const(m_recordConnections))
        disconnect(connection);
    m_recordConnections.clear();
    // The records are shared with their host, which may write an attribute without handing the
    // lists in again; the editor then follows the record itself.
    const auto follow = [this] { refresh(false); };
    for (const std::shared_ptr<Ring>& ring : std::as_const(m_inputs.rings)) {
        if (ring)
            m_recordConnections.append(connect(ring.get(), &store::ModelObject::changed, this, follow));
    }
    for (const std::shared_ptr<Shortcut>& shortcut : std::as_const(m_inputs.shortcuts)) {
        if (shortcut)
            m_recordConnections.append(connect(shortcut.get(), &store::ModelObject::changed, this, follow));
    }
}

// Brings every part in line with the inputs. It is safe to repeat with nothing changed, since the
// picker is refilled only for a different list and the sliders are compared value by value;
// selectionChanged overrides that comparison.
void RingPreviewView::refresh(bool selectionChanged)
{
    const RingList& rings = m_inputs.rings;

    // The picker's current items are read back and compared with the wanted indices, so a mere
    // attribute change, such as a new angle, does not clear and refill the list.
    QList<qint64> offered;
    for (int i = 0; i < m_picker->count(); ++i)
        offered.append(m_picker->itemData(i).toLongLong());
    QList<qint64> wanted;
    for (const std::shared_ptr<Ring>& ring : rings) {
        if (ring)
            wanted.append(ring->index());
    }
    {
        // Clearing, filling and setting the current row would otherwise emit the picker's change
        // signals for something the user did not do.
        const QSignalBlocker blocker(m_picker);
        if (offered != wanted) {
            m_picker->clear();
            for (qint64 index : std::as_const(wanted))
                m_picker->addItem(ringTitle(index), QVariant::fromValue(index));
        }
        // For a selection no ring has, findData() gives -1, which leaves the picker with no
        // current item.
        m_picker->setCurrentIndex(m_picker->findData(QVariant::fromValue<qint64>(m_inputs.selectedRingIndex)));
    }
    const bool offerPicker = rings.size() >= 2;
    m_selectLabel->setVisible(offerPicker);
    m_picker->setVisible(offerPicker);
    // The highlight must not reappear when a hidden picker is shown again, so the flag is cleared
    // here without relying on a leave event.
    if (!offerPicker)
        m_ringPickerHovered = false;

    updateAddButton();
    m_preview->setContent(rings, m_inputs.shortcuts, m_inputs.selectedRingIndex);

    const std::shared_ptr<Ring> ring = selectedRing();
    m_card->setVisible(ring != nullptr);
    // Ring 1 cannot be deleted from here; with no selected ring the divider and button are hidden
    // as well.
    const bool deletable = ring && ring->index() >= 2;
    m_deleteDivider->setVisible(deletable);
    m_deleteButton->setVisible(deletable);
    // Without a ring the card and button keep their last contents, which do not show because both
    // were hidden above.
    if (ring) {
        m_card->setRingInfo(ring->index(), RingPreviewGeometry::entriesOf(m_inputs.shortcuts, ring->index()).size(),
                            ring->maxCapacity());
        m_deleteButton->setText(QStringLiteral("Delete ") + ringTitle(ring->index()));
    }
    // Colours are derived from the palette on every refresh, which is how a palette change reaches
    // the button.
    const QColor red = RingEditorColors::red(palette());
    m_deleteButton->setLook({red, RingEditorColors::withOpacity(red, 0.1), RingEditorColors::withOpacity(red, 0.2),
                             RingEditorColors::withOpacity(red, 0.3)});
    followSelectedRing(selectionChanged);
    update();
}

// Moves only the sliders whose stored value differs from the one last followed. If just the angle
// goes from 0 to 45, the other three sliders are left untouched, even when one of them stands at a
// value the record does not hold.
void RingPreviewView::followSelectedRing(bool selectionChanged)
{
    const std::shared_ptr<Ring> ring = selectedRing();
    if (!ring) {
        // A selection no ring has keeps the sliders where they are; the card shows again, and the
        // sliders follow, once the host selects a ring.
        m_shown.reset();
        return;
    }
    const ShownValues now{ring->id(), ring->maxCapacity(), ring->startAngle(), ring->spacing().value_or(1.0),
                          ring->scale().value_or(1.0)};
    // An empty m_shown makes this true, so the comparisons below never dereference it: each tests
    // this flag first. A different id means another ring has taken the same index.
    const bool all = selectionChanged || !m_shown || m_shown->id != now.id;
    if (all || now.maxCapacity != m_shown->maxCapacity)
        sliderBlock(RingSliderBlock::Kind::capacity)->setValue(static_cast<double>(now.maxCapacity));
    if (all || now.startAngle != m_shown->startAngle)
        sliderBlock(RingSliderBlock::Kind::angle)->setValue(now.startAngle);
    if (all || now.spacing != m_shown->spacing)
        sliderBlock(RingSliderBlock::Kind::spacing)->setValue(now.spacing);
    if (all || now.scale != m_shown->scale)
        sliderBlock(RingSliderBlock::Kind::scale)->setValue(now.scale);
    m_shown = now;
}

// Passes a slider's value on only if it differs from the stored one. The record is not written
// here; the new value arrives later through the host.
void RingPreviewView::report(RingSliderBlock::Kind kind, double value)
{
    const std::shared_ptr<Ring> ring = selectedRing();
    if (!ring)
        return;
    switch (kind) {
    case RingSliderBlock::Kind::capacity: {
        // No integer, or the capacity the ring already has, means no callback.
        const std::optional<qint64> capacity = RingSliderBlock::truncatedInteger(value);
        if (capacity && *capacity != ring->maxCapacity() && m_callbacks.onCapacityChange)
            m_callbacks.onCapacityChange(ring, *capacity);
        return;
    }
    case RingSliderBlock::Kind::angle:
        if (value != ring->startAngle() && m_callbacks.onAngleChange)
            m_callbacks.onAngleChange(ring, value);
        return;
    case RingSliderBlock::Kind::spacing:
        // An absent spacing counts as 1.0, the same default the slider is given, so a slider at
        // 1.0 does not turn an absent value into a stored one. Scale below works alike.
        if (value != ring->spacing().value_or(1.0) && m_callbacks.onSpacingChange)
            m_callbacks.onSpacingChange(ring, value);
        return;
    case RingSliderBlock::Kind::scale:
        if (value != ring->scale().value_or(1.0) && m_callbacks.onScaleChange)
            m_callbacks.onScaleChange(ring, value);
        return;
    }
}

void RingPreviewView::requestDelete()
{
    const std::shared_ptr<Ring> ring = selectedRing();
    if (!ring)
        return;
    // The ring is fixed when the button is pressed. The answer arrives later, and a selection
    // changed in the meantime must not redirect the deletion to another ring.
    m_ringToDelete = ring;
    m_showDeleteConfirmation = true;
    const long long number = static_cast<long long>(ring->index());
    Alert alert;
    alert.messageText = QString::asprintf("Delete Ring %lld?", number);
    alert.informativeText = QString::asprintf(
        "This will permanently delete Ring %lld and all its shortcuts. This action cannot be undone.", number);
    alert.buttons = {QStringLiteral("Cancel"), QStringLiteral("Delete")};
    alert.cancelButton = 0;
    alert.destructiveButton = deleteAnswer;
    // The answer may arrive after this editor is gone; the guarded pointer is then null and the
    // answer is dropped.
    const QPointer<RingPreviewView> self(this);
    m_alerts.open(alert, this, [self](int answer) {
        if (self)
            self->confirmDelete(answer);
    });
}

void RingPreviewView::confirmDelete(int answer)
{
    // Cleared for either answer, before the early return, so Cancel also ends the showing state.
    m_showDeleteConfirmation = false;
    if (answer != deleteAnswer || !m_ringToDelete)
        return;
    // A local owner keeps the ring alive through the callback, even if the callback destroys this
    // editor and its member with it.
    const std::shared_ptr<Ring> ring = m_ringToDelete;
    // The host reloads and may make a new editor in place of this one.
    const QPointer<RingPreviewView> self(this);
    if (m_callbacks.onDeleteRing)
        m_callbacks.onDeleteRing(ring);
    // Members may be touched only if the editor survived the callback.
    if (self)
        m_ringToDelete.reset();
}

void RingPreviewView::updateAddButton()
{
    // With four rings the button is enabled and in the accent colour; from five on it is grey and
    // disabled, and its tooltip gives the reason.
    const bool roomLeft = m_inputs.rings.size() < maximumRings;
    const QColor tint = roomLeft ? RingEditorColors::accent(palette()) : RingEditorColors::gray(palette());
    m_addButton->setLook({std::nullopt, RingEditorColors::withOpacity(tint, 0.1),
                          RingEditorColors::withOpacity(tint, roomLeft ? 0.2 : 0.1),
                          RingEditorColors::withOpacity(tint, 0.3)});
    m_addButton->setEnabled(roomLeft);
    m_addButton->setToolTip(roomLeft ? QStringLiteral("Add a new ring") : QStringLiteral("Maximum of 5 rings reached"));
}

bool RingPreviewView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picker && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        m_ringPickerHovered = event->type() == QEvent::Enter;
        update();
    }
    // The event is observed, not consumed, so the picker still does its own hover handling.
    return QWidget::eventFilter(watched, event);
}

void RingPreviewView::paintEvent(QPaintEvent*)
{
    // The highlight is painted on this widget beneath the picker, as child widgets draw over their
    // parent.
    if (!m_ringPickerHovered || !m_picker->isVisible())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(m_picker->geometry()), cornerRadius),
                     RingEditorColors::withOpacity(Qt::white, 0.08));
}

void RingPreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rounded clip is for the editor inside its host; a window of its own keeps its frame.
    if (!isWindow())
        setMask(QRegion(continuousRoundedRect(QRectF(rect()), cornerRadius).toFillPolygon().toPolygon()));
}

void RingPreviewView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The picker is null until buildLayout() creates it, and a palette change before that has no
    // widgets to recolour.
    if (event->type() == QEvent::PaletteChange && m_picker)
        refresh(false);
}

} // namespace quorbi
