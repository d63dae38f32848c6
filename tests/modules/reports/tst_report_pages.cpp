/*
 * Qt Test suite that drives the three standalone report pages (due fees, daily collections,
 * monthly collections) inside a shell fixture whose database seedSchool fills. Each test calls
 * start() to build a fresh fixture with a fixed clock. It then calls open<Page>() to select a home
 * screen page and wait for its first reportLoaded signal, and checks the table through cells(),
 * the summary cards and the filter dropdowns. Exports go through exportTo(), which answers the
 * fake save dialog before clicking, and are read back as JSON with readXlsx, valueAt and rowAt.
 * cleanup() drops the fixture after every test so no database state carries over.
 */
#include "modules/reports/screens/daily_fee_report_screen_standalone.h"
#include "modules/reports/screens/due_fees_report_screen_standalone.h"
#include "modules/reports/screens/monthly_fees_collection_report_screen_standalone.h"

#include "modules/home/screens/home_screen.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/fees_seed.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/queued_work.h"
#include "support/xlsx_reader.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::fees_seed;

namespace {

// Page indexes handed to the home screen's selectPage. The data-driven tests run once per index,
// and open<StandaloneReportPage> accepts any of the three.
constexpr int kDuePage = 60;
constexpr int kDailyPage = 61;
constexpr int kMonthlyPage = 62;

// A school with a class "5" and a fee type "Tuition": Asha First Last in class 5 owes three
// months of Tuition, Bela in LKG one month; payments on 9 April 2025 and in March 2025.
struct SchoolIds {
    // Row ids returned by db.insert and the fees_seed helpers. They let tests add students or
    // payments against the same class and masters. They stay zero until seedSchool fills them.
    qint64 classFive = 0;
    qint64 tuition = 0;
    qint64 master = 0;
    qint64 lkgMaster = 0;
    qint64 asha = 0;
    qint64 bela = 0;
};

// Builds the seed in a fixed order: the school row, then the class and fee type whose ids the
// masters need, then the students and their admissions, then the masters and their assignments,
// and last the payments. The due tests expect Asha's three months still due at ₹1500 each, so her
// April payments settle none of them.
SchoolIds seedSchool(DatabaseHelper& db)
{
    SchoolIds ids;
    // One timestamp serves as created_at and updated_at of every row inserted directly here.
    const QString stamp = QStringLiteral("2024-04-01T09:00:00.000");
    db.insert(QStringLiteral("school_info"), {{QStringLiteral("school_name"), QStringLiteral("Green Valley School")},
                                              {QStringLiteral("created_at"), stamp},
                                              {QStringLiteral("updated_at"), stamp}});
    ids.classFive = db.insert(QStringLiteral("classes"), {{QStringLiteral("name"), QStringLiteral("5")},
                                                          {QStringLiteral("created_at"), stamp},
                                                          {QStringLiteral("updated_at"), stamp}});
    ids.tuition = db.insert(QStringLiteral("fees_types"), {{QStringLiteral("name"), QStringLiteral("Tuition")},
                                                           {QStringLiteral("created_at"), stamp},
                                                           {QStringLiteral("updated_at"), stamp}});
    ids.asha = addStudent(db, QStringLiteral("First"), QStringLiteral("Last"));
    ids.bela = addStudent(db, QStringLiteral("Bela"), QStringLiteral("Iyer"));
    admit(db, ids.asha, ids.classFive);
    admit(db, ids.bela, kLkg);
    // Month-to-amount pairs; the due page lists months 4, 5 and 6 as April, May and June, each
    // ₹1500.00.
    ids.master = addMaster(db, QStringLiteral("Class 5 tuition"), {{4, 1500.0}, {5, 1500.0}, {6, 1500.0}},
                           kDefaultYear, ids.tuition);
    assign(db, ids.master, ids.classFive);
    // Two LKG months at 800. With May paid, the due page shows Bela only for April, so the due
    // total is 3 × 1500 + 800 = ₹5300.00.
    ids.lkgMaster = addMaster(db, QStringLiteral("LKG tuition"), {{4, 800.0}, {5, 800.0}}, kDefaultYear, ids.tuition);
    assign(db, ids.lkgMaster, kLkg);
    // Bela has paid May: one due left.
    addPayment(db, {ids.bela, ids.lkgMaster, QStringLiteral("RCP001_CAT5"), 800.0, 0, 0,
                    QStringLiteral("2025-03-05T11:00:00.000")});
    // One receipt of two categories on 9 April 2025, one more payment the day before.
    addPayment(db, {ids.asha, ids.master, QStringLiteral("RCP002_CAT7"), 200.0, 0, 0,
                    QStringLiteral("2025-04-09T09:15:00.000")});
    // Same receipt prefix and the same timestamp as the line above. The daily page lists the two
    // as separate lines (₹300.50 and ₹200.00), and the tests' expectations show CAT8 as August and
    // CAT7 as July.
    addPayment(db, {ids.asha, ids.master, QStringLiteral("RCP002_CAT8"), 300.5, 0, 0,
                    QStringLiteral("2025-04-09T09:15:00.000")});
    // Dated 8 April, so the daily page shows it only after the picker is moved back a day from the
    // 9th.
    addPayment(db, {ids.bela, ids.lkgMaster, QStringLiteral("RCP003_CAT9"), 100.0, 0, 0,
                    QStringLiteral("2025-04-08T16:00:00.000")});
    return ids;
}

// Reads the display text of one column for every row of the page's model, in model order. The
// result is empty when the report has no rows.
QStringList cells(const StandaloneReportPage* page, int column)
{
    QStringList texts;
    const ReportTableModel* model = page->tableModel();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// Linear search on entry text that returns the first match, or -1 when no entry carries that text.
// Callers pass the result straight to chooseEntry.
int entryIndex(const CustomDropdown* dropdown, const QString& text)
{
    const QList<DropdownEntry>& items = dropdown->items();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).text == text)
            return i;
    }
    return -1;
}

// Walks sheet → "cells" → reference → "value" in the JSON the xlsx reader yields. A missing level
// gives an empty object or an undefined value rather than an error, so a wrong reference shows up
// as a failed comparison.
QJsonValue valueAt(const QJsonObject& sheet, const QString& reference)
{
    return sheet.value(QStringLiteral("cells")).toObject().value(reference).toObject().value(QStringLiteral("value"));
}

// Builds references column by column from 'A': row 9 with 6 columns reads A9 to F9. Only
// single-letter columns are formed, so columns must stay at 26 or fewer.
QJsonArray rowAt(const QJsonObject& sheet, int row, int columns)
{
    QJsonArray values;
    for (int column = 0; column < columns; ++column)
        values.append(valueAt(sheet, QStringLiteral("%1%2").arg(QChar('A' + column)).arg(row)));
    return values;
}

}  // namespace

// QTEST_MAIN runs the private slots in declaration order and calls cleanup after each. A slot
// ending in _data supplies the rows for the test of the same name.
class TestReportPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Resets the fixture after each test. The next start() then seeds a new database and window,
    // and no page, spy or dialog outlives its test.
    void cleanup();

    // The due fees page.
    void dueTotalsCountStudentsOnce();
    void dueClassChoiceReloads();
    void dueExport();
    void dueExportLoadsTheSchoolWhenNoneIsHeld();
    void nothingToExport_data();
    void nothingToExport();
    void failedLoadHidesTheLines();

    // The daily page.
    void dailyOpensOnToday();
    void dailyDatePicker();
    void dailyClearFilters();
    void dailyExport();
    void dailyUnreadableTime();

    // The monthly page.
    void monthlyChoices();
    void monthlyYearChangeKeepsTheMonthInRange();
    void monthlyEmptyMonth();
    void monthlyYearsBefore2024();
    void monthlyExport();

    // All three.
    void filterRowFitsTheWindow_data();
    void filterRowFitsTheWindow();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();

private:
    // The default clock is 9 April 2025 at 10:30, the day of two seeded payments, which is why the
    // daily page opens with rows.
    void start(const QDateTime& now = QDateTime(QDate(2025, 4, 9), QTime(10, 30)));
    // Returns the page shown at index cast to Page once its first load has signalled, or nullptr
    // when the cast or the wait fails.
    template <class Page>
    Page* open(int index);
    // Answers the next save dialog with a file in the documents folder, clicks Export and returns
    // that path. It does not check that anything was written.
    QString exportTo(StandaloneReportPage* page, const QString& name);

    // Owned fixture, created by start() and reset by cleanup(); it is null between tests.
    std::unique_ptr<ShellFixture> m_shell;
    // Filled by the seed callback while the fixture is being built, so it is valid as soon as
    // start() returns.
    SchoolIds m_ids;
};

void TestReportPages::cleanup()
{
    m_shell.reset();
}

void TestReportPages::start(const QDateTime& now)
{
    // The lambda runs against the fixture's own database during construction and stores the ids
    // for tests that add rows later.
    m_shell = std::make_unique<ShellFixture>([this](DatabaseHelper& db) { m_ids = seedSchool(db); });
    // Set before runQueuedWork, so the queued work and every later load see this time. The export
    // tests check file names built from it, such as 20250409_103000.
    m_shell->clock.set(now);
    // A failing QVERIFY here returns only from start(). Qt Test records the failure, and the
    // caller's QVERIFY(page) then stops the test.
    QVERIFY(runQueuedWork());
}

template <class Page>
Page* TestReportPages::open(int index)
{
    m_shell->home().selectPage(index);
    auto* page = qobject_cast<Page*>(m_shell->home().currentPage());
    if (!page)
        return nullptr;
    // The spy is made after selectPage, so this wait counts on the first load signalling after
    // selection returns. qWaitFor processes events until exactly one signal arrives or its default
    // timeout ends, and then open returns nullptr.
    QSignalSpy loaded(page, &StandaloneReportPage::reportLoaded);
    if (!QTest::qWaitFor([&] { return loaded.count() == 1; }))
        return nullptr;
    return page;
}

QString TestReportPages::exportTo(StandaloneReportPage* page, const QString& name)
{
    // The answer is queued before the click because the export asks the fake dialog during the
    // click. In nothingToExport no request is made at all.
    const QString path = QDir(m_shell->paths.documentsDir()).filePath(name);
    m_shell->fileDialogs.answerSaveFile(path);
    QTest::mouseClick(page->findChild<CustomButton*>(QStringLiteral("exportExcelButton")), Qt::LeftButton);
    return path;
}

// --- The due fees page ------------------------------------------------------------------------

void TestReportPages::dueTotalsCountStudentsOnce()
{
    start();
    auto* page = open<DueFeesReportScreenStandalone>(kDuePage);
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("DueFeesReportScreenStandalone"));
    // Rows come ordered by student name and then month; Asha is seeded as "First Last", so she
    // sorts after Bela.
    QCOMPARE(cells(page, 0), (QStringList{"Bela Iyer", "First Last", "First Last", "First Last"}));
    QCOMPARE(cells(page, 3), (QStringList{"April", "April", "May", "June"}));
    QCOMPARE(cells(page, 4), (QStringList{"₹800.00", "₹1500.00", "₹1500.00", "₹1500.00"}));
    // The students card counts distinct students (2), while the records card counts rows (4);
    // ₹5300.00 is 800 + 3 × 1500.
    QCOMPARE(page->studentsCard()->value(), QStringLiteral("2"));
    QCOMPARE(page->recordsCard()->value(), QStringLiteral("4"));
    QCOMPARE(page->amountCard()->value(), QStringLiteral("₹5300.00"));
    QVERIFY(!page->isEmptyStateShown());
}

void TestReportPages::dueClassChoiceReloads()
{
    start();
    auto* page = open<DueFeesReportScreenStandalone>(kDuePage);
    QVERIFY(page);
    // A due written behind the page's back shows with the next load a choice starts.
    const qint64 chitra = addStudent(m_shell->data.db(), QStringLiteral("Chitra"), QStringLiteral("Rao"));
    admit(m_shell->data.db(), chitra, m_ids.classFive);
    QSignalSpy loaded(page, &StandaloneReportPage::reportLoaded);
    auto* classFilter = page->findChild<CustomDropdown*>(QStringLiteral("classFilter"));
    QCOMPARE(classFilter->shownIndex(), 0);
    QCOMPARE(entryTexts(classFilter).first(), QStringLiteral("All Classes"));
    chooseEntry(classFilter, entryIndex(classFilter, QStringLiteral("5")));
    // The load started by a dropdown choice has signalled by the time chooseEntry returns, so a
    // plain count is enough here without QTRY.
    QCOMPARE(loaded.count(), 1);
    // Class 5 now holds Asha's three dues plus Chitra's three, giving 6 records from 2 students,
    // all in class "5".
    QCOMPARE(cells(page, 0).count(QStringLiteral("Chitra Rao")), 3);
    QCOMPARE(cells(page, 1), QStringList(6, QStringLiteral("5")));
    QCOMPARE(page->studentsCard()->value(), QStringLiteral("2"));
    QCOMPARE(page->recordsCard()->value(), QStringLiteral("6"));

    // "Clear Filters" with a filter set reloads all classes.
    QTest::mouseClick(page->findChild<CustomButton*>(QStringLiteral("clearFiltersButton")), Qt::LeftButton);
    // Clear resets the dropdown to no value (an invalid QVariant) and reloads every class: Bela's
    // 1 + Asha's 3 + Chitra's 3 = 7 records.
    QCOMPARE(loaded.count(), 2);
    QCOMPARE(classFilter->value(), QVariant());
    QCOMPARE(page->recordsCard()->value(), QStringLiteral("7"));
}

void TestReportPages::dueExport()
{
    start();
    auto* page = open<DueFeesReportScreenStandalone>(kDuePage);
    QVERIFY(page);
    auto* classFilter = page->findChild<CustomDropdown*>(QStringLiteral("classFilter"));
    chooseEntry(classFilter, entryIndex(classFilter, QStringLiteral("5")));
    const QString path = exportTo(page, QStringLiteral("due.xlsx"));

    // The suggested name is built from the clock, 9 April 2025 10:30:00 → 20250409_103000, and
    // lies in the documents folder.
    const FakeFileDialogs::Request& request = m_shell->fileDialogs.requests().last();
    QCOMPARE(request.suggestedName,
             QDir(m_shell->paths.documentsDir()).filePath(QStringLiteral("Due_Fees_Report_20250409_103000.xlsx")));
    QString error;
    // readXlsx puts its message in error. An empty sheet counts as a failed read, and QVERIFY2
    // then prints that message.
    const QJsonObject sheet = reportSheet(readXlsx(path, &error));
    QVERIFY2(!sheet.isEmpty(), qPrintable(error));
    QCOMPARE(valueAt(sheet, QStringLiteral("A1")).toString(), QStringLiteral("Due Fees Report"));
    QCOMPARE(valueAt(sheet, QStringLiteral("A3")).toString(), QStringLiteral("School: Green Valley School"));
    QCOMPARE(valueAt(sheet, QStringLiteral("A4")).toString(), QStringLiteral("Academic Year: 2024-25"));
    QCOMPARE(valueAt(sheet, QStringLiteral("A5")).toString(), QStringLiteral("Filters: Class: 5"));
    // Headers sit on row 8 and data starts on row 9. The amount cell holds the number 1500.0, not
    // the "₹1500.00" text shown in the table.
    QCOMPARE(rowAt(sheet, 8, 5),
             (QJsonArray{"Student Name", "Class", "Fee Type", "Category", "Due Amount"}));
    QCOMPARE(rowAt(sheet, 9, 5), (QJsonArray{"First Last", "5", "Tuition", "April", 1500.0}));
    // Row 11 is the last: the header on row 8 plus Asha's three class-5 dues on rows 9 to 11.
    QCOMPARE(sheet.value(QStringLiteral("max_row")).toInt(), 11);
    QCOMPARE(m_shell->messenger->currentText(), QStringLiteral("Report exported successfully to: ") + path);
}

// Builds a second set of services over the same database file with only the academic years loaded.
// The page therefore starts with no school info held, and the export must still name the school.
void TestReportPages::dueExportLoadsTheSchoolWhenNoneIsHeld()
{
    start();
    // Stores on the same file that nothing has loaded, as when the start-up load failed.
    AppServices services(m_shell->data.db(), m_shell->clock, m_shell->paths, m_shell->fileDialogs,
                         m_shell->documents);
    AppContext context{m_shell->clock,      m_shell->paths,       m_shell->navigator, *m_shell->dialogs,
                       *m_shell->messenger, m_shell->fileDialogs, services.photos,    services.backup,
                       services.pdf,        services.students,   services.academic,    services.fees,      services.payroll,
                       services.expenses,   services.schoolInfo,  services.dashboard};
    services.academic.loadAcademicYears();
    QVERIFY(!services.schoolInfo.schoolInfo());
    DueFeesReportScreenStandalone page(context);
    // The page is shown on its own, outside the shell window, so its first load runs. QTRY_COMPARE
    // waits for that load before exporting.
    page.resize(1000, 700);
    page.show();
    QSignalSpy loaded(&page, &StandaloneReportPage::reportLoaded);
    QTRY_COMPARE(loaded.count(), 1);
    const QString path = exportTo(&page, QStringLiteral("due.xlsx"));
    QCOMPARE(valueAt(reportSheet(readXlsx(path)), QStringLiteral("A3")).toString(),
             QStringLiteral("School: Green Valley School"));
}

void TestReportPages::nothingToExport_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("due fees") << kDuePage;
    QTest::newRow("daily") << kDailyPage;
    QTest::newRow("monthly") << kMonthlyPage;
}

void TestReportPages::nothingToExport()
{
    QFETCH(int, index);
    // On 20 June 2025 no seeded payment falls on that day or month. Deleting every assignment
    // before the first load empties the due list too, so all three pages open empty.
    start(QDateTime(QDate(2025, 6, 20), QTime(9, 0)));
    m_shell->data.db().execute(QStringLiteral("DELETE FROM fees_assignments"));
    auto* page = open<StandaloneReportPage>(index);
    QVERIFY(page);
    QVERIFY(page->isEmptyStateShown());
    QCOMPARE(page->tableModel()->rowCount(), 0);
    exportTo(page, QStringLiteral("nothing.xlsx"));
    QCOMPARE(m_shell->messenger->currentText(), QStringLiteral("No data to export"));
    QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Warning);
    // The warning colour is checked as an opaque ARGB value.
    QCOMPARE(messageColor(MessageKind::Warning), QColor(0xFFFF9800u));
    // No save dialog was requested, so the empty check comes before asking for a file.
    QVERIFY(m_shell->fileDialogs.requests().isEmpty());
}

void TestReportPages::failedLoadHidesTheLines()
{
    start();
    auto* page = open<DueFeesReportScreenStandalone>(kDuePage);
    QVERIFY(page);
    QCOMPARE(page->tableModel()->rowCount(), 4);
    // Dropping the table after a good first load makes the next load fail without touching the
    // page.
    m_shell->data.db().execute(QStringLiteral("DROP TABLE fees_assignments"));
    QSignalSpy loaded(page, &StandaloneReportPage::reportLoaded);
    // The expected warning must be registered before the click. The text must match exactly, and
    // Qt Test fails the test if the message never arrives.
    QTest::ignoreMessage(QtWarningMsg,
                         "Error getting due fees report with filters: no such table: fees_assignments");
    QTest::mouseClick(page->findChild<CustomButton*>(QStringLiteral("applyFiltersButton")), Qt::LeftButton);
    // reportLoaded is emitted for a failed load too, and the error reaches the message bar as a
    // failure.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(m_shell->messenger->currentText(),
             QStringLiteral("Error loading report: no such table: fees_assignments"));
    QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Failure);
    QCOMPARE(page->tableModel()->rowCount(), 0);
    // After a failure the old rows are cleared and the totals hidden. The failure view is shown
    // instead of the empty state, and loading has ended.
    QVERIFY(!page->isEmptyStateShown());
    QVERIFY(page->isLoadFailureShown());
    QVERIFY(!page->recordsCard()->isVisible());
    QVERIFY(!page->isLoading());
}

// --- The daily page ---------------------------------------------------------------------------

void TestReportPages::dailyOpensOnToday()
{
    start();
    auto* page = open<DailyFeeReportScreenStandalone>(kDailyPage);
    QVERIFY(page);
    // The box shows day/month/year without leading zeros, while the page's date keeps the clock's
    // 10:30.
    QCOMPARE(page->dateBox()->text(), QStringLiteral("9/4/2025"));
    QCOMPARE(page->date(), QDateTime(QDate(2025, 4, 9), QTime(10, 30)));
    // Two payments of one receipt are two lines, each with its category.
    QCOMPARE(cells(page, 3), (QStringList{"August", "July"}));
    QCOMPARE(cells(page, 4), (QStringList{"₹300.50", "₹200.00"}));
    // Both lines carry the shared stored timestamp as text.
    QCOMPARE(cells(page, 5), QStringList(2, QStringLiteral("2025-04-09T09:15:00.000")));
    QCOMPARE(page->collectionsCard()->value(), QStringLiteral("2"));
    QCOMPARE(page->amountCard()->value(), QStringLiteral("₹500.50"));
}

// A payment whose time does not read is listed with its time as stored and counts in both
// totals: the page has no figure the time would fail.
void TestReportPages::dailyUnreadableTime()
{
    start();
    // Hour 24 with 30 minutes is not a valid time. The row is still listed with the stored text
    // and counted.
    addPayment(m_shell->data.db(), {m_ids.asha, m_ids.master, QStringLiteral("RCP004_CAT9"), 99.5, 0, 0,
                                    QStringLiteral("2025-04-09T24:30:00.000")});
    auto* page = open<DailyFeeReportScreenStandalone>(kDailyPage);
    QVERIFY(page);
    QCOMPARE(cells(page, 5), (QStringList{"2025-04-09T24:30:00.000", "2025-04-09T09:15:00.000",
                                          "2025-04-09T09:15:00.000"}));
    QCOMPARE(cells(page, 4).first(), QStringLiteral("₹99.50"));
    QCOMPARE(page->collectionsCard()->value(), QStringLiteral("3"));
    // ₹600.00 is 99.50 + 300.50 + 200.00, and neither card reports a failure for the unreadable
    // time.
    QCOMPARE(page->amountCard()->value(), QStringLiteral("₹600.00"));
    QVERIFY(page->collectionsCard()->failure().isEmpty());
    QVERIFY(page->amountCard()->failure().isEmpty());
}

void TestReportPages::dailyDatePicker()
{
    start();
    auto* page = open<DailyFeeReportScreenStandalone>(kDailyPage);
    QVERIFY(page);
    QSignalSpy loaded(page, &StandaloneReportPage::reportLoaded);
    // Clicking the date box's line edit opens the picker on the dialog host. The helper returns
    // it, or null if none opened.
    const auto openPicker = [&] {
        QTest::mouseClick(page->dateBox()->lineEdit(), Qt::LeftButton);
        return openDialog<DatePickerDialog>(*m_shell->dialogs);
    };

    // "OK" without a tap: the page's date stays and nothing loads.
    DatePickerDialog* picker = openPicker();
    QVERIFY(picker);
    // The choosable range runs from 1 January 2020 to the clock's day, and the calendar's maximum
    // matches, so later days cannot be picked.
    QCOMPARE(picker->firstDate(), QDate(2020, 1, 1));
    QCOMPARE(picker->lastDate(), QDate(2025, 4, 9));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2025, 4, 9));
    // OK with nothing tapped closes the picker, keeps 10:30 and starts no load.
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(page->date(), QDateTime(QDate(2025, 4, 9), QTime(10, 30)));

    // Today tapped: its midnight, a new value, one load.
    picker = openPicker();
    QVERIFY(picker);
    auto* days = picker->calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(days);
    QModelIndex today;
    bool monthStarted = false;
    // Days of the neighbouring months share the grid, so "9" counts only after the first "1" has
    // started the shown month. The loops stop at the first such cell.
    for (int row = 0; row < days->model()->rowCount() && !today.isValid(); ++row) {
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            const QModelIndex cell = days->model()->index(row, column);
            monthStarted = monthStarted || cell.data().toString() == QLatin1String("1");
            if (monthStarted && cell.data().toString() == QLatin1String("9")) {
                today = cell;
                break;
            }
        }
    }
    QVERIFY(today.isValid());
    // The click lands at the centre of that cell inside the view's viewport, as a user's tap
    // would.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(today).center());
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QTRY_COMPARE(loaded.count(), 1);
    // A tapped day becomes that day at midnight. It differs from the 10:30 value, so one load runs
    // and the same two rows return.
    QCOMPARE(page->date(), QDateTime(QDate(2025, 4, 9), QTime(0, 0)));
    QCOMPARE(page->dateBox()->text(), QStringLiteral("9/4/2025"));
    QCOMPARE(page->tableModel()->rowCount(), 2);

    // Enter in the date box opens the picker too; a day moved to by the keyboard is taken.
    page->dateBox()->lineEdit()->setFocus();
    // Return in the focused date box opens the picker as a click does.
    QTest::keyClick(page->dateBox()->lineEdit(), Qt::Key_Return);
    picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
    QVERIFY(picker);
    // Left moves the calendar's selection to 8 April, which holds only Bela's payment.
    QTest::keyClick(days = picker->calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")),
                    Qt::Key_Left);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QTRY_COMPARE(loaded.count(), 2);
    QCOMPARE(page->dateBox()->text(), QStringLiteral("8/4/2025"));
    QCOMPARE(cells(page, 0), QStringList{"Bela Iyer"});
}

void TestReportPages::dailyClearFilters()
{
    start();
    auto* page = open<DailyFeeReportScreenStandalone>(kDailyPage);
    QVERIFY(page);
    auto* feeType = page->findChild<CustomDropdown*>(QStringLiteral("feeTypeFilter"));
    // No seeded payment has this fee type, so the table empties and shows the daily page's empty
    // text.
    chooseEntry(feeType, entryIndex(feeType, QStringLiteral("Admission Fees")));
    QCOMPARE(page->tableModel()->rowCount(), 0);
    QVERIFY(page->isEmptyStateShown());
    QCOMPARE(page->emptyState()->text(), QStringLiteral("No fee collections found for selected date"));

    // The clock moves to 12:00 before Clear, showing that Clear takes the clock's current time,
    // not midnight, and reloads the day's two rows.
    m_shell->clock.set(QDateTime(QDate(2025, 4, 9), QTime(12, 0)));
    QSignalSpy loaded(page, &StandaloneReportPage::reportLoaded);
    QTest::mouseClick(page->findChild<CustomButton*>(QStringLiteral("clearFiltersButton")), Qt::LeftButton);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(feeType->value(), QVariant());
    QCOMPARE(page->date(), QDateTime(QDate(2025, 4, 9), QTime(12, 0)));
    QCOMPARE(page->tableModel()->rowCount(), 2);
}

void TestReportPages::dailyExport()
{
    start();
    auto* page = open<DailyFeeReportScreenStandalone>(kDailyPage);
    QVERIFY(page);
    auto* classFilter = page->findChild<CustomDropdown*>(QStringLiteral("classFilter"));
    chooseEntry(classFilter, entryIndex(classFilter, QStringLiteral("5")));
    QCOMPARE(page->tableModel()->rowCount(), 2);
    const QString path = exportTo(page, QStringLiteral("daily.xlsx"));
    const QJsonObject sheet = reportSheet(readXlsx(path));
    QCOMPARE(valueAt(sheet, QStringLiteral("A1")).toString(), QStringLiteral("Daily Fee Report"));
    // The filter line writes the date as 09/04/2025, with leading zeros, unlike the date box.
    QCOMPARE(valueAt(sheet, QStringLiteral("A5")).toString(), QStringLiteral("Filters: Class: 5, From: 09/04/2025"));
    QCOMPARE(rowAt(sheet, 8, 6),
             (QJsonArray{"Student Name", "Class", "Fee Type", "Category", "Amount Paid", "Payment Date"}));
    QCOMPARE(rowAt(sheet, 9, 6),
             (QJsonArray{"First Last", "5", "Tuition", "August", 300.5, "2025-04-09T09:15:00.000"}));
    QCOMPARE(rowAt(sheet, 10, 6),
             (QJsonArray{"First Last", "5", "Tuition", "July", 200.0, "2025-04-09T09:15:00.000"}));
}

// --- The monthly page -------------------------------------------------------------------------

void TestReportPages::monthlyChoices()
{
    // With the clock on 20 March 2025, the months stop at the current month and the years run from
    // 2025 down to 2024. Both default to today, so only Bela's 5 March payment shows.
    start(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
    auto* page = open<MonthlyFeesCollectionReportScreenStandalone>(kMonthlyPage);
    QVERIFY(page);
    auto* month = page->findChild<CustomDropdown*>(QStringLiteral("monthFilter"));
    auto* year = page->findChild<CustomDropdown*>(QStringLiteral("yearFilter"));
    QCOMPARE(entryTexts(month), (QStringList{"January", "February", "March"}));
    QCOMPARE(entryTexts(year), (QStringList{"2025", "2024"}));
    QCOMPARE(month->value(), QVariant(3));
    QCOMPARE(year->value(), QVariant(2025));
    QCOMPARE(cells(page, 0), QStringList{"Bela Iyer"});

    QSignalSpy loaded(page, &StandaloneReportPage::reportLoaded);
    // A past year offers all twelve months and keeps March. March 2024 has no payments, so the
    // empty text names both month and year.
    chooseEntry(year, entryIndex(year, QStringLiteral("2024")));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(entryTexts(month).size(), 12);
    QCOMPARE(month->value(), QVariant(3));
    QCOMPARE(page->emptyState()->text(), QStringLiteral("No collections found for March 2024"));
}

void TestReportPages::monthlyYearChangeKeepsTheMonthInRange()
{
    start(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
    auto* page = open<MonthlyFeesCollectionReportScreenStandalone>(kMonthlyPage);
    QVERIFY(page);
    auto* month = page->findChild<CustomDropdown*>(QStringLiteral("monthFilter"));
    auto* year = page->findChild<CustomDropdown*>(QStringLiteral("yearFilter"));
    chooseEntry(year, entryIndex(year, QStringLiteral("2024")));
    // December exists only in the 2024 list, and choosing it loads once more.
    chooseEntry(month, entryIndex(month, QStringLiteral("December")));
    QCOMPARE(page->month(), 12);
    QCOMPARE(page->emptyState()->text(), QStringLiteral("No collections found for December 2024"));

    QSignalSpy loaded(page, &StandaloneReportPage::reportLoaded);
    // Back in 2025 the list stops at March, so December cannot stay. The month falls back to March
    // within the single load, and Bela's ₹800.00 shows again.
    chooseEntry(year, entryIndex(year, QStringLiteral("2025")));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(page->month(), 3);
    QCOMPARE(month->value(), QVariant(3));
    QCOMPARE(entryTexts(month), (QStringList{"January", "February", "March"}));
    QCOMPARE(cells(page, 0), QStringList{"Bela Iyer"});
    QCOMPARE(page->amountCard()->value(), QStringLiteral("₹800.00"));
}

void TestReportPages::monthlyEmptyMonth()
{
    start(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
    auto* page = open<MonthlyFeesCollectionReportScreenStandalone>(kMonthlyPage);
    QVERIFY(page);
    auto* month = page->findChild<CustomDropdown*>(QStringLiteral("monthFilter"));
    // February 2025 has no payments. The cards then show 0 and ₹0.00 rather than hiding.
    chooseEntry(month, entryIndex(month, QStringLiteral("February")));
    QVERIFY(page->isEmptyStateShown());
    QCOMPARE(page->emptyState()->text(), QStringLiteral("No collections found for February 2025"));
    QCOMPARE(page->collectionsCard()->value(), QStringLiteral("0"));
    QCOMPARE(page->amountCard()->value(), QStringLiteral("₹0.00"));

    // Clear returns the month to the clock's March and its rows.
    QTest::mouseClick(page->findChild<CustomButton*>(QStringLiteral("clearFiltersButton")), Qt::LeftButton);
    QCOMPARE(page->month(), 3);
    QCOMPARE(month->value(), QVariant(3));
    QVERIFY(!page->isEmptyStateShown());
}

void TestReportPages::monthlyYearsBefore2024()
{
    // With the clock in August 2023, the year list holds only 2023, though in 2025 it reaches back
    // to 2024. The months stop at August, eight entries.
    start(QDateTime(QDate(2023, 8, 1), QTime(10, 0)));
    auto* page = open<MonthlyFeesCollectionReportScreenStandalone>(kMonthlyPage);
    QVERIFY(page);
    auto* year = page->findChild<CustomDropdown*>(QStringLiteral("yearFilter"));
    QCOMPARE(entryTexts(year), QStringList{"2023"});
    QCOMPARE(year->value(), QVariant(2023));
    QCOMPARE(entryTexts(page->findChild<CustomDropdown*>(QStringLiteral("monthFilter"))).size(), 8);
}

void TestReportPages::monthlyExport()
{
    start(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
    auto* page = open<MonthlyFeesCollectionReportScreenStandalone>(kMonthlyPage);
    QVERIFY(page);
    const QString path = exportTo(page, QStringLiteral("monthly.xlsx"));
    // Named from the clock: 20 March 2025 10:00:00 → 20250320_100000.
    QCOMPARE(m_shell->fileDialogs.requests().last().suggestedName,
             QDir(m_shell->paths.documentsDir())
                 .filePath(QStringLiteral("Monthly_Fees_Collection_Report_20250320_100000.xlsx")));
    const QJsonObject sheet = reportSheet(readXlsx(path));
    QCOMPARE(valueAt(sheet, QStringLiteral("A5")).toString(), QStringLiteral("Filters: Month: March, Year: 2025"));
    // Row 9 is the one data row, Bela's March payment.
    QCOMPARE(rowAt(sheet, 9, 6), (QJsonArray{"Bela Iyer", "LKG", "Tuition", "May", 800.0, "2025-03-05T11:00:00.000"}));
}

// --- All three --------------------------------------------------------------------------------

void TestReportPages::filterRowFitsTheWindow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("window");
    // Two window sizes times three pages give six rows, named like "daily at 800x600".
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(QStringLiteral("due fees") + at)) << kDuePage << size;
        QTest::newRow(qPrintable(QStringLiteral("daily") + at)) << kDailyPage << size;
        QTest::newRow(qPrintable(QStringLiteral("monthly") + at)) << kMonthlyPage << size;
    }
}

void TestReportPages::filterRowFitsTheWindow()
{
    QFETCH(int, index);
    QFETCH(QSize, window);
    start();
    auto* page = open<StandaloneReportPage>(index);
    QVERIFY(page);
    // Work queued by the resize runs before any geometry is measured.
    m_shell->resizeWindow(window.width(), window.height());
    QVERIFY(runQueuedWork());
    auto* row = page->findChild<QWidget*>(QStringLiteral("filterRow"));
    // Each page's filter row holds at least four controls, so the checks below cover more than the
    // buttons.
    QVERIFY(row->layout()->count() >= 4);
    // Every control wholly inside its card and the window's width, none over another, the
    // row as tall as its wrapped lines need (a short window scrolls the page instead).
    QWidget* card = row->parentWidget();
    // heightForWidth gives the height the wrapped controls need at this width; a shorter row would
    // clip a line.
    QVERIFY(row->height() >= row->heightForWidth(row->width()));
    QList<QRect> placed;
    for (int i = 0; i < row->layout()->count(); ++i) {
        QWidget* control = row->layout()->itemAt(i)->widget();
        // Each control is mapped into its card's coordinates. Comparing it with every control
        // placed before it catches any pair that overlaps.
        const QRect inCard(control->mapTo(card, QPoint(0, 0)), control->size());
        QVERIFY2(card->rect().contains(inCard), qPrintable(control->objectName()));
        const QRect inWindow(control->mapTo(&m_shell->window, QPoint(0, 0)), control->size());
        QVERIFY2(inWindow.left() >= 0 && inWindow.right() < m_shell->window.width(), qPrintable(control->objectName()));
        QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(control->objectName()));
        QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(control->objectName()));
        for (const QRect& other : placed)
            QVERIFY2(!other.intersects(inCard), qPrintable(control->objectName()));
        placed.append(inCard);
    }
    // The totals below the card, the table below them.
    auto* summary = page->findChild<QWidget*>(QStringLiteral("summaryRow"));
    QVERIFY(summary->height() >= summary->heightForWidth(summary->width()));
    // The totals start at or below the card's bottom edge, and the table starts at or below the
    // totals.
    QVERIFY(summary->mapTo(page, QPoint(0, 0)).y() >= card->mapTo(page, QPoint(0, card->height())).y());
    QVERIFY(page->table()->mapTo(page, QPoint(0, 0)).y() >= summary->mapTo(page, QPoint(0, summary->height())).y());
    // The table's parent is at least three rows tall even in the 800x600 window.
    QVERIFY(page->table()->parentWidget()->height() >= 3 * ReportTable::kRowHeight);
}

void TestReportPages::tabFollowsTheScreen_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("due fees") << kDuePage;
    QTest::newRow("daily") << kDailyPage;
    QTest::newRow("monthly") << kMonthlyPage;
}

// Export, the filters from left to right, Apply and Clear, then the table, which Tab leaves.
void TestReportPages::tabFollowsTheScreen()
{
    QFETCH(int, index);
    start();
    auto* page = open<StandaloneReportPage>(index);
    QVERIFY(page);
    auto* exportButton = page->findChild<CustomButton*>(QStringLiteral("exportExcelButton"));
    auto* apply = page->findChild<CustomButton*>(QStringLiteral("applyFiltersButton"));
    auto* clear = page->findChild<CustomButton*>(QStringLiteral("clearFiltersButton"));
    auto* classes = page->findChild<CustomDropdown*>(QStringLiteral("classFilter"));
    // Focus starts on Export, the first stop in the expected order.
    exportButton->setFocus();
    QList<QWidget*> reached;
    // Eight Tab presses, recording the widget that holds focus after each.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    const auto at = [&](QWidget* widget) { return reached.indexOf(widget); };
    // The index of the first stop that is the class dropdown or one of its children, or
    // reached.size() when Tab never reaches it.
    const qsizetype classStop = std::find_if(reached.cbegin(), reached.cend(),
                                             [&](QWidget* w) { return w == classes || classes->isAncestorOf(w); }) -
                                reached.cbegin();
    QVERIFY(classStop < reached.size());
    QVERIFY(at(apply) > classStop);
    QCOMPARE(at(clear), at(apply) + 1);
    QCOMPARE(at(page->table()), at(clear) + 1);
    // The stop after the table is another widget, so Tab leaves the table rather than stepping
    // through its cells.
    QVERIFY(reached.at(at(page->table()) + 1) != page->table());
}

// QTEST_MAIN creates the application object and runs the slots above. Because the Q_OBJECT class
// lives in this .cpp file, the generated moc file is included below.
QTEST_MAIN(TestReportPages)
#include "tst_report_pages.moc"
