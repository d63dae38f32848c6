/*
 * Checks that each update or delete of a missing id, on every provider that offers one, fails and
 * changes nothing. Each data row holds one write, aimed at id 99, wrapped as a callable over a
 * Stores bundle. Stores puts the academic, expense, payroll and fees providers over one fixture
 * database, seeds it, and loads every list. The test function builds a fresh Stores for each row
 * and snapshots the database rows and the providers' lists. It runs the write, expects one named
 * warning, and then demands a false return, no changed signal from any provider, identical lists
 * and rows, and still exactly one active academic year.
 */
#include "core/database/database_helper.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/expense_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/payroll_provider.h"
#include "support/db_dump.h"
#include "support/fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace tessivo;
using namespace tessivo::test;

// A write of an id that no row has is a failure, not a success without a row.
class TestMissingRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writeOfAMissingIdFails_data();
    void writeOfAMissingIdFails();
};

namespace {

// Every expected warning in the data rows spells this id as 99, so changing it means changing
// those texts too; the rows also assume no seeded row ever gets this id.
constexpr qint64 kMissing = 99;

// Members are built in declaration order, so fixture must stay first: db binds to fixture.db() and
// each provider takes db and the fixture clock, and reordering would hand them an unbuilt fixture.
struct Stores {
    DbFixture fixture;
    DatabaseHelper& db;
    AcademicProvider academic;
    ExpenseProvider expenses;
    PayrollProvider payroll;
    FeesProvider fees;

    Stores()
        : db(fixture.db()),
          academic(db, fixture.clock()),
          expenses(db, fixture.clock()),
          payroll(db, fixture.clock()),
          fees(db, fixture.clock())
    {
        // One fixed timestamp for the seeded rows, so the snapshots taken before and after the
        // write compare equal.
        const QString stamp = QStringLiteral("2024-06-01T09:00:00.000");
        // A stored staff member gives the payroll list something an update or delete could wrongly
        // change or drop.
        db.insert(QStringLiteral("staff"), {{QStringLiteral("staff_id"), QStringLiteral("STF001")},
                                            {QStringLiteral("name"), QStringLiteral("Asha")},
                                            {QStringLiteral("position"), QStringLiteral("Teacher")},
                                            {QStringLiteral("monthly_salary"), 20000.0},
                                            {QStringLiteral("created_at"), stamp},
                                            {QStringLiteral("updated_at"), stamp}});
        // Each list is loaded so lists() snapshots filled stores; a wrong write that touched
        // memory but not the database would then still show up.
        academic.loadAcademicYears();
        academic.loadClasses();
        academic.loadSections();
        expenses.loadExpenseCategories();
        payroll.loadStaff();
        // Type and category are inserted directly and their ids reused, since the fees master row
        // below refers to both.
        const qint64 type = db.insert(QStringLiteral("fees_types"), {{QStringLiteral("name"), QStringLiteral("Seeded type")},
                                                                     {QStringLiteral("created_at"), stamp},
                                                                     {QStringLiteral("updated_at"), stamp}});
        const qint64 category =
            db.insert(QStringLiteral("fees_categories"), {{QStringLiteral("name"), QStringLiteral("Seeded category")},
                                                          {QStringLiteral("created_at"), stamp},
                                                          {QStringLiteral("updated_at"), stamp}});
        // category_amounts is JSON keyed by the category id, e.g. {"2":1500.0} when the category
        // got id 2; the academic year is taken from activeAcademicYear(), which this constructor
        // dereferences unchecked, so the fixture data must hold an active year.
        db.insert(QStringLiteral("fees_master"),
                  {{QStringLiteral("name"), QStringLiteral("Tuition 2024")},
                   {QStringLiteral("fees_type_id"), type},
                   {QStringLiteral("category_amounts"), QStringLiteral("{\"%1\":1500.0}").arg(category)},
                   {QStringLiteral("academic_year_id"), *academic.activeAcademicYear()->id},
                   {QStringLiteral("created_at"), stamp},
                   {QStringLiteral("updated_at"), stamp}});
        // The fees rows went in through db, not through the provider, so the provider is refreshed
        // to hold them before any snapshot.
        fees.refreshFeesData();
    }

    // What the stores hold, as text.
    QStringList lists() const
    {
        // Each line carries an id and a name, and years also carry their active flag, so a
        // changed, added or dropped entry alters the list compared by the test.
        QStringList out;
        for (const AcademicYear& year : academic.academicYears())
            out << QStringLiteral("year %1 %2 %3").arg(*year.id).arg(year.yearName).arg(year.isActive);
        for (const ClassModel& schoolClass : academic.classes())
            out << QStringLiteral("class %1 %2").arg(*schoolClass.id).arg(schoolClass.name);
        for (const Section& section : academic.sections())
            out << QStringLiteral("section %1 %2").arg(*section.id).arg(section.name);
        // -1 stands for no active year, so losing the active mark changes this line.
        out << QStringLiteral("active %1").arg(academic.activeAcademicYear() ? *academic.activeAcademicYear()->id : -1);
        for (const ExpenseCategory& category : expenses.expenseCategories())
            out << QStringLiteral("category %1 %2").arg(*category.id).arg(category.name);
        for (const Staff& member : payroll.staffMembers())
            out << QStringLiteral("staff %1 %2").arg(*member.id).arg(member.name);
        for (const FeesCategory& category : fees.feesCategories())
            out << QStringLiteral("fees category %1 %2").arg(*category.id).arg(category.name);
        for (const FeesType& type : fees.feesTypes())
            out << QStringLiteral("fees type %1 %2").arg(*type.id).arg(type.name);
        for (const FeesMaster& master : fees.feesMasters())
            out << QStringLiteral("fees master %1 %2").arg(*master.id).arg(master.name);
        return out;
    }
};

using Operation = std::function<bool(Stores&)>;

}  // namespace

// Needed so QTest data columns and QFETCH can hold the std::function type.
Q_DECLARE_METATYPE(Operation)

void TestMissingRows::writeOfAMissingIdFails_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("line");
    // One timestamp shared by every record the rows build.
    const QDateTime at(QDate(2024, 6, 2), QTime(9, 0));

    ExpenseCategory category;
    category.id = kMissing;
    category.name = QStringLiteral("Transport");
    category.createdAt = category.updatedAt = at;
    QTest::newRow("update expense category")
        << Operation([category](Stores& s) { return s.expenses.updateExpenseCategory(category); })
        << "Error updating expense category: no expense category with id 99";
    QTest::newRow("delete expense category")
        << Operation([](Stores& s) { return s.expenses.deleteExpenseCategory(kMissing); })
        << "Error deleting expense category: no expense category with id 99";

    Staff member;
    member.id = kMissing;
    member.staffId = QStringLiteral("STF099");
    member.name = QStringLiteral("Bela");
    member.position = QStringLiteral("Clerk");
    member.createdAt = member.updatedAt = at;
    QTest::newRow("update staff") << Operation([member](Stores& s) { return s.payroll.updateStaff(member); })
                                  << "Error updating staff: no staff member with id 99";
    QTest::newRow("delete staff") << Operation([](Stores& s) { return s.payroll.deleteStaff(kMissing); })
                                  << "Error deleting staff: no staff member with id 99";

    // Ticked active, it would clear the mark of every stored year first.
    AcademicYear year;
    year.id = kMissing;
    year.yearName = QStringLiteral("2030-31");
    year.startDate = QDateTime(QDate(2030, 4, 1), QTime(0, 0));
    year.endDate = QDateTime(QDate(2031, 3, 31), QTime(0, 0));
    year.isActive = true;
    year.createdAt = year.updatedAt = at;
    // Academic updates return a result object; only its success flag is handed to the test.
    QTest::newRow("update academic year, active ticked")
        << Operation([year](Stores& s) { return s.academic.updateAcademicYear(year).isSuccess; })
        << "Error updating academic year: no academic year with id 99";

    ClassModel schoolClass;
    schoolClass.id = kMissing;
    schoolClass.name = QStringLiteral("Class 99");
    schoolClass.createdAt = schoolClass.updatedAt = at;
    QTest::newRow("update class")
        << Operation([schoolClass](Stores& s) { return s.academic.updateClass(schoolClass).isSuccess; })
        << "Error updating class: no class with id 99";
    QTest::newRow("delete class") << Operation([](Stores& s) { return s.academic.deleteClass(kMissing); })
                                  << "Error deleting class: no class with id 99";

    Section section;
    section.id = kMissing;
    section.name = QStringLiteral("Z");
    section.createdAt = section.updatedAt = at;
    QTest::newRow("update section")
        << Operation([section](Stores& s) { return s.academic.updateSection(section).isSuccess; })
        << "Error updating section: no section with id 99";
    QTest::newRow("delete section") << Operation([](Stores& s) { return s.academic.deleteSection(kMissing); })
                                    << "Error deleting section: no section with id 99";

    FeesCategory feesCategory;
    feesCategory.id = kMissing;
    feesCategory.name = QStringLiteral("May");
    feesCategory.createdAt = feesCategory.updatedAt = at;
    QTest::newRow("update fees category")
        << Operation([feesCategory](Stores& s) { return s.fees.updateFeesCategory(feesCategory); })
        << "Error updating fees category: no fees category with id 99";
    QTest::newRow("delete fees category")
        << Operation([](Stores& s) { return s.fees.deleteFeesCategory(kMissing); })
        << "Error deleting fees category: no fees category with id 99";

    FeesType feesType;
    feesType.id = kMissing;
    feesType.name = QStringLiteral("Transport");
    feesType.createdAt = feesType.updatedAt = at;
    QTest::newRow("update fees type") << Operation([feesType](Stores& s) { return s.fees.updateFeesType(feesType); })
                                      << "Error updating fees type: no fees type with id 99";
    QTest::newRow("delete fees type") << Operation([](Stores& s) { return s.fees.deleteFeesType(kMissing); })
                                      << "Error deleting fees type: no fees type with id 99";

    // The master is built inside the call because it copies the seeded master from the live
    // Stores, so its type, year and amounts stay valid and only the id is missing.
    QTest::newRow("update fees master")
        << Operation([at](Stores& s) {
               // first() relies on the constructor's refreshFeesData having loaded the seeded
               // master.
               FeesMaster master = s.fees.feesMasters().first();
               master.id = kMissing;
               master.name = QStringLiteral("Tuition 2030");
               master.updatedAt = at;
               return s.fees.updateFeesMaster(master);
           })
        << "Error updating fees master: no fees master with id 99";
    QTest::newRow("delete fees master") << Operation([](Stores& s) { return s.fees.deleteFeesMaster(kMissing); })
                                        << "Error deleting fees master: no fees master with id 99";
}

// Runs once per data row with a fresh Stores, so no row sees another's writes.
void TestMissingRows::writeOfAMissingIdFails()
{
    QFETCH(Operation, operation);
    QFETCH(QString, line);
    Stores s;
    // Both snapshots are taken before the spies attach and before the write, so they are the
    // baseline for the comparisons below.
    const QStringList file = dumpRows(s.fixture.paths().databaseFile());
    const QStringList lists = s.lists();
    QSignalSpy academic(&s.academic, &AcademicProvider::changed);
    QSignalSpy expenses(&s.expenses, &ExpenseProvider::changed);
    QSignalSpy payroll(&s.payroll, &PayrollProvider::changed);
    QSignalSpy fees(&s.fees, &FeesProvider::changed);

    // The warning must come out with exactly this text; any other text or none fails the row.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    QVERIFY(!operation(s));
    // A single sum over all four spies, since a write through one provider must not make any
    // provider announce a change.
    QCOMPARE(academic.count() + expenses.count() + payroll.count() + fees.count(), 0);
    QCOMPARE(s.lists(), lists);
    QCOMPARE(dumpRows(s.fixture.paths().databaseFile()), file);
    // Catches the active-ticked year row: clearing the other years' marks before finding no row
    // with id 99 would leave zero active years here.
    QCOMPARE(scalar(s.db, QStringLiteral("SELECT COUNT(*) FROM academic_years WHERE is_active = 1")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestMissingRows)
#include "tst_missing_rows.moc"
