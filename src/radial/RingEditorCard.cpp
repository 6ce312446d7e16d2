/*
 * Builds a column with a title and count row on top, followed by a divider and a slider block for
 * each ring setting. setRingInfo() fills the two labels, while block() hands out a slider block by
 * its kind. The count's colour is derived from the card's palette and set again whenever that
 * changes.
 */
#include "radial/RingEditorCard.h"

#include "radial/RingEditorColors.h"
#include "radial/RingEditorDivider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorbi {

namespace {

// The order of the blocks from top to bottom. The constructor indexes this with the positions of
// m_blocks, so it needs at least as many entries.
constexpr RingSliderBlock::Kind blockOrder[] = {
    RingSliderBlock::Kind::capacity,
    RingSliderBlock::Kind::angle,
    RingSliderBlock::Kind::spacing,
    RingSliderBlock::Kind::scale,
};

} // namespace

RingEditorCard::RingEditorCard(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* info = new QHBoxLayout;
    m_title = new QLabel(this);
    QFont titleFont = font();
    titleFont.setPixelSize(11);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    info->addWidget(m_title, 0, Qt::AlignVCenter);
    // Takes up the free width, which keeps the title at the left and the count at the right.
    info->addStretch(1);
    m_count = new QLabel(this);
    QFont countFont = font();
    countFont.setPixelSize(10);
    m_count->setFont(countFont);
    info->addWidget(m_count, 0, Qt::AlignVCenter);
    layout->addLayout(info);

    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        layout->addWidget(new RingEditorDivider(this));
        m_blocks[i] = new RingSliderBlock(blockOrder[i], this);
        layout->addWidget(m_blocks[i]);
    }
    // Needs m_count to exist. changeEvent() handles later palette changes only, so the first
    // colours are set here.
    applyColours();
}

void RingEditorCard::setRingInfo(std::int64_t index, qsizetype entryCount, std::int64_t maxCapacity)
{
    // The casts match %lld on platforms where the 64-bit type is not long long. Index 2 with 5
    // entries of 12 gives "Ring 2" and "5/12 apps".
    m_title->setText(QString::asprintf("Ring %lld", static_cast<long long>(index)));
    m_count->setText(
        QString::asprintf("%lld/%lld apps", static_cast<long long>(entryCount), static_cast<long long>(maxCapacity)));
}

RingSliderBlock* RingEditorCard::block(RingSliderBlock::Kind kind) const
{
    for (RingSliderBlock* block : m_blocks) {
        if (block->kind() == kind)
            return block;
    }
    return nullptr;
}

QString RingEditorCard::titleText() const
{
    return m_title->text();
}

QString RingEditorCard::countText() const
{
    return m_count->text();
}

void RingEditorCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}

// Reads the card's palette but sets only the label's, so the call from changeEvent() does not
// trigger itself again. Starting from the label's own palette keeps its other colours.
void RingEditorCard::applyColours()
{
    QPalette countPalette = m_count->palette();
    countPalette.setColor(QPalette::WindowText, RingEditorColors::secondaryText(palette()));
    m_count->setPalette(countPalette);
}

} // namespace quorbi
