/*
 * Writes and reads the stored date-time text. format converts to local time and writes
 * milliseconds with no zone. parse first tries parseStoredForm, a fixed-position reader for the
 * common lengths, and only when it declines runs the regular expression, which also takes missing
 * parts, longer fractions and a zone. A zoned text is converted to local time; an unzoned one is
 * kept as written.
 */
#include "core/utils/iso_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace tessivo::iso_time {

QString format(const QDateTime& value)
{
    // The zone is dropped, so a UTC value is stored as this machine's wall-clock time.
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

namespace {

// The number written by `count` ASCII digits from `from`, or -1.
int digitsAt(const QString& text, int from, int count)
{
    int value = 0;
    // No bounds check here: callers have checked the length first, so at 23 characters the last
    // read is index 22.
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The forms every store writes (a bare day, or what format() gives, with or without its
// fraction) read without the pattern: tens of thousands of rows are read at a time. Anything
// else answers "not handled" and goes to the pattern.
std::optional<std::optional<QDateTime>> parseStoredForm(const QString& text)
{
    const qsizetype size = text.size();
    // 10 is a bare date, 19 adds the time and 23 the milliseconds; a text with a zone suffix has
    // another length and goes to the pattern.
    if (size != 10 && size != 19 && size != 23)
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    if (size > 10) {
        const QChar separator = text.at(10);
        hour = digitsAt(text, 11, 2);
        minute = digitsAt(text, 14, 2);
        second = digitsAt(text, 17, 2);
        if ((separator != u'T' && separator != u' ') || hour < 0 || minute < 0 || second < 0 || text.at(13) != u':' ||
            text.at(16) != u':')
            return std::nullopt;
        if (size == 23) {
            millisecond = digitsAt(text, 20, 3);
            if (millisecond < 0 || (text.at(19) != u'.' && text.at(19) != u','))
                return std::nullopt;
        }
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millisecond);
    // A well-formed text naming no real moment, such as 2025-02-30, gives a present outer with an
    // empty inner value, so parse answers absent without running the pattern.
    if (!date.isValid() || !time.isValid())
        return std::optional<QDateTime>();
    return std::optional<QDateTime>(QDateTime(date, time));
}

}  // namespace

std::optional<QDateTime> parse(const QString& text)
{
    if (auto stored = parseStoredForm(text))
        return *stored;
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{2})-(\\d{2})"
        "(?:[T ](\\d{2})(?::(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?)?)?"
        "(Z|[+-]\\d{2}(?::?\\d{2})?)?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;

    const int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    // The fraction is cut to milliseconds: rounding could move 23:59:59.9996 to the next day.
    const QString fraction = match.captured(7);
    // Two zeros of padding and then three digits scale any length to milliseconds: ".5" gives 500,
    // ".1234" gives 123.
    const int millisecond = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid())
        return std::nullopt;

    const QString zone = match.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time);

    int offsetSeconds = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = QString(zone).remove(QLatin1Char(':'));
        // After the colon is removed, "+05:30" gives 5 hours and 30 minutes, an offset of 19800
        // seconds; "-08" has no minutes.
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.size() > 3 ? digits.mid(3, 2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    return QDateTime(date, time, QTimeZone(offsetSeconds)).toLocalTime();
}

}  // namespace tessivo::iso_time
