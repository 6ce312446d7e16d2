#pragma once

#include <QObject>

namespace quorbi {

// Whether the program presents itself as a regular application or lives in the tray only. On
// Linux nothing follows from it (the settings window has its own taskbar entry), so it is
// recorded state: the trigger coordinator and the update driver set it, the last setter wins,
// and anyone may read it. GUI thread.
class ActivationPolicy : public QObject {
    Q_OBJECT
public:
    enum class Policy {
        regular, // taskbar presence and menus
        accessory, // tray only
    };
    Q_ENUM(Policy)

    explicit ActivationPolicy(QObject* parent = nullptr);

    Policy policy() const { return m_policy; }
    // Announces every set, an equal value included, as each setter means it.
    void setPolicy(Policy policy);

signals:
    void policySet(quorbi::ActivationPolicy::Policy policy);

private:
    Policy m_policy = Policy::regular;
};

} // namespace quorbi
