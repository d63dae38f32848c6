#pragma once

#include <QString>
#include <QVariantList>

struct sqlite3;

namespace tessivo::bench {

// The plain-SQL lower bound: prepares, binds, steps and reads every column of every row with
// the C API, building nothing. Answers a checksum so that no read is optimised away.
quint64 scan(sqlite3* db, const QString& sql, const QVariantList& args = {});
// Runs a statement with no result rows (BEGIN, COMMIT, an INSERT).
void exec(sqlite3* db, const QString& sql, const QVariantList& args = {});

}  // namespace tessivo::bench
