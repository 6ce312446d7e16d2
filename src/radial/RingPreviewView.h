#pragma once

#include "radial/MenuContentSelection.h"
#include "radial/RingSliderBlock.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;

namespace quorbi {

class AlertPresenting;
class RingEditorButton;
class RingEditorCard;
class RingEditorDivider;
class RingPreviewCanvas;

// The ring editor of the settings window: a preview of the menu's rings as concentric circles
// with one dot per slot entry, a picker and the preview's circles to select a ring, Add Ring (up to
// five rings), and for the selected ring its card with capacity, angle, spacing and item-size
// sliders and, from ring 2 on, a delete button behind a confirmation.
//
// The editor changes no record. Every edit leaves through one of its callbacks; the host stores it
// and hands the reloaded rings and shortcuts back through setInputs(). The selection belongs to the
// host: the editor reports its own choices through selectedRingIndexChanged() and follows the host's
// through setInputs() or setSelectedRingIndex(). The host makes the editor anew whenever
// identityKey() changes, which resets the editor's own state. Callbacks run inside the editor's
// own event handling: a host that replaces the editor from one uses deleteLater().
class RingPreviewView : public QWidget {
    Q_OBJECT
public:
    static constexpr qsizetype maximumRings = 5;

    struct Inputs {
        // The menu's rings without the auto-created ones, in `index` order.
        RingList rings;
        // The menu's shortcuts; a ring's slot entries are those naming its `index`.
        ShortcutList shortcuts;
        // The `index` of the selected ring; one no ring has leaves the editor without a card.
        std::int64_t selectedRingIndex = 1;
        // The global ring-spacing setting: kept for the host, the preview uses each ring's own.
        double ringSpacing = 1.0;
    };

    // Every one is required; each is called with the ring the control was built for.
    struct Callbacks {
        std::function<void()> onAddRing;
        std::function<void(const std::shared_ptr<Ring>&)> onDeleteRing;
        std::function<void(const std::shared_ptr<Ring>&, std::int64_t)> onCapacityChange;
        std::function<void(const std::shared_ptr<Ring>&, double)> onAngleChange;
        std::function<void(const std::shared_ptr<Ring>&, double)> onSpacingChange;
        std::function<void(const std::shared_ptr<Ring>&, double)> onScaleChange;
    };

    // `alerts` asks for the delete confirmation and must outlive the editor.
    RingPreviewView(Inputs inputs, Callbacks callbacks, AlertPresenting& alerts, QWidget* parent = nullptr);
    ~RingPreviewView() override;

    // What the host compares to decide whether to make the editor anew: the rings' ids in order and
    // the host's update flag.
    static QString identityKey(const RingList& rings, bool updateTrigger);

    // The host's reloaded values. The sliders follow the selected ring where its stored values
    // changed, or all of them when the selection changed; nothing is reported for either.
    void setInputs(Inputs inputs);
    void setSelectedRingIndex(std::int64_t index);

    const Inputs& inputs() const { return m_inputs; }
    std::int64_t selectedRingIndex() const { return m_inputs.selectedRingIndex; }
    std::shared_ptr<Ring> selectedRing() const;

    // The delete confirmation's state: the ring the last delete press was about (kept after
    // Cancel), and whether the confirmation is showing.
    std::shared_ptr<Ring> ringToDelete() const { return m_ringToDelete; }
    bool isShowingDeleteConfirmation() const { return m_showDeleteConfirmation; }
    bool isRingPickerHovered() const { return m_ringPickerHovered; }

    // The parts, for the host's layout and for tests.
    QComboBox* ringPicker() const { return m_picker; }
    RingEditorButton* addRingButton() const { return m_addButton; }
    RingPreviewCanvas* preview() const { return m_preview; }
    RingEditorCard* card() const { return m_card; }
    RingSliderBlock* sliderBlock(RingSliderBlock::Kind kind) const;
    RingEditorButton* deleteButton() const { return m_deleteButton; }

signals:
    // The editor chose a ring (the picker or a click on the preview).
    void selectedRingIndexChanged(qint64 index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct ShownValues {
        QUuid id;
        std::int64_t maxCapacity = 0;
        double startAngle = 0.0;
        double spacing = 1.0;
        double scale = 1.0;
    };

    void buildLayout();
    void chooseRing(std::int64_t index);
    void refresh(bool selectionChanged);
    void followSelectedRing(bool selectionChanged);
    void watchRecords();
    void report(RingSliderBlock::Kind kind, double value);
    void requestDelete();
    void confirmDelete(int answer);
    void updateAddButton();

    Inputs m_inputs;
    Callbacks m_callbacks;
    AlertPresenting& m_alerts;

    std::shared_ptr<Ring> m_ringToDelete;
    bool m_showDeleteConfirmation = false;
    bool m_ringPickerHovered = false;
    // The selected ring's values the sliders last followed, to tell which of them changed.
    std::optional<ShownValues> m_shown;
    QList<QMetaObject::Connection> m_recordConnections;

    QLabel* m_selectLabel = nullptr;
    QComboBox* m_picker = nullptr;
    RingEditorButton* m_addButton = nullptr;
    RingPreviewCanvas* m_preview = nullptr;
    RingEditorCard* m_card = nullptr;
    RingEditorDivider* m_deleteDivider = nullptr;
    RingEditorButton* m_deleteButton = nullptr;
};

} // namespace quorbi
