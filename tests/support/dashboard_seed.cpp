/*
 * Builds the two-year school the dashboard tests read, on a fresh database that already holds the
 * year "2024-25", the classes, sections, fee types, fee categories and expense categories.
 * twoYearSchool looks those rows up by name or lowest id and adds "2025-26", one assigned fee
 * master per year, admissions in each year, one part payment, two staff and two expenses. It
 * returns the ids in TwoYearSchool. The expected figures are constants of TwoYearSchool, so any
 * amount or count changed here must be changed there too.
 */
#include "support/dashboard_seed.h"

#include "core/utils/category_amounts.h"
#include "support/academic_seed.h"

namespace tessivo::test::seed {

namespace {

// A moment inside the fixture's June 2024 month, so the payment below counts as collected this
// month.
const QString kThisMonth = QStringLiteral("2024-06-10T11:00:00.000");

// Takes the first matching row without checking for one, so the name must exist in the table.
qint64 firstId(DatabaseHelper& db, const QString& table, const QString& name)
{
    return db.rawQuery(QStringLiteral("SELECT id FROM ") + table + QStringLiteral(" WHERE name = ?"), {name})
        .first()
        .value(QStringLiteral("id"))
        .toLongLong();
}

}  // namespace

qint64 assignedMaster(DatabaseHelper& db, const QString& name, qint64 yearId, qint64 categoryId, double amount,
                      qint64 classId)
{
    // The fee type is the lowest id present in fees_types, and category_amounts holds the single
    // pair categoryId → amount in the format category_amounts::write produces.
    const qint64 master =
        db.insert(QStringLiteral("fees_master"),
                  {{QStringLiteral("name"), name},
                   {QStringLiteral("fees_type_id"), db.rawQuery(QStringLiteral("SELECT MIN(id) AS id FROM fees_types"))
                                                        .first()
                                                        .value(QStringLiteral("id"))},
                   {QStringLiteral("category_amounts"), category_amounts::write({{categoryId, amount}})},
                   {QStringLiteral("academic_year_id"), yearId},
                   {QStringLiteral("created_at"), kStamp},
                   {QStringLiteral("updated_at"), kStamp}});
    // Assigning the master to `classId` is what puts its amount on the students of that class in
    // that year.
    db.insert(QStringLiteral("fees_assignments"), {{QStringLiteral("fees_master_id"), master},
                                                   {QStringLiteral("class_id"), classId},
                                                   {QStringLiteral("created_at"), kStamp},
                                                   {QStringLiteral("updated_at"), kStamp}});
    return master;
}

qint64 staffMember(DatabaseHelper& db, const QString& staffId, const QString& name)
{
    // Only the staff code and name vary; position and salary are fixed.
    return db.insert(QStringLiteral("staff"), {{QStringLiteral("staff_id"), staffId},
                                               {QStringLiteral("name"), name},
                                               {QStringLiteral("position"), QStringLiteral("Teacher")},
                                               {QStringLiteral("monthly_salary"), 20000.0},
                                               {QStringLiteral("created_at"), kStamp},
                                               {QStringLiteral("updated_at"), kStamp}});
}

qint64 expense(DatabaseHelper& db, const QString& title, double amount, const QString& date)
{
    // Every expense is filed under the "Supplies" category, looked up by name; `date` decides
    // which month it counts in.
    return db.insert(QStringLiteral("expenses"),
                     {{QStringLiteral("title"), title},
                      {QStringLiteral("amount"), amount},
                      {QStringLiteral("category_id"), firstId(db, QStringLiteral("expense_categories"),
                                                              QStringLiteral("Supplies"))},
                      {QStringLiteral("expense_date"), date},
                      {QStringLiteral("created_at"), kStamp},
                      {QStringLiteral("updated_at"), kStamp}});
}

TwoYearSchool twoYearSchool(DatabaseHelper& db)
{
    TwoYearSchool school;
    // Year A is the year the fresh file already has, not one made here.
    school.yearA = db.rawQuery(QStringLiteral("SELECT id FROM academic_years WHERE year_name = '2024-25'"))
                       .first()
                       .value(QStringLiteral("id"))
                       .toLongLong();
    // Year B is inactive, and its created_at is later than kStamp; its dates run 2025-04-01 to
    // 2026-03-31.
    school.yearB = year(db, QStringLiteral("2025-26"), QStringLiteral("2025-04-01"), false,
                        QStringLiteral("2024-02-01T08:00:00.000"));
    school.classId = firstId(db, QStringLiteral("classes"), QStringLiteral("Class 1"));
    const qint64 section = firstId(db, QStringLiteral("sections"), QStringLiteral("A"));
    // The lowest fee category id, the same one both masters charge.
    school.categoryId = db.rawQuery(QStringLiteral("SELECT MIN(id) AS id FROM fees_categories"))
                            .first()
                            .value(QStringLiteral("id"))
                            .toLongLong();
    school.masterA = assignedMaster(db, QStringLiteral("Tuition 2024-25"), school.yearA, school.categoryId, 1000.0,
                                    school.classId);
    // Year B's master charges 500 to the same class; its id isn't kept because nothing pays
    // against it.
    assignedMaster(db, QStringLiteral("Tuition 2025-26"), school.yearB, school.categoryId, 500.0, school.classId);

    const QStringList inA{QStringLiteral("Asha"), QStringLiteral("Bina")};
    const QStringList inB{QStringLiteral("Chitra"), QStringLiteral("Deepa"), QStringLiteral("Esha")};
    QList<qint64> studentsOfA;
    for (int i = 0; i < inA.size(); ++i) {
        studentsOfA.append(student(db, inA[i]));
        // Roll numbers are zero-padded to three digits: 001, 002.
        admission(db, studentsOfA.last(), QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), school.classId,
                  section, school.yearA);
    }
    for (int i = 0; i < inB.size(); ++i) {
        // Year B's roll numbers start again at 001; a different academic year keeps them apart
        // from year A's.
        admission(db, student(db, inB[i]), QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), school.classId,
                  section, school.yearB);
    }

    // Asha pays 300 of 1000. Dues for A are 2 × 1000 − 300 = 1700 ("1.7K"), for B 3 × 500 = 1500,
    // and with no year 1700 + 1500 = 3200 over 5 admissions, as kFiguresA, kFiguresB and
    // kFiguresOfNoYear expect.
    db.insert(QStringLiteral("fees_collections"),
              {{QStringLiteral("student_id"), studentsOfA.first()},
               {QStringLiteral("fees_master_id"), school.masterA},
               {QStringLiteral("total_amount"), 1000.0},
               {QStringLiteral("paid_amount"), 300.0},
               {QStringLiteral("balance_amount"), 700.0},
               {QStringLiteral("payment_date"), kThisMonth},
               {QStringLiteral("receipt_no"), QStringLiteral("RCP001_CAT%1").arg(school.categoryId)},
               {QStringLiteral("academic_year_id"), school.yearA},
               {QStringLiteral("created_at"), kThisMonth},
               {QStringLiteral("updated_at"), kThisMonth}});

    // Two staff members, matching kStaff.
    staffMember(db, QStringLiteral("STF001"), QStringLiteral("Meera"));
    staffMember(db, QStringLiteral("STF002"), QStringLiteral("Ravi"));
    // Chalk on 5 June falls in this month, and Paint on 31 May falls just before it, so this
    // month's expenses are 1500 (kExpenses), not 2499.
    expense(db, QStringLiteral("Chalk"), 1500.0, QStringLiteral("2024-06-05T09:00:00.000"));
    expense(db, QStringLiteral("Paint"), 999.0, QStringLiteral("2024-05-31T17:00:00.000"));
    return school;
}

}  // namespace tessivo::test::seed
