#pragma once

#include "platform/store/ModelObject.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace quorbi {

// Common ground of the seven current record types: typed reads and writes over the record's
// untyped values. Reads never fail: a required attribute without a value (a record not yet
// filled, or a damaged row) reads as the empty value of its type, and an optional one as no
// value. A value of a neighbouring type (an integer in a FLOAT column, a number in a Bool
// column) is converted; anything else counts as no value.
class ModelRecord : public store::ModelObject {
    Q_OBJECT
public:
    using store::ModelObject::ModelObject;

protected:
    std::optional<QString> optionalText(const QString& attribute) const;
    std::optional<std::int64_t> optionalInteger(const QString& attribute) const;
    std::optional<double> optionalDouble(const QString& attribute) const;
    std::optional<bool> optionalBool(const QString& attribute) const;
    std::optional<QByteArray> optionalData(const QString& attribute) const;
    std::optional<QUuid> optionalUuid(const QString& attribute) const;
    std::optional<store::StoreDate> optionalDate(const QString& attribute) const;

    QString text(const QString& attribute) const { return optionalText(attribute).value_or(QString()); }
    std::int64_t integer(const QString& attribute) const { return optionalInteger(attribute).value_or(0); }
    double doubleValue(const QString& attribute) const { return optionalDouble(attribute).value_or(0.0); }
    bool boolValue(const QString& attribute) const { return optionalBool(attribute).value_or(false); }
    QUuid uuid(const QString& attribute) const { return optionalUuid(attribute).value_or(QUuid()); }
    store::StoreDate date(const QString& attribute) const
    {
        return optionalDate(attribute).value_or(store::StoreDate{});
    }

    // No value (std::nullopt) stores SQL NULL; an empty text or empty data is a value.
    template <typename T> void setOptional(const QString& attribute, const std::optional<T>& value)
    {
        if (value)
            setValue(attribute, store::StoreValue(*value));
        else
            setValue(attribute, store::StoreValue());
    }
};

} // namespace quorbi
