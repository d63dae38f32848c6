/*
 * Helpers that write rows straight into the school tables through DatabaseHelper, filling each
 * required column with fixed values so a test only passes what it compares. Each inserting helper
 * returns what db.insert gives back, which callers use as the new row's id for later foreign keys.
 * Most rows share kStamp for both stamps, so rows seeded together tie when ordered by time text.
 * clear and count work on a whole table, and failWith plants a trigger so that a chosen statement
 * fails inside the database.
 */
#include "support/academic_seed.h"

namespace tessivo::test::seed {

namespace {

// Makes an SQL string literal by doubling each single quote and wrapping the result in quotes, so
// it's becomes 'it''s'; the parameter is taken by value so replace can edit that copy.
QString quotedText(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

}  // namespace

void clear(DatabaseHelper& db, const QString& table)
{
    // The table name is pasted into the statement as is, so it must be a bare table name; every
    // row goes and the table itself stays.
    db.execute(QStringLiteral("DELETE FROM ") + table);
}

qint64 count(DatabaseHelper& db, const QString& table, const QString& where)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    // `where` is pasted in as raw SQL, e.g. "is_active = 1"; an empty string counts the whole
    // table.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // COUNT(*) always yields exactly one row with one column, so the first value of the first row
    // is the count.
    return db.rawQuery(sql).first().first().toLongLong();
}

qint64 year(DatabaseHelper& db, const QString& name, const QString& start, bool active, const QString& createdAt)
{
    // Only the date part is read, so a full timestamp also works; the year ends the day before its
    // anniversary, e.g. start 2025-04-01 gives end 2026-03-31.
    const QDate first = QDate::fromString(start.left(10), Qt::ISODate);
    return db.insert(QStringLiteral("academic_years"),
                     {{QStringLiteral("year_name"), name},
                      {QStringLiteral("start_date"), start},
                      {QStringLiteral("end_date"), first.addYears(1).addDays(-1).toString(Qt::ISODate)},
                      {QStringLiteral("is_active"), active ? 1 : 0},
                      {QStringLiteral("created_at"), createdAt},
                      {QStringLiteral("updated_at"), createdAt}});
}

qint64 named(DatabaseHelper& db, const QString& table, const QString& name)
{
    // Only name and both stamps are written, so the table must accept a row with nothing else set.
    return db.insert(table, {{QStringLiteral("name"), name},
                             {QStringLiteral("created_at"), kStamp},
                             {QStringLiteral("updated_at"), kStamp}});
}

qint64 student(DatabaseHelper& db, const QString& firstName, const QString& createdAt)
{
    // Every column but the first name and the stamps is fixed; createdAt lets a test give students
    // distinct creation times for ordering.
    return db.insert(QStringLiteral("students"), {{QStringLiteral("first_name"), firstName},
                                                  {QStringLiteral("last_name"), QStringLiteral("Rao")},
                                                  {QStringLiteral("gender"), QStringLiteral("Female")},
                                                  {QStringLiteral("date_of_birth"), QStringLiteral("2015-05-20")},
                                                  {QStringLiteral("guardian_name"), QStringLiteral("Guardian")},
                                                  {QStringLiteral("created_at"), createdAt},
                                                  {QStringLiteral("updated_at"), createdAt}});
}

qint64 admission(DatabaseHelper& db, qint64 studentId, const QString& rollNo, qint64 classId, qint64 sectionId,
                 qint64 yearId, bool active)
{
    // The roll number comes from the caller, so two admissions in the same class, section and year
    // need different numbers if the table keeps them unique.
    return db.insert(QStringLiteral("student_admissions"),
                     {{QStringLiteral("student_id"), studentId},
                      {QStringLiteral("roll_no"), rollNo},
                      {QStringLiteral("class_id"), classId},
                      {QStringLiteral("section_id"), sectionId},
                      {QStringLiteral("academic_year_id"), yearId},
                      {QStringLiteral("admission_date"), kStamp},
                      {QStringLiteral("is_active"), active ? 1 : 0},
                      {QStringLiteral("created_at"), kStamp},
                      {QStringLiteral("updated_at"), kStamp}});
}

qint64 payment(DatabaseHelper& db, qint64 studentId, qint64 yearId, const QString& receiptNo)
{
    // A fully paid 1000 against fee master 1, balance 0; receiptNo is the only column that tells
    // two payments apart.
    return db.insert(QStringLiteral("fees_collections"),
                     {{QStringLiteral("student_id"), studentId},
                      {QStringLiteral("fees_master_id"), 1},
                      {QStringLiteral("total_amount"), 1000.0},
                      {QStringLiteral("paid_amount"), 1000.0},
                      {QStringLiteral("balance_amount"), 0.0},
                      {QStringLiteral("payment_date"), kStamp},
                      {QStringLiteral("receipt_no"), receiptNo},
                      {QStringLiteral("academic_year_id"), yearId},
                      {QStringLiteral("created_at"), kStamp},
                      {QStringLiteral("updated_at"), kStamp}});
}

qint64 feesMaster(DatabaseHelper& db, const QString& name, qint64 yearId)
{
    // Fee type 1 and an empty category_amounts object as text.
    return db.insert(QStringLiteral("fees_master"), {{QStringLiteral("name"), name},
                                                     {QStringLiteral("fees_type_id"), 1},
                                                     {QStringLiteral("category_amounts"), QStringLiteral("{}")},
                                                     {QStringLiteral("academic_year_id"), yearId},
                                                     {QStringLiteral("created_at"), kStamp},
                                                     {QStringLiteral("updated_at"), kStamp}});
}

void failWith(DatabaseHelper& db, const QString& event, const QString& message)
{
    // Counts over the whole process, so each trigger gets its own name (injected_failure_1, _2,
    // ...) and a second call doesn't collide with the first.
    static int serial = 0;
    // `event` goes in verbatim between the name and BEGIN; RAISE(ABORT, ...) fails the statement,
    // undoes its changes and reports the quoted message as the error text.
    db.execute(QStringLiteral("CREATE TRIGGER injected_failure_%1 %2 BEGIN SELECT RAISE(ABORT, %3); END")
                   .arg(++serial)
                   .arg(event, quotedText(message)));
}

}  // namespace tessivo::test::seed
