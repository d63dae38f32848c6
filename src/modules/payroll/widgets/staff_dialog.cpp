/*
 * Builds the add or edit form for a staff member, checks its input and saves it through the
 * payroll provider. The constructor lays out the fields with their input filters and validators;
 * when adding, it reads the next staff code only after the dialog shows, and a failed read stops
 * the confirm button and leaves a failure line with a retry. save validates the form, reloads the
 * staff register when it is marked stale, refuses a duplicate name and position or a taken e-mail,
 * then adds or updates a Staff record. A QPointer is checked after each store call, since the
 * dialog may be gone by then, and the confirm button's loading state blocks a second save until
 * stopSaving or close.
 */
#include "modules/payroll/widgets/staff_dialog.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/utils/validators.h"
#include "core/widgets/colors.h"
#include "modules/payroll/widgets/payroll_controls.h"
#include "shared/providers/payroll_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/form_validator.h"
#include "shared/widgets/input_filters.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/photo_picker_widget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tessivo {

namespace {

constexpr qint64 kHighestSalary = 9999999999;
const QString kSaveFailed = QStringLiteral("Failed to save staff");

QList<InputFilter> lettersAndBlanks()
{
    // Only letters and whitespace may be typed, up to 50 characters.
    return {input_filters::allow(QRegularExpression(QStringLiteral("[a-zA-Z\\s]"))), input_filters::maxLength(50)};
}

// A whole salary as the field shows it: the fraction cut off.
QString shownSalary(double salary)
{
    // std::trunc cuts toward zero: a stored 25000.75 shows as "25000".
    return QString::number(qint64(std::trunc(salary)));
}

}  // namespace

// The checks run in a fixed order: "" is required, "   " is blank, " A" trims to one character and
// fails on length before spacing, and " Ann " fails only for its surrounding spaces.
QString StaffDialog::checkName(const QString& text, const QString& field)
{
    const QString trimmed = text.trimmed();
    if (text.isEmpty())
        return field + QStringLiteral(" is required");
    if (trimmed.isEmpty())
        return field + QStringLiteral(" cannot be blank");
    if (trimmed.size() < 2)
        return field + QStringLiteral(" must be at least 2 characters");
    if (trimmed != text)
        return field + QStringLiteral(" cannot start or end with spaces");
    return {};
}

// Examples: "12a" fails the digit pattern, leaves salary 0 and gets "valid salary amount"; "0"
// fails the positive test; an 11-digit number parses and exceeds the limit; a 20-digit number
// overflows toLongLong, leaves ok false and also gets "valid salary amount".
QString StaffDialog::checkSalary(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("Salary is required");
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Salary cannot be blank");
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    const qint64 salary = digits.match(trimmed).hasMatch() ? trimmed.toLongLong(&ok) : 0;
    if (!ok || salary <= 0)
        return QStringLiteral("Please enter a valid salary amount");
    if (salary > kHighestSalary)
        return QStringLiteral("Salary cannot exceed 10 digits");
    return {};
}

StaffDialog::StaffDialog(AppContext& context, const std::optional<Staff>& staff, QWidget* parent)
    : DialogPanel(staff ? QStringLiteral("Edit Staff Member") : QStringLiteral("Add Staff Member"), parent),
      m_context(context),
      m_staff(staff)
{
    setObjectName(QStringLiteral("staffDialog"));
    setFixedWidth(kWidth);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("staffForm"));
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(16);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    m_code = addTextField(QStringLiteral("staffIdField"), QStringLiteral("Staff ID"), false);
    // The code is assigned by the store, never typed.
    m_code->setReadOnly(true);
    m_code->setEnabled(false);
    m_name = addTextField(QStringLiteral("fullNameField"), QStringLiteral("Full Name"), true);
    m_name->setInputFilters(lettersAndBlanks());
    m_name->setValidator([](const QString& text) { return checkName(text, QStringLiteral("Name")); });
    m_position = addTextField(QStringLiteral("positionField"), QStringLiteral("Position"), true);
    m_position->setInputFilters(lettersAndBlanks());
    m_position->setValidator([](const QString& text) { return checkName(text, QStringLiteral("Position")); });
    m_email = addTextField(QStringLiteral("emailField"), QStringLiteral("Email"), false);
    m_email->setKeyboardType(CustomTextField::KeyboardType::Email);
    m_email->setValidator([](const QString& text) { return validators::email(text); });
    m_salary = addTextField(QStringLiteral("monthlySalaryField"), QStringLiteral("Monthly Salary"), true);
    m_salary->setKeyboardType(CustomTextField::KeyboardType::Number);
    m_salary->setInputFilters(input_filters::wholeNumber(10, QStringLiteral("Salary cannot exceed 10 digits")));
    m_salary->setValidator(&StaffDialog::checkSalary);
    grid->addWidget(m_code, 0, 0, Qt::AlignTop);
    grid->addWidget(m_name, 0, 1, Qt::AlignTop);
    grid->addWidget(m_position, 1, 0, Qt::AlignTop);
    grid->addWidget(m_email, 1, 1, Qt::AlignTop);
    // The salary field spans both grid columns.
    grid->addWidget(m_salary, 2, 0, 1, 2, Qt::AlignTop);
    form->addLayout(grid);

    form->addWidget(payroll_controls::label(QStringLiteral("Staff Photo"), colors::kTextDark, 16, 500, content));
    // The code and photo path are set before the picker is built, because the picker is given
    // m_photoPath.
    if (staff) {
        m_staffCode = staff->staffId;
        m_photoPath = staff->photoPath;
    }
    QPointer<QWidget> self(this);
    m_photo = new PhotoPickerWidget(
        m_context.photos,
        [self, &messenger = m_context.messenger](const QString& message) {
            // The picker's failure message is shown only while the dialog still exists.
            if (self)
                messenger.show(message, MessageKind::FailureAlt);
        },
        m_photoPath, QSize(100, 100), QStringLiteral("Add Staff Photo"), content);
    m_photo->setObjectName(QStringLiteral("photoPicker"));
    connect(m_photo, &PhotoPickerWidget::photoChanged, this,
            [this](const std::optional<QString>& path) { m_photoPath = path; });
    form->addWidget(m_photo, 0, Qt::AlignHCenter);
    // Height the body has beyond the form stays below it.
    form->addStretch(1);
    m_body = new ScrollingBody(content, this);
    bodyLayout()->addWidget(m_body, 1);

    m_form = new FormValidator(this);
    // A message of the half-wide fields may take two lines; the salary's, across the dialog, one.
    for (CustomTextField* field : {m_name, m_position, m_email})
        payroll_controls::keepMessageRoom(field, 2);
    payroll_controls::keepMessageRoom(m_salary);
    // Across the form every salary message stands on one line; wrapped, the form would ask for
    // two ("Only whole numbers can be entered" at the width a wrapped label measures itself by)
    // and the dialog would grow and its fields narrow for a scroll bar.
    m_salary->errorLabel()->setWordWrap(false);
    // Fields join the validator in form order, the same order revealFirstMessage searches.
    for (CustomTextField* field : {m_name, m_position, m_email, m_salary}) {
        m_form->addField(field);
        // Enter in any field saves, as the confirm button does.
        field->setOnSubmitted([this](const QString&) { save(); });
    }

    m_cancel = new CustomButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setOutlined(true);
    m_cancel->setOnPressed([this] { m_context.dialogs.close(this); });
    m_confirm = new CustomButton(staff ? QStringLiteral("Update") : QStringLiteral("Add"), [this] { save(); }, this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    addAction(m_cancel);
    addAction(m_confirm);
    // Beside the button it stops, out of the form's scrolling: a code that could not be read stays
    // told in view, and its line's coming and going moves no field.
    m_codeFailureLine = new StandingFailure(this);
    addFootNote(m_codeFailureLine);

    if (staff) {
        m_code->setText(staff->staffId);
        m_name->setText(staff->name);
        m_position->setText(staff->position);
        m_email->setText(staff->email.value_or(QString()));
        m_shownSalary = shownSalary(staff->monthlySalary);
        m_salary->setText(m_shownSalary);
    } else {
        // The next code is asked for once the dialog shows; the opening does not wait for it.
        m_codeFailureLine->setRetry(loadsAgain(this, m_context, [this] { readStaffCode(); }));
        // loadsAgain gives the failure line a retry that repeats the same read as the first load.
        runFirstLoads(this, m_context, [this] { readStaffCode(); });
    }
}

void StaffDialog::readStaffCode()
{
    const Result<QString> code = m_context.payroll.readNextStaffId();
    LoadOutcome load;
    load.read(QStringLiteral("Error generating staff ID: "), code);
    m_codeFailure.finish(load, m_context.messenger);
    // "STF001" in place of a code that was not read would be saved into another member's code.
    m_staffCode = code.valueOr(QString());
    m_code->setText(m_staffCode);
    // Checked before the line's text changes, so focus is judged as it stood before this read.
    const bool hadFocus = m_codeFailureLine->isAncestorOf(focusWidget());
    m_codeFailureLine->setText(m_codeFailure.failure().value_or(QString()));
    // While the code is missing the confirm button does nothing; a successful retry restores save.
    if (m_codeFailure)
        m_confirm->setOnPressed({});
    else
        m_confirm->setOnPressed([this] { save(); });
    // When focus sat in the failure line and the retry succeeded, focus moves to the name field.
    if (hadFocus && !m_codeFailure)
        m_name->setFocus(Qt::OtherFocusReason);
}

StaffDialog* StaffDialog::open(AppContext& context, const std::optional<Staff>& staff)
{
    auto* dialog = new StaffDialog(context, staff);
    context.dialogs.open(dialog, true);
    return dialog;
}

CustomTextField* StaffDialog::addTextField(const QString& objectName, const QString& label, bool required)
{
    auto* field = new CustomTextField(label);
    field->setObjectName(objectName);
    field->setRequired(required);
    return field;
}

// Example: a stored 25000.50 shows "25000"; left unchanged it saves as 25000.50, changed to
// "26000" it saves as 26000.0. A new member always takes the parsed text.
double StaffDialog::salaryToStore() const
{
    // The field shows whole rupees; a stored 25000.50 left as shown stays 25000.50.
    if (m_staff && m_salary->text() == m_shownSalary)
        return m_staff->monthlySalary;
    return double(m_salary->text().trimmed().toLongLong());
}

void StaffDialog::stopSaving()
{
    m_confirm->setLoading(false);
}

void StaffDialog::save()
{
    // Without its code a new member cannot be saved; the failure over the form says why.
    if (m_confirm->isLoading() || m_codeFailure)
        return;
    // From the first save attempt on, each field rechecks as it changes.
    m_form->setValidateOnChange(true);
    if (!m_form->validate()) {
        // Scrolls the first field with a message into view.
        m_body->revealFirstMessage({m_name, m_position, m_email, m_salary});
        return;
    }
    m_confirm->setLoading(true);

    QPointer<StaffDialog> self(this);
    Messenger& messenger = m_context.messenger;
    // The messenger reference is taken before the store calls so a refusal is still shown when the
    // dialog has gone; stopSaving runs only while it exists.
    const auto refuse = [&](const QString& message) {
        messenger.show(message, MessageKind::Failure);
        if (self)
            self->stopSaving();
    };
    try {
        const QString name = m_name->text().trimmed();
        const QString position = m_position->text().trimmed();
        const QString email = m_email->text().trimmed();
        const std::optional<qint64> ownId = m_staff ? m_staff->id : std::nullopt;

        // A register held from a failed read would pass or refuse on what it was then.
        if (m_readRegister) {
            if (const Result<void> loaded = m_context.payroll.tryLoadStaff(); !loaded)
                return refuse(store_failure::withReason(kSaveFailed, loaded.error()));
            // The load may have closed the dialog; nothing more is done then.
            if (!self)
                return;
            m_readRegister = false;
        }
        const QList<Staff>& members = m_context.payroll.staffMembers();
        // The match ignores case on both fields: "Driver" and "driver" with names differing only
        // in case count as the same member; the edited member's own row is skipped by id.
        const bool duplicate = std::any_of(members.cbegin(), members.cend(), [&](const Staff& member) {
            return member.name.toLower() == name.toLower() && member.position.toLower() == position.toLower() &&
                   member.id != ownId;
        });
        if (duplicate)
            return refuse(QStringLiteral("A staff member with this name and position already exists"));
        if (!email.isEmpty()) {
            // A test that could not run is a failed save, never a taken address.
            const Result<bool> taken = m_context.payroll.readEmailTaken(email, ownId);
            if (!taken)
                return refuse(store_failure::withReason(kSaveFailed, taken.error()));
            if (taken.value())
                return refuse(QStringLiteral("This email address is already registered with another staff member"));
        }
        if (!self)
            return;
        // Thrown into the catch below, which shows "Error: the staff ID has not arrived yet" and
        // stops loading.
        if (m_staffCode.isEmpty())
            throw std::runtime_error("the staff ID has not arrived yet");

        const QDateTime now = m_context.clock.now();
        Staff record;
        record.id = ownId;
        record.staffId = m_staffCode;
        record.name = name;
        record.position = position;
        record.email = email.isEmpty() ? std::nullopt : std::optional<QString>(email);
        record.monthlySalary = salaryToStore();
        record.photoPath = m_photoPath;
        // An update keeps the original creation time; only updatedAt moves.
        record.createdAt = m_staff ? m_staff->createdAt : now;
        record.updatedAt = now;

        const Result<void> saved =
            m_staff ? m_context.payroll.tryUpdateStaff(record) : m_context.payroll.tryAddStaff(record);
        if (!saved)
            return refuse(store_failure::withReason(kSaveFailed, saved.error()));
        // Read before close, since after close the dialog may no longer exist to read m_staff
        // from.
        const bool adding = !m_staff;
        if (self)
            m_context.dialogs.close(this);
        messenger.show(adding ? QStringLiteral("Staff added successfully") : QStringLiteral("Staff updated successfully"),
                       MessageKind::Success);
    } catch (const std::exception& error) {
        // Any std::exception from the steps above ends the save the same way as a refusal.
        refuse(QStringLiteral("Error: ") + QString::fromUtf8(error.what()));
    }
}

}  // namespace tessivo
