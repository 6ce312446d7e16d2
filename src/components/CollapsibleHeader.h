#pragma once

#include <QAbstractButton>

namespace quorbi {

// The header of a collapsible row of the configuration viewer: a chevron (right while closed,
// down while open), the title in a monospaced font, a count badge and, for collection rows, a
// one-line preview below the title while closed. The whole padded strip is the hit area; the
// pointer turns into a pointing hand over it and a gray fill marks the hover. It is a checkable
// button whose checked state is "open": Space and Return toggle it, and its accessible name is
// the title.
class CollapsibleHeader : public QAbstractButton {
    Q_OBJECT
public:
    enum class TitleWeight { regular, semibold };

    CollapsibleHeader(const QString& title, qsizetype count, TitleWeight weight, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    qsizetype count() const { return m_count; }
    void setPreview(const QString& preview);
    QString preview() const { return m_preview; }
    // Whether the preview line is drawn now: only while closed and not empty.
    bool showsPreview() const;
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont titleFont() const;
    QFont badgeFont() const;
    QFont previewFont() const;
    QSize badgeSize() const;
    int firstLineHeight() const;

    QString m_title;
    qsizetype m_count;
    TitleWeight m_weight;
    QString m_preview;
    bool m_hovered = false;
};

} // namespace quorbi
