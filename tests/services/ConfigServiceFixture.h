/*
 * Builds the configuration service on first use, over the store, icon objects and clock inherited
 * from ServiceStoreTest and with the test's home folder as its root. Tests seed records made by
 * the static helpers, run the service and inspect the resulting files through the path helpers.
 * The service is kept for the rest of the test, so the store has to be reopened through the method
 * that drops it first.
 */
#pragma once

// The configuration service over a real store file and a private home folder.
#include "ServiceStoreFixture.h"

#include "model/AppSettings.h"
#include "model/Menu.h"
#include "model/Ring.h"
#include "model/SavedFile.h"
#include "model/SavedTerminalCommand.h"
#include "model/SavedWebsite.h"
#include "model/Shortcut.h"
#include "services/DefaultConfigurationService.h"

#include <QDir>

#include <memory>

class ConfigServiceTest : public ServiceStoreTest {
protected:
    quorbi::DefaultConfigurationService& service()
    {
        if (!m_service) {
            m_service =
                std::make_unique<quorbi::DefaultConfigurationService>(context(), icons, iconCache, clock, home());
        }
        return *m_service;
    }

    // The service was built with the old context, so it is released before the store reopens. The
    // next call of service() builds a new one with the new context.
    void reopenStore()
    {
        m_service.reset();
        reopen();
    }

    QString configPath() const { return homeFile(QStringLiteral(".quorbirc")); }
    QString backupFolder() const { return homeFile(QStringLiteral(".quorbi-backups")); }
    // Names in the backup folder, hidden ones included, sorted.
    QStringList backupNames() const
    {
        // Backup names start with a dot, which hides them on Unix. Without QDir::Hidden they would
        // be left out.
        return QDir(backupFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::shared_ptr<quorbi::AppSettings> settings() { return settingsRepository->getSettings(); }

    static std::shared_ptr<quorbi::Menu> menu(const QString& name, qint64 index, bool active,
                                              std::optional<QString> hotkey = std::nullopt)
    {
        return quorbi::Menu::create({QUuid::createUuid(), name, index, active, std::move(hotkey)});
    }
    static std::shared_ptr<quorbi::Ring> ring(qint64 index, std::optional<QUuid> menuId = std::nullopt,
                                              std::optional<bool> autoCreated = false)
    {
        // The radius grows with the index: ring 1 gets 150 and ring 2 gets 200.
        return quorbi::Ring::create(
            {QUuid::createUuid(), index, 100.0 + 50 * index, 8, true, 0.0, autoCreated, menuId, 1.0, 1.0});
    }
    static std::shared_ptr<quorbi::Shortcut> shortcut(const QString& name, qint64 ringIndex, qint64 position,
                                                      std::optional<QUuid> menuId = std::nullopt)
    {
        quorbi::Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.name = name;
        // The address is formed from the name, so shortcuts with different names also differ in
        // their target.
        values.websiteURL = QStringLiteral("https://example.org/") + name;
        values.ringIndex = ringIndex;
        values.positionInRing = position;
        values.menuId = menuId;
        return quorbi::Shortcut::create(values);
    }

private:
    std::unique_ptr<quorbi::DefaultConfigurationService> m_service;
};
