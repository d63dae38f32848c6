#pragma once

#include <QDebug>
#include <QList>
#include <QString>

#include <optional>

// The report pages keep their class and fee type filters as names and ask by id.
namespace tessivo {

// The id of the first record whose name is exactly `name` (case counts). None for an empty
// name; none with the console line consolePrefix + name ("Class not found: 5") when no record
// has it, so the load runs without that condition.
template <typename Record>
std::optional<qint64> idOfName(const QList<Record>& records, const QString& name, const char* consolePrefix)
{
    if (name.isEmpty())
        return std::nullopt;
    for (const Record& record : records) {
        if (record.name == name)
            return record.id;
    }
    qWarning().noquote() << QLatin1String(consolePrefix) + name;
    return std::nullopt;
}

}  // namespace tessivo
