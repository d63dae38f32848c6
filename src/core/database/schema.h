#pragma once

#include <QStringList>

namespace tessivo {

class Clock;
class DatabaseHelper;

namespace schema {

// Creates the fifteen tables of the current schema and the default rows of a new file.
// Runs inside the open's transaction.
void create(DatabaseHelper& db, const Clock& clock);
void insertDefaultData(DatabaseHelper& db, const Clock& clock);

// CREATE TABLE statements shared with the upgrade steps.
QString createFeesMasterSql(const QString& table, bool uniqueName);
QString createSchoolInfoSql();

const QStringList& defaultFeeCategoryNames();
const QStringList& defaultFeeTypeNames();

}  // namespace schema
}  // namespace tessivo
