/*
 * Turns a payroll map and a staff map into a SalarySlip, and lays that slip out as one A4 portrait
 * page. of() reads every field once: missing text falls back to "N/A", and the gross is derived
 * when it is not stored. page() then only prints those copied fields, and documentName() builds
 * the suggested file name from the name and the period.
 */
#include "core/services/salary_slip.h"

#include "core/utils/file_names.h"
#include "core/utils/number_format.h"
#include "core/utils/payslip_values.h"
#include "core/utils/period_choices.h"

#include <QStringList>

#include <initializer_list>

namespace tessivo {

namespace {

// The fallback for missing text. documentName() compares the name against this same value, so a
// change here affects both.
const QString kNotAvailable = QStringLiteral("N/A");

bool present(const std::optional<QString>& text)
{
    // An address made only of blanks counts as absent, so no empty address lines print.
    return text && !text->trimmed().isEmpty();
}

// The first of the keys the map holds a value under, as text; "N/A" when none.
QString firstText(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    // Keys are tried in the given order, so "employee_id" wins over "staff_id" when the map holds
    // both.
    for (const char* key : keys) {
        if (payslip_values::has(map, QString::fromLatin1(key)))
            return map.value(QString::fromLatin1(key)).toString();
    }
    return kNotAvailable;
}

QString amount(double value)
{
    return number_format::twoDecimals(value);
}

}  // namespace

Result<SalarySlip> SalarySlip::of(int month, const QVariantMap& payroll, const QVariantMap& staff, int year,
                                  const std::optional<SchoolInfo>& school)
{
    // The month is checked before monthName is asked for its name; 13 gives a failure and no slip.
    if (month < 1 || month > 12)
        return Result<SalarySlip>::failure(QStringLiteral("The month must be 1 to 12, not %1").arg(month));
    using payslip_values::has;
    SalarySlip slip;
    slip.schoolName = school ? school->schoolName : QStringLiteral("KESTROVA SYSTEM");
    if (school && present(school->address))
        slip.address = school->address;
    // An empty contact line leaves the optional unset, so page() prints no contact line and no gap
    // before it.
    if (school && !school->contactLine().isEmpty())
        slip.contactLine = school->contactLine();
    slip.period = period_choices::monthName(month) + QLatin1Char(' ') + QString::number(year);

    // When either name part is held, only the parts that are not empty are joined with one blank,
    // so a first name alone gives no trailing blank. Only when neither key is held does "name", or
    // "N/A", apply.
    if (has(staff, QStringLiteral("first_name")) || has(staff, QStringLiteral("last_name"))) {
        QStringList parts;
        for (const char* key : {"first_name", "last_name"}) {
            const QString part = payslip_values::text(staff, QString::fromLatin1(key), QString());
            if (!part.isEmpty())
                parts << part;
        }
        slip.name = parts.join(QLatin1Char(' '));
    } else {
        slip.name = firstText(staff, {"name"});
    }
    slip.employeeId = firstText(staff, {"employee_id", "staff_id"});
    slip.department = firstText(staff, {"department"});
    slip.designation = firstText(staff, {"designation", "position"});

    using payslip_values::amount;
    slip.basic = amount(payroll, QStringLiteral("basic_salary"));
    slip.allowances = amount(payroll, QStringLiteral("allowances"));
    slip.overtime = amount(payroll, QStringLiteral("overtime"));
    const std::optional<double> gross = payslip_values::number(payroll.value(QStringLiteral("gross_salary")));
    // A stored gross is kept as it stands, even when it differs from its parts; otherwise it is
    // their sum. For example, basic 20000, allowances 3000, overtime 500 and no gross give 23500.
    // Net is read as stored, not computed from gross and deductions.
    slip.gross = gross ? *gross : slip.basic + slip.allowances + slip.overtime;
    slip.deductions = amount(payroll, QStringLiteral("deductions"));
    slip.net = amount(payroll, QStringLiteral("net_salary"));
    return Result<SalarySlip>::ok(slip);
}

QString SalarySlip::documentName() const
{
    // Only a name that fell back to "N/A" drops the name part, giving "Payslip_" + the safe period
    // + ".pdf".
    const QString staff = name == kNotAvailable ? QString() : file_names::safe(name, true) + QLatin1Char('_');
    return QStringLiteral("Payslip_") + staff + file_names::safe(period) + QStringLiteral(".pdf");
}

PlacedPage SalarySlip::page(qreal marginPt) const
{
    // The builder wraps to the printable width of an A4 portrait page with this margin in points,
    // and finish() gets the printable height to place the stacked blocks.
    const QRectF printable = a4Portrait(marginPt).paintRect(QPageLayout::Point);
    DocumentBuilder doc(printable.width());

    TextStyle school = TextStyle::of(24, true, Qt::AlignHCenter);
    school.color = QColor(0x15, 0x65, 0xC0);
    doc.text(schoolName, school);
    if (address) {
        doc.gap(8);
        // An address typed on several lines prints on as many.
        for (const QString& line : address->split(QLatin1Char('\n')))
            doc.text(line.trimmed(), TextStyle::of(12, false, Qt::AlignHCenter));
    }
    if (contactLine) {
        doc.gap(4);
        doc.text(*contactLine, TextStyle::of(12, false, Qt::AlignHCenter));
    }
    doc.gap(8);
    doc.text(QStringLiteral("SALARY SLIP"), TextStyle::of(18, true, Qt::AlignHCenter));
    doc.text(QStringLiteral("For the month of ") + period, TextStyle::of(14, false, Qt::AlignHCenter));
    doc.gap(30);

    const TextStyle regular;
    doc.beginBox({16, 1, QColor(Qt::black), 0, QColor()});
    doc.text(QStringLiteral("Employee Details"), TextStyle::of(16, true));
    doc.gap(10);
    doc.columns({QStringLiteral("Name: ") + name, QStringLiteral("Employee ID: ") + employeeId}, regular);
    doc.gap(5);
    doc.columns({QStringLiteral("Department: ") + department, QStringLiteral("Designation: ") + designation}, regular);
    doc.endBox();
    doc.gap(20);

    doc.beginBox({16, 1, QColor(Qt::black), 0, QColor()});
    doc.text(QStringLiteral("Salary Details"), TextStyle::of(16, true));
    doc.gap(10);
    doc.pair(QStringLiteral("Basic Salary:"), amount(basic), regular);
    doc.gap(5);
    doc.pair(QStringLiteral("Allowances:"), amount(allowances), regular);
    doc.gap(5);
    doc.pair(QStringLiteral("Overtime:"), amount(overtime), regular);
    // The rules set the gross apart from its parts and the net apart from the deductions; only the
    // net line is bold.
    doc.rule(1, 16);
    doc.pair(QStringLiteral("Gross Salary:"), amount(gross), regular);
    doc.gap(10);
    doc.pair(QStringLiteral("Deductions:"), amount(deductions), regular);
    doc.rule(2, 16);
    doc.pair(QStringLiteral("Net Salary:"), amount(net), TextStyle::of(12, true));
    doc.endBox();
    doc.gap(40);
    doc.text(QStringLiteral("This is a computer-generated document and does not require a signature."),
             TextStyle::of(10, false, Qt::AlignHCenter, true));
    return doc.finish(printable.height());
}

}  // namespace tessivo
