#pragma once

// Answers the permission helpers' questions to the system for a test: whether global input
// works, which alert button the user picks, and which settings links were opened.
#include "triggers/PermissionEnvironment.h"
#include "triggers/PermissionsCoordinator.h"

#include <QSettings>

#include <vector>

class PermissionFixture {
public:
    PermissionFixture()
    {
        quorbi::triggers::resetAccessibilityProcessState();
        QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).remove(cachedKey());
        quorbi::triggers::PermissionEnvironment environment;
        environment.isInputTrusted = [this] {
            ++systemQuestions;
            return trusted;
        };
        environment.runAlert = [this](const quorbi::triggers::PermissionAlert& alert) {
            alerts.push_back(alert);
            return answer;
        };
        environment.openSettings = [this](const QString& link) { openedLinks.push_back(link); };
        quorbi::triggers::PermissionEnvironment::install(std::move(environment));
    }
    ~PermissionFixture() { quorbi::triggers::PermissionEnvironment::restoreSystem(); }

    static QString cachedKey() { return QStringLiteral("quorbi.accessibility.permissions.cached"); }

    bool trusted = true;
    int answer = 0;
    int systemQuestions = 0;
    std::vector<quorbi::triggers::PermissionAlert> alerts;
    std::vector<QString> openedLinks;
};
