#include "shared/widgets/input_filters.h"

namespace tessivo::input_filters {

namespace {

TextEditValue refusal(const TextEditValue& before, const QString& reason)
{
    TextEditValue kept = before;
    kept.refused = true;
    kept.reason = reason;
    return kept;
}

}  // namespace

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
        // An edit that does not lengthen the text stands, so an over-long text put in by code
        // can still be shortened.
        if (after.text.size() <= length || after.text.size() <= before.text.size())
            return after;
        // The inserted part runs from where the edit began to the cursor after it: the text on
        // either side stays, a selection it was made over is gone, and the insertion is cut.
        const int selectionStart = before.anchor >= 0 ? qMin(before.anchor, before.cursor) : before.cursor;
        int start = 0;
        const int startLimit = qMin(selectionStart, after.cursor);
        while (start < startLimit && start < before.text.size() && before.text.at(start) == after.text.at(start))
            ++start;
        const QString tail = after.text.mid(after.cursor);
        const int room = qMax(0, length - start - static_cast<int>(tail.size()));
        QString inserted = after.text.mid(start, qMin(after.cursor - start, room));
        // Never half of a character drawn from two code units.
        if (!inserted.isEmpty() && inserted.back().isHighSurrogate())
            inserted.chop(1);
        const QString reason = QStringLiteral("Cannot exceed %1 characters").arg(length);
        return TextEditValue{after.text.left(start) + inserted + tail, start + static_cast<int>(inserted.size()), false,
                             reason};
    };
}

namespace {

// What a number field takes.
struct NumberRule {
    bool decimals = false;  // up to two, after one point
    int maxDigits = 0;      // before the point; 0: no limit
    int maxLength = 0;      // characters in all; 0: no limit
    QString tooManyDigits;
};

// Without the blanks around it: a spreadsheet's cell is copied with them.
TextEditValue withoutOuterBlanks(const TextEditValue& value)
{
    const QString& text = value.text;
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    qsizetype end = text.size();
    while (end > start && text.at(end - 1).isSpace())
        --end;
    const int size = static_cast<int>(end - start);
    return TextEditValue{text.mid(start, size), qBound(0, value.cursor - static_cast<int>(start), size)};
}

// Why the text, its grouping commas dropped, is not a number of the rule; empty when it is one.
// A whole number's one point is no reason to refuse: the text keeps it as a flaw.
QString whyNotANumber(const QString& text, const NumberRule& rule)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (rule.decimals && point == 0)
        return QStringLiteral("Amount must start with a digit");
    if (point >= 0 && text.indexOf(QLatin1Char('.'), point + 1) >= 0)
        return QStringLiteral("Only one decimal point can be entered");
    const qsizetype digits = point >= 0 ? point : text.size();
    if (rule.maxDigits > 0 && digits > rule.maxDigits)
        return rule.tooManyDigits;
    if (point >= 0 && text.size() - point - 1 > 2)
        return QStringLiteral("Amount cannot have more than 2 decimals");
    if (rule.maxLength > 0 && text.size() > rule.maxLength)
        return QStringLiteral("Amount cannot exceed %1 characters").arg(rule.maxLength);
    return {};
}

// The text stands when, without the blanks around it and its grouping commas, it is a number
// of the rule; an empty text always stands.
InputFilter numberText(const NumberRule& rule)
{
    // Commas only between groups of the whole part, Western (1,234,567) or Indian (12,34,567):
    // "12,34" may be a decimal comma and is refused rather than read as 1234.
    static const QRegularExpression grouped(QStringLiteral(
        "^(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]{1,2}(?:,[0-9]{2})+,[0-9]{3})(?:\\.[0-9]*)?$"));
    static const QRegularExpression foreign(QStringLiteral("[^0-9.,]"));
    return [rule](const TextEditValue& before, const TextEditValue& after) {
        TextEditValue kept = withoutOuterBlanks(after);
        if (kept.text.contains(QLatin1Char('-')))
            return refusal(before, QStringLiteral("Cannot be negative"));
        if (foreign.match(kept.text).hasMatch())
            return refusal(before, rule.decimals ? QStringLiteral("Only digits and a decimal point can be entered")
                                                 : QStringLiteral("Only digits can be entered"));
        if (kept.text.contains(QLatin1Char(','))) {
            if (!grouped.match(kept.text).hasMatch())
                return refusal(before, QStringLiteral("Commas can only group digits, as in 1,00,000"));
            kept.cursor -= static_cast<int>(kept.text.left(kept.cursor).count(QLatin1Char(',')));
            kept.text.remove(QLatin1Char(','));
        }
        if (const QString reason = whyNotANumber(kept.text, rule); !reason.isEmpty())
            return refusal(before, reason);
        if (!rule.decimals && kept.text.contains(QLatin1Char('.')))
            kept.flaw = QStringLiteral("Only whole numbers can be entered");
        return kept;
    };
}

}  // namespace

QList<InputFilter> amount()
{
    return {numberText({true, 10, 12, QStringLiteral("Amount cannot exceed 10 digits")})};
}

QList<InputFilter> wholeNumber(int maxDigits, const QString& tooManyDigits)
{
    return {numberText({false, maxDigits, 0,
                        tooManyDigits.isEmpty() ? QStringLiteral("Cannot exceed %1 digits").arg(maxDigits)
                                                : tooManyDigits})};
}

TextEditValue apply(const QList<InputFilter>& filters, const TextEditValue& before, const TextEditValue& after)
{
    TextEditValue value = after;
    QString reason;
    QString flaw;
    for (const auto& filter : filters) {
        value = filter(before, value);
        if (value.refused)
            return refusal(before, value.reason);
        // A filter that cut the text said why; the filters after it make a value of their own.
        if (!value.reason.isEmpty())
            reason = value.reason;
        if (!value.flaw.isEmpty())
            flaw = value.flaw;
    }
    // Typed or pasted over a selection, and nothing of it kept: the edit would only have
    // deleted the selection, which the user did not ask for.
    if (before.anchor >= 0 && before.anchor != before.cursor) {
        const int start = qMin(before.anchor, before.cursor);
        const int end = qMax(before.anchor, before.cursor);
        const QString withoutSelection = before.text.left(start) + before.text.mid(end);
        if (value.text == withoutSelection && after.text != withoutSelection)
            return refusal(before, reason);
    }
    value.reason = reason;
    value.flaw = flaw;
    return value;
}

QString flawOf(const QList<InputFilter>& filters, const QString& text)
{
    const TextEditValue kept = apply(filters, TextEditValue{}, TextEditValue{text, static_cast<int>(text.size())});
    return kept.refused ? QString() : kept.flaw;
}

}  // namespace tessivo::input_filters
