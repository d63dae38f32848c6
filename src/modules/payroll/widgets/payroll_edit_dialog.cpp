/*
 * Edits the basic salary, allowances and deductions of one payroll row in a scrolling form, with
 * the employee's name, position and period above it and the net salary fixed below it. Every
 * change in any of the three fields runs updateValidation. That revalidates the deductions field
 * against the current basic and allowances and recomputes the net label, reading any unreadable
 * text as 0. updatePayroll reads the same fields strictly through readAmount and refuses
 * unreadable, negative or excessive amounts on the message bar before it writes through the
 * payroll provider. onUpdated runs only after a successful write, once the dialog has been closed.
 */
#include "modules/payroll/widgets/payroll_edit_dialog.h"

#include "app/app_context.h"
#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "core/utils/payslip_values.h"
#include "core/widgets/colors.h"
#include "modules/payroll/widgets/payroll_controls.h"
#include "shared/providers/payroll_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/message_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tessivo {

namespace {

const QColor kInfoFill = QColor::fromRgba(0x1A2196F3u);

// Compared in whole paise, as the store compares them.
bool exceeds(double deductions, double salary)
{
    // When both amounts convert, two values that give the same paise count are equal here, so a
    // difference smaller than a paisa never counts as exceeding. When either does not convert, the
    // plain double comparison below decides.
    const std::optional<qint64> deductionPaise = money::paiseOf(deductions);
    const std::optional<qint64> salaryPaise = money::paiseOf(salary);
    if (!deductionPaise || !salaryPaise)
        return deductions > salary;
    return *deductionPaise > *salaryPaise;
}

}  // namespace

std::optional<double> PayrollEditDialog::readAmount(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // An amount paise cannot hold is no amount.
    if (!ok || !money::paiseOf(value))
        return std::nullopt;
    return value;
}

// Negativity is checked first, so a negative deduction shows only that message. The limit message
// is held back while the total has no positive paise count (both fields empty, zero or
// unconvertible). updatePayroll has no such exception. Example: basic 20000, allowances 5000 and
// deductions 26000 give "Cannot exceed total salary" with 25000 formatted to two decimals.
QString PayrollEditDialog::deductionsMessage(double basic, double allowances, double deductions)
{
    if (deductions < 0)
        return QStringLiteral("Cannot be negative");
    const double total = basic + allowances;
    if (exceeds(deductions, total) && money::paiseOf(total).value_or(0) > 0)
        return QStringLiteral("Cannot exceed total salary (%1)")
            .arg(number_format::rupees(total, number_format::RupeeStyle::TwoDecimals));
    return {};
}

PayrollEditDialog::PayrollEditDialog(AppContext& context, const Row& payroll, std::function<void()> onUpdated,
                                     QWidget* parent)
    : DialogPanel(QString(), parent), m_context(context), m_payroll(payroll), m_onUpdated(std::move(onUpdated))
{
    setObjectName(QStringLiteral("payrollEditDialog"));
    setFixedWidth(kWidth);

    // The close icon is connected only after dialogHeader has been handed m_close; the cross, like
    // Cancel, just closes the dialog and writes nothing.
    QHBoxLayout* header = payroll_controls::dialogHeader(QStringLiteral("Edit Payroll"), 24, QString(), this, m_close);
    connect(m_close, &QToolButton::clicked, this, [this] { m_context.dialogs.close(this); });
    bodyLayout()->addLayout(header);

    // Below the title the form scrolls when the window is low (800 x 600), rather than squeezing
    // the employee's lines and the fields into each other.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("payrollEditForm"));
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(bodyLayout()->spacing());
    QWidget* info = payroll_controls::box(QStringLiteral("employeeBox"), kInfoFill, kInfoFill, content);
    auto* infoLines = new QVBoxLayout(info);
    infoLines->setContentsMargins(16, 12, 16, 12);
    infoLines->setSpacing(4);
    const QString period = payslip_values::monthName(payroll.value(QStringLiteral("month"))) +
                           QLatin1Char(' ') + payroll.value(QStringLiteral("year")).toString();
    const auto infoLine = [infoLines, info](const QString& text, const QColor& colour, int pixels, int weight) {
        // A long name or position wraps inside the box, a word too long for a line broken where
        // the line ends, so it never widens the dialog; past three lines it ends in an ellipsis.
        auto* line = new ElidedLabel(text, info, 3);
        payroll_controls::setLook(line, colour, pixels, weight);
        infoLines->addWidget(line);
    };
    infoLine(QStringLiteral("Employee: ") + payroll.value(QStringLiteral("name")).toString(), colors::kTextDark, 16, 700);
    infoLine(QStringLiteral("Position: ") + payroll.value(QStringLiteral("position")).toString(),
             colors::kGrey, 14, 400);
    infoLine(QStringLiteral("Period: ") + period, colors::kGrey, 14, 400);
    form->addWidget(info);

    m_basic = amountField(QStringLiteral("basicSalaryField"), QStringLiteral("Basic Salary"),
                          QStringLiteral("basic_salary"), content);
    m_allowances = amountField(QStringLiteral("allowancesField"), QStringLiteral("Allowances"),
                               QStringLiteral("allowances"), content);
    m_deductions = amountField(QStringLiteral("deductionsField"), QStringLiteral("Deductions"),
                               QStringLiteral("deductions"), content);
    // The validator reads basic and allowances when it runs. updateValidation calls it after a
    // change to any of the three fields, so editing the salary also refreshes the deductions
    // message. Unreadable deductions text counts as 0 here and shows no message until Update
    // refuses it.
    m_deductions->setValidator([this](const QString& text) {
        return deductionsMessage(shownAmount(m_basic), shownAmount(m_allowances), readAmount(text).value_or(0.0));
    });

    // Height the body has beyond the form's stays below it: the employee's lines never take it,
    // so they do not grow and shrink as the body's height settles.
    form->addStretch(1);
    // Each field's message, a limit's or a refused key's, has its room from the start.
    for (CustomTextField* field : {m_basic, m_allowances, m_deductions})
        payroll_controls::keepMessageRoom(field);
    auto* body = new ScrollingBody(content, this);
    // Kept so that updatePayroll can scroll to the first field that shows a message.
    m_body = body;
    bodyLayout()->addWidget(body, 1);

    // Under the scrolling fields rather than among them: the net salary stays in view however
    // low the window and whatever messages the fields show.
    QWidget* netBox = payroll_controls::box(QStringLiteral("netSalaryBox"), Qt::white, colors::kPrimary, this);
    auto* netRow = new QHBoxLayout(netBox);
    netRow->setContentsMargins(16, 12, 16, 12);
    netRow->addWidget(payroll_controls::label(QStringLiteral("Net Salary:"), colors::kTextDark, 16, 700, netBox), 1);
    m_net = payroll_controls::label(QString(), colors::kSuccess, 18, 700, netBox);
    m_net->setObjectName(QStringLiteral("netSalaryValue"));
    netRow->addWidget(m_net);
    auto* foot = new QVBoxLayout;
    foot->setContentsMargins(0, 0, 0, 0);
    foot->addWidget(netBox);
    bodyLayout()->addLayout(foot);
    body->alignBelow(foot);

    m_cancel = DialogPanel::textButton(QStringLiteral("Cancel"), colors::kGrey, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_context.dialogs.close(this); });
    m_update = new CustomButton(QStringLiteral("Update Payroll"), [this] { updatePayroll(); }, this);
    m_update->setObjectName(QStringLiteral("updateButton"));
    m_update->setIconName(QStringLiteral("save"));
    addAction(m_cancel);
    addAction(m_update);
    // Runs once every field and the net label exist, so the net shown on opening comes from the
    // stored amounts.
    updateValidation();
}

PayrollEditDialog* PayrollEditDialog::open(AppContext& context, const Row& payroll, std::function<void()> onUpdated)
{
    auto* dialog = new PayrollEditDialog(context, payroll, std::move(onUpdated));
    context.dialogs.open(dialog, true);
    return dialog;
}

CustomTextField* PayrollEditDialog::amountField(const QString& objectName, const QString& label, const QString& key,
                                               QWidget* content)
{
    auto* field = new CustomTextField(label, content);
    field->setObjectName(objectName);
    field->setPrefixIcon(QStringLiteral("currency_rupee"));
    field->setKeyboardType(CustomTextField::KeyboardType::Decimal);
    field->setInputFilters(input_filters::amount());
    // Each field starts from the row's stored value under its key, formatted by
    // number_format::shortestDouble.
    field->setText(number_format::shortestDouble(m_payroll.value(key).toDouble()));
    field->setOnChanged([this](const QString&) { updateValidation(); });
    field->setOnSubmitted([this](const QString&) { updatePayroll(); });
    // content's layout is the form built in the constructor, so this needs that layout already set
    // on content. Fields land under the employee box in the order amountField is called.
    content->layout()->addWidget(field);
    return field;
}

double PayrollEditDialog::shownAmount(const CustomTextField* field) const
{
    // While typing, what does not read counts as 0; "Update Payroll" refuses it.
    return readAmount(field->text()).value_or(0.0);
}

void PayrollEditDialog::updateValidation()
{
    m_deductions->validate();
    // Example: basic 20000, allowances 5000 and deductions "abc" show 25000 to two decimals,
    // because the deductions read as 0. A net below zero is shown as it is.
    const double net = shownAmount(m_basic) + shownAmount(m_allowances) - shownAmount(m_deductions);
    m_net->setText(number_format::rupees(net, number_format::RupeeStyle::TwoDecimals));
}

void PayrollEditDialog::updatePayroll()
{
    Messenger& messenger = m_context.messenger;
    // A refusal on the bar, and the field that says why brought into view.
    const auto refuse = [this, &messenger](const QString& reason) {
        messenger.show(reason, MessageKind::FailureAlt);
        m_body->revealFirstMessage({m_basic, m_allowances, m_deductions});
    };
    // These are strict reads: unlike shownAmount, text that does not read stops the update instead
    // of counting as 0.
    const std::optional<double> basic = readAmount(m_basic->text());
    const std::optional<double> allowances = readAmount(m_allowances->text());
    const std::optional<double> deductions = readAmount(m_deductions->text());
    // The checks run in order: unreadable, then negative, then deductions above basic plus
    // allowances. Only the first failure is reported.
    if (!basic || !allowances || !deductions)
        return refuse(QStringLiteral("Please enter valid amounts"));
    if (*basic < 0 || *allowances < 0 || *deductions < 0)
        return refuse(QStringLiteral("Values cannot be negative"));
    // There is no zero-total exception here as in deductionsMessage, so deductions of 100 against
    // a basic and allowances of 0 are refused.
    if (exceeds(*deductions, *basic + *allowances)) {
        return refuse(QStringLiteral("Deductions (%1) cannot exceed total salary (%2)")
                          .arg(number_format::rupees(*deductions, number_format::RupeeStyle::TwoDecimals),
                               number_format::rupees(*basic + *allowances, number_format::RupeeStyle::TwoDecimals)));
    }
    // A store refusal and a thrown exception both return early and leave the dialog open with the
    // amounts as typed, so the user can correct them and retry.
    try {
        const qint64 id = m_payroll.value(QStringLiteral("id")).toLongLong();
        const Result<void> updated = m_context.payroll.tryUpdatePayrollFields(id, *basic, *allowances, *deductions);
        if (!updated) {
            messenger.show(store_failure::withReason(QStringLiteral("Failed to update payroll"), updated.error()),
                           MessageKind::FailureAlt);
            return;
        }
    } catch (const std::exception& error) {
        messenger.show(QStringLiteral("Error updating payroll: ") + QString::fromUtf8(error.what()),
                       MessageKind::FailureAlt);
        return;
    }
    // The callback is copied first so that no member is read after close, which may end this
    // dialog's life. It runs only on this success path.
    const std::function<void()> onUpdated = m_onUpdated;
    m_context.dialogs.close(this);
    if (onUpdated)
        onUpdated();
}

}  // namespace tessivo
