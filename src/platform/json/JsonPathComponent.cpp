/*
 * Builds the steps of a coding path and joins them for display; the sign of m_index is what
 * separates a position from a key.
 */
#include "platform/json/JsonPathComponent.h"

#include <utility>

namespace quorbi::json {

JsonPathComponent JsonPathComponent::key(QString name)
{
    JsonPathComponent component;
    component.m_key = std::move(name);
    return component;
}

JsonPathComponent JsonPathComponent::index(qsizetype position)
{
    JsonPathComponent component;
    // A negative index would make isIndex() take this step for a key, so -3 becomes 0.
    component.m_index = position < 0 ? 0 : position;
    return component;
}

QString JsonPathComponent::text() const
{
    return isIndex() ? QStringLiteral("Index %1").arg(m_index) : m_key;
}

QString jsonPathText(const JsonPath& path)
{
    QStringList parts;
    parts.reserve(path.size());
    for (const JsonPathComponent& component : path)
        parts << component.text();
    return parts.join(QStringLiteral(" → "));
}

} // namespace quorbi::json
