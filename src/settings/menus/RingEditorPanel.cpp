/*
 * Wraps a single RingPreviewView and translates between its types and the panel's own. Content is
 * converted on construction and again on each setContent, while edits travel the other way: six as
 * callbacks moved into the editor, and the choice of a ring through the editor's signal. The
 * remaining methods read straight from the editor, so the panel holds no second copy of its state.
 */
#include "settings/menus/RingEditorPanel.h"

#include "radial/RingEditorButton.h"
#include "radial/RingPreviewView.h"

#include <QVBoxLayout>

namespace quorbi {

namespace {

// The lists are new but their elements are shared pointers, so the editor works with the same Ring
// and Shortcut objects as the caller. Values are matched to the fields of Inputs by position.
RingPreviewView::Inputs inputsOf(const RingEditorPanel::Content& content)
{
    return {RingList(content.rings.begin(), content.rings.end()),
            ShortcutList(content.shortcuts.begin(), content.shortcuts.end()), content.selectedRingIndex,
            content.ringSpacing};
}

} // namespace

RingEditorPanel::RingEditorPanel(const Content& content, Edits edits, AlertPresenting& alerts, QWidget* parent)
    : QWidget(parent)
{
    // These are matched by position too, and the angle, spacing and scale callbacks have the same
    // type, so swapping them would still compile. onSelectRing is not moved here and stays usable
    // for the connection below.
    RingPreviewView::Callbacks callbacks{std::move(edits.onAddRing),        std::move(edits.onDeleteRing),
                                         std::move(edits.onCapacityChange), std::move(edits.onAngleChange),
                                         std::move(edits.onSpacingChange),  std::move(edits.onScaleChange)};
    m_editor = new RingPreviewView(inputsOf(content), std::move(callbacks), alerts, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    connect(m_editor, &RingPreviewView::selectedRingIndexChanged, this,
            [onSelectRing = std::move(edits.onSelectRing)](qint64 index) {
                if (onSelectRing)
                    onSelectRing(index);
            });
}

RingEditorPanel::~RingEditorPanel() = default;

void RingEditorPanel::setContent(const Content& content)
{
    m_editor->setInputs(inputsOf(content));
}

int RingEditorPanel::ringCount() const
{
    return static_cast<int>(m_editor->inputs().rings.size());
}

// Asked of the editor rather than taken from the last content, because the user may have chosen
// another ring since.
std::int64_t RingEditorPanel::selectedRingIndex() const
{
    return m_editor->selectedRingIndex();
}

bool RingEditorPanel::isShowingDeleteConfirmation() const
{
    return m_editor->isShowingDeleteConfirmation();
}

QAbstractButton* RingEditorPanel::addRingButton() const
{
    return m_editor->addRingButton();
}

QAbstractButton* RingEditorPanel::deleteButton() const
{
    return m_editor->deleteButton();
}

QComboBox* RingEditorPanel::ringPicker() const
{
    return m_editor->ringPicker();
}

// The block is dereferenced without a test, so the editor must have one for the given kind.
QSlider* RingEditorPanel::slider(RingSliderBlock::Kind kind) const
{
    return m_editor->sliderBlock(kind)->slider();
}

} // namespace quorbi
