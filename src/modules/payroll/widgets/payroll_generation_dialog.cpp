/*
 * Generates one staff member's payroll for a chosen month and year. The dialog opens on the
 * clock's current month, shows the staff box and a read-only basic salary, and updateTotal keeps a
 * live total from the deductions, absent days and incentive fields. Nothing is checked while
 * typing. Generate, from the button or Enter in a number field, runs the FormValidator over the
 * two dropdowns and four number fields. It then builds a PayrollRequest from the staff record and
 * the fields and hands it to the payroll provider. m_generating blocks a second run while one is
 * in progress, and the dialog closes only when the provider reports success.
 */
#include "modules/payroll/widgets/payroll_generation_dialog.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/utils/number_format.h"
#include "core/utils/period_choices.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/payroll/widgets/payroll_controls.h"
#include "shared/providers/payroll_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/form_validator.h"
#include "shared/widgets/input_filters.h"
#include "shared/widgets/message_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace tessivo {

namespace {

const QColor kStaffBoxFill = QColor::fromRgba(0x1A2196F3u);
const QColor kTotalFill = QColor::fromRgba(0x1A4CAF50u);

// The rule "Deductions" and "Incentive" share: a whole number from 0 up to the monthly
// salary with its fraction cut off.
QString checkAmount(const QString& text, double salary)
{
    // Both amounts are capped at the salary's whole rupees. With a monthly salary of 25000.75 the
    // limit is 25000, so "25000" passes and "25001" gets "Cannot exceed monthly salary". An empty
    // field is "Required" here, unlike the day fields.
    if (text.isEmpty())
        return QStringLiteral("Required");
    const std::optional<qint64> value = PayrollGenerationDialog::wholeNumber(text);
    if (!value)
        return QStringLiteral("Invalid number");
    if (*value < 0)
        return QStringLiteral("Cannot be negative");
    if (double(*value) > std::trunc(salary))
        return QStringLiteral("Cannot exceed monthly salary");
    return {};
}

// Day fields are optional: an empty text passes and later counts as 0 days. A value is rejected
// when it is not whole, is negative or is above most, e.g. 31 absent days against a most of 30.
QString checkDays(const QString& text, qint64 most)
{
    if (text.isEmpty())
        return {};
    const std::optional<qint64> value = PayrollGenerationDialog::wholeNumber(text);
    if (!value)
        return QStringLiteral("Invalid number");
    if (*value < 0)
        return QStringLiteral("Cannot be negative");
    if (*value > most)
        return QStringLiteral("Cannot exceed %1 days").arg(most);
    return {};
}

}  // namespace

// The pattern admits only an optional minus and digits, so "", "+5", " 5" and "5.0" give nothing.
// A digit string too long for 64 bits also gives nothing, because toLongLong then fails.
std::optional<qint64> PayrollGenerationDialog::wholeNumber(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Example: salary 30000, deductions 1000, 3 absent days and an incentive of 500 give 30000 - 1000
// - 3 x 1000 + 500 = 26500. Present days play no part.
double PayrollGenerationDialog::total(double salary, qint64 deductions, qint64 absentDays, qint64 incentive)
{
    // A day is a thirtieth of the month, whatever its length: S / 30 first, then times the days.
    return salary - double(deductions) - double(absentDays) * (salary / 30) + double(incentive);
}

PayrollGenerationDialog::PayrollGenerationDialog(AppContext& context, const Staff& staff, QWidget* parent)
    : DialogPanel(QString(), parent), m_context(context), m_staff(staff)
{
    setObjectName(QStringLiteral("payrollGenerationDialog"));
    setFixedWidth(kWidth);
    // Month and year start from the context's clock, and both dropdowns' choices are built from
    // that same day.
    const QDate today = m_context.clock.now().date();
    m_selectedMonth = today.month();
    m_selectedYear = today.year();

    QHBoxLayout* header =
        payroll_controls::dialogHeader(QStringLiteral("Generate Payroll"), 20, QStringLiteral("calculate"), this, m_close);
    connect(m_close, &QToolButton::clicked, this, [this] { m_context.dialogs.close(this); });
    bodyLayout()->addLayout(header);

    auto* content = new QWidget;
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(16);

    QWidget* staffBox = payroll_controls::box(QStringLiteral("staffBox"), kStaffBoxFill, kStaffBoxFill, content);
    auto* staffRow = new QHBoxLayout(staffBox);
    staffRow->setContentsMargins(16, 12, 16, 12);
    staffRow->setSpacing(12);
    auto* person = new QLabel(staffBox);
    person->setPixmap(icons::pixmap(QStringLiteral("person"), colors::kPrimary, 32));
    staffRow->addWidget(person);
    auto* staffText = new QVBoxLayout;
    staffText->setSpacing(2);
    QLabel* name = payroll_controls::label(staff.name, colors::kTextDark, 16, 700, staffBox);
    name->setObjectName(QStringLiteral("staffName"));
    staffText->addWidget(name);
    QLabel* code = payroll_controls::label(staff.staffId + QStringLiteral(" - ") + staff.position,
                                           colors::kGrey, 12, 400, staffBox);
    code->setObjectName(QStringLiteral("staffCodeAndPosition"));
    staffText->addWidget(code);
    staffRow->addLayout(staffText, 1);
    form->addWidget(staffBox);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    m_month = new CustomDropdown(QStringLiteral("Month"), content);
    m_month->setObjectName(QStringLiteral("monthField"));
    m_month->setItems(payroll_controls::monthEntries(m_selectedYear, today));
    m_month->setValue(m_selectedMonth);
    m_month->setValidator([](const QVariant& value) {
        return value.isValid() ? QString() : QStringLiteral("Please select month");
    });
    // A month change only records the choice; the total does not depend on the period, so it is
    // not recomputed.
    m_month->setOnChanged([this](const QVariant& value) { m_selectedMonth = value.toInt(); });
    m_year = new CustomDropdown(QStringLiteral("Year"), content);
    m_year->setObjectName(QStringLiteral("yearField"));
    m_year->setItems(payroll_controls::yearEntries(today));
    m_year->setValue(m_selectedYear);
    m_year->setValidator([](const QVariant& value) {
        return value.isValid() ? QString() : QStringLiteral("Please select year");
    });
    // A year change goes through yearChosen, which also rebuilds the month list for that year.
    m_year->setOnChanged([this](const QVariant& value) { yearChosen(value.toInt()); });
    grid->addWidget(m_month, 0, 0, Qt::AlignTop);
    grid->addWidget(m_year, 0, 1, Qt::AlignTop);

    m_basic = new CustomTextField(QStringLiteral("Basic Salary"), content);
    m_basic->setObjectName(QStringLiteral("basicSalaryField"));
    m_basic->setPrefixIcon(QStringLiteral("currency_rupee"));
    // The basic salary is display only. It is disabled and left out of the FormValidator, and
    // generate takes the salary from the staff record, not from this text.
    m_basic->setText(number_format::rupees(staff.monthlySalary, number_format::RupeeStyle::IndianWhole));
    m_basic->setReadOnly(true);
    m_basic->setEnabled(false);
    // numberField gives these fields no parent; the layouts they are added to later give them one.
    m_deductions = numberField(QStringLiteral("deductionsField"), QStringLiteral("Deductions"), QStringLiteral("0"));
    m_absent = numberField(QStringLiteral("absentDaysField"), QStringLiteral("Absent Days (Optional)"),
                           QStringLiteral("0"));
    m_present = numberField(QStringLiteral("presentDaysField"), QStringLiteral("Present Days (Optional)"),
                            QStringLiteral("30"));
    m_incentive = numberField(QStringLiteral("incentiveField"), QStringLiteral("Incentive"), QStringLiteral("0"));
    // The two amounts take at most ten digits, as every amount field does; the days are checked by their limits.
    for (CustomTextField* amount : {m_deductions, m_incentive})
        amount->setInputFilters(input_filters::wholeNumber(10));
    const double salary = staff.monthlySalary;
    m_deductions->setValidator([salary](const QString& text) { return checkAmount(text, salary); });
    m_incentive->setValidator([salary](const QString& text) { return checkAmount(text, salary); });
    // Absent days stop at 30, the same thirty-day month that total() divides by. Present days stop
    // at 31 and are only checked; neither the total nor the request reads them.
    m_absent->setValidator([](const QString& text) { return checkDays(text, 30); });
    m_present->setValidator([](const QString& text) { return checkDays(text, 31); });

    QWidget* totalBox = payroll_controls::box(QStringLiteral("totalBox"), kTotalFill, colors::kSuccess, this);
    auto* totalLayout = new QVBoxLayout(totalBox);
    totalLayout->setContentsMargins(8, 4, 8, 8);
    m_total = new CustomTextField(QStringLiteral("Total Amount"), totalBox);
    m_total->setObjectName(QStringLiteral("totalAmountField"));
    m_total->setPrefixIcon(QStringLiteral("calculate"));
    m_total->setIconColor(colors::kSuccess);
    m_total->setTextColor(colors::kTextDark);
    m_total->setReadOnly(true);
    m_total->setEnabled(false);
    totalLayout->addWidget(m_total);

    grid->addWidget(m_basic, 1, 0, Qt::AlignTop);
    grid->addWidget(m_deductions, 1, 1, Qt::AlignTop);
    grid->addWidget(m_absent, 2, 0, Qt::AlignTop);
    grid->addWidget(m_present, 2, 1, Qt::AlignTop);
    form->addLayout(grid);
    // Height the body has beyond the form stays below it, so the staff box keeps its own.
    form->addStretch(1);
    auto* body = new ScrollingBody(content, this);
    m_body = body;
    bodyLayout()->addWidget(body, 1);

    // The last row stands under the scrolling part, in line with its columns: the total stays in
    // view however low the window and whatever messages the fields show.
    auto* foot = new QGridLayout;
    foot->setHorizontalSpacing(grid->horizontalSpacing());
    foot->setColumnStretch(0, 1);
    foot->setColumnStretch(1, 1);
    // This top margin makes the gap from the last grid row to this row equal the grid's own row
    // gap. The body layout already adds its spacing, so only the difference is added here: for a
    // grid gap of 16 and a body spacing of 12 the margin is 4.
    foot->setContentsMargins(0, grid->verticalSpacing() - bodyLayout()->spacing(), 0, 0);
    // The same column stretches as the grid keep the incentive under the left column and the total
    // under the right one.
    foot->addWidget(m_incentive, 0, 0, Qt::AlignTop);
    foot->addWidget(totalBox, 0, 1, Qt::AlignTop);
    bodyLayout()->addLayout(foot);
    body->alignBelow(foot);

    // Every message has its room from the start: none moves a field when Generate shows it. Those
    // of the half-wide number fields may take two lines.
    payroll_controls::keepMessageRoom(m_month);
    payroll_controls::keepMessageRoom(m_year);
    for (CustomTextField* field : {m_deductions, m_absent, m_present, m_incentive})
        payroll_controls::keepMessageRoom(field, 2);
    m_form = new FormValidator(this);
    m_form->addField(m_month);
    m_form->addField(m_year);
    for (CustomTextField* field : {m_deductions, m_absent, m_present, m_incentive}) {
        m_form->addField(field);
        // Each change recomputes the total, and Enter in any of the four fields starts Generate.
        field->setOnChanged([this](const QString&) { updateTotal(); });
        field->setOnSubmitted([this](const QString&) { generate(); });
    }

    m_cancel = DialogPanel::textButton(QStringLiteral("Cancel"), colors::kGrey, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_context.dialogs.close(this); });
    m_generate = new CustomButton(QStringLiteral("Generate"), this);
    m_generate->setObjectName(QStringLiteral("generateButton"));
    addAction(m_cancel);
    addAction(m_generate);
    // setGenerating(false) installs the Generate button's press handler, so it must follow the
    // button's creation. updateTotal then shows the opening total, which equals the salary with
    // the default zeros.
    setGenerating(false);
    updateTotal();
}

PayrollGenerationDialog* PayrollGenerationDialog::open(AppContext& context, const Staff& staff)
{
    auto* dialog = new PayrollGenerationDialog(context, staff);
    context.dialogs.open(dialog, true);
    return dialog;
}

CustomTextField* PayrollGenerationDialog::numberField(const QString& objectName, const QString& label,
                                                      const QString& start)
{
    auto* field = new CustomTextField(label);
    field->setObjectName(objectName);
    field->setKeyboardType(CustomTextField::KeyboardType::Number);
    field->setInputFilters(input_filters::wholeNumber());
    field->setText(start);
    return field;
}

// The kept month is passed through period_choices::monthForYear for the new year. The month list
// is replaced before the value is set on it.
void PayrollGenerationDialog::yearChosen(int year)
{
    const QDate today = m_context.clock.now().date();
    m_selectedYear = year;
    m_selectedMonth = period_choices::monthForYear(m_selectedMonth, year, today);
    m_month->setItems(payroll_controls::monthEntries(year, today));
    m_month->setValue(m_selectedMonth);
}

void PayrollGenerationDialog::updateTotal()
{
    // Unreadable or empty fields count as 0, so a total is still shown while a field is half
    // typed. For example, a salary of 30000 with deductions "" and 2 absent days gives 28000,
    // formatted.
    const auto read = [](CustomTextField* field) { return wholeNumber(field->text()).value_or(0); };
    m_total->setText(number_format::indianTwoDecimalsBare(
        total(m_staff.monthlySalary, read(m_deductions), read(m_absent), read(m_incentive))));
}

// An empty std::function leaves the button with nothing to call, so it ignores presses while a
// request runs. false restores generate as the handler.
void PayrollGenerationDialog::setGenerating(bool generating)
{
    m_generating = generating;
    // Busy without a spinner: the caption says it, and the button takes no press.
    m_generate->setText(generating ? QStringLiteral("Generating...") : QStringLiteral("Generate"));
    m_generate->setIconName(generating ? QString() : QStringLiteral("calculate"));
    m_generate->setOnPressed(generating ? std::function<void()>() : [this] { generate(); });
}

void PayrollGenerationDialog::generate()
{
    // Stops a second request while one runs, e.g. Enter pressed in a field after the button's
    // handler has already been removed.
    if (m_generating)
        return;
    // On failure the form scrolls to the first field showing a message, and nothing is sent.
    if (!m_form->validate()) {
        m_body->revealFirstMessage({m_month, m_year, m_deductions, m_absent, m_present, m_incentive});
        return;
    }
    setGenerating(true);
    // self shows whether the dialog still exists after the provider call and after close, which
    // may end its life. The messenger comes from the context up front so that messages can still
    // be shown then.
    QPointer<PayrollGenerationDialog> self(this);
    Messenger& messenger = m_context.messenger;
    try {
        // A staff record without an id lands in the catch below and shows as "Error: the staff
        // member has no id".
        if (!m_staff.id)
            throw std::runtime_error("the staff member has no id");
        // Once the validators pass, the two amount fields always read. value_or(0) matters for the
        // optional absent-days field, where an empty text becomes 0 leave days.
        const auto read = [](CustomTextField* field) { return wholeNumber(field->text()).value_or(0); };
        PayrollRequest request;
        request.staffId = *m_staff.id;
        request.month = m_selectedMonth;
        request.year = m_selectedYear;
        request.basicSalary = m_staff.monthlySalary;
        request.otherDeductions = double(read(m_deductions));
        request.leaveDays = int(read(m_absent));
        request.incentive = double(read(m_incentive));
        const PayrollGeneration outcome = m_context.payroll.generateIndividualPayroll(request);
        // On success the dialog closes before the success message shows. On failure it stays open
        // with the provider's message so the user can adjust the fields and retry.
        if (outcome.success) {
            if (self)
                m_context.dialogs.close(this);
            messenger.show(outcome.message, MessageKind::Success);
        } else {
            messenger.show(outcome.message, MessageKind::Failure);
        }
    } catch (const std::exception& error) {
        messenger.show(QStringLiteral("Error: ") + QString::fromUtf8(error.what()), MessageKind::Failure);
    }
    // Only a dialog that is still alive is reset, so one already closed and gone is never touched.
    if (self)
        setGenerating(false);
}

}  // namespace tessivo
