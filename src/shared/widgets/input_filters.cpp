#include "shared/widgets/input_filters.h"

namespace tessivo::input_filters {

InputFilter allow(const QRegularExpression& pattern)
{
    return [pattern](const TextEditValue&, const TextEditValue& after) {
        TextEditValue kept;
        auto matches = pattern.globalMatch(after.text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            if (match.capturedLength() == 0)
                continue;
            const qsizetype start = match.capturedStart();
            const qsizetype end = match.capturedEnd();
            // The cursor keeps its place among the characters that stay.
            if (after.cursor >= end)
                kept.cursor += static_cast<int>(end - start);
            else if (after.cursor > start)
                kept.cursor += static_cast<int>(after.cursor - start);
            kept.text += after.text.mid(start, end - start);
        }
        return kept;
    };
}

InputFilter digitsOnly()
{
    return allow(QRegularExpression(QStringLiteral("[0-9]")));
}

InputFilter maxLength(int length)
{
    return [length](const TextEditValue& before, const TextEditValue& after) {
        if (after.text.size() <= length)
            return after;
        if (before.text.size() == length)
            return before;
        return TextEditValue{after.text.left(length), qMin(after.cursor, length)};
    };
}

namespace {

TextEditValue refusal(const TextEditValue& before)
{
    TextEditValue kept = before;
    kept.refused = true;
    return kept;
}

// The text stands when, without its grouping commas, it matches `whole` and has at most
// `length` characters; an empty text always stands.
InputFilter numberText(const QRegularExpression& whole, int length)
{
    // Commas only between groups of the whole part, Western (1,234,567) or Indian (12,34,567):
    // "12,34" may be a decimal comma and is refused rather than read as 1234.
    static const QRegularExpression grouped(QStringLiteral(
        "^(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]{1,2}(?:,[0-9]{2})+,[0-9]{3})(?:\\.[0-9]*)?$"));
    return [whole, length](const TextEditValue& before, const TextEditValue& after) {
        TextEditValue kept = after;
        if (kept.text.contains(QLatin1Char(','))) {
            if (!grouped.match(kept.text).hasMatch())
                return refusal(before);
            kept.cursor -= static_cast<int>(kept.text.left(kept.cursor).count(QLatin1Char(',')));
            kept.text.remove(QLatin1Char(','));
        }
        if (kept.text.isEmpty())
            return kept;
        if ((length > 0 && kept.text.size() > length) || !whole.match(kept.text).hasMatch())
            return refusal(before);
        return kept;
    };
}

}  // namespace

QList<InputFilter> amount()
{
    static const QRegularExpression wholeAmount(QStringLiteral("^[0-9]{1,10}\\.?[0-9]{0,2}$"));
    return {numberText(wholeAmount, 12)};
}

QList<InputFilter> wholeNumber(int maxDigits)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return {numberText(digits, maxDigits)};
}

TextEditValue apply(const QList<InputFilter>& filters, const TextEditValue& before, const TextEditValue& after)
{
    TextEditValue value = after;
    for (const auto& filter : filters) {
        value = filter(before, value);
        if (value.refused)
            return refusal(before);
    }
    return value;
}

}  // namespace tessivo::input_filters
