#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace quorbi {

// The kind of a setting's value in the configuration viewer; the viewer colours a value by it.
enum class ValueType { string, number, boolean, date, unknown };

// Why a text could not even be handed to the decoder: it cannot be written as UTF-8.
enum class ParsingError { invalidData };

// One top-level setting as the viewer lists it.
struct ScalarField {
    QString key;
    QString value;
    ValueType type = ValueType::unknown;

    friend bool operator==(const ScalarField&, const ScalarField&) = default;
};

// One collection of the document: its entry count, its pretty-printed JSON, a one-line summary
// and, for the web-site list only, the JSON with every icon value folded into a placeholder.
struct ArrayField {
    QString key;
    qsizetype count = 0;
    QString json;
    QString preview;
    std::optional<QString> collapsedJson;

    friend bool operator==(const ArrayField&, const ArrayField&) = default;
};

// A shortcut's name and its launch key.
struct HotkeyAssignment {
    QString name;
    QString key;

    friend bool operator==(const HotkeyAssignment&, const HotkeyAssignment&) = default;
};

// The parsed form of a configuration document that the viewer draws.
struct ParsedConfigData {
    QList<ScalarField> scalarFields; // sorted by key
    QList<ArrayField> arrayFields; // customFolders, rings, ringItems, savedWebsites, menus (those present)
    QMap<QString, QList<ScalarField>> groupedScalarFields; // always "appearance", "shortcuts", "general"
    QList<HotkeyAssignment> hotkeyAssignments; // sorted by key

    friend bool operator==(const ParsedConfigData&, const ParsedConfigData&) = default;
};

} // namespace quorbi
