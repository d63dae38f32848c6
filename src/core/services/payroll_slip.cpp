/*
 * Turns a stored payroll row and the school's details into a one-page payslip. PayrollSlip::of
 * copies and formats the row's fields and works out the gross salary as basic plus allowances,
 * while the net salary is taken as stored. documentName builds the PDF's file name from the row.
 * page() lays the slip out top to bottom with DocumentBuilder on an A4 page with 20-point margins:
 * a school box, a title band, an employee box, the salary table, a status box, and the footer
 * pushed to the foot of the printable area.
 */
#include "core/services/payroll_slip.h"

#include "core/utils/file_names.h"
#include "core/utils/number_format.h"
#include "core/utils/payslip_values.h"

#include <QPair>

#include <algorithm>

namespace tessivo {

namespace {

constexpr qreal kMarginPt = 20;
const QColor kDarkBlue{0x15, 0x65, 0xC0};
const QColor kLightBlue{0xE3, 0xF2, 0xFD};
const QColor kBoxGrey{0xF5, 0xF5, 0xF5};
const QColor kLineGrey{0xBD, 0xBD, 0xBD};
const QColor kBorderGrey{0xE0, 0xE0, 0xE0};
const QColor kFooterGrey{0x75, 0x75, 0x75};

TextStyle style(int size, bool bold = false, const QColor& color = QColor(Qt::black),
                Qt::Alignment align = Qt::AlignLeft)
{
    TextStyle text;
    text.sizePt = size;
    text.bold = bold;
    text.color = color;
    text.align = align;
    return text;
}

// Unset, empty and whitespace-only texts all count as absent.
bool present(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

QString amount(double value)
{
    return number_format::twoDecimals(value);
}

// The footer's lines, placed wherever `doc` stands.
void footer(DocumentBuilder& doc, const QString& generatedAt)
{
    // page() places the footer twice, once on a separate builder only to learn its height.
    doc.rule(1, 1, kLineGrey);
    doc.gap(15);
    doc.text(QStringLiteral("Generated on: ") + generatedAt, style(10, false, kFooterGrey, Qt::AlignHCenter));
    doc.gap(5);
    doc.text(QStringLiteral("This is a computer-generated payroll slip."),
             style(10, false, kFooterGrey, Qt::AlignHCenter));
    doc.gap(15);
}

}  // namespace

PayrollSlip PayrollSlip::of(const Row& payroll, const std::optional<SchoolInfo>& school, const QDateTime& now)
{
    using payslip_values::amount;
    using payslip_values::text;
    PayrollSlip slip;
    // Without school details the slip carries a placeholder name and no address or contact line.
    slip.schoolName = school ? school->schoolName : QStringLiteral("My School");
    if (school && present(school->address))
        slip.address = school->address;
    if (school)
        slip.contactLine = school->contactLine();

    slip.employeeName = text(payroll, QStringLiteral("name"), QString());
    slip.position = text(payroll, QStringLiteral("position"), QString());
    slip.staffCode = text(payroll, QStringLiteral("staff_display_id"), QString());
    slip.payPeriod = payslip_values::monthName(payroll.value(QStringLiteral("month"))) + QLatin1Char(' ') +
                     text(payroll, QStringLiteral("year"), QString());
    slip.basic = amount(payroll, QStringLiteral("basic_salary"));
    slip.allowances = amount(payroll, QStringLiteral("allowances"));
    // Gross is worked out here; net is the row's stored value, not gross less deductions.
    slip.gross = slip.basic + slip.allowances;
    slip.deductions = amount(payroll, QStringLiteral("deductions"));
    slip.net = amount(payroll, QStringLiteral("net_salary"));
    const QString status = text(payroll, QStringLiteral("status"), QString());
    slip.status = status.toUpper();
    // Only a stored "paid", in exactly that case, marks the slip paid and picks the green status
    // colours; any other status takes the orange ones.
    slip.paid = status == QLatin1String("paid");
    const QString day = payslip_values::day(payroll, QStringLiteral("payment_date"), QString());
    // An empty payment date leaves paymentDate unset, and the status box then has no date line.
    if (!day.isEmpty())
        slip.paymentDate = day;
    slip.generatedAt = now.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return slip;
}

QString PayrollSlip::documentName(const Row& payroll)
{
    return QStringLiteral("Payroll_") + file_names::safe(payroll.value(QStringLiteral("name")).toString(), true) +
           QLatin1Char('_') + payslip_values::monthName(payroll.value(QStringLiteral("month"))) + QLatin1Char('_') +
           file_names::safe(payroll.value(QStringLiteral("year")).toString()) + QStringLiteral(".pdf");
}

QPageLayout PayrollSlip::layout()
{
    return a4Portrait(kMarginPt);
}

PlacedPage PayrollSlip::page() const
{
    // The A4 page less its margins, in points; the builder's column is its width.
    const QRectF printable = layout().paintRect(QPageLayout::Point);
    DocumentBuilder doc(printable.width());

    // The school.
    doc.beginBox({20, 1, kBorderGrey, 8, QColor()});
    doc.text(schoolName, style(24, true, kDarkBlue, Qt::AlignHCenter));
    doc.gap(8);
    // An address typed on several lines prints on as many.
    if (address) {
        for (const QString& line : address->split(QLatin1Char('\n')))
            doc.text(line.trimmed(), style(12, false, Qt::black, Qt::AlignHCenter));
    }
    doc.gap(4);
    doc.text(contactLine, style(12, false, Qt::black, Qt::AlignHCenter));
    doc.endBox();
    doc.gap(30);

    // A centred title on a light-blue rounded box without a border, with 20 points of padding at
    // its sides and 10 above and below.
    doc.band(QStringLiteral("PAYROLL SLIP"), style(20, true, kDarkBlue), {0, 0, QColor(), 8, kLightBlue}, 20, 10);
    doc.gap(30);

    // The employee.
    doc.beginBox({15, 0, QColor(), 8, kBoxGrey});
    doc.text(QStringLiteral("EMPLOYEE INFORMATION"), style(14, true, kDarkBlue));
    doc.gap(10);
    const TextStyle label = style(12, true);
    const TextStyle value = style(12);
    const QList<QPair<QString, QString>> lines{{QStringLiteral("Employee Name:"), employeeName},
                                              {QStringLiteral("Position:"), position},
                                              {QStringLiteral("Staff ID:"), staffCode},
                                              {QStringLiteral("Pay Period:"), payPeriod}};
    // 5 points between pairs, none before the first.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            doc.gap(5);
        doc.pair(lines.at(i).first, label, lines.at(i).second, value);
    }
    doc.endBox();
    doc.gap(20);

    // The salary components; the net salary is the stored one.
    doc.table({{QStringLiteral("SALARY COMPONENT"), QStringLiteral("AMOUNT (\u20B9)"), style(12, true, Qt::white),
                kDarkBlue, 10},
               {QStringLiteral("Basic Salary"), amount(basic), style(12), QColor(0xFA, 0xFA, 0xFA), 10},
               {QStringLiteral("Allowances"), amount(allowances), style(12), QColor(), 10},
               {QStringLiteral("Gross Salary"), amount(gross), style(12, true), QColor(0xE8, 0xF5, 0xE9), 10},
               {QStringLiteral("Deductions"), amount(deductions), style(12), QColor(0xFF, 0xEB, 0xEE), 10},
               {QStringLiteral("NET SALARY"), amount(net), style(14, true, Qt::white), kDarkBlue, 12}},
              1, kLineGrey);
    doc.gap(20);

    // The status.
    const QColor fill = paid ? QColor(0xE8, 0xF5, 0xE9) : QColor(0xFF, 0xF3, 0xE0);
    const QColor border = paid ? QColor(0x4C, 0xAF, 0x50) : QColor(0xFF, 0x98, 0x00);
    const QColor statusText = paid ? QColor(0x2E, 0x7D, 0x32) : QColor(0xEF, 0x6C, 0x00);
    doc.beginBox({15, 1, border, 8, fill});
    doc.pair(QStringLiteral("Payment Status:"), label, status, style(12, true, statusText));
    if (paymentDate) {
        doc.gap(5);
        doc.pair(QStringLiteral("Payment Date:"), label, *paymentDate, value);
    }
    doc.endBox();

    // The footer stands at the foot of the printable area: what is left over goes above it.
    DocumentBuilder measure(printable.width());
    footer(measure, generatedAt);
    // The gap takes what is left, so the footer, its closing 15-point gap included, ends at the
    // printable bottom. When the content is already too tall, the gap is 0 and finish scales the
    // whole page down.
    doc.gap(std::max<qreal>(0, printable.height() - doc.heightPt() - measure.heightPt()));
    footer(doc, generatedAt);
    return doc.finish(printable.height());
}

}  // namespace tessivo
