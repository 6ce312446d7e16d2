#pragma once
// The whole program from the opened store on, offscreen: the idle platform services with a
// fake key grabber, fake raw input, a manual scheduler, file dialogs and notices the test
// answers and reads, on a real store file.
#include "app/PlatformServices.h"
#include "app/QuorbiApp.h"
#include "components/Alert.h"
#include "model/AppMigrationPlan.h"
#include "platform/log/LogLevel.h"
#include "platform/log/LogStore.h"
#include "platform/store/ModelContainer.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeKeyGrabber.h"
#include "support/FakeRawInputSource.h"
#include "support/ManualScheduler.h"
#include "support/StoreFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest()
    {
        QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi"))
            .remove(QStringLiteral("quorbi.accessibility.permissions.cached"));
        quorbi::log::LogStore::shared().clear();
    }
    ~ProgramTest() override { stop(); }

    // The store as the start-up ladder hands it over.
    std::unique_ptr<quorbi::store::ModelContainer> openStore()
    {
        auto opened = quorbi::store::ModelContainer::open(file.path(), quorbi::AppMigrationPlan::plan());
        if (!opened.ok()) {
            ADD_FAILURE() << opened.error().description.toStdString();
            return nullptr;
        }
        return std::move(opened).value();
    }

    // Builds the program on the store and runs start-up up to the event loop.
    void start()
    {
        auto platform = quorbi::PlatformServices::idle();
        platform->useKeyGrabber(grabber);
        platform->useRawInput(input);
        platform->useScheduler(scheduler);
        platform->useFileDialogs(dialogs);
        platform->useNotices([this](const quorbi::Alert& alert) { notices.push_back(alert); });
        platform->useAutostart(quorbi::desktop::Autostart(
            autostartFolder.filePath(QStringLiteral("autostart/quorbi.desktop")), QStringLiteral("/usr/bin/quorbi")));
        program = std::make_unique<quorbi::QuorbiApp>(openStore(), std::move(platform));
        program->start();
    }

    // The event loop's first turn.
    void launch()
    {
        program->finishLaunching();
        QCoreApplication::processEvents();
    }

    void stop()
    {
        program.reset();
        QCoreApplication::processEvents();
    }

    static QStringList logged()
    {
        QStringList lines;
        for (const auto& entry : quorbi::log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime()))
            lines << entry.category + u'|' + quorbi::log::logLevelName(entry.level) + u'|' + entry.message;
        return lines;
    }

    int registrationsOf(std::uint32_t identifier) const
    {
        int count = 0;
        for (const auto& registration : grabber.registrations())
            if (registration.id.id == identifier)
                ++count;
        return count;
    }

    StoreFile file;
    QTemporaryDir autostartFolder;
    quorbi::FakeKeyGrabber grabber;
    quorbi::FakeRawInputSource input;
    quorbi::ManualScheduler scheduler;
    FakeFileDialogs dialogs;
    std::vector<quorbi::Alert> notices;
    std::unique_ptr<quorbi::QuorbiApp> program;
};
