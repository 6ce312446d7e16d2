#pragma once

#include <QAbstractButton>

namespace quorbi {

// The clickable face of a recorder field: its text in the monospaced body font on a rounded
// rectangle (radius 6), at least 120 pt wide, padded 12 by 6 pt. Blue text, tint and outline
// while recording; otherwise a faint fill that deepens under the pointer, a grey outline, and an
// accent focus ring while it has keyboard focus. It takes focus by Tab and by click. A click, or
// Space or Return while it is focused and not recording, emits `clicked`; while recording, keys
// are left to the recording.
class RecorderFieldLabel : public QAbstractButton {
    Q_OBJECT
public:
    explicit RecorderFieldLabel(QWidget* parent = nullptr);

    bool isRecording() const { return m_recording; }
    void setRecording(bool recording);
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Keyboard focus left the field for another widget of the window (not because the window
    // itself was deactivated or a pop-up opened).
    void focusLost();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_recording = false;
    bool m_hovered = false;
};

} // namespace quorbi
