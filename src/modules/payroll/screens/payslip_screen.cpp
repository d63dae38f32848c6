/*
 * Shows one payroll record as a salary slip for the month and year in PayslipArguments, with
 * printing offered both from the app bar and from a button at the foot of the card. The
 * constructor builds the period text first, because the bar title, the month heading and the Pay
 * Period row all use it. buildCard then stacks the heading, the employee box, earnings and
 * deductions side by side, the net salary and the footer inside a scrolling body. Every value is
 * read from the payroll map through payslip_values, with a fallback for missing fields.
 * printPayslip passes the map, the month, the year and a staff map to the PDF service.
 */
#include "modules/payroll/screens/payslip_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/services/pdf_service.h"
#include "core/utils/number_format.h"
#include "core/utils/payslip_values.h"
#include "core/widgets/colors.h"
#include "modules/payroll/widgets/payroll_controls.h"
#include "shared/providers/school_info_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/message_bar.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

const QColor kBorder{0xFFE0E0E0u};
// The net salary box's fill; kSuccess draws its border.
const QColor kNetFill = QColor::fromRgba(0x1A4CAF50u);

// Every amount on the slip goes through this one format, so changing the style here changes all of
// them.
QString grouped(double amount)
{
    return number_format::rupees(amount, number_format::RupeeStyle::IndianWhole);
}

// An outlined box headed by `title` in `colour`; gives the layout its lines go into.
QVBoxLayout* headedBox(const QString& name, const QString& title, const QColor& colour, QWidget* parent, QWidget*& box)
{
    // The box is returned through the reference because the function's result is the layout.
    // Callers need the box as the parent of their rows.
    box = payroll_controls::box(name, Qt::white, kBorder, parent);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(16, 12, 16, 12);
    lines->setSpacing(8);
    lines->addWidget(payroll_controls::label(title, colour, 16, 700, box));
    return lines;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    return line;
}

}  // namespace

// Copies the four staff keys out of the payroll map. A key the map lacks becomes an invalid
// QVariant under the same name.
QVariantMap PayslipScreen::staffMapOf(const QVariantMap& payroll)
{
    QVariantMap staff;
    for (const char* key : {"name", "staff_id", "position", "email"})
        staff.insert(QString::fromLatin1(key), payroll.value(QString::fromLatin1(key)));
    return staff;
}

PayslipScreen::PayslipScreen(AppContext& context, const PayslipArguments& arguments, QWidget* parent)
    : QWidget(parent), m_context(context), m_arguments(arguments)
{
    setObjectName(QStringLiteral("PayslipScreen"));
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);
    // Built first, because the bar title, the month heading and the Pay Period row all use it.
    m_period = payslip_values::monthName(arguments.month) + QLatin1Char(' ') + QString::number(arguments.year);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(QStringLiteral("Payslip - ") + m_period, true, this);
    connect(m_bar, &AppBar::backRequested, this, [this] { m_context.navigator.pop(); });
    // Printing is offered from the bar as well as from the button at the card's foot.
    m_printAction = m_bar->addIconAction(QStringLiteral("print"), QStringLiteral("Print Payslip"));
    m_printAction->setObjectName(QStringLiteral("printAction"));
    connect(m_printAction, &QToolButton::clicked, this, &PayslipScreen::printPayslip);
    layout->addWidget(m_bar);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pageBackground"));
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 16, 16, 16);
    body->addWidget(buildCard());
    auto* scroll = new ScrollingBody(content, this);
    scroll->setObjectName(QStringLiteral("payslipScroll"));
    layout->addWidget(scroll, 1);
}

QWidget* PayslipScreen::buildCard()
{
    QWidget* card = payroll_controls::box(QStringLiteral("payslipCard"), Qt::white, kBorder, this);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(24, 24, 24, 24);
    lines->setSpacing(16);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    for (QLabel* label : {payroll_controls::label(QStringLiteral("KESTROVA SYSTEM"), colors::kTextDark, 24, 700, card),
                          payroll_controls::label(QStringLiteral("SALARY SLIP"), colors::kPrimary, 18, 700, card),
                          payroll_controls::label(QStringLiteral("For the month of ") + m_period,
                                                  colors::kGrey, 14, 400, card)}) {
        label->setAlignment(Qt::AlignHCenter);
        heading->addWidget(label);
    }
    // The third label of the heading is the one with the month, in the order of the list above.
    heading->itemAt(2)->widget()->setObjectName(QStringLiteral("monthHeading"));
    lines->addLayout(heading);
    lines->addWidget(buildEmployeeBox(card));

    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(16);
    amounts->addWidget(buildEarnings(card), 1);
    amounts->addWidget(buildDeductions(card), 1);
    lines->addLayout(amounts);
    lines->addWidget(buildNetSalary(card));
    // The stretch pushes the footer and the print button to the bottom of the card.
    lines->addStretch(1);
    lines->addWidget(buildFooter(card));

    m_printButton = new CustomButton(QStringLiteral("Print Payslip"), [this] { printPayslip(); }, card);
    m_printButton->setObjectName(QStringLiteral("printPayslipButton"));
    m_printButton->setIconName(QStringLiteral("print"));
    lines->addWidget(m_printButton, 0, Qt::AlignHCenter);
    return card;
}

QWidget* PayslipScreen::buildEmployeeBox(QWidget* parent)
{
    using payslip_values::text;
    // Held as a reference into m_arguments, which lives as long as the screen.
    const QVariantMap& payroll = m_arguments.payroll;
    QWidget* box = payroll_controls::box(QStringLiteral("employeeBox"), Qt::white, kBorder, parent);
    auto* columns = new QHBoxLayout(box);
    columns->setContentsMargins(16, 12, 16, 12);
    columns->setSpacing(16);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    const QString unknown = QStringLiteral("Unknown");
    left->addLayout(payroll_controls::detailRow(QStringLiteral("Employee Name"),
                                                text(payroll, QStringLiteral("name"), unknown), box, false,
                                                QStringLiteral("employeeNameValue")));
    left->addLayout(payroll_controls::detailRow(QStringLiteral("Employee ID"),
                                                text(payroll, QStringLiteral("staff_id"), unknown), box, false,
                                                QStringLiteral("employeeIdValue")));
    left->addLayout(payroll_controls::detailRow(QStringLiteral("Position"),
                                                text(payroll, QStringLiteral("position"), unknown), box, false,
                                                QStringLiteral("positionValue")));
    right->addLayout(payroll_controls::detailRow(QStringLiteral("Email"),
                                                 text(payroll, QStringLiteral("email"), QStringLiteral("N/A")), box,
                                                 false, QStringLiteral("emailValue")));
    right->addLayout(payroll_controls::detailRow(QStringLiteral("Pay Period"), m_period, box, false,
                                                 QStringLiteral("payPeriodValue")));
    // A record without a payment date reads "Not Paid".
    right->addLayout(payroll_controls::detailRow(
        QStringLiteral("Payment Date"),
        payslip_values::day(payroll, QStringLiteral("payment_date"), QStringLiteral("Not Paid")), box, false,
        QStringLiteral("paymentDateValue")));
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    return box;
}

// A total row is 14px bold and dark; any other row is 12px, regular weight, with a grey label.
void PayslipScreen::addAmountRow(QBoxLayout* lines, QWidget* parent, const QString& label, double amount,
                                 const QString& name, bool isTotal)
{
    auto* row = new QHBoxLayout;
    const int pixels = isTotal ? 14 : 12;
    const int weight = isTotal ? 700 : 400;
    row->addWidget(payroll_controls::label(label, isTotal ? colors::kTextDark : colors::kGrey, pixels, weight,
                                           parent),
                   1);
    QLabel* value = payroll_controls::label(grouped(amount), colors::kTextDark, pixels, weight, parent);
    value->setObjectName(name);
    row->addWidget(value);
    lines->addLayout(row);
}

QWidget* PayslipScreen::buildEarnings(QWidget* parent)
{
    const double basic = payslip_values::amount(m_arguments.payroll, QStringLiteral("basic_salary"));
    const double allowances = payslip_values::amount(m_arguments.payroll, QStringLiteral("allowances"));
    QWidget* box = nullptr;
    QVBoxLayout* lines = headedBox(QStringLiteral("earningsBox"), QStringLiteral("EARNINGS"), colors::kPrimary, parent, box);
    addAmountRow(lines, box, QStringLiteral("Basic Salary"), basic, QStringLiteral("basicSalaryAmount"));
    // The allowances row appears only when they are positive, but the gross always adds them.
    // Basic 20000 and allowances 1500 give a gross of 21500; with no allowances the gross is
    // 20000.
    if (allowances > 0)
        addAmountRow(lines, box, QStringLiteral("Allowances"), allowances, QStringLiteral("allowancesAmount"));
    lines->addWidget(divider(box));
    addAmountRow(lines, box, QStringLiteral("Gross Earnings"), basic + allowances,
                 QStringLiteral("grossEarningsAmount"), true);
    lines->addStretch(1);
    return box;
}

QWidget* PayslipScreen::buildDeductions(QWidget* parent)
{
    const double deductions = payslip_values::amount(m_arguments.payroll, QStringLiteral("deductions"));
    QWidget* box = nullptr;
    QVBoxLayout* lines =
        headedBox(QStringLiteral("deductionsBox"), QStringLiteral("DEDUCTIONS"), colors::kFailure, parent, box);
    // Zero or negative deductions show "No deductions", but the total row still shows the amount
    // read.
    if (deductions > 0) {
        addAmountRow(lines, box, QStringLiteral("Deductions"), deductions, QStringLiteral("deductionsAmount"));
    } else {
        QLabel* none = payroll_controls::label(QStringLiteral("No deductions"), colors::kGrey, 14, 400, box);
        none->setObjectName(QStringLiteral("noDeductionsText"));
        lines->addWidget(none);
    }
    lines->addWidget(divider(box));
    addAmountRow(lines, box, QStringLiteral("Total Deductions"), deductions, QStringLiteral("totalDeductionsAmount"),
                 true);
    lines->addStretch(1);
    return box;
}

QWidget* PayslipScreen::buildNetSalary(QWidget* parent)
{
    QWidget* box = payroll_controls::box(QStringLiteral("netSalaryBox"), kNetFill, colors::kSuccess, parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 16, 16, 16);
    row->addWidget(payroll_controls::label(QStringLiteral("NET SALARY:"), colors::kSuccess, 18, 700, box), 1);
    // The net is read from the record's net_salary field, not worked out from the gross and the
    // deductions.
    QLabel* net = payroll_controls::label(
        grouped(payslip_values::amount(m_arguments.payroll, QStringLiteral("net_salary"))), colors::kSuccess, 18, 700,
        box);
    net->setObjectName(QStringLiteral("netSalaryAmount"));
    row->addWidget(net);
    return box;
}

QWidget* PayslipScreen::buildFooter(QWidget* parent)
{
    auto* footer = new QWidget(parent);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    auto* notes = new QVBoxLayout;
    notes->setSpacing(2);
    notes->addWidget(payroll_controls::label(QStringLiteral("This is a computer generated payslip"),
                                             colors::kGrey, 12, 400, footer));
    notes->addWidget(
        payroll_controls::label(QStringLiteral("No signature required"), colors::kGrey, 12, 400, footer));
    row->addLayout(notes, 1);
    auto* signature = new QVBoxLayout;
    signature->setSpacing(4);
    signature->addWidget(
        payroll_controls::label(QStringLiteral("Authorized Signature"), colors::kGrey, 12, 400, footer));
    auto* line = new QFrame(footer);
    line->setFixedSize(120, 1);
    line->setStyleSheet(QStringLiteral("background: #9E9E9E; border: none;"));
    signature->addWidget(line, 0, Qt::AlignRight);
    row->addLayout(signature);
    return footer;
}

void PayslipScreen::printPayslip()
{
    QPointer<PayslipScreen> self(this);
    // The month comes before the maps and the year comes last, in the order the PDF service takes
    // them.
    const DocumentDelivery printed =
        m_context.pdf.generatePayslip(m_context.schoolInfo.loadedSchoolInfo(), m_arguments.month, m_arguments.payroll,
                                      staffMapOf(m_arguments.payroll), m_arguments.year);
    // The page shows nothing of a failed print; the console has it.
    if (printed.isFailure())
        qWarning().noquote() << QStringLiteral("Error generating payslip: ") + printed.error;
    else if (self && !printed.shownPath.isEmpty())
        m_context.messenger.show(QStringLiteral("Salary slip saved to ") + printed.shownPath, MessageKind::Info);
}

}  // namespace tessivo
