#pragma once

#include "core/database/database_helper.h"
#include "modules/expense/screens/expense_screen.h"
#include "modules/expense/widgets/expense_card.h"
#include "modules/expense/widgets/expense_list_model.h"
#include "modules/home/screens/home_screen.h"
#include "support/fixture.h"
#include "support/gui/shell_fixture.h"
#include "support/queued_work.h"

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <optional>

// Seeding expenses and driving the expenses page as a user would.
namespace tessivo::test::expense {

// The default categories of a new file: Salary 1, Utilities 2, Maintenance 3, Supplies 4,
// Transport 5, Marketing 6, Equipment 7, Others 8.
inline qint64 categoryId(DatabaseHelper& db, const QString& name)
{
    return scalar(db, QStringLiteral("SELECT id FROM expense_categories WHERE name = ?"), {name}).toLongLong();
}

struct Seeded {
    QString title;
    double amount = 0;
    QString category = QStringLiteral("Supplies");
    QString date = QStringLiteral("2024-06-10T09:00:00.000");
    std::optional<QString> description = std::nullopt;
    std::optional<QString> editLog = std::nullopt;
    QString createdAt = QStringLiteral("2024-06-10T09:00:00.000");
};

inline qint64 insertExpense(DatabaseHelper& db, const Seeded& e)
{
    Values values{{QStringLiteral("title"), e.title},
                  {QStringLiteral("amount"), e.amount},
                  {QStringLiteral("category_id"), categoryId(db, e.category)},
                  {QStringLiteral("expense_date"), e.date},
                  {QStringLiteral("created_at"), e.createdAt},
                  {QStringLiteral("updated_at"), e.createdAt}};
    values.set(QStringLiteral("description"), e.description ? QVariant(*e.description) : QVariant());
    values.set(QStringLiteral("edit_log"), e.editLog ? QVariant(*e.editLog) : QVariant());
    return db.insert(QStringLiteral("expenses"), values);
}

// Selects page 5 and waits until its first load has been built into cards.
inline ExpenseScreen* openExpensePage(ShellFixture& shell)
{
    shell.home().selectPage(5);
    auto* page = qobject_cast<ExpenseScreen*>(shell.home().currentPage());
    if (!page || !QTest::qWaitFor([&] { return page->startDate().has_value(); }))
        return nullptr;
    runQueuedWork();
    return page;
}

// The titles on the cards, in order.
inline QStringList cardTitles(const ExpenseScreen* page)
{
    QStringList titles;
    const QAbstractItemModel* model = page->listView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        titles << model->index(row, 0).data(Qt::DisplayRole).toString();
    return titles;
}

// Clicks the menu button of the card with that title and gives the menu that opens.
inline ExpenseCardMenu* openCardMenu(ExpenseScreen* page, const QString& title)
{
    QListView* view = page->listView();
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(Qt::DisplayRole).toString() != title)
            continue;
        view->scrollTo(index);
        const QRect button = ExpenseCardDelegate::menuButtonRect(view->visualRect(index));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
        return qobject_cast<ExpenseCardMenu*>(QApplication::activePopupWidget());
    }
    return nullptr;
}

inline void chooseAction(QMenu* menu, QAction* action)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

}  // namespace tessivo::test::expense
