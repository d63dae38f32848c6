#pragma once

#include "core/models/expense_category.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The expense's edit log: one entry per save, oldest first, joined by single line feeds and
// stored as it is (no escaping) in the expense's own row. An entry, once written, never changes.
namespace tessivo::expense_log {

// What one entry records, as the user typed it; the entry trims each text at both ends.
struct LogFields {
    QString title;
    QString amountText;  // as typed, not reformatted
    QString categoryName;
    QDateTime expenseDate;
    QString description;  // "N/A" in the entry when it is empty
    QString remarks;      // only the edited entry carries it
};

// "[dd/MM/yyyy HH:mm] CREATED - Title: ..., Amount: ₹..., Category: ..., Date: dd/MM/yyyy, Description: ..."
QString createdEntry(const QDateTime& stamp, const LogFields& fields);
// The same with EDITED, followed by ", Remarks: " and the remarks.
QString editedEntry(const QDateTime& stamp, const LogFields& fields);
// The stored log with the entry appended; a stored log that is absent or empty gives the entry alone.
QString append(const std::optional<QString>& stored, const QString& entry);
// The pieces for the viewer: split at every line feed, each trimmed, the empty ones dropped.
QStringList split(const QString& log);

// The name of the category with that id, or "Unknown" when none of them has it.
QString categoryName(const QList<ExpenseCategory>& categories, std::optional<qint64> id);

}  // namespace tessivo::expense_log
