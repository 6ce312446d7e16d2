/*
 * Stores the policy before announcing it, so a slot that reads policy() sees the new value.
 */
#include "services/ActivationPolicy.h"

namespace quorbi {

ActivationPolicy::ActivationPolicy(QObject* parent)
    : QObject(parent)
{
}

void ActivationPolicy::setPolicy(Policy policy)
{
    m_policy = policy;
    emit policySet(policy);
}

} // namespace quorbi
