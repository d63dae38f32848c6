/*
 * Checks each record type's passage between database rows and the Values it writes. For every
 * sample, toMap must match its table's columns and fromMap followed by toMap must give the same
 * values back, also when the row has extra keys or lacks its NULL keys. Inserts must get the next
 * AUTOINCREMENT id, the default rows must read back, loose stored forms must be read, and a bad or
 * absent required field must throw RecordError. FeesMaster's category amounts and SchoolInfo's
 * withUpdatedAt are checked on their own. One database, opened once in initTestCase, serves every
 * slot, so rows inserted by one test remain for the next.
 */
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/models/academic_year.h"
#include "core/models/class_model.h"
#include "core/models/expense.h"
#include "core/models/expense_category.h"
#include "core/models/fees_category.h"
#include "core/models/fees_collection.h"
#include "core/models/fees_master.h"
#include "core/models/fees_type.h"
#include "core/models/payroll.h"
#include "core/models/school_info.h"
#include "core/models/section.h"
#include "core/models/staff.h"
#include "core/models/student.h"
#include "core/models/student_admission.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

using namespace tessivo;

namespace {

// Builds a local date-time; the time parts default to midnight.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// A record type seen through its rows: the table it mirrors, and fromMap followed by toMap.
struct Kind {
    QString table;
    // Rebuilds the record from a row and writes it again; missingRequired shows that it throws
    // RecordError for a bad row.
    std::function<Values(const Row&)> reread;
};

template <typename T>
Kind kindOf(const char* table)
{
    // The lambda captures nothing, so one template gives every record type its reread function.
    return {QString::fromLatin1(table), [](const Row& row) { return T::fromMap(row).toMap(); }};
}

const QMap<QString, Kind>& kinds()
{
    // The map is built once. It is keyed by the type names that Sample::kind uses. Indexing a
    // const QMap with an unknown name gives an empty Kind, whose reread throws
    // std::bad_function_call.
    static const QMap<QString, Kind> all{
        {"AcademicYear", kindOf<AcademicYear>("academic_years")},
        {"ClassModel", kindOf<ClassModel>("classes")},
        {"Section", kindOf<Section>("sections")},
        {"Student", kindOf<Student>("students")},
        {"StudentAdmission", kindOf<StudentAdmission>("student_admissions")},
        {"FeesCategory", kindOf<FeesCategory>("fees_categories")},
        {"FeesType", kindOf<FeesType>("fees_types")},
        {"FeesMaster", kindOf<FeesMaster>("fees_master")},
        {"FeesCollection", kindOf<FeesCollection>("fees_collections")},
        {"ExpenseCategory", kindOf<ExpenseCategory>("expense_categories")},
        {"Expense", kindOf<Expense>("expenses")},
        {"Staff", kindOf<Staff>("staff")},
        {"Payroll", kindOf<Payroll>("payroll")},
        {"SchoolInfo", kindOf<SchoolInfo>("school_info")},
    };
    return all;
}

struct Sample {
    QString kind;
    Values written;  // toMap() of a record built field by field, as a store or a screen builds it
    // The columns must be listed in table column order, because roundTrip compares this list with
    // the NULLs found in "written", in order.
    QStringList nulls = {};  // the columns its absent fields must leave NULL
};

// Records with every field set, and the same kinds with every optional field absent.
const QMap<QString, Sample>& samples()
{
    // The samples are built once, on first use. QMap keeps its keys sorted, which fixes the order
    // of the test rows.
    static const QMap<QString, Sample> all = [] {
        // The stamps carry milliseconds, so the round trips check that milliseconds survive.
        const QDateTime created = at(2024, 5, 2, 9, 30, 15, 250);
        const QDateTime updated = at(2024, 6, 3, 23, 59, 59, 999);
        QMap<QString, Sample> s;

        s["academic year"] = {"AcademicYear",
                              AcademicYear{.id = 7, .yearName = "2031-32", .startDate = at(2031, 4, 1),
                                           .endDate = at(2032, 3, 31, 23, 59, 59, 999), .isActive = true,
                                           .createdAt = created, .updatedAt = updated}
                                  .toMap()};
        // This sample writes is_active as false, next to the active one.
        s["academic year, inactive"] = {"AcademicYear",
                                        AcademicYear{.id = 8, .yearName = "2032-33", .startDate = at(2032, 4, 1),
                                                     .endDate = at(2033, 3, 31), .isActive = false,
                                                     .createdAt = created, .updatedAt = updated}
                                            .toMap()};
        s["class"] = {"ClassModel", ClassModel{{.id = 7, .name = "Class 13", .createdAt = created,
                                                .updatedAt = updated}}
                                        .toMap()};
        s["section"] = {"Section",
                        Section{{.id = 7, .name = "F", .createdAt = created, .updatedAt = updated}}.toMap()};
        s["fees category"] = {"FeesCategory", FeesCategory{{.id = 7, .name = "Summer Camp", .createdAt = created,
                                                            .updatedAt = updated}}
                                                  .toMap()};
        s["fees type"] = {"FeesType", FeesType{{.id = 7, .name = "Lab Fee", .createdAt = created,
                                                .updatedAt = updated}}
                                          .toMap()};
        s["expense category"] = {"ExpenseCategory", ExpenseCategory{{.id = 7, .name = "Canteen",
                                                                     .createdAt = created, .updatedAt = updated}}
                                                        .toMap()};
        s["student"] = {"Student",
                        Student{.id = 7, .firstName = "Asha", .lastName = "Verma", .gender = "Female",
                                .dateOfBirth = at(2015, 8, 20), .mobile = "9876543210",
                                .email = "asha@example.org", .guardianName = "Ravi Verma",
                                .guardianMobile = "9123456780", .address = "12 Lake Road",
                                .pincode = "560001", .photoPath = "/photos/student_7.jpg",
                                .createdAt = created, .updatedAt = updated}
                            .toMap()};
        // Every optional field is left empty, so toMap must write NULL in each column listed
        // below.
        s["student, optional fields absent"] = {
            "Student", Student{.id = 8, .firstName = "Kiran", .lastName = "Rao", .gender = "Male",
                               .dateOfBirth = at(2016, 1, 5), .mobile = std::nullopt, .email = std::nullopt,
                               .guardianName = "Meena Rao", .guardianMobile = std::nullopt,
                               .address = std::nullopt, .pincode = std::nullopt, .photoPath = std::nullopt,
                               .createdAt = created, .updatedAt = updated}
                           .toMap(),
            {"mobile", "email", "guardian_mobile", "address", "pincode", "photo_path"}};
        s["admission"] = {"StudentAdmission",
                          StudentAdmission{.id = 7, .studentId = 3, .rollNo = "004", .classId = 5, .sectionId = 2,
                                           .academicYearId = 1, .admissionDate = at(2024, 6, 1, 10, 0),
                                           .isActive = true, .createdAt = created, .updatedAt = updated}
                              .toMap()};
        // Category 13 comes before 1 on purpose, to show that amounts keep their order rather than
        // being sorted by id.
        s["fees master"] = {"FeesMaster",
                            FeesMaster{.id = 7, .name = "Tuition 2024", .feesTypeId = 1,
                                       .categoryAmounts = {{13, 2000.0}, {1, 1500.0}}, .academicYearId = 1,
                                       .createdAt = created, .updatedAt = updated}
                                .toMap()};
        s["fees master, no categories"] = {"FeesMaster",
                                           FeesMaster{.id = 8, .name = "Empty", .feesTypeId = 2,
                                                      .categoryAmounts = {}, .academicYearId = 1,
                                                      .createdAt = created,
                                                      .updatedAt = updated}
                                               .toMap()};
        // The amounts carry paise, such as 1000.10, to test how fractions are carried.
        s["payment"] = {"FeesCollection",
                        FeesCollection{.id = 7, .studentId = 3, .feesMasterId = 2, .totalAmount = 1000.10,
                                       .paidAmount = 300.03, .discountAmount = 50.5, .fineAmount = 10.25,
                                       .balanceAmount = 659.82, .paymentDate = at(2024, 7, 15, 11, 5, 0, 1),
                                       .receiptNo = "RCP012_CAT4", .academicYearId = 1, .createdAt = created,
                                       .updatedAt = updated}
                            .toMap()};
        s["expense"] = {"Expense",
                        Expense{.id = 7, .title = "Chalk", .description = "Two boxes", .amount = 250.75,
                                .categoryId = 4, .expenseDate = at(2024, 7, 1), .createdAt = created,
                                .updatedAt = updated, .remarks = "Paid cash",
                                .editLog = "2024-07-02: amount changed"}
                            .toMap()};
        s["expense, optional fields absent"] = {"Expense",
                                                Expense{.id = 8, .title = "Bus repair",
                                                        .description = std::nullopt, .amount = 4000.0,
                                                        .categoryId = 3, .expenseDate = at(2024, 7, 2),
                                                        .createdAt = created, .updatedAt = updated,
                                                        .remarks = std::nullopt, .editLog = std::nullopt}
                                                    .toMap(),
            {"description", "remarks", "edit_log"}};
        s["staff"] = {"Staff", Staff{.id = 7, .staffId = "STF901", .name = "Lata Iyer", .position = "Teacher",
                                     .email = "lata@example.org", .monthlySalary = 32000.5,
                                     .photoPath = "/photos/staff_7.png", .createdAt = created,
                                     .updatedAt = updated}
                                   .toMap()};
        s["staff, optional fields absent"] = {"Staff",
                                              Staff{.id = 8, .staffId = "STF902", .name = "Arun", .position = "Driver",
                                                    .email = std::nullopt, .monthlySalary = 18000.0,
                                                    .photoPath = std::nullopt, .createdAt = created,
                                                    .updatedAt = updated}
                                                  .toMap(),
            {"email", "photo_path"}};
        s["payroll, paid"] = {"Payroll", Payroll{.id = 7, .staffId = 2, .month = 7, .year = 2024,
                                                 .basicSalary = 30000.0, .allowances = 2500.5, .deductions = 800.25,
                                                 .netSalary = 31700.25, .paymentDate = at(2024, 7, 31, 17, 45),
                                                 .status = "paid", .createdAt = created, .updatedAt = updated}
                                             .toMap()};
        // Without a payment date, this payroll row stores NULL in payment_date.
        s["payroll, pending"] = {"Payroll", Payroll{.id = 8, .staffId = 2, .month = 8, .year = 2024,
                                                    .basicSalary = 30000.0, .netSalary = 30000.0,
                                                    .paymentDate = std::nullopt, .createdAt = created,
                                                    .updatedAt = updated}
                                                .toMap(),
            {"payment_date"}};
        s["school info"] = {"SchoolInfo",
                            SchoolInfo{.id = 7, .schoolName = "Green Valley School", .address = "1 Hill Street",
                                       .phoneNo = "080-2345678", .email = "office@example.org",
                                       .logoPath = "/logos/logo.png", .createdAt = created, .updatedAt = updated}
                                .toMap()};
        s["school info, optional fields absent"] = {"SchoolInfo",
                                                    SchoolInfo{.id = 8, .schoolName = "My School",
                                                               .address = std::nullopt, .phoneNo = std::nullopt,
                                                               .email = std::nullopt, .logoPath = std::nullopt,
                                                               .createdAt = created, .updatedAt = updated}
                                                        .toMap(),
            {"address", "phone_no", "email", "logo_path"}};
        return s;
    }();
    return all;
}

// A NULL prints as "NULL" and any other value prints as type(value), so an empty text is told
// apart from NULL in messages.
QString describe(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("NULL");
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.metaType().name()), v.toString());
}

// The first difference between two written rows: column order, NULL against a value (an empty
// text is not NULL), or the value itself. Empty when they agree.
QString difference(const Values& actual, const Values& expected)
{
    // The columns are compared first, in order. Only then are the values compared, by position.
    if (actual.columns() != expected.columns())
        return QStringLiteral("columns %1, expected %2")
            .arg(actual.columns().join(QLatin1Char(',')), expected.columns().join(QLatin1Char(',')));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QVariant& a = actual.items().at(i).second;
        const QVariant& e = expected.items().at(i).second;
        // Validity is compared separately, so a NULL never matches a value, whatever the value.
        if (a.isValid() != e.isValid() || a != e)
            return QStringLiteral("%1: %2, expected %3").arg(expected.items().at(i).first, describe(a), describe(e));
    }
    return {};
}

// Works on a copy. dropKey removes the key altogether, and otherwise the key is set to input,
// which may be NULL. This tells a missing key apart from a NULL one.
Row applied(Row row, const QString& column, const QVariant& input, bool dropKey)
{
    if (dropKey)
        row.remove(column);
    else
        row.insert(column, input);
    return row;
}

// An invalid QVariant stands for SQL NULL in the data rows.
const QVariant kNull;

}  // namespace

class TestRecords : public QObject {
    Q_OBJECT

private:
    // Holds the database file for the whole run.
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHelper> m_db;

    // Lists the table's columns in declared order, to compare with the column order toMap writes.
    QStringList tableColumns(const QString& table)
    {
        QStringList names;
        for (const Row& column : m_db->rawQuery(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                                                {table}))
            names.append(column.value(QStringLiteral("name")).toString());
        return names;
    }

    // Adds one data row per sample, named by its key.
    void addSampleRows()
    {
        QTest::addColumn<QString>("sample");
        for (const QString& name : samples().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<DatabaseHelper>(m_dir.filePath(QStringLiteral("school_management.db")));
        // No clock is passed. The defaultRowsRead test shows that opening a new file seeds the
        // default rows.
        m_db->open();
    }

    void roundTrip_data() { addSampleRows(); }
    void roundTrip()
    {
        QFETCH(QString, sample);
        const Sample& s = samples()[sample];
        const Kind& kind = kinds()[s.kind];

        // toMap must name the table's columns exactly and in order, so a written record fills the
        // row column for column.
        QCOMPARE(s.written.columns(), tableColumns(kind.table));
        QStringList nulls;
        // The NULLs actually written must be the sample's declared list, no more and no fewer.
        for (const auto& [column, value] : s.written.items()) {
            if (!value.isValid())
                nulls.append(column);
        }
        QCOMPARE(nulls, s.nulls);
        // A plain read followed by a write gives back the same values.
        const QString plain = difference(kind.reread(s.written.toRow()), s.written);
        QVERIFY2(plain.isEmpty(), qPrintable(plain));

        // A joined row carries more keys than the table has columns.
        Row joined = s.written.toRow();
        // The extra keys stand for columns of a join. fromMap must ignore them.
        joined.insert(QStringLiteral("class_name"), QStringLiteral("Class 3"));
        joined.insert(QStringLiteral("total_paid"), 12.5);
        const QString extra = difference(kind.reread(joined), s.written);
        QVERIFY2(extra.isEmpty(), qPrintable(extra));

        // A key that the row lacks reads like NULL.
        Row sparse;
        // Dropping the NULL keys checks that a missing key reads the same as NULL.
        for (const auto& [column, value] : s.written.items()) {
            if (value.isValid())
                sparse.insert(column, value);
        }
        const QString lacking = difference(kind.reread(sparse), s.written);
        QVERIFY2(lacking.isEmpty(), qPrintable(lacking));
    }

    void insertGetsNextId_data() { addSampleRows(); }
    void insertGetsNextId()
    {
        QFETCH(QString, sample);
        const Sample& s = samples()[sample];
        const Kind& kind = kinds()[s.kind];

        // A table without any AUTOINCREMENT insert has no sqlite_sequence row, so COALESCE makes
        // its counter 0. The next id is then seq + 1, for example 3 after a counter of 2.
        const Rows sequence = m_db->rawQuery(
            QStringLiteral("SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = ?), 0) AS seq"),
            {kind.table});
        const qint64 expectedId = sequence.first().value(QStringLiteral("seq")).toLongLong() + 1;

        Values fresh = s.written;
        // Setting the id to NULL lets SQLite assign it.
        fresh.set(QStringLiteral("id"), QVariant());
        const qint64 id = m_db->insert(kind.table, fresh);
        QCOMPARE(id, expectedId);

        const Rows stored =
            m_db->rawQuery(QStringLiteral("SELECT * FROM ") + kind.table + QStringLiteral(" WHERE id = ?"), {id});
        QCOMPARE(stored.size(), 1);
        // typeof tells a true NULL from an empty text, so each absent field must be stored as
        // NULL.
        for (const QString& column : s.nulls) {
            const Rows isNull = m_db->rawQuery(QStringLiteral("SELECT typeof(") + column + QStringLiteral(") AS kind FROM ") +
                                                   kind.table + QStringLiteral(" WHERE id = ?"),
                                               {id});
            QCOMPARE(isNull.first().value(QStringLiteral("kind")).toString(), QStringLiteral("null"));
        }
        // The stored row is expected to equal the sample apart from the new id.
        Values expected = s.written;
        expected.set(QStringLiteral("id"), id);
        const QString diff = difference(kind.reread(stored.first()), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void defaultRowsRead()
    {
        // The default year row is stored with bare date texts.
        const Rows years =
            m_db->rawQuery(QStringLiteral("SELECT * FROM academic_years WHERE year_name = ?"), {QStringLiteral("2024-25")});
        QCOMPARE(years.size(), 1);
        QCOMPARE(years.first().value(QStringLiteral("start_date")).toString(), QStringLiteral("2024-04-01"));
        const AcademicYear year = AcademicYear::fromMap(years.first());
        QCOMPARE(year.startDate, at(2024, 4, 1));
        QCOMPARE(year.endDate, at(2025, 3, 31));
        QVERIFY(year.isActive);
        const Values written = year.toMap();
        // toMap writes dates in the full date-time form with milliseconds, even where the stored
        // text held the date alone.
        QCOMPARE(written.value(QStringLiteral("start_date")).toString(), QStringLiteral("2024-04-01T00:00:00.000"));
        QCOMPARE(written.value(QStringLiteral("end_date")).toString(), QStringLiteral("2025-03-31T00:00:00.000"));
        // A boolean is written as the integer 1.
        QCOMPARE(written.value(QStringLiteral("is_active")), QVariant(1));

        // Every default name row reads and writes back the texts it was stored with.
        for (const char* kindName : {"ClassModel", "Section", "FeesCategory", "FeesType", "ExpenseCategory"}) {
            const Kind& kind = kinds()[kindName];
            const Rows rows = m_db->rawQuery(QStringLiteral("SELECT * FROM ") + kind.table);
            QVERIFY(!rows.isEmpty());
            for (const Row& row : rows) {
                const Values back = kind.reread(row);
                for (const auto& [column, value] : back.items())
                    QCOMPARE(value, row.value(column));
            }
        }
    }

    void fieldReading_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<bool>("dropKey");
        QTest::addColumn<QVariant>("expected");  // as toMap writes it back

        const QString year = QStringLiteral("academic year");
        const QString admission = QStringLiteral("admission");
        // Both the qint64 1 and the int 1 read as true.
        QTest::newRow("is_active 1") << year << "is_active" << QVariant(qint64(1)) << false << QVariant(1);
        QTest::newRow("is_active int 1") << year << "is_active" << QVariant(1) << false << QVariant(1);
        QTest::newRow("is_active 0") << year << "is_active" << QVariant(qint64(0)) << false << QVariant(0);
        // Both NULL and a missing key read as false.
        QTest::newRow("is_active NULL") << year << "is_active" << kNull << false << QVariant(0);
        QTest::newRow("is_active missing") << year << "is_active" << kNull << true << QVariant(0);
        // Only the integer 1 counts as true: 2 and the text "1" both read as false.
        QTest::newRow("is_active 2") << year << "is_active" << QVariant(qint64(2)) << false << QVariant(0);
        QTest::newRow("is_active text 1") << year << "is_active" << QVariant("1") << false << QVariant(0);
        QTest::newRow("admission is_active 1") << admission << "is_active" << QVariant(qint64(1)) << false << QVariant(1);
        QTest::newRow("admission is_active NULL") << admission << "is_active" << kNull << false << QVariant(0);
        QTest::newRow("admission is_active 2") << admission << "is_active" << QVariant(qint64(2)) << false << QVariant(0);

        // An absent discount, fine, allowance or deduction reads as 0.0.
        QTest::newRow("discount NULL") << "payment" << "discount_amount" << kNull << false << QVariant(0.0);
        QTest::newRow("discount missing") << "payment" << "discount_amount" << kNull << true << QVariant(0.0);
        QTest::newRow("fine NULL") << "payment" << "fine_amount" << kNull << false << QVariant(0.0);
        QTest::newRow("fine missing") << "payment" << "fine_amount" << kNull << true << QVariant(0.0);
        QTest::newRow("allowances NULL") << "payroll, paid" << "allowances" << kNull << false << QVariant(0.0);
        QTest::newRow("deductions missing") << "payroll, paid" << "deductions" << kNull << true << QVariant(0.0);
        // An absent status reads as "pending".
        QTest::newRow("status NULL") << "payroll, paid" << "status" << kNull << false << QVariant("pending");
        QTest::newRow("status missing") << "payroll, paid" << "status" << kNull << true << QVariant("pending");
        // An optional date that is NULL stays NULL.
        QTest::newRow("payment_date NULL") << "payroll, paid" << "payment_date" << kNull << false << kNull;
        // A NULL or missing master name becomes an empty text, which is valid, not NULL.
        QTest::newRow("master name NULL") << "fees master" << "name" << kNull << false << QVariant(QString());
        QTest::newRow("master name missing") << "fees master" << "name" << kNull << true << QVariant(QString());

        // Integers in REAL columns read as doubles of the same value.
        QTest::newRow("expense amount 250") << "expense" << "amount" << QVariant(qint64(250)) << false << QVariant(250.0);
        QTest::newRow("paid amount 500") << "payment" << "paid_amount" << QVariant(qint64(500)) << false
                                         << QVariant(500.0);
        QTest::newRow("salary int 30000") << "staff" << "monthly_salary" << QVariant(30000) << false
                                          << QVariant(30000.0);
        QTest::newRow("net salary 31700") << "payroll, paid" << "net_salary" << QVariant(qint64(31700)) << false
                                          << QVariant(31700.0);
        // An int id is widened to qint64.
        QTest::newRow("id as int") << "class" << "id" << QVariant(5) << false << QVariant(qint64(5));

        // The stored date text is read tolerantly and written in the full form.
        QTest::newRow("date alone") << "expense" << "expense_date" << QVariant("2024-06-01") << false
                                    << QVariant("2024-06-01T00:00:00.000");
        // A blank instead of "T" between date and time is accepted.
        QTest::newRow("blank for T") << "payment" << "payment_date" << QVariant("2024-06-01 10:20:30") << false
                                     << QVariant("2024-06-01T10:20:30.000");
        // Fractions past milliseconds are cut, not rounded: .999600 becomes .999, so the value
        // stays within the same second.
        QTest::newRow("six-digit fraction") << "student" << "created_at" << QVariant("2024-06-01T23:59:59.999600")
                                            << false << QVariant("2024-06-01T23:59:59.999");
    }
    void fieldReading()
    {
        QFETCH(QString, sample);
        QFETCH(QString, column);
        QFETCH(QVariant, input);
        QFETCH(bool, dropKey);
        QFETCH(QVariant, expected);
        const Sample& s = samples()[sample];

        const Values written = kinds()[s.kind].reread(applied(s.written.toRow(), column, input, dropKey));
        const QVariant actual = written.value(column);
        // Validity is compared on its own, so NULL and an empty value cannot pass for each other.
        QCOMPARE(actual.isValid(), expected.isValid());
        QCOMPARE(actual, expected);
        // The type is checked as well, so an integer of the same value cannot pass where a double
        // is expected.
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(actual.typeId(), int(QMetaType::Double));
    }

    void missingRequired_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<bool>("dropKey");

        // A "missing" row drops the key, and a "bad" row sets it to the given value. Every row
        // must make fromMap throw.
        const auto missing = [](const char* name, const char* sample, const char* column) {
            QTest::newRow(name) << sample << column << kNull << true;
        };
        const auto bad = [](const char* name, const char* sample, const char* column, const QVariant& value) {
            QTest::newRow(name) << sample << column << value << false;
        };
        missing("year name missing", "academic year", "year_name");
        bad("year start not a date", "academic year", "start_date", "01/04/2024");
        bad("year end NULL", "academic year", "end_date", kNull);
        missing("year created_at missing", "academic year", "created_at");
        // A day that does not exist in its month is refused, not carried into the next month.
        bad("year updated_at no such day", "academic year", "updated_at", "2024-02-30");
        missing("class name missing", "class", "name");
        missing("section created_at missing", "section", "created_at");
        bad("fees category updated_at NULL", "fees category", "updated_at", kNull);
        // A name stored as an integer is refused rather than converted to text.
        bad("fees type name an integer", "fees type", "name", qint64(12));
        missing("expense category name missing", "expense category", "name");
        // An id given as text is refused, though an int id is widened.
        bad("id as text", "class", "id", "7");
        missing("student first_name missing", "student", "first_name");
        bad("student last_name NULL", "student", "last_name", kNull);
        missing("student gender missing", "student", "gender");
        missing("student guardian_name missing", "student", "guardian_name");
        bad("student date_of_birth not a date", "student", "date_of_birth", "yesterday");
        bad("student email an integer", "student", "email", qint64(5));
        bad("admission student_id as text", "admission", "student_id", "5");
        missing("admission roll_no missing", "admission", "roll_no");
        missing("admission class_id missing", "admission", "class_id");
        bad("admission section_id a real", "admission", "section_id", 2.5);
        missing("admission academic_year_id missing", "admission", "academic_year_id");
        missing("admission date missing", "admission", "admission_date");
        missing("master fees_type_id missing", "fees master", "fees_type_id");
        bad("master academic_year_id NULL", "fees master", "academic_year_id", kNull);
        bad("master category_amounts not text", "fees master", "category_amounts", qint64(5));
        // category_amounts must be a JSON object. An array of ids is refused.
        bad("master category_amounts an array", "fees master", "category_amounts", "[13,1]");
        missing("payment student_id missing", "payment", "student_id");
        missing("payment fees_master_id missing", "payment", "fees_master_id");
        missing("payment total_amount missing", "payment", "total_amount");
        // A text counts only as the one number SQLite reads in it: "100" would be 100.
        bad("payment paid_amount as text that is not a number", "payment", "paid_amount", "1,000");
        // An infinity or an amount beyond paise, as an outside edit leaves them, is no money.
        bad("payment paid_amount infinite", "payment", "paid_amount", std::numeric_limits<double>::infinity());
        bad("payment discount_amount minus infinity", "payment", "discount_amount",
            -std::numeric_limits<double>::infinity());
        // Very large amounts are refused whatever their sign, so -1e300 also fails below.
        bad("payment balance_amount too large", "payment", "balance_amount", 1e300);
        // A blob is refused as an amount.
        bad("payment total_amount as binary data", "payment", "total_amount", QByteArray("\x00\xff", 2));
        bad("expense amount too large", "expense", "amount", 1e17);
        bad("staff monthly_salary infinite", "staff", "monthly_salary", std::numeric_limits<double>::infinity());
        bad("payroll allowances too large", "payroll, paid", "allowances", -1e300);
        missing("payment balance_amount missing", "payment", "balance_amount");
        missing("payment date missing", "payment", "payment_date");
        missing("payment receipt_no missing", "payment", "receipt_no");
        missing("payment academic_year_id missing", "payment", "academic_year_id");
        missing("expense title missing", "expense", "title");
        missing("expense amount missing", "expense", "amount");
        missing("expense category_id missing", "expense", "category_id");
        bad("expense date month 13", "expense", "expense_date", "2024-13-01");
        missing("staff code missing", "staff", "staff_id");
        missing("staff name missing", "staff", "name");
        missing("staff position missing", "staff", "position");
        missing("staff monthly_salary missing", "staff", "monthly_salary");
        missing("payroll staff_id missing", "payroll, paid", "staff_id");
        missing("payroll month missing", "payroll, paid", "month");
        missing("payroll year missing", "payroll, paid", "year");
        missing("payroll basic_salary missing", "payroll, paid", "basic_salary");
        missing("payroll net_salary missing", "payroll, paid", "net_salary");
        bad("payroll payment_date not a date", "payroll, paid", "payment_date", "paid");
        missing("school name missing", "school info", "school_name");
        missing("school created_at missing", "school info", "created_at");
    }
    void missingRequired()
    {
        QFETCH(QString, sample);
        QFETCH(QString, column);
        QFETCH(QVariant, input);
        QFETCH(bool, dropKey);
        const Sample& s = samples()[sample];

        const Row row = applied(s.written.toRow(), column, input, dropKey);
        try {
            // If reread returns, the row was accepted and the test fails. Only a RecordError is
            // caught here, so any other exception fails the test as well.
            kinds()[s.kind].reread(row);
            QFAIL("fromMap accepted the row");
        } catch (const RecordError& error) {
            // The error text must name the column at fault.
            QVERIFY2(error.text().contains(column), qPrintable(error.text()));
        }
    }

    void feesMasterAmounts_data()
    {
        QTest::addColumn<QVariant>("stored");  // category_amounts
        QTest::addColumn<bool>("storedKey");   // whether the row has that key
        // These are the older category_ids and amount keys, merged into the row on top of the
        // sample.
        QTest::addColumn<QVariantMap>("legacy");
        QTest::addColumn<CategoryAmounts>("expected");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("written");

        const QVariantMap none;
        // Amounts keep the order stored in the text.
        QTest::newRow("13 then 1") << QVariant(R"({"13":2000.0,"1":1500.0})") << true << none
                                   << CategoryAmounts{{13, 2000.0}, {1, 1500.0}} << 3500.0
                                   << R"({"13":2000.0,"1":1500.0})";
        QTest::newRow("1 then 13") << QVariant(R"({"1":1500.0,"13":2000.0})") << true << none
                                   << CategoryAmounts{{1, 1500.0}, {13, 2000.0}} << 3500.0
                                   << R"({"1":1500.0,"13":2000.0})";
        // Integer amounts are read as doubles and written back with ".0".
        QTest::newRow("integer amounts") << QVariant(R"({"1":1500,"13":2000})") << true << none
                                         << CategoryAmounts{{1, 1500.0}, {13, 2000.0}} << 3500.0
                                         << R"({"1":1500.0,"13":2000.0})";
        // The total is 1234.5 + 0.75 = 1235.25.
        QTest::newRow("fractions") << QVariant(R"({"4":1234.5,"5":0.75})") << true << none
                                   << CategoryAmounts{{4, 1234.5}, {5, 0.75}} << 1235.25 << R"({"4":1234.5,"5":0.75})";
        QTest::newRow("empty object") << QVariant("{}") << true << none << CategoryAmounts{} << 0.0 << "{}";

        const QVariantMap oneToThree{{"category_ids", "[1,2,3]"}, {"amount", qint64(1000)}};
        // With no category_amounts key, the older columns give each id the single amount: 3 × 1000
        // = 3000.
        QTest::newRow("older columns") << kNull << false << oneToThree
                                       << CategoryAmounts{{1, 1000.0}, {2, 1000.0}, {3, 1000.0}} << 3000.0
                                       << R"({"1":1000.0,"2":1000.0,"3":1000.0})";
        // A NULL category_amounts also falls back to the older columns. The repeated 2 is kept
        // once, first, so the ids are 2 then 1 and the total is 501.0.
        QTest::newRow("older columns, category_amounts NULL")
            << kNull << true << QVariantMap{{"category_ids", "[2,2,1]"}, {"amount", 250.5}}
            << CategoryAmounts{{2, 250.5}, {1, 250.5}} << 501.0 << R"({"2":250.5,"1":250.5})";
        // A category_amounts value wins over the older columns.
        QTest::newRow("category_amounts before older columns")
            << QVariant(R"({"5":10.0})") << true << oneToThree << CategoryAmounts{{5, 10.0}} << 10.0 << R"({"5":10.0})";
        QTest::newRow("no amounts at all") << kNull << false << none << CategoryAmounts{} << 0.0 << "{}";
        // Ids without an amount give no amounts at all.
        QTest::newRow("category_ids without amount") << kNull << false << QVariantMap{{"category_ids", "[1,2]"}}
                                                     << CategoryAmounts{} << 0.0 << "{}";
    }
    void feesMasterAmounts()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, storedKey);
        QFETCH(QVariantMap, legacy);
        QFETCH(CategoryAmounts, expected);
        QFETCH(double, total);
        QFETCH(QString, written);

        // storedKey false drops the key, and true sets it to the stored value, even if that is
        // NULL.
        Row row = applied(samples()["fees master"].written.toRow(), QStringLiteral("category_amounts"), stored,
                          !storedKey);
        // The older keys are merged into the row.
        row.insert(legacy);
        const FeesMaster master = FeesMaster::fromMap(row);
        QCOMPARE(master.categoryAmounts, expected);
        // categoryIds must list the ids in the same order as the amounts.
        QList<qint64> ids;
        for (const auto& entry : expected)
            ids.append(entry.first);
        QCOMPARE(master.categoryIds(), ids);
        QCOMPARE(master.totalAmount(), total);
        // The written text uses the same "{…}" form and order as the expected amounts.
        QCOMPARE(master.toMap().value(QStringLiteral("category_amounts")).toString(), written);
    }

    // Exactly the sum in paise, where adding the doubles in order misses it.
    void feesMasterTotalAddsPaise_data()
    {
        QTest::addColumn<CategoryAmounts>("amounts");
        QTest::addColumn<double>("total");

        // Adding 0.1 and 0.2 as doubles gives 0.30000000000000004. Adding in whole paise gives
        // exactly 0.3.
        QTest::newRow("0.1 + 0.2") << CategoryAmounts{{1, 0.1}, {2, 0.2}} << 0.3;
        // 300.03 + 400.04 + 300.03 must come to exactly 1000.10.
        QTest::newRow("1000.10 in three parts")
            << CategoryAmounts{{1, 300.03}, {2, 400.04}, {3, 300.03}} << 1000.10;
        // 68.49 + 72.22 + 26.79 must come to exactly 167.50.
        QTest::newRow("a half rupee") << CategoryAmounts{{4, 68.49}, {5, 72.22}, {6, 26.79}} << 167.50;
    }
    void feesMasterTotalAddsPaise()
    {
        QFETCH(CategoryAmounts, amounts);
        QFETCH(double, total);
        FeesMaster master;
        master.categoryAmounts = amounts;
        // Every digit: QCOMPARE on doubles would forgive the last one.
        QCOMPARE(QString::number(master.totalAmount(), 'g', 17), QString::number(total, 'g', 17));
    }

    void feesMasterKeepsCategoryOrderInStorage()
    {
        // With no id, the insert assigns one.
        const FeesMaster master{.id = std::nullopt, .name = "Order check", .feesTypeId = 1,
                                .categoryAmounts = {{13, 2000.0}, {1, 1500.0}}, .academicYearId = 1,
                                .createdAt = at(2024, 4, 1), .updatedAt = at(2024, 4, 1)};
        const qint64 id = m_db->insert(QStringLiteral("fees_master"), master.toMap());
        const Rows stored = m_db->rawQuery(QStringLiteral("SELECT * FROM fees_master WHERE id = ?"), {id});
        QCOMPARE(stored.size(), 1);
        // The stored text keeps 13 before 1, not sorted by id.
        QCOMPARE(stored.first().value(QStringLiteral("category_amounts")).toString(),
                 QStringLiteral(R"({"13":2000.0,"1":1500.0})"));
        const FeesMaster back = FeesMaster::fromMap(stored.first());
        // Reading the row back gives the id assigned by the insert.
        QCOMPARE(back.id, std::optional<qint64>(id));
        QCOMPARE(back.categoryIds(), (QList<qint64>{13, 1}));
        QCOMPARE(back.totalAmount(), 3500.0);
    }

    void schoolInfoWithUpdatedAt()
    {
        const SchoolInfo info = SchoolInfo::fromMap(samples()["school info"].written.toRow());
        const QDateTime later = at(2025, 1, 2, 3, 4, 5, 6);

        // The one-argument form changes only updated_at and copies everything else.
        const SchoolInfo stamped = info.withUpdatedAt(later);
        QCOMPARE(stamped.updatedAt, later);
        QCOMPARE(stamped.id, info.id);
        QCOMPARE(stamped.createdAt, info.createdAt);
        Values expected = info.toMap();
        // The new stamp is written with milliseconds, and no other column may differ.
        expected.set(QStringLiteral("updated_at"), QStringLiteral("2025-01-02T03:04:05.006"));
        QString diff = difference(stamped.toMap(), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));

        // The three-argument form also replaces the id and created_at, and copies the other
        // fields.
        const SchoolInfo replaced = info.withUpdatedAt(later, 1, at(2020, 1, 1));
        QCOMPARE(replaced.id, std::optional<qint64>(1));
        QCOMPARE(replaced.createdAt, at(2020, 1, 1));
        QCOMPARE(replaced.updatedAt, later);
        QCOMPARE(replaced.schoolName, info.schoolName);
        QCOMPARE(replaced.logoPath, info.logoPath);
    }
};

// A core application object is enough for these tests, so no GUI is started.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
