#include "modules/reports/screens/reports_main_screen.h"
#include "modules/reports/screens/standalone_report_page.h"
#include "modules/reports/widgets/report_frame.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"

#include "modules/home/screens/home_screen.h"
#include "shared/providers/academic_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/fees_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/report_tab_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/years_unreadable_at_start.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <memory>
#include <tuple>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::fees_seed;

namespace {

// Where a report stands: a page of the sidebar (its home-page index) or a tab of the reports page.
enum class Place { Page, Tab };

const QString kUnreadable = QStringLiteral("UPDATE fees_collections SET paid_amount = 'abc' WHERE id = ?");
const QString kReason = QStringLiteral("Column paid_amount holds \"abc\", which is not a number");
const QString kMended = QStringLiteral("UPDATE fees_collections SET paid_amount = 100 WHERE id = ?");
// The dues of a fee master whose amounts cannot be read would read as paid.
const QString kUnreadableMaster =
    QStringLiteral("UPDATE fees_master SET category_amounts = '{broken' WHERE name = 'Class 5 tuition' AND ? > 0");
const QString kMasterReason =
    QStringLiteral("Fees master \"Class 5 tuition\" cannot be read: category amounts is not valid JSON");
const QString kMasterMended = QStringLiteral(
    "UPDATE fees_master SET category_amounts = '{\"4\":1500.0,\"5\":1500.0,\"6\":1500.0}' WHERE ? > 0");

// Asha and Bela in class 5 owe Tuition for April to June; they paid three times today (the
// third is the one whose amount the tests make unreadable), and Asha once in September.
qint64 seedSchool(DatabaseHelper& db)
{
    const QString stamp = QStringLiteral("2024-04-01T09:00:00.000");
    const qint64 classFive = db.insert(QStringLiteral("classes"), {{QStringLiteral("name"), QStringLiteral("5")},
                                                                   {QStringLiteral("created_at"), stamp},
                                                                   {QStringLiteral("updated_at"), stamp}});
    const qint64 asha = addStudent(db, QStringLiteral("Asha"), QStringLiteral("Iyer"));
    const qint64 bela = addStudent(db, QStringLiteral("Bela"), QStringLiteral("Rao"));
    admit(db, asha, classFive);
    admit(db, bela, classFive);
    const qint64 master = addMaster(db, QStringLiteral("Class 5 tuition"), {{4, 1500.0}, {5, 1500.0}, {6, 1500.0}});
    assign(db, master, classFive);
    const QString today = QStringLiteral("2026-12-15T09:15:00.000");
    addPayment(db, {asha, master, QStringLiteral("RCP001_CAT4"), 500.0, 0, 0, today});
    addPayment(db, {bela, master, QStringLiteral("RCP002_CAT4"), 700.0, 0, 0, today});
    addPayment(db, {asha, master, QStringLiteral("RCP004_CAT6"), 250.0, 0, 0, QStringLiteral("2026-09-10T11:00:00.000")});
    return addPayment(db, {bela, master, QStringLiteral("RCP003_CAT5"), 100.0, 0, 0, today});
}

// The texts the report shows outside its table: its labels and its cards' values, where seen.
QStringList shownTexts(QWidget* report)
{
    QStringList texts;
    for (QLabel* label : report->findChildren<QLabel*>()) {
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

QList<ReportSummaryCard*> shownCards(QWidget* report)
{
    QList<ReportSummaryCard*> cards;
    for (ReportSummaryCard* card : report->findChildren<ReportSummaryCard*>()) {
        if (card->isVisible())
            cards << card;
    }
    return cards;
}

}  // namespace

Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(tessivo::MessageKind)

// A report whose load failed tells the failure where its lines stand, not "No ... found", until
// a load succeeds; the workbook export of a page refuses to write what was not read.
class TestReportLoadFailures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_shell.reset(); }

    void failedLoadIsToldInPlaceOfTheLines_data();
    void failedLoadIsToldInPlaceOfTheLines();
    void failureAfterLinesKeepsThemButRefusesTheExport();
    void failedLoadOfNewChoiceShowsNoFigure_data();
    void failedLoadOfNewChoiceShowsNoFigure();
    void unreadableCategoryFailsTheLines_data();
    void unreadableCategoryFailsTheLines();
    void unreadFilterListFailsTheReport_data();
    void unreadFilterListFailsTheReport();
    void yearsThatCannotBeReadFailEveryReport_data();
    void yearsThatCannotBeReadFailEveryReport();

private:
    // The school, with `damage` done to it before the program starts.
    void start(const QString& damage = {});
    // The report at `place` and `index` once its first load has ended.
    ReportFrame* open(Place place, int index);
    // Presses the report's load button and waits for the load.
    void reload(ReportFrame* report, const QString& button);

    std::unique_ptr<ShellFixture> m_shell;
    qint64 m_unreadable = 0;
};

void TestReportLoadFailures::start(const QString& damage)
{
    m_shell = std::make_unique<ShellFixture>([this, damage](DatabaseHelper& db) {
        m_unreadable = seedSchool(db);
        if (!damage.isEmpty())
            db.execute(damage);
    });
    m_shell->clock.set(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    QVERIFY(runQueuedWork());
}


ReportFrame* TestReportLoadFailures::open(Place place, int index)
{
    if (place == Place::Tab)
        return tabs::openTab<ReportFrame>(*m_shell, index);
    m_shell->home().selectPage(index);
    auto* page = qobject_cast<ReportFrame*>(m_shell->home().currentPage());
    if (!page)
        return nullptr;
    QSignalSpy loaded(page, SIGNAL(reportLoaded()));
    return loaded.wait(5000) ? page : nullptr;
}

void TestReportLoadFailures::reload(ReportFrame* report, const QString& button)
{
    QSignalSpy loaded(report, SIGNAL(reportLoaded()));
    QTest::mouseClick(report->findChild<CustomButton*>(button), Qt::LeftButton);
    QCOMPARE(loaded.count(), 1);
}

void TestReportLoadFailures::failedLoadIsToldInPlaceOfTheLines_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("loadButton");
    QTest::addColumn<MessageKind>("barKind");
    QTest::addColumn<QString>("emptyText");
    // What makes the load fail, its reason, and what mends it.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("mend");

    const QString apply = QStringLiteral("applyFiltersButton");
    QTest::newRow("due fees page") << Place::Page << 60 << apply << MessageKind::Failure
                                   << QStringLiteral("No due fees found")
        << kUnreadable << kReason << kMended;
    QTest::newRow("due fees page, a fee master unreadable")
        << Place::Page << 60 << apply << MessageKind::Failure << QStringLiteral("No due fees found")
        << kUnreadableMaster << kMasterReason << kMasterMended;
    QTest::newRow("due fees tab, a fee master unreadable")
        << Place::Tab << 0 << apply << MessageKind::Failure << QStringLiteral("No due fees found!")
        << kUnreadableMaster << kMasterReason << kMasterMended;
    QTest::newRow("daily page") << Place::Page << 61 << apply << MessageKind::Failure
                                << QStringLiteral("No fee collections found for selected date")
        << kUnreadable << kReason << kMended;
    QTest::newRow("monthly page") << Place::Page << 62 << apply << MessageKind::Failure
                                  << QStringLiteral("No collections found for December 2026")
        << kUnreadable << kReason << kMended;
    QTest::newRow("due fees tab") << Place::Tab << 0 << apply << MessageKind::Failure
                                  << QStringLiteral("No due fees found!")
        << kUnreadable << kReason << kMended;
    QTest::newRow("daily tab") << Place::Tab << 1 << QStringLiteral("refreshButton") << MessageKind::Failure
                               << QStringLiteral("No fee collections found for 15/12/2026")
        << kUnreadable << kReason << kMended;
    QTest::newRow("monthly tab") << Place::Tab << 2 << apply << MessageKind::Failure
                                 << QStringLiteral("No collections found for December 2026")
        << kUnreadable << kReason << kMended;
    QTest::newRow("fee collection tab") << Place::Tab << 3 << QStringLiteral("generateReportButton")
                                        << MessageKind::Failure
                                        << QStringLiteral("No collections found for the selected period")
        << kUnreadable << kReason << kMended;
}

void TestReportLoadFailures::failedLoadIsToldInPlaceOfTheLines()
{
    QFETCH(Place, place);
    QFETCH(int, index);
    QFETCH(QString, loadButton);
    QFETCH(MessageKind, barKind);
    QFETCH(QString, emptyText);
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QFETCH(QString, mend);
    start();
    m_shell->data.db().execute(damage, {m_unreadable});
    ReportFrame* report = open(place, index);
    QVERIFY(report);

    // The first load failed: its reason on the bar and where the lines stand, no "No ... found".
    // (The reports page shows its first tab before any other, which failed as well.)
    QCOMPARE(messagesOf(*m_shell->messenger).last().text, QStringLiteral("Error loading report: ") + reason);
    QCOMPARE(messagesOf(*m_shell->messenger).last().kind, barKind);
    QCOMPARE(report->tableModel()->rowCount(), 0);
    QVERIFY(!report->isEmptyStateShown());
    QVERIFY(report->isLoadFailureShown());
    QVERIFY(report->loadFailureState()->isVisible());
    QCOMPARE(report->loadFailureState()->text(), QStringLiteral("Could not load the report: ") + reason);
    QCOMPARE(report->table()->overlay(), report->loadFailureState());

    // The failure stays once the bar has gone, and again after a load that fails the same way.
    reload(report, loadButton);
    QVERIFY(report->isLoadFailureShown());
    QCOMPARE(report->emptyState()->text(), emptyText);

    auto* exportButton = report->findChild<CustomButton*>(QStringLiteral("exportExcelButton"));
    QVERIFY(exportButton);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    if (place == Place::Page) {
        QCOMPARE(messagesOf(*m_shell->messenger).last().text, QStringLiteral("Could not load the report: ") + reason);
        QCOMPARE(messagesOf(*m_shell->messenger).last().kind, MessageKind::Failure);
        QVERIFY(m_shell->fileDialogs.requests().isEmpty());
    } else {
        // The tabs write no workbook at all.
        QCOMPARE(messagesOf(*m_shell->messenger).last().text,
                 QStringLiteral("Excel export functionality to be implemented"));
    }

    // Once the amount reads, a load succeeds and the report shows as before.
    m_shell->data.db().execute(mend, {m_unreadable});
    reload(report, loadButton);
    QVERIFY(report->tableModel()->rowCount() > 0);
    QVERIFY(!report->isLoadFailureShown());
    QVERIFY(!report->loadFailureState()->isVisible());
    QVERIFY(!report->loadFailure());
    QVERIFY(report->table()->overlay() == nullptr);
    if (place == Place::Page) {
        const QString path = QDir(m_shell->paths.documentsDir()).filePath(QStringLiteral("report.xlsx"));
        m_shell->fileDialogs.answerSaveFile(path);
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QCOMPARE(m_shell->fileDialogs.requests().size(), 1);
        QCOMPARE(messagesOf(*m_shell->messenger).last().text,
                 QStringLiteral("Report exported successfully to: ") + path);
    }

    // A successful load without lines shows the report's own display for none again.
    m_shell->data.db().execute(QStringLiteral("DELETE FROM fees_collections"));
    m_shell->data.db().execute(QStringLiteral("DELETE FROM fees_assignments"));
    reload(report, loadButton);
    QCOMPARE(report->tableModel()->rowCount(), 0);
    QVERIFY(report->isEmptyStateShown());
    QCOMPARE(report->emptyState()->text(), emptyText);
}

void TestReportLoadFailures::failureAfterLinesKeepsThemButRefusesTheExport()
{
    start();
    auto* report = qobject_cast<StandaloneReportPage*>(open(Place::Page, 62));
    QVERIFY(report);
    QCOMPARE(report->tableModel()->rowCount(), 3);
    m_shell->data.db().execute(kUnreadable, {m_unreadable});
    reload(report, QStringLiteral("applyFiltersButton"));

    // The lines of the last good load are not shown under a load that failed, and the export
    // refuses them, since they may belong to other filters than the workbook would name.
    QCOMPARE(report->tableModel()->rowCount(), 0);
    QVERIFY(report->isLoadFailureShown());
    QTest::mouseClick(report->findChild<CustomButton*>(QStringLiteral("exportExcelButton")), Qt::LeftButton);
    QCOMPARE(messagesOf(*m_shell->messenger).last().text, QStringLiteral("Could not load the report: ") + kReason);
    QVERIFY(m_shell->fileDialogs.requests().isEmpty());
}

void TestReportLoadFailures::unreadableCategoryFailsTheLines_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("loadButton");

    const QString apply = QStringLiteral("applyFiltersButton");
    QTest::newRow("due fees page") << Place::Page << 60 << apply;
    QTest::newRow("daily page") << Place::Page << 61 << apply;
    QTest::newRow("monthly page") << Place::Page << 62 << apply;
    QTest::newRow("monthly tab") << Place::Tab << 2 << apply;
}

void TestReportLoadFailures::unreadableCategoryFailsTheLines()
{
    QFETCH(Place, place);
    QFETCH(int, index);
    QFETCH(QString, loadButton);
    // The program starts on a file whose category April cannot be read: the store holds no
    // categories, and every line would be named "Unknown Category".
    const QString damage = QStringLiteral("UPDATE fees_categories SET created_at = 'not a date' WHERE name = 'April'");
    start(damage);
    ReportFrame* report = open(place, index);
    QVERIFY(report);

    const QString reason =
        QStringLiteral("Fees category \"April\" cannot be read: Column created_at holds \"not a date\", which is not a date");
    QVERIFY(report->isLoadFailureShown());
    QCOMPARE(report->tableModel()->rowCount(), 0);
    QCOMPARE(report->loadFailureState()->text(), QStringLiteral("Could not load the report: ") + reason);

    // Once the category reads, the lines carry its name.
    m_shell->data.db().execute(QStringLiteral("UPDATE fees_categories SET created_at = '2024-04-01T09:00:00.000'"));
    reload(report, loadButton);
    QVERIFY(!report->isLoadFailureShown());
    QAbstractItemModel* model = report->tableModel();
    QVERIFY(model->rowCount() > 0);
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            QVERIFY(model->index(row, column).data().toString() != QLatin1String("Unknown Category"));
    }
}

void TestReportLoadFailures::unreadFilterListFailsTheReport_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("lines");
    // The row made unreadable before the program starts and its mending, or none for another
    // program's lock held from before the report opens until after its failure.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("mend");

    const QString notADate = QStringLiteral("Column created_at holds \"not a date\", which is not a date");
    const QString stamp = QStringLiteral("'2024-04-01T09:00:00.000'");
    struct List {
        const char* name;
        QString damage;
        QString reason;
        QString mend;
    };
    const List classes{"a class unreadable",
                       QStringLiteral("UPDATE classes SET created_at = 'not a date' WHERE name = '5'"),
                       QStringLiteral("Class \"5\" cannot be read: ") + notADate,
                       QStringLiteral("UPDATE classes SET created_at = %1 WHERE name = '5'").arg(stamp)};
    const List types{"a fee type unreadable",
                     QStringLiteral("UPDATE fees_types SET created_at = 'not a date' WHERE name = 'Tuition Fees'"),
                     QStringLiteral("Fees type \"Tuition Fees\" cannot be read: ") + notADate,
                     QStringLiteral("UPDATE fees_types SET created_at = %1 WHERE name = 'Tuition Fees'").arg(stamp)};
    const List categories{
        "a category unreadable",
        QStringLiteral("UPDATE fees_categories SET created_at = 'not a date' WHERE name = 'April'"),
        QStringLiteral("Fees category \"April\" cannot be read: ") + notADate,
        QStringLiteral("UPDATE fees_categories SET created_at = %1 WHERE name = 'April'").arg(stamp)};
    const List lock{"under a lock", QString(), QStringLiteral("database is locked"), QString()};

    struct Report {
        const char* name;
        Place place;
        int index;
        int lines;
        QList<List> lists;
    };
    // Each report with the lists it reads; the categories the due tab reads as a list, the
    // other reports with their lines (unreadableCategoryFailsTheLines).
    const QList<Report> reports{{"due fees page", Place::Page, 60, 6, {classes, types}},
                                {"daily page", Place::Page, 61, 3, {classes, types}},
                                {"monthly page", Place::Page, 62, 3, {classes, types}},
                                {"due fees tab", Place::Tab, 0, 6, {types, categories, classes}},
                                {"daily tab", Place::Tab, 1, 3, {types, classes}},
                                {"monthly tab", Place::Tab, 2, 3, {types, classes}},
                                {"fee collection tab", Place::Tab, 3, 3, {types, classes}}};
    for (const Report& report : reports) {
        for (const List& list : report.lists + QList<List>{lock}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(report.name, list.name)))
                << report.place << report.index << report.lines << list.damage << list.reason << list.mend;
        }
    }
}

// A filter list is read with the report's lines: while it cannot be read the report shows its
// failure, no lines, no drop-down offering "All ..." alone as the school's list, and no export;
// "Try again" once it reads fills the lists and the lines.
void TestReportLoadFailures::unreadFilterListFailsTheReport()
{
    QFETCH(Place, place);
    QFETCH(int, index);
    QFETCH(int, lines);
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QFETCH(QString, mend);
    start(damage);
    // The wait for the lock on its own clock, so it ends at once.
    const WaitClock waits(m_shell->data.db());
    std::unique_ptr<HeldLock> lock;
    if (damage.isEmpty()) {
        lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
        QVERIFY(lock->isHeld());
    }
    ReportFrame* report = open(place, index);
    QVERIFY(report);

    QVERIFY(report->isLoadFailureShown());
    QVERIFY(!messagesOf(*m_shell->messenger).isEmpty());
    QCOMPARE(messagesOf(*m_shell->messenger).last().text, QStringLiteral("Error loading report: ") + reason);
    QVERIFY(report->loadFailureState()->isVisible());
    QCOMPARE(report->loadFailureState()->text(), QStringLiteral("Could not load the report: ") + reason);
    CustomButton* tryAgain = report->loadFailureState()->button();
    QVERIFY(tryAgain->isVisible());
    QCOMPARE(report->tableModel()->rowCount(), 0);
    QVERIFY(shownCards(report).isEmpty());
    const QList<CustomDropdown*> filters{report->findChild<CustomDropdown*>(QStringLiteral("classFilter")),
                                         report->findChild<CustomDropdown*>(QStringLiteral("feeTypeFilter"))};
    for (CustomDropdown* filter : filters) {
        QVERIFY(filter);
        const QList<DropdownEntry>& items = filter->items();
        const bool allAlone = items.size() == 1 && !items.first().value.isValid();
        QVERIFY2(!allAlone, qPrintable(filter->objectName()));
        // A drop-down with no list of the school's records cannot be opened.
        QVERIFY2(items.size() > 1 || !filter->isEnabled(), qPrintable(filter->objectName()));
    }

    auto* exportButton = report->findChild<CustomButton*>(QStringLiteral("exportExcelButton"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(messagesOf(*m_shell->messenger).last().text,
             place == Place::Page ? QStringLiteral("Could not load the report: ") + reason
                                  : QStringLiteral("Excel export functionality to be implemented"));
    QVERIFY(m_shell->fileDialogs.requests().isEmpty());

    if (lock)
        lock.reset();
    else
        m_shell->data.db().execute(mend);
    QSignalSpy loaded(report, SIGNAL(reportLoaded()));
    QTest::mouseClick(tryAgain, Qt::LeftButton);
    QVERIFY(loaded.wait(5000));
    QVERIFY(runQueuedWork());
    QVERIFY(!report->loadFailure());
    QVERIFY(!report->isLoadFailureShown());
    QCOMPARE(report->tableModel()->rowCount(), lines);
    const auto texts = [](const CustomDropdown* filter) {
        QStringList shown;
        for (const DropdownEntry& entry : filter->items())
            shown << entry.text;
        return shown;
    };
    QVERIFY(filters.at(0)->isEnabled());
    QVERIFY2(texts(filters.at(0)).contains(QStringLiteral("5")), qPrintable(texts(filters.at(0)).join(", ")));
    QVERIFY(filters.at(1)->isEnabled());
    QVERIFY2(texts(filters.at(1)).contains(QStringLiteral("Tuition Fees")), qPrintable(texts(filters.at(1)).join(", ")));
}

void TestReportLoadFailures::failedLoadOfNewChoiceShowsNoFigure_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("index");
    // The button that loads after the new choice; none on a page, which loads at the choice.
    QTest::addColumn<QString>("loadButton");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("choiceText");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("afterLines");

    const QString apply = QStringLiteral("applyFiltersButton");
    const QString classFilter = QStringLiteral("classFilter");
    const QString five = QStringLiteral("5");
    const QString month = QStringLiteral("monthFilter");
    const QString september = QStringLiteral("September");
    QTest::newRow("due fees page") << Place::Page << 60 << QString() << classFilter << five
                                   << QStringList{"2", "6", "₹7450.00"} << QStringList{"2", "6", "₹7450.00"} << 6;
    QTest::newRow("daily page") << Place::Page << 61 << QString() << classFilter << five
                                << QStringList{"3", "₹1300.00"} << QStringList{"3", "₹1300.00"} << 3;
    QTest::newRow("monthly page") << Place::Page << 62 << QString() << month << september
                                  << QStringList{"3", "₹1300.00"} << QStringList{"1", "₹250.00"} << 1;
    QTest::newRow("due fees tab") << Place::Tab << 0 << apply << classFilter << five
                                  << QStringList{"6", "₹7,450", "₹1,242"} << QStringList{"6", "₹7,450", "₹1,242"} << 6;
    QTest::newRow("daily tab") << Place::Tab << 1 << apply << classFilter << five
                               << QStringList{"₹1,300", "3", "₹433", "09:15 - 09:15"}
                               << QStringList{"₹1,300", "3", "₹433", "09:15 - 09:15"} << 3;
    QTest::newRow("monthly tab") << Place::Tab << 2 << apply << month << september
                                 << QStringList{"₹1,300", "3", "₹433", "December 2026"}
                                 << QStringList{"₹250", "1", "₹250", "September 2026"} << 1;
    QTest::newRow("fee collection tab") << Place::Tab << 3 << QStringLiteral("generateReportButton") << classFilter
                                        << five << QStringList{"₹1,300", "3", "₹433", "01 Dec - 31 Dec"}
                                        << QStringList{"₹1,300", "3", "₹433", "01 Dec - 31 Dec"} << 3;
}

// A load for a new choice that meets another program's lock shows its failure in place of the
// cards, the report's own sections and the lines: no figure of the choice before is shown
// under the new one, none reads as the new choice's, until a load succeeds.
void TestReportLoadFailures::failedLoadOfNewChoiceShowsNoFigure()
{
    QFETCH(Place, place);
    QFETCH(int, index);
    QFETCH(QString, loadButton);
    QFETCH(QString, choice);
    QFETCH(QString, choiceText);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, afterLines);
    start();
    ReportFrame* report = open(place, index);
    QVERIFY(report);
    QVERIFY(report->tableModel()->rowCount() > 0);
    QCOMPARE(tabs::summaries(report, int(before.size())), before);
    QCOMPARE(shownCards(report).size(), before.size());

    // The wait for the lock on its own clock, so it ends at once.
    const WaitClock waits(m_shell->data.db());
    auto lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    QVERIFY(lock->isHeld());
    QSignalSpy loaded(report, SIGNAL(reportLoaded()));
    QVERIFY(tabs::choose(report, choice, choiceText));
    if (!loadButton.isEmpty())
        QTest::mouseClick(report->findChild<CustomButton*>(loadButton), Qt::LeftButton);
    QCOMPARE(loaded.count(), 1);
    QVERIFY(runQueuedWork());

    const QString bar = messagesOf(*m_shell->messenger).last().text;
    const QString lead = QStringLiteral("Error loading report: ");
    QVERIFY2(bar.startsWith(lead) && bar.size() > lead.size(), qPrintable(bar));
    const QString failure = ReportFrame::loadFailureText(bar.mid(lead.size()));
    const auto showsOnlyTheFailure = [&] {
        QVERIFY(report->isLoadFailureShown());
        QVERIFY(report->loadFailureState()->isVisible());
        QCOMPARE(report->loadFailureState()->text(), failure);
        QCOMPARE(report->tableModel()->rowCount(), 0);
        QVERIFY(!report->isEmptyStateShown());
        QVERIFY(shownCards(report).isEmpty());
        // No amount, total, breakdown, class card or hour of any choice anywhere on the report.
        for (const QString& text : shownTexts(report)) {
            QVERIFY2(!text.contains(QStringLiteral("₹")) && !text.contains(QStringLiteral(" Students")) &&
                         !text.contains(QStringLiteral("09:15")),
                     qPrintable(text));
        }
        QVERIFY(!report->findChild<QWidget*>(QStringLiteral("summaryBand"))->isVisible());
    };
    showsOnlyTheFailure();
    if (QTest::currentTestFailed())
        return;

    // Choices and "Clear" that show the loaded lines again without a load keep the failure.
    if (auto* clear = report->findChild<CustomButton*>(QStringLiteral("clearFiltersButton"))) {
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(runQueuedWork());
        showsOnlyTheFailure();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(tabs::choose(report, choice, choiceText));
        showsOnlyTheFailure();
        if (QTest::currentTestFailed())
            return;
    }

    // Once the lock is let go, a load of the new choice shows its figures and lines.
    lock.reset();
    loaded.clear();
    QTest::mouseClick(report->findChild<CustomButton*>(loadButton.isEmpty() ? QStringLiteral("applyFiltersButton")
                                                                            : loadButton),
                      Qt::LeftButton);
    QCOMPARE(loaded.count(), 1);
    QVERIFY(runQueuedWork());
    QVERIFY(!report->isLoadFailureShown());
    QVERIFY(!report->loadFailure());
    QCOMPARE(report->tableModel()->rowCount(), afterLines);
    QCOMPARE(tabs::summaries(report, int(after.size())), after);
    QCOMPARE(shownCards(report).size(), after.size());
    QVERIFY(report->findChild<QWidget*>(QStringLiteral("summaryBand"))->isVisible());
}

void TestReportLoadFailures::yearsThatCannotBeReadFailEveryReport_data()
{
    // A tab of the reports page (0 to 3) or a page of the sidebar (60 to 62), and its lines of
    // the active year 2024-25 (every year's dues would be five).
    QTest::addColumn<int>("report");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("locked");
    const QList<std::tuple<const char*, int, int>> reports{
        {"due fees page", 60, 2}, {"daily page", 61, 1}, {"monthly page", 62, 1},       {"due fees tab", 0, 2},
        {"daily tab", 1, 1},      {"monthly tab", 2, 1}, {"fee collection tab", 3, 1}};
    for (const auto& [name, report, lines] : reports) {
        QTest::newRow(qPrintable(QStringLiteral("%1, a year's start_date unreadable").arg(name)))
            << report << lines << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, another program's lock at start").arg(name)))
            << report << lines << true;
    }
}

// The program starts while its academic years cannot be read, so no year is known: no report
// shows every year's lines (or any) as the year's; the years' failure stands in their place,
// and "Try again" once they read shows the year's lines.
void TestReportLoadFailures::yearsThatCannotBeReadFailEveryReport()
{
    QFETCH(int, report);
    QFETCH(int, lines);
    QFETCH(bool, locked);
    YearsUnreadableAtStart school(locked);
    ShellFixture& shell = school.shell();
    // The day of the one payment.
    shell.clock.set(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
    QVERIFY(runQueuedWork());
    QVERIFY(!shell.services.academic.activeAcademicYear());
    ReportFrame* frame = tabs::openReport(shell, report);
    QVERIFY(frame);
    QVERIFY(runQueuedWork());

    const QString told = QStringLiteral("Error loading academic years: ") + school.reason();
    QVERIFY(frame->isLoadFailureShown());
    QVERIFY(frame->loadFailureState()->isVisible());
    QCOMPARE(frame->loadFailureState()->text(), told);
    CustomButton* tryAgain = frame->loadFailureState()->button();
    QVERIFY(tryAgain->isVisible());
    QVERIFY(school.wasTold(told));
    QCOMPARE(frame->tableModel()->rowCount(), 0);
    QVERIFY(shownCards(frame).isEmpty());
    QTest::mouseClick(frame->findChild<CustomButton*>(QStringLiteral("exportExcelButton")), Qt::LeftButton);
    QVERIFY(shell.fileDialogs.requests().isEmpty());

    QSignalSpy loaded(frame, SIGNAL(reportLoaded()));
    if (locked) {
        // A read of the years that fails again is one read: its notices start no other.
        QSignalSpy notices(&shell.services.academic, &AcademicProvider::changed);
        QTest::mouseClick(tryAgain, Qt::LeftButton);
        QVERIFY(loaded.wait(5000));
        QVERIFY(runQueuedWork());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(notices.count(), 2);
        QVERIFY(frame->isLoadFailureShown());
        QCOMPARE(frame->loadFailureState()->text(), told);
        loaded.clear();
    }

    school.mend();
    QTest::mouseClick(tryAgain, Qt::LeftButton);
    QVERIFY(loaded.wait(5000));
    QVERIFY(runQueuedWork());
    QVERIFY(!frame->loadFailure());
    QVERIFY(!frame->isLoadFailureShown());
    QCOMPARE(frame->tableModel()->rowCount(), lines);
}

QTEST_MAIN(TestReportLoadFailures)
#include "tst_report_load_failures.moc"
