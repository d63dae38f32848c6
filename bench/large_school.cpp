/*
 * Builds a repeatable large school straight into SQLite inside one immediate transaction: five
 * academic years, tuition and exam masters with their class assignments, 3,000 students with one
 * admission per year, and their fee payments. A seeded splitmix64 generator drives every random
 * choice, so the same seed reproduces the same rows. Payments are first generated in memory per
 * student, year, master and category, then sorted by time and written with receipt numbers shared
 * per student and day. The returned LargeSchool records the counts and the ids and dates the
 * timings take their arguments from.
 */
#include "large_school.h"

#include "sql_scan.h"

#include "core/database/database_helper.h"
#include "core/models/fees_master.h"
#include "core/utils/category_amounts.h"
#include "core/utils/iso_time.h"
#include "core/utils/money.h"
#include "core/utils/receipt_number.h"
#include "core/utils/wall_time.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace tessivo::bench {

namespace {

// Every student gets one admission per year, so admissions come to 3,000 × 5 = 15,000.
constexpr int kStudents = 3000;
constexpr int kYears = 5;
constexpr int kFirstYear = 2020;
constexpr int kClasses = 15;  // the default classes, ids 1 to 15
constexpr int kSections = 5;  // the default sections, ids 1 to 5
constexpr qint64 kTuitionType = 1;
constexpr qint64 kExamType = 4;
// The default categories: 1 to 12 are January to December, 13 to 15 the three exams.
constexpr int kExamCategories[] = {13, 14, 15};
// Parallel to kExamCategories: category 13 falls in September, 14 in December, 15 in March.
constexpr int kExamMonths[] = {9, 12, 3};

// splitmix64: the same numbers on every machine and library, unlike std distributions.
class Random {
public:
    // The seed is the whole state, so equal seeds give equal sequences.
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        // Each call advances the state by a fixed step and mixes it, so consecutive outputs spread
        // over all 64 bits.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Modulo of the raw output; n must be positive, and the result lies in 0 to n − 1, e.g.
    // below(4) gives 0 to 3.
    int below(int n) { return int(next() % quint64(n)); }
    // The top 53 bits become a double in [0, 1), so chance(0) is never true and chance(1) always
    // is.
    bool chance(double p) { return double(next() >> 11) / double(1ULL << 53) < p; }

private:
    quint64 m_state;
};

// One generated payment part, kept in memory until all parts are sorted by time.
struct Payment {
    qint64 when;  // wall-clock milliseconds (core/utils/wall_time.h)
    qint64 studentId;
    qint64 masterId;
    qint64 yearId;
    int categoryId;
    // What was still owed before this part; it becomes the collection's total_amount.
    qint64 totalPaise;
    // This part's amount; total minus paid is written as the balance.
    qint64 paidPaise;
};

// One prepared statement reused for every row of a table.
class Inserter {
public:
    // Prepares once; a failed prepare or step throws with SQLite's message, which stops the
    // generation.
    Inserter(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Inserter() { sqlite3_finalize(m_statement); }
    // Binds the next placeholder: columns count from 1 in call order, so each row must bind every
    // placeholder in statement order before run().
    Inserter& integer(qint64 value)
    {
        sqlite3_bind_int64(m_statement, ++m_column, value);
        return *this;
    }
    Inserter& real(double value)
    {
        sqlite3_bind_double(m_statement, ++m_column, value);
        return *this;
    }
    Inserter& text(const QString& value)
    {
        const QByteArray bytes = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because the QByteArray is freed
        // when this method returns.
        sqlite3_bind_text(m_statement, ++m_column, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Steps the insert, resets the statement for the next row and restarts the column count; the
    // returned row id is how years, masters and students get the ids later rows refer to.
    qint64 run()
    {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(m_statement);
        m_column = 0;
        return sqlite3_last_insert_rowid(m_db);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    int m_column = 0;
};

QString yearName(int year)
{
    // Year index 0 gives "2020-21" and index 4 gives "2024-25", the second part as two digits.
    return QStringLiteral("%1-%2").arg(kFirstYear + year).arg((kFirstYear + year + 1) % 100, 2, 10, QLatin1Char('0'));
}

// The calendar month of a category in the academic year that starts in April of `startYear`.
QDate firstDayOfCategory(int startYear, int categoryId)
{
    // Categories 1 to 12 are their own month, and only the exam ids 13 to 15 are mapped. Months
    // from April on fall in the start year, the rest in the next: with startYear 2024, category 3
    // gives 2025-03-01 and category 13 gives 2024-09-01.
    int month = categoryId;
    if (categoryId > 12) {
        const auto at = std::find(std::begin(kExamCategories), std::end(kExamCategories), categoryId);
        month = kExamMonths[at - std::begin(kExamCategories)];
    }
    return QDate(month >= 4 ? startYear : startYear + 1, month, 1);
}

}  // namespace

LargeSchool generateLargeSchool(DatabaseHelper& db, quint64 seed)
{
    Random random(seed);
    sqlite3* handle = db.database();
    LargeSchool school;
    // The bench's now, 2025-01-20 09:00, lies in the fifth year, 2024-25; payment parts after it
    // are dropped below.
    school.now = QDateTime(QDate(kFirstYear + kYears, 1, 20), QTime(9, 0));
    const qint64 nowMs = wall_time::fromDateAndTime(school.now.date(), school.now.time());
    // One fixed creation stamp for every row, before the first year begins.
    const QString stamp = iso_time::format(QDateTime(QDate(kFirstYear, 3, 1), QTime(9, 0)));

    // Every insert below runs in this one transaction, committed at the end.
    exec(handle, QStringLiteral("BEGIN IMMEDIATE"));
    // The years replace the default one; the last is the active year.
    exec(handle, QStringLiteral("DELETE FROM academic_years"));
    QList<qint64> yearIds;
    {
        Inserter years(handle, "INSERT INTO academic_years (year_name, start_date, end_date, is_active, created_at,"
                               " updated_at) VALUES (?, ?, ?, ?, ?, ?)");
        for (int y = 0; y < kYears; ++y) {
            // Each year runs from 1 April to 31 March of the next calendar year; only index 4, the
            // last, is active.
            yearIds.append(years.text(yearName(y))
                               .text(QDate(kFirstYear + y, 4, 1).toString(Qt::ISODate))
                               .text(QDate(kFirstYear + y + 1, 3, 31).toString(Qt::ISODate))
                               .integer(y == kYears - 1 ? 1 : 0)
                               .text(stamp)
                               .text(stamp)
                               .run());
        }
    }
    // The ids come from SQLite, so the current year is the last inserted id rather than a fixed
    // number.
    school.currentYearId = yearIds.last();

    // Per year: one tuition master per class (the twelve months) and one exam master for all.
    QHash<QPair<int, int>, QList<qint64>> mastersOfClassYear;
    QHash<qint64, CategoryAmounts> amountsOfMaster;
    {
        Inserter masters(handle, "INSERT INTO fees_master (name, fees_type_id, category_amounts, academic_year_id,"
                                 " created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)");
        Inserter assignments(handle, "INSERT INTO fees_assignments (fees_master_id, class_id, created_at, updated_at)"
                                     " VALUES (?, ?, ?, ?)");
        // Inserts one master, keeps its amounts for payment generation and assigns it to each
        // listed class, recording the class–year mapping.
        const auto addMaster = [&](const QString& name, qint64 type, const CategoryAmounts& amounts, int y,
                                   const QList<int>& classes) {
            const qint64 id = masters.text(name)
                                  .integer(type)
                                  .text(category_amounts::write(amounts))
                                  .integer(yearIds.at(y))
                                  .text(stamp)
                                  .text(stamp)
                                  .run();
            amountsOfMaster.insert(id, amounts);
            for (const int c : classes) {
                assignments.integer(id).integer(c).text(stamp).text(stamp).run();
                mastersOfClassYear[{c, y}].append(id);
            }
        };
        QList<int> everyClass;
        for (int c = 1; c <= kClasses; ++c)
            everyClass.append(c);
        for (int y = 0; y < kYears; ++y) {
            for (const int c : everyClass) {
                CategoryAmounts amounts;
                for (int m = 1; m <= 12; ++m)
                    amounts.append({m, 800.0 + 100.0 * c + (c % 3 == 0 ? 0.5 : 0.0)});
                addMaster(QStringLiteral("Tuition %1 class %2").arg(yearName(y)).arg(c), kTuitionType, amounts, y, {c});
            }
            CategoryAmounts exams;
            for (const int category : kExamCategories)
                exams.append({category, 600.0});
            addMaster(QStringLiteral("Examinations %1").arg(yearName(y)), kExamType, exams, y, everyClass);
            // Sixteen masters a year, 80 in all.
            school.masters += kClasses + 1;
        }
    }

    // Every student is in the school all five years, a class higher each year; only the
    // current year's admission is active.
    static const char* const firstNames[] = {"Aarav", "Diya", "Ishaan", "Kavya", "Rohan", "Ananya", "Vihaan",
                                             "Meera", "Arjun", "Saanvi", "Kabir", "Tara", "Dev", "Nisha"};
    static const char* const lastNames[] = {"Sharma", "Iyer", "Reddy", "Nair", "Patel", "Gupta", "Menon",
                                            "Das", "Singh", "Rao", "Kulkarni", "Joshi"};
    QList<Payment> payments;
    // Room for about the half million payment parts generated.
    payments.reserve(520000);
    {
        Inserter students(handle, "INSERT INTO students (first_name, last_name, gender, date_of_birth, guardian_name,"
                                  " created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        Inserter admissions(handle, "INSERT INTO student_admissions (student_id, roll_no, class_id, section_id,"
                                    " academic_year_id, admission_date, is_active, created_at, updated_at)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Key (class × 10 + section, year index): sections stay below 10, so class 12 section 3 is
        // 123 and never clashes; rolls count from 1 per class, section and year.
        QHash<QPair<int, int>, int> rollsOfClassSectionYear;
        for (int s = 0; s < kStudents; ++s) {
            const qint64 studentId =
                students.text(QString::fromLatin1(firstNames[random.below(std::size(firstNames))]))
                    .text(QString::fromLatin1(lastNames[random.below(std::size(lastNames))]))
                    .text(random.chance(0.5) ? QStringLiteral("Male") : QStringLiteral("Female"))
                    .text(QStringLiteral("2012-05-01"))
                    .text(QStringLiteral("Guardian %1").arg(s + 1))
                    .text(stamp)
                    .text(stamp)
                    .run();
            // A student keeps one section for all years, spread round-robin over the five.
            const int section = 1 + s % kSections;
            for (int y = 0; y < kYears; ++y) {
                // The class moves up one each year and wraps after 15: student 0 is in classes 1
                // to 5, student 14 goes 15, 1, 2, 3, 4.
                const int classId = 1 + (s + y) % kClasses;
                const int roll = ++rollsOfClassSectionYear[{classId * 10 + section, y}];
                // Roll numbers are stored as three-digit zero-padded text, e.g. 7 becomes "007".
                admissions.integer(studentId)
                    .text(QStringLiteral("%1").arg(roll, 3, 10, QLatin1Char('0')))
                    .integer(classId)
                    .integer(section)
                    .integer(yearIds.at(y))
                    .text(QDate(kFirstYear + y, 4, 1).toString(Qt::ISODate))
                    .integer(y == kYears - 1 ? 1 : 0)
                    .text(stamp)
                    .text(stamp)
                    .run();
                ++school.admissions;

                const bool current = y == kYears - 1;
                for (const qint64 masterId : mastersOfClassYear.value({classId, y})) {
                    for (const auto& [categoryId, amount] : amountsOfMaster.value(masterId)) {
                        const QDate first = firstDayOfCategory(kFirstYear + y, int(categoryId));
                        // Past years pay 95% of their categories. In the current year, categories
                        // starting before 2025 pay 85%, January 30%, and later months, including
                        // the March exam, nothing.
                        double chance = 0.95;
                        if (current)
                            chance = first < QDate(kFirstYear + kYears, 1, 1) ? 0.85 : (first.month() == 1 ? 0.3 : 0.0);
                        if (!random.chance(chance))
                            continue;
                        // One to four parts, the last sometimes short of the whole.
                        const int parts = 1 + random.below(4);
                        const qint64 duePaise = money::toPaise(amount);
                        qint64 leftPaise = duePaise;
                        // In 15% of categories a tenth of the due is left unpaid; the part loop
                        // stops once only that remains.
                        const qint64 unpaidPaise = random.chance(0.15) ? duePaise / 10 : 0;
                        // The first part falls within ten days of the category's first day,
                        // between 08:00 and 16:59.
                        qint64 when = wall_time::fromDateAndTime(
                            first.addDays(random.below(10)),
                            QTime(8 + random.below(9), random.below(60), random.below(60), random.below(1000)));
                        for (int p = 0; p < parts && leftPaise > unpaidPaise; ++p) {
                            // A non-last part pays 20% to 69% of what is still payable, at least
                            // one paisa; the last pays the rest. E.g. 100,000 due, nothing
                            // withheld, two parts at 50%: 50,000 with total 100,000, then 50,000
                            // with total 50,000.
                            const qint64 paid = p == parts - 1 ? leftPaise - unpaidPaise
                                                               : std::max<qint64>(1, (leftPaise - unpaidPaise) *
                                                                                         (20 + random.below(50)) / 100);
                            // A part after the bench's now is dropped with every later part,
                            // leaving that category's balance open.
                            if (when > nowMs)
                                break;
                            payments.append({when, studentId, masterId, yearIds.at(y), int(categoryId), leftPaise, paid});
                            leftPaise -= paid;
                            // The next part comes 1 to 12 days later, plus up to an hour.
                            when += ((1 + random.below(12)) * 24LL * 3600 + random.below(3600)) * 1000;
                        }
                    }
                }
            }
            // The student at index 1,500, the middle one, is the one recorded as busy.
            if (s == kStudents / 2)
                school.busyStudentId = studentId;
        }
        school.students = kStudents;
    }

    // Receipts in time order: a student's payments of one day share one receipt number.
    std::stable_sort(payments.begin(), payments.end(),
                     [](const Payment& a, const Payment& b) { return a.when < b.when; });
    {
        Inserter collections(handle, "INSERT INTO fees_collections (student_id, fees_master_id, total_amount,"
                                     " paid_amount, discount_amount, fine_amount, balance_amount, payment_date,"
                                     " receipt_no, academic_year_id, created_at, updated_at)"
                                     " VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?)");
        // Key (student, day number): a student's first payment on a day takes the next receipt
        // number, and later ones that day reuse it.
        QHash<QPair<qint64, qint64>, qint64> receiptOfStudentDay;
        QHash<qint64, int> paymentsOfDay;
        qint64 lastReceipt = 0;
        for (const Payment& payment : payments) {
            // Day number from the milliseconds by integer division, used both for receipt grouping
            // and for the busy day.
            const qint64 day = payment.when / (24LL * 3600 * 1000);
            qint64& receipt = receiptOfStudentDay[{payment.studentId, day}];
            if (receipt == 0)
                receipt = ++lastReceipt;
            // Only current-year payments count toward choosing the busy day.
            if (payment.yearId == school.currentYearId)
                ++paymentsOfDay[day];
            const QString when = wall_time::toStoredText(payment.when);
            collections.integer(payment.studentId)
                .integer(payment.masterId)
                .real(money::fromPaise(payment.totalPaise))
                .real(money::fromPaise(payment.paidPaise))
                .real(money::fromPaise(payment.totalPaise - payment.paidPaise))
                .text(when)
                .text(receipt_number::stored(receipt_number::format(receipt), payment.categoryId))
                .integer(payment.yearId)
                .text(when)
                .text(when)
                .run();
        }
        // The busiest day has the most current-year payments, and ties go to the earlier day; the
        // search starts from key 0, whose count is 0 unless that day is present.
        qint64 busiest = 0;
        for (auto it = paymentsOfDay.cbegin(); it != paymentsOfDay.cend(); ++it) {
            if (it.value() > paymentsOfDay.value(busiest) || (it.value() == paymentsOfDay.value(busiest) && it.key() < busiest))
                busiest = it.key();
        }
        school.busyDay = wall_time::toDateTime(busiest * 24LL * 3600 * 1000).date();
        school.payments = int(payments.size());
    }
    // Commits every row inserted since BEGIN IMMEDIATE in one go.
    exec(handle, QStringLiteral("COMMIT"));
    return school;
}

}  // namespace tessivo::bench
