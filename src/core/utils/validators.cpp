/*
 * Validates an optional e-mail field, returning the message of the first broken rule or an empty
 * text.
 */
#include "core/utils/validators.h"

#include <QRegularExpression>

namespace tessivo::validators {

QString email(const QString& text)
{
    // Only a truly empty text counts as no address; whitespace alone gets past this test and is
    // caught as blank below.
    if (text.isEmpty())
        return {};
    const QString address = text.trimmed();
    if (address.isEmpty())
        return QStringLiteral("Email cannot be blank");
    // Anchored as a whole: "$" alone would also match before a trailing line break.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}")));
    // The shape is checked first, so an over-long address that also breaks the pattern gets the
    // pattern's message, not the length one.
    if (!pattern.match(address).hasMatch())
        return QStringLiteral("Please enter a valid email address");
    if (address.size() > 100)
        return QStringLiteral("Email address too long (max 100 characters)");
    if (address.contains(QLatin1String("..")))
        return QStringLiteral("Email cannot contain consecutive dots");
    if (address.startsWith(QLatin1Char('.')))
        return QStringLiteral("Invalid email format");
    return {};
}

}  // namespace tessivo::validators
