/*
 * Maps a student_admissions row to the StudentAdmission struct and back. The foreign ids and dates
 * are required and read through the record_fields readers, which throw RecordError naming the
 * column. The active flag goes through isOne on read and flag on write.
 */
#include "core/models/student_admission.h"

#include "core/models/record_fields.h"

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kStudentId = QStringLiteral("student_id");
const QString kRollNo = QStringLiteral("roll_no");
const QString kClassId = QStringLiteral("class_id");
const QString kSectionId = QStringLiteral("section_id");
const QString kAcademicYearId = QStringLiteral("academic_year_id");
const QString kAdmissionDate = QStringLiteral("admission_date");
const QString kIsActive = QStringLiteral("is_active");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");

}  // namespace

using namespace record_fields;

StudentAdmission StudentAdmission::fromMap(const Row& row)
{
    StudentAdmission admission;
    admission.id = optionalInt(row, kId);
    // The four ids must be stored as integers: a numeric text such as "12" throws rather than
    // being converted.
    admission.studentId = requiredInt(row, kStudentId);
    admission.rollNo = requiredText(row, kRollNo);
    admission.classId = requiredInt(row, kClassId);
    admission.sectionId = requiredInt(row, kSectionId);
    admission.academicYearId = requiredInt(row, kAcademicYearId);
    admission.admissionDate = requiredDate(row, kAdmissionDate);
    // True only for the integer 1. A stored 2, NULL, the text "1" or a missing column all read as
    // false without throwing.
    admission.isActive = isOne(row, kIsActive);
    admission.createdAt = requiredDate(row, kCreatedAt);
    admission.updatedAt = requiredDate(row, kUpdatedAt);
    return admission;
}

Values StudentAdmission::toMap() const
{
    // flag writes isActive as 1 or 0, so a stored 2 that was read as false is saved back as 0.
    return {{kId, value(id)},
            {kStudentId, studentId},
            {kRollNo, rollNo},
            {kClassId, classId},
            {kSectionId, sectionId},
            {kAcademicYearId, academicYearId},
            {kAdmissionDate, dateValue(admissionDate)},
            {kIsActive, flag(isActive)},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)}};
}

}  // namespace tessivo
