/*
 * Seeds fee rows for the fee store tests, such as years, students, admissions, fee masters with
 * per-category amounts, class assignments and payments, all stamped 1 April 2024 09:00. Fee
 * masters go through FeesMaster::toMap, so they are stored in the model's own format. The other
 * rows are maps written out here. column reads results back as text, and refuseInserts makes
 * chosen inserts fail inside the database.
 */
#include "support/fees_seed.h"

#include "core/models/fees_master.h"

namespace tessivo::test::fees_seed {

namespace {

// A stamp of its own, separate from the academic seed's kStamp.
const QString kStamp = QStringLiteral("2024-04-01T09:00:00.000");

}  // namespace

// Every year gets the same dates, 2025-04-01 to 2026-03-31, whatever its name; only the name and
// the active flag differ.
qint64 addYear(DatabaseHelper& db, const QString& name, bool active)
{
    return db.insert(QStringLiteral("academic_years"), {{QStringLiteral("year_name"), name},
                                                        {QStringLiteral("start_date"), QStringLiteral("2025-04-01")},
                                                        {QStringLiteral("end_date"), QStringLiteral("2026-03-31")},
                                                        {QStringLiteral("is_active"), active ? 1 : 0},
                                                        {QStringLiteral("created_at"), kStamp},
                                                        {QStringLiteral("updated_at"), kStamp}});
}

qint64 addStudent(DatabaseHelper& db, const QString& firstName, const QString& lastName)
{
    // Only the first and last names vary between students.
    return db.insert(QStringLiteral("students"), {{QStringLiteral("first_name"), firstName},
                                                  {QStringLiteral("last_name"), lastName},
                                                  {QStringLiteral("gender"), QStringLiteral("Female")},
                                                  {QStringLiteral("date_of_birth"), QStringLiteral("2019-01-01")},
                                                  {QStringLiteral("guardian_name"), QStringLiteral("Guardian")},
                                                  {QStringLiteral("created_at"), kStamp},
                                                  {QStringLiteral("updated_at"), kStamp}});
}

qint64 admit(DatabaseHelper& db, qint64 studentId, qint64 classId, qint64 academicYearId, bool active,
             qint64 sectionId)
{
    // Counted over the whole run, past the numbers a test gave by hand in the same class.
    static int roll = 0;
    // The counter is never reset, so numbers keep rising across tests. Each candidate is checked
    // against the same class, section and year: if a test already admitted 001 by hand and the
    // counter is at 0, 001 is skipped and 002 is used.
    QString rollNo;
    do {
        rollNo = QStringLiteral("%1").arg(++roll, 3, 10, QLatin1Char('0'));
    } while (!db.rawQuery(QStringLiteral("SELECT 1 FROM student_admissions WHERE roll_no = ? AND class_id = ?"
                                         " AND section_id = ? AND academic_year_id = ?"),
                          {rollNo, classId, sectionId, academicYearId})
                  .isEmpty());
    // The admission date is fixed at the start of April 2024.
    return db.insert(QStringLiteral("student_admissions"),
                     {{QStringLiteral("student_id"), studentId},
                      {QStringLiteral("roll_no"), rollNo},
                      {QStringLiteral("class_id"), classId},
                      {QStringLiteral("section_id"), sectionId},
                      {QStringLiteral("academic_year_id"), academicYearId},
                      {QStringLiteral("admission_date"), QStringLiteral("2024-04-01")},
                      {QStringLiteral("is_active"), active ? 1 : 0},
                      {QStringLiteral("created_at"), kStamp},
                      {QStringLiteral("updated_at"), kStamp}});
}

qint64 addMaster(DatabaseHelper& db, const QString& name, const CategoryAmounts& amounts, qint64 academicYearId,
                 qint64 feesTypeId)
{
    FeesMaster master;
    master.name = name;
    master.feesTypeId = feesTypeId;
    master.categoryAmounts = amounts;
    master.academicYearId = academicYearId;
    // The same moment as kStamp, but toMap decides how it is written as text.
    master.createdAt = master.updatedAt = QDateTime(QDate(2024, 4, 1), QTime(9, 0));
    return db.insert(QStringLiteral("fees_master"), master.toMap());
}

void assign(DatabaseHelper& db, qint64 masterId, qint64 classId)
{
    // Links the master to the class; a master may be assigned to several classes by calling this
    // again.
    db.insert(QStringLiteral("fees_assignments"), {{QStringLiteral("fees_master_id"), masterId},
                                                   {QStringLiteral("class_id"), classId},
                                                   {QStringLiteral("created_at"), kStamp},
                                                   {QStringLiteral("updated_at"), kStamp}});
}

qint64 addPayment(DatabaseHelper& db, const Payment& payment)
{
    // Total and balance are stored as 0; paid, discount and fine come from `payment`, and its date
    // also fills both stamps.
    return db.insert(QStringLiteral("fees_collections"),
                     {{QStringLiteral("student_id"), payment.studentId},
                      {QStringLiteral("fees_master_id"), payment.masterId},
                      {QStringLiteral("total_amount"), 0.0},
                      {QStringLiteral("paid_amount"), payment.paid},
                      {QStringLiteral("discount_amount"), payment.discount},
                      {QStringLiteral("fine_amount"), payment.fine},
                      {QStringLiteral("balance_amount"), 0.0},
                      {QStringLiteral("payment_date"), payment.paymentDate},
                      {QStringLiteral("receipt_no"), payment.receiptNo},
                      {QStringLiteral("academic_year_id"), payment.academicYearId},
                      {QStringLiteral("created_at"), payment.paymentDate},
                      {QStringLiteral("updated_at"), payment.paymentDate}});
}

QStringList column(const Rows& rows, const QString& key)
{
    // One string per row, in row order.
    QStringList values;
    for (const Row& row : rows)
        values << row.value(key).toString();
    return values;
}

void refuseInserts(DatabaseHelper& db, const QString& table, const QString& condition)
{
    // The trigger is named after the table, so only one can be made per table. `condition` is SQL
    // on NEW, e.g. "NEW.paid_amount > 500", and a matching insert aborts with the change undone.
    db.execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 WHEN %2 "
                              "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                   .arg(table, condition));
}

}  // namespace tessivo::test::fees_seed
