#pragma once

#include "radial/RingSliderBlock.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;

namespace quorbi {

// The selected ring's card in the ring editor: "Ring N" and "C/M apps" on one row, then the four
// slider blocks (capacity, angle, spacing, item size), each below a divider.
class RingEditorCard : public QWidget {
    Q_OBJECT
public:
    explicit RingEditorCard(QWidget* parent = nullptr);

    // The info row for ring `index` with `entryCount` slot entries of `maxCapacity`.
    void setRingInfo(std::int64_t index, qsizetype entryCount, std::int64_t maxCapacity);

    RingSliderBlock* block(RingSliderBlock::Kind kind) const;
    QString titleText() const;
    QString countText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    std::array<RingSliderBlock*, 4> m_blocks{};
};

} // namespace quorbi
