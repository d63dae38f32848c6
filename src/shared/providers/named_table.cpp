/*
 * Reads the one "count" column of a count statement bound to one id, and throws through
 * store_failure when no row comes back or the value is not an integer.
 */
#include "shared/providers/named_table.h"

namespace tessivo {

qint64 countUses(DatabaseHelper& db, const QString& countSql, qint64 id)
{
    const Rows rows = db.rawQuery(countSql, {id});
    if (rows.isEmpty())
        store_failure::fail(QStringLiteral("the count returned no row"));
    bool ok = false;
    const qint64 count = rows.first().value(QStringLiteral("count")).toLongLong(&ok);
    if (!ok)
        store_failure::fail(QStringLiteral("the count is not a number"));
    return count;
}

}  // namespace tessivo
