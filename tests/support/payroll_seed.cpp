/*
 * Writes staff and payroll rows straight through DatabaseHelper::insert. Each row starts from a
 * full set of fixed defaults, which the caller's columns override or extend. Each helper returns
 * what insert returns for the new row.
 */
#include "support/payroll_seed.h"

namespace tessivo::test::seed {

namespace {

qint64 insert(DatabaseHelper& db, const QString& table, QVariantMap row, const QVariantMap& columns)
{
    // QVariantMap::insert replaces an existing key, so a caller's column overrides the default of
    // that name, and a new name adds a column.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        row.insert(it.key(), it.value());
    // Values is filled in the map's key order, that is, alphabetical by column.
    Values values;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        values.set(it.key(), it.value());
    return db.insert(table, values);
}

// One fixed timestamp for created_at and updated_at keeps seeded rows the same from run to run.
const QString kWhen = QStringLiteral("2024-01-01T09:00:00.000");

}  // namespace

qint64 staff(DatabaseHelper& db, const QString& code, const QString& name, const QVariantMap& columns)
{
    // Defaults: a Teacher on 30000 a month with no email or photo; `code` goes into staff_id.
    return insert(db, QStringLiteral("staff"),
                  {{QStringLiteral("staff_id"), code},
                   {QStringLiteral("name"), name},
                   {QStringLiteral("position"), QStringLiteral("Teacher")},
                   {QStringLiteral("email"), QVariant()},
                   {QStringLiteral("monthly_salary"), 30000.0},
                   {QStringLiteral("photo_path"), QVariant()},
                   {QStringLiteral("created_at"), kWhen},
                   {QStringLiteral("updated_at"), kWhen}},
                  columns);
}

qint64 payroll(DatabaseHelper& db, qint64 staffId, int month, int year, const QVariantMap& columns)
{
    // The default amounts agree: 20000 + 1500 - 500 = 21000 net. Overriding one amount does not
    // recompute net_salary. The row is pending, with no payment date.
    return insert(db, QStringLiteral("payroll"),
                  {{QStringLiteral("staff_id"), staffId},
                   {QStringLiteral("month"), month},
                   {QStringLiteral("year"), year},
                   {QStringLiteral("basic_salary"), 20000.0},
                   {QStringLiteral("allowances"), 1500.0},
                   {QStringLiteral("deductions"), 500.0},
                   {QStringLiteral("net_salary"), 21000.0},
                   {QStringLiteral("payment_date"), QVariant()},
                   {QStringLiteral("status"), QStringLiteral("pending")},
                   {QStringLiteral("created_at"), kWhen},
                   {QStringLiteral("updated_at"), kWhen}},
                  columns);
}

}  // namespace tessivo::test::seed
