/*
 * Builds the fee page's student details card: feesDetailLines turns one student row into six label
 * and value pairs, the constructor hands them with the fixed width to StudentDetailsFrame, and
 * open creates a dialog and shows it on the given host through openOn.
 */
#include "modules/fees/widgets/fees_student_details_dialog.h"

namespace tessivo {

namespace {

// A missing or null value shows as "N/A", so the optional fields never appear blank.
QString textOrNotAvailable(const Row& row, const QString& key)
{
    const QVariant value = row.value(key);
    return value.isValid() && !value.isNull() ? value.toString() : QStringLiteral("N/A");
}

QList<QPair<QString, QString>> feesDetailLines(const Row& student)
{
    const auto text = [&](const char* key) { return student.value(QString::fromLatin1(key)).toString(); };
    const auto orNotAvailable = [&](const char* key) { return textOrNotAvailable(student, QString::fromLatin1(key)); };
    // Name and class are joined without that fallback, so a missing part leaves only the
    // separator: class "LKG" with no section shows "LKG-".
    return {{QStringLiteral("Name"), text("first_name") + QLatin1Char(' ') + text("last_name")},
            {QStringLiteral("Roll No"), orNotAvailable("roll_no")},
            {QStringLiteral("Class"), text("class_name") + QLatin1Char('-') + text("section_name")},
            {QStringLiteral("Guardian"), orNotAvailable("guardian_name")},
            {QStringLiteral("Mobile"), orNotAvailable("mobile")},
            {QStringLiteral("Guardian Mobile"), orNotAvailable("guardian_mobile")}};
}

}  // namespace

FeesStudentDetailsDialog::FeesStudentDetailsDialog(const Row& student, QWidget* parent)
    : StudentDetailsFrame(feesDetailLines(student), kWidth, parent)
{
    setObjectName(QStringLiteral("feesStudentDetailsDialog"));
}

FeesStudentDetailsDialog* FeesStudentDetailsDialog::open(DialogHost& host, const Row& student)
{
    auto* dialog = new FeesStudentDetailsDialog(student);
    openOn(host, dialog);
    return dialog;
}

}  // namespace tessivo
