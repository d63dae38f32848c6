/*
 * Shows one payroll row as a read-only dialog: an employee box and a two-column payroll box inside
 * a ScrollingBody, followed by Close and Print. The open method builds the dialog, connects both
 * close controls to closing it through the host, and makes Print close the dialog and then queue
 * the caller's print callback with the row. Each row built through the member detailRow is also
 * recorded in m_lines.
 */
#include "modules/payroll/widgets/payroll_details_dialog.h"

#include "core/utils/iso_time.h"
#include "core/utils/number_format.h"
#include "core/utils/payslip_values.h"
#include "core/widgets/colors.h"
#include "modules/payroll/widgets/payroll_controls.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

const QColor kEmployeeFill = QColor::fromRgba(0x1A2196F3u);
const QColor kBorderGrey{0xFFE0E0E0u};

QString amount(const Row& row, const char* key)
{
    return number_format::rupees(row.value(QString::fromLatin1(key)).toDouble(),
                                 number_format::RupeeStyle::TwoDecimals);
}

// The day of payment, when the row holds one that reads.
std::optional<QString> paymentDay(const Row& row)
{
    const QVariant value = row.value(QStringLiteral("payment_date"));
    // An invalid, null or empty value leaves the payment date row out.
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    const auto date = iso_time::parse(value.toString());
    // A date that parses is shown as dd/MM/yyyy, for example 05/03/2025; a date that does not
    // parse is shown as stored.
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : value.toString();
}

}  // namespace

PayrollDetailsDialog::PayrollDetailsDialog(const Row& payroll, QWidget* parent) : DialogPanel(QString(), parent)
{
    setObjectName(QStringLiteral("payrollDetailsDialog"));
    // The width is fixed and the height follows the content.
    setFixedWidth(kWidth);

    QHBoxLayout* header =
        payroll_controls::dialogHeader(QStringLiteral("Payroll Details"), 24, QString(), this, m_closeIcon);
    bodyLayout()->addLayout(header);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The fill and the border are the same colour, so the box shows no separate edge.
    QWidget* employee = payroll_controls::box(QStringLiteral("employeeBox"), kEmployeeFill, kEmployeeFill, content);
    auto* employeeLines = new QVBoxLayout(employee);
    employeeLines->setContentsMargins(16, 16, 16, 16);
    employeeLines->setSpacing(4);
    employeeLines->addWidget(
        payroll_controls::label(QStringLiteral("Employee Information"), colors::kTextDark, 18, 700, employee));
    employeeLines->addLayout(detailRow(QStringLiteral("Name"), payroll.value(QStringLiteral("name")).toString()));
    employeeLines->addLayout(
        detailRow(QStringLiteral("Position"), payroll.value(QStringLiteral("position")).toString()));
    employeeLines->addLayout(
        detailRow(QStringLiteral("Staff ID"), payroll.value(QStringLiteral("staff_display_id")).toString()));
    column->addWidget(employee);

    QWidget* details = payroll_controls::box(QStringLiteral("payrollBox"), Qt::white, kBorderGrey, content);
    auto* detailLines = new QVBoxLayout(details);
    detailLines->setContentsMargins(16, 16, 16, 16);
    detailLines->setSpacing(4);
    detailLines->addWidget(
        payroll_controls::label(QStringLiteral("Payroll Information"), colors::kTextDark, 18, 700, details));
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(0);
    right->setSpacing(0);
    left->addLayout(detailRow(QStringLiteral("Month"),
                              payslip_values::monthName(payroll.value(QStringLiteral("month")))));
    left->addLayout(detailRow(QStringLiteral("Year"), payroll.value(QStringLiteral("year")).toString()));
    left->addLayout(detailRow(QStringLiteral("Basic Salary"), amount(payroll, "basic_salary")));
    left->addLayout(detailRow(QStringLiteral("Allowances"), amount(payroll, "allowances")));
    // The stretches keep each column's rows at the top when the other column is longer. The right
    // column has three or four rows, depending on the payment date.
    left->addStretch(1);
    right->addLayout(detailRow(QStringLiteral("Deductions"), amount(payroll, "deductions")));
    right->addLayout(detailRow(QStringLiteral("Net Salary"), amount(payroll, "net_salary"), true));
    right->addLayout(detailRow(QStringLiteral("Status"), payroll.value(QStringLiteral("status")).toString().toUpper()));
    if (const auto day = paymentDay(payroll))
        right->addLayout(detailRow(QStringLiteral("Payment Date"), *day));
    right->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    detailLines->addLayout(columns);
    column->addWidget(details);
    // The body takes the spare height, and ScrollingBody makes it scroll when the window is short.
    bodyLayout()->addWidget(new ScrollingBody(content, this), 1);

    m_closeButton = DialogPanel::textButton(QStringLiteral("Close"), colors::kPrimary, this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_print = new CustomButton(QStringLiteral("Print"), this);
    m_print->setObjectName(QStringLiteral("printButton"));
    m_print->setIconName(QStringLiteral("print"));
    addAction(m_closeButton);
    addAction(m_print);
}

QLayout* PayrollDetailsDialog::detailRow(const QString& label, const QString& value, bool isAmount)
{
    // Each label and value is recorded in the order the rows are built.
    m_lines.append({label, value});
    return payroll_controls::detailRow(label, value, this, isAmount);
}

PayrollDetailsDialog* PayrollDetailsDialog::open(DialogHost& host, const Row& payroll, QObject* context,
                                                 std::function<void(const Row&)> onPrint)
{
    // The dialog is created without a parent and handed to the host's open.
    auto* dialog = new PayrollDetailsDialog(payroll);
    // The QPointer makes close do nothing once the host is gone.
    QPointer<DialogHost> owner(&host);
    const auto close = [dialog, owner] {
        if (owner)
            owner->close(dialog);
    };
    connect(dialog->m_closeIcon, &QToolButton::clicked, dialog, close);
    connect(dialog->m_closeButton, &QPushButton::clicked, dialog, close);
    // Print closes the dialog first. Then, if the context still exists, it queues onPrint with its
    // own copy of the row on the event loop, where it is dropped if the context is destroyed
    // before it runs.
    dialog->m_print->setOnPressed([close, payroll, context = QPointer<QObject>(context), onPrint] {
        close();
        if (!context)
            return;
        QTimer::singleShot(0, context, [payroll, onPrint] {
            if (onPrint)
                onPrint(payroll);
        });
    });
    host.open(dialog, true);
    return dialog;
}

}  // namespace tessivo
