#pragma once

#include "components/RenderableLine.h"

#include <QAbstractButton>

namespace quorbi {

// One icon line of an opened web-site list: a chevron and the line, closed as one line with the
// icon value folded into "[Base64 Image Data - <size>] (click to expand)" and cut at its end,
// open as the full line wrapped over as many lines as it needs. The chevron and the text are the
// hit area (the row is only as wide as they are); the text turns to the accent colour under the
// pointer. A checkable button whose checked state is "open"; Space and Return toggle it.
class IconDataRow : public QAbstractButton {
    Q_OBJECT
public:
    IconDataRow(const RenderableLine& line, const QString& arrayKey, bool expanded, QWidget* parent = nullptr);

    const RenderableLine& line() const { return m_line; }
    QString arrayKey() const { return m_arrayKey; }
    QString shownText() const { return m_line.displayText(isChecked()); }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont textFont() const;
    int textOffset() const;
    QRect wrappedBounds(int textWidth) const;

    RenderableLine m_line;
    QString m_arrayKey;
    bool m_hovered = false;
};

} // namespace quorbi
