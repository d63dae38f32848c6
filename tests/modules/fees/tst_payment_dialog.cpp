/*
 * Drives a PaymentDialog over a real database built by ShellFixture. start() seeds the student
 * Asha, admitted to LKG, and fee masters assigned to LKG. openDialog searches for her on the fees
 * collection page and clicks the Collect button painted on her card. Tests then act through mouse
 * clicks, typed keys and clipboard pastes, and check the results apart from the dialog: stored
 * rows with raw SQL in payments() and balancePaise(), receipts from the text of shared or printed
 * PDFs, and messages from the messenger's current text and queue. Faults are made with a held
 * database lock, broken JSON in a master's amounts, renamed tables, triggers that refuse inserts,
 * a small full disk or an unwritable receipts folder.
 */
#include "modules/fees/widgets/payment_dialog.h"

#include "modules/fees/screens/fees_collection_history_screen.h"
#include "modules/fees/screens/fees_collection_screen.h"
#include "modules/fees/widgets/collection_history_model.h"
#include "modules/fees/widgets/fees_student_list.h"
#include "modules/home/screens/home_screen.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/focus_mark.h"
#include "shared/widgets/message_bar.h"
#include "core/utils/money.h"
#include "core/widgets/colors.h"
#include "shared/widgets/page_states.h"
#include "support/fees_seed.h"
#include "support/held_lock.h"
#include "support/small_disk.h"
#include "support/unwritable_folder.h"
#include "support/gui/message_time.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/years_unreadable_at_start.h"
#include "support/gui/widget_helpers.h"
#include "support/pdf_reading.h"
#include "support/queued_work.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

using namespace tessivo;
using namespace tessivo::test;
namespace seed = tessivo::test::fees_seed;

namespace {

// Default fee categories.
constexpr qint64 kJanuary = 1;
constexpr qint64 kFebruary = 2;
constexpr qint64 kMarch = 3;
// Category 16, outside the twelve months, is used only for the balance of 0.30 in the paise test.
constexpr qint64 kMiscellaneous = 16;

// The faults a read of the dues meets, the rows of a test that takes a "fault".
void addDuesFaults()
{
    // openUnderFault matches these strings: "lock" takes another connection's lock on the database
    // file, and any other string writes broken JSON into the second master's amounts. Each test
    // that reads the column runs once per row.
    QTest::addColumn<QString>("fault");
    QTest::newRow("another program's lock") << "lock";
    QTest::newRow("a master's amounts damaged") << "unreadable master";
}


}  // namespace

// The payment dialog on real dues: ticks and amounts, collecting (read back with SQL), the
// payment history with its deletion and re-print, and the receipt after a payment (read back
// with pdftotext).
class TestPaymentDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and data row. The spy goes before the shell because it
    // watches a results model that a page of the shell owns. The next start() builds a fresh shell
    // and database.
    void cleanup()
    {
        m_searches.reset();
        m_shell.reset();
    }

    // Each slot named with _data supplies the rows that its same-named test reads with QFETCH, and
    // the test body runs once for each row.
    void oneRowTakesDiscountAndFine();
    void amountsAreComparedInPaise();
    void paidAmountValidation_data();
    void paidAmountValidation();
    void amountFieldsTakeAPasteWholeOrNot_data();
    void amountFieldsTakeAPasteWholeOrNot();
    void messagesSpeakOfWhatTheFieldHolds();
    void keepsItsPlaceWhileMessagesComeAndGo();
    void allPaidTicksNothing();
    void ticksDecideThePaidField();
    void collectOneRowPartly();
    void collectThreeRowsUnderOneReceipt();
    void aRefusedReceiptStoresNothingAndKeepsTheDialog();
    void keyboardTicksAndCollects();
    void historyIsReadOnExpandingNotOnRepaint();
    void deletingTheOnlyPayment();
    void deletingOneOfThreeKeepsTheReceiptOnTheOthers();
    void cancelledDeletionDeletesNothing();
    void deletionThatPaysARowOffWritesNoZeroPayment();
    void aFailedRefreshClosesTheDialog();
    void receiptAfterOnePayment();
    void receiptAfterSeveralPaymentsListsThemNewestFirst();
    void receiptWithoutRowsAndFailingReceipts_data();
    void receiptWithoutRowsAndFailingReceipts();
    void printReceiptSaysWhereTheReceiptWent_data();
    void printReceiptSaysWhereTheReceiptWent();
    void aReceiptThatCannotBeSavedIsToldThenOfferedToThePrinter_data();
    void aReceiptThatCannotBeSavedIsToldThenOfferedToThePrinter();
    void duesThatCannotBeReadStayToldUntilTryAgain_data();
    void duesThatCannotBeReadStayToldUntilTryAgain();
    void collectWaitsForTheWholeDues_data();
    void collectWaitsForTheWholeDues();
    void restoredRowsAreTickedBesideTheClerksChoices_data();
    void restoredRowsAreTickedBesideTheClerksChoices();
    void aHistoryThatCannotBeReadIsToldNotNone();
    void reprintNamesTheCategory();
    void dialogFitsTheWindow();
    void paymentActionsFromTheKeys_data();
    void paymentActionsFromTheKeys();
    void payOneOfFifteenFromTheKeys();
    void spaceOnlyTicks();
    void arrowsAndEnterOpenAndClose_data();
    void arrowsAndEnterOpenAndClose();
    void tableIsOneTabStop();
    void historyOpenedFromTheKeysIsInView_data();
    void historyOpenedFromTheKeysIsInView();
    void tableTakesTheFreeHeight_data();
    void tableTakesTheFreeHeight();
    void tabRoundShowsTheCurrentRow();
    void aDeletionKeepsTheListInPlace();
    void everyFocusableControlShowsItsFocus();
    void currentRowShowsTheFocusMark();
    void historyLineShowsTheFocusMarkAroundItsTexts();
    void longNamesEndInAnEllipsis();
    void messageBarLeavesTheButtonsClear_data();
    void messageBarLeavesTheButtonsClear();
    void amountsKeepStillUnderAWrappedBar_data();
    void amountsKeepStillUnderAWrappedBar();
    void fieldsKeepStillWhileMastersAreUnread_data();
    void fieldsKeepStillWhileMastersAreUnread();
    void yearsThatCannotBeReadFailTheDues_data();
    void yearsThatCannotBeReadFailTheDues();
    void feeListsThatCannotBeReadFailTheDues_data();
    void feeListsThatCannotBeReadFailTheDues();

private:
    // A shell whose student Asha (LKG, default year) owes the given masters' categories;
    // `more` adds rows.
    void start(const QList<CategoryAmounts>& masters, const std::function<void(DatabaseHelper&)>& more = {});
    // Searches for Asha and presses "Collect Fees" on her card, after `beforeCollect`.
    PaymentDialog* openDialog(const std::function<void()>& beforeCollect = {});
    // Casts the home screen's current page. It is null unless that page is the collection screen
    // selected in start(), so helpers that use it need start() to have run.
    FeesCollectionScreen* page() const { return qobject_cast<FeesCollectionScreen*>(m_shell->home().currentPage()); }
    // The page's searches run to the end since start(): each sets its results anew.
    int searchCount() const { return int(m_searches->count()); }
    // The namespace is written out because the member openDialog hides the free helper of that
    // name. The result is null when no PaymentDialog is open, which the tests use to see that it
    // closed.
    PaymentDialog* dialog() const { return tessivo::test::openDialog<PaymentDialog>(*m_shell->dialogs); }
    void setField(CustomTextField* field, const QString& text);
    QString fieldError(CustomTextField* field) const { return field->errorText(); }
    // The checkbox is found among shown widgets only, so after a refresh rebuilds a row the new
    // box is returned, not the hidden old one that waits to be deleted.
    QCheckBox* tick(const QString& dueId) const { return qobject_cast<QCheckBox*>(shown(QStringLiteral("dueTick_") + dueId)); }
    // The dialog's widget of that name that is shown (those replaced wait hidden for their deletion).
    QWidget* shown(const QString& name) const;
    // A dues row's title, the table's stop for that row.
    QWidget* rowTitle(const QString& dueId) const { return shown(QStringLiteral("dueTitle_") + dueId); }
    // Payment lines are named by the id column of fees_collections, so the ids returned by
    // seed::addPayment can be used directly.
    QWidget* paymentLine(qint64 paymentId) const { return shown(QStringLiteral("paymentLine_%1").arg(paymentId)); }
    // Makes the window active, opens the dialog and waits until its first row has the focus.
    PaymentDialog* openFromTheKeys();
    // Asha owes January 500 of one master and February 700 of another; the dialog opens under
    // another program's lock ("lock", held in `lock`) or with the second master's amounts damaged.
    PaymentDialog* openUnderFault(const QString& fault, std::unique_ptr<HeldLock>& lock);
    // A row id is the master's database id and the category joined by an underscore. m_masters
    // keeps the order given to start(), so dueId(1, kFebruary) is February on the second master.
    QString dueId(qint64 masterIndex, qint64 categoryId) const
    {
        return QStringLiteral("%1_%2").arg(m_masters.at(masterIndex)).arg(categoryId);
    }
    QString status(const QString& dueId) const;
    Rows payments() const;
    // Asha's balance on one master's category, by plain SQL over its amounts and her payments.
    qint64 balancePaise(qint64 masterId, qint64 categoryId) const;
    // The message the clerk sees last: the newest queued message, or the one the bar shows when
    // nothing is waiting. Tests compare its text and its kind.
    Message lastMessage() const
    {
        const QList<Message> waiting = m_shell->messenger->queued();
        return waiting.isEmpty() ? Message{m_shell->messenger->currentText(), m_shell->messenger->currentKind(), 0}
                                 : waiting.last();
    }
    // The bar's current message comes first, then the queue in order, so one list can show a
    // success and the failure after it.
    QList<Message> messages() const
    {
        QList<Message> all{{m_shell->messenger->currentText(), m_shell->messenger->currentKind(), 0}};
        return all + m_shell->messenger->queued();
    }
    void pressDelete(qint64 paymentId, bool confirm);
    // Index -1 reads the newest share; an empty string means nothing was shared.
    QString sharedText(int index = -1) const;

    // The shell and the spy are rebuilt for each test. m_asha and m_masters are filled during
    // seeding and read later by dueId, status checks and balancePaise.
    std::unique_ptr<ShellFixture> m_shell;
    std::unique_ptr<QSignalSpy> m_searches;
    qint64 m_asha = 0;
    QList<qint64> m_masters;
};

void TestPaymentDialog::start(const QList<CategoryAmounts>& masters, const std::function<void(DatabaseHelper&)>& more)
{
    // Cleared so that index 0 is this test's first master; cleanup() leaves it alone.
    m_masters.clear();
    // The callback fills the new database. Asha is admitted to LKG and each master is assigned to
    // LKG, which is how the master's categories become her dues. `more` runs last, so it can use
    // m_asha and m_masters.
    m_shell = std::make_unique<ShellFixture>([&](DatabaseHelper& db) {
        m_asha = seed::addStudent(db, QStringLiteral("Asha"), QStringLiteral("Rao"));
        seed::admit(db, m_asha, seed::kLkg);
        for (int i = 0; i < masters.size(); ++i) {
            // A master is named "Master <index>", so the second one reads "Master 1" in the text
            // of the unreadable-master line.
            m_masters << seed::addMaster(db, QStringLiteral("Master %1").arg(i), masters.at(i));
            seed::assign(db, m_masters.last(), seed::kLkg);
        }
        if (more)
            more(db);
    });
    // page() casts this page to the fees collection screen, so this must be the page selected
    // here.
    m_shell->home().selectPage(3);
    // From here on, each reset of the results model counts one finished search, which tests
    // compare before and after an action.
    m_searches = std::make_unique<QSignalSpy>(page()->resultsModel(), &QAbstractItemModel::modelReset);
    // Waits until the fees provider has read its categories before any test searches or opens the
    // dialog.
    QTRY_VERIFY(!m_shell->services.fees.feesCategories().isEmpty());
}

PaymentDialog* TestPaymentDialog::openDialog(const std::function<void()>& beforeCollect)
{
    // The search goes through the page's real editor. Select-all comes first so the typed query
    // replaces any earlier one, and Return runs the search.
    QLineEdit* editor = page()->searchField()->lineEdit();
    editor->setFocus();
    QTest::keySequence(editor, QKeySequence::SelectAll);
    QTest::keyClicks(editor, QStringLiteral("asha"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Any count other than exactly one result returns null, so a test's QVERIFY(d) fails instead
    // of clicking a wrong card or none.
    if (page()->resultsModel()->rowCount() != 1)
        return nullptr;
    // Runs after the search has found Asha and before the dialog reads her dues. Tests put faults
    // here so that only the dues read meets them.
    if (beforeCollect)
        beforeCollect();
    QListView* view = page()->resultsView();
    // The card delegate paints the Collect button, so its rectangle comes from the delegate and
    // the click lands at its centre inside the view's viewport.
    m_shell->click(view->viewport(),
                   FeesStudentCardDelegate::collectButtonRect(view->visualRect(page()->resultsModel()->index(0))).center());
    return dialog();
}

void TestPaymentDialog::setField(CustomTextField* field, const QString& text)
{
    // Clears the field with select-all and Delete, then types key by key, so the field's key
    // filter and its messages run as they would for a clerk; an empty text leaves the field empty.
    QLineEdit* editor = field->lineEdit();
    editor->setFocus();
    QTest::keySequence(editor, QKeySequence::SelectAll);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
}

QWidget* TestPaymentDialog::shown(const QString& name) const
{
    // Widgets of one name can be found several times while replaced ones wait hidden to be
    // deleted. The first one visible relative to the dialog is the live one, and null means none
    // is shown.
    for (QWidget* widget : dialog()->findChildren<QWidget*>(name)) {
        if (widget->isVisibleTo(dialog()))
            return widget;
    }
    return nullptr;
}

PaymentDialog* TestPaymentDialog::openFromTheKeys()
{
    // Key events reach only widgets of an active window, so the window is activated and waited for
    // first. Any failure returns null for the caller's QVERIFY.
    QApplication::setActiveWindow(&m_shell->window);
    if (!QTest::qWaitForWindowActive(&m_shell->window))
        return nullptr;
    PaymentDialog* d = openDialog();
    // The dialog needs at least one row, and the focus has to reach the first row's title;
    // qWaitFor keeps the event loop running while it polls.
    if (!d || d->feesDetails().isEmpty() ||
        !QTest::qWaitFor([&] { return QApplication::focusWidget() == rowTitle(d->feesDetails().first().id()); }))
        return nullptr;
    return d;
}

PaymentDialog* TestPaymentDialog::openUnderFault(const QString& fault, std::unique_ptr<HeldLock>& lock)
{
    // January 500 sits on the first master and February 700 on the second, so the second can fail
    // while the first still reads.
    start({{{kJanuary, 500.0}}, {{kFebruary, 700.0}}});
    DatabaseHelper& db = m_shell->data.db();
    // A lock wait budget of 100 ms makes a read under the held lock fail quickly instead of
    // waiting.
    db.setLockWaitBudget(std::chrono::milliseconds(100));
    // The fault is made inside beforeCollect, after the search has read Asha and before the dialog
    // reads her dues.
    return openDialog([&] {
        // "lock" holds the database file's lock until the caller's pointer is reset; otherwise the
        // second master's category_amounts becomes the invalid JSON '{broken'.
        if (fault == QLatin1String("lock"))
            lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
        else
            db.rawQuery(QStringLiteral("UPDATE fees_master SET category_amounts = '{broken' WHERE id = ?"),
                        {m_masters.at(1)});
    });
}

QString TestPaymentDialog::status(const QString& dueId) const
{
    for (const StudentFeeDue& due : dialog()->feesDetails()) {
        // Gives, for example, "Unpaid 500.00" or "Partial 40.00": the row's status, a space and
        // its balance in rupees with two decimals. It is empty for an id that is not shown.
        if (due.id() == dueId)
            return due.status + QLatin1Char(' ') + QString::number(money::fromPaise(due.balancePaise), 'f', 2);
    }
    return {};
}

Rows TestPaymentDialog::payments() const
{
    // Read with raw SQL ordered by id, so the rows come in the order they were written and each
    // column can be checked apart from the dialog.
    return m_shell->data.db().rawQuery(
        QStringLiteral("SELECT id, student_id, fees_master_id, total_amount, paid_amount, discount_amount, fine_amount,"
                       " balance_amount, receipt_no, academic_year_id FROM fees_collections ORDER BY id"));
}

qint64 TestPaymentDialog::balancePaise(qint64 masterId, qint64 categoryId) const
{
    // The category's amount comes from the master's JSON under the category id as a key, times 100
    // and rounded. From it is taken the rounded paise of paid + discount - fine over her payments
    // on that master whose receipt_no ends in "_CAT<category>". ESCAPE makes the underscore
    // literal, since _ is a LIKE wildcard, and the pattern has to end the text, so "_CAT1" does
    // not match "_CAT11". Example: 100 with payments of 100 and of 10 with a fine of 50 gives
    // 10000 - 6000 = 4000.
    const Rows rows = m_shell->data.db().rawQuery(
        QStringLiteral("SELECT CAST(ROUND((SELECT json_extract(category_amounts, '$.\"' || ?2 || '\"') FROM fees_master"
                       " WHERE id = ?1) * 100) AS INTEGER) - COALESCE((SELECT CAST(ROUND(SUM(paid_amount +"
                       " discount_amount - fine_amount) * 100) AS INTEGER) FROM fees_collections WHERE student_id = ?3"
                       " AND fees_master_id = ?1 AND receipt_no LIKE '%\\_CAT' || ?2 ESCAPE '\\'), 0) AS balance"),
        {masterId, categoryId, m_asha});
    // -1 if the query returns no row; otherwise the balance in paise.
    return rows.isEmpty() ? -1 : rows.first().value(QStringLiteral("balance")).toLongLong();
}

void TestPaymentDialog::pressDelete(qint64 paymentId, bool confirm)
{
    // The button is looked up by payment id, so the row's history must already be open.
    auto* button = dialog()->findChild<QToolButton*>(QStringLiteral("deletePayment_%1").arg(paymentId));
    // A failed check inside a helper that returns void returns from the helper only; the test's
    // later checks then meet data that did not change.
    QVERIFY(button);
    m_shell->click(button);
    // The confirmation has to be titled "Delete Payment"; `confirm` picks its confirm button or
    // its cancel button.
    auto* question = tessivo::test::openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(question);
    QCOMPARE(question->title(), QStringLiteral("Delete Payment"));
    m_shell->click(confirm ? question->confirmButton() : question->cancelButton());
}

QString TestPaymentDialog::sharedText(int index) const
{
    // Shares are the receipts handed to the document service; pdfText extracts the text of the
    // saved file.
    const auto& shares = m_shell->documents.shares();
    if (shares.isEmpty())
        return {};
    const auto& share = index < 0 ? shares.last() : shares.at(index);
    return pdfText(share.path);
}

void TestPaymentDialog::oneRowTakesDiscountAndFine()
{
    // A single row that is owed is ticked at opening, its balance is proposed, and the paid field
    // can be edited.
    start({{{kJanuary, 500.0}}});
    PaymentDialog* d = openDialog();
    QVERIFY(d);
    QCOMPARE(d->tickedIds(), QStringList{dueId(0, kJanuary)});
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("500.00"));
    QCOMPARE(d->discountField()->text(), QStringLiteral("0"));
    QCOMPARE(d->fineField()->text(), QStringLiteral("0"));
    QVERIFY(d->paidAmountField()->isEnabled());
    // The partial-payment note stays hidden while one row is ticked.
    QVERIFY(d->partialNote()->isHidden());

    // Each adjustment updates the proposal at once: 500 - 100 = 400, then 500 - 100 + 50 = 450.
    setField(d->discountField(), QStringLiteral("100"));
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("400.00"));
    setField(d->fineField(), QStringLiteral("50"));
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("450.00"));
    // Pasted at once: 500 + 50 - 600 is below 0, so the paid field keeps its text.
    QLineEdit* discount = d->discountField()->lineEdit();
    // insert() replaces the selection in one edit, so the discount goes from 100 straight to 600.
    discount->setFocus();
    discount->selectAll();
    discount->insert(QStringLiteral("600"));
    QCOMPARE(d->discountField()->text(), QStringLiteral("600"));
    // 500 + 50 - 600 has no proposal, so the paid field still reads 450.00.
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("450.00"));
    m_shell->click(d->collectButton());
    // Collect then refuses 450 against the limit of -50.00; nothing is written and the same dialog
    // stays open.
    QCOMPARE(fieldError(d->paidAmountField()), QStringLiteral("Amount cannot exceed ₹-50.00"));
    QVERIFY(payments().isEmpty());
    QCOMPARE(dialog(), d);
}

void TestPaymentDialog::amountsAreComparedInPaise()
{
    // A balance of 0.30, which is 30 paise.
    start({{{kMiscellaneous, 0.30}}});
    PaymentDialog* d = openDialog();
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("0.30"));
    setField(d->discountField(), QStringLiteral("0.10"));
    // 30 - 10 = 20 paise is proposed.
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("0.20"));
    m_shell->click(d->collectButton());
    QTRY_VERIFY(dialog() != d);
    const Rows stored = payments();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value(QStringLiteral("paid_amount")).toDouble(), 0.2);
    QCOMPARE(stored.first().value(QStringLiteral("discount_amount")).toDouble(), 0.1);
    // A payment of 0.20 and a discount of 0.10 clear the 0.30 exactly, so the stored balance is 0.
    QCOMPARE(stored.first().value(QStringLiteral("balance_amount")).toDouble(), 0.0);
}

// Every row runs against a single January balance of 500.
void TestPaymentDialog::paidAmountValidation_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("shown");   // what the field holds once typed
    QTest::addColumn<QString>("atOnce");  // under the field before "Collect Payment"
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << "" << "" << "" << "Paid amount is required";
    // Zero raises no message while it is typed; only Collect refuses it.
    QTest::newRow("zero") << "0" << "0" << "" << "Please enter a valid amount";
    QTest::newRow("zero with decimals") << "0.00" << "0.00" << "" << "Please enter a valid amount";
    // Typed key by key, the field keeps ten digits and says why at once. Collect then measures
    // 1234567890 against the 500.00 limit, so the message after Collect is about the limit.
    QTest::newRow("twelve digits: ten stand") << "123456789012" << "1234567890" << "Amount cannot exceed 10 digits"
                                              << "Amount cannot exceed ₹500.00";
    QTest::newRow("above the balance") << "500.01" << "500.01" << "" << "Amount cannot exceed ₹500.00";
    // The full balance passes, is stored and closes the dialog.
    QTest::newRow("the balance") << "500" << "500" << "" << "";
}

void TestPaymentDialog::paidAmountValidation()
{
    QFETCH(QString, paid);
    QFETCH(QString, shown);
    QFETCH(QString, atOnce);
    QFETCH(QString, error);
    start({{{kJanuary, 500.0}}});
    PaymentDialog* d = openDialog();
    // setField types the value, so "shown" and "atOnce" are what the field made of those keys.
    setField(d->paidAmountField(), paid);
    QCOMPARE(d->paidAmountField()->text(), shown);
    QCOMPARE(fieldError(d->paidAmountField()), atOnce);
    m_shell->click(d->collectButton());
    // An empty expected error means the collect has to succeed and close the dialog.
    if (error.isEmpty()) {
        QTRY_VERIFY(dialog() != d);
        QCOMPARE(payments().size(), 1);
    } else {
        QCOMPARE(fieldError(d->paidAmountField()), error);
        QVERIFY(payments().isEmpty());
    }
}

// "kept" is the field's text after the paste, and 5000.00 marks a refused paste, which leaves the
// opening balance. The message comes at once for a refused paste and after Collect for one that
// stood.
void TestPaymentDialog::amountFieldsTakeAPasteWholeOrNot_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("message");

    // The commas are dropped, so 1,000 stands as 1000.
    QTest::newRow("grouping commas") << "1,000" << "1000" << "";
    QTest::newRow("blanks around, as a spreadsheet copies a cell") << " 250.5 " << "250.5" << "";
    // 1,00,000 stands as 100000 and is then refused at Collect against the balance of 5000.00.
    QTest::newRow("Indian grouping") << "1,00,000" << "100000" << "Amount cannot exceed \u20B9" "5000.00";
    QTest::newRow("negative") << "-5" << "5000.00" << "Cannot be negative";
    // 1e309 holds a letter, so the paste is refused whole and the balance stays.
    QTest::newRow("exponent") << "1e309" << "5000.00" << "Only digits and a decimal point can be entered";
    QTest::newRow("a letter inside") << "12a4" << "5000.00" << "Only digits and a decimal point can be entered";
    // Thirteen characters (ten digits, a point and two decimals) are more than the field's twelve,
    // so the paste is refused whole.
    QTest::newRow("the largest amount") << "9999999999.99" << "5000.00" << "Amount cannot exceed 12 characters";
}

// A paste into "Paid Amount" stands whole or is refused whole; what stands is what is collected.
void TestPaymentDialog::amountFieldsTakeAPasteWholeOrNot()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, message);

    start({{{kJanuary, 5000.0}}});
    PaymentDialog* d = openDialog();
    // Typed key by key, a stray key is dropped.
    setField(d->fineField(), QStringLiteral("12a.345"));
    // From "12a.345" the letter and the third decimal are dropped, leaving 12.34.
    QCOMPARE(d->fineField()->text(), QStringLiteral("12.34"));
    // The fine goes back to 0 so it does not raise the limit of 5000.00 that the rows expect.
    setField(d->fineField(), QStringLiteral("0"));

    QLineEdit* editor = d->paidAmountField()->lineEdit();
    editor->setFocus();
    QTest::keySequence(editor, QKeySequence::SelectAll);
    // The text reaches the field through the Paste shortcut over a full selection, the way a clerk
    // would paste it.
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(editor, QKeySequence::Paste);
    QCOMPARE(d->paidAmountField()->text(), kept);
    // The field's text and its editor's text must agree, so what is collected is what is shown.
    QCOMPARE(editor->text(), kept);
    // A refused paste: only its message is checked and nothing is collected.
    if (kept == QStringLiteral("5000.00")) {
        QCOMPARE(fieldError(d->paidAmountField()), message);
        return;
    }
    // A paste that stood is judged when Collect is pressed; a message then means nothing was
    // stored.
    m_shell->click(d->collectButton());
    if (!message.isEmpty()) {
        QCOMPARE(fieldError(d->paidAmountField()), message);
        QVERIFY(payments().isEmpty());
        return;
    }
    QTRY_VERIFY(dialog() != d);
    QCOMPARE(payments().size(), 1);
    // The stored paid amount equals the number in the kept text.
    QCOMPARE(payments().first().value(QStringLiteral("paid_amount")).toDouble(), kept.toDouble());
}

// The message under "Paid Amount" always speaks of what the field holds: a refused key says
// why it was refused, and the message goes with the next change that answers it.
void TestPaymentDialog::messagesSpeakOfWhatTheFieldHolds()
{
    // A balance of 5000 with a discount of 100 and a fine of 50 gives a limit of 4950.
    start({{{kJanuary, 5000.0}}});
    PaymentDialog* d = openDialog();
    CustomTextField* paid = d->paidAmountField();
    setField(d->discountField(), QStringLiteral("100"));
    setField(d->fineField(), QStringLiteral("50"));
    setField(paid, QString());
    m_shell->click(d->collectButton());
    QCOMPARE(fieldError(paid), QStringLiteral("Paid amount is required"));

    // A "-" key is refused: the field stays empty and its message changes from "required" to the
    // reason for the refusal.
    QTest::keyClicks(paid->lineEdit(), QStringLiteral("-"));
    QCOMPARE(paid->text(), QString());
    QCOMPARE(fieldError(paid), QStringLiteral("Cannot be negative"));
    // An accepted key answers the message, which goes, and its label is hidden.
    QTest::keyClicks(paid->lineEdit(), QStringLiteral("5"));
    QCOMPARE(paid->text(), QStringLiteral("5"));
    QCOMPARE(fieldError(paid), QString());
    QVERIFY(!paid->errorLabel()->isVisible());

    // A third decimal is refused for what it is, not as though 1000.00 were wrong.
    setField(paid, QStringLiteral("1000.00"));
    // A third decimal after 1000.00 is refused and the text is unchanged.
    QTest::keyClicks(paid->lineEdit(), QStringLiteral("5"));
    QCOMPARE(paid->text(), QStringLiteral("1000.00"));
    QCOMPARE(fieldError(paid), QStringLiteral("Amount cannot have more than 2 decimals"));

    // A message the check gave goes once the amount it spoke of is corrected.
    setField(paid, QStringLiteral("6000"));
    // 6000 is over the limit of 4950.
    m_shell->click(d->collectButton());
    QCOMPARE(fieldError(paid), QStringLiteral("Amount cannot exceed \u20B9" "4950.00"));
    // Backspace leaves 600, which is under the limit, and the message goes with that edit.
    QTest::keyClick(paid->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(fieldError(paid), QString());

    // 500 is collected with the typed adjustments, stored as 500, 100 and 50.
    setField(paid, QStringLiteral("500"));
    m_shell->click(d->collectButton());
    QTRY_VERIFY(dialog() != d);
    QCOMPARE(payments().size(), 1);
    const Row stored = payments().first();
    QCOMPARE(stored.value(QStringLiteral("paid_amount")).toDouble(), 500.0);
    QCOMPARE(stored.value(QStringLiteral("discount_amount")).toDouble(), 100.0);
    QCOMPARE(stored.value(QStringLiteral("fine_amount")).toDouble(), 50.0);
}

// The dialog keeps its size and place while a message under "Paid Amount" comes and goes, so
// the next click on "Collect Payment" still lands on it.
void TestPaymentDialog::keepsItsPlaceWhileMessagesComeAndGo()
{
    start({{{kJanuary, 500.0}}});
    PaymentDialog* d = openDialog();
    // Flushing pending layout requests settles the dialog's geometry before it is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect opened = d->geometry();
    // 750 high where the window has room; here as high as it leaves above the band of a message
    // bar of two lines.
    QCOMPARE(opened.size(), QSize(950, 800 - 24 - (m_shell->messenger->heightWithLines(2) + 8)));
    // The Collect button's position in window coordinates, compared again after the message has
    // come.
    const QPoint collectAt = d->collectButton()->mapTo(d->window(), QPoint(0, 0));
    const QList<CustomTextField*> fields{d->paidAmountField(), d->discountField(), d->fineField()};
    // Rectangles of the three editors in window coordinates; if a message pushed the layout they
    // would change.
    const auto fieldPlaces = [&fields] {
        QList<QRect> places;
        for (CustomTextField* field : fields)
            places << QRect(field->editor()->mapTo(field->window(), QPoint(0, 0)), field->editor()->size());
        return places;
    };
    const QList<QRect> fieldsAt = fieldPlaces();

    setField(d->paidAmountField(), QString());
    m_shell->click(d->collectButton());
    QCOMPARE(fieldError(d->paidAmountField()), QStringLiteral("Paid amount is required"));
    // The layout is flushed and events run before the compare, so any relayout caused by the
    // message would show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QCOMPARE(d->geometry(), opened);
    QCOMPARE(d->collectButton()->mapTo(d->window(), QPoint(0, 0)), collectAt);
    // The message takes room kept for it: the three fields do not move up.
    QVERIFY(d->paidAmountField()->errorLabel()->isVisible());
    QCOMPARE(fieldPlaces(), fieldsAt);
    // A valid amount clears the message, and the fields stay in place.
    setField(d->paidAmountField(), QStringLiteral("2"));
    QCOMPARE(fieldError(d->paidAmountField()), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QCOMPARE(fieldPlaces(), fieldsAt);

    // Collecting succeeds at the same place: 200 paid and 10 discount fit within the balance of
    // 500.
    setField(d->paidAmountField(), QStringLiteral("200"));
    setField(d->discountField(), QStringLiteral("10"));
    m_shell->click(d->collectButton());
    QTRY_VERIFY(dialog() != d);
    QCOMPARE(payments().size(), 1);
    QCOMPARE(payments().first().value(QStringLiteral("discount_amount")).toDouble(), 10.0);
}

void TestPaymentDialog::allPaidTicksNothing()
{
    // January is paid 500, and February is paid 250 with a discount of 50, so both balances are 0.
    start({{{kJanuary, 500.0}, {kFebruary, 300.0}}}, [this](DatabaseHelper& db) {
        seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP001_CAT1"), 500.0});
        seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP002_CAT2"), 250.0, 50.0});
    });
    PaymentDialog* d = openDialog();
    QVERIFY(d->tickedIds().isEmpty());
    // Rows that owe nothing cannot be ticked.
    QVERIFY(!tick(dueId(0, kJanuary))->isEnabled());
    QVERIFY(!tick(dueId(0, kFebruary))->isEnabled());
    // With nothing ticked the proposal is 0.00 and all three amount fields are disabled.
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("0.00"));
    for (CustomTextField* field : {d->paidAmountField(), d->discountField(), d->fineField()})
        QVERIFY(!field->isEnabled());
    QVERIFY(d->partialNote()->isVisible());
    m_shell->click(d->collectButton());
    // Collect with nothing ticked fails on the message bar, not under a field, and the two seeded
    // payments stay the only rows.
    QCOMPARE(lastMessage().text, QStringLiteral("Please select at least one fee to collect"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QCOMPARE(payments().size(), 2);
}

void TestPaymentDialog::ticksDecideThePaidField()
{
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}}});
    PaymentDialog* d = openDialog();
    // Both rows are owed, so both are ticked: 500 + 700 = 1200, paid whole, so the paid field is
    // disabled and the note shows.
    QCOMPARE(d->tickedIds().size(), 2);
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("1200.00"));
    QVERIFY(!d->paidAmountField()->isEnabled());
    QVERIFY(d->partialNote()->isVisible());

    // Clicking January's tick unticks it. February alone makes its balance the proposal and
    // enables the adjustments.
    m_shell->click(tick(dueId(0, kJanuary)));
    QCOMPARE(d->tickedIds(), QStringList{dueId(0, kFebruary)});
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("700.00"));
    QVERIFY(d->discountField()->isEnabled());
    setField(d->discountField(), QStringLiteral("100"));
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("600.00"));

    // Ticking January again returns to several rows: the discount resets to 0 and the proposal to
    // 1200.00.
    m_shell->click(tick(dueId(0, kJanuary)));
    QCOMPARE(d->discountField()->text(), QStringLiteral("0"));
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("1200.00"));
    m_shell->click(tick(dueId(0, kJanuary)));
    m_shell->click(tick(dueId(0, kFebruary)));
    // With no tick the proposal is 0.00.
    QVERIFY(d->tickedIds().isEmpty());
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("0.00"));
    // Back to one row from none: that row's balance.
    m_shell->click(tick(dueId(0, kJanuary)));
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("500.00"));
}

void TestPaymentDialog::collectOneRowPartly()
{
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}}});
    // The count of searches is taken before the dialog opens.
    const int searches = searchCount();
    PaymentDialog* d = openDialog();
    // Unticking February leaves January alone, so the typed amounts apply to it.
    m_shell->click(tick(dueId(0, kFebruary)));
    setField(d->discountField(), QStringLiteral("20"));
    setField(d->fineField(), QStringLiteral("50"));
    setField(d->paidAmountField(), QStringLiteral("300"));
    m_shell->click(d->collectButton());

    const Rows stored = payments();
    QCOMPARE(stored.size(), 1);
    const Row& row = stored.first();
    QCOMPARE(row.value(QStringLiteral("student_id")).toLongLong(), m_asha);
    QCOMPARE(row.value(QStringLiteral("fees_master_id")).toLongLong(), m_masters.at(0));
    QCOMPARE(row.value(QStringLiteral("total_amount")).toDouble(), 500.0);
    QCOMPARE(row.value(QStringLiteral("paid_amount")).toDouble(), 300.0);
    QCOMPARE(row.value(QStringLiteral("discount_amount")).toDouble(), 20.0);
    QCOMPARE(row.value(QStringLiteral("fine_amount")).toDouble(), 50.0);
    // The balance after the payment: 500 - 300 - 20 + 50 = 230.
    QCOMPARE(row.value(QStringLiteral("balance_amount")).toDouble(), 230.0);
    // The first receipt in an empty table, with the row's category as its suffix.
    QCOMPARE(row.value(QStringLiteral("receipt_no")).toString(), QStringLiteral("RCP001_CAT1"));
    QCOMPARE(row.value(QStringLiteral("academic_year_id")).toLongLong(), seed::kDefaultYear);

    // Closed; the page searches again; the success message and dialog follow.
    QVERIFY(!m_shell->dialogs->dialogs().contains(d));
    // Two more searches have finished: the one openDialog ran and the one after the collect.
    QTRY_COMPARE(searchCount(), searches + 2);
    QCOMPARE(messages().first().text, QStringLiteral("Payment collected successfully"));
    QCOMPARE(messages().first().kind, MessageKind::Success);
    QWidget* success = m_shell->dialogs->currentDialog();
    QVERIFY(success);
    QCOMPARE(success->objectName(), QStringLiteral("paymentSuccessDialog"));
    // The success dialog shows the receipt number without its _CAT suffix and the amount paid.
    QCOMPARE(success->findChild<QLabel*>(QStringLiteral("successReceiptNo"))->text(), QStringLiteral("Receipt No: RCP001"));
    QCOMPARE(success->findChild<QLabel*>(QStringLiteral("successAmount"))->text(), QStringLiteral("Amount: 300.00"));
    // Closing the success dialog without printing shares no receipt.
    clickOutsideDialog(*m_shell->dialogs);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QVERIFY(m_shell->documents.shares().isEmpty());
}

void TestPaymentDialog::collectThreeRowsUnderOneReceipt()
{
    // The first master lists March before January. The second owes February 700 with 200 already
    // paid under RCP007, so its balance is 500.
    start({{{kMarch, 300.0}, {kJanuary, 500.0}}, {{kFebruary, 700.0}}}, [this](DatabaseHelper& db) {
        seed::addPayment(db, {m_asha, m_masters.at(1), QStringLiteral("RCP007_CAT2"), 200.0});
    });
    PaymentDialog* d = openDialog();
    // Three rows ticked: 300 + 500 + 500 = 1300.
    QCOMPARE(d->tickedIds().size(), 3);
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("1300.00"));
    m_shell->click(d->collectButton());
    // The seeded payment is skipped.
    const Rows stored = payments().mid(1);
    // One receipt number, one past RCP007, with each row's category suffix, in the order of the
    // rows.
    QCOMPARE(seed::column(stored, QStringLiteral("receipt_no")), (QStringList{"RCP008_CAT3", "RCP008_CAT1", "RCP008_CAT2"}));
    QCOMPARE(seed::column(stored, QStringLiteral("paid_amount")), (QStringList{"300", "500", "500"}));
    // total_amount holds the row's balance before this payment, so February records 500, not the
    // 700 of its master.
    QCOMPARE(seed::column(stored, QStringLiteral("total_amount")), (QStringList{"300", "500", "500"}));
    QCOMPARE(seed::column(stored, QStringLiteral("discount_amount")), (QStringList{"0", "0", "0"}));
    QCOMPARE(seed::column(stored, QStringLiteral("fine_amount")), (QStringList{"0", "0", "0"}));
    QCOMPARE(seed::column(stored, QStringLiteral("balance_amount")), (QStringList{"0", "0", "0"}));
    QCOMPARE(m_shell->dialogs->currentDialog()->findChild<QLabel*>(QStringLiteral("successAmount"))->text(),
             QStringLiteral("Amount: 1300.00"));
}

void TestPaymentDialog::aRefusedReceiptStoresNothingAndKeepsTheDialog()
{
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}, {kMarch, 300.0}}});
    const int searches = searchCount();
    PaymentDialog* d = openDialog();
    // The trigger refuses only the insert for category 2, the second of the three lines.
    seed::refuseInserts(m_shell->data.db(), QStringLiteral("fees_collections"), QStringLiteral("NEW.receipt_no LIKE '%_CAT2'"));
    m_shell->click(d->collectButton());
    // None of the three lines is stored. The dialog stays, and its button is out of its loading
    // state.
    QVERIFY(payments().isEmpty());
    QCOMPARE(dialog(), d);
    QCOMPARE(lastMessage().text, QStringLiteral("Error collecting payment: nothing was stored: refused by the test"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QVERIFY(!d->collectButton()->isLoading());
    QApplication::processEvents();
    // Only the opening search has run, so a refused collect starts no refresh.
    QCOMPARE(searchCount(), searches + 1);

    // After the trigger is dropped under the name refuseInserts gave it, a second collect stores
    // all three lines under RCP001, so the refused attempt used up no number.
    m_shell->data.db().rawQuery(QStringLiteral("DROP TRIGGER refuse_fees_collections"));
    m_shell->click(d->collectButton());
    QCOMPARE(seed::column(payments(), QStringLiteral("receipt_no")), (QStringList{"RCP001_CAT1", "RCP001_CAT2", "RCP001_CAT3"}));
    QVERIFY(!m_shell->dialogs->dialogs().contains(d));
}

void TestPaymentDialog::keyboardTicksAndCollects()
{
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}}});
    PaymentDialog* d = openDialog();
    // It opens on its first row, not on the close icon, which Space would press.
    QTRY_COMPARE(QApplication::focusWidget(), rowTitle(dueId(0, kJanuary)));
    // Down moves to February's title and Space unticks it, leaving January.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), rowTitle(dueId(0, kFebruary)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(d->tickedIds(), QStringList{dueId(0, kJanuary)});
    setField(d->paidAmountField(), QStringLiteral("125.50"));
    // Return in the paid field collects 125.50, which is stored as 125.5.
    QTest::keyClick(d->paidAmountField()->lineEdit(), Qt::Key_Return);
    QCOMPARE(seed::column(payments(), QStringLiteral("paid_amount")), QStringList{"125.5"});
    // Esc leaves a dialog without writing.
    QTRY_VERIFY(m_shell->dialogs->currentDialog());
    // The success dialog is waited for and closed before the payment dialog is opened again.
    clickOutsideDialog(*m_shell->dialogs);
    d = openDialog();
    // Esc in the paid field closes the dialog, and there is still one payment.
    QTest::keyClick(d->paidAmountField()->lineEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!m_shell->dialogs->dialogs().contains(d));
    QCOMPARE(payments().size(), 1);
}

void TestPaymentDialog::historyIsReadOnExpandingNotOnRepaint()
{
    start({{{kJanuary, 500.0}}}, [this](DatabaseHelper& db) {
        // A payment of 100 with a discount of 10 and a fine of 5, dated 5 June 2024.
        seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP003_CAT1"), 100.0, 10.0, 5.0,
                              QStringLiteral("2024-06-05T10:15:00.000")});
        // Another category's payment of the same master is not in this history.
        seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP003_CAT11"), 50.0});
    });
    PaymentDialog* d = openDialog();
    const QString id = dueId(0, kJanuary);
    // No history widget exists until the row is expanded.
    QVERIFY(!d->findChild<QWidget*>(QStringLiteral("paymentHistory")));
    m_shell->click(d->findChild<QToolButton*>(QStringLiteral("expandDue_") + id));
    QVERIFY(d->isExpanded(id));
    QWidget* line = d->findChild<QWidget*>(QStringLiteral("paymentLine_1"));
    QVERIFY(line);
    QStringList texts;
    for (QLabel* label : line->findChildren<QLabel*>())
        texts << label->text();
    // The history shows the day and the month without leading zeros.
    QCOMPARE(texts, (QStringList{"Receipt: RCP003", "Date: 5/6/2024", "Paid: ₹100.00", "Discount: ₹10.00", "Fine: ₹5.00"}));
    QCOMPARE(line->findChild<QToolButton*>(QStringLiteral("printPayment_1"))->toolTip(), QStringLiteral("Print Receipt"));
    QCOMPARE(line->findChild<QToolButton*>(QStringLiteral("deletePayment_1"))->toolTip(), QStringLiteral("Delete Payment"));
    QVERIFY(!d->findChild<QWidget*>(QStringLiteral("paymentLine_2")));

    // A payment written after the history was read does not appear after a repaint and a pass of
    // the event loop.
    seed::addPayment(m_shell->data.db(), {m_asha, m_masters.at(0), QStringLiteral("RCP004_CAT1"), 20.0});
    d->repaint();
    QApplication::processEvents();
    QVERIFY(!d->findChild<QWidget*>(QStringLiteral("paymentLine_3")));
    // Closed and opened again: read again.
    d->setExpanded(id, false);
    d->setExpanded(id, true);
    QVERIFY(d->findChild<QWidget*>(QStringLiteral("paymentLine_3")));
}

void TestPaymentDialog::deletingTheOnlyPayment()
{
    qint64 payment = 0;
    start({{{kJanuary, 500.0}}}, [&](DatabaseHelper& db) {
        // January is paid in full by this single payment.
        payment = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT1"), 500.0});
    });
    const int searches = searchCount();
    PaymentDialog* d = openDialog();
    const QString id = dueId(0, kJanuary);
    // The paid-off row reads "Paid 0.00".
    QCOMPARE(status(id), QStringLiteral("Paid 0.00"));
    d->setExpanded(id, true);
    m_shell->click(d->findChild<QToolButton*>(QStringLiteral("deletePayment_%1").arg(payment)));
    auto* question = tessivo::test::openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(question);
    // The question names the amount and the receipt number with its suffix.
    QCOMPARE(question->messageLabel()->text(),
             QStringLiteral("Are you sure you want to delete payment of ₹500.00?\n\nReceipt: RCP005_CAT1\nThis action cannot be undone."));
    m_shell->click(question->confirmButton());

    QVERIFY(payments().isEmpty());
    QCOMPARE(dialog(), d);
    // The row owes 500 again. Its tick is enabled but not set, and nothing at all is ticked.
    QCOMPARE(status(id), QStringLiteral("Unpaid 500.00"));
    QVERIFY(tick(id)->isEnabled());
    QVERIFY(!tick(id)->isChecked());
    QVERIFY(d->tickedIds().isEmpty());
    // The open history now says there is no payment.
    QVERIFY(d->findChild<QLabel*>(QStringLiteral("noPaymentHistory")));
    // One search follows the deletion besides the opening one. The second check, after events have
    // run, shows that no further search comes.
    QTRY_COMPARE(searchCount(), searches + 2);
    QApplication::processEvents();
    QCOMPARE(searchCount(), searches + 2);
    QCOMPARE(lastMessage().text, QStringLiteral("Payment deleted successfully"));
    QCOMPARE(lastMessage().kind, MessageKind::Success);
}

void TestPaymentDialog::deletingOneOfThreeKeepsTheReceiptOnTheOthers()
{
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}, {kMarch, 300.0}}});
    PaymentDialog* d = openDialog();
    // All three rows are collected under RCP001. The success dialog is closed and the dialog
    // opened again, so it reads the stored lines.
    m_shell->click(d->collectButton());
    clickOutsideDialog(*m_shell->dialogs);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    d = openDialog();
    // The second stored line is February's, the second row.
    const qint64 second = payments().at(1).value(QStringLiteral("id")).toLongLong();
    d->setExpanded(dueId(0, kFebruary), true);
    pressDelete(second, true);
    // The lines that are left keep RCP001.
    QCOMPARE(seed::column(payments(), QStringLiteral("receipt_no")), (QStringList{"RCP001_CAT1", "RCP001_CAT3"}));
    QCOMPARE(status(dueId(0, kFebruary)), QStringLiteral("Unpaid 700.00"));
    QCOMPARE(status(dueId(0, kJanuary)), QStringLiteral("Paid 0.00"));
    // February's history stays open after the deletion.
    QVERIFY(d->isExpanded(dueId(0, kFebruary)));
}

void TestPaymentDialog::cancelledDeletionDeletesNothing()
{
    qint64 payment = 0;
    start({{{kJanuary, 500.0}}}, [&](DatabaseHelper& db) {
        payment = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT1"), 200.0});
    });
    const int searches = searchCount();
    PaymentDialog* d = openDialog();
    d->setExpanded(dueId(0, kJanuary), true);
    // First Cancel, then a second confirmation is dismissed by a click outside it; each time the
    // payment dialog comes back.
    pressDelete(payment, false);
    QTRY_COMPARE(m_shell->dialogs->currentDialog(), d);
    m_shell->click(d->findChild<QToolButton*>(QStringLiteral("deletePayment_%1").arg(payment)));
    QVERIFY(tessivo::test::openDialog<ConfirmDialog>(*m_shell->dialogs));
    clickOutsideDialog(*m_shell->dialogs);
    QTRY_COMPARE(m_shell->dialogs->currentDialog(), d);
    QCOMPARE(payments().size(), 1);
    QApplication::processEvents();
    // Only the opening search has run: neither refusal refreshed the page.
    QCOMPARE(searchCount(), searches + 1);
}

void TestPaymentDialog::deletionThatPaysARowOffWritesNoZeroPayment()
{
    qint64 late = 0;
    start({{{kJanuary, 100.0}}}, [&](DatabaseHelper& db) {
        // Balance: 100 - 100 - (10 - 50) = 40, so the row is partial and ticked at opening.
        seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP001_CAT1"), 100.0});
        late = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP002_CAT1"), 10.0, 0.0, 50.0});
    });
    PaymentDialog* d = openDialog();
    const QString id = dueId(0, kJanuary);
    QCOMPARE(status(id), QStringLiteral("Partial 40.00"));
    QCOMPARE(d->tickedIds(), QStringList{id});
    d->setExpanded(id, true);
    // Deleting the late payment removes its fine too: 100 - 100 = 0, so the row is paid off, its
    // tick goes and the proposal is 0.00.
    pressDelete(late, true);
    // The paid-off row leaves nothing to collect, so Collect writes no row of 0.
    QCOMPARE(status(id), QStringLiteral("Paid 0.00"));
    QVERIFY(d->tickedIds().isEmpty());
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("0.00"));
    m_shell->click(d->collectButton());
    QCOMPARE(lastMessage().text, QStringLiteral("Please select at least one fee to collect"));
    QCOMPARE(payments().size(), 1);
}

void TestPaymentDialog::aFailedRefreshClosesTheDialog()
{
    qint64 payment = 0;
    start({{{kJanuary, 500.0}}}, [&](DatabaseHelper& db) {
        payment = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT1"), 200.0});
    });
    PaymentDialog* d = openDialog();
    d->setExpanded(dueId(0, kJanuary), true);
    // The dues cannot be read again once the payment is gone.
    bool renamed = false;
    // The first changed signal after the payment is gone renames fees_assignments, so the dues
    // read that follows fails with "no such table". The flag makes it happen once, and the dialog
    // is the connection's context.
    QObject::connect(&m_shell->services.fees, &FeesProvider::changed, d, [this, &renamed] {
        if (!renamed && payments().isEmpty()) {
            renamed = true;
            m_shell->data.db().rawQuery(QStringLiteral("ALTER TABLE fees_assignments RENAME TO fees_assignments_gone"));
        }
    });
    // The refresh's warning is expected; Qt Test fails the test if it never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error refreshing fees details: no such table")));
    pressDelete(payment, true);
    QVERIFY(payments().isEmpty());
    QTRY_VERIFY(!m_shell->dialogs->dialogs().contains(d));
    // The bar holds the deletion's success, then the failed read, and the dialog has closed.
    const QList<Message> shown = messages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, QStringLiteral("Payment deleted successfully"));
    QCOMPARE(shown.at(0).kind, MessageKind::Success);
    QVERIFY2(shown.at(1).text.startsWith(QStringLiteral("Error loading fees details: no such table")),
             qPrintable(shown.at(1).text));
    QCOMPARE(shown.at(1).kind, MessageKind::Failure);
}

void TestPaymentDialog::receiptAfterOnePayment()
{
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}}});
    PaymentDialog* d = openDialog();
    // Clicking January's tick unticks it, leaving February's 700 alone.
    m_shell->click(tick(dueId(0, kJanuary)));
    // 650 is typed, the discount of 50 is set, then the paid amount is set to 600, which is within
    // 700 - 50.
    setField(d->paidAmountField(), QStringLiteral("650"));
    setField(d->discountField(), QStringLiteral("50"));
    setField(d->paidAmountField(), QStringLiteral("600"));
    m_shell->click(d->collectButton());
    auto* print = m_shell->dialogs->currentDialog()->findChild<CustomButton*>(QStringLiteral("printReceiptButton"));
    QVERIFY(print);
    m_shell->click(print);
    QCOMPARE(m_shell->documents.shares().size(), 1);
    // A receipt of one line is named after the receipt number with its suffix.
    QCOMPARE(m_shell->documents.shares().first().fileName, QStringLiteral("receipt_RCP001_CAT2.pdf"));
    const QString text = sharedText();
    QVERIFY2(hasTextLine(text, QStringLiteral("Receipt No: RCP001_CAT2 Date: 15/06/2024")), qPrintable(text));
    QVERIFY(hasTextLine(text, QStringLiteral("Fees Type: Tuition Fees")));
    // A receipt of one line has no Categories line.
    QVERIFY(!text.contains(QStringLiteral("Categories:")));
    QVERIFY(hasTextLine(text, QStringLiteral("Paid Amount: 600.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Discount: 50.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Total Paid Amount: 600.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Class: LKG-A Guardian: Guardian")));
    // Printing closes the success dialog.
    QVERIFY(!m_shell->dialogs->currentDialog());
}

void TestPaymentDialog::receiptAfterSeveralPaymentsListsThemNewestFirst()
{
    qint64 bala = 0;
    // Three rows over two masters. Bala is a second LKG student.
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}}, {{kMarch, 300.0}}}, [&](DatabaseHelper& db) {
        bala = seed::addStudent(db, QStringLiteral("Bala"));
        seed::admit(db, bala, seed::kLkg);
    });
    PaymentDialog* d = openDialog();
    m_shell->click(d->collectButton());
    // Another student's payment under the same number is not on this receipt.
    seed::addPayment(m_shell->data.db(), {bala, m_masters.at(0), QStringLiteral("RCP001_CAT5"), 999.0});
    m_shell->click(m_shell->dialogs->currentDialog()->findChild<CustomButton*>(QStringLiteral("printReceiptButton")));
    QCOMPARE(m_shell->documents.shares().size(), 1);
    // A receipt of several lines is named by the bare number RCP001.
    QCOMPARE(m_shell->documents.shares().first().fileName, QStringLiteral("receipt_RCP001.pdf"));
    const QString text = sharedText();
    QVERIFY2(hasTextLine(text, QStringLiteral("Receipt No: RCP001 Date: 15/06/2024")), qPrintable(text));
    // Each stored line has its own Fees Type line.
    QCOMPARE(text.count(QStringLiteral("Fees Type: Tuition Fees")), 3);
    // Stored at the same moment: the last written first.
    const qsizetype march = text.indexOf(QStringLiteral("Categories: March"));
    const qsizetype february = text.indexOf(QStringLiteral("Categories: February"));
    const qsizetype january = text.indexOf(QStringLiteral("Categories: January"));
    QVERIFY(march >= 0 && march < february && february < january);
    // 500 + 700 + 300 = 1500.
    QVERIFY(hasTextLine(text, QStringLiteral("Total Paid Amount: 1500.00")));
    QVERIFY(!text.contains(QStringLiteral("999")));
}

void TestPaymentDialog::receiptWithoutRowsAndFailingReceipts_data()
{
    // "change" is SQL run after the collect and before printing; "message" is how the bar's text
    // must begin.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // Its admission is no longer active: the receipt's rows are not found.
    QTest::newRow("no rows") << "UPDATE student_admissions SET is_active = 0" << "No receipt data found";
    // A read that fails says why, never "no data".
    QTest::newRow("payments unreadable") << "ALTER TABLE fees_collections RENAME TO fees_collections_gone"
                                         << "Error printing receipt: no such table: fees_collections";
}

void TestPaymentDialog::receiptWithoutRowsAndFailingReceipts()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    start({{{kJanuary, 500.0}}});
    PaymentDialog* d = openDialog();
    m_shell->click(d->collectButton());
    // The change comes after the payment is stored, so only the read for the receipt meets it.
    m_shell->data.db().rawQuery(change);
    int waitingOpened = 0;
    int waitingClosed = 0;
    // Counts the progress dialog opening and closing, and while it is open the host must not let
    // it be dismissed. A failed check inside the lambda returns from the lambda only, but the test
    // still fails.
    QObject::connect(m_shell->dialogs, &DialogHost::dialogOpened, m_shell->dialogs, [&](QWidget* panel) {
        waitingOpened += panel->objectName() == QLatin1String("receiptProgressDialog");
        if (panel->objectName() == QLatin1String("receiptProgressDialog"))
            QVERIFY(!m_shell->dialogs->isDismissible(panel));
    });
    QObject::connect(m_shell->dialogs, &DialogHost::dialogClosed, m_shell->dialogs, [&](QWidget* panel) {
        waitingClosed += panel->objectName() == QLatin1String("receiptProgressDialog");
    });
    m_shell->click(m_shell->dialogs->currentDialog()->findChild<CustomButton*>(QStringLiteral("printReceiptButton")));
    QVERIFY2(lastMessage().text.startsWith(message), qPrintable(lastMessage().text));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    // The progress dialog opened and closed once each, and nothing was shared.
    QCOMPARE(waitingOpened, 1);
    QCOMPARE(waitingClosed, 1);
    QVERIFY(m_shell->documents.shares().isEmpty());
}

void TestPaymentDialog::printReceiptSaysWhereTheReceiptWent_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("answer");  // to the offer of the print dialog: "print", "close"
    QTest::newRow("a viewer takes it") << true << QString();
    QTest::newRow("no viewer, printed instead") << false << "print";
    QTest::newRow("no viewer, not printed") << false << "close";
    QTest::newRow("no viewer, printed to a file") << false << "print to a file";
}

// On a desktop with no PDF viewer the receipt was saved and nothing was said.
void TestPaymentDialog::printReceiptSaysWhereTheReceiptWent()
{
    QFETCH(bool, viewer);
    QFETCH(QString, answer);
    start({{{kJanuary, 500.0}}});
    PaymentDialog* d = openDialog();
    m_shell->click(d->collectButton());
    // The document service is told whether any program will open the PDF.
    m_shell->documents.noViewer(!viewer);
    m_shell->click(m_shell->dialogs->currentDialog()->findChild<CustomButton*>(QStringLiteral("printReceiptButton")));

    const QString saved = QStringLiteral("Documents/receipts/receipt_RCP001_CAT1.pdf");
    const QList<Message> shown = messages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, QStringLiteral("Payment collected successfully"));
    // The saved path is given as Info in every row.
    QCOMPARE(shown.at(1).text, QStringLiteral("Receipt saved to ") + saved);
    QCOMPARE(shown.at(1).kind, MessageKind::Info);
    QVERIFY(hasTextLine(sharedText(), QStringLiteral("Receipt No: RCP001_CAT1 Date: 15/06/2024")));
    // Waits for the service's one answer about opening the file, then lets any offer appear.
    QTRY_COMPARE(m_shell->documents.answers(), 1);
    QCoreApplication::processEvents();
    if (viewer) {
        QVERIFY(!m_shell->dialogs->currentDialog());
        QVERIFY(m_shell->documents.prints().isEmpty());
        return;
    }
    // With no viewer, a print offer opens, with Print on its confirm button.
    auto* offer = qobject_cast<ConfirmDialog*>(m_shell->dialogs->currentDialog());
    QVERIFY(offer);
    QCOMPARE(offer->objectName(), QStringLiteral("receiptPrintOffer"));
    QCOMPARE(offer->title(), QStringLiteral("Print Receipt"));
    QCOMPARE(offer->messageLabel()->text(),
             QStringLiteral("No program opened the receipt saved to %1. Print it instead?").arg(saved));
    QCOMPARE(offer->confirmButton()->text(), QStringLiteral("Print"));
    // Enter prints, Esc closes.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(offer->confirmButton()));
    const bool toFile = answer == QLatin1String("print to a file");
    // Set before the key, so the print in that row goes to a file.
    m_shell->documents.printToFiles(toFile);
    // Esc answers "close" and Return answers "print", pressed on the focused confirm button.
    QTest::keyClick(QApplication::focusWidget(), answer == QLatin1String("close") ? Qt::Key_Escape : Qt::Key_Return);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCoreApplication::processEvents();
    if (answer == QLatin1String("close")) {
        QVERIFY(m_shell->documents.prints().isEmpty());
        return;
    }
    QTRY_COMPARE(m_shell->documents.prints().size(), 1);
    QCOMPARE(m_shell->documents.prints().first().docName, QStringLiteral("receipt_RCP001_CAT1.pdf"));
    const QString printed = pdfText(m_shell->documents.prints().first().path);
    QVERIFY2(hasTextLine(printed, QStringLiteral("Receipt No: RCP001_CAT1 Date: 15/06/2024")), qPrintable(printed));
    // Printing adds no share.
    QCOMPARE(m_shell->documents.shares().size(), 1);
    // A print to a file says where it went; a print on paper adds nothing to the bar.
    const QList<Message> after = messages();
    if (toFile) {
        QCOMPARE(after.size(), 3);
        QCOMPARE(after.at(2).text, QStringLiteral("Receipt saved to Documents/receipt_RCP001_CAT1.pdf"));
        QCOMPARE(after.at(2).kind, MessageKind::Info);
    } else {
        QCOMPARE(after.size(), 2);
    }
}

void TestPaymentDialog::aReceiptThatCannotBeSavedIsToldThenOfferedToThePrinter_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("file");
    // For each fault: after a payment (RCP001_CAT1), the dialog's payment history and the
    // collection history screen (both reprinting a seeded RCP005_CAT1).
    for (const bool full : {true, false}) {
        const char* fault = full ? "a full disk" : "a receipts folder that refuses files";
        // The collection history screen reports with a different lead than the dialog.
        QTest::addRow("after a payment, %s", fault)
            << "after a payment" << full << "Error printing receipt: " << "receipt_RCP001_CAT1.pdf";
        QTest::addRow("payment history, %s", fault)
            << "payment history" << full << "Error printing receipt: " << "receipt_RCP005_CAT1.pdf";
        QTest::addRow("collection history, %s", fault)
            << "collection history" << full << "Error generating receipt: " << "receipt_RCP005_CAT1.pdf";
    }
}

// The question came at once and the reason some seconds later, behind it, waiting on the bar
// for the payment's message to end.
void TestPaymentDialog::aReceiptThatCannotBeSavedIsToldThenOfferedToThePrinter()
{
    QFETCH(QString, entry);
    QFETCH(bool, fullDisk);
    QFETCH(QString, lead);
    QFETCH(QString, file);
    qint64 payment = 0;
    start({{{kJanuary, 500.0}}}, [&](DatabaseHelper& db) {
        // Only the two history entries need a payment stored beforehand.
        if (entry != QLatin1String("after a payment"))
            payment = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT1"), 200.0});
    });
    FeesCollectionHistoryScreen* history = nullptr;
    if (entry == QLatin1String("collection history")) {
        // The collection history screen is pushed by its route, and the test waits for its single
        // row.
        QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/fees-collection-history")));
        history = qobject_cast<FeesCollectionHistoryScreen*>(m_shell->topPage());
        QVERIFY(history);
        QTRY_COMPARE(history->model()->rowCount(), 1);
    } else {
        PaymentDialog* d = openDialog();
        QVERIFY(d);
        // After a payment, the collect opens the success dialog with its print button; otherwise
        // the first row's history is opened to show its print button.
        if (entry == QLatin1String("after a payment"))
            m_shell->click(d->collectButton());
        else
            d->setExpanded(d->feesDetails().first().id(), true);
    }
    std::optional<SmallDisk> disk;
    std::optional<UnwritableFolder> unwritable;
    QString reason;
    if (fullDisk) {
        // A 64 KiB disk is mounted over the shares folder, and the row is skipped where none can
        // be mounted.
        disk.emplace(m_shell->documents.sharesFolder(), 64 * 1024);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->reason()));
        // It is filled so no receipt fits, and the expected reason is the system's text for
        // ENOSPC.
        QVERIFY(disk->fill());
        reason = qt_error_string(ENOSPC);
    } else {
        // The folder is made unwritable, and refusalText is the reason the save must report.
        unwritable.emplace(m_shell->documents.sharesFolder());
        if (!unwritable->isSet())
            QSKIP(qPrintable(unwritable->reason()));
        reason = unwritable->refusalText();
    }
    // What the clerk sees, in order: each message as the bar shows it, each dialog as it opens.
    QStringList seen;
    // watch is the context of both connections, so they end when it leaves scope, before seen
    // does.
    QObject watch;
    connect(m_shell->messenger, &Messenger::messageShown, &watch,
            [&seen](const QString& text) { seen << QStringLiteral("bar: ") + text; });
    connect(m_shell->dialogs, &DialogHost::dialogOpened, &watch, [&seen](QWidget* panel) {
        if (qobject_cast<ConfirmDialog*>(panel))
            seen << QStringLiteral("question");
    });
    // The start of the bar's failure text: the lead, then the path the save tried.
    const QString error = lead + QStringLiteral("The PDF could not be saved to Documents/receipts/") + file +
                          QStringLiteral(": ");
    if (entry == QLatin1String("after a payment"))
        m_shell->click(m_shell->dialogs->currentDialog()->findChild<CustomButton*>(QStringLiteral("printReceiptButton")));
    else if (entry == QLatin1String("payment history"))
        m_shell->click(dialog()->findChild<QToolButton*>(QStringLiteral("printPayment_%1").arg(payment)));
    else
        history->generateReceipt(0);
    // The bar's seconds pass until the question comes.
    for (int i = 0; i < 5 && !seen.contains(QStringLiteral("question")); ++i)
        endShownMessage(*m_shell->messenger);

    // asked > 0 means the question came and something came before it.
    const qsizetype asked = seen.indexOf(QStringLiteral("question"));
    QVERIFY2(asked > 0, qPrintable(seen.join(QStringLiteral(" | "))));
    // The reason stands on the bar when the question comes, and came first.
    const QString told = seen.at(asked - 1);
    // The entry just before the question must be the bar's failure and must contain the reason. It
    // is still the bar's current text once the "bar: " prefix of five characters is dropped.
    QVERIFY2(told.startsWith(QStringLiteral("bar: ") + error), qPrintable(seen.join(QStringLiteral(" | "))));
    QVERIFY2(told.contains(reason, Qt::CaseInsensitive), qPrintable(told));
    QCOMPARE(m_shell->messenger->currentText(), told.mid(5));
    QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Failure);
    // The question came exactly once.
    QCOMPARE(seen.count(QStringLiteral("question")), 1);
    auto* offer = qobject_cast<ConfirmDialog*>(m_shell->dialogs->currentDialog());
    QVERIFY(offer);
    QCOMPARE(offer->objectName(), QStringLiteral("receiptPrintOffer"));
    QCOMPARE(offer->messageLabel()->text(), QStringLiteral("The receipt could not be saved. Print it instead?"));
    // Nothing printed of its own accord.
    QVERIFY(m_shell->documents.prints().isEmpty());
    QCOMPARE(m_shell->documents.shares().size(), 1);
    // The attempted share is recorded with an empty path, since nothing was saved.
    QVERIFY(m_shell->documents.shares().first().path.isEmpty());

    // Confirming prints once, under the receipt's file name, paying 500 after a payment or the
    // seeded 200.
    m_shell->click(offer->confirmButton());
    QTRY_COMPARE(m_shell->documents.prints().size(), 1);
    QCOMPARE(m_shell->documents.prints().first().docName, file);
    const QString printed = pdfText(m_shell->documents.prints().first().path);
    QVERIFY2(hasTextLine(printed, QStringLiteral("Paid Amount: ") +
                                      (entry == QLatin1String("after a payment") ? QStringLiteral("500.00")
                                                                                 : QStringLiteral("200.00"))),
             qPrintable(printed));
}

void TestPaymentDialog::duesThatCannotBeReadStayToldUntilTryAgain_data()
{
    // Both faults of addDuesFaults.
    addDuesFaults();
}

// A master that could not be read was named on the bar; once the bar had gone the dialog showed
// the other rows alone, as if they were all the student owed. A read that failed opened no dialog.
void TestPaymentDialog::duesThatCannotBeReadStayToldUntilTryAgain()
{
    QFETCH(QString, fault);
    std::unique_ptr<HeldLock> lock;
    // The dialog opens even though its dues read met the fault.
    PaymentDialog* d = openUnderFault(fault, lock);
    DatabaseHelper& db = m_shell->data.db();
    const qint64 broken = m_masters.at(1);
    QVERIFY(d);
    // The widget that tells the fault: the failure display for the lock, or the unreadable-master
    // line while it is visible.
    const auto told = [&]() -> QWidget* {
        if (fault == QLatin1String("lock"))
            return d->duesFailureDisplay();
        return d->unreadableLine()->isVisibleTo(d) ? d->unreadableLine() : nullptr;
    };
    QWidget* failure = told();
    QVERIFY(failure);
    if (fault == QLatin1String("lock")) {
        // Under the lock the whole read fails and no row is shown.
        QCOMPARE(d->duesFailureDisplay()->text(), QStringLiteral("Error loading fees details: database is locked"));
        QVERIFY(d->feesDetails().isEmpty());
    } else {
        QVERIFY2(d->unreadableLine()->text().startsWith(QStringLiteral("Fees master \"Master 1\" cannot be read: ")),
                 qPrintable(d->unreadableLine()->text()));
        // The sound master's row stays ticked, with the keyboard on it; it is collected once
        // every master is read.
        QCOMPARE(d->tickedIds(), QStringList{dueId(0, kJanuary)});
        QCOMPARE(QApplication::focusWidget(), rowTitle(dueId(0, kJanuary)));
    }
    // Collect is disabled under either fault.
    QVERIFY(!d->collectButton()->isEnabled());
    QCOMPARE(lastMessage().kind, MessageKind::Failure);

    // Once every bar message has passed, the same widget still tells the fault, with its Try again
    // button.
    QVERIFY(letMessagesPass(*m_shell->messenger));
    QVERIFY(!m_shell->messenger->isShowing());
    QCOMPARE(told(), failure);
    auto* tryAgain = failure->findChild<CustomButton*>(QStringLiteral("tryAgainButton"));
    QVERIFY(tryAgain && tryAgain->isVisibleTo(d));
    // Whole on the small window too, the dialog's buttons below it.
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        // At each size the dialog is waited into the window. The button must lie inside the
        // dialog, above Collect, and in the failure widget's visible region, so it is not clipped.
        m_shell->resizeWindow(size.width(), size.height());
        QTRY_VERIFY(d->geometry().right() < m_shell->window.width());
        const QRect button(tryAgain->mapTo(d, QPoint(0, 0)), tryAgain->size());
        const QRect collect(d->collectButton()->mapTo(d, QPoint(0, 0)), d->collectButton()->size());
        QVERIFY2(d->rect().contains(button) && button.bottom() < collect.top(),
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QVERIFY(d->rect().contains(collect));
        QVERIFY(failure->visibleRegion().boundingRect().contains(failure->mapFrom(d, button.topLeft())));
    }

    // Pressed while the fault stands, it tells the fault again.
    m_shell->click(tryAgain);
    QTRY_COMPARE(told(), failure);
    QVERIFY(tryAgain->isVisibleTo(d));

    // The fault is removed: the lock is released, or the master gets valid JSON with February's
    // 700 under the key "2".
    if (lock)
        lock.reset();
    else
        db.rawQuery(QStringLiteral("UPDATE fees_master SET category_amounts = '{\"2\":700.0}' WHERE id = ?"), {broken});
    m_shell->click(tryAgain);
    QTRY_VERIFY(!told());
    // Both rows are now shown and both fault widgets are gone.
    QCOMPARE(d->feesDetails().size(), 2);
    QVERIFY(d->unreadableLine()->isHidden());
    QVERIFY(!d->duesFailureDisplay());
    // Rows shown for the first time are ticked as at opening.
    QCOMPARE(d->tickedIds(), (QStringList{dueId(0, kJanuary), dueId(1, kFebruary)}));
    QVERIFY(rowTitle(dueId(1, kFebruary)));
    QVERIFY(d->collectButton()->isEnabled());
}

void TestPaymentDialog::collectWaitsForTheWholeDues_data()
{
    addDuesFaults();
}

// Opened under another program's lock, "Collect Payment" answered "Please select at least one
// fee to collect". While the dues are not read whole it is not offered: the button is inactive,
// Enter in the paid field collects nothing, also once the fault has gone, until "Try again" has
// read them; then every row is ticked and collected.
void TestPaymentDialog::collectWaitsForTheWholeDues()
{
    QFETCH(QString, fault);
    std::unique_ptr<HeldLock> lock;
    PaymentDialog* d = openUnderFault(fault, lock);
    QVERIFY(d);
    // Try again is taken from whichever widget tells the fault.
    CustomButton* tryAgain = nullptr;
    if (fault == QLatin1String("lock")) {
        QVERIFY(d->duesFailureDisplay());
        tryAgain = d->duesFailureDisplay()->button();
    } else {
        QVERIFY(d->unreadableLine()->isVisibleTo(d));
        tryAgain = d->unreadableLine()->button();
        // The sound row is ticked alone: its paid field takes Enter.
        QCOMPARE(d->tickedIds(), QStringList{dueId(0, kJanuary)});
        QVERIFY(d->paidAmountField()->isEnabled());
    }
    // The bar's messages pass first, so any message later comes from the presses below.
    QVERIFY(letMessagesPass(*m_shell->messenger));
    // Both faults are removed in every row: resetting an empty lock does nothing, and the master's
    // JSON is written valid.
    lock.reset();
    DatabaseHelper& db = m_shell->data.db();
    db.rawQuery(QStringLiteral("UPDATE fees_master SET category_amounts = '{\"2\":700.0}' WHERE id = ?"),
                {m_masters.at(1)});

    // The fault has gone, but the dialog has not read the dues again.
    const auto stored = [&db] {
        // Counts every stored payment row.
        return db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM fees_collections")).first().value(QStringLiteral("n")).toInt();
    };
    // Nothing is stored yet.
    QCOMPARE(stored(), 0);
    QVERIFY(!d->collectButton()->isEnabled());
    // A click on the disabled Collect and Return in the paid field store nothing, say nothing on
    // the bar and leave no message under the field.
    m_shell->click(d->collectButton());
    QTest::keyClick(d->paidAmountField()->lineEdit(), Qt::Key_Return);
    QCOMPARE(stored(), 0);
    QCOMPARE(dialog(), d);
    QVERIFY2(!m_shell->messenger->isShowing(), qPrintable(m_shell->messenger->currentText()));
    QVERIFY(d->paidAmountField()->errorText().isEmpty());

    // Try again reads both masters: both rows ticked, 500 + 700 = 1200.00, and collecting stores
    // two lines that sum to 1200.
    m_shell->click(tryAgain);
    QTRY_VERIFY(!d->duesFailureDisplay() && d->unreadableLine()->isHidden());
    QCOMPARE(d->tickedIds(), (QStringList{dueId(0, kJanuary), dueId(1, kFebruary)}));
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("1200.00"));
    QVERIFY(d->collectButton()->isEnabled());
    m_shell->click(d->collectButton());
    QTRY_VERIFY(dialog() != d);
    QCOMPARE(stored(), 2);
    QCOMPARE(db.rawQuery(QStringLiteral("SELECT SUM(paid_amount) AS paid FROM fees_collections")).first().value(QStringLiteral("paid")).toDouble(),
             1200.0);
}

void TestPaymentDialog::restoredRowsAreTickedBesideTheClerksChoices_data()
{
    QTest::addColumn<QList<qint64>>("unticked");  // January and February of the sound master
    QTest::addColumn<QString>("typedPaid");       // on the one row left ticked, else empty
    QTest::addColumn<bool>("restoredPaidOff");    // the mended master's rows were paid meanwhile
    QTest::addColumn<QList<qint64>>("ticked");    // afterwards, by category
    QTest::addColumn<QString>("paid");            // afterwards; empty: the ticked balances' sum

    // January and February on the first master, March and category 13 on the second.
    const QList<qint64> all{kJanuary, kFebruary, kMarch, 13};
    // Every row ticked at opening stays ticked, and the restored rows join them.
    QTest::newRow("nothing changed") << QList<qint64>{} << QString() << false << all << QString();
    QTest::newRow("February unticked") << QList<qint64>{kFebruary} << QString() << false
                                       << QList<qint64>{kJanuary, kMarch, 13} << QString();
    QTest::newRow("both unticked") << QList<qint64>{kJanuary, kFebruary} << QString() << false
                                   << QList<qint64>{kMarch, 13} << QString();
    // Several rows are paid whole: the typed amount cannot stand beside the restored rows.
    QTest::newRow("an amount typed, rows restored") << QList<qint64>{kFebruary} << QStringLiteral("300") << false
                                                    << QList<qint64>{kJanuary, kMarch, 13} << QString();
    // The restored rows are already paid, so none comes back ticked; January stays the only tick
    // and keeps the typed 300.
    QTest::newRow("an amount typed, nothing owed on the restored rows")
        << QList<qint64>{kFebruary} << QStringLiteral("300") << true << QList<qint64>{kJanuary} << QStringLiteral("300");
}

// With one master unreadable, "Try again" after it was mended brought its rows back unticked and
// left the paid field at the old sum, so less than the student owed was collected unsaid. The
// restored rows are ticked as at opening and the paid field takes the sum of the ticked balances
// (to the paisa, as plain SQL has them); the rows that were shown keep the clerk's ticks, and an
// amount typed for one row stays while that row is still ticked alone.
void TestPaymentDialog::restoredRowsAreTickedBesideTheClerksChoices()
{
    QFETCH(QList<qint64>, unticked);
    QFETCH(QString, typedPaid);
    QFETCH(bool, restoredPaidOff);
    QFETCH(QList<qint64>, ticked);
    QFETCH(QString, paid);
    // Balances in paise: 50025, 70000, 120050 and 190000.
    start({{{kJanuary, 500.25}, {kFebruary, 700.0}}, {{kMarch, 1200.5}, {13, 1900.0}}}, [&](DatabaseHelper& db) {
        if (restoredPaidOff) {
            // In that row, both categories of the second master are paid in full before the dialog
            // opens.
            seed::addPayment(db, {m_asha, m_masters.at(1), QStringLiteral("RCP001_CAT3"), 1200.5});
            seed::addPayment(db, {m_asha, m_masters.at(1), QStringLiteral("RCP001_CAT13"), 1900.0});
        }
    });
    DatabaseHelper& db = m_shell->data.db();
    const qint64 restored = m_masters.at(1);
    // The second master's valid amounts are saved before they are broken, to be written back
    // later.
    const QString mended =
        db.rawQuery(QStringLiteral("SELECT category_amounts FROM fees_master WHERE id = ?"), {restored}).first().value(
            QStringLiteral("category_amounts")).toString();
    // Breaking them in beforeCollect leaves only the first master's two rows.
    PaymentDialog* d = openDialog([&] {
        db.rawQuery(QStringLiteral("UPDATE fees_master SET category_amounts = '{broken' WHERE id = ?"), {restored});
    });
    QVERIFY(d);
    QVERIFY(d->unreadableLine()->isVisibleTo(d));
    QCOMPARE(d->feesDetails().size(), 2);
    // Each listed category of the first master is clicked off.
    for (const qint64 category : unticked)
        m_shell->click(tick(dueId(0, category)));
    // A discount of 50 and the typed amount go on the single row left ticked.
    if (!typedPaid.isEmpty()) {
        QVERIFY(d->paidAmountField()->isEnabled());
        setField(d->discountField(), QStringLiteral("50"));
        setField(d->paidAmountField(), typedPaid);
    }

    // The amounts are written back, and Try again reads all four rows.
    db.rawQuery(QStringLiteral("UPDATE fees_master SET category_amounts = ? WHERE id = ?"), {mended, restored});
    m_shell->click(d->unreadableLine()->button());
    QTRY_VERIFY(d->unreadableLine()->isHidden());
    QCOMPARE(d->feesDetails().size(), 4);

    QStringList expected;
    qint64 sum = 0;
    // The expected ticks in category order, with their balances summed from SQL.
    for (const qint64 category : ticked) {
        const qint64 master = category == kJanuary || category == kFebruary ? 0 : 1;
        expected << dueId(master, category);
        sum += balancePaise(m_masters.at(master), category);
    }
    QCOMPARE(d->tickedIds(), expected);
    for (const StudentFeeDue& due : d->feesDetails())
        QCOMPARE(tick(due.id())->isChecked(), expected.contains(due.id()));
    // The sum in paise as rupees: with nothing unticked, 50025 + 70000 + 120050 + 190000 = 430075
    // gives 4300.75.
    if (paid.isEmpty())
        paid = QStringLiteral("%1.%2").arg(sum / 100).arg(sum % 100, 2, 10, QLatin1Char('0'));
    QCOMPARE(d->paidAmountField()->text(), paid);
    // Discount and fine go back to 0 once several rows are ticked, as for any change of the ticks.
    QCOMPARE(d->discountField()->text(), expected.size() > 1 || typedPaid.isEmpty() ? QStringLiteral("0") : QStringLiteral("50"));
    QVERIFY(d->collectButton()->isEnabled());
}

// A history whose read failed read "No payment history found", under a row that shows payments.
void TestPaymentDialog::aHistoryThatCannotBeReadIsToldNotNone()
{
    qint64 payment = 0;
    start({{{kJanuary, 500.0}}}, [&](DatabaseHelper& db) {
        payment = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT1"), 200.0});
    });
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    const QString row = dueId(0, kJanuary);
    // The lock is taken after the dialog has read its dues, so only the history read meets it.
    m_shell->data.db().setLockWaitBudget(std::chrono::milliseconds(100));
    auto lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    // Right opens the history, Right again goes into it.
    press(Qt::Key_Right);
    // Right opened January's history, which shows its failure instead of the empty-history label.
    QWidget* failure = shown(QStringLiteral("historyFailure_") + row);
    QVERIFY(failure);
    QVERIFY(!shown(QStringLiteral("noPaymentHistory")));
    auto* line = failure->findChild<StandingFailure*>();
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("Error loading payment history: database is locked"));
    // The failure outlasts the bar's messages and keeps its Try again button.
    QVERIFY(letMessagesPass(*m_shell->messenger));
    QVERIFY(shown(QStringLiteral("historyFailure_") + row));
    QVERIFY(line->button()->isVisibleTo(d));
    // Right again moves the keys into the history, onto the failure.
    press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), failure);

    lock.reset();
    // Enter does what its "Try again" does.
    press(Qt::Key_Return);
    // With the lock released, Return on the failure reads the history: the payment line appears,
    // the failure goes and the focus goes back to the row's title.
    QTRY_VERIFY(paymentLine(payment));
    QVERIFY(!shown(QStringLiteral("historyFailure_") + row));
    QCOMPARE(QApplication::focusWidget(), rowTitle(row));
}

void TestPaymentDialog::reprintNamesTheCategory()
{
    qint64 payment = 0;
    qint64 broken = 0;
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}}}, [&](DatabaseHelper& db) {
        // A fine of 25 on February, dated 5 June 2024.
        payment = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT2"), 300.0, 0.0, 25.0,
                                        QStringLiteral("2024-06-05T10:15:00.000")});
        // A January payment whose stored date does not parse.
        broken = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP006_CAT1"), 100.0, 0.0, 0.0,
                                       QStringLiteral("not a date")});
    });
    PaymentDialog* d = openDialog();
    d->setExpanded(dueId(0, kFebruary), true);
    m_shell->click(d->findChild<QToolButton*>(QStringLiteral("printPayment_%1").arg(payment)));
    QCOMPARE(m_shell->documents.shares().size(), 1);
    QCOMPARE(m_shell->documents.shares().first().fileName, QStringLiteral("receipt_RCP005_CAT2.pdf"));
    const QString text = sharedText();
    // The receipt pads the day and the month, unlike the history line.
    QVERIFY2(hasTextLine(text, QStringLiteral("Receipt No: RCP005_CAT2 Date: 05/06/2024")), qPrintable(text));
    QVERIFY(hasTextLine(text, QStringLiteral("Categories: February")));
    QVERIFY(hasTextLine(text, QStringLiteral("Fine: 25.00")));
    // The reprint leaves the payment dialog open, with a success message.
    QCOMPARE(lastMessage().text, QStringLiteral("Receipt generated successfully!"));
    QCOMPARE(lastMessage().kind, MessageKind::Success);
    QCOMPARE(m_shell->dialogs->currentDialog(), d);

    // A stored date the receipt cannot read: reported, nothing shared or printed.
    d->setExpanded(dueId(0, kJanuary), true);
    m_shell->click(d->findChild<QToolButton*>(QStringLiteral("printPayment_%1").arg(broken)));
    // The bad date is reported with its column name, nothing more is shared or printed, and the
    // dialog stays.
    QCOMPARE(lastMessage().text, QStringLiteral("Error printing receipt: payment_date is not a date: not a date"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QCOMPARE(m_shell->documents.shares().size(), 1);
    QVERIFY(m_shell->documents.prints().isEmpty());
    QCOMPARE(m_shell->dialogs->currentDialog(), d);
}

void TestPaymentDialog::dialogFitsTheWindow()
{
    // Five rows and one payment in January's open history give the dialog tall content.
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}, {kMarch, 300.0}}, {{13, 1200.0}, {14, 1500.0}}},
          [this](DatabaseHelper& db) {
              seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP001_CAT1"), 200.0, 20.0, 10.0});
          });
    PaymentDialog* d = openDialog();
    d->setExpanded(dueId(0, kJanuary), true);
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        m_shell->resizeWindow(size.width(), size.height());
        // Waits until the dialog's right edge lies inside the resized window.
        QTRY_VERIFY(d->geometry().right() < m_shell->window.width());
        QVERIFY(d->height() < size.height());
        QVERIFY(d->collectButton()->isVisible());
        // Collect's bottom edge lies within the dialog's height.
        QVERIFY(d->collectButton()->mapTo(d, QPoint(0, d->collectButton()->height())).y() <= d->height());
        // At a width of 1200 the dialog keeps its width of 950.
        if (size.width() == 1200)
            QCOMPARE(d->width(), 950);
        QWidget* scroll = d->findChild<QWidget*>(QStringLiteral("feesTableScroll"));
        // The rows' scroll area keeps more than 60 pixels.
        QVERIFY(scroll->height() > 60);
    }
}

namespace {

// Whether `widget` shows whole inside the rows' scrolling view.
bool wholeInRows(PaymentDialog* dialog, QWidget* widget)
{
    // Maps the widget's origin into the scroll area's viewport; true when its whole rectangle lies
    // inside the viewport.
    auto* rows = dialog->findChild<QScrollArea*>(QStringLiteral("feesTableScroll"));
    const QRect at(widget->mapTo(rows->viewport(), QPoint(0, 0)), widget->size());
    return rows->viewport()->rect().contains(at);
}

CategoryAmounts everyMonth()
{
    // Months 1 to 12 owe 100 times the month, so January owes 100 and December 1200.
    CategoryAmounts months;
    for (qint64 month = 1; month <= 12; ++month)
        months.append({month, 100.0 * month});
    return months;
}

}  // namespace

namespace {

// The entries of the open menu, in order.
QStringList menuEntries()
{
    // Empty when no popup is open or the popup is not a QMenu.
    QStringList texts;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* action : menu->actions())
            texts << action->text();
    }
    return texts;
}

// Presses the keys named in `keys`, one after the other.
void pressNamed(const QString& keys)
{
    // The names are split on spaces, skipping empty parts, and pressed in order.
    static const QHash<QString, int> named{{QStringLiteral("right"), Qt::Key_Right}, {QStringLiteral("left"), Qt::Key_Left},
                                           {QStringLiteral("up"), Qt::Key_Up},       {QStringLiteral("down"), Qt::Key_Down},
                                           {QStringLiteral("enter"), Qt::Key_Return}};
    for (const QString& name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        press(named.value(name));
}

}  // namespace

void TestPaymentDialog::paymentActionsFromTheKeys_data()
{
    // The key is held as an int column.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("action");
    // Enter and the Menu key should both open the same menu; the Delete rows go one entry further
    // down.
    QTest::newRow("Enter, Print Receipt") << int(Qt::Key_Return) << QStringLiteral("Print Receipt");
    QTest::newRow("Menu key, Print Receipt") << int(Qt::Key_Menu) << QStringLiteral("Print Receipt");
    QTest::newRow("Enter, Delete Payment") << int(Qt::Key_Return) << QStringLiteral("Delete Payment");
    QTest::newRow("Menu key, Delete Payment") << int(Qt::Key_Menu) << QStringLiteral("Delete Payment");
}

// A payment of an opened history is a stop of the table: Enter or the Menu key offers what its
// two buttons do for the mouse, and only the entry chosen runs.
void TestPaymentDialog::paymentActionsFromTheKeys()
{
    QFETCH(int, key);
    QFETCH(QString, action);
    qint64 payment = 0;
    start({{{kJanuary, 500.0}}}, [&](DatabaseHelper& db) {
        payment = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT1"), 200.0});
    });
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    // Right opens January's history and Down moves onto its payment line.
    pressNamed(QStringLiteral("right down"));
    QCOMPARE(keyTarget(), paymentLine(payment));
    press(key);
    // Either key opens a menu with the line's two actions, in this order.
    QTRY_COMPARE(menuEntries(), (QStringList{"Print Receipt", "Delete Payment"}));
    // "Delete Payment" is the second entry, one Down away.
    if (action == QLatin1String("Delete Payment"))
        press(Qt::Key_Down);
    press(Qt::Key_Return);

    if (action == QLatin1String("Print Receipt")) {
        // Print shares the receipt of RCP005_CAT1 and keeps the payment.
        QTRY_COMPARE(m_shell->documents.shares().size(), 1);
        QCOMPARE(m_shell->documents.shares().first().fileName, QStringLiteral("receipt_RCP005_CAT1.pdf"));
        QCOMPARE(payments().size(), 1);
        return;
    }
    QTRY_VERIFY(tessivo::test::openDialog<ConfirmDialog>(*m_shell->dialogs));
    auto* question = tessivo::test::openDialog<ConfirmDialog>(*m_shell->dialogs);
    QCOMPARE(question->title(), QStringLiteral("Delete Payment"));
    // The window has the keys back from the menu; the safe answer holds them.
    QCOMPARE(keyTarget(), static_cast<QWidget*>(question->cancelButton()));
    // Tab moves from Cancel to confirm and Enter confirms; the payment goes and nothing is shared.
    answerConfirmation(*m_shell->dialogs, QStringLiteral("tab, enter"));
    QVERIFY(payments().isEmpty());
    QVERIFY(m_shell->documents.shares().isEmpty());
    // Back on the row whose payment went.
    QTRY_COMPARE(QApplication::focusWidget(), rowTitle(dueId(0, kJanuary)));
}

// Fifteen rows ticked at opening, one of them paid from the keys: the table is one stop that the
// arrows walk, so each row passed takes one key and each tick one more, then Tab and Enter.
void TestPaymentDialog::payOneOfFifteenFromTheKeys()
{
    // Twelve months plus categories 13 to 15 make fifteen rows, all owed and ticked.
    start({everyMonth(), {{13, 1300.0}, {14, 1400.0}, {15, 1500.0}}});
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    const QList<StudentFeeDue> dues = d->feesDetails();
    QCOMPARE(dues.size(), 15);
    QCOMPARE(d->tickedIds().size(), 15);
    int keys = 0;
    const auto key = [&keys](int pressed) {
        ++keys;
        press(pressed);
    };
    // The third row is the one kept ticked.
    const int kept = 2;
    // Each row after the first takes one Down, and every row but the kept one takes one Space: 14
    // + 14 keys.
    for (int row = 0; row < dues.size(); ++row) {
        if (row > 0)
            key(Qt::Key_Down);
        QCOMPARE(keyTarget(), rowTitle(dues.at(row).id()));
        if (row != kept)
            key(Qt::Key_Space);
    }
    QCOMPARE(d->tickedIds(), QStringList{dues.at(kept).id()});
    for (const StudentFeeDue& due : dues)
        QVERIFY(!d->isExpanded(due.id()));
    // Tab goes straight to the paid field, which is enabled now that one row is ticked.
    key(Qt::Key_Tab);
    QCOMPARE(keyTarget(), static_cast<QWidget*>(d->paidAmountField()->lineEdit()));
    // The proposal is the kept row's balance with two decimals.
    const QString paid = QString::number(money::fromPaise(dues.at(kept).balancePaise), 'f', 2);
    QCOMPARE(d->paidAmountField()->text(), paid);
    // Return collects; with the Tab that makes 14 + 14 + 1 + 1 = 30 keys.
    key(Qt::Key_Return);

    const Rows stored = payments();
    QCOMPARE(stored.size(), 1);
    // Stored under RCP001 with the kept row's category suffix.
    QCOMPARE(stored.first().value(QStringLiteral("receipt_no")).toString(),
             QStringLiteral("RCP001_CAT%1").arg(dues.at(kept).categoryId));
    QCOMPARE(QString::number(stored.first().value(QStringLiteral("paid_amount")).toDouble(), 'f', 2), paid);
    QCOMPARE(keys, 30);
}

// Space ticks the current row and does nothing else: it opens no history, and on a payment of an
// opened one it presses neither "Print Receipt" nor "Delete Payment".
void TestPaymentDialog::spaceOnlyTicks()
{
    qint64 payment = 0;
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}, {kMarch, 300.0}}}, [&](DatabaseHelper& db) {
        payment = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT2"), 200.0});
    });
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    // Down then Right opens February's history, and Home goes back to the first row.
    pressNamed(QStringLiteral("down right"));
    QVERIFY(d->isExpanded(dueId(0, kFebruary)));
    press(Qt::Key_Home);
    // The four stops in arrow order: January, February, February's payment line and March.
    const QList<QWidget*> stops{rowTitle(dueId(0, kJanuary)), rowTitle(dueId(0, kFebruary)), paymentLine(payment),
                                rowTitle(dueId(0, kMarch))};
    QVERIFY(!stops.contains(nullptr));
    const QStringList all{dueId(0, kJanuary), dueId(0, kFebruary), dueId(0, kMarch)};
    // Two rounds of Space over every stop. The first unticks the three rows and the second ticks
    // them again; Space on the payment line changes nothing, and the focus never moves.
    for (const QStringList& ticked : {QStringList{}, all}) {
        for (int stop = 0; stop < stops.size(); ++stop) {
            if (stop > 0)
                press(Qt::Key_Down);
            QCOMPARE(keyTarget(), stops.at(stop));
            press(Qt::Key_Space);
            QCOMPARE(keyTarget(), stops.at(stop));
        }
        QCOMPARE(d->tickedIds(), ticked);
        press(Qt::Key_Home);
    }
    // Only February's history is open, no menu or other dialog is open, and nothing was deleted or
    // shared.
    QVERIFY(!d->isExpanded(dueId(0, kJanuary)));
    QVERIFY(d->isExpanded(dueId(0, kFebruary)));
    QVERIFY(!d->isExpanded(dueId(0, kMarch)));
    QApplication::processEvents();
    QCOMPARE(m_shell->dialogs->currentDialog(), d);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(payments().size(), 1);
    QVERIFY(m_shell->documents.shares().isEmpty());
}

void TestPaymentDialog::arrowsAndEnterOpenAndClose_data()
{
    // The keys are pressed by name from January's title. "focused" names the expected key target:
    // the row, its newest or its older payment line, or February's title.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Right opens") << "right" << true << "row";
    QTest::newRow("Left closes") << "right left" << false << "row";
    QTest::newRow("Enter opens") << "enter" << true << "row";
    QTest::newRow("Enter closes") << "enter enter" << false << "row";
    QTest::newRow("Left on a closed row") << "left" << false << "row";
    // A second Right goes into the opened history.
    QTest::newRow("Right on an opened row goes to its newest payment") << "right right" << true << "newest";
    QTest::newRow("Down from an opened row goes to its newest payment") << "right down" << true << "newest";
    QTest::newRow("Down goes on through the payments") << "right down down" << true << "older";
    QTest::newRow("Up from a payment goes back to its row") << "right down up" << true << "row";
    QTest::newRow("Left on a payment closes the history, back on its row") << "right down down left" << false << "row";
    QTest::newRow("Down past the payments goes to the next row") << "right down down down" << true << "next row";
    QTest::newRow("Down from a closed row goes to the next row") << "down" << false << "next row";
}

// Right and Left (or Enter) open and close the current row's history, whose payments join the
// rows Up and Down move through; no tick changes on the way.
void TestPaymentDialog::arrowsAndEnterOpenAndClose()
{
    QFETCH(QString, keys);
    QFETCH(bool, opened);
    QFETCH(QString, focused);
    qint64 older = 0;
    qint64 newer = 0;
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}}}, [&](DatabaseHelper& db) {
        // The older payment is dated 5 June and the newer one 1 July 2024, so the newer one is
        // listed first.
        older = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP001_CAT1"), 100.0, 0.0, 0.0,
                                      QStringLiteral("2024-06-05T10:00:00.000")});
        newer = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP002_CAT1"), 50.0, 0.0, 0.0,
                                      QStringLiteral("2024-07-01T10:00:00.000")});
    });
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    const QString january = dueId(0, kJanuary);
    pressNamed(keys);
    QCOMPARE(d->isExpanded(january), opened);
    // Both payment lines exist exactly when the history is open.
    QCOMPARE(paymentLine(newer) != nullptr, opened);
    QCOMPARE(paymentLine(older) != nullptr, opened);
    QWidget* expected = focused == QLatin1String("row")      ? rowTitle(january)
                        : focused == QLatin1String("newest") ? paymentLine(newer)
                        : focused == QLatin1String("older")  ? paymentLine(older)
                                                             : rowTitle(dueId(0, kFebruary));
    QVERIFY(expected);
    QCOMPARE(keyTarget(), expected);
    // No key changed the two ticks.
    QCOMPARE(d->tickedIds().size(), 2);
}

// The table is one Tab stop: Tab leaves it for "Paid Amount" (or, while that takes no input, the
// next control that does), Shift+Tab leaves it backwards, and coming back lands on its current row.
void TestPaymentDialog::tableIsOneTabStop()
{
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}, {kMarch, 300.0}}}, [&](DatabaseHelper& db) {
        seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT1"), 200.0});
    });
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    // The dialog's Cancel button, the next control while the amount fields are disabled.
    auto* cancel = d->findChild<QWidget*>(QStringLiteral("cancelButton"));
    // An opened history adds no stop; with three rows ticked the amount fields take no input.
    press(Qt::Key_Right);
    // Tab from the table skips the three disabled fields to Cancel, and Shift+Tab goes back to the
    // current row.
    press(Qt::Key_Tab);
    QCOMPARE(keyTarget(), cancel);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(keyTarget(), rowTitle(dueId(0, kJanuary)));

    // Down twice goes from January through its payment line to February. Space unticks February,
    // then Down and Space untick March.
    pressNamed(QStringLiteral("down down"));
    press(Qt::Key_Space);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    QCOMPARE(d->tickedIds(), QStringList{dueId(0, kJanuary)});
    QWidget* march = rowTitle(dueId(0, kMarch));
    QCOMPARE(keyTarget(), march);
    // With one row ticked, Tab from March goes through paid, discount, fine, Cancel and Collect,
    // and comes back to March, the table's current row.
    press(Qt::Key_Tab);
    const QList<QWidget*> round{d->paidAmountField()->lineEdit(), d->discountField()->lineEdit(),
                                d->fineField()->lineEdit(), cancel, d->collectButton(), march};
    QCOMPARE(keyTarget(), round.first());
    for (qsizetype i = 1; i < round.size(); ++i) {
        press(Qt::Key_Tab);
        QCOMPARE(keyTarget(), round.at(i));
    }
    // Shift+Tab from March goes back to Collect, and two Tabs reach the paid field through March.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(keyTarget(), static_cast<QWidget*>(d->collectButton()));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(keyTarget(), round.first());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(keyTarget(), march);
}

void TestPaymentDialog::historyOpenedFromTheKeysIsInView_data()
{
    QTest::addColumn<int>("paid");
    QTest::addColumn<QSize>("window");
    QTest::newRow("three payments, 1200x800") << 3 << QSize(1200, 800);
    QTest::newRow("three payments, 800x600") << 3 << QSize(800, 600);
    // Twelve payments make December's history taller than the rows' view at 800x600.
    QTest::newRow("a history taller than the view") << 12 << QSize(800, 600);
}

// The last row's history opened from the keys scrolls into view as it opens: whole, or from its
// row's title down when it is taller than the rows' view.
void TestPaymentDialog::historyOpenedFromTheKeysIsInView()
{
    QFETCH(int, paid);
    QFETCH(QSize, window);
    // Each payment is 10 on December, under receipts RCP001, RCP002 and so on.
    start({everyMonth()}, [&](DatabaseHelper& db) {
        for (int i = 0; i < paid; ++i)
            seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP%1_CAT12").arg(i + 1, 3, 10, QChar('0')), 10.0});
    });
    m_shell->resizeWindow(window.width(), window.height());
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    const QString december = dueId(0, 12);
    // End goes to December, the last row.
    press(Qt::Key_End);
    QCOMPARE(keyTarget(), rowTitle(december));
    QTRY_VERIFY(wholeInRows(d, rowTitle(december)));
    QWidget* row = shown(QStringLiteral("dueRow_") + december);
    auto* rows = d->findChild<QScrollArea*>(QStringLiteral("feesTableScroll"));
    // The viewport's height before the history opens, compared again after events run.
    const int view = rows->viewport()->height();
    press(Qt::Key_Right);
    QVERIFY(d->isExpanded(december));
    QWidget* history = row->findChild<QWidget*>(QStringLiteral("paymentHistory"));
    QVERIFY(history);
    QVERIFY(history->height() > 0);
    // At once, not after a later pass of the event loop.
    QVERIFY(wholeInRows(d, rowTitle(december)));
    // A history that fits is shown whole. A taller one starts at the top of the viewport with its
    // row and runs past the bottom.
    if (row->height() <= view) {
        QVERIFY(wholeInRows(d, row));
    } else {
        QCOMPARE(row->mapTo(rows->viewport(), QPoint(0, 0)).y(), 0);
        QVERIFY(history->mapTo(rows->viewport(), QPoint(0, history->height())).y() > view);
    }
    QApplication::processEvents();
    // After events run, the viewport keeps its height and the title stays whole with the keys on
    // it.
    QCOMPARE(rows->viewport()->height(), view);
    QVERIFY(wholeInRows(d, rowTitle(december)));
    QCOMPARE(keyTarget(), rowTitle(december));
}

void TestPaymentDialog::tableTakesTheFreeHeight_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("rowsShown");
    // The least count of rows the view must hold at each window size.
    QTest::newRow("1200x800") << QSize(1200, 800) << 4;
    QTest::newRow("800x600") << QSize(800, 600) << 3;
    QTest::newRow("1200x1000") << QSize(1200, 1000) << 5;
}

// The table takes the height the dialog has left: no band of empty room stands between the
// amount fields (with the room kept for their messages) and the buttons, at any window size,
// and a message under a field moves neither the table nor the fields.
void TestPaymentDialog::tableTakesTheFreeHeight()
{
    QFETCH(QSize, window);
    QFETCH(int, rowsShown);
    start({everyMonth()});
    m_shell->resizeWindow(window.width(), window.height());
    PaymentDialog* d = openDialog();
    QVERIFY(d);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    auto* rows = d->findChild<QScrollArea*>(QStringLiteral("feesTableScroll"));
    QWidget* table = d->findChild<QWidget*>(QStringLiteral("feesTable"));
    // January's row gives the height of one row.
    QWidget* firstRow = shown(QStringLiteral("dueRow_") + dueId(0, 1));
    QVERIFY(rows && table && firstRow);
    const auto bottomOf = [d](QWidget* widget) { return widget->mapTo(d, QPoint(0, widget->height())).y(); };
    const auto topOf = [d](QWidget* widget) { return widget->mapTo(d, QPoint(0, 0)).y(); };
    // On a short window the dialog takes its height, but for a thin edge and the band of a message
    // bar of two lines.
    if (window.height() < 700)
        QCOMPARE(d->height(), window.height() - 8 - (m_shell->messenger->heightWithLines(2) + 8));
    // The viewport holds at least rowsShown rows: 4 at 1200x800, 3 at 800x600 and 5 at 1200x1000.
    QVERIFY2(rows->viewport()->height() >= rowsShown * firstRow->height(),
             qPrintable(QStringLiteral("%1 px of rows %2 px high").arg(rows->viewport()->height()).arg(firstRow->height())));
    // Below the fields with their message room, only the gap the dialog keeps before its buttons.
    int fieldsBottom = 0;
    // The lowest bottom among the three fields, their room for a message included.
    for (CustomTextField* field : {d->paidAmountField(), d->discountField(), d->fineField()})
        fieldsBottom = qMax(fieldsBottom, bottomOf(field));
    const int gap = topOf(d->collectButton()) - fieldsBottom;
    // At most 24 pixels between the fields and the buttons, and between the table and the
    // partial-payment note.
    QVERIFY2(gap >= 0 && gap <= 24, qPrintable(QStringLiteral("%1 px between the fields and the buttons").arg(gap)));
    const int tableGap = topOf(d->findChild<QWidget*>(QStringLiteral("partialPaymentNote"))) - bottomOf(table);
    QVERIFY2(tableGap >= 0 && tableGap <= 24, qPrintable(QStringLiteral("%1 px under the table").arg(tableGap)));

    const QRect tableAt(table->mapTo(d, QPoint(0, 0)), table->size());
    // One row ticked, its paid amount refused: the message takes the room kept for it.
    for (qint64 month = 2; month <= 12; ++month)
        QTest::keyClick(rowTitle(dueId(0, month)), Qt::Key_Space);
    // Space on months 2 to 12 leaves January as the only tick.
    QCOMPARE(d->tickedIds(), QStringList{dueId(0, 1)});
    setField(d->paidAmountField(), QString());
    m_shell->click(d->collectButton());
    QVERIFY(d->paidAmountField()->errorLabel()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    // The table keeps its rectangle after the error label shows.
    QCOMPARE(QRect(table->mapTo(d, QPoint(0, 0)), table->size()), tableAt);
}

// Tab from the dialog's last control goes round to the table's current row, which scrolls into view.
void TestPaymentDialog::tabRoundShowsTheCurrentRow()
{
    start({everyMonth()});
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    QWidget* first = rowTitle(dueId(0, 1));
    QWidget* last = rowTitle(dueId(0, 12));
    // End goes to December, and January scrolls out of view.
    press(Qt::Key_End);
    QCOMPARE(keyTarget(), last);
    QTRY_VERIFY(wholeInRows(d, last));
    QVERIFY(!wholeInRows(d, first));
    // tabTo moves the keys to Collect.
    QVERIFY(tabTo(d->collectButton()));
    // Scrolled back to the top by the wheel's way, the current row out of sight.
    auto* rows = d->findChild<QScrollArea*>(QStringLiteral("feesTableScroll"));
    // Setting the scroll bar to the top takes the current row out of sight.
    rows->verticalScrollBar()->setValue(0);
    QVERIFY(!wholeInRows(d, last));
    // Tab goes round to the table, lands on December and scrolls it whole into view again.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), last);
    QTRY_VERIFY(wholeInRows(d, last));
    // And back round, Shift+Tab from the table to the last control.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->collectButton()));
}

// A payment deleted from a row's history leaves the rows where they stood, the row it was
// deleted from in its place and the focus on it.
void TestPaymentDialog::aDeletionKeepsTheListInPlace()
{
    QList<qint64> paid;
    start({everyMonth()}, [&](DatabaseHelper& db) {
        // One payment per month, under receipts RCP001_CAT1 to RCP012_CAT12, paying 10 times the
        // month.
        for (int month = 1; month <= 12; ++month)
            paid << seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP%1_CAT%2").arg(month, 3, 10, QChar('0')).arg(month),
                                          10.0 * month});
    });
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    const QString id = dueId(0, 7);
    // Six Downs from January reach July; Right and Down then move onto July's only payment.
    for (int month = 2; month <= 7; ++month)
        press(Qt::Key_Down);
    pressNamed(QStringLiteral("right down"));
    QWidget* line = paymentLine(paid.at(6));
    QCOMPARE(keyTarget(), line);
    QTRY_VERIFY(wholeInRows(d, line));
    auto* rows = d->findChild<QScrollArea*>(QStringLiteral("feesTableScroll"));
    QScrollBar* bar = rows->verticalScrollBar();
    // The view is scrolled somewhere between its ends, so a jump either way would show.
    QVERIFY(bar->value() > 0 && bar->value() < bar->maximum());
    const int scrolled = bar->value();
    const auto rowTop = [&] {
        QWidget* row = shown(QStringLiteral("dueRow_") + id);
        return row ? row->mapTo(rows->viewport(), QPoint(0, 0)).y() : -1;
    };
    const int top = rowTop();

    press(Qt::Key_Return);
    QTRY_COMPARE(menuEntries(), (QStringList{"Print Receipt", "Delete Payment"}));
    // Down to Delete Payment, then Enter; the confirmation's Cancel holds the keys, and Tab then
    // Enter confirms.
    pressNamed(QStringLiteral("down enter"));
    QTRY_VERIFY(tessivo::test::openDialog<ConfirmDialog>(*m_shell->dialogs));
    QCOMPARE(keyTarget(), static_cast<QWidget*>(tessivo::test::openDialog<ConfirmDialog>(*m_shell->dialogs)->cancelButton()));
    answerConfirmation(*m_shell->dialogs, QStringLiteral("tab, enter"));
    QCOMPARE(payments().size(), 11);
    // July's history becomes empty.
    QTRY_VERIFY(d->findChild<QLabel*>(QStringLiteral("noPaymentHistory")));
    QApplication::processEvents();
    // The scroll value and July's row top are unchanged.
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(rowTop(), top);
    QCOMPARE(QApplication::focusWidget(), rowTitle(id));
    // and it is still the table's current row: Down goes on from it.
    press(Qt::Key_Down);
    QCOMPARE(keyTarget(), rowTitle(dueId(0, 8)));
}

void TestPaymentDialog::everyFocusableControlShowsItsFocus()
{
    start({{{kJanuary, 500.0}}, {{kFebruary, 700.0}}}, [this](DatabaseHelper& db) {
        seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP001_CAT1"), 200.0});
    });
    PaymentDialog* d = openDialog();
    d->setExpanded(dueId(0, kJanuary), true);
    // One row ticked, so the amount fields take the focus too.
    m_shell->click(tick(dueId(1, kFebruary)));
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    // Widgets paint their focus as though it came from the keyboard.
    m_shell->window.setAttribute(Qt::WA_KeyboardFocusChange);
    QStringList unmarked;
    int controls = 0;
    int tableStops = 0;
    // Each visible, enabled control that takes Tab focus and has no focus proxy is grabbed without
    // focus and again with Tab focus. A refused focus or an unchanged image lists it as unmarked.
    for (QWidget* control : d->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(d) || !control->isEnabled() || (control->focusPolicy() & Qt::TabFocus) != Qt::TabFocus ||
            control->focusProxy())
            continue;
        ++controls;
        // Counts how many of those controls lie inside the table.
        tableStops += d->findChild<QWidget*>(QStringLiteral("feesTable"))->isAncestorOf(control);
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        QApplication::processEvents();
        const QImage before = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (!control->hasFocus() || control->grab().toImage() == before)
            unmarked << QStringLiteral("%1 %2").arg(QString::fromLatin1(control->metaObject()->className()),
                                                    control->objectName());
    }
    // The table, the three amount fields and the two buttons.
    QCOMPARE(controls, 6);
    QCOMPARE(tableStops, 1);
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QStringLiteral(", "))));
}

// While the table has the focus its current row shows the focus mark round its whole title,
// standing out by 3:1 at least from the row's own look beneath it; the mark goes with the focus.
void TestPaymentDialog::currentRowShowsTheFocusMark()
{
    start({{{kJanuary, 500.0}, {kFebruary, 700.0}}});
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    press(Qt::Key_Down);
    QWidget* title = rowTitle(dueId(0, kFebruary));
    QCOMPARE(keyTarget(), title);
    QApplication::processEvents();
    // February's title, grabbed with its focus mark.
    const QImage marked = title->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bool whole = false;
    // paintedFocusRing finds the ring and reports whether it is whole. It must cover the title to
    // within 2 pixels, and January's title must have none.
    const QRect ring = paintedFocusRing(title, &whole);
    QVERIFY(whole);
    QVERIFY2(ring.adjusted(-2, -2, 2, 2).contains(title->rect()),
             qPrintable(QStringLiteral("ring %1x%2 on a row %3x%4").arg(ring.width()).arg(ring.height())
                            .arg(title->width()).arg(title->height())));
    QVERIFY(!paintedFocusRing(rowTitle(dueId(0, kJanuary)), nullptr).isValid());

    press(Qt::Key_Tab);
    QApplication::processEvents();
    QVERIFY(!paintedFocusRing(title, nullptr).isValid());
    // After Tab moves the focus away, the plain image is compared with the marked one.
    const QImage plain = title->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(plain.size(), marked.size());
    const PaintedRing painted = paintedRingOver(title, plain, marked);
    // The ring's pixels are more than the title's perimeter, 2 × (width + height), its contrast is
    // at least 3, and it crosses no label.
    QVERIFY(painted.pixels > 2 * (title->width() + title->height()));
    QVERIFY2(painted.weakestContrast >= 3.0, qPrintable(QString::number(painted.weakestContrast)));
    QVERIFY2(painted.labelsCrossed.isEmpty(), qPrintable(painted.labelsCrossed.join(QStringLiteral(", "))));

    // A click anywhere in the tick's column toggles it,
    QWidget* column = tick(dueId(0, kFebruary))->parentWidget();
    // The tick's column is at least 40 pixels wide; the click lands 4 pixels from its right edge.
    QVERIFY(column->width() >= 40);
    m_shell->click(column, QPoint(column->width() - 4, column->height() / 2));
    QCOMPARE(d->tickedIds(), QStringList{dueId(0, kJanuary)});
    // and does not open the row's history, as a click on the row's title does.
    QVERIFY(!d->isExpanded(dueId(0, kFebruary)));
}

// A payment line of an open history shows the focus mark round the whole line and around its
// texts, not through them, standing out by 3:1 from the history's shade beneath it.
void TestPaymentDialog::historyLineShowsTheFocusMarkAroundItsTexts()
{
    qint64 payment = 0;
    start({{{kJanuary, 500.0}}}, [&](DatabaseHelper& db) {
        // A payment of 200 with a discount of 20 and a fine of 15.
        payment = seed::addPayment(db, {m_asha, m_masters.at(0), QStringLiteral("RCP005_CAT1"), 200.0, 20.0, 15.0});
    });
    PaymentDialog* d = openFromTheKeys();
    QVERIFY(d);
    pressNamed(QStringLiteral("right down"));
    QWidget* line = paymentLine(payment);
    QVERIFY(line);
    QCOMPARE(keyTarget(), line);
    QApplication::processEvents();
    const QImage marked = line->grab().toImage();
    bool whole = false;
    const QRect ring = paintedFocusRing(line, &whole);
    QVERIFY(whole);
    QVERIFY(ring.adjusted(-2, -2, 2, 2).contains(line->rect()));

    // Up takes the keys back to the row, and the line's ring goes.
    press(Qt::Key_Up);
    QApplication::processEvents();
    QVERIFY(!paintedFocusRing(line, nullptr).isValid());
    const PaintedRing painted = paintedRingOver(line, line->grab().toImage(), marked);
    QVERIFY(painted.pixels > 2 * (line->width() + line->height()));
    QVERIFY2(painted.labelsCrossed.isEmpty(), qPrintable(painted.labelsCrossed.join(QStringLiteral(", "))));
    QVERIFY2(painted.weakestContrast >= 3.0, qPrintable(QString::number(painted.weakestContrast)));
    // The texts it ran through before.
    QStringList texts;
    for (QLabel* label : line->findChildren<QLabel*>())
        texts << label->text();
    // The labels read the same with the mark off.
    QCOMPARE(texts, (QStringList{"Receipt: RCP005", "Date: 15/6/2024", "Paid: ₹200.00", "Discount: ₹20.00", "Fine: ₹15.00"}));
}

// A fee type or category too long for its column ends in an ellipsis, the whole name its
// tooltip, so two that start alike can be told apart; a short one shows whole, with no tooltip.
void TestPaymentDialog::longNamesEndInAnEllipsis()
{
    // The two names start alike, so only the whole text tells them apart.
    const QString morning = QStringLiteral("Transport charges for the morning route from the old bus stand");
    const QString evening = QStringLiteral("Transport charges for the evening route from the old bus stand");
    const QString type = QStringLiteral("Examination and assessment fees for the whole of the academic year");
    start({{{kJanuary, 500.0}, {kFebruary, 300.0}, {kMarch, 200.0}}}, [&](DatabaseHelper& db) {
        // January and February get the long names, and the fee type gets a long name too.
        db.rawQuery(QStringLiteral("UPDATE fees_categories SET name = ? WHERE id = ?"), {morning, kJanuary});
        db.rawQuery(QStringLiteral("UPDATE fees_categories SET name = ? WHERE id = ?"), {evening, kFebruary});
        db.rawQuery(QStringLiteral("UPDATE fees_types SET name = ? WHERE id = ?"), {type, seed::kTuitionFees});
    });
    PaymentDialog* d = openDialog();
    QVERIFY(d);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // 750 less the band of a message bar of two lines.
    QCOMPARE(d->size(), QSize(950, 800 - 24 - (m_shell->messenger->heightWithLines(2) + 8)));

    const auto label = [&](qint64 category, const char* name) {
        QWidget* row = d->findChild<QWidget*>(QStringLiteral("dueRow_") + dueId(0, category));
        return row ? row->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    };
    // For each long name, shownCutText gives the cut text shown (empty when the whole text fits),
    // and the tooltip holds the full name; the type's label is checked the same way.
    for (const auto& [category, full] : {std::pair{kJanuary, morning}, std::pair{kFebruary, evening}}) {
        QLabel* name = label(category, "dueCategoryName");
        QVERIFY(name);
        const QString cut = shownCutText(name, full, [name](const QString& text) { name->setText(text); });
        QVERIFY2(!cut.isEmpty(), qPrintable(full));
        QCOMPARE(name->toolTip(), full);
        QLabel* typeName = label(category, "dueTypeName");
        QVERIFY(typeName);
        QVERIFY(!shownCutText(typeName, type, [typeName](const QString& text) { typeName->setText(text); }).isEmpty());
        QCOMPARE(typeName->toolTip(), type);
    }
    QLabel* march = label(kMarch, "dueCategoryName");
    QVERIFY(march);
    // March's short name shows whole, with no tooltip.
    QVERIFY(shownCutText(march, march->text(), [march](const QString& text) { march->setText(text); }).isEmpty());
    QCOMPARE(march->toolTip(), QString());
}

void TestPaymentDialog::messageBarLeavesTheButtonsClear_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1200x800") << QSize(1200, 800);
    QTest::newRow("800x600") << QSize(800, 600);
}

// A refused payment keeps the dialog open under its red message: "Cancel" and "Collect Payment"
// stay wholly in view above the bar, where they were before it came.
void TestPaymentDialog::messageBarLeavesTheButtonsClear()
{
    QFETCH(QSize, window);
    CategoryAmounts year;
    // Fourteen rows: twelve months of 500 and two more categories.
    for (qint64 month = kJanuary; month <= 12; ++month)
        year.append({month, 500.0});
    start({year, {{13, 1200.0}, {14, 1500.0}}});
    m_shell->resizeWindow(window.width(), window.height());
    PaymentDialog* d = openDialog();
    QVERIFY(d);
    auto* cancel = d->findChild<CustomButton*>(QStringLiteral("cancelButton"));
    const QRect before(cancel->mapTo(&m_shell->window, QPoint(0, 0)), cancel->size());
    // The condition "1" refuses every insert, so the collect fails and the dialog stays under a
    // failure message.
    seed::refuseInserts(m_shell->data.db(), QStringLiteral("fees_collections"), QStringLiteral("1"));
    m_shell->click(d->collectButton());
    QCOMPARE(dialog(), d);
    QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Failure);
    QApplication::processEvents();
    // The bar's geometry once events have run.
    const QRect bar = m_shell->messenger->bar()->geometry();
    QVERIFY(m_shell->messenger->bar()->isVisible());
    // Neither button overlaps the bar, and Cancel stands where it stood before.
    for (QWidget* button : {static_cast<QWidget*>(cancel), static_cast<QWidget*>(d->collectButton())}) {
        const QRect at(button->mapTo(&m_shell->window, QPoint(0, 0)), button->size());
        QVERIFY2(!at.intersects(bar), qPrintable(QStringLiteral("%1 ends at %2, the bar starts at %3")
                                                     .arg(button->objectName())
                                                     .arg(at.bottom())
                                                     .arg(bar.top())));
    }
    QCOMPARE(QRect(cancel->mapTo(&m_shell->window, QPoint(0, 0)), cancel->size()), before);
}

void TestPaymentDialog::amountsKeepStillUnderAWrappedBar_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("message");
    // The messages are long enough to wrap to three lines at each size, which the test checks.
    const QString reason = QStringLiteral(
        "Error collecting payment: nothing was stored: the disk holding the database is full, and no row of this "
        "receipt could be written, so every tick stays as it was and the clerk may try again once the disk has room");
    const QString longer = reason + QStringLiteral(
        " for the new rows of the payment; the rows already stored stay under their receipt number and can be printed "
        "again from the history of each row, and nothing else of this student changes");
    QTest::newRow("1200x800") << QSize(1200, 800) << longer + longer.mid(0, 120);
    QTest::newRow("800x600") << QSize(800, 600) << reason + reason.mid(0, 60);
}

// The amount fields and the buttons move only for the bar: up, clear of a message of three lines,
// and back when it goes. A field's message of one line, come and gone under the bar or after it,
// moves nothing.
void TestPaymentDialog::amountsKeepStillUnderAWrappedBar()
{
    QFETCH(QSize, window);
    QFETCH(QString, message);
    start({{{kJanuary, 500.0}}});
    m_shell->resizeWindow(window.width(), window.height());
    // Flushes layout requests and runs events, so positions are final before they are read.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    };
    PaymentDialog* d = openDialog();
    QVERIFY(d);
    settle();
    // The three editors and Collect, measured in window coordinates.
    const QList<QWidget*> watched{d->paidAmountField()->editor(), d->discountField()->editor(), d->fineField()->editor(),
                                  d->collectButton()};
    const auto places = [&] {
        QList<QRect> at;
        for (QWidget* widget : watched)
            at << QRect(widget->mapTo(&m_shell->window, QPoint(0, 0)), widget->size());
        return at;
    };
    // A "required" message under the paid field, then cleared by typing 2; neither moves a watched
    // widget.
    const auto messageComesAndGoes = [&] {
        const QList<QRect> before = places();
        setField(d->paidAmountField(), QString());
        m_shell->click(d->collectButton());
        QCOMPARE(fieldError(d->paidAmountField()), QStringLiteral("Paid amount is required"));
        settle();
        QCOMPARE(places(), before);
        setField(d->paidAmountField(), QStringLiteral("2"));
        QCOMPARE(fieldError(d->paidAmountField()), QString());
        settle();
        QCOMPARE(places(), before);
    };
    const QList<QRect> opened = places();

    // The long failure is put straight on the bar.
    m_shell->messenger->show(message, MessageKind::Failure, 300);
    settle();
    QWidget* bar = m_shell->messenger->bar();
    QVERIFY(bar->isVisible());
    auto* barText = bar->findChild<QLabel*>(QStringLiteral("messageText"));
    // Lines are counted as the label's height over its font's line spacing.
    const int lines = barText->height() / barText->fontMetrics().lineSpacing();
    QVERIFY2(lines == 3, qPrintable(QStringLiteral("%1 lines").arg(lines)));
    // No watched widget overlaps the bar while it shows.
    for (const QRect& at : places())
        QVERIFY(!at.intersects(bar->geometry()));
    messageComesAndGoes();

    // Once the bar hides, the widgets are back at their opening places.
    QTRY_VERIFY(!bar->isVisible());
    settle();
    QCOMPARE(places(), opened);
    messageComesAndGoes();
}

void TestPaymentDialog::fieldsKeepStillWhileMastersAreUnread_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1200x800") << QSize(1200, 800);
    QTest::newRow("800x600") << QSize(800, 600);
}

// With two masters unreadable their names came on the bar in two lines, and "Payment Details",
// the fields and the buttons rose 18 px until it went. They keep their places under the line of
// two masters, of one and of none, with the bar of each and after it, its buttons clear of it.
void TestPaymentDialog::fieldsKeepStillWhileMastersAreUnread()
{
    QFETCH(QSize, window);
    start({{{kJanuary, 500.0}}, {{kFebruary, 700.0}}, {{kMarch, 300.0}}});
    m_shell->resizeWindow(window.width(), window.height());
    DatabaseHelper& db = m_shell->data.db();
    // The second and third masters are broken, leaving one row that reads.
    PaymentDialog* d = openDialog([&] {
        db.rawQuery(QStringLiteral("UPDATE fees_master SET category_amounts = '{broken' WHERE id IN (?, ?)"),
                    {m_masters.at(1), m_masters.at(2)});
    });
    QVERIFY(d);
    const QList<QWidget*> watched{d->findChild<QWidget*>(QStringLiteral("paymentDetailsTitle")),
                                  d->paidAmountField()->editor(),
                                  d->discountField()->editor(),
                                  d->fineField()->editor(),
                                  d->findChild<QWidget*>(QStringLiteral("cancelButton")),
                                  d->collectButton()};
    QVERIFY(!watched.contains(nullptr));
    QWidget* bar = m_shell->messenger->bar();
    // Flushes layouts, then returns an empty list if any watched widget overlaps the visible bar,
    // so it cannot equal the opening places in that case.
    const auto places = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        QList<QRect> at;
        for (QWidget* widget : watched) {
            at << QRect(widget->mapTo(&m_shell->window, QPoint(0, 0)), widget->size());
            if (bar->isVisible() && at.last().intersects(bar->geometry()))
                return QList<QRect>{};
        }
        return at;
    };
    const auto lines = [&] {
        auto* text = bar->findChild<QLabel*>(QStringLiteral("messageText"));
        return text->height() / text->fontMetrics().lineSpacing();
    };

    const QList<QRect> opened = places();
    QVERIFY(!opened.isEmpty());
    // The unreadable-master line names two masters on two lines, and the bar takes two lines.
    QCOMPARE(d->unreadableLine()->text().count(QLatin1Char('\n')), 1);
    QVERIFY(bar->isVisible());
    QCOMPARE(lines(), 2);
    QVERIFY(letMessagesPass(*m_shell->messenger));
    QCOMPARE(places(), opened);

    // With Master 1 mended, the line drops to one master and the bar to one line.
    db.rawQuery(QStringLiteral("UPDATE fees_master SET category_amounts = '{\"2\":700.0}' WHERE id = ?"), {m_masters.at(1)});
    m_shell->click(d->unreadableLine()->button());
    QTRY_VERIFY(!d->unreadableLine()->text().contains(QLatin1Char('\n')));
    QVERIFY(d->unreadableLine()->isVisibleTo(d));
    QVERIFY(bar->isVisible());
    QCOMPARE(lines(), 1);
    QCOMPARE(places(), opened);
    QVERIFY(letMessagesPass(*m_shell->messenger));
    QCOMPARE(places(), opened);

    // With Master 2 mended, the line hides and three rows show.
    db.rawQuery(QStringLiteral("UPDATE fees_master SET category_amounts = '{\"3\":300.0}' WHERE id = ?"), {m_masters.at(2)});
    m_shell->click(d->unreadableLine()->button());
    QTRY_VERIFY(d->unreadableLine()->isHidden());
    QCOMPARE(d->feesDetails().size(), 3);
    QCOMPARE(places(), opened);
}

void TestPaymentDialog::yearsThatCannotBeReadFailTheDues_data()
{
    YearsUnreadableAtStart::addRows();
}

// The program starts while its academic years cannot be read, so no year is known: the dues
// are not year 1's, read as the year's; the dialog tells the years' failure in their place and
// collects nothing until "Try again" reads the year's dues.
void TestPaymentDialog::yearsThatCannotBeReadFailTheDues()
{
    QFETCH(bool, locked);
    // The fixture starts a shell whose academic years cannot be read, under a lock or not, as the
    // row says.
    YearsUnreadableAtStart school(locked);
    ShellFixture& shell = school.shell();
    // Pending work is run so the failed years read has finished.
    QVERIFY(runQueuedWork());
    QVERIFY(!shell.services.academic.activeAcademicYear());
    // The first student of the fresh file (checked once the file reads).
    const qint64 asha = 1;
    // The dialog is opened directly from a student record and a dues read, without the page's
    // search.
    PaymentDialog* d = PaymentDialog::open(shell.context, {{QStringLiteral("id"), asha},
                                                           {QStringLiteral("first_name"), QStringLiteral("Asha")}},
                                           PaymentDialog::readDues(shell.context, asha), {});
    QVERIFY(d);
    QVERIFY(runQueuedWork());

    const QString told = QStringLiteral("Error loading academic years: ") + school.reason();
    QVERIFY(d->duesFailureDisplay());
    QCOMPARE(d->duesFailureDisplay()->text(), told);
    CustomButton* tryAgain = d->duesFailureDisplay()->button();
    QVERIFY(tryAgain->isVisibleTo(d));
    // wasTold checks that the failure reached the clerk.
    QVERIFY(school.wasTold(told));
    QVERIFY(d->feesDetails().isEmpty());
    QVERIFY(!d->collectButton()->isEnabled());

    if (locked) {
        // A read of the years that fails again is one read: its notices start no other.
        QSignalSpy notices(&shell.services.academic, &AcademicProvider::changed);
        shell.click(tryAgain);
        QVERIFY(runQueuedWork());
        // Try again under the lock brings exactly two changed notices.
        QCOMPARE(notices.count(), 2);
        QVERIFY(d->duesFailureDisplay());
        QCOMPARE(d->duesFailureDisplay()->text(), told);
    }

    // mend removes the fault, and Try again reads her due of 2024-25.
    school.mend();
    shell.click(tryAgain);
    QTRY_VERIFY(!d->duesFailureDisplay());
    DatabaseHelper& db = shell.data.db();
    QCOMPARE(scalar(db, QStringLiteral("SELECT first_name FROM students WHERE id = ?"), {asha}).toString(),
             QStringLiteral("Asha"));
    const qint64 yearA = scalar(db, QStringLiteral("SELECT id FROM academic_years WHERE year_name = '2024-25'")).toLongLong();
    // Her one due of 2024-25, 700 of 1000 left, ticked.
    QCOMPARE(d->feesDetails().size(), 1);
    QCOMPARE(d->feesDetails().first().academicYearId, yearA);
    QCOMPARE(d->tickedIds().size(), 1);
    // 700 of 1000 left, ticked and proposed.
    QCOMPARE(d->paidAmountField()->text(), QStringLiteral("700.00"));
    QVERIFY(d->collectButton()->isEnabled());
    shell.click(d->collectButton());
    // One stored row paying 700 in that year.
    QTRY_COMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM fees_collections WHERE student_id = ? AND"
                                          " academic_year_id = ? AND paid_amount = 700"),
                        {asha, yearA})
                     .toInt(),
                 1);
}

void TestPaymentDialog::feeListsThatCannotBeReadFailTheDues_data()
{
    // A list damaged (and renamed) after the store read it, its failure, and its mending.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("mend");
    // The reason text for a created_at that is not a date.
    const QString notADate = QStringLiteral("Column created_at holds \"not a date\", which is not a date");
    QTest::newRow("a category unreadable")
        << "UPDATE fees_categories SET name = 'Jan', created_at = 'not a date' WHERE id = 1"
        << QStringLiteral("Fees category \"Jan\" cannot be read: ") + notADate
        << "UPDATE fees_categories SET created_at = '2024-04-01T09:00:00.000' WHERE id = 1";
    QTest::newRow("a fee type unreadable")
        << "UPDATE fees_types SET name = 'Term Fees', created_at = 'not a date'"
           " WHERE id = (SELECT fees_type_id FROM fees_master LIMIT 1)"
        << QStringLiteral("Fees type \"Term Fees\" cannot be read: ") + notADate
        << "UPDATE fees_types SET created_at = '2024-04-01T09:00:00.000' WHERE name = 'Term Fees'";
}

// The rows and a reprinted receipt name their categories and types from the lists the dues read
// reads first: one that cannot be read fails the dues, not left to the names read before.
void TestPaymentDialog::feeListsThatCannotBeReadFailTheDues()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QFETCH(QString, mend);
    start({{{kJanuary, 500.0}}, {{kFebruary, 700.0}}});
    DatabaseHelper& db = m_shell->data.db();
    // The damage comes after the search and before the dues read.
    PaymentDialog* d = openDialog([&] { db.execute(damage); });
    QVERIFY(d);

    const QString told = QStringLiteral("Error loading fees details: ") + reason;
    QVERIFY(d->duesFailureDisplay());
    QCOMPARE(d->duesFailureDisplay()->text(), told);
    // The same text is in the dialog and on the bar; there are no rows and Collect is disabled.
    QCOMPARE(lastMessage().text, told);
    QVERIFY(d->feesDetails().isEmpty());
    QVERIFY(!d->collectButton()->isEnabled());

    // Once mended, Try again reads both rows with the names as they are now: "Jan" for the renamed
    // category and "Term Fees" for the renamed type.
    db.execute(mend);
    m_shell->click(d->duesFailureDisplay()->button());
    QTRY_VERIFY(!d->duesFailureDisplay());
    QStringList names;
    for (const StudentFeeDue& due : d->feesDetails())
        names << due.feesTypeName + QLatin1Char(' ') + due.categoryName;
    QCOMPARE(names.size(), 2);
    QVERIFY2(names.first().contains(QStringLiteral("Jan")) && names.last().contains(QStringLiteral("February")),
             qPrintable(names.join(", ")));
    if (damage.contains(QStringLiteral("Term Fees")))
        QVERIFY2(names.first().startsWith(QStringLiteral("Term Fees ")), qPrintable(names.join(", ")));
    else
        QCOMPARE(d->feesDetails().first().categoryName, QStringLiteral("Jan"));
    QVERIFY(d->collectButton()->isEnabled());
}

// QTEST_MAIN creates the QApplication the widgets need.
QTEST_MAIN(TestPaymentDialog)
#include "tst_payment_dialog.moc"
