#pragma once

#include "core/database/database_helper.h"

#include <QString>

// Rows written straight into the tables, so the stores are tested against data they did
// not write themselves.
namespace tessivo::test::seed {

// A stamp for created_at / updated_at; stamps compare as text, as the stores order them.
inline const QString kStamp = QStringLiteral("2024-01-01T08:00:00.000");

void clear(DatabaseHelper& db, const QString& table);
qint64 count(DatabaseHelper& db, const QString& table, const QString& where = {});

qint64 year(DatabaseHelper& db, const QString& name, const QString& start, bool active,
            const QString& createdAt = kStamp);
qint64 named(DatabaseHelper& db, const QString& table, const QString& name);
qint64 student(DatabaseHelper& db, const QString& firstName, const QString& createdAt = kStamp);
qint64 admission(DatabaseHelper& db, qint64 studentId, const QString& rollNo, qint64 classId, qint64 sectionId,
                 qint64 yearId, bool active = true);
qint64 payment(DatabaseHelper& db, qint64 studentId, qint64 yearId, const QString& receiptNo);
qint64 feesMaster(DatabaseHelper& db, const QString& name, qint64 yearId);

// A trigger that aborts the statement `event` names (for example "BEFORE DELETE ON students")
// with `message` as SQLite's error text, so a store meets a real failure.
void failWith(DatabaseHelper& db, const QString& event, const QString& message);

}  // namespace tessivo::test::seed
