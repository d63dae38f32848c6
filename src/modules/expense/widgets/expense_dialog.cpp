/*
 * Builds the expense form in a scroll area, with the categories' failure line under it and Cancel
 * and Add or Update below, and fills it from the expense when editing. The chosen category lives
 * in m_categoryId, not in the dropdown: the dropdown's valueChanged sets it, and refillCategories
 * puts it back after each read and each provider change. save stops while a save runs or the
 * categories failed, then validates through m_form. It then hands runDialogSave a function that
 * builds the Expense from one clock reading and adds or updates it through the provider.
 */
#include "modules/expense/widgets/expense_dialog.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/utils/number_format.h"
#include "modules/expense/widgets/expense_log.h"
#include "modules/expense/widgets/fitting_scroll.h"
#include "shared/providers/expense_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_save.h"
#include "shared/widgets/dropdown_entries.h"
#include "shared/widgets/form_validator.h"
#include "shared/widgets/input_filters.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tessivo {

namespace {

// The earliest day the picker offers; the latest is today by the context's clock.
const QDate kFirstDate{2000, 1, 1};

// Only the day, as two-digit day and month and four-digit year split by slashes; the time of day
// in the value never shows.
QString shownDay(const QDateTime& date)
{
    return date.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Trims the text and turns an empty result into no value, so an optional field left blank is
// stored as absent: "  taxi " gives "taxi", "   " gives nothing.
std::optional<QString> textOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

// m_categories gets a loader that reports a failed read behind the prefix below, and a refill run
// after each read; the refill touches m_category, which is created further down, so the read waits
// until the end of the constructor.
ExpenseDialog::ExpenseDialog(AppContext& context, const std::optional<Expense>& expense, QWidget* parent)
    : DialogPanel(expense ? QStringLiteral("Edit Expense") : QStringLiteral("Add Expense"), parent),
      m_context(context),
      m_expense(expense),
      m_categories(
          this, context,
          [&context](LoadOutcome& load) {
              load.read(QStringLiteral("Error loading expense categories: "),
                        context.expenses.tryLoadExpenseCategories());
          },
          [this] { refillCategories(); })
{
    setObjectName(QStringLiteral("expenseDialog"));
    setFixedWidth(kWidth);

    auto* scroll = new FittingScroll(this);
    scroll->setObjectName(QStringLiteral("expenseFormScroll"));
    // The keyboard goes to the fields, the title first, not to the area around them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#expenseForm { background: transparent; }"));
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("expenseForm"));
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    // The room each message keeps under its field is the gap to the next one: the whole form
    // still shows at 1200 x 800.
    fields->setSpacing(0);
    scroll->setWidget(form);
    bodyLayout()->addWidget(scroll, 1);

    m_title = new CustomTextField(QStringLiteral("Expense Title"), form);
    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setRequired(true);
    // The validator sees the raw text: "" gives "Title is required", "   " gives "Title cannot be
    // blank", and any text with a visible character passes.
    m_title->setValidator([](const QString& text) {
        if (text.isEmpty())
            return QStringLiteral("Title is required");
        if (text.trimmed().isEmpty())
            return QStringLiteral("Title cannot be blank");
        return QString();
    });
    // Enter in the title saves, as the confirm button does; Amount does the same.
    m_title->setOnSubmitted([this](const QString&) { save(); });
    fields->addWidget(m_title);

    m_description = new CustomTextField(QStringLiteral("Description"), form);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_description->setMaxLines(3);
    // Description is optional: empty passes, but a text of spaces alone is refused rather than
    // stored as nothing.
    m_description->setValidator([](const QString& text) {
        return !text.isEmpty() && text.trimmed().isEmpty() ? QStringLiteral("Description cannot be blank") : QString();
    });
    fields->addWidget(m_description);

    // The asterisk of "Remarks*" is part of the words, not the red mark of a required field.
    m_remarks = new CustomTextField(expense ? QStringLiteral("Remarks*") : QStringLiteral("Remarks"), form);
    m_remarks->setObjectName(QStringLiteral("remarksField"));
    m_remarks->setMaxLines(2);
    // Whether the dialog edits is captured once here: when adding, remarks always pass; when
    // editing, empty or whitespace-only remarks are refused.
    m_remarks->setValidator([editing = expense.has_value()](const QString& text) {
        return editing && text.trimmed().isEmpty() ? QStringLiteral("Remarks is required when editing expense")
                                                   : QString();
    });
    fields->addWidget(m_remarks);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    m_amount = new CustomTextField(QStringLiteral("Amount"), form);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->setRequired(true);
    m_amount->setKeyboardType(CustomTextField::KeyboardType::Decimal);
    m_amount->setInputFilters(input_filters::amount());
    m_amount->setValidator(&ExpenseDialog::checkAmount);
    m_amount->setOnSubmitted([this](const QString&) { save(); });
    m_category = new CustomDropdown(QStringLiteral("Category"), form);
    m_category->setObjectName(QStringLiteral("categoryField"));
    m_category->setRequired(true);
    // Checks the id the dialog keeps, not the dropdown's value, so an edited expense's id counts
    // even before the categories arrive.
    m_category->setValidator(
        [this](const QVariant&) { return m_categoryId ? QString() : QStringLiteral("Category is required"); });
    // Before the form's own connection, so a choice is taken before the fields are checked again.
    connect(m_category, &CustomDropdown::valueChanged, this, [this](const QVariant& value) {
        // An invalid value never clears the kept id; only a valid choice replaces it.
        if (value.isValid())
            m_categoryId = value.toLongLong();
    });
    m_category->setOnChanged([](const QVariant&) {});
    row->addWidget(m_amount, 1, Qt::AlignTop);
    row->addWidget(m_category, 1, Qt::AlignTop);
    fields->addLayout(row);

    m_date = new CustomTextField(QStringLiteral("Expense Date"), form);
    m_date->setObjectName(QStringLiteral("expenseDateField"));
    m_date->setReadOnly(true);
    m_date->setSuffixIcon(QStringLiteral("calendar_today"));
    m_date->setOnTap([this] { selectExpenseDate(); });
    fields->addWidget(m_date);
    fields->addStretch(1);
    // Under the form, out of its scrolling: the fields above keep their places when it comes or
    // goes, and it stays in view however short the window.
    bodyLayout()->addWidget(m_categories.makeLine());

    m_form = new FormValidator(this);
    for (CustomTextField* field : {m_title, m_description, m_remarks, m_amount})
        m_form->addField(field);
    m_form->addField(m_category);
    // A message of the half-wide Amount may take two lines ("Commas can only group digits, as in
    // 1,00,000"); those across the dialog, one.
    for (CustomTextField* field : {m_title, m_description, m_remarks})
        field->keepMessageRoom();
    m_amount->keepMessageRoom(2);
    m_category->keepMessageRoom(2);

    m_cancel = new CustomButton(QStringLiteral("Cancel"), [this] { m_context.dialogs.close(this); }, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setOutlined(true);
    m_save = new CustomButton(expense ? QStringLiteral("Update") : QStringLiteral("Add"), [this] { save(); }, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    addAction(m_cancel);
    addAction(m_save);
    m_categories.offerSave(m_save, [this] { save(); });
    m_categories.focusAfterRead(m_title->editor());

    if (expense) {
        m_title->setText(expense->title);
        m_description->setText(expense->description.value_or(QString()));
        m_remarks->setText(expense->remarks.value_or(QString()));
        // The stored amount as a double's text: an untouched 1500 is logged as 1500.0.
        m_amount->setText(number_format::shortestDouble(expense->amount));
        // Set before the first read, so the first refill selects the expense's category.
        m_categoryId = expense->categoryId;
        m_expenseDate = expense->expenseDate;
    } else {
        // A new expense starts at the present moment, time of day included.
        m_expenseDate = m_context.clock.now();
    }
    m_date->setText(shownDay(m_expenseDate));
    // Read only once every field exists, since the refill fills m_category.
    m_categories.read();
    // Later provider changes refill the list too, so it follows the provider's categories while
    // the dialog is open.
    connect(&m_context.expenses, &ExpenseProvider::changed, this, &ExpenseDialog::refillCategories);
}

ExpenseDialog* ExpenseDialog::open(AppContext& context, const std::optional<Expense>& expense)
{
    // Built without a parent and handed to the context's dialog host; the pointer is returned so
    // the caller can reach the dialog's fields.
    auto* dialog = new ExpenseDialog(context, expense);
    context.dialogs.open(dialog, true);
    return dialog;
}

// Each case in turn: "" gives "Amount is required", "  " gives "Amount cannot be blank", "abc",
// "0", "-5" or "inf" give "Please enter a valid amount", "10000000000" gives the ten-digit
// message, and "1500.50" passes.
QString ExpenseDialog::checkAmount(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("Amount is required");
    // Surrounding spaces are ignored once the text is not blank, so " 250 " is read as 250.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Amount cannot be blank");
    bool ok = false;
    const double amount = trimmed.toDouble(&ok);
    // toDouble also reads "inf" and "nan".
    if (!ok || !std::isfinite(amount) || amount <= 0)
        return QStringLiteral("Please enter a valid amount");
    if (amount > kMaxAmount)
        return QStringLiteral("Amount cannot exceed 10 digits");
    return {};
}

// Runs after each category read and on every provider change: the entries are replaced, then the
// kept id is set again, or no value when none is chosen.
void ExpenseDialog::refillCategories()
{
    // setValue keeps an id that is not (or no longer) among the entries; the field then shows its hint.
    m_category->setItems(recordEntries(m_context.expenses.expenseCategories()));
    m_category->setValue(m_categoryId ? QVariant(*m_categoryId) : QVariant());
}

DatePickerDialog* ExpenseDialog::selectExpenseDate()
{
    // The picker may answer after this dialog has closed and been deleted; the guarded pointer
    // lets the callback see that and do nothing.
    QPointer<ExpenseDialog> self(this);
    return DatePickerDialog::pick(m_context.dialogs, kFirstDate, m_context.clock.now().date(), m_expenseDate.date(),
                                  [self](const QDate& picked) {
                                      // Picking the same day keeps the time of day already held,
                                      // so a new expense whose date is left as it was keeps its
                                      // moment.
                                      if (!self || !picked.isValid() || picked == self->m_expenseDate.date())
                                          return;
                                      // A different day replaces the whole value, with midnight as
                                      // its time.
                                      self->m_expenseDate = QDateTime(picked, QTime(0, 0));
                                      self->m_date->setText(shownDay(self->m_expenseDate));
                                  });
}

// Reached only from save after validation, so the amount parses and a category is chosen. The log
// fields take the raw texts and the category's name from the provider's current list, while the
// record takes trimmed texts. An edit keeps the old id and creation time and appends an edited
// entry to the old log; a new expense gets no id, now as its creation time and a log started by a
// created entry.
Expense ExpenseDialog::buildExpense(const QDateTime& now) const
{
    expense_log::LogFields fields;
    fields.title = m_title->text();
    fields.amountText = m_amount->text();
    fields.categoryName = expense_log::categoryName(m_context.expenses.expenseCategories(), m_categoryId);
    fields.expenseDate = m_expenseDate;
    fields.description = m_description->text();
    fields.remarks = m_remarks->text();

    Expense expense;
    expense.id = m_expense ? m_expense->id : std::nullopt;
    expense.title = m_title->text().trimmed();
    expense.description = textOrNone(m_description->text());
    expense.amount = m_amount->text().trimmed().toDouble();
    expense.categoryId = m_categoryId.value_or(0);
    expense.expenseDate = m_expenseDate;
    expense.createdAt = m_expense ? m_expense->createdAt : now;
    expense.updatedAt = now;
    expense.remarks = textOrNone(m_remarks->text());
    expense.editLog = m_expense ? expense_log::append(m_expense->editLog, expense_log::editedEntry(now, fields))
                                : expense_log::createdEntry(now, fields);
    return expense;
}

void ExpenseDialog::save()
{
    // Enter in a field too: a category list that could not be read offers nothing to save.
    if (m_save->isLoading() || m_categories)
        return;
    // From the first save attempt on, every change rechecks its field.
    m_form->setValidateOnChange(true);
    if (!m_form->validate())
        return;
    const bool editing = isEditing();
    runDialogSave(
        m_context.dialogs, m_context.messenger, this, m_save,
        [this, editing] {
            // One reading of the clock stamps the record and its log entry alike.
            const Expense expense = buildExpense(m_context.clock.now());
            // Editing goes through tryUpdateExpense, adding through tryAddExpense; a failure comes
            // back with its error behind "Failed to save expense: ".
            const Result<void> saved = editing ? m_context.expenses.tryUpdateExpense(expense)
                                               : m_context.expenses.tryAddExpense(expense);
            if (saved)
                return saved;
            return Result<void>::failure(QStringLiteral("Failed to save expense: ") + saved.error());
        },
        editing ? QStringLiteral("Expense updated successfully") : QStringLiteral("Expense added successfully"),
        QStringLiteral("Failed to save expense"));
}

}  // namespace tessivo
