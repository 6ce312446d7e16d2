#pragma once

// A window that drags one payload under our MIME type, as the settings window's catalogues do:
// a press followed by a move starts the drag, which runs until the button goes up.
#include "shared/drag/DragPayload.h"

#include <QByteArray>
#include <QDrag>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>

class PayloadDragSource : public QWidget {
public:
    explicit PayloadDragSource(QByteArray json, QWidget* parent = nullptr)
        : QWidget(parent, Qt::Window)
        , m_json(std::move(json))
    {
    }

    bool isDragging() const { return m_isDragging; }
    // Called as the drag begins, and with its outcome as it ends.
    std::function<void()> onStarted;
    std::function<void(Qt::DropAction)> onFinished;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x40, 0x90, 0x40));
    }
    void mousePressEvent(QMouseEvent* event) override { m_isPressed = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent*) override { m_isPressed = false; }
    void mouseMoveEvent(QMouseEvent*) override
    {
        if (!m_isPressed || m_isDragging)
            return;
        m_isDragging = true;
        auto* drag = new QDrag(this);
        drag->setMimeData(quorbi::DragPayload::makeMimeData(m_json).release());
        if (onStarted)
            onStarted();
        const Qt::DropAction outcome = drag->exec(Qt::CopyAction);
        m_isDragging = false;
        m_isPressed = false;
        if (onFinished)
            onFinished(outcome);
    }

private:
    QByteArray m_json;
    bool m_isPressed = false;
    bool m_isDragging = false;
};
