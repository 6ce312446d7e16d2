#pragma once

// The settings window's content over the real models of SettingsPageTest: the view made with
// the fixture's settings model, its catalogue maker and menu repository, and the page context's
// fakes, shown in a top-level window of the window's size.
#include "SettingsPageFixture.h"

#include "settings/window/SettingsView.h"

#include <QApplication>
#include <QFont>
#include <QVBoxLayout>

#include <memory>

class SettingsViewTest : public SettingsPageTest {
protected:
    SettingsViewTest()
    {
        // Renders and text widths come out the same on every machine.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    }
    ~SettingsViewTest() override
    {
        top.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the program's host hands the view; `withMenus` false leaves the menu repository out.
    quorbi::SettingsView::Services viewServices(bool withMenus = true)
    {
        quorbi::SettingsView::Services services{
            [this] { return modelPointer(); },
            navigation,
            [this](quorbi::SettingsViewModel&) {
                ++cataloguesMade;
                return makeCatalogue();
            },
            withMenus ? menuRepository.get() : nullptr,
            [this](const QString& text) { events << QStringLiteral("menuCycle:") + text; },
            [this](std::int64_t index, const std::optional<QString>& text) {
                events << QStringLiteral("menuHotkey:%1:%2").arg(index).arg(text.value_or(QStringLiteral("-")));
            },
            pageContext(),
        };
        services.page.diagnosticsLogService = diagnostics;
        return services;
    }

    // A top-level window of the settings window's size holding a new view; not shown yet.
    quorbi::SettingsView& makeView(bool withMenus = true)
    {
        top = std::make_unique<QWidget>();
        top->setObjectName(QStringLiteral("settings"));
        top->setWindowTitle(QStringLiteral("Quorbi Settings"));
        auto* layout = new QVBoxLayout(top.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new quorbi::SettingsView(viewServices(withMenus), top.get());
        layout->addWidget(view);
        top->resize(870, 500);
        return *view;
    }
    quorbi::SettingsView& showView(bool withMenus = true)
    {
        makeView(withMenus);
        top->show();
        return *view;
    }

    std::unique_ptr<QWidget> top;
    quorbi::SettingsView* view = nullptr;
    quorbi::DiagnosticsLogService* diagnostics = nullptr;
    int cataloguesMade = 0;
};
