/*
 * Converts between stored local date-time text, QDateTime and a plain count of wall-clock
 * milliseconds since 1970 with no zone. Text is read through a strict fixed-width path first, and
 * through iso_time::parse otherwise. Writing goes through the same day split as reading, so text
 * from toStoredText reads back through the fast path.
 */
#include "core/utils/wall_time.h"

#include "core/utils/iso_time.h"

#include <utility>

namespace tessivo::wall_time {

namespace {

constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;
// The Julian day number of 1970-01-01, so day counts line up with QDate::toJulianDay.
constexpr qint64 kJulianDayOf1970 = 2440588;

// Whole days and the milliseconds into the day, the day rounded down for times before 1970.
std::pair<qint64, qint64> split(qint64 wallMs)
{
    // C++ division truncates toward zero, so negative times need the correction below: -1 gives
    // days 0 and rest -1, then rest 86399999 and days -1, which is 1969-12-31 23:59:59.999.
    qint64 days = wallMs / kMsPerDay;
    qint64 rest = wallMs % kMsPerDay;
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    return {days + kJulianDayOf1970, rest};
}

// The exact stored form "yyyy-MM-ddTHH:mm:ss.zzz"; anything else is left to iso_time::parse.
std::optional<qint64> fromStoredForm(std::string_view text)
{
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.ddd";
    if (text.size() != shape.size())
        return std::nullopt;
    // Each 'd' must be an ASCII digit and every other character must equal the shape's, so the
    // number lambda below only ever sees digits.
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i])
            return std::nullopt;
    }
    const auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    // Digits that form no real date or time, such as month 13, fall to the slower parser instead
    // of rolling over.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return fromDateAndTime(date, time);
}

}  // namespace

std::optional<qint64> fromStoredText(std::string_view utf8)
{
    if (const auto fast = fromStoredForm(utf8))
        return fast;
    const auto parsed = iso_time::parse(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    if (!parsed)
        return std::nullopt;
    return fromDateTime(*parsed);
}

qint64 fromDateTime(const QDateTime& value)
{
    // Converted to local time first, so an input with an offset or in UTC is stored as the local
    // wall clock it shows.
    const QDateTime local = value.toLocalTime();
    return fromDateAndTime(local.date(), local.time());
}

qint64 fromDateAndTime(const QDate& date, const QTime& time)
{
    // Example: 1970-01-02 at 00:00:01 gives 1 * 86400000 + 1000 = 86401000.
    return (date.toJulianDay() - kJulianDayOf1970) * kMsPerDay + time.msecsSinceStartOfDay();
}

QDateTime toDateTime(qint64 wallMs)
{
    const auto [julianDay, ms] = split(wallMs);
    return QDateTime(QDate::fromJulianDay(julianDay), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString toStoredText(qint64 wallMs)
{
    const auto [julianDay, ms] = split(wallMs);
    const QDate date = QDate::fromJulianDay(julianDay);
    const auto digits = [](qint64 value, int width) {
        // rightJustified pads but never cuts, so a five-digit year keeps all its digits; ms stays
        // within one day after split, so the hour is 0 to 23.
        return QString::number(value).rightJustified(width, QLatin1Char('0'));
    };
    return digits(date.year(), 4) + QLatin1Char('-') + digits(date.month(), 2) + QLatin1Char('-') +
           digits(date.day(), 2) + QLatin1Char('T') + digits(ms / 3600000, 2) + QLatin1Char(':') +
           digits(ms / 60000 % 60, 2) + QLatin1Char(':') + digits(ms / 1000 % 60, 2) + QLatin1Char('.') +
           digits(ms % 1000, 3);
}

}  // namespace tessivo::wall_time
