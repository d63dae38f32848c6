#include "modules/expense/screens/expense_category_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/platform/clock.h"
#include "core/utils/queued_once.h"
#include "modules/academic/widgets/dialog_save.h"
#include "modules/expense/widgets/expense_category_card.h"
#include "shared/providers/expense_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/named_record_dialog.h"
#include "shared/widgets/named_record_grid.h"
#include "shared/widgets/record_deletion.h"

#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// The same words serve the fee categories page: the answer carries no error of its own.
const QString kCheckFailed = QStringLiteral("Error: could not check whether the category is in use");
const QString kSaveFailed = QStringLiteral("Failed to save category");
const QString kDeleteFailed = QStringLiteral("Failed to delete category");

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

ExpenseCategoryScreen::ExpenseCategoryScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("ExpenseCategoryScreen"));
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_appBar = new AppBar(QStringLiteral("Expense Categories"), true, this);
    connect(m_appBar, &AppBar::backRequested, this, [this] { m_context.navigator.pop(); });
    layout->addWidget(m_appBar);

    m_grid = new NamedRecordGrid({.searchHint = QStringLiteral("Search categories..."),
                                  .addText = QStringLiteral("Add Category"),
                                  .emptyIcon = QStringLiteral("category"),
                                  .emptyText = QStringLiteral("No categories found"),
                                  .emptyAddText = QStringLiteral("Add First Category")},
                                 NamedRecordGridShape{4, 2.0, 16}, this);
    m_grid->setOnAdd([this] { showCategoryDialog(std::nullopt); });
    layout->addWidget(m_grid, 1);

    connect(&m_context.expenses, &ExpenseProvider::changed, this, &ExpenseCategoryScreen::scheduleRefresh);
    refresh();
    QTimer::singleShot(0, this, [this] { m_context.expenses.loadExpenseCategories(); });
}

void ExpenseCategoryScreen::scheduleRefresh()
{
    // A load notifies more than once; one round of questions after the burst is enough.
    runOnceQueued(this, m_refreshPending, [this] { refresh(); });
}

void ExpenseCategoryScreen::refresh()
{
    // The cards are built anew at every keystroke of the search; the answers are kept for them.
    m_use.askAll(storedIds(m_context.expenses.expenseCategories()),
                 [this](qint64 id) { return m_context.expenses.checkCategoryUsedInExpenses(id); });
    redraw();
}

void ExpenseCategoryScreen::redraw()
{
    m_grid->setLoading(m_context.expenses.isLoading());
    m_grid->setRecords<ExpenseCategory>(m_context.expenses.expenseCategories(), [this](const ExpenseCategory& category) {
        auto* card = new ExpenseCategoryCard(category);
        // A failed question shows the card as free; editing and deleting ask again and refuse.
        card->setInUse(category.id && m_use.answer(*category.id, UseCheck::Unused) == UseCheck::Used);
        card->setOnEdit([this, category] { showCategoryDialog(category); });
        card->setOnDelete([this, category] { deleteCategory(category); });
        return static_cast<QWidget*>(card);
    });
}

NamedRecordDialog* ExpenseCategoryScreen::showCategoryDialog(const std::optional<ExpenseCategory>& category)
{
    if (category) {
        if (!category->id)
            return nullptr;
        switch (m_context.expenses.checkCategoryUsedInExpenses(*category->id)) {
        case UseCheck::Used:
            m_context.messenger.show(QStringLiteral("Expense Category ") + quoted(category->name) +
                                         QStringLiteral(" is used in expenses and cannot be edited"),
                                     MessageKind::Failure);
            return nullptr;
        case UseCheck::Failed:
            m_context.messenger.show(kCheckFailed, MessageKind::Failure);
            return nullptr;
        case UseCheck::Unused:
            break;
        }
    }
    auto* dialog = new NamedRecordDialog(
        m_context.dialogs, category ? QStringLiteral("Edit Expense Category") : QStringLiteral("Add Expense Category"),
        QStringLiteral("Category Name"), category ? QStringLiteral("Update") : QStringLiteral("Add"),
        [](const QString& text) {
            return NamedRecordDialog::checkName(text, QStringLiteral("Category name is required"),
                                                QStringLiteral("Category name cannot be blank"));
        });
    dialog->setObjectName(QStringLiteral("expenseCategoryDialog"));
    dialog->setValidateOnChangeAfterFirstPress(true);
    if (category)
        dialog->nameField()->setText(category->name);
    dialog->setOnSave([this, dialog, category](const QString& typed) { save(dialog, category, typed); });
    dialog->open();
    return dialog;
}

void ExpenseCategoryScreen::save(NamedRecordDialog* dialog, const std::optional<ExpenseCategory>& edited,
                                 const QString& typed)
{
    runDialogSave(
        m_context.dialogs, m_context.messenger, dialog, dialog->confirmButton(),
        [&] {
            const QDateTime now = m_context.clock.now();
            const QString name = typed.trimmed();
            // Against the loaded list, ignoring case; the category itself does not count.
            for (const ExpenseCategory& other : m_context.expenses.expenseCategories()) {
                if (other.name.toLower() == name.toLower() && (!edited || other.id != edited->id))
                    return OperationResult::error(QStringLiteral("A category with this name already exists"));
            }
            ExpenseCategory category;
            category.id = edited ? edited->id : std::nullopt;
            category.name = name;
            category.createdAt = edited ? edited->createdAt : now;
            category.updatedAt = now;
            if (!edited)
                return m_context.expenses.addExpenseCategory(category) ? OperationResult::success()
                                                                       : OperationResult::error(kSaveFailed);
            if (m_context.expenses.updateExpenseCategory(category))
                return OperationResult::success();
            if (category.id && m_context.expenses.checkCategoryUsedInExpenses(*category.id) == UseCheck::Used)
                return OperationResult::error(QStringLiteral("Cannot update category that is used in expenses"));
            return OperationResult::error(kSaveFailed);
        },
        edited ? QStringLiteral("Category updated successfully") : QStringLiteral("Category added successfully"),
        kSaveFailed);
}

void ExpenseCategoryScreen::deleteCategory(const ExpenseCategory& category)
{
    if (!category.id)
        return;
    const qint64 id = *category.id;
    const QString inUse =
        QStringLiteral("Expense Category ") + quoted(category.name) + QStringLiteral(" is used in expenses, so can't delete");
    switch (m_context.expenses.checkCategoryUsedInExpenses(id)) {
    case UseCheck::Used:
        m_context.messenger.show(inUse, MessageKind::Failure);
        return;
    case UseCheck::Failed:
        m_context.messenger.show(kDeleteFailed, MessageKind::Failure);
        return;
    case UseCheck::Unused:
        break;
    }
    // The confirmation may be answered after an expense has taken the category: asked again then.
    confirmAndDelete(m_context.dialogs, m_context.messenger, this,
                     {QStringLiteral("Category"),
                      QStringLiteral("Are you sure you want to delete ") + quoted(category.name) + QLatin1Char('?'),
                      inUse, QStringLiteral("Category deleted successfully"), kDeleteFailed},
                     [this, id] { return m_context.expenses.checkCategoryUsedInExpenses(id); },
                     [this, id] { return m_context.expenses.deleteExpenseCategory(id); });
}

}  // namespace tessivo
