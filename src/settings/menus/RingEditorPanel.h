#pragma once

#include "model/Ring.h"
#include "model/Shortcut.h"
#include "radial/RingSliderBlock.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QSlider;

namespace quorbi {

class AlertPresenting;
class RingPreviewView;

// Holds one ring editor for the Rings page and speaks to it in the catalogue model's terms: the
// editor takes its rings and shortcuts as Qt lists, the catalogue model hands out standard
// vectors, and the two list types share one name in their own headers, so no file can include
// both. This one includes only the editor's side. Every edit is passed on unchanged. The page
// makes a new panel whenever it wants the editor's own state to start over. GUI thread.
class RingEditorPanel : public QWidget {
    Q_OBJECT
public:
    struct Content {
        std::vector<std::shared_ptr<Ring>> rings;
        std::vector<std::shared_ptr<Shortcut>> shortcuts;
        std::int64_t selectedRingIndex = 1;
        double ringSpacing = 1.0;
    };

    struct Edits {
        std::function<void()> onAddRing;
        std::function<void(const std::shared_ptr<Ring>&)> onDeleteRing;
        std::function<void(const std::shared_ptr<Ring>&, std::int64_t)> onCapacityChange;
        std::function<void(const std::shared_ptr<Ring>&, double)> onAngleChange;
        std::function<void(const std::shared_ptr<Ring>&, double)> onSpacingChange;
        std::function<void(const std::shared_ptr<Ring>&, double)> onScaleChange;
        // The user chose a ring in the editor.
        std::function<void(std::int64_t)> onSelectRing;
    };

    // `alerts` asks for the editor's delete confirmation and must outlive the panel.
    RingEditorPanel(const Content& content, Edits edits, AlertPresenting& alerts, QWidget* parent = nullptr);
    ~RingEditorPanel() override;

    // The reloaded content; the editor keeps its own state.
    void setContent(const Content& content);

    RingPreviewView* editor() const { return m_editor; }
    // What the editor shows and holds, for the page and its tests.
    int ringCount() const;
    std::int64_t selectedRingIndex() const;
    bool isShowingDeleteConfirmation() const;
    QAbstractButton* addRingButton() const;
    QAbstractButton* deleteButton() const;
    QComboBox* ringPicker() const;
    QSlider* slider(RingSliderBlock::Kind kind) const;

private:
    RingPreviewView* m_editor = nullptr;
};

} // namespace quorbi
