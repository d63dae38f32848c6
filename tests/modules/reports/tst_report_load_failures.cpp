#include "modules/reports/screens/reports_main_screen.h"
#include "modules/reports/screens/standalone_report_page.h"
#include "modules/reports/widgets/report_frame.h"
#include "modules/reports/widgets/report_table.h"

#include "modules/home/screens/home_screen.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/fees_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/report_tab_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/queued_work.h"

#include <QDir>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::fees_seed;

namespace {

// Where a report stands: a page of the sidebar (its home-page index) or a tab of the reports page.
enum class Place { Page, Tab };

const QString kUnreadable = QStringLiteral("UPDATE fees_collections SET paid_amount = 'abc' WHERE id = ?");
const QString kReason = QStringLiteral("Column paid_amount holds \"abc\", which is not a number");

// Asha and Bela in class 5 owe Tuition for April to June; they paid three times today (the
// third is the one whose amount the tests make unreadable).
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
    return addPayment(db, {bela, master, QStringLiteral("RCP003_CAT5"), 100.0, 0, 0, today});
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

private:
    void start();
    // The report at `place` and `index` once its first load has ended.
    ReportFrame* open(Place place, int index);
    // Presses the report's load button and waits for the load.
    void reload(ReportFrame* report, const QString& button);

    std::unique_ptr<ShellFixture> m_shell;
    qint64 m_unreadable = 0;
};

void TestReportLoadFailures::start()
{
    m_shell = std::make_unique<ShellFixture>([this](DatabaseHelper& db) { m_unreadable = seedSchool(db); });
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

    const QString apply = QStringLiteral("applyFiltersButton");
    QTest::newRow("due fees page") << Place::Page << 60 << apply << MessageKind::Plain
                                   << QStringLiteral("No due fees found");
    QTest::newRow("daily page") << Place::Page << 61 << apply << MessageKind::Plain
                                << QStringLiteral("No fee collections found for selected date");
    QTest::newRow("monthly page") << Place::Page << 62 << apply << MessageKind::Plain
                                  << QStringLiteral("No collections found for December 2026");
    QTest::newRow("due fees tab") << Place::Tab << 0 << apply << MessageKind::Failure
                                  << QStringLiteral("No due fees found!");
    QTest::newRow("daily tab") << Place::Tab << 1 << QStringLiteral("refreshButton") << MessageKind::Failure
                               << QStringLiteral("No fee collections found for 15/12/2026");
    QTest::newRow("monthly tab") << Place::Tab << 2 << apply << MessageKind::Failure
                                 << QStringLiteral("No collections found for December 2026");
    QTest::newRow("fee collection tab") << Place::Tab << 3 << QStringLiteral("generateReportButton")
                                        << MessageKind::Failure
                                        << QStringLiteral("No collections found for the selected period");
}

void TestReportLoadFailures::failedLoadIsToldInPlaceOfTheLines()
{
    QFETCH(Place, place);
    QFETCH(int, index);
    QFETCH(QString, loadButton);
    QFETCH(MessageKind, barKind);
    QFETCH(QString, emptyText);
    start();
    m_shell->data.db().execute(kUnreadable, {m_unreadable});
    ReportFrame* report = open(place, index);
    QVERIFY(report);

    // The first load failed: its reason on the bar and where the lines stand, no "No ... found".
    // (The reports page shows its first tab before any other, which failed as well.)
    QCOMPARE(messagesOf(*m_shell->messenger).last().text, QStringLiteral("Error loading report: ") + kReason);
    QCOMPARE(messagesOf(*m_shell->messenger).last().kind, barKind);
    QCOMPARE(report->tableModel()->rowCount(), 0);
    QVERIFY(!report->isEmptyStateShown());
    QVERIFY(report->isLoadFailureShown());
    QVERIFY(report->loadFailureState()->isVisible());
    QCOMPARE(report->loadFailureState()->text(), QStringLiteral("Could not load the report: ") + kReason);
    QCOMPARE(report->table()->overlay(), report->loadFailureState());

    // The failure stays once the bar has gone, and again after a load that fails the same way.
    reload(report, loadButton);
    QVERIFY(report->isLoadFailureShown());
    QCOMPARE(report->emptyState()->text(), emptyText);

    auto* exportButton = report->findChild<CustomButton*>(QStringLiteral("exportExcelButton"));
    QVERIFY(exportButton);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    if (place == Place::Page) {
        QCOMPARE(messagesOf(*m_shell->messenger).last().text, QStringLiteral("Could not load the report: ") + kReason);
        QCOMPARE(messagesOf(*m_shell->messenger).last().kind, MessageKind::Failure);
        QVERIFY(m_shell->fileDialogs.requests().isEmpty());
    } else {
        // The tabs write no workbook at all.
        QCOMPARE(messagesOf(*m_shell->messenger).last().text,
                 QStringLiteral("Excel export functionality to be implemented"));
    }

    // Once the amount reads, a load succeeds and the report shows as before.
    m_shell->data.db().execute(QStringLiteral("UPDATE fees_collections SET paid_amount = 100 WHERE id = ?"),
                               {m_unreadable});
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

    // The lines of the last good load stay, as a failed load leaves them; the export refuses
    // them, since they may belong to other filters than the workbook would name.
    QCOMPARE(report->tableModel()->rowCount(), 3);
    QCOMPARE(report->table()->overlay(), nullptr);
    QTest::mouseClick(report->findChild<CustomButton*>(QStringLiteral("exportExcelButton")), Qt::LeftButton);
    QCOMPARE(messagesOf(*m_shell->messenger).last().text, QStringLiteral("Could not load the report: ") + kReason);
    QVERIFY(m_shell->fileDialogs.requests().isEmpty());
}

QTEST_MAIN(TestReportLoadFailures)
#include "tst_report_load_failures.moc"
