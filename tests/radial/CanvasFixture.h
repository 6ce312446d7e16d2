#pragma once

// The ring's canvas as the window manager builds it over a real store file, with the manager's
// fake clock driving its animations and press timer, a stand-in for the shell's settings window,
// and synthetic pointer and drag events sent to the canvas.
#include "WindowManagerFixture.h"

#include "radial/RadialMenuView.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/RingPanel.h"
#include "radial/SettingsWindowOpening.h"
#include "shared/drag/DragPayload.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

class CanvasFixture : public ::testing::Test, public WindowManagerFixture {
protected:
    struct CountingOpening : quorbi::SettingsWindowOpening {
        int shown = 0;
        void showSettingsWindow() override { ++shown; }
    };

    ~CanvasFixture() override
    {
        if (hasWindowManager())
            windowManager().setSettingsWindowOpening(nullptr);
    }

    bool hasWindowManager() { return m_made; }

    // Makes the window manager, shows the ring and lets the opening finish.
    quorbi::RadialMenuView& open()
    {
        if (!m_made) {
            makeWindowManager();
            windowManager().setSettingsWindowOpening(&opening);
            m_made = true;
        }
        windowManager().showMenu(quorbi::MenuShowSource::standard);
        settle();
        return canvas();
    }

    // Lets every delayed step and animation run to its end.
    void settle()
    {
        scheduler.advance(std::chrono::milliseconds(3000));
        canvas().animationEngine().tick();
    }

    quorbi::RadialMenuView& canvas()
    {
        auto* view = qobject_cast<quorbi::RadialMenuView*>(windowManager().menuWindow()->content());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    quorbi::RadialMenuViewModel& model() { return *windowManager().radialMenuViewModel(); }

    // Where the canvas draws the slot of this shortcut.
    QPointF centreOf(const QUuid& id)
    {
        const quorbi::RingFrame frame = canvas().frame();
        const quorbi::RingFrame::Slot* slot = frame.slotWithId(id);
        EXPECT_NE(slot, nullptr) << "no slot drawn for " << id.toString().toStdString();
        return slot ? slot->centre : QPointF();
    }
    QPointF centreOf(const std::shared_ptr<quorbi::Shortcut>& shortcut) { return centreOf(shortcut->id()); }
    QPointF canvasCentre() { return QPointF(canvas().width() / 2.0, canvas().height() / 2.0); }

    void mouse(QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, canvas().mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &event);
    }
    void press(QPointF point) { mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton); }
    void moveHeld(QPointF point) { mouse(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton); }
    void hover(QPointF point) { mouse(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton); }
    void release(QPointF point) { mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton); }
    void click(QPointF point)
    {
        press(point);
        release(point);
    }

    // The stored shortcut at a slot, read back from the store.
    std::shared_ptr<quorbi::Shortcut> storedAt(std::int64_t ring, std::int64_t position)
    {
        for (const auto& shortcut : shortcutRepository->fetchAllShortcuts()) {
            if (shortcut->ringIndex() == ring && shortcut->positionInRing() == position)
                return shortcut;
        }
        return nullptr;
    }

    // Drag events as the toolkit sends them to the widget under the pointer.
    bool dragEnter(QPointF point, const QMimeData& data)
    {
        QDragEnterEvent event(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &event);
        return event.isAccepted();
    }
    bool dragMove(QPointF point, const QMimeData& data)
    {
        QDragMoveEvent event(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &event);
        return event.isAccepted();
    }
    void dragLeave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(&canvas(), &event);
    }
    bool drop(QPointF point, const QMimeData& data)
    {
        QDropEvent event(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &event);
        return event.isAccepted();
    }
    // Enter at the slot, move there and drop, as one drag does; whether the drop was taken.
    bool dropAt(QPointF point, const QByteArray& json)
    {
        const std::unique_ptr<QMimeData> data = quorbi::DragPayload::makeMimeData(json);
        if (!dragEnter(point, *data))
            return false;
        dragMove(point, *data);
        return drop(point, *data);
    }

    CountingOpening opening;

private:
    bool m_made = false;
};
