#pragma once

#include "core/database/values.h"
#include "core/models/student.h"
#include "core/models/student_admission.h"
#include "core/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tessivo {

class Clock;
class DatabaseHelper;

// What admitting a new student stored.
struct AdmittedStudent {
    qint64 studentId = 0;
    qint64 admissionId = 0;
    QString rollNo;
};

// The students and their admissions: loads, the Student rows, admission with roll numbers,
// moving and promoting admissions. Every operation is synchronous and catches its own
// failures. The writes answer a Result whose error is the user-facing text; the forms that
// answer a bool or an id are written on top of them. Every write leaves its failure's text in
// lastError() and clears it on success.
class StudentProvider : public QObject {
    Q_OBJECT

public:
    StudentProvider(DatabaseHelper& db, const Clock& clock, QObject* parent = nullptr);

    // Newest created first.
    const QList<Student>& students() const { return m_students; }
    // Newest created first.
    const QList<StudentAdmission>& admissions() const { return m_admissions; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& lastError() const { return m_lastError; }

    void loadStudents();
    // The same, answering the read's failure.
    Result<void> tryLoadStudents();
    void loadAdmissions();
    // The same, answering the read's failure.
    Result<void> tryLoadAdmissions();
    // Student rows: every column of the student, then roll_no, class_id, section_id,
    // admission_date, academic_year_id, is_active, class_name and section_name of the
    // admission. With a year: its admissions, active or not; without: the active
    // admissions of every year. Newest student first; empty on failure.
    Rows getStudentsWithAdmissionDetails(std::optional<qint64> academicYearId = std::nullopt);
    // The same rows, or the failure's text (after its console line).
    Result<Rows> readStudentsWithAdmissionDetails(std::optional<qint64> academicYearId = std::nullopt);
    // The same rows that `test` keeps, in the same order; for a search over the whole year.
    Result<Rows> readStudentsWithAdmissionDetails(std::optional<qint64> academicYearId, const RowTest& test);

    // The new id.
    Result<qint64> tryAddStudent(const Student& student);
    std::optional<qint64> addStudent(const Student& student);
    Result<void> tryUpdateStudent(const Student& student);
    bool updateStudent(const Student& student);
    // Whether some student other than `exceptStudentId` holds the e-mail, both sides trimmed
    // and lower-cased; every student of every year counts. One query, no reload.
    Result<bool> readEmailTaken(const QString& email, std::optional<qint64> exceptStudentId = std::nullopt);
    // Deletes the student's payments, admissions and the student together.
    Result<void> tryDeleteStudent(qint64 id);
    bool deleteStudent(qint64 id);
    // The reload run by the academic-year change hook.
    void refreshDataForAcademicYear();

    // Stores the admission under the next roll number of its class, section and year
    // (the caller's roll number is replaced).
    Result<void> tryAddAdmission(const StudentAdmission& admission);
    bool addAdmission(const StudentAdmission& admission);
    // A new student and its admission in one transaction: both are stored, or neither.
    // The admission's student id and roll number are filled in here.
    Result<AdmittedStudent> admitStudent(const Student& student, const StudentAdmission& admission);
    // Moves the student's active admission; keeps its roll number and year. The value is false
    // when the student has no active admission, which is no failure and leaves lastError as it was.
    Result<bool> tryUpdateAdmissionClassSection(qint64 studentId, qint64 classId, qint64 sectionId,
                                                const QDateTime& admissionDate);
    bool updateAdmissionClassSection(qint64 studentId, qint64 classId, qint64 sectionId,
                                     const QDateTime& admissionDate);
    // Closes each student's active admission and opens one in the target with consecutive
    // roll numbers, in the order given (a repeated id counts once); all or nothing.
    bool promoteStudents(const QList<qint64>& studentIds, qint64 academicYearId, qint64 classId, qint64 sectionId);

Q_SIGNALS:
    void changed();

private:
    Result<Rows> readStudentRows(std::optional<qint64> academicYearId, const RowTest* test);
    // The highest roll number of the class, section and year plus one; 1 when none is
    // stored or the reading fails. Run inside the caller's transaction.
    qint64 getNextRollNumberInTransaction(DatabaseHelper& tx, qint64 classId, qint64 sectionId, qint64 academicYearId);
    StudentAdmission insertAdmissionInTransaction(DatabaseHelper& tx, StudentAdmission admission);
    static QString friendlyDbError(const QString& error, const QString& action);
    // Keeps the failure's text for the user in lastError (or clears it on success) and answers
    // the result with that text.
    template <typename T>
    Result<T> recorded(Result<T> result, const QString& action);

    DatabaseHelper& m_db;
    const Clock& m_clock;
    QList<Student> m_students;
    QList<StudentAdmission> m_admissions;
    bool m_isLoading = false;
    std::optional<QString> m_lastError;
};

}  // namespace tessivo
