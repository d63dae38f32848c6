#pragma once

#include "core/models/expense.h"
#include "shared/widgets/dialog_lists.h"
#include "shared/widgets/dialog_panel.h"

#include <QDateTime>

#include <optional>

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomDropdown;
class CustomTextField;
class DatePickerDialog;
class FormValidator;

// Adds an expense, or changes one, and writes one entry of its edit log at every save. Adding
// starts with no category and the moment the dialog opened as the expense's date; editing
// needs remarks. Fields are checked at the first press of the confirm button and at every
// change after it. A click outside or Esc is "Cancel". The categories are read as it opens:
// while they could not be read the dialog says so under its fields, with "Try again", and saves
// nothing. Every message has its room under its field from the start, so no field moves.
class ExpenseDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    // The largest amount: ten digits and two decimals.
    static constexpr double kMaxAmount = 9999999999.99;

    ExpenseDialog(AppContext& context, const std::optional<Expense>& expense, QWidget* parent = nullptr);

    static ExpenseDialog* open(AppContext& context, const std::optional<Expense>& expense);

    // The message for an amount text, or an empty text when it is valid.
    static QString checkAmount(const QString& text);

    bool isEditing() const { return m_expense.has_value(); }
    std::optional<qint64> selectedCategoryId() const { return m_categoryId; }
    QDateTime expenseDate() const { return m_expenseDate; }

    CustomTextField* titleField() const { return m_title; }
    CustomTextField* descriptionField() const { return m_description; }
    CustomTextField* remarksField() const { return m_remarks; }
    CustomTextField* amountField() const { return m_amount; }
    CustomDropdown* categoryField() const { return m_category; }
    CustomTextField* expenseDateField() const { return m_date; }
    CustomButton* cancelButton() const { return m_cancel; }
    CustomButton* saveButton() const { return m_save; }
    // The line under the fields while the categories could not be read.
    StandingFailure* categoriesFailure() const { return m_categories.line(); }

    DatePickerDialog* selectExpenseDate();
    void save();

private:
    void refillCategories();
    Expense buildExpense(const QDateTime& now) const;

    AppContext& m_context;
    std::optional<Expense> m_expense;
    std::optional<qint64> m_categoryId;
    QDateTime m_expenseDate;

    CustomTextField* m_title = nullptr;
    CustomTextField* m_description = nullptr;
    CustomTextField* m_remarks = nullptr;
    CustomTextField* m_amount = nullptr;
    CustomDropdown* m_category = nullptr;
    CustomTextField* m_date = nullptr;
    CustomButton* m_cancel = nullptr;
    CustomButton* m_save = nullptr;
    FormValidator* m_form = nullptr;
    DialogLists m_categories;
};

}  // namespace tessivo
