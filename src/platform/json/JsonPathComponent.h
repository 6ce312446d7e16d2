#pragma once

#include <QList>
#include <QString>

namespace quorbi::json {

// One step of a coding path: the key of an object member or the position of an array element.
// Positions read as "Index 2", so a path reads like "shortcuts → Index 2 → ringIndex".
class JsonPathComponent {
public:
    static JsonPathComponent key(QString name);
    static JsonPathComponent index(qsizetype position);

    bool isIndex() const { return m_index >= 0; }
    const QString& keyName() const { return m_key; } // empty for array positions
    qsizetype indexValue() const { return m_index; } // -1 for object keys

    // The key itself, or "Index <n>" for an array position.
    QString text() const;

    friend bool operator==(const JsonPathComponent&, const JsonPathComponent&) = default;

private:
    QString m_key;
    qsizetype m_index = -1;
};

// The chain of keys and positions from the document's root to a value.
using JsonPath = QList<JsonPathComponent>;

// The texts of a path's components joined by " → "; empty for the root.
QString jsonPathText(const JsonPath& path);

} // namespace quorbi::json
