/*
 * Builds the read-only details dialog of one student row. detailLines turns the row into label and
 * text pairs, the constructor hands them with kWidth to StudentDetailsFrame, and open creates the
 * dialog and puts it on a dialog host.
 */
#include "modules/admission/widgets/student_details_dialog.h"

#include "modules/admission/widgets/student_card.h"

namespace tessivo {

StudentDetailsDialog::StudentDetailsDialog(const Row& student, QWidget* parent)
    : StudentDetailsFrame(detailLines(student), kWidth, parent)
{
}

QList<QPair<QString, QString>> StudentDetailsDialog::detailLines(const Row& student)
{
    // Every line except the name and the date of birth goes through student_row::text, so a key
    // the row lacks or holds as NULL reads "N/A".
    const auto text = [&](const char* key) { return student_row::text(student, QString::fromLatin1(key)); };
    // The name is joined from the raw first and last name values with a space between them, so it
    // does not get the "N/A" that the other lines get.
    const QString name = student.value(QStringLiteral("first_name")).toString() + QLatin1Char(' ') +
                         student.value(QStringLiteral("last_name")).toString();
    return {{QStringLiteral("Name"), name},
            {QStringLiteral("Roll No"), text("roll_no")},
            {QStringLiteral("Class"), text("class_name")},
            {QStringLiteral("Section"), text("section_name")},
            {QStringLiteral("Gender"), text("gender")},
            {QStringLiteral("Date of Birth"), student_row::day(student, QStringLiteral("date_of_birth"))},
            {QStringLiteral("Mobile"), text("mobile")},
            {QStringLiteral("Email"), text("email")},
            {QStringLiteral("Guardian Name"), text("guardian_name")},
            {QStringLiteral("Guardian Mobile"), text("guardian_mobile")},
            {QStringLiteral("Address"), text("address")}};
}

StudentDetailsDialog* StudentDetailsDialog::open(DialogHost& host, const Row& student)
{
    // The dialog is created without a parent and is then placed on the given host by openOn.
    auto* dialog = new StudentDetailsDialog(student);
    openOn(host, dialog);
    return dialog;
}

}  // namespace tessivo
