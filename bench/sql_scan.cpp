/*
 * Runs SQL straight through the SQLite C API for the bench's plain-SQL baselines. prepare compiles
 * a statement and binds its arguments by position, scan steps every row and folds each column into
 * a checksum, and exec is scan with the checksum dropped.
 */
#include "sql_scan.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tessivo::bench {

namespace {

sqlite3_stmt* prepare(sqlite3* db, const QString& sql, const QVariantList& args)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement in the text is compiled; a failure throws with SQLite's message.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& value = args.at(i);
        // SQLite numbers parameters from 1; Int and LongLong bind as 64-bit integers, Double as a
        // double, and anything else as its text form.
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        else if (value.typeId() == QMetaType::Double)
            sqlite3_bind_double(statement, i + 1, value.toDouble());
        else
            sqlite3_bind_text(statement, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    return statement;
}

}  // namespace

quint64 scan(sqlite3* db, const QString& sql, const QVariantList& args)
{
    sqlite3_stmt* statement = prepare(db, sql, args);
    quint64 checksum = 0;
    const int columns = sqlite3_column_count(statement);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                // The sum wraps modulo 2^64.
                checksum += quint64(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                checksum += quint64(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                // Adds the byte length plus the first byte, so "Ali" adds 3 + 65 = 68; NULL and
                // BLOB columns add nothing.
                checksum += quint64(sqlite3_column_bytes(statement, c)) + *sqlite3_column_text(statement, c);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(statement);
    // Stepping ends with SQLITE_DONE after the last row; any other code is an error.
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    return checksum;
}

void exec(sqlite3* db, const QString& sql, const QVariantList& args)
{
    scan(db, sql, args);
}

}  // namespace tessivo::bench
