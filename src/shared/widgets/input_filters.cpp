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

QList<InputFilter> amount()
{
    static const QRegularExpression leadingAmount(QStringLiteral("^\\d{1,10}\\.?\\d{0,2}"));
    return {allow(leadingAmount), maxLength(12)};
}

TextEditValue apply(const QList<InputFilter>& filters, const TextEditValue& before, const TextEditValue& after)
{
    TextEditValue value = after;
    for (const auto& filter : filters)
        value = filter(before, value);
    return value;
}

}  // namespace tessivo::input_filters
