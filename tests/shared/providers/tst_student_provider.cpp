/*
 * Tests StudentProvider: reads of students with their admissions, student writes, roll-number
 * allocation, admission moves and promotions. Each test builds a Store, which owns the fixture,
 * the provider and a spy on changed, so notifications are counted from construction onwards. Rows
 * are seeded directly through seed helpers. The provider's lists, its lastError text, its
 * notification count and the tables read back through SQL are then compared with expected values.
 * Failures are forced by a trigger from seed::failWith, by a dropped or renamed table, or by a
 * write lock held from a second SQLite connection. After a failure the tests expect the declared
 * warning, unchanged tables and lists, and a user-facing lastError.
 */
#include "shared/providers/student_provider.h"

#include "core/utils/iso_time.h"
#include "support/academic_seed.h"
#include "support/fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// The admissions table name, shared by the seed::count calls below.
const QString kAdmissions = QStringLiteral("student_admissions");

// Members are initialised in declaration order: the fixture must exist before db binds to it, and
// the spy needs the provider, so reordering these fields breaks construction.
struct Store {
    DbFixture fixture;
    DatabaseHelper& db;
    StudentProvider store;
    QSignalSpy notified;

    Store() : db(fixture.db()), store(db, fixture.clock()), notified(&store, &StudentProvider::changed) {}

    qint64 classId(const QString& name) { return idIn(QStringLiteral("classes"), name); }
    qint64 sectionId(const QString& name) { return idIn(QStringLiteral("sections"), name); }
    // The table name is spliced in with arg because a placeholder cannot bind an identifier; the
    // row name is still bound as a parameter.
    qint64 idIn(const QString& table, const QString& name)
    {
        return scalar(db, QStringLiteral("SELECT id FROM %1 WHERE name = ?").arg(table), {name}).toLongLong();
    }
    // Every admission as text, to show a failed operation left the table as it was.
    QString admissionsSnapshot()
    {
        // The inner query orders rows by id and group_concat joins each row's listed columns, so
        // two snapshots are equal only when every admission, including its updated_at, is
        // unchanged.
        return scalar(db, "SELECT group_concat(id || ':' || student_id || ':' || roll_no || ':' || class_id || ':' ||"
                          " section_id || ':' || academic_year_id || ':' || is_active || ':' || updated_at, ';')"
                          " FROM (SELECT * FROM student_admissions ORDER BY id)")
            .toString();
    }
    // Returns the rolls of one class, section and year in id order, which is the order the
    // admissions were written.
    QStringList rollsOf(qint64 classId, qint64 sectionId, qint64 yearId)
    {
        QStringList rolls;
        for (const Row& row : db.rawQuery("SELECT roll_no FROM student_admissions WHERE class_id = ? AND"
                                          " section_id = ? AND academic_year_id = ? ORDER BY id",
                                          {classId, sectionId, yearId}))
            rolls.append(row.value("roll_no").toString());
        return rolls;
    }
};

// Fills the fields the store needs; e-mail is left unset, so the row stores NULL, as checked in
// addAndUpdateStudent.
Student newStudent(const QString& firstName, const QDateTime& now)
{
    Student student;
    student.firstName = firstName;
    student.lastName = QStringLiteral("Iyer");
    student.gender = QStringLiteral("Male");
    student.dateOfBirth = QDateTime(QDate(2016, 2, 29), QTime(0, 0));
    student.guardianName = QStringLiteral("Parent");
    student.mobile = QStringLiteral("9876543210");
    student.createdAt = now;
    student.updatedAt = now;
    return student;
}

// The callers of admitStudent pass 0 as studentId; the stored row is expected to carry the new
// student's id.
StudentAdmission newAdmission(qint64 studentId, qint64 classId, qint64 sectionId, qint64 yearId, const QDateTime& now)
{
    StudentAdmission admission;
    admission.studentId = studentId;
    admission.rollNo = QStringLiteral("777");  // always replaced by the store
    admission.classId = classId;
    admission.sectionId = sectionId;
    admission.academicYearId = yearId;
    admission.admissionDate = now;
    admission.isActive = true;
    admission.createdAt = now;
    admission.updatedAt = now;
    return admission;
}

// Pads the day to two digits, so the stamps sort as text in the same order as in time, which the
// created_at DESC orderings rely on.
QString stamp(int day)
{
    return QStringLiteral("2024-01-%1T08:00:00.000").arg(day, 2, 10, QLatin1Char('0'));
}

}  // namespace

class TestStudentProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void studentRows_data();
    void studentRows();
    void loadsNotifyAndKeepTheirListsOnFailure();
    void addAndUpdateStudent();
    void friendlyMessages_data();
    void friendlyMessages();
    void deleteStudentRemovesPaymentsAndAdmissionsTogether();
    void writesLeaveTheListsAsAFreshLoad_data();
    void writesLeaveTheListsAsAFreshLoad();
    void deleteStudentFailureDeletesNothing();
    void emailTaken_data();
    void emailTaken();
    void emailCheckFailureIsNoAnswer();

    void rollNumbers_data();
    void rollNumbers();
    void addAdmissionFailureStoresNothing();
    void admitStudentStoresBothOrNeither();
    void moveAdmission_data();
    void moveAdmission();

    void promotionGivesConsecutiveRollNumbersInOrder();
    void promotionRefused_data();
    void promotionRefused();
    void promotingNobodySucceeds();
};

void TestStudentProvider::studentRows_data()
{
    QTest::addColumn<QString>("year");  // empty: no year given
    QTest::addColumn<QStringList>("expected");

    // first name : roll : class name ("null" when the class is gone) : is_active
    QTest::newRow("no year: active admissions of every year, newest student first")
        << QString() << QStringList{"Dev:004:null:1", "Chitra:001:Class 2:1", "Bala:002:Class 1:1"};
    QTest::newRow("a year: its admissions active or not, twice for two admissions")
        << "2024-25"
        << QStringList{"Dev:004:null:1", "Chitra:003:Class 1:0", "Bala:001:Class 3:0", "Bala:002:Class 1:1"};
    QTest::newRow("the later year: only the promoted student") << "2025-26" << QStringList{"Chitra:001:Class 2:1"};
}

// Each of the three data rows runs against the same seeded school: students with no admission,
// with an inactive and an active admission, with admissions in two years, and with one whose class
// is deleted.
void TestStudentProvider::studentRows()
{
    QFETCH(QString, year);
    QFETCH(QStringList, expected);

    Store s;
    // The 2024-25 year already exists in the fixture database, so its id is looked up, while
    // 2025-26 is added here.
    const qint64 y1 = scalar(s.db, "SELECT id FROM academic_years WHERE year_name = '2024-25'").toLongLong();
    const qint64 y2 = seed::year(s.db, "2025-26", "2025-04-01", false);
    const qint64 a = s.sectionId("A");
    // Asha has no admission and must appear in no result, showing the read joins admissions rather
    // than listing every student.
    seed::student(s.db, "Asha", stamp(1));  // no admission at all
    const qint64 bala = seed::student(s.db, "Bala", stamp(2));
    seed::admission(s.db, bala, "001", s.classId("Class 3"), a, y1, false);
    seed::admission(s.db, bala, "002", s.classId("Class 1"), a, y1, true);
    const qint64 chitra = seed::student(s.db, "Chitra", stamp(3));
    seed::admission(s.db, chitra, "003", s.classId("Class 1"), a, y1, false);
    seed::admission(s.db, chitra, "001", s.classId("Class 2"), a, y2, true);
    const qint64 dev = seed::student(s.db, "Dev", stamp(4));
    // The class is created, referenced by Dev's admission and then deleted, so the class lookup
    // finds nothing: class_name comes back invalid, prints as "null", and Dev is still listed.
    const qint64 gone = seed::named(s.db, "classes", "Class 40");
    seed::admission(s.db, dev, "004", gone, a, y1, true);
    s.db.execute("DELETE FROM classes WHERE id = ?", {gone});

    // With no year only active admissions of every year are read; with a year, all of that year's
    // admissions, active or not.
    const Rows rows = s.store.getStudentsWithAdmissionDetails(
        year.isEmpty() ? std::nullopt : std::optional<qint64>(year == QLatin1String("2024-25") ? y1 : y2));
    QStringList got;
    for (const Row& row : rows) {
        got.append(QStringList{row.value("first_name").toString(), row.value("roll_no").toString(),
                               row.value("class_name").isValid() ? row.value("class_name").toString() : "null",
                               row.value("is_active").toString()}
                       .join(':'));
    }
    QCOMPARE(got, expected);

    // In each data row the first row belongs to the newest listed student, used to check that id
    // is the student's own.
    const Row& first = rows.first();
    // The student's id, not the admission's.
    QCOMPARE(first.value("id").toLongLong(),
             scalar(s.db, "SELECT id FROM students WHERE first_name = ?", {first.value("first_name")}).toLongLong());
    QCOMPARE(first.value("section_name").toString(), QStringLiteral("A"));
    // Both key lists are sorted, so the comparison checks the set of columns and ignores their
    // order.
    QStringList keys = first.keys();
    QStringList wanted{"id",         "first_name", "last_name",  "gender",        "date_of_birth",    "mobile",
                       "email",      "guardian_name", "guardian_mobile", "address", "pincode",        "photo_path",
                       "created_at", "updated_at", "roll_no",    "class_id",      "section_id",       "admission_date",
                       "academic_year_id", "is_active", "class_name", "section_name"};
    keys.sort();
    wanted.sort();
    QCOMPARE(keys, wanted);

    // With a test: the same rows in the same order, only those it keeps; it sees the named
    // columns alone (a name the rows lack is absent) and every row once.
    QStringList seen;
    // The test lists the columns its probe may see and rejects roll 001, so the kept rows are the
    // plain read minus those.
    const RowTest test{{"roll_no", "class_name", "no_such_column"}, [&](const Row& probe) {
                           seen.append(probe.keys().join(','));
                           return probe.value("roll_no").toString() != QLatin1String("001");
                       }};
    const Result<Rows> kept = s.store.readStudentsWithAdmissionDetails(
        year.isEmpty() ? std::nullopt : std::optional<qint64>(year == QLatin1String("2024-25") ? y1 : y2), test);
    // An empty error means the read succeeded.
    QVERIFY(kept.error().isEmpty());
    Rows wantedRows;
    for (const Row& row : rows) {
        if (row.value("roll_no").toString() != QLatin1String("001"))
            wantedRows.append(row);
    }
    QCOMPARE(kept.valueOr({}), wantedRows);
    // One probe per unfiltered row, each carrying only the two named columns that exist.
    QCOMPARE(seen, QStringList(rows.size(), QStringLiteral("class_name,roll_no")));
    // Neither read emits changed.
    QCOMPARE(s.notified.size(), 0);
}

void TestStudentProvider::loadsNotifyAndKeepTheirListsOnFailure()
{
    Store s;
    const qint64 older = seed::student(s.db, "Older", stamp(1));
    const qint64 newer = seed::student(s.db, "Newer", stamp(2));
    seed::admission(s.db, older, "001", 1, 1, 1);
    QList<bool> loadingAtNotice;
    // Records isLoading at each notice, so the expected lists fix how many notices each load gives
    // and whether the flag is set at each one.
    connect(&s.store, &StudentProvider::changed, this, [&] { loadingAtNotice.append(s.store.isLoading()); });

    s.store.loadStudents();
    s.store.loadAdmissions();
    QCOMPARE(loadingAtNotice, (QList<bool>{true, false, false}));
    QCOMPARE(s.store.students().size(), 2);
    QCOMPARE(s.store.students().first().id, std::optional<qint64>(newer));
    QCOMPARE(s.store.admissions().size(), 1);

    s.db.execute("DROP TABLE student_admissions");
    s.db.execute("DROP TABLE students");
    QTest::ignoreMessage(QtWarningMsg, "Error loading students: no such table: students");
    s.store.loadStudents();
    QTest::ignoreMessage(QtWarningMsg, "Error loading admissions: no such table: student_admissions");
    s.store.loadAdmissions();
    QCOMPARE(loadingAtNotice, (QList<bool>{true, false, false, true, false}));
    // Failed loads keep the lists from the earlier successful loads, and lastError stays empty, so
    // loads do not set it.
    QCOMPARE(s.store.students().size(), 2);
    QCOMPARE(s.store.admissions().size(), 1);
    QVERIFY(!s.store.lastError());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error getting students with admission details: "));
    // The same failure reaches callers in two shapes: the plain read gives an empty list, while
    // the Result read keeps SQLite's text.
    QVERIFY(s.store.getStudentsWithAdmissionDetails().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error getting students with admission details: "));
    const Result<Rows> kept =
        s.store.readStudentsWithAdmissionDetails(1, RowTest{{"first_name"}, [](const Row&) { return true; }});
    QVERIFY(kept.error().contains(QStringLiteral("no such table")));
}

void TestStudentProvider::addAndUpdateStudent()
{
    Store s;
    seed::student(s.db, "Stored", stamp(1));
    s.store.loadStudents();
    // Clearing the spy limits the counts below to this test's writes.
    s.notified.clear();

    const auto id = s.store.addStudent(newStudent("Kiran", s.fixture.clock().now()));
    QVERIFY(id);
    // The returned id heads the list, since the new student's creation time is later than the
    // seeded one.
    QCOMPARE(s.store.students().first().id, id);
    QCOMPARE(scalar(s.db, "SELECT mobile FROM students WHERE id = ?", {*id}).toString(), QStringLiteral("9876543210"));
    QVERIFY(scalar(s.db, "SELECT email FROM students WHERE id = ?", {*id}).isNull());
    QCOMPARE(s.notified.size(), 1);

    Student changed = s.store.students().first();
    changed.lastName = QStringLiteral("Menon");
    // Updating a listed student patches its entry and emits one notice, bringing the count to 2.
    QVERIFY(s.store.updateStudent(changed));
    QCOMPARE(s.store.students().first().lastName, QStringLiteral("Menon"));
    QCOMPARE(s.notified.size(), 2);

    // A student outside the loaded list is still written, without a notification.
    const qint64 unloaded = seed::student(s.db, "Unloaded", stamp(3));
    Student other = newStudent("Renamed", s.fixture.clock().now());
    other.id = unloaded;
    QVERIFY(s.store.updateStudent(other));
    QCOMPARE(scalar(s.db, "SELECT first_name FROM students WHERE id = ?", {unloaded}).toString(),
             QStringLiteral("Renamed"));
    // Still 2: writing an unlisted student emits nothing.
    QCOMPARE(s.notified.size(), 2);
    QVERIFY(!s.store.lastError());
}

void TestStudentProvider::friendlyMessages_data()
{
    QTest::addColumn<QString>("failure");  // a trigger's message, or "drop" / "lock" for a real fault
    QTest::addColumn<QString>("expected");

    // The column name is taken from after the table name and dot of the SQLite message.
    QTest::newRow("NOT NULL with a column") << "NOT NULL constraint failed: students.first_name"
                                            << "Some required information is missing (first_name). Please fill all "
                                               "required fields and try again.";
    QTest::newRow("NOT NULL without a column") << "NOT NULL constraint failed"
                                               << "Some required information is missing (field). Please fill all "
                                                  "required fields and try again.";
    // A "(unknown)" name after the colon is treated as no name, so the generic word "field" is
    // used.
    QTest::newRow("NOT NULL followed by no name") << "NOT NULL constraint failed: (unknown)"
                                                  << "Some required information is missing (field). Please fill all "
                                                     "required fields and try again.";
    QTest::newRow("UNIQUE") << "UNIQUE constraint failed: students.email"
                            << "Duplicate data detected. Please check if the student or roll number already exists.";
    QTest::newRow("a locked file") << "lock" << "Database is busy. Please try again in a moment.";
    QTest::newRow("a missing table") << "drop" << "Database is not fully initialized. Please restart the app.";
    // Any message not matched above is shown in full after "Details:".
    QTest::newRow("anything else") << "disk I/O error"
                                   << "Unexpected error while adding student. Details: disk I/O error";
}

void TestStudentProvider::friendlyMessages()
{
    QFETCH(QString, failure);
    QFETCH(QString, expected);

    Store s;
    s.store.loadStudents();
    s.notified.clear();
    // Stays null except in the lock case, so the cleanup after the call runs only when a second
    // connection was opened.
    sqlite3* other = nullptr;
    if (failure == QLatin1String("drop")) {
        s.db.execute("DROP TABLE students");
    } else if (failure == QLatin1String("lock")) {
        // A second connection holds the write lock, as another program would.
        QCOMPARE(sqlite3_open(QFile::encodeName(s.db.path()).constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, so the provider's insert meets a busy
        // database.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
        // Installs a trigger on the given event that aborts with the given text, standing in for
        // any SQLite message.
        seed::failWith(s.db, "BEFORE INSERT ON students", failure);
    }

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error adding student: "));
    QVERIFY(!s.store.addStudent(newStudent("Kiran", s.fixture.clock().now())));
    // Releases the lock and closes the second connection before the remaining checks.
    if (other) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    QCOMPARE(s.store.lastError().value_or(QString()), expected);
    // A failed add leaves the list empty and emits nothing.
    QVERIFY(s.store.students().isEmpty());
    QCOMPARE(s.notified.size(), 0);
}

void TestStudentProvider::deleteStudentRemovesPaymentsAndAdmissionsTogether()
{
    Store s;
    const qint64 y2 = seed::year(s.db, "2025-26", "2025-04-01", false);
    const qint64 gone = seed::student(s.db, "Gone", stamp(1));
    const qint64 kept = seed::student(s.db, "Kept", stamp(2));
    // Gone has admissions and payments in two years and Kept one of each, so the counts show only
    // Gone's rows went, across years.
    seed::admission(s.db, gone, "001", 1, 1, 1, false);
    seed::admission(s.db, gone, "001", 1, 1, y2, true);
    seed::admission(s.db, kept, "002", 1, 1, 1, true);
    seed::payment(s.db, gone, 1, "RCP001_CAT1");
    seed::payment(s.db, gone, y2, "RCP002_CAT1");
    seed::payment(s.db, kept, 1, "RCP003_CAT1");
    s.store.loadStudents();
    s.store.loadAdmissions();
    s.notified.clear();

    QVERIFY(s.store.deleteStudent(gone));
    QCOMPARE(seed::count(s.db, "students"), 1);
    QCOMPARE(seed::count(s.db, kAdmissions, QStringLiteral("student_id = %1").arg(gone)), 0);
    QCOMPARE(seed::count(s.db, "fees_collections", QStringLiteral("student_id = %1").arg(gone)), 0);
    QCOMPARE(seed::count(s.db, kAdmissions), 1);
    QCOMPARE(seed::count(s.db, "fees_collections"), 1);
    QCOMPARE(s.store.students().size(), 1);
    QCOMPARE(s.store.students().first().id, std::optional<qint64>(kept));
    QCOMPARE(s.store.admissions().size(), 1);
    // The delete patches both lists and emits a single notice.
    QCOMPARE(s.notified.size(), 1);
}

void TestStudentProvider::writesLeaveTheListsAsAFreshLoad_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("add a student") << "add student";
    QTest::newRow("admit a student") << "admit";
    QTest::newRow("add an admission") << "add admission";
    QTest::newRow("move an admission") << "move";
    QTest::newRow("update a student") << "update";
    QTest::newRow("change a creation time") << "created";
    QTest::newRow("delete a student") << "delete";
}

// The store patches its lists after its own writes instead of loading them again: they must
// read as a fresh load would, in its order. The stored rows include one created after the
// clock's now, as an imported file or a clock set back leaves them.
void TestStudentProvider::writesLeaveTheListsAsAFreshLoad()
{
    QFETCH(QString, write);
    Store s;
    const QDateTime now = s.fixture.clock().now();
    const qint64 older = seed::student(s.db, "Older", stamp(1));
    const qint64 imported = seed::student(s.db, "Imported", QStringLiteral("2025-01-01T08:00:00.000"));
    // Same shares Older's creation time, so their order falls to the id DESC tie-break: Same, with
    // the higher id, comes first.
    const qint64 same = seed::student(s.db, "Same", stamp(1));
    seed::admission(s.db, older, "001", 1, 1, 1);
    const qint64 importedAdmission = seed::admission(s.db, imported, "002", 1, 1, 1);
    seed::admission(s.db, same, "003", 1, 1, 1);
    // Gives Imported's admission a creation time later than the clock's now, so the admission list
    // has a row that must stay ahead of the new ones.
    s.db.rawQuery("UPDATE student_admissions SET created_at = '2025-01-01T08:00:00.000' WHERE id = ?",
                  {importedAdmission});
    // A payment for Imported makes the delete case also remove a fee row.
    seed::payment(s.db, imported, 1, "RCP001_CAT1");
    s.store.loadStudents();
    s.store.loadAdmissions();
    // Returns a copy of the listed student with that id; the ids passed are seeded students, all
    // loaded above.
    const auto listed = [&](const qint64 id) {
        return *std::find_if(s.store.students().cbegin(), s.store.students().cend(),
                             [&](const Student& student) { return student.id == id; });
    };

    bool written = false;
    if (write == "add student") {
        written = s.store.addStudent(newStudent("Kiran", now)).has_value();
    } else if (write == "admit") {
        // studentId is 0 because the new student has no id yet.
        written = s.store.admitStudent(newStudent("Kiran", now), newAdmission(0, 1, 1, 1, now)).isOk();
    } else if (write == "add admission") {
        written = s.store.addAdmission(newAdmission(older, 1, 1, 1, now));
    } else if (write == "move") {
        // Moves Older's active admission to Class 2 / B, changing a row that is in the loaded
        // admission list.
        written = s.store.updateAdmissionClassSection(older, s.classId("Class 2"), s.sectionId("B"), now);
    } else if (write == "update") {
        Student changed = listed(same);
        changed.mobile = QStringLiteral("9000000000");
        written = s.store.updateStudent(changed);
    } else if (write == "created") {
        // Now later than every other: the student moves to the head, as a load would put it.
        Student changed = listed(older);
        changed.createdAt = QDateTime(QDate(2025, 2, 1), QTime(9, 0));
        written = s.store.updateStudent(changed);
    } else {
        written = s.store.deleteStudent(imported);
    }
    QVERIFY(written);

    const auto studentRows = [](const QList<Student>& students) {
        Rows rows;
        for (const Student& student : students)
            rows.append(student.toMap().toRow());
        return rows;
    };
    const auto admissionRows = [](const QList<StudentAdmission>& admissions) {
        Rows rows;
        for (const StudentAdmission& admission : admissions)
            rows.append(admission.toMap().toRow());
        return rows;
    };
    QList<Student> freshStudents;
    // Rebuilds both lists in a load's order, created_at DESC then id DESC; comparing through
    // toMap().toRow() checks every field, not just ids and order.
    for (const Row& row : s.db.rawQuery("SELECT * FROM students ORDER BY created_at DESC, id DESC"))
        freshStudents.append(Student::fromMap(row));
    QList<StudentAdmission> freshAdmissions;
    for (const Row& row : s.db.rawQuery("SELECT * FROM student_admissions ORDER BY created_at DESC, id DESC"))
        freshAdmissions.append(StudentAdmission::fromMap(row));
    QCOMPARE(studentRows(s.store.students()), studentRows(freshStudents));
    QCOMPARE(admissionRows(s.store.admissions()), admissionRows(freshAdmissions));
}

void TestStudentProvider::deleteStudentFailureDeletesNothing()
{
    Store s;
    const qint64 id = seed::student(s.db, "Stays", stamp(1));
    seed::admission(s.db, id, "001", 1, 1, 1);
    seed::payment(s.db, id, 1, "RCP001_CAT1");
    s.store.loadStudents();
    s.store.loadAdmissions();
    s.notified.clear();
    // The last of the three deletions fails, after the payments and admissions went.
    seed::failWith(s.db, "BEFORE DELETE ON students", "disk I/O error");

    QTest::ignoreMessage(QtWarningMsg, "Error deleting student: disk I/O error");
    // The transaction rolls back, so the payment and admission deletes that ran before the failing
    // one are undone too, as the counts of 1 show.
    QVERIFY(!s.store.deleteStudent(id));
    QCOMPARE(seed::count(s.db, "students"), 1);
    QCOMPARE(seed::count(s.db, kAdmissions), 1);
    QCOMPARE(seed::count(s.db, "fees_collections"), 1);
    QCOMPARE(s.store.students().size(), 1);
    QCOMPARE(s.store.admissions().size(), 1);
    // The user text names the operation and keeps SQLite's message after "Details:".
    QCOMPARE(s.store.lastError().value_or(QString()),
             QStringLiteral("Unexpected error while deleting student. Details: disk I/O error"));
    QCOMPARE(s.notified.size(), 0);
}

void TestStudentProvider::emailTaken_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("exceptStored");  // the student holding the address is the one edited
    QTest::addColumn<bool>("taken");

    QTest::newRow("same address") << "asha@school.in" << false << true;
    // Leading and trailing blanks and letter case are ignored on the given value.
    QTest::newRow("other case and blanks") << "  ASHA@School.IN\t" << false << true;
    // Blanks are ignored on the stored value too, since Old's address is stored with spaces around
    // it.
    QTest::newRow("stored with blanks around it") << "old@school.in" << false << true;
    // The student passed as except is left out, so editing a student who keeps their own address
    // is not refused.
    QTest::newRow("the edited student's own") << "asha@school.in" << true << false;
    QTest::newRow("nobody's") << "new@school.in" << false << false;
    // A value that is only part of a stored address does not match: the whole value is compared,
    // not a substring.
    QTest::newRow("a part of one") << "sha@school.in" << false << false;
}

void TestStudentProvider::emailTaken()
{
    QFETCH(QString, email);
    QFETCH(bool, exceptStored);
    QFETCH(bool, taken);

    Store s;
    const qint64 asha = seed::student(s.db, "Asha", stamp(1));
    const qint64 old = seed::student(s.db, "Old", stamp(2));
    // NoMail keeps a NULL e-mail, which must never count as taken.
    seed::student(s.db, "NoMail", stamp(3));
    s.db.execute(QStringLiteral("UPDATE students SET email = 'Asha@School.in' WHERE id = %1").arg(asha));
    s.db.execute(QStringLiteral("UPDATE students SET email = ' old@school.in ' WHERE id = %1").arg(old));
    const std::optional<qint64> except = exceptStored ? std::optional<qint64>(asha) : std::nullopt;

    const Result<bool> answer = s.store.readEmailTaken(email, except);
    QVERIFY(answer.isOk());
    QCOMPARE(answer.value(), taken);
    // The check is a read and emits nothing.
    QCOMPARE(s.notified.size(), 0);
}

void TestStudentProvider::emailCheckFailureIsNoAnswer()
{
    Store s;
    // Renaming the table makes the query fail, so the answer must be a failure rather than a false
    // "not taken".
    s.db.execute(QStringLiteral("ALTER TABLE students RENAME TO students_gone"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error checking e-mail: no such table: students"));
    const Result<bool> answer = s.store.readEmailTaken(QStringLiteral("asha@school.in"));
    QVERIFY(!answer.isOk());
    QVERIFY(answer.error().startsWith(QStringLiteral("no such table: students")));
}

void TestStudentProvider::rollNumbers_data()
{
    QTest::addColumn<QStringList>("stored");  // "roll|active" in the class, section and year
    QTest::addColumn<QStringList>("others");  // rolls of other classes, sections or years
    QTest::addColumn<QStringList>("given");

    // A roll in another class, section or year is ignored, so the first admission gets 001 and the
    // next 002.
    QTest::newRow("the first admission gets 001") << QStringList{} << QStringList{"050"} << QStringList{"001", "002"};
    // The highest stored roll is compared as a number, 997 over 042, so numbering goes 998, 999,
    // 1000, 1001 and keeps three-digit padding until a fourth digit is needed.
    QTest::newRow("compared as numbers: 998, 999, 1000, 1001")
        << QStringList{"997|1", "042|1"} << QStringList{} << QStringList{"998", "999", "1000", "1001"};
    // As text "999" would sort above "1000"; compared as numbers the highest is 1000, giving 1001.
    QTest::newRow("four digits stored beside three") << QStringList{"1000|1", "999|1"} << QStringList{}
                                                     << QStringList{"1001"};
    // The inactive 005 is still the highest roll, so the next rolls are 006 and 007.
    QTest::newRow("an inactive admission still counts") << QStringList{"005|0", "002|1"} << QStringList{}
                                                        << QStringList{"006", "007"};
}

void TestStudentProvider::rollNumbers()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, others);
    QFETCH(QStringList, given);

    Store s;
    const qint64 cls = s.classId("Class 5");
    const qint64 sec = s.sectionId("B");
    const qint64 pupil = seed::student(s.db, "Pupil");
    for (const QString& entry : stored)
        seed::admission(s.db, pupil, entry.section('|', 0, 0), cls, sec, 1, entry.endsWith("|1"));
    // Each roll is written three times, each time with one of class, section or year changed, so
    // none of them share the target class, section and year.
    for (const QString& roll : others) {
        seed::admission(s.db, pupil, roll, s.classId("Class 6"), sec, 1);
        seed::admission(s.db, pupil, roll, cls, s.sectionId("C"), 1);
        seed::admission(s.db, pupil, roll, cls, sec, seed::year(s.db, "2030-31", "2030-04-01", false));
    }
    s.store.loadAdmissions();
    s.notified.clear();

    QStringList expectedRolls;
    for (const QString& entry : stored)
        expectedRolls.append(entry.section('|', 0, 0));
    for (const QString& roll : given) {
        // The placeholder roll 777 is ignored, and each new admission takes the next roll after
        // every roll already in that class, section and year.
        QVERIFY(s.store.addAdmission(newAdmission(pupil, cls, sec, 1, s.fixture.clock().now())));
        expectedRolls.append(roll);
        // The new admission heads the list and carries the id just inserted.
        QCOMPARE(s.store.admissions().first().rollNo, roll);
        QCOMPARE(s.store.admissions().first().id,
                 std::optional<qint64>(scalar(s.db, "SELECT MAX(id) FROM student_admissions").toLongLong()));
    }
    QCOMPARE(s.rollsOf(cls, sec, 1), expectedRolls);
    // Each successful add emits exactly one notice.
    QCOMPARE(s.notified.size(), given.size());
    QVERIFY(!s.store.lastError());
}

void TestStudentProvider::addAdmissionFailureStoresNothing()
{
    Store s;
    const qint64 pupil = seed::student(s.db, "Pupil");
    s.store.loadAdmissions();
    s.notified.clear();
    seed::failWith(s.db, "BEFORE INSERT ON student_admissions", "disk I/O error");

    QTest::ignoreMessage(QtWarningMsg, "Error adding admission: disk I/O error");
    // The trigger makes the insert fail, so no row is stored and the list stays empty.
    QVERIFY(!s.store.addAdmission(newAdmission(pupil, 1, 1, 1, s.fixture.clock().now())));
    QCOMPARE(seed::count(s.db, kAdmissions), 0);
    QVERIFY(s.store.admissions().isEmpty());
    QCOMPARE(s.store.lastError().value_or(QString()),
             QStringLiteral("Unexpected error while adding admission. Details: disk I/O error"));
    QCOMPARE(s.notified.size(), 0);
}

void TestStudentProvider::admitStudentStoresBothOrNeither()
{
    Store s;
    const qint64 cls = s.classId("Class 1");
    const qint64 sec = s.sectionId("A");
    const qint64 earlier = seed::student(s.db, "Earlier");
    // Earlier holds roll 041 in the same class, section and year, so the admitted student must get
    // 042.
    seed::admission(s.db, earlier, "041", cls, sec, 1);
    const QDateTime now = s.fixture.clock().now();

    // A successful admission returns the new student's id, the new admission's id and its roll.
    const auto admitted = s.store.admitStudent(newStudent("Meera", now), newAdmission(0, cls, sec, 1, now));
    QVERIFY(admitted);
    QCOMPARE(admitted->rollNo, QStringLiteral("042"));
    QCOMPARE(scalar(s.db, "SELECT first_name FROM students WHERE id = ?", {admitted->studentId}).toString(),
             QStringLiteral("Meera"));
    QCOMPARE(scalar(s.db, "SELECT student_id || ':' || roll_no FROM student_admissions WHERE id = ?",
                    {admitted->admissionId})
                 .toString(),
             QStringLiteral("%1:042").arg(admitted->studentId));
    QCOMPARE(s.store.students().first().id, std::optional<qint64>(admitted->studentId));
    QCOMPARE(s.store.admissions().first().studentId, admitted->studentId);
    QCOMPARE(s.notified.size(), 1);

    // This trigger fails the admission insert after the student insert, so a student row written
    // first must be rolled back with it.
    seed::failWith(s.db, "BEFORE INSERT ON student_admissions", "UNIQUE constraint failed: student_admissions.roll_no");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error admitting student: UNIQUE constraint failed"));
    QVERIFY(!s.store.admitStudent(newStudent("Neel", now), newAdmission(0, cls, sec, 1, now)));
    // Two students remain, Earlier and Meera; no row for Neel survives the rollback.
    QCOMPARE(seed::count(s.db, "students"), 2);
    QCOMPARE(seed::count(s.db, "students", "first_name = 'Neel'"), 0);
    QCOMPARE(s.store.students().size(), 1);
    QCOMPARE(s.store.admissions().size(), 1);
    QCOMPARE(s.store.lastError().value_or(QString()),
             QStringLiteral("Duplicate data detected. Please check if the student or roll number already exists."));
    // The failed admission adds no notice to the one from the success.
    QCOMPARE(s.notified.size(), 1);
}

void TestStudentProvider::moveAdmission_data()
{
    QTest::addColumn<QString>("target");  // class/section
    QTest::addColumn<bool>("activeAdmission");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("lastError");

    QTest::newRow("the active admission moves and keeps its roll number")
        << "Class 2/B" << true << true << QString();
    QTest::newRow("no active admission: nothing changes") << "Class 2/B" << false << false << QString();
    // Other already holds roll 005 in Class 3 / A, and the move keeps the roll, so it collides.
    QTest::newRow("the roll number is taken in the target")
        << "Class 3/A" << true << false
        << "Duplicate data detected. Please check if the student or roll number already exists.";
}

void TestStudentProvider::moveAdmission()
{
    QFETCH(QString, target);
    QFETCH(bool, activeAdmission);
    QFETCH(bool, moved);
    QFETCH(QString, lastError);

    Store s;
    const qint64 pupil = seed::student(s.db, "Pupil");
    const qint64 other = seed::student(s.db, "Other");
    seed::admission(s.db, pupil, "005", s.classId("Class 1"), s.sectionId("A"), 1, activeAdmission);
    seed::admission(s.db, other, "005", s.classId("Class 3"), s.sectionId("A"), 1);
    const QString before = s.admissionsSnapshot();
    // Fixes the clock so the move's updated_at is known, while the date passed to the call becomes
    // the admission date.
    s.fixture.clock().set(QDateTime(QDate(2024, 8, 1), QTime(9, 15)));
    const QStringList parts = target.split('/');
    const QDateTime date(QDate(2024, 7, 20), QTime(0, 0));

    // The warning is declared only for the duplicate case; ignoreMessage also fails the test if
    // the declared warning is never written.
    if (!lastError.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error updating admission class/section: UNIQUE"));
    QCOMPARE(s.store.updateAdmissionClassSection(pupil, s.classId(parts[0]), s.sectionId(parts[1]), date), moved);
    QCOMPARE(s.store.lastError().value_or(QString()), lastError);
    if (moved) {
        const Row row = s.db.rawQuery("SELECT * FROM student_admissions WHERE student_id = ?", {pupil}).first();
        QCOMPARE(row.value("class_id").toLongLong(), s.classId("Class 2"));
        QCOMPARE(row.value("section_id").toLongLong(), s.sectionId("B"));
        QCOMPARE(row.value("roll_no").toString(), QStringLiteral("005"));
        QCOMPARE(row.value("admission_date").toString(), QStringLiteral("2024-07-20T00:00:00.000"));
        QCOMPARE(row.value("updated_at").toString(), QStringLiteral("2024-08-01T09:15:00.000"));
        // The provider reloads its admission list after the move, so it holds both stored rows
        // although none were loaded before.
        QCOMPARE(s.store.admissions().size(), 2);  // reloaded
        // At least one notice, since the reload may add its own notices to the move's.
        QVERIFY(s.notified.size() >= 1);
    } else {
        QCOMPARE(s.admissionsSnapshot(), before);
        QCOMPARE(s.notified.size(), 0);
    }
}

namespace {

// Years 2023-24, 2024-25 (the default row, start "2024-04-01"), 2025-26 and a year that
// starts at the very moment 2024-25 does, written in the long form. Students a, b, c in
// Class 1 / A of 2024-25; d already in Class 3 / A of 2025-26; e without any admission;
// Class 2 / A of 2025-26 holds 003 and 007.
struct PromotionSchool {
    Store s;
    QMap<QString, qint64> years;
    QMap<QString, qint64> students;

    PromotionSchool()
    {
        years["2024-25"] = scalar(s.db, "SELECT id FROM academic_years WHERE year_name = '2024-25'").toLongLong();
        years["2023-24"] = seed::year(s.db, "2023-24", "2023-04-01", false);
        years["2025-26"] = seed::year(s.db, "2025-26", "2025-04-01", false);
        // This year starts at the same moment as 2024-25 but is written with a time part, so the
        // store must compare moments rather than text to see it is not later.
        years["same start"] = seed::year(s.db, "2024-25 B", "2024-04-01T00:00:00.000", false);
        // An id with no year row behind it.
        years["missing"] = 999;
        int day = 1;
        // Each student is stamped one day after the last, so their creation order follows the
        // list.
        for (const QString& name : QStringList{"a", "b", "c", "d", "e", "y", "z"})
            students[name] = seed::student(s.db, name, stamp(day++));
        int roll = 1;
        for (const QString& name : QStringList{"a", "b", "c"}) {
            seed::admission(s.db, students[name], QStringLiteral("00%1").arg(roll++), s.classId("Class 1"),
                            s.sectionId("A"), years["2024-25"]);
        }
        seed::admission(s.db, students["d"], "001", s.classId("Class 3"), s.sectionId("A"), years["2025-26"]);
        // Y's roll 007 is inactive but still counts when the next roll in the target is chosen.
        seed::admission(s.db, students["y"], "007", s.classId("Class 2"), s.sectionId("A"), years["2025-26"], false);
        seed::admission(s.db, students["z"], "003", s.classId("Class 2"), s.sectionId("A"), years["2025-26"]);
    }
    QList<qint64> ids(const QStringList& names)
    {
        QList<qint64> result;
        for (const QString& name : names)
            result.append(students[name]);
        return result;
    }
};

}  // namespace

void TestStudentProvider::promotionGivesConsecutiveRollNumbersInOrder()
{
    PromotionSchool school;
    Store& s = school.s;
    s.store.loadAdmissions();
    s.notified.clear();
    // The promotion time is taken from this clock for new admission dates, creation times and the
    // closing updated_at.
    s.fixture.clock().set(QDateTime(QDate(2025, 4, 2), QTime(11, 0)));
    const qint64 target = school.years["2025-26"];
    const qint64 cls = s.classId("Class 2");
    const qint64 sec = s.sectionId("A");

    // c before a; a repeated counts once; e has no admission to close but is admitted.
    QVERIFY(s.store.promoteStudents(school.ids({"c", "a", "b", "a", "e"}), target, cls, sec));

    QStringList got;
    for (const Row& row : s.db.rawQuery("SELECT st.first_name, sa.roll_no, sa.admission_date, sa.created_at"
                                        " FROM student_admissions sa JOIN students st ON st.id = sa.student_id"
                                        " WHERE sa.academic_year_id = ? AND sa.class_id = ? AND sa.section_id = ?"
                                        " AND sa.is_active = 1 AND st.first_name != 'z' ORDER BY sa.id",
                                        {target, cls, sec})) {
        QCOMPARE(row.value("admission_date").toString(), QStringLiteral("2025-04-02T11:00:00.000"));
        QCOMPARE(row.value("created_at").toString(), QStringLiteral("2025-04-02T11:00:00.000"));
        got.append(row.value("first_name").toString() + ':' + row.value("roll_no").toString());
    }
    // The highest roll in the target is y's inactive 007, so rolls follow from 008 in the given
    // order: c 008, a 009, b 010 and e 011.
    QCOMPARE(got, (QStringList{"c:008", "a:009", "b:010", "e:011"}));
    // a, b and c had active admissions in 2024-25; all three are closed, stamped with the
    // promotion time.
    QCOMPARE(seed::count(s.db, kAdmissions, QStringLiteral("academic_year_id = %1 AND is_active = 1")
                                                .arg(school.years["2024-25"])),
             0);
    QCOMPARE(seed::count(s.db, kAdmissions, QStringLiteral("academic_year_id = %1 AND is_active = 0 AND "
                                                           "updated_at = '2025-04-02T11:00:00.000'")
                                                .arg(school.years["2024-25"])),
             3);
    // The store's lists stay as they were, and nothing is announced.
    QCOMPARE(s.store.admissions().size(), 6);
    // The promotion emits no notice and leaves the loaded admission list untouched.
    QCOMPARE(s.notified.size(), 0);
    QVERIFY(!s.store.lastError());
}

void TestStudentProvider::promotionRefused_data()
{
    QTest::addColumn<QStringList>("students");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("toClass");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("failingInsert");  // the student whose new admission fails to be written

    QTest::newRow("the same class and section, even in a later year")
        << QStringList{"a"} << "2025-26" << "Class 1" << "Student cannot be promoted to the same class and section"
        << QString();
    // d is already in 2025-26, so the whole promotion is refused and a is not promoted either.
    QTest::newRow("one student already in the target year")
        << QStringList{"a", "d"} << "2025-26" << "Class 4" << "Student cannot be promoted to the same academic year"
        << QString();
    QTest::newRow("a target year that starts earlier")
        << QStringList{"a"} << "2023-24" << "Class 2" << "Students can only be promoted to future academic years"
        << QString();
    QTest::newRow("a target year that starts at the same moment, written otherwise")
        << QStringList{"b", "a"} << "same start" << "Class 2"
        << "Students can only be promoted to future academic years" << QString();
    QTest::newRow("a target year that does not exist")
        << QStringList{"a"} << "missing" << "Class 2" << "Target academic year not found" << QString();
    // The trigger fires only for b's new admission; c and a are written before it and rolled back
    // with it.
    QTest::newRow("the last write fails: the students before it are not promoted either")
        << QStringList{"c", "a", "b"} << "2025-26" << "Class 2" << "disk I/O error" << "b";
}

void TestStudentProvider::promotionRefused()
{
    QFETCH(QStringList, students);
    QFETCH(QString, year);
    QFETCH(QString, toClass);
    QFETCH(QString, message);
    QFETCH(QString, failingInsert);

    PromotionSchool school;
    Store& s = school.s;
    const QString before = s.admissionsSnapshot();
    if (!failingInsert.isEmpty()) {
        seed::failWith(s.db,
                       QStringLiteral("BEFORE INSERT ON student_admissions WHEN NEW.student_id = %1")
                           .arg(school.students[failingInsert]),
                       message);
    }

    // Refusals and database failures are logged the same way, and lastError puts the same message
    // after "Details:".
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Error promoting students: " + message));
    QVERIFY(!s.store.promoteStudents(school.ids(students), school.years[year], s.classId(toClass), s.sectionId("A")));
    // The snapshot shows that no admission was added or closed.
    QCOMPARE(s.admissionsSnapshot(), before);
    QCOMPARE(s.store.lastError().value_or(QString()),
             QStringLiteral("Unexpected error while promoting students. Details: ") + message);
}

void TestStudentProvider::promotingNobodySucceeds()
{
    PromotionSchool school;
    Store& s = school.s;
    const QString before = s.admissionsSnapshot();
    // An empty list of students succeeds and writes nothing.
    QVERIFY(s.store.promoteStudents({}, school.years["2025-26"], s.classId("Class 2"), s.sectionId("A")));
    QCOMPARE(s.admissionsSnapshot(), before);
}

// Generates a main without a GUI application; the moc include is needed for the Q_OBJECT class in
// this .cpp.
QTEST_GUILESS_MAIN(TestStudentProvider)
#include "tst_student_provider.moc"
