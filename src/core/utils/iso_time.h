#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo::iso_time {

// The stored form: local time "yyyy-MM-ddTHH:mm:ss.zzz", no zone.
QString format(const QDateTime& value);

// Tolerant reading of stored date text: a date alone (midnight), a blank in place
// of the T, missing minutes, seconds or fraction, fractions of any length (cut to
// milliseconds, never rounded). A trailing zone designator is honoured and the
// result turned to local time. Absent when the text does not parse.
std::optional<QDateTime> parse(const QString& text);

}  // namespace tessivo::iso_time
