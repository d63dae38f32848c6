#pragma once

#include <QDateTime>

#include <optional>
#include <string_view>

// A stored local date-time as the milliseconds of wall-clock time since 1970-01-01T00:00:00.000,
// with no zone. It orders and compares like the stored text and costs nothing to build, where
// every local QDateTime asks the system zone at construction (microseconds each, which adds up
// over half a million payments).
namespace tessivo::wall_time {

// Reads the stored form quickly, and anything else iso_time::parse accepts through it.
std::optional<qint64> fromStoredText(std::string_view utf8);
qint64 fromDateTime(const QDateTime& value);
qint64 fromDateAndTime(const QDate& date, const QTime& time);
QDateTime toDateTime(qint64 wallMs);
// The stored form, as iso_time::format writes the same time, without building a QDateTime.
QString toStoredText(qint64 wallMs);

}  // namespace tessivo::wall_time
