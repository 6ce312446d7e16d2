#pragma once

// Answers the permission checks' questions to the system for a test: whether global input
// works, which alert button the user picks, and which settings were opened. `state` is the
// permission state to hand to what the test builds.
#include "triggers/PermissionEnvironment.h"
#include "triggers/PermissionState.h"

#include <QSettings>

#include <functional>
#include <memory>
#include <vector>

class PermissionFixture {
public:
    PermissionFixture() { QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).remove(cachedKey()); }
    PermissionFixture(const PermissionFixture&) = delete;
    PermissionFixture& operator=(const PermissionFixture&) = delete;

    static QString cachedKey() { return QStringLiteral("quorbi.accessibility.permissions.cached"); }

    bool trusted = true;
    int answer = 0;
    // When set, these answer in place of `trusted` and `answer`.
    std::function<bool()> trustAnswer;
    std::function<int(const quorbi::triggers::PermissionAlert&)> alertAnswer;

    int systemQuestions = 0;
    std::vector<quorbi::triggers::PermissionAlert> alerts;
    // What each opening of the desktop's settings was for.
    std::vector<QString> openedLinks;

    std::shared_ptr<quorbi::triggers::PermissionState> state =
        std::make_shared<quorbi::triggers::PermissionState>(environment());

private:
    quorbi::triggers::PermissionEnvironment environment()
    {
        quorbi::triggers::PermissionEnvironment environment;
        environment.isInputTrusted = [this] {
            ++systemQuestions;
            return trustAnswer ? trustAnswer() : trusted;
        };
        environment.runAlert = [this](const quorbi::triggers::PermissionAlert& alert) {
            alerts.push_back(alert);
            return alertAnswer ? alertAnswer(alert) : answer;
        };
        environment.openSettings = [this](const QString& topic) { openedLinks.push_back(topic); };
        return environment;
    }
};
