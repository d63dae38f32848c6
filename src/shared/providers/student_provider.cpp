/*
 * Holds the students and admissions lists in memory and writes them through the database helper,
 * emitting changed after each change a view must see. Each write runs inside attempt, which writes
 * a console line and turns an exception into a failed Result; recorded then stores a user-facing
 * text in m_lastError, or clears it on success. After a successful write the lists are patched in
 * place, by placeInLoadOrder or removal, keeping the order a reload would give. Admissions take
 * roll numbers after the highest one stored for the same class, section and year, read inside the
 * writing transaction; promotion deactivates each student's active admission and adds a new one.
 */
#include "shared/providers/student_provider.h"

#include "core/database/database_helper.h"
#include "core/models/record_fields.h"
#include "core/platform/clock.h"
#include "core/utils/iso_time.h"
#include "shared/providers/store_failure.h"

#include <QDebug>
#include <QSet>

#include <limits>

namespace tessivo {

using store_failure::attempt;
using store_failure::fail;

namespace {

const QString kStudents = QStringLiteral("students");
const QString kAdmissions = QStringLiteral("student_admissions");

// Each admission of a student gives its own row; a student with none still gives one row whose
// admission, class and section columns are null.
const QString kStudentRowsSql = QStringLiteral(
    "SELECT s.*, sa.roll_no, sa.class_id, sa.section_id, sa.admission_date, sa.academic_year_id, sa.is_active,"
    " c.name as class_name, sec.name as section_name"
    " FROM students s"
    " LEFT JOIN student_admissions sa ON s.id = sa.student_id"
    " LEFT JOIN classes c ON sa.class_id = c.id"
    " LEFT JOIN sections sec ON sa.section_id = sec.id");

QString paddedRollNumber(qint64 number)
{
    // Pads to at least three digits: 7 becomes "007", while 1234 stays "1234" because
    // rightJustified does not truncate by default.
    return QString::number(number).rightJustified(3, QLatin1Char('0'));
}

template <typename R>
QList<R> recordsOf(const Rows& rows)
{
    // Keeps the rows' order, so the SQL ORDER BY becomes the list's order.
    QList<R> records;
    records.reserve(rows.size());
    for (const Row& row : rows)
        records.append(R::fromMap(row));
    return records;
}

// Puts a written record where a fresh load would list it: newest created first, equal
// creation times newest id first. A clock set back, or a row imported with a later creation
// time, would otherwise leave a stored record out of the loads' order.
template <typename R>
void placeInLoadOrder(QList<R>& records, const R& record)
{
    // True for an entry a load lists before the record. With entries created at 10, 8 (id 3) and
    // 5, a record created at 8 with id 4 passes 10 only and lands before id 3: 10, 8 id 4, 8 id 3,
    // 5. A record without id counts as id 0 and goes after the entries of its time.
    const auto later = [&](const R& listed) {
        return listed.createdAt > record.createdAt ||
               (listed.createdAt == record.createdAt && listed.id.value_or(0) > record.id.value_or(0));
    };
    // The list must already be in load order for the first entry that is not later to be the right
    // slot.
    records.insert(std::find_if_not(records.cbegin(), records.cend(), later), record);
}

}  // namespace

StudentProvider::StudentProvider(DatabaseHelper& db, const Clock& clock, QObject* parent)
    : QObject(parent), m_db(db), m_clock(clock)
{
}

QString StudentProvider::friendlyDbError(const QString& error, const QString& action)
{
    return store_failure::friendlyText(error, action);
}

template <typename T>
Result<T> StudentProvider::recorded(Result<T> result, const QString& action)
{
    // On failure the friendly text replaces the raw error in the answer as well as in m_lastError,
    // so callers can show it as it stands.
    if (result) {
        m_lastError.reset();
        return result;
    }
    m_lastError = friendlyDbError(result.error(), action);
    return Result<T>::failure(*m_lastError);
}

// ---- students ----

void StudentProvider::loadStudents()
{
    tryLoadStudents();
}

Result<void> StudentProvider::tryLoadStudents()
{
    // Set and announced before the read so a view can show progress; it is cleared and announced
    // again on both outcomes.
    m_isLoading = true;
    Q_EMIT changed();
    const Result<void> read = attempt(QStringLiteral("Error loading students: "), [&] {
        // Equal creation times fall back to insertion order, newest first.
        m_students = recordsOf<Student>(
            m_db.rawQuery(QStringLiteral("SELECT * FROM students ORDER BY created_at DESC, id DESC")));
        // Cleared only on success; a failed load keeps the earlier error and the earlier list.
        m_lastError.reset();
    });
    m_isLoading = false;
    Q_EMIT changed();
    return read;
}

void StudentProvider::loadAdmissions()
{
    tryLoadAdmissions();
}

Result<void> StudentProvider::tryLoadAdmissions()
{
    const Result<void> read = attempt(QStringLiteral("Error loading admissions: "), [&] {
        m_admissions = recordsOf<StudentAdmission>(
            m_db.rawQuery(QStringLiteral("SELECT * FROM student_admissions ORDER BY created_at DESC, id DESC")));
    });
    // A failed read announces nothing and keeps m_lastError, unlike tryLoadStudents, which
    // notifies either way.
    if (!read)
        return read;
    m_lastError.reset();
    Q_EMIT changed();
    return read;
}

Rows StudentProvider::getStudentsWithAdmissionDetails(std::optional<qint64> academicYearId)
{
    // A failed read gives an empty list; the Result overloads tell a failure apart from no rows.
    return readStudentsWithAdmissionDetails(academicYearId).valueOr({});
}

Result<Rows> StudentProvider::readStudentsWithAdmissionDetails(std::optional<qint64> academicYearId)
{
    return readStudentRows(academicYearId, nullptr);
}

Result<Rows> StudentProvider::readStudentsWithAdmissionDetails(std::optional<qint64> academicYearId,
                                                               const RowTest& test)
{
    return readStudentRows(academicYearId, &test);
}

Result<Rows> StudentProvider::readStudentRows(std::optional<qint64> academicYearId, const RowTest* test)
{
    const auto read = [&](const QString& sql, const QVariantList& args) {
        // Only the overload given a RowTest passes one to rawQuery; without it the plain query is
        // run.
        return test ? m_db.rawQuery(sql, args, *test) : m_db.rawQuery(sql, args);
    };
    return attempt(QStringLiteral("Error getting students with admission details: "), [&] {
        // With a year every admission of that year is listed, active or not; without one only
        // active admissions are.
        if (academicYearId) {
            return read(
                kStudentRowsSql + QStringLiteral(" WHERE sa.academic_year_id = ? ORDER BY s.created_at DESC, s.id DESC"),
                {*academicYearId});
        }
        return read(kStudentRowsSql + QStringLiteral(" WHERE sa.is_active = 1 ORDER BY s.created_at DESC, s.id DESC"),
                    {});
    });
}

Result<qint64> StudentProvider::tryAddStudent(const Student& student)
{
    Student saved = student;
    const Result<qint64> added = recorded(attempt(QStringLiteral("Error adding student: "),
                                                  [&] {
                                                      Student row = student;
                                                      // The id is cleared so the database assigns one; the
                                                      // cached copy then takes that id.
                                                      row.id.reset();
                                                      return m_db.insert(kStudents, row.toMap());
                                                  }),
                                          QStringLiteral("adding student"));
    if (!added)
        return added;
    saved.id = added.value();
    // The cached student is the caller's record with its new id, placed where a reload would list
    // it.
    placeInLoadOrder(m_students, saved);
    Q_EMIT changed();
    return added;
}

std::optional<qint64> StudentProvider::addStudent(const Student& student)
{
    const Result<qint64> added = tryAddStudent(student);
    return added ? std::optional(added.value()) : std::nullopt;
}

Result<void> StudentProvider::tryUpdateStudent(const Student& student)
{
    const Result<void> updated = recorded(attempt(QStringLiteral("Error updating student: "),
                                                  [&] {
                                                      // fail throws inside attempt, so a record without id
                                                      // is answered with a failed Result before any write.
                                                      if (!student.id)
                                                          fail(QStringLiteral("the student has no id"));
                                                      m_db.update(kStudents, student.toMap(), QStringLiteral("id = ?"),
                                                                  {*student.id});
                                                  }),
                                          QStringLiteral("updating student"));
    if (!updated)
        return updated;
    const auto found = std::find_if(m_students.cbegin(), m_students.cend(),
                                    [&](const Student& s) { return s.id == student.id; });
    // A student missing from the cached list is still written, but the list stays as it is and no
    // signal is sent.
    if (found != m_students.cend()) {
        // A changed creation time moves the student, as a reload would.
        m_students.erase(found);
        placeInLoadOrder(m_students, student);
        Q_EMIT changed();
    }
    return updated;
}

bool StudentProvider::updateStudent(const Student& student)
{
    return tryUpdateStudent(student).isOk();
}

Result<bool> StudentProvider::readEmailTaken(const QString& email, std::optional<qint64> exceptStudentId)
{
    return attempt(QStringLiteral("Error checking e-mail: "), [&] {
        // trim() with the white space a typed address may carry, not only blanks.
        const Rows rows = m_db.rawQuery(
            QStringLiteral("SELECT COUNT(*) AS count FROM students WHERE email IS NOT NULL"
                           " AND lower(trim(email, char(32, 9, 10, 11, 12, 13))) = ? AND (? IS NULL OR id <> ?)"),
            {email.trimmed().toLower(), record_fields::value(exceptStudentId), record_fields::value(exceptStudentId)});
        // An empty result counts as not taken.
        return !rows.isEmpty() && record_fields::requiredInt(rows.first(), QStringLiteral("count")) > 0;
    });
}

Result<void> StudentProvider::tryDeleteStudent(qint64 id)
{
    const Result<void> deleted = recorded(attempt(QStringLiteral("Error deleting student: "),
                                                  [&] {
                                                      // Fee collections and admissions are removed before
                                                      // the student, all in one transaction.
                                                      m_db.transaction([&](DatabaseHelper& tx) {
                                                          tx.remove(QStringLiteral("fees_collections"),
                                                                    QStringLiteral("student_id = ?"), {id});
                                                          tx.remove(kAdmissions, QStringLiteral("student_id = ?"), {id});
                                                          tx.remove(kStudents, QStringLiteral("id = ?"), {id});
                                                      });
                                                  }),
                                          QStringLiteral("deleting student"));
    if (!deleted)
        return deleted;
    // The caches drop the student and that student's admissions only after the transaction
    // returned.
    m_students.removeIf([id](const Student& s) { return s.id == id; });
    m_admissions.removeIf([id](const StudentAdmission& a) { return a.studentId == id; });
    Q_EMIT changed();
    return deleted;
}

bool StudentProvider::deleteStudent(qint64 id)
{
    return tryDeleteStudent(id).isOk();
}

void StudentProvider::refreshDataForAcademicYear()
{
    // Rereads only the students; the cached admissions are left as they are.
    loadStudents();
    Q_EMIT changed();
}

// ---- admissions, roll numbers and promotion ----

qint64 StudentProvider::getNextRollNumberInTransaction(DatabaseHelper& tx, qint64 classId, qint64 sectionId,
                                                       qint64 academicYearId)
{
    // The next number follows the highest one in that class, section and year, compared as
    // numbers: stored "007", "012" and "9" give 13.
    return attempt(QStringLiteral("Error getting next roll number in transaction: "), [&]() -> qint64 {
        // Compared as numbers: as text "999" would sort after "1000".
        const Rows rows = tx.rawQuery(QStringLiteral("SELECT roll_no FROM student_admissions"
                                                     " WHERE class_id = ? AND section_id = ? AND academic_year_id = ?"
                                                     " ORDER BY CAST(roll_no AS INTEGER) DESC LIMIT 1"),
                                      {classId, sectionId, academicYearId});
        if (rows.isEmpty())
            return 1;
        const QString highest = rows.first().value(QStringLiteral("roll_no")).toString();
        bool ok = false;
        const qint64 number = highest.toLongLong(&ok);
        // The largest qint64 is refused because adding one would overflow; text that does not
        // parse, such as "A12", is refused too.
        if (!ok || number == std::numeric_limits<qint64>::max())
            fail(QStringLiteral("the roll number \"%1\" is not a number").arg(highest));
        return number + 1;
    }).valueOr(1);
}

StudentAdmission StudentProvider::insertAdmissionInTransaction(DatabaseHelper& tx, StudentAdmission admission)
{
    // The caller's rollNo is replaced by the next padded number, and any id it carried is dropped
    // so the insert assigns one.
    admission.rollNo = paddedRollNumber(
        getNextRollNumberInTransaction(tx, admission.classId, admission.sectionId, admission.academicYearId));
    admission.id.reset();
    admission.id = tx.insert(kAdmissions, admission.toMap());
    return admission;
}

Result<void> StudentProvider::tryAddAdmission(const StudentAdmission& admission)
{
    StudentAdmission saved;
    const Result<void> added = recorded(attempt(QStringLiteral("Error adding admission: "),
                                                [&] {
                                                    // The roll number is read and used within the same
                                                    // transaction as the insert.
                                                    saved = m_db.transaction([&](DatabaseHelper& tx) {
                                                        return insertAdmissionInTransaction(tx, admission);
                                                    });
                                                }),
                                        QStringLiteral("adding admission"));
    if (!added)
        return added;
    placeInLoadOrder(m_admissions, saved);
    Q_EMIT changed();
    return added;
}

bool StudentProvider::addAdmission(const StudentAdmission& admission)
{
    return tryAddAdmission(admission).isOk();
}

Result<AdmittedStudent> StudentProvider::admitStudent(const Student& student, const StudentAdmission& admission)
{
    Student savedStudent = student;
    StudentAdmission savedAdmission;
    const Result<void> admitted = recorded(attempt(QStringLiteral("Error admitting student: "),
                                                   [&] {
                                                       // Both inserts go through one transaction call, and
                                                       // the caches are patched only after it returned.
                                                       m_db.transaction([&](DatabaseHelper& tx) {
                                                           Student row = student;
                                                           row.id.reset();
                                                           savedStudent.id = tx.insert(kStudents, row.toMap());
                                                           StudentAdmission forStudent = admission;
                                                           // Ties the admission to the student id just
                                                           // assigned.
                                                           forStudent.studentId = *savedStudent.id;
                                                           savedAdmission = insertAdmissionInTransaction(tx, forStudent);
                                                       });
                                                   }),
                                           QStringLiteral("admitting student"));
    if (!admitted)
        return Result<AdmittedStudent>::failure(admitted.error());
    placeInLoadOrder(m_students, savedStudent);
    placeInLoadOrder(m_admissions, savedAdmission);
    Q_EMIT changed();
    return Result<AdmittedStudent>::ok({*savedStudent.id, *savedAdmission.id, savedAdmission.rollNo});
}

Result<bool> StudentProvider::tryUpdateAdmissionClassSection(qint64 studentId, qint64 classId, qint64 sectionId,
                                                             const QDateTime& admissionDate)
{
    const Result<int> moved = attempt(QStringLiteral("Error updating admission class/section: "), [&] {
        // Moves only the active admission; the count of rows changed tells below whether there was
        // one.
        return m_db.update(kAdmissions,
                           {{QStringLiteral("class_id"), classId},
                            {QStringLiteral("section_id"), sectionId},
                            {QStringLiteral("admission_date"), iso_time::format(admissionDate)},
                            {QStringLiteral("updated_at"), iso_time::format(m_clock.now())}},
                           QStringLiteral("student_id = ? AND is_active = 1"), {studentId});
    });
    if (!moved)
        return recorded(Result<bool>::failure(moved.error()), QStringLiteral("updating admission"));
    // No admission to move is no failure: lastError stays as it was.
    if (moved.value() == 0) {
        qDebug().noquote() << QStringLiteral("No active admission found for student %1").arg(studentId);
        return Result<bool>::ok(false);
    }
    // The cached admissions are reread from the database rather than patched.
    loadAdmissions();
    Q_EMIT changed();
    qDebug().noquote() << QStringLiteral("Successfully updated class/section for student %1").arg(studentId);
    return recorded(Result<bool>::ok(true), QStringLiteral("updating admission"));
}

bool StudentProvider::updateAdmissionClassSection(qint64 studentId, qint64 classId, qint64 sectionId,
                                                  const QDateTime& admissionDate)
{
    // A failure and a student without active admission both give false.
    return tryUpdateAdmissionClassSection(studentId, classId, sectionId, admissionDate).valueOr(false);
}

bool StudentProvider::promoteStudents(const QList<qint64>& studentIds, qint64 academicYearId, qint64 classId,
                                      qint64 sectionId)
{
    // Duplicate ids are dropped, first occurrence kept, so no student is deactivated and admitted
    // twice and the roll numbers stay consecutive.
    QList<qint64> ids;
    QSet<qint64> seen;
    for (qint64 id : studentIds) {
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }

    const Result<void> promoted = attempt(QStringLiteral("Error promoting students: "), [&] {
        // Checks and writes share one transaction, so nothing can change between them.
        m_db.transaction([&](DatabaseHelper& tx) {
            const Rows target = tx.rawQuery(QStringLiteral("SELECT * FROM academic_years WHERE id = ?"), {academicYearId});
            if (target.isEmpty())
                fail(QStringLiteral("Target academic year not found"));
            // Parsed, so "2024-04-01" and "2024-04-01T00:00:00.000" are the same start.
            const QDateTime targetStart = record_fields::requiredDate(target.first(), QStringLiteral("start_date"));

            for (qint64 id : ids) {
                const Rows active = tx.rawQuery(
                    QStringLiteral("SELECT * FROM student_admissions WHERE student_id = ? AND is_active = 1"), {id});
                if (active.isEmpty())
                    continue;
                const StudentAdmission current = StudentAdmission::fromMap(active.first());
                // Each check throws through fail, so one refused student refuses the whole batch
                // before any write.
                if (current.classId == classId && current.sectionId == sectionId)
                    fail(QStringLiteral("Student cannot be promoted to the same class and section"));
                if (current.academicYearId == academicYearId)
                    fail(QStringLiteral("Student cannot be promoted to the same academic year"));
                const Rows from = tx.rawQuery(QStringLiteral("SELECT * FROM academic_years WHERE id = ?"),
                                              {current.academicYearId});
                // The target must start strictly after the student's current year, so an equal
                // start is refused; a current year whose row is missing skips this test.
                if (!from.isEmpty() &&
                    !(targetStart > record_fields::requiredDate(from.first(), QStringLiteral("start_date"))))
                    fail(QStringLiteral("Students can only be promoted to future academic years"));
            }

            // One number is read for the batch, then counted up: with "012" the highest, three
            // students get "013", "014" and "015" in the order of ids.
            qint64 rollNumber = getNextRollNumberInTransaction(tx, classId, sectionId, academicYearId);
            const QString now = iso_time::format(m_clock.now());
            for (qint64 id : ids) {
                // The previous admission is deactivated before the new active one is added, so the
                // new row is the student's only active one written here.
                tx.update(kAdmissions, {{QStringLiteral("is_active"), 0}, {QStringLiteral("updated_at"), now}},
                          QStringLiteral("student_id = ? AND is_active = 1"), {id});
                tx.insert(kAdmissions, {{QStringLiteral("student_id"), id},
                                        {QStringLiteral("roll_no"), paddedRollNumber(rollNumber)},
                                        {QStringLiteral("class_id"), classId},
                                        {QStringLiteral("section_id"), sectionId},
                                        {QStringLiteral("academic_year_id"), academicYearId},
                                        {QStringLiteral("admission_date"), now},
                                        {QStringLiteral("is_active"), 1},
                                        {QStringLiteral("created_at"), now},
                                        {QStringLiteral("updated_at"), now}});
                ++rollNumber;
            }
        });
    });
    // recorded sets or clears m_lastError; the caches are not patched and no changed is sent here.
    if (!recorded(promoted, QStringLiteral("promoting students")))
        return false;
    qDebug().noquote() << QStringLiteral("Successfully promoted %1 students").arg(ids.size());
    return true;
}

}  // namespace tessivo
