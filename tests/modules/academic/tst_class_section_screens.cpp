/*
 * Runs the classes and sections pages through the same data-driven tests, with a route per row,
 * since both are NamedRecordScreen pages with a grid of NamedRecordCard and a NamedRecordDialog.
 * openPage pushes the route on the shell's navigator and waits until the grid shows as many cards
 * as the table named by the route without its slash holds. Tests then type into the search field
 * or the dialog, press buttons and card-menu entries, and compare the messenger's messages, the
 * dialog host's current dialog and the table rows. A fresh ShellFixture per test and per data row
 * keeps seeded rows and failure triggers from leaking.
 */
#include "modules/academic/screens/classes_screen.h"
#include "modules/academic/screens/sections_screen.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/card_name_label.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/named_record_card.h"
#include "shared/widgets/named_record_dialog.h"
#include "shared/widgets/named_record_grid.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/queued_work.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// The grid's order for the seeded classes: names holding a number come by that number, then the
// rest by letter. The search data shows "Lab1" landing right after "Class 1", ahead of "Class 2".
const QStringList kDefaultClasses{
    QStringLiteral("Class 1"), QStringLiteral("Class 2"),  QStringLiteral("Class 3"),  QStringLiteral("Class 4"),
    QStringLiteral("Class 5"), QStringLiteral("Class 6"),  QStringLiteral("Class 7"),  QStringLiteral("Class 8"),
    QStringLiteral("Class 9"), QStringLiteral("Class 10"), QStringLiteral("Class 11"), QStringLiteral("Class 12"),
    QStringLiteral("LKG"),     QStringLiteral("Pre-KG"),   QStringLiteral("UKG")};

}  // namespace

// The classes and sections pages: one implementation with two sets of words.
class TestClassSectionScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each data row, so every row starts from the seeded classes and
    // sections alone.
    void init() { m_shell = std::make_unique<ShellFixture>(); }
    void cleanup() { m_shell.reset(); }

    void pageFace_data();
    void pageFace();
    void search_data();
    void search();
    void searchStaysAcrossStoreChanges();
    void newAndRenamedClassesTakeTheirPlace();
    void save_data();
    void save();
    void failedWriteShowsTheStoresMessage_data();
    void failedWriteShowsTheStoresMessage();
    void cardClickAndMenuEditOpenTheSameDialog();
    void dialogFromTheKeyboard();
    void deletion_data();
    void deletion();
    void cardNamesFitTheirCards_data();
    void cardNamesFitTheirCards();
    void gridFollowsTheWindowWidth_data();
    void gridFollowsTheWindowWidth();

private:
    DatabaseHelper& db() { return m_shell->data.db(); }
    // Pushes the route and waits for the store's load.
    NamedRecordScreen* openPage(const QString& route);
    // Looks the dialog up on each call instead of keeping it, so a call after the dialog has
    // closed sees the host's current state.
    NamedRecordDialog* dialog() { return openDialog<NamedRecordDialog>(*m_shell->dialogs); }
    NamedRecordCard* cardNamed(NamedRecordScreen* page, const QString& name);
    // The name is bound as a parameter, while the table is spliced into the text, so callers pass
    // "classes" or "sections".
    qint64 idOf(const QString& table, const QString& name)
    {
        return scalar(db(), QStringLiteral("SELECT id FROM %1 WHERE name = ?").arg(table), {name}).toLongLong();
    }

    std::unique_ptr<ShellFixture> m_shell;
};

NamedRecordScreen* TestClassSectionScreens::openPage(const QString& route)
{
    // An unknown route makes pushNamed fail, and the method then gives null before any wait.
    if (!m_shell->navigator.pushNamed(route))
        return nullptr;
    auto* page = qobject_cast<NamedRecordScreen*>(m_shell->topPage());
    if (!page)
        return nullptr;
    // route.mid(1) drops the slash, e.g. "/sections" becomes "sections", the table whose row count
    // the grid must reach.
    const qint64 stored = seed::count(db(), route.mid(1));
    const bool loaded = QTest::qWaitFor([&] { return page->grid()->cards().size() == stored; });
    return loaded ? page : nullptr;
}

NamedRecordCard* TestClassSectionScreens::cardNamed(NamedRecordScreen* page, const QString& name)
{
    for (QWidget* card : page->grid()->cards()) {
        // Every grid card is taken as a NamedRecordCard. The first whose name matches exactly is
        // returned, or null when none does, so callers QVERIFY the result or pass it straight to a
        // press.
        auto* named = static_cast<NamedRecordCard*>(card);
        if (named->name() == name)
            return named;
    }
    return nullptr;
}

void TestClassSectionScreens::pageFace_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("emptyText");
    QTest::addColumn<QString>("emptyAdd");
    QTest::addColumn<QString>("addTitle");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("names");

    // Both rows check the same widgets, each with the page's own words and default names.
    QTest::newRow("classes") << "/classes" << "ClassesScreen" << "Manage Classes" << "Search classes..."
                             << "Add Class" << "No classes found" << "Add First Class" << "Add Class" << "Class Name"
                             << kDefaultClasses;
    QTest::newRow("sections") << "/sections" << "SectionsScreen" << "Manage Sections" << "Search sections..."
                              << "Add Section" << "No sections found" << "Add First Section" << "Add Section"
                              << "Section Name" << QStringList{"A", "B", "C", "D", "E"};
}

void TestClassSectionScreens::pageFace()
{
    QFETCH(QString, route);
    QFETCH(QString, page);
    QFETCH(QString, bar);
    QFETCH(QString, hint);
    QFETCH(QString, add);
    QFETCH(QString, emptyText);
    QFETCH(QString, emptyAdd);
    QFETCH(QString, addTitle);
    QFETCH(QString, label);
    QFETCH(QStringList, names);

    NamedRecordScreen* screen = openPage(route);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), page);
    QCOMPARE(screen->appBar()->title(), bar);
    NamedRecordGrid* grid = screen->grid();
    QCOMPARE(grid->searchField()->hint(), hint);
    QCOMPARE(grid->addButton()->text(), add);
    QCOMPARE(cardNames(grid), names);

    // A search that finds nothing shows the empty state, whose button adds.
    typeInto(grid->searchField(), QStringLiteral("zzz"));
    QVERIFY(grid->isEmptyStateShown());
    QVERIFY(grid->cards().isEmpty());
    QCOMPARE(static_cast<EmptyState*>(grid->emptyState())->text(), emptyText);
    QCOMPARE(grid->emptyAddButton()->text(), emptyAdd);
    press(grid->emptyAddButton());
    QVERIFY(dialog());
    QCOMPARE(dialog()->title(), addTitle);
    QCOMPARE(dialog()->nameField()->label(), label);
    QVERIFY(dialog()->nameField()->isRequired());
    QCOMPARE(dialog()->nameField()->text(), QString());
    QCOMPARE(dialog()->confirmButton()->text(), QStringLiteral("Add"));
    // The dialog's width is the class's fixed constant, whatever the page.
    QCOMPARE(dialog()->width(), NamedRecordDialog::kWidth);
}

void TestClassSectionScreens::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");

    // Matching ignores case and finds the query anywhere in the name, so "class 1" also catches
    // 10, 11 and 12.
    QTest::newRow("lower case finds capitals")
        << "class 1" << QStringList{"Class 1", "Class 10", "Class 11", "Class 12"};
    QTest::newRow("capitals find lower case") << "KG" << QStringList{"LKG", "Pre-KG", "UKG"};
    // Not trimmed: "Lab1" holds a 1 but no blank before it.
    QTest::newRow("a leading blank counts") << " 1" << QStringList{"Class 1", "Class 10", "Class 11", "Class 12"};
    // No default name holds a "b", so only the seeded "Lab1" shows.
    QTest::newRow("anywhere in the name") << "b" << QStringList{"Lab1"};
    QTest::newRow("nothing matches") << "zzz" << QStringList{};
    QStringList all = kDefaultClasses;
    all.insert(1, QStringLiteral("Lab1"));
    // The empty query shows the full list, with "Lab1" at index 1 right after "Class 1".
    QTest::newRow("empty shows every class") << "" << all;
}

void TestClassSectionScreens::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, shown);

    seed::named(db(), QStringLiteral("classes"), QStringLiteral("Lab1"));
    NamedRecordScreen* page = openPage(QStringLiteral("/classes"));
    QVERIFY(page);
    NamedRecordGrid* grid = page->grid();
    // Typed over another search, so the filter runs at every change.
    typeInto(grid->searchField(), QStringLiteral("UKG"));
    // The first search narrows the grid to "UKG" alone, so the next query must widen it again.
    QCOMPARE(cardNames(grid), QStringList{QStringLiteral("UKG")});
    typeInto(grid->searchField(), query);

    // The stored query is lower-cased, e.g. "KG" becomes "kg", while the leading blank of " 1" is
    // kept.
    QCOMPARE(grid->searchQuery(), query.toLower());
    QCOMPARE(cardNames(grid), shown);
    QCOMPARE(grid->isEmptyStateShown(), shown.isEmpty());
}

void TestClassSectionScreens::searchStaysAcrossStoreChanges()
{
    NamedRecordScreen* page = openPage(QStringLiteral("/classes"));
    QVERIFY(page);
    typeInto(page->grid()->searchField(), QStringLiteral("class 1"));
    press(page->grid()->addButton());
    typeInto(dialog()->nameField(), QStringLiteral("Class 13"));
    press(dialog()->confirmButton());

    // Saving through the dialog reloads the grid, but the typed filter stays, and "Class 13" shows
    // because it holds "class 1".
    QCOMPARE(page->grid()->searchField()->text(), QStringLiteral("class 1"));
    QCOMPARE(cardNames(page->grid()),
             (QStringList{"Class 1", "Class 10", "Class 11", "Class 12", "Class 13"}));
}

void TestClassSectionScreens::newAndRenamedClassesTakeTheirPlace()
{
    NamedRecordScreen* page = openPage(QStringLiteral("/classes"));
    QVERIFY(page);
    press(page->grid()->addButton());
    typeInto(dialog()->nameField(), QStringLiteral("Class 13"));
    press(dialog()->confirmButton());

    QStringList expected = kDefaultClasses;
    // "Class 13" sorts by its number, after "Class 12" and before the unnumbered "LKG".
    expected.insert(expected.indexOf(QStringLiteral("LKG")), QStringLiteral("Class 13"));
    QCOMPARE(cardNames(page->grid()), expected);
    QCOMPARE(seed::count(db(), QStringLiteral("classes"), QStringLiteral("name = 'Class 13'")), 1);

    // A rename takes the new name's place too.
    clickCard(cardNamed(page, QStringLiteral("Class 2")));
    typeInto(dialog()->nameField(), QStringLiteral("Nursery"));
    press(dialog()->confirmButton());
    expected.removeOne(QStringLiteral("Class 2"));
    // "Nursery" has no number, so it falls among the lettered names, before "Pre-KG".
    expected.insert(expected.indexOf(QStringLiteral("Pre-KG")), QStringLiteral("Nursery"));
    QCOMPARE(cardNames(page->grid()), expected);
}

void TestClassSectionScreens::save_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("edited");  // the name of the record renamed; empty to add
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fieldError");
    QTest::addColumn<QString>("message");  // red unless it ends in "successfully"
    QTest::addColumn<QString>("saved");    // the name in the table afterwards, for the record typed or edited

    const QString classes = QStringLiteral("/classes");
    const QString sections = QStringLiteral("/sections");
    QTest::newRow("class: empty") << classes << "" << "" << "Class name is required" << "" << "";
    QTest::newRow("class: blanks only") << classes << "" << "   " << "Class name cannot be blank" << "" << "";
    // The name is trimmed before saving, so "  Class 14 " is stored as "Class 14".
    QTest::newRow("class: blanks around") << classes << "" << "  Class 14 " << "" << "Class added successfully"
                                          << "Class 14";
    QTest::newRow("class: no limit on the length")
        << classes << "" << "Advanced Placement Mathematics" << "" << "Class added successfully"
        << "Advanced Placement Mathematics";
    // Duplicates are found without regard to case: "class 1" clashes with "Class 1".
    QTest::newRow("class: a name in other case") << classes << "" << "class 1" << ""
                                                 << "Class \"class 1\" already exists" << "";
    QTest::newRow("class: rename onto another in other case")
        << classes << "Class 2" << "CLASS 3" << "" << "Class \"CLASS 3\" already exists" << "Class 2";
    // Renaming a record to its own name in another case is allowed, since the clash would be with
    // itself.
    QTest::newRow("class: rename changing only the case") << classes << "LKG" << "lkg" << ""
                                                          << "Class updated successfully" << "lkg";

    QTest::newRow("section: 10 characters") << sections << "" << "ABCDEFGHIJ" << "" << "Section added successfully"
                                            << "ABCDEFGHIJ";
    QTest::newRow("section: 11 characters") << sections << "" << "ABCDEFGHIJK"
                                            << "Section name should be maximum 10 characters" << "" << "";
    // The 10-character limit counts the untrimmed text: " ABCDEFGHI " is 11 characters with its
    // blanks and is refused. " ABCDEFGH " is 10 and is saved trimmed as "ABCDEFGH".
    QTest::newRow("section: 9 characters with blanks around")
        << sections << "" << " ABCDEFGHI " << "Section name should be maximum 10 characters" << "" << "";
    QTest::newRow("section: 8 characters with blanks around")
        << sections << "" << " ABCDEFGH " << "" << "Section added successfully" << "ABCDEFGH";
    QTest::newRow("section: blanks only") << sections << "" << "            " << "Section name cannot be blank" << ""
                                          << "";
    QTest::newRow("section: empty") << sections << "" << "" << "Section name is required" << "" << "";
    QTest::newRow("section: rename onto another") << sections << "A" << "b" << ""
                                                  << "Section \"b\" already exists" << "A";
    QTest::newRow("section: rename") << sections << "A" << "Rose" << "" << "Section updated successfully" << "Rose";
}

void TestClassSectionScreens::save()
{
    QFETCH(QString, route);
    QFETCH(QString, edited);
    QFETCH(QString, typed);
    QFETCH(QString, fieldError);
    QFETCH(QString, message);
    QFETCH(QString, saved);

    const QString table = route.mid(1);
    // A fixed clock makes the stored timestamps predictable, e.g. 2025-07-01T12:00:00.000 for both
    // created_at and updated_at.
    m_shell->clock.set(QDateTime(QDate(2025, 7, 1), QTime(12, 0)));
    NamedRecordScreen* page = openPage(route);
    QVERIFY(page);
    const qint64 before = seed::count(db(), table);
    // 0 stands for no record when adding and is read only when edited is set.
    const qint64 editedId = edited.isEmpty() ? 0 : idOf(table, edited);
    if (edited.isEmpty()) {
        press(page->grid()->addButton());
    } else {
        clickCard(cardNamed(page, edited));
        QCOMPARE(dialog()->confirmButton()->text(), QStringLiteral("Update"));
        QCOMPARE(dialog()->nameField()->text(), edited);
    }
    NamedRecordDialog* shown = dialog();
    QVERIFY(shown);
    typeInto(shown->nameField(), typed);
    // The field holds no error before the confirm press, so any error after it comes from that
    // press.
    QVERIFY(!shown->nameField()->hasError());
    press(shown->confirmButton());

    // An empty fieldError means the name passed the field's own checks, and any failure came from
    // the store instead.
    QCOMPARE(shown->nameField()->errorText(), fieldError);
    // Success is judged by the message text alone: rows whose message ends in "successfully"
    // expect a green message and a closed dialog.
    const bool success = message.endsWith(QStringLiteral("successfully"));
    expectMessage(*m_shell->messenger, message, success ? MessageKind::Success : MessageKind::Failure);
    if (QTest::currentTestFailed())
        return;
    // Only a save that went through closes the dialog; otherwise it keeps what was typed.
    QCOMPARE(m_shell->dialogs->currentDialog() == nullptr, success);
    if (!success) {
        QCOMPARE(shown->nameField()->text(), typed);
        QVERIFY(!shown->confirmButton()->isLoading());
    }
    // The row count grows by one only for a successful add; renames and refusals leave it as it
    // was.
    QCOMPARE(seed::count(db(), table), before + (success && edited.isEmpty() ? 1 : 0));
    if (!edited.isEmpty()) {
        // For a rename the row is read by id, so a refused rename such as "Class 2" to "CLASS 3"
        // must still hold "Class 2".
        QCOMPARE(scalar(db(), QStringLiteral("SELECT name FROM %1 WHERE id = ?").arg(table), {editedId}).toString(),
                 saved);
    } else if (!saved.isEmpty()) {
        // A new row's two timestamps both come from the fixed clock, and the grid must show its
        // card.
        const Rows rows = db().rawQuery(QStringLiteral("SELECT created_at, updated_at FROM %1 WHERE name = ?").arg(table),
                                        {saved});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("created_at")).toString(), QStringLiteral("2025-07-01T12:00:00.000"));
        QCOMPARE(rows.first().value(QStringLiteral("updated_at")).toString(), QStringLiteral("2025-07-01T12:00:00.000"));
        QVERIFY(cardNamed(page, saved));
    }
}

void TestClassSectionScreens::failedWriteShowsTheStoresMessage_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("edited");  // empty to add
    // line is the warning the store logs; message is what the user sees, both ending in the
    // database's error text.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("adding a class") << "/classes" << "" << "Error adding class: disk I/O error"
                                    << "Failed to add class: disk I/O error";
    QTest::newRow("renaming a class") << "/classes" << "LKG" << "Error updating class: disk I/O error"
                                      << "Failed to update class: disk I/O error";
    QTest::newRow("adding a section") << "/sections" << "" << "Error adding section: disk I/O error"
                                      << "Failed to add section: disk I/O error";
    QTest::newRow("renaming a section") << "/sections" << "B" << "Error updating section: disk I/O error"
                                        << "Failed to update section: disk I/O error";
}

void TestClassSectionScreens::failedWriteShowsTheStoresMessage()
{
    QFETCH(QString, route);
    QFETCH(QString, edited);
    QFETCH(QString, line);
    QFETCH(QString, message);

    const QString table = route.mid(1);
    NamedRecordScreen* page = openPage(route);
    QVERIFY(page);
    // The trigger fires on INSERT when adding and on UPDATE when renaming, so only the write under
    // test fails.
    seed::failWith(db(), QStringLiteral("BEFORE %1 ON %2").arg(edited.isEmpty() ? "INSERT" : "UPDATE", table),
                   QStringLiteral("disk I/O error"));
    if (edited.isEmpty())
        press(page->grid()->addButton());
    else
        clickCard(cardNamed(page, edited));
    NamedRecordDialog* shown = dialog();
    QVERIFY(shown);
    typeInto(shown->nameField(), QStringLiteral("Rose"));
    // The warning must be logged exactly as given and is kept out of the test output; if it never
    // comes, QtTest fails the row.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    press(shown->confirmButton());

    expectMessage(*m_shell->messenger, message, MessageKind::Failure);
    // A failed write leaves the dialog open with "Rose" still typed and the button out of its
    // loading state, and neither table nor grid holds "Rose".
    QCOMPARE(m_shell->dialogs->currentDialog(), shown);
    QCOMPARE(shown->nameField()->text(), QStringLiteral("Rose"));
    QVERIFY(!shown->confirmButton()->isLoading());
    QCOMPARE(seed::count(db(), table, QStringLiteral("name = 'Rose'")), 0);
    QVERIFY(!cardNamed(page, QStringLiteral("Rose")));
    if (!edited.isEmpty())
        QVERIFY(cardNamed(page, edited));
}

void TestClassSectionScreens::cardClickAndMenuEditOpenTheSameDialog()
{
    NamedRecordScreen* page = openPage(QStringLiteral("/sections"));
    QVERIFY(page);
    const qint64 id = idOf(QStringLiteral("sections"), QStringLiteral("C"));

    // A plain click on a card opens the same edit dialog as the menu's Edit entry.
    clickCard(cardNamed(page, QStringLiteral("C")));
    QVERIFY(dialog());
    QCOMPARE(dialog()->title(), QStringLiteral("Edit Section"));
    QCOMPARE(dialog()->nameField()->text(), QStringLiteral("C"));
    press(dialog()->cancelButton());
    QVERIFY(!m_shell->dialogs->currentDialog());

    NamedRecordCard* card = cardNamed(page, QStringLiteral("C"));
    // The menu's delete entry carries a menuTextColor property with a fixed colour value.
    QCOMPARE(card->deleteAction()->property("menuTextColor").value<QColor>(), QColor(0xFFB00020u));
    chooseFromCardMenu(card, QStringLiteral("Edit"));
    QVERIFY(dialog());
    QCOMPARE(dialog()->title(), QStringLiteral("Edit Section"));
    QCOMPARE(dialog()->nameField()->text(), QStringLiteral("C"));
    typeInto(dialog()->nameField(), QStringLiteral("C2"));
    press(dialog()->confirmButton());
    // The rename keeps the row's id; only the name and updated_at change.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT name FROM sections WHERE id = ?"), {id}).toString(),
             QStringLiteral("C2"));
    // Created stays; updated is the clock's.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT updated_at FROM sections WHERE id = ?"), {id}).toString(),
             QStringLiteral("2024-06-15T10:30:00.000"));
}

// The name field holds the keyboard when the dialog opens; Enter saves, Tab reaches both
// buttons, Esc closes without saving.
void TestClassSectionScreens::dialogFromTheKeyboard()
{
    // Sends each key to whichever widget holds the focus at that moment, so Tab moves the target
    // between calls.
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    NamedRecordScreen* page = openPage(QStringLiteral("/sections"));
    QVERIFY(page);

    press(page->grid()->addButton());
    NamedRecordDialog* shown = dialog();
    QVERIFY(shown);
    // Focus moves into the name field after the dialog opens, so the test waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), shown->nameField()->lineEdit());
    // Eleven letters, one over the section limit, so Enter must show the length error and leave
    // the dialog open.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABCDEFGHIJK"));
    key(Qt::Key_Return);
    // Enter checks the name as the confirm button does.
    QCOMPARE(shown->nameField()->errorText(), QStringLiteral("Section name should be maximum 10 characters"));
    QCOMPARE(m_shell->dialogs->currentDialog(), shown);
    // Tab from the field goes to Cancel first, then to the confirm button.
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shown->cancelButton());
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shown->confirmButton());
    shown->nameField()->lineEdit()->setFocus();
    // Backspace drops the last letter, leaving the 10-letter "ABCDEFGHIJ", which Enter then saves.
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    QVERIFY(!m_shell->dialogs->currentDialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Section added successfully"), MessageKind::Success);
    QCOMPARE(seed::count(db(), QStringLiteral("sections"), QStringLiteral("name = 'ABCDEFGHIJ'")), 1);

    press(page->grid()->addButton());
    shown = dialog();
    QVERIFY(shown);
    QTRY_COMPARE(QApplication::focusWidget(), shown->nameField()->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rose"));
    // Escape closes the dialog and nothing typed is saved.
    key(Qt::Key_Escape);
    QVERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(seed::count(db(), QStringLiteral("sections"), QStringLiteral("name = 'Rose'")), 0);
}

void TestClassSectionScreens::deletion_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("name");
    // The answer column also takes keyboard answers: "enter on cancel", "escape" and "tab, enter".
    QTest::addColumn<QString>("use");     // "admission", "check fails", "delete fails" or nothing
    QTest::addColumn<QString>("answer");  // "delete", "cancel" or "scrim"
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("remains");

    const QString classes = QStringLiteral("/classes");
    const QString classQuestion = QStringLiteral("Are you sure you want to delete Class 5?");
    QTest::newRow("class in use") << classes << "Class 5" << "admission" << "delete" << classQuestion
                                  << "Class is assigned to students/sections, so can't delete" << true;
    QTest::newRow("class unused") << classes << "Class 5" << "" << "delete" << classQuestion
                                  << "Class deleted successfully" << false;
    QTest::newRow("class check fails") << classes << "Class 5" << "check fails" << "delete" << classQuestion
                                       << "Failed to delete class: no such table: student_admissions" << true;
    QTest::newRow("class deletion fails") << classes << "Class 5" << "delete fails" << "delete" << classQuestion
                                          << "Failed to delete class: disk on fire" << true;
    QTest::newRow("class cancelled") << classes << "Class 5" << "" << "cancel" << classQuestion << "" << true;
    QTest::newRow("class closed outside") << classes << "Class 5" << "" << "scrim" << classQuestion << "" << true;
    QTest::newRow("class: Enter on Cancel") << classes << "Class 5" << "" << "enter on cancel" << classQuestion << ""
                                            << true;
    QTest::newRow("class: Esc") << classes << "Class 5" << "" << "escape" << classQuestion << "" << true;
    // Tab then Enter reaches and presses the delete button, so this row deletes like the plain
    // "delete" answer.
    QTest::newRow("class: Tab and Enter delete") << classes << "Class 5" << "" << "tab, enter" << classQuestion
                                                 << "Class deleted successfully" << false;

    const QString sections = QStringLiteral("/sections");
    const QString sectionQuestion = QStringLiteral("Are you sure you want to delete section B?");
    QTest::newRow("section in use") << sections << "B" << "admission" << "delete" << sectionQuestion
                                    << "Section is assigned to students, so can't delete" << true;
    QTest::newRow("section unused") << sections << "B" << "" << "delete" << sectionQuestion
                                    << "Section deleted successfully" << false;
    QTest::newRow("section check fails") << sections << "B" << "check fails" << "delete" << sectionQuestion
                                         << "Failed to delete section: no such table: student_admissions" << true;
    QTest::newRow("section deletion fails") << sections << "B" << "delete fails" << "delete" << sectionQuestion
                                            << "Failed to delete section: disk on fire" << true;
    QTest::newRow("section closed outside") << sections << "B" << "admission" << "scrim" << sectionQuestion << ""
                                            << true;
}

void TestClassSectionScreens::deletion()
{
    QFETCH(QString, route);
    QFETCH(QString, name);
    QFETCH(QString, use);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, message);
    QFETCH(bool, remains);

    const QString table = route.mid(1);
    // The id is read before any seeding or table drop, so it stays valid for the final count.
    const qint64 id = idOf(table, name);
    if (use == QStringLiteral("admission")) {
        // An inactive admission in another year still counts.
        const qint64 year = seed::year(db(), QStringLiteral("2020-21"), QStringLiteral("2020-04-01"), false);
        const qint64 student = seed::student(db(), QStringLiteral("Asha"));
        const bool isClass = table == QStringLiteral("classes");
        // A class gets the class's id with section 1, and a section gets class 1 with the
        // section's id. The admission is in an old year and flagged false, yet it still blocks the
        // deletion.
        seed::admission(db(), student, QStringLiteral("001"), isClass ? id : 1, isClass ? 1 : id, year, false);
    } else if (use == QStringLiteral("check fails")) {
        // The dashboard's first load is done first: it would tell of the damage with a bar of its own.
        QVERIFY(runQueuedWork());
        // The use check reads student_admissions, so dropping it makes the check fail and its
        // error reaches the message.
        db().execute(QStringLiteral("DROP TABLE student_admissions"));
    } else if (use == QStringLiteral("delete fails")) {
        seed::failWith(db(), QStringLiteral("BEFORE DELETE ON %1").arg(table), QStringLiteral("disk on fire"));
    }
    NamedRecordScreen* page = openPage(route);
    QVERIFY(page);

    chooseFromCardMenu(cardNamed(page, name), QStringLiteral("Delete"));
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(confirm);
    // The title names the record kind by table: "Delete Class" or "Delete Section".
    QCOMPARE(confirm->title(), QStringLiteral("Delete ") + (table == QStringLiteral("classes") ? "Class" : "Section"));
    QCOMPARE(confirm->messageLabel()->text(), question);
    answerConfirmation(*m_shell->dialogs, answer);
    expectMessage(*m_shell->messenger, message, remains ? MessageKind::Failure : MessageKind::Success);
    if (QTest::currentTestFailed())
        return;
    // The row is found by id, so a deletion is seen even though names could repeat across tables.
    QCOMPARE(seed::count(db(), table, QStringLiteral("id = %1").arg(id)), remains ? 1 : 0);
    QCOMPARE(cardNamed(page, name) != nullptr, remains);
}

void TestClassSectionScreens::cardNamesFitTheirCards_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mostLines");
    QTest::addColumn<bool>("cut");

    // mostLines is the most lines the label may show; cut says whether the last line must end in
    // an ellipsis.
    QTest::newRow("a long class name") << "/classes" << 800 << "Class of the Science Stream Evening Batch" << 2 << true;
    QTest::newRow("a short class name") << "/classes" << 800 << "LKG" << 1 << false;
    // Ten letters is the longest section name allowed, but ten wide letters still overflow a card
    // at this width and must be cut.
    QTest::newRow("ten wide letters, 800 wide") << "/sections" << 800 << "WWWWWWWWWW" << 1 << true;
    QTest::newRow("a short section name") << "/sections" << 800 << "A" << 1 << false;
}

// A name too long for its card is cut with an ellipsis inside the card, never at its edges.
void TestClassSectionScreens::cardNamesFitTheirCards()
{
    QFETCH(QString, route);
    QFETCH(int, width);
    QFETCH(QString, name);
    QFETCH(int, mostLines);
    QFETCH(bool, cut);

    // "LKG" and "A" are already among the seeded names; every other name is added first.
    if (name != QLatin1String("LKG") && name != QLatin1String("A"))
        seed::named(db(), route.mid(1), name);
    // Width 800 goes with height 600, any other width with 800.
    m_shell->resizeWindow(width, width == 800 ? 600 : 800);
    NamedRecordScreen* page = openPage(route);
    QVERIFY(page);
    // Runs pending layout requests so the label has its final size before its shown lines are
    // read.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    auto* label = cardNamed(page, name)->findChild<CardNameLabel*>("cardName");
    QVERIFY(label);
    const QStringList shown = label->shownLines();
    QVERIFY(!shown.isEmpty() && shown.size() <= mostLines);
    // The last line ends with the ellipsis character U+2026 exactly when the name was cut.
    QCOMPARE(shown.last().endsWith(QChar(0x2026)), cut);
    if (!cut)
        QCOMPARE(shown.join(QLatin1Char(' ')), name);
    // Measured in the font the label actually draws, every line must fit its width, and all lines
    // together its height.
    const QFontMetrics metrics(label->shownFont());
    for (const QString& line : shown)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    QVERIFY(metrics.lineSpacing() * int(shown.size()) <= label->height());
}

void TestClassSectionScreens::gridFollowsTheWindowWidth_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("classes, narrower") << "/classes" << 1200 << 800;
    QTest::newRow("classes, wider") << "/classes" << 800 << 1200;
    QTest::newRow("sections, narrower") << "/sections" << 1200 << 800;
}

// The cards share the grid's width after every resize; nothing hides behind a sideways scroll.
void TestClassSectionScreens::gridFollowsTheWindowWidth()
{
    QFETCH(QString, route);
    QFETCH(int, from);
    QFETCH(int, to);

    if (route == QLatin1String("/sections"))
        seed::named(db(), "sections", "F");  // a full row of six
    // The page first opens at the from size, then is resized, so the grid must reflow to the new
    // width.
    m_shell->resizeWindow(from, from == 800 ? 600 : 800);
    NamedRecordScreen* page = openPage(route);
    QVERIFY(page);
    m_shell->resizeWindow(to, to == 800 ? 600 : 800);
    QScrollArea* scroll = page->grid()->scrollArea();
    // A horizontal maximum of 0 means no sideways scroll is possible.
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    const int viewportWidth = scroll->viewport()->width();
    int right = 0;
    for (QWidget* card : page->grid()->cards()) {
        // Each card's box is mapped into the viewport's coordinates, and its more button must lie
        // inside the card.
        const QRect box(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
        QVERIFY(box.left() >= 0 && box.right() < viewportWidth);
        auto* more = static_cast<NamedRecordCard*>(card)->moreButton();
        QVERIFY(card->rect().contains(QRect(more->pos(), more->size())));
        right = qMax(right, box.right());
    }
    // The last column ends at the grid's right edge (the columns share whole pixels).
    QVERIFY2(right >= viewportWidth - 8, qPrintable(QStringLiteral("%1 of %2").arg(right).arg(viewportWidth)));
}

QTEST_MAIN(TestClassSectionScreens)
#include "tst_class_section_screens.moc"
