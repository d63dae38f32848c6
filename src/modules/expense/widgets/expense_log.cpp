/*
 * Builds the text entries of an expense's edit log and reads them back. Both kinds of entry go
 * through one formatter, append joins an entry onto the stored log with a line feed, and split
 * turns a stored log into one trimmed piece per entry for the viewer.
 */
#include "modules/expense/widgets/expense_log.h"

namespace tessivo::expense_log {

namespace {

QString entry(const QDateTime& stamp, const QString& kind, const LogFields& fields)
{
    const QString description = fields.description.trimmed();
    // Title, amount text and description are trimmed here, but the category name goes in as given.
    // A description that is empty after trimming is written as N/A.
    return QLatin1Char('[') + stamp.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral("] ") + kind +
           QStringLiteral(" - Title: ") + fields.title.trimmed() + QStringLiteral(", Amount: \u20B9") +
           fields.amountText.trimmed() + QStringLiteral(", Category: ") + fields.categoryName +
           QStringLiteral(", Date: ") + fields.expenseDate.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(", Description: ") + (description.isEmpty() ? QStringLiteral("N/A") : description);
}

}  // namespace

QString createdEntry(const QDateTime& stamp, const LogFields& fields)
{
    return entry(stamp, QStringLiteral("CREATED"), fields);
}

QString editedEntry(const QDateTime& stamp, const LogFields& fields)
{
    return entry(stamp, QStringLiteral("EDITED"), fields) + QStringLiteral(", Remarks: ") + fields.remarks.trimmed();
}

QString append(const std::optional<QString>& stored, const QString& entry)
{
    // An absent log and an empty one both give the entry alone, so a log never starts with a line
    // feed.
    if (!stored || stored->isEmpty())
        return entry;
    return *stored + QLatin1Char('\n') + entry;
}

QStringList split(const QString& log)
{
    QStringList pieces;
    for (const QString& piece : log.split(QLatin1Char('\n'))) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return pieces;
}

QString categoryName(const QList<ExpenseCategory>& categories, std::optional<qint64> id)
{
    if (id) {
        for (const ExpenseCategory& category : categories) {
            if (category.id == id)
                return category.name;
        }
    }
    // A missing id and an id that no category carries both end here.
    return QStringLiteral("Unknown");
}

}  // namespace tessivo::expense_log
