#pragma once

#include "core/database/database_helper.h"
#include "core/utils/category_amounts.h"

#include <QString>

// Rows for the fee store's tests, written with SQL. A new file holds the default rows: year
// "2024-25" (id 1, active), classes Pre-KG, LKG, UKG, Class 1 ... Class 12 (ids 1 to 15),
// sections A to E (1 to 5), the fee categories January ... December (1 to 12), Quarterly Exam,
// Half Yearly, Annual Exam, Miscellaneous (13 to 16) and the fee types, Tuition Fees first (1).
namespace tessivo::test::fees_seed {

inline constexpr qint64 kDefaultYear = 1;
inline constexpr qint64 kPreKg = 1;
inline constexpr qint64 kLkg = 2;
inline constexpr qint64 kUkg = 3;
inline constexpr qint64 kSectionA = 1;
inline constexpr qint64 kTuitionFees = 1;
inline constexpr qint64 kAdmissionFees = 2;

qint64 addYear(DatabaseHelper& db, const QString& name, bool active = false);
qint64 addStudent(DatabaseHelper& db, const QString& firstName, const QString& lastName = QStringLiteral("Rao"));
// Roll numbers are numbered per call, so that every admission is unique.
qint64 admit(DatabaseHelper& db, qint64 studentId, qint64 classId, qint64 academicYearId = kDefaultYear,
             bool active = true, qint64 sectionId = kSectionA);
qint64 addMaster(DatabaseHelper& db, const QString& name, const CategoryAmounts& amounts,
                 qint64 academicYearId = kDefaultYear, qint64 feesTypeId = kTuitionFees);
void assign(DatabaseHelper& db, qint64 masterId, qint64 classId);

struct Payment {
    qint64 studentId = 0;
    qint64 masterId = 0;
    QString receiptNo;  // stored form: RCP001_CAT3
    double paid = 0.0;
    double discount = 0.0;
    double fine = 0.0;
    QString paymentDate = QStringLiteral("2024-06-15T10:30:00.000");
    qint64 academicYearId = kDefaultYear;
};
qint64 addPayment(DatabaseHelper& db, const Payment& payment);

// The values of one key over the rows, as text.
QStringList column(const Rows& rows, const QString& key);

// Makes every insert into `table` for which `condition` (over NEW) holds fail for real.
void refuseInserts(DatabaseHelper& db, const QString& table, const QString& condition);

}  // namespace tessivo::test::fees_seed
