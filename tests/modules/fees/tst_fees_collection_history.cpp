/*
 * Exercises the fees collection history screen through a test shell, one fresh database per test.
 * Each test calls start() to seed one fee master and two admitted students. It then adds payments
 * with pay() and opens the screen with openPage(), which waits for the first load to settle. The
 * tests then drive filters, dialogs and the receipt button, and compare the listed receipt
 * numbers, shown areas and messages. cleanup() drops the shell after every test, so no state or
 * open dialog carries into the next test or data row.
 */
#include "modules/fees/screens/fees_collection_history_screen.h"

#include "modules/fees/widgets/collection_history_model.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "core/widgets/colors.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/fees_seed.h"
#include "support/statement_counter.h"
#include "support/gui/message_time.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/admission_pages.h"
#include "support/gui/button_looks.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/years_unreadable_at_start.h"
#include "support/held_lock.h"
#include "support/gui/widget_helpers.h"
#include "support/pdf_reading.h"
#include "support/queued_work.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// The day picked in the date filter tests; picking it for both ends is expected to give the query
// range from "2024-06-15" until "2024-06-16".
const QDate kDay{2024, 6, 15};
// Category ids used as keys of the master's per-category amounts; the receipt test expects the
// category named after a receipt's _CAT suffix, so RCP007_CAT2 prints "February".
constexpr qint64 kJanuary = 1;
constexpr qint64 kFebruary = 2;
constexpr qint64 kMarch = 3;

// The receipt numbers listed, in list order.
QStringList receipts(const FeesCollectionHistoryScreen* page)
{
    // Rows the model has not read come back as null, so "<unread>" takes their place and a
    // comparison fails visibly instead of dereferencing null.
    QStringList numbers;
    for (int row = 0; row < page->model()->rowCount(); ++row) {
        const CollectionLine* line = page->model()->line(row);
        numbers.append(line ? line->receiptNo : QStringLiteral("<unread>"));
    }
    return numbers;
}

// Takes the list by value and sorts the copy; used where only membership is checked and the order
// of the rows is not the point.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

// The fee collection history: its filters, its failure and the receipt of one payment.
class TestFeesCollectionHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and data row, destroying the fixture and everything it owns
    // before the next start().
    void cleanup() { m_shell.reset(); }

    void routesAndFace_data();
    void routesAndFace();
    void oneDayIsHalfOpen();
    void startAfterEndChangesNothing();
    void classFilterAndClear();
    void aClassInTheOrderOfItsStatement();
    void onlyThePaymentsOfTheActiveYear();
    void emptyAndFailedLoadsDiffer();
    void classesThatCannotBeReadStayToldOverTheList();
    void clearLooksLikeAnEnabledButtonOfItsKind();
    void longHistoryReadsItsLinesAsShown();
    void receiptNamesOnlyThePaidCategory_data();
    void receiptNamesOnlyThePaidCategory();
    void receiptOfACategoryTheStoreLacks();
    void failedReceipt();
    void receiptSuccessOnlyWhenDelivered_data();
    void receiptSuccessOnlyWhenDelivered();
    void yearsThatCannotBeReadShowNoPayments_data();
    void yearsThatCannotBeReadShowNoPayments();

private:
    // Static because it reads only the messenger passed in, not the fixture.
    static void expectSavedReceipt(const Messenger& messenger, const QString& fileName);
    // Class 1 and Class 2 of the default year, one student each, with payments.
    void start(const std::function<void(DatabaseHelper&)>& more = {});
    // Valid only after start() has built m_shell; calling it before dereferences an empty pointer.
    DatabaseHelper& db() { return m_shell->data.db(); }
    // Returns null on any failure so callers can QVERIFY the result and stop the test.
    FeesCollectionHistoryScreen* openPage(const QString& route = QStringLiteral("/fees-collection-history"));
    // Zero for student or master means the defaults set by start(); see the definition.
    qint64 pay(const QString& receiptNo, const QString& date, qint64 student = 0, qint64 master = 0,
               qint64 year = fees_seed::kDefaultYear);

    // Owns the database, navigator, dialogs, messenger and fake documents for one test; reset in
    // cleanup().
    std::unique_ptr<ShellFixture> m_shell;
    // Student ids and the master id filled in by start()'s seed function; zero until then.
    qint64 m_asha = 0;
    qint64 m_ravi = 0;
    qint64 m_master = 0;
};

// Seeds one master "Tuition" with 1000 for each of the three categories, then admits Asha and Ravi
// to classes 4 and 5. The caller's extra seeding runs last, so it can use m_asha, m_ravi and
// m_master.
void TestFeesCollectionHistory::start(const std::function<void(DatabaseHelper&)>& more)
{
    m_shell = std::make_unique<ShellFixture>([&](DatabaseHelper& db) {
        m_master = fees_seed::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 1000.0}, {kFebruary, 1000.0}, {kMarch, 1000.0}});
        m_asha = fees_seed::addStudent(db, QStringLiteral("Asha"), QStringLiteral("Rao"));
        fees_seed::admit(db, m_asha, 4);  // Class 1
        m_ravi = fees_seed::addStudent(db, QStringLiteral("Ravi"), QStringLiteral("Iyer"));
        fees_seed::admit(db, m_ravi, 5);  // Class 2
        if (more)
            more(db);
    });
}

// Every payment is 500.0, which is why amounts read "₹500.00". A zero student or master falls back
// to Asha and the fixture master. The returned row id is what aClassInTheOrderOfItsStatement uses
// in its UPDATE statements.
qint64 TestFeesCollectionHistory::pay(const QString& receiptNo, const QString& date, qint64 student, qint64 master,
                                      qint64 year)
{
    return fees_seed::addPayment(db(), {.studentId = student ? student : m_asha,
                                        .masterId = master ? master : m_master,
                                        .receiptNo = receiptNo,
                                        .paid = 500.0,
                                        .paymentDate = date,
                                        .academicYearId = year});
}

// Returns null if the route is refused, the top page is another screen, the load never settles, or
// the queued work fails.
FeesCollectionHistoryScreen* TestFeesCollectionHistory::openPage(const QString& route)
{
    if (!m_shell->navigator.pushNamed(route))
        return nullptr;
    auto* page = qobject_cast<FeesCollectionHistoryScreen*>(m_shell->topPage());
    if (!page)
        return nullptr;
    // The first load runs after the first frame and ends with the list.
    const bool loaded = QTest::qWaitFor([&] {
        // Settled means the classes are read, the class filter holds more than its "All Classes"
        // entry, the progress area is gone and no load is running.
        return !m_shell->context.academic.classes().isEmpty() && page->classFilter()->items().size() > 1 &&
               page->shownArea() != QStringLiteral("progress") && !page->isLoading();
    });
    // Draining queued work after the wait lets anything the first load posted finish before the
    // test inspects the page.
    return loaded && runQueuedWork() ? page : nullptr;
}

// Both routes are expected to open the same history screen with the same look.
void TestFeesCollectionHistory::routesAndFace_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("history") << "/fees-collection-history";
    QTest::newRow("fees collection") << "/fees-collection";
}

void TestFeesCollectionHistory::routesAndFace()
{
    QFETCH(QString, route);
    start();
    pay(QStringLiteral("RCP001_CAT1"), QStringLiteral("2024-06-10T09:00:00.000"));
    pay(QStringLiteral("RCP002_CAT2"), QStringLiteral("2024-06-12T09:00:00.000"), m_ravi);
    FeesCollectionHistoryScreen* page = openPage(route);
    QVERIFY(page);
    QCOMPARE(page->appBar()->title(), QStringLiteral("Fees Collection History"));
    QCOMPARE(page->startDateBox()->text(), QString());
    QCOMPARE(page->startDateBox()->hint(), QStringLiteral("Select Start Date"));
    QCOMPARE(page->endDateBox()->hint(), QStringLiteral("Select End Date"));
    QCOMPARE(page->classFilter()->hint(), QStringLiteral("Filter by Class"));
    QCOMPARE(page->classFilter()->items().first().text, QStringLiteral("All Classes"));
    QVERIFY(!page->classFilter()->items().first().value.isValid());
    QCOMPARE(page->classFilter()->shownIndex(), 0);
    QCOMPARE(page->shownArea(), QStringLiteral("list"));
    // Newest payment first.
    QCOMPARE(receipts(page), (QStringList{"RCP002_CAT2", "RCP001_CAT1"}));

    // Reads the table's own model, not the screen's accessor, so the headers and display strings
    // are what the view actually shows.
    const QAbstractItemModel* model = page->historyView()->model();
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column)
        titles.append(model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(titles, (QStringList{"Student Name", "Class", "Amount", "Date", "Receipt"}));
    QCOMPARE(model->index(0, CollectionHistoryModel::StudentColumn).data().toString(), QStringLiteral("Ravi Iyer"));
    QCOMPARE(model->index(0, CollectionHistoryModel::ClassColumn).data().toString(), QStringLiteral("Class 2-A"));
    QCOMPARE(model->index(0, CollectionHistoryModel::AmountColumn).data().toString(), QStringLiteral("₹500.00"));
    QCOMPARE(model->index(0, CollectionHistoryModel::DateColumn).data().toString(), QStringLiteral("12/06/2024"));
    QCOMPARE(model->index(0, CollectionHistoryModel::ReceiptColumn).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Generate Receipt"));
    // The name takes twice the width of each other column, and nothing scrolls sideways.
    QTableView* view = page->historyView();
    // A difference of one pixel is allowed for integer rounding when the width is split across
    // columns.
    QVERIFY(qAbs(view->columnWidth(0) - 2 * view->columnWidth(1)) <= 1);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Seven payments around 15 June test the day's bounds. It writes both a "T" and a space separator,
// a half second before midnight, a date without a time, and one millisecond before the day. Only
// the four stamped on the 15th stay: RCP005 and RCP006 on the 16th and RCP007 on the 14th fall
// outside the range from the 15th until the 16th.
void TestFeesCollectionHistory::oneDayIsHalfOpen()
{
    start();
    pay(QStringLiteral("RCP001_CAT1"), QStringLiteral("2024-06-15T00:00:00.000"));
    pay(QStringLiteral("RCP002_CAT1"), QStringLiteral("2024-06-15 08:00:00.000"));
    pay(QStringLiteral("RCP003_CAT1"), QStringLiteral("2024-06-15T23:59:59.000"));
    pay(QStringLiteral("RCP004_CAT1"), QStringLiteral("2024-06-15T23:59:59.500"));
    pay(QStringLiteral("RCP005_CAT1"), QStringLiteral("2024-06-16T00:00:00.000"));
    pay(QStringLiteral("RCP006_CAT1"), QStringLiteral("2024-06-16"));
    pay(QStringLiteral("RCP007_CAT1"), QStringLiteral("2024-06-14T23:59:59.999"));
    // The clock is set past the payments so that the pickers, which end at today, can offer 15
    // June.
    m_shell->clock.set(QDateTime(QDate(2024, 6, 20), QTime(9, 0)));
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    QCOMPARE(page->model()->rowCount(), 7);

    pickDate(*m_shell->dialogs, page->startDateBox(), kDay);
    QCOMPARE(page->startDateBox()->text(), QStringLiteral("From: 15/06/2024"));
    pickDate(*m_shell->dialogs, page->endDateBox(), kDay);
    QCOMPARE(page->endDateBox()->text(), QStringLiteral("To: 15/06/2024"));
    QCOMPARE(page->query().range.from, std::optional<QString>(QStringLiteral("2024-06-15")));
    QCOMPARE(page->query().range.until, std::optional<QString>(QStringLiteral("2024-06-16")));
    QCOMPARE(sorted(receipts(page)), (QStringList{"RCP001_CAT1", "RCP002_CAT1", "RCP003_CAT1", "RCP004_CAT1"}));
}

// With the end set to the 15th, RCP002 of the 17th drops out. A start of the 16th is then refused
// with a message, and the start, the field and the list stay as they were.
void TestFeesCollectionHistory::startAfterEndChangesNothing()
{
    start();
    pay(QStringLiteral("RCP001_CAT1"), QStringLiteral("2024-06-15T10:00:00.000"));
    pay(QStringLiteral("RCP002_CAT1"), QStringLiteral("2024-06-17T10:00:00.000"));
    m_shell->clock.set(QDateTime(QDate(2024, 6, 20), QTime(9, 0)));
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    pickDate(*m_shell->dialogs, page->endDateBox(), kDay);
    QCOMPARE(receipts(page), QStringList{"RCP001_CAT1"});

    // The start picker offers the days up to today, so a day after the end can be picked.
    QTest::mouseClick(page->startDateBox()->lineEdit(), Qt::LeftButton);
    auto* picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
    QVERIFY(picker);
    QCOMPARE(picker->firstDate(), QDate(2020, 1, 1));
    QCOMPARE(picker->lastDate(), QDate(2024, 6, 20));
    QCOMPARE(picker->openingDate(), QDate(2024, 6, 20));
    // Selects the 16th, one day after the chosen end, to provoke the refusal.
    picker->calendar()->setSelectedDate(kDay.addDays(1));
    press(picker->okButton());
    expectMessage(*m_shell->messenger, QStringLiteral("Start date cannot be after end date"), MessageKind::Failure);
    QVERIFY(!page->startDate());
    QCOMPARE(page->startDateBox()->text(), QString());
    QCOMPARE(receipts(page), QStringList{"RCP001_CAT1"});

    // The end picker starts at the start day, or at the first day without one.
    QTest::keyClick(page->endDateBox()->lineEdit(), Qt::Key_Return);
    picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
    QVERIFY(picker);
    QCOMPARE(picker->firstDate(), QDate(2020, 1, 1));
    // With the start left empty, this end picker opens on the end day picked earlier.
    QCOMPARE(picker->openingDate(), kDay);
}

// Choosing Class 1 keeps Asha's two payments and drops Ravi's. A start of the 15th then drops
// RCP001 of the 10th. Clear resets both dates and the class, and the list shows all three payments
// again, newest first.
void TestFeesCollectionHistory::classFilterAndClear()
{
    start();
    pay(QStringLiteral("RCP001_CAT1"), QStringLiteral("2024-06-10T09:00:00.000"), m_asha);
    pay(QStringLiteral("RCP002_CAT1"), QStringLiteral("2024-06-15T09:00:00.000"), m_ravi);
    pay(QStringLiteral("RCP003_CAT2"), QStringLiteral("2024-06-15T10:00:00.000"), m_asha);
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    // The entry is found by its text, so the test does not depend on where Class 1 sits in the
    // dropdown.
    chooseEntry(page->classFilter(), admission::entryIndex(page->classFilter(), QStringLiteral("Class 1")));
    QCOMPARE(page->selectedClassId(), std::optional<qint64>(4));
    QCOMPARE(receipts(page), (QStringList{"RCP003_CAT2", "RCP001_CAT1"}));
    pickDate(*m_shell->dialogs, page->startDateBox(), kDay);
    QCOMPARE(receipts(page), QStringList{"RCP003_CAT2"});

    press(page->clearButton());
    QVERIFY(!page->startDate() && !page->endDate() && !page->selectedClassId());
    QCOMPARE(page->startDateBox()->text(), QString());
    QCOMPARE(page->startDateBox()->hint(), QStringLiteral("Select Start Date"));
    QCOMPARE(page->classFilter()->shownIndex(), 0);
    QCOMPARE(receipts(page), (QStringList{"RCP003_CAT2", "RCP002_CAT1", "RCP001_CAT1"}));

    // "Apply Filters" reads again: a payment made elsewhere shows then, not before.
    pay(QStringLiteral("RCP004_CAT1"), QStringLiteral("2024-06-15T11:00:00.000"), m_ravi);
    // The new payment is already in the database, yet the count is still three until the list is
    // read again.
    QCOMPARE(page->model()->rowCount(), 3);
    press(page->applyButton());
    QCOMPARE(receipts(page).first(), QStringLiteral("RCP004_CAT1"));
}

// A class's payments of the year are put in order apart from their statement: the order is
// the joined statement's, ties of day and of creation and stray blobs included.
void TestFeesCollectionHistory::aClassInTheOrderOfItsStatement()
{
    // Mira gets two admissions in Class 1, so each of her payments appears once per admission. The
    // payments of Ravi, who is in Class 2, and those of the other year must not appear.
    qint64 mira = 0;
    qint64 other = 0;
    start([&](DatabaseHelper& db) {
        other = fees_seed::addYear(db, QStringLiteral("2023-24"));
        // Two active admissions in Class 1: a line in each section.
        mira = fees_seed::addStudent(db, QStringLiteral("Mira"), QStringLiteral("Das"));
        fees_seed::admit(db, mira, 4, fees_seed::kDefaultYear, true, 2);
        fees_seed::admit(db, mira, 4);
    });
    const QString day = QStringLiteral("2024-06-15T09:00:00.000");
    const qint64 first = pay(QStringLiteral("RCP001_CAT1"), day);
    const qint64 later = pay(QStringLiteral("RCP002_CAT1"), day, mira);
    const qint64 sameTime = pay(QStringLiteral("RCP003_CAT2"), day);
    pay(QStringLiteral("RCP004_CAT3"), QStringLiteral("2024-06-10T09:00:00.000"));
    const qint64 blobDay = pay(QStringLiteral("RCP005_CAT2"), QStringLiteral("2024-06-01T09:00:00.000"), mira);
    const qint64 blobCreated = pay(QStringLiteral("RCP006_CAT3"), day, mira);
    pay(QStringLiteral("RCP007_CAT2"), day, m_ravi);                        // Class 2
    pay(QStringLiteral("RCP008_CAT3"), day, m_asha, m_master, other);      // another year
    // Builds the SQL by string substitution, so the value is inserted as written: quoted text
    // stays text, and CAST(... AS BLOB) turns the stored value into a blob.
    const auto set = [&](const char* column, const QString& value, qint64 id) {
        db().execute(QStringLiteral("UPDATE fees_collections SET %1 = %2 WHERE id = %3")
                         .arg(QLatin1String(column), value)
                         .arg(id));
    };
    set("created_at", QStringLiteral("'2024-06-15T09:00:00.000'"), first);
    set("created_at", QStringLiteral("'2024-06-15T09:05:00.000'"), later);
    set("created_at", QStringLiteral("'2024-06-15T09:05:00.000'"), sameTime);
    set("payment_date", QStringLiteral("CAST(payment_date AS BLOB)"), blobDay);
    set("created_at", QStringLiteral("CAST(created_at AS BLOB)"), blobCreated);

    // The expected order comes from a query with the screen's own FROM clause and the same ORDER
    // BY. SQLite sorts blobs above text, so in descending order the blob payment_date of RCP005
    // comes first despite its early day. The blob created_at of RCP006 then leads the rows of the
    // 15th. RCP003 and RCP002 share a created_at, so the higher id puts RCP003 first. RCP001,
    // created earlier, and RCP004 of the 10th close the list.
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    chooseEntry(page->classFilter(), admission::entryIndex(page->classFilter(), QStringLiteral("Class 1")));
    QStringList expected;
    QStringList sections;
    for (const Row& row : db().rawQuery(
             QStringLiteral("SELECT fc.receipt_no, sec.name") + QLatin1String(kPaymentListFromSql) +
                 QStringLiteral(" WHERE sa.class_id = 4 AND fc.academic_year_id = 1"
                                " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC"))) {
        expected << row.value(QStringLiteral("receipt_no")).toString();
        sections << row.value(QStringLiteral("name")).toString();
    }
    // Mira's receipts RCP005, RCP006 and RCP002 each appear twice, one line per admission.
    QCOMPARE(expected, (QStringList{"RCP005_CAT2", "RCP005_CAT2", "RCP006_CAT3", "RCP006_CAT3", "RCP003_CAT2",
                                    "RCP002_CAT1", "RCP002_CAT1", "RCP001_CAT1", "RCP004_CAT3"}));
    QCOMPARE(receipts(page), expected);
    QStringList shownSections;
    for (int row = 0; row < page->model()->rowCount(); ++row)
        shownSections << page->model()->line(row)->sectionName;
    // Sections are compared sorted because only the set is pinned. The slice check below pins that
    // the two RCP005 lines come in section order A then B.
    QCOMPARE(sorted(shownSections), sorted(sections));
    QCOMPARE(shownSections.mid(0, 2), (QStringList{"A", "B"}));
}

// Only payments whose own academic year is the default one are listed. RCP002 is on a master of
// this year but was paid in the other year, and RCP003 is in the other year on that year's master;
// both are left out.
void TestFeesCollectionHistory::onlyThePaymentsOfTheActiveYear()
{
    qint64 other = 0;
    qint64 otherMaster = 0;
    start([&](DatabaseHelper& db) {
        other = fees_seed::addYear(db, QStringLiteral("2023-24"));
        otherMaster = fees_seed::addMaster(db, QStringLiteral("Old"), {{kJanuary, 100.0}}, other);
    });
    pay(QStringLiteral("RCP001_CAT1"), QStringLiteral("2024-06-10T09:00:00.000"));
    // Paid in another year, even on a master of this one: left out.
    pay(QStringLiteral("RCP002_CAT1"), QStringLiteral("2024-06-11T09:00:00.000"), m_asha, m_master, other);
    pay(QStringLiteral("RCP003_CAT1"), QStringLiteral("2024-06-12T09:00:00.000"), m_asha, otherMaster, other);
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    QCOMPARE(receipts(page), QStringList{"RCP001_CAT1"});
}

// With no payments the page shows the empty area and its label. A database error must instead show
// the failed area and one failure message.
void TestFeesCollectionHistory::emptyAndFailedLoadsDiffer()
{
    start();
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    QCOMPARE(page->shownArea(), QStringLiteral("empty"));
    QCOMPARE(page->emptyLabel()->text(), QStringLiteral("No fees collection records found"));
    expectMessage(*m_shell->messenger, QString(), MessageKind::Failure);

    // Renaming the table makes the next read fail with "no such table"; Apply Filters triggers
    // that read.
    db().execute(QStringLiteral("ALTER TABLE fees_collections RENAME TO fees_collections_gone"));
    press(page->applyButton());
    QCOMPARE(page->shownArea(), QStringLiteral("failed"));
    const QList<Message> shown = messagesOf(*m_shell->messenger);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.startsWith(QStringLiteral("Error loading fees history: no such table")),
             qPrintable(shown.first().text));
    QCOMPARE(shown.first().kind, MessageKind::Failure);
    // Failure messages use this colour; the value is compared as given.
    QCOMPARE(messageColor(shown.first().kind), QColor(0xFFB00020u));
    // The failed area repeats the same text as the message.
    QCOMPARE(page->failedDisplay()->text(), shown.first().text);
    QCOMPARE(page->model()->rowCount(), 0);
}

void TestFeesCollectionHistory::longHistoryReadsItsLinesAsShown()
{
    // Two full chunks plus 50 rows, so the list spans three chunks and the boundary rows can be
    // checked.
    constexpr int kLines = 2 * CollectionHistoryModel::kChunk + 50;
    start([&](DatabaseHelper& db) {
        // A student with two active admissions has a line for each, side by side.
        fees_seed::admit(db, m_ravi, 6);
        for (int i = 0; i < kLines - 2; ++i) {
            // Asha's payments are a minute apart from 08:00, each after the last. Ravi's payment
            // at 07:00 is older than all of them, so it lands on the last two rows.
            const QString day = QDateTime(QDate(2024, 6, 1), QTime(8, 0)).addSecs(60 * i).toString(
                QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
            fees_seed::addPayment(db, {.studentId = m_asha,
                                       .masterId = m_master,
                                       .receiptNo = QStringLiteral("RCP%1_CAT1").arg(i + 1, 3, 10, QLatin1Char('0')),
                                       .paid = 100.0 + i,
                                       .paymentDate = day});
        }
        fees_seed::addPayment(db, {.studentId = m_ravi,
                                   .masterId = m_master,
                                   .receiptNo = QStringLiteral("RCP999_CAT2"),
                                   .paid = 75.0,
                                   .paymentDate = QStringLiteral("2024-06-01T07:00:00.000")});
    });
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    CollectionHistoryModel* model = page->model();
    QCOMPARE(model->rowCount(), kLines);

    // Line for line what the whole list gives, across the chunks' edges.
    const Result<QList<CollectionLine>> whole = m_shell->context.fees.readCollectionLines(page->query());
    QVERIFY(whole);
    QCOMPARE(whole.value().size(), qsizetype(kLines));
    // Checks the first row, both sides of the first chunk boundary, and the last three rows.
    for (const int row : {0, CollectionHistoryModel::kChunk - 1, CollectionHistoryModel::kChunk, kLines - 3,
                          kLines - 2, kLines - 1}) {
        const CollectionLine* line = model->line(row);
        QVERIFY(line);
        const CollectionLine& expected = whole.value().at(row);
        QCOMPARE(line->receiptNo, expected.receiptNo);
        QCOMPARE(line->paidAmount, expected.paidAmount);
        QCOMPARE(line->className, expected.className);
        QCOMPARE(line->categoryName, expected.categoryName);
        QCOMPARE(model->index(row, CollectionHistoryModel::StudentColumn).data().toString(),
                 expected.studentFirstName + QLatin1Char(' ') + expected.studentLastName);
    }
    QCOMPARE(model->line(kLines - 2)->receiptNo, QStringLiteral("RCP999_CAT2"));
    QCOMPARE(model->line(kLines - 1)->receiptNo, QStringLiteral("RCP999_CAT2"));
    QCOMPARE(model->line(kLines - 2)->className, QStringLiteral("Class 2"));
    QCOMPARE(model->line(kLines - 1)->className, QStringLiteral("Class 3"));

    // A chunk read once is kept; one not yet shown is read when it is first shown.
    {
        // Counts statements on the database while it is in scope. Row 1 is in the first chunk,
        // already read, so fetching it must issue none.
        StatementCounter statements(db().database());
        QVERIFY(model->line(1));
        QCOMPARE(statements.count(), 0);
    }
    // A chunk that cannot be read fails the list as a failed load does.
    press(page->applyButton());
    QCOMPARE(page->shownArea(), QStringLiteral("list"));
    QTableView* view = page->historyView();
    db().execute(QStringLiteral("ALTER TABLE fees_collections RENAME TO fees_collections_gone"));
    view->scrollTo(model->index(CollectionHistoryModel::kChunk + 10, 0));
    view->viewport()->repaint();
    // QTRY because the failure shows only after the paint triggers the chunk read.
    QTRY_COMPARE(page->shownArea(), QStringLiteral("failed"));
    QVERIFY2(page->failedDisplay()->text().startsWith(QStringLiteral("Error loading fees history: no such table")),
             qPrintable(page->failedDisplay()->text()));
}

void TestFeesCollectionHistory::receiptNamesOnlyThePaidCategory_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the receipt icon") << "click";
    QTest::newRow("Enter on the line") << "enter";
}

// The receipt icon and Enter on the row must both make the receipt for that row's payment. Here
// that is the older payment, on row 1.
void TestFeesCollectionHistory::receiptNamesOnlyThePaidCategory()
{
    QFETCH(QString, how);
    start();
    pay(QStringLiteral("RCP001_CAT1"), QStringLiteral("2024-06-10T09:00:00.000"));
    pay(QStringLiteral("RCP007_CAT2"), QStringLiteral("2024-06-05T10:15:00.000"));
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    QTableView* view = page->historyView();
    const QModelIndex receipt = view->model()->index(1, CollectionHistoryModel::ReceiptColumn);
    QVERIFY(page->model()->line(1));
    QCOMPARE(page->model()->line(1)->receiptNo, QStringLiteral("RCP007_CAT2"));
    if (how == QStringLiteral("click")) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(receipt).center());
    } else {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }

    // With the share taken by a viewer, no print offer is left open.
    QVERIFY(!m_shell->dialogs->currentDialog());
    expectSavedReceipt(*m_shell->messenger, QStringLiteral("receipt_RCP007_CAT2.pdf"));
    QCOMPARE(m_shell->documents.shares().size(), 1);
    QCOMPARE(m_shell->documents.shares().first().fileName, QStringLiteral("receipt_RCP007_CAT2.pdf"));
    const QString text = pdfText(m_shell->documents.lastFile());
    QVERIFY2(text.contains(QStringLiteral("Receipt No: RCP007_CAT2")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Date: 05/06/2024")));
    // The receipt names only the category paid, February for RCP007_CAT2, and neither other
    // category of the master.
    QVERIFY(text.contains(QStringLiteral("Categories: February")));
    QVERIFY(!text.contains(QStringLiteral("January")));
    QVERIFY(!text.contains(QStringLiteral("March")));
    QVERIFY(text.contains(QStringLiteral("Roll No: N/A")));
    QVERIFY(text.contains(QStringLiteral("Name: Asha Rao")));
    QVERIFY(text.contains(QStringLiteral("Class: Class 1-A")));
    QVERIFY(text.contains(QStringLiteral("Guardian: Guardian")));
    QVERIFY(text.contains(QStringLiteral("Fees Type: Tuition Fees")));
    QVERIFY(text.contains(QStringLiteral("500.00")));
}

// The category is added after the fees store has read its categories, and the page does not read
// them again. The receipt still comes out and names the unknown category as "Category" followed by
// its id.
void TestFeesCollectionHistory::receiptOfACategoryTheStoreLacks()
{
    start();
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    // Stored after the store read its categories; the page does not read them again.
    QVERIFY(!m_shell->context.fees.feesCategories().isEmpty());
    // Inserting after the page opened is what makes the store's category list stale.
    const qint64 late = seed::named(db(), QStringLiteral("fees_categories"), QStringLiteral("Bus Term"));
    const qint64 master = fees_seed::addMaster(db(), QStringLiteral("Bus"), {{late, 800.0}});
    pay(QStringLiteral("RCP009_CAT%1").arg(late), QStringLiteral("2024-06-10T09:00:00.000"), m_asha, master);
    press(page->applyButton());
    QCOMPARE(page->model()->rowCount(), 1);
    page->generateReceipt(0);
    expectSavedReceipt(*m_shell->messenger, QStringLiteral("receipt_RCP009_CAT%1.pdf").arg(late));
    const QString text = pdfText(m_shell->documents.lastFile());
    QVERIFY2(text.contains(QStringLiteral("Categories: Category %1").arg(late)), qPrintable(text));
}

// The share fails, so a failure message and a print offer follow. Confirming the offer tries to
// print, the print fails too, and a second failure message is added. No dialog stays open.
void TestFeesCollectionHistory::failedReceipt()
{
    start();
    pay(QStringLiteral("RCP001_CAT1"), QStringLiteral("2024-06-10T09:00:00.000"));
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    m_shell->documents.failShares(QStringLiteral("no share service"));
    m_shell->documents.failPrints(QStringLiteral("no printer"));
    // The expected warnings are declared first so QtTest does not fail the test on the logged
    // errors.
    QTest::ignoreMessage(QtWarningMsg, "ERROR: Collection history receipt failed: no share service");
    page->generateReceipt(0);
    expectMessage(*m_shell->messenger, QStringLiteral("Error generating receipt: no share service"),
                  MessageKind::Failure);
    auto* offer = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(offer);
    QTest::ignoreMessage(QtWarningMsg, "ERROR: Exception in PdfService.generateFeesReceipt: no printer");
    QTest::ignoreMessage(QtWarningMsg, "ERROR: Collection history receipt failed: no printer");
    m_shell->click(offer->confirmButton());
    // The fake counts a print attempt even when it is made to fail.
    QTRY_COMPARE(m_shell->documents.prints().size(), 1);
    QVERIFY(!m_shell->dialogs->currentDialog());
    const QList<Message> shown = messagesOf(*m_shell->messenger);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1).text, QStringLiteral("Error generating receipt: no printer"));
    QCOMPARE(shown.at(1).kind, MessageKind::Failure);
}

// Success is told only once the receipt has reached a viewer or a printer. A cancelled print
// dialog after a failed share leaves only the failure, even though a print was attempted. An empty
// answer means no print offer is expected.
void TestFeesCollectionHistory::receiptSuccessOnlyWhenDelivered_data()
{
    QTest::addColumn<bool>("shareFails");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("answer");  // to the offer: "print", "cancel the print dialog", "decline"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("prints");
    const QString saved = QStringLiteral("Receipt saved to Documents/receipts/receipt_RCP001_CAT1.pdf");
    const QString success = QStringLiteral("Receipt generated successfully!");
    const QString failed = QStringLiteral("Error generating receipt: no share service");
    QTest::newRow("saved, a viewer took it") << false << true << QString() << QStringList{saved, success} << 0;
    QTest::newRow("saved without a viewer, then printed")
        << false << false << "print" << QStringList{saved, success} << 1;
    QTest::newRow("saved without a viewer, print declined")
        << false << false << "decline" << QStringList{saved, success} << 0;
    QTest::newRow("share failed, printed") << true << false << "print" << QStringList{failed, success} << 1;
    QTest::newRow("share failed, print cancelled")
        << true << false << "cancel the print dialog" << QStringList{failed} << 1;
}

void TestFeesCollectionHistory::receiptSuccessOnlyWhenDelivered()
{
    QFETCH(bool, shareFails);
    QFETCH(bool, viewer);
    QFETCH(QString, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, prints);
    start();
    pay(QStringLiteral("RCP001_CAT1"), QStringLiteral("2024-06-10T09:00:00.000"));
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    if (shareFails) {
        m_shell->documents.failShares(QStringLiteral("no share service"));
        QTest::ignoreMessage(QtWarningMsg, "ERROR: Collection history receipt failed: no share service");
    }
    // Without a viewer, a saved receipt leads to the print offer; with one, no offer appears.
    m_shell->documents.noViewer(!viewer);
    m_shell->documents.cancelPrints(answer == QLatin1String("cancel the print dialog"));
    QStringList shown;
    // Collects messages in the order they are shown. Those still queued are added below, so the
    // comparison covers the whole sequence.
    connect(m_shell->messenger, &Messenger::messageShown, this,
            [&shown](const QString& text, MessageKind) { shown << text; });
    page->generateReceipt(0);
    // When the share works, the test waits until the fake has answered it before looking for the
    // offer.
    if (!shareFails)
        QTRY_COMPARE(m_shell->documents.answers(), 1);
    QCoreApplication::processEvents();
    auto* offer = qobject_cast<ConfirmDialog*>(m_shell->dialogs->currentDialog());
    // An offer must exist exactly when the data row names an answer to give it.
    QCOMPARE(offer != nullptr, !answer.isEmpty());
    if (offer)
        m_shell->click(answer == QLatin1String("decline") ? offer->cancelButton() : offer->confirmButton());
    QTRY_COMPARE(m_shell->documents.prints().size(), prints);
    QCoreApplication::processEvents();
    for (const Message& waiting : m_shell->messenger->queued())
        shown << waiting.text;
    QCOMPARE(shown, messages);
    QVERIFY(!m_shell->dialogs->currentDialog());
}

// Where the receipt was saved, then its success.
void TestFeesCollectionHistory::expectSavedReceipt(const Messenger& messenger, const QString& fileName)
{
    const QList<Message> shown = messagesOf(messenger);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, QStringLiteral("Receipt saved to Documents/receipts/") + fileName);
    QCOMPARE(shown.at(0).kind, MessageKind::Info);
    QCOMPARE(shown.at(1).text, QStringLiteral("Receipt generated successfully!"));
    QCOMPARE(shown.at(1).kind, MessageKind::Success);
}

// The class filter was left with "All Classes" alone, with nothing said, when the classes
// could not be read.
void TestFeesCollectionHistory::classesThatCannotBeReadStayToldOverTheList()
{
    // An unreadable date on class 5 makes reading the classes fail while the payments still load.
    start([](DatabaseHelper& db) {
        db.rawQuery(QStringLiteral("UPDATE classes SET created_at = 'not a date' WHERE id = 5"));
    });
    pay(QStringLiteral("RCP001_CAT1"), QStringLiteral("2024-06-15T10:30:00.000"));
    // The page is not opened with openPage(), whose wait needs more than "All Classes" in the
    // filter, which never happens here.
    QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/fees-collection-history")));
    auto* page = qobject_cast<FeesCollectionHistoryScreen*>(m_shell->topPage());
    QVERIFY(page);
    StandingFailure* line = page->classesFailure();
    QTRY_VERIFY(line->isVisibleTo(page));
    QVERIFY2(line->text().startsWith(QStringLiteral("Error loading classes: ")), qPrintable(line->text()));
    // The payments stand below it.
    QCOMPARE(page->shownArea(), QStringLiteral("list"));
    QCOMPARE(page->model()->rowCount(), 1);
    // The standing failure must outlast the passing messages, together with its retry button.
    QVERIFY(letMessagesPass(*m_shell->messenger));
    QVERIFY(line->isVisibleTo(page));
    QVERIFY(line->button()->isVisibleTo(page));

    // Once the row is readable again, the retry button reads the classes, hides the failure and
    // fills the filter. The payment list is kept.
    db().rawQuery(QStringLiteral("UPDATE classes SET created_at = '2024-04-01T09:00:00.000' WHERE id = 5"));
    m_shell->click(line->button());
    QTRY_VERIFY(!line->isVisibleTo(page));
    QVERIFY(page->classFilter()->items().size() > 1);
    QCOMPARE(page->model()->rowCount(), 1);
}

// "Clear" was filled grey, as a field that cannot be used: it is outlined in the theme's blue,
// as every other page's "Clear" beside its "Apply Filters".
void TestFeesCollectionHistory::clearLooksLikeAnEnabledButtonOfItsKind()
{
    start();
    FeesCollectionHistoryScreen* page = openPage();
    QVERIFY(page);
    CustomButton* clear = page->clearButton();
    QVERIFY(clear->isEnabled());
    QVERIFY(clear->isOutlined());
    QVERIFY(!page->applyButton()->isOutlined());
    // The text and outline use the theme's primary colour.
    QCOMPARE(clear->contentColor(), colors::kPrimary);
    // Checks the rendered pixels, not only properties, so a grey fill would be caught.
    QVERIFY(showsColour(opaqueGrab(clear)));
}

// The rows and their "locked" column come from YearsUnreadableAtStart.
void TestFeesCollectionHistory::yearsThatCannotBeReadShowNoPayments_data()
{
    YearsUnreadableAtStart::addRows();
}

// The program starts while its academic years cannot be read, so no year is known: every
// year's payments are not listed as the year's; the failure stands in their place, also after
// "Apply Filters", until "Try again" reads the years.
void TestFeesCollectionHistory::yearsThatCannotBeReadShowNoPayments()
{
    QFETCH(bool, locked);
    YearsUnreadableAtStart school(locked);
    ShellFixture& shell = school.shell();
    QVERIFY(runQueuedWork());
    QVERIFY(shell.navigator.pushNamed(QStringLiteral("/fees-collection-history")));
    auto* page = qobject_cast<FeesCollectionHistoryScreen*>(shell.topPage());
    QVERIFY(page);
    QVERIFY(runQueuedWork(4));

    const QString told = QStringLiteral("Error loading academic years: ") + school.reason();
    // QCOMPARE and QVERIFY inside the lambda return only from the lambda. Each call is therefore
    // followed by a check of currentTestFailed() to stop the test.
    const auto showsTheFailure = [&] {
        QCOMPARE(page->shownArea(), QStringLiteral("failed"));
        QVERIFY(page->failedDisplay()->isVisible());
        QCOMPARE(page->failedDisplay()->text(), told);
        QVERIFY(page->failedDisplay()->button()->isVisible());
        QCOMPARE(page->model()->rowCount(), 0);
    };
    showsTheFailure();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(school.wasTold(told));
    // Counts the academic provider's change notices, to check how many one failed read of the
    // years sends.
    QSignalSpy notices(&shell.services.academic, &AcademicProvider::changed);
    press(page->applyButton());
    QVERIFY(runQueuedWork());
    showsTheFailure();
    if (QTest::currentTestFailed())
        return;
    if (locked) {
        // A read of the years that fails again is one read: its notices start no other.
        QCOMPARE(notices.count(), 2);
        notices.clear();
        shell.click(page->failedDisplay()->button());
        QVERIFY(runQueuedWork());
        QCOMPARE(notices.count(), 2);
        showsTheFailure();
        if (QTest::currentTestFailed())
            return;
    }

    // After school.mend() the retry reads the years. The page then lists the payment of the active
    // year.
    school.mend();
    shell.click(page->failedDisplay()->button());
    QVERIFY(runQueuedWork(4));
    QCOMPARE(page->shownArea(), QStringLiteral("list"));
    // The one payment, of 2024-25.
    QCOMPARE(page->model()->rowCount(), 1);
    QVERIFY(!page->failedDisplay()->isVisible());
}

QTEST_MAIN(TestFeesCollectionHistory)

#include "tst_fees_collection_history.moc"
