#include "core/database/database_helper.h"
#include "modules/expense/screens/expense_category_screen.h"
#include "modules/expense/screens/expense_screen.h"
#include "modules/expense/widgets/expense_dialog.h"
#include "modules/fees/widgets/fees_master_dialog.h"
#include "modules/fees/screens/fees_category_screen.h"
#include "modules/fees/screens/fees_type_screen.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/screens/school_information_screen.h"
#include "modules/home/widgets/dashboard_card.h"
#include "modules/fees/screens/fees_master_screen.h"
#include "modules/reports/widgets/report_frame.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "shared/widgets/named_record_card.h"
#include "shared/widgets/notice_box.h"
#include "modules/reports/screens/daily_fee_report_screen_standalone.h"
#include "modules/reports/screens/due_fees_report_screen_standalone.h"
#include "modules/reports/screens/monthly_fees_collection_report_screen_standalone.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/focus_mark.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/page_ways.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/db_dump.h"
#include "support/gui/message_time.h"
#include "support/dashboard_seed.h"
#include "support/payroll_seed.h"
#include "support/fees_seed.h"
#include "modules/payroll/screens/staff_screen.h"
#include "modules/fees/screens/fees_collection_screen.h"
#include "modules/fees/widgets/assign_to_class_dialog.h"
#include "modules/admission/screens/admission_list_screen.h"
#include "modules/reports/screens/reports_main_screen.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/dialog_host.h"
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTabBar>
#include "support/queued_work.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

bool showsText(QWidget* page, const QString& text)
{
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == text)
            return true;
    }
    return false;
}

// Whether `widget` would be seen were its window shown: the test pages need not be painted.
bool seen(const QWidget* widget, const QWidget* page)
{
    return widget->isVisibleTo(page->window());
}

// What a page shows that would read as a fact of the school although a read failed: a display
// of "none", an "In Use" badge, a tick, a figure of the dashboard, a report without its
// failure. Empty when nothing does.
QStringList factsShown(QWidget* page, const QStringList& failedFigures, bool allFiguresFailed)
{
    QStringList facts;
    for (const EmptyState* empty : page->findChildren<EmptyState*>()) {
        if (empty->objectName() != QStringLiteral("loadFailure") && seen(empty, page))
            facts << QStringLiteral("empty state \"%1\"").arg(empty->text());
    }
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        // The promotion's "Select class and section ..." asks for a choice the lists cannot offer.
        if (seen(label, page) && (label->objectName() == QStringLiteral("emptyHistory") ||
                                  label->objectName() == QStringLiteral("placeholderText") ||
                                  label->text() == QStringLiteral("In Use")))
            facts << QStringLiteral("\"%1\"").arg(label->text());
    }
    for (const NamedRecordCard* card : page->findChildren<NamedRecordCard*>()) {
        if (seen(card, page) && card->isInUse())
            facts << QStringLiteral("card \"%1\" in use").arg(card->name());
    }
    for (const QCheckBox* box : page->findChildren<QCheckBox*>()) {
        if (seen(box, page) && box->isChecked())
            facts << QStringLiteral("tick \"%1\"").arg(box->text());
    }
    for (const DashboardCard* card : page->findChildren<DashboardCard*>()) {
        const bool failed = allFiguresFailed || failedFigures.contains(card->objectName());
        if (failed && (card->value() != kFailedFigure || card->failure().isEmpty()))
            facts << QStringLiteral("figure %1 = %2").arg(card->title(), card->value());
    }
    for (const ReportFrame* report : page->findChildren<ReportFrame*>()) {
        if (seen(report, page) && !(report->loadFailure() && report->isLoadFailureShown()))
            facts << QStringLiteral("report %1 without its failure").arg(report->objectName());
        for (const ReportSummaryCard* card : report->findChildren<ReportSummaryCard*>()) {
            if (seen(card, page))
                facts << QStringLiteral("report %1 shows a summary card").arg(report->objectName());
        }
    }
    return facts;
}

// Whether the failure stands in the page: its display in place of the records, or the notice
// of rows that could not be read.
bool failureShownInPlace(QWidget* page)
{
    for (const EmptyState* failure : page->findChildren<EmptyState*>(QStringLiteral("loadFailure"))) {
        if (seen(failure, page) && !failure->text().isEmpty())
            return true;
    }
    for (const NoticeBox* notice : page->findChildren<NoticeBox*>(QStringLiteral("unreadableMasters"))) {
        if (seen(notice, page))
            return true;
    }
    for (const ReportFrame* report : page->findChildren<ReportFrame*>()) {
        if (seen(report, page) && report->isLoadFailureShown())
            return true;
    }
    for (const DashboardCard* card : page->findChildren<DashboardCard*>()) {
        if (!card->failure().isEmpty())
            return true;
    }
    return false;
}

// What still says a read or a check failed: a failure in place, a badge "Check failed", the
// line over the cards that stand. Empty when nothing does.
QStringList failuresLeft(QWidget* page)
{
    QStringList left;
    if (failureShownInPlace(page))
        left << QStringLiteral("a failure in place");
    for (const NamedRecordCard* card : page->findChildren<NamedRecordCard*>()) {
        if (seen(card, page) && card->isUseCheckFailed())
            left << QStringLiteral("card \"%1\" check failed").arg(card->name());
    }
    for (const StandingFailure* standing : page->findChildren<StandingFailure*>()) {
        if (seen(standing, page))
            left << QStringLiteral("\"%1\" over the cards").arg(standing->text());
    }
    return left;
}

// The "Try again" the page shows, if any.
CustomButton* tryAgainShown(QWidget* page)
{
    for (CustomButton* button : page->findChildren<CustomButton*>(QStringLiteral("tryAgainButton"))) {
        if (seen(button, page))
            return button;
    }
    return nullptr;
}

}  // namespace

namespace {

// What a row of the sweep probes: a page, or what that page opens as its buttons and card menus
// do (a dialog, a page pushed over it), given the page shown.
struct Opening {
    Way page;
    std::function<QWidget*(QWidget* page, ShellFixture& shell)> from;
    // How what `from` opened is left again, when not as a dialog is closed or a page popped.
    std::function<void(QWidget* page)> away;
};

Opening onPage(const Way& way)
{
    return {way, {}, {}};
}

Opening from(const Way& way, std::function<QWidget*(QWidget* page, ShellFixture& shell)> open)
{
    return {way, std::move(open), {}};
}

// A tab of the reports page other than the first, chosen as its tab is; left for the first.
Opening reportsTab(int index)
{
    return {home(6),
            [index](QWidget* page, ShellFixture&) {
                auto* reports = static_cast<ReportsMainScreen*>(page);
                reports->tabBar()->setCurrentIndex(index);
                return reports->currentTabPage();
            },
            [](QWidget* page) { static_cast<ReportsMainScreen*>(page)->tabBar()->setCurrentIndex(0); }};
}

// Whether `root` shows `text` where it is read: a label, a button, a field, a drop-down's
// entry, a list's row, a dashboard figure.
bool showsContent(QWidget* root, const QString& text)
{
    if (showsText(root, text))
        return true;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (seen(label, root) && label->text().contains(text))
            return true;
    }
    for (const QLineEdit* field : root->findChildren<QLineEdit*>()) {
        if (seen(field, root) && field->text() == text)
            return true;
    }
    for (const CustomDropdown* dropdown : root->findChildren<CustomDropdown*>()) {
        if (seen(dropdown, root) && entryTexts(dropdown).contains(text))
            return true;
    }
    for (const QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!seen(view, root) || !model)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                if (model->index(row, column).data().toString().contains(text))
                    return true;
            }
        }
    }
    for (const DashboardCard* card : root->findChildren<DashboardCard*>()) {
        if (seen(card, root) && card->value() == text)
            return true;
    }
    for (const NamedRecordCard* card : root->findChildren<NamedRecordCard*>()) {
        if (seen(card, root) && card->name() == text)
            return true;
    }
    return false;
}

// The line over what stays, if one is shown.
bool standingFailureShown(QWidget* root)
{
    for (const StandingFailure* standing : root->findChildren<StandingFailure*>()) {
        if (seen(standing, root) && !standing->text().isEmpty())
            return true;
    }
    return false;
}

// The words of every failure `root` shows: in place of its records, over what stands, on a figure.
QStringList failureWords(QWidget* root)
{
    QStringList words;
    for (const EmptyState* failure : root->findChildren<EmptyState*>(QStringLiteral("loadFailure"))) {
        if (seen(failure, root))
            words << failure->text();
    }
    for (const NoticeBox* notice : root->findChildren<NoticeBox*>(QStringLiteral("unreadableMasters"))) {
        if (seen(notice, root))
            words << notice->text();
    }
    for (const ReportFrame* report : root->findChildren<ReportFrame*>()) {
        if (seen(report, root) && report->isLoadFailureShown() && report->loadFailure())
            words << *report->loadFailure();
    }
    for (const DashboardCard* card : root->findChildren<DashboardCard*>()) {
        if (!card->failure().isEmpty())
            words << card->failure();
    }
    for (const StandingFailure* standing : root->findChildren<StandingFailure*>()) {
        if (seen(standing, root))
            words << standing->text();
    }
    return words;
}

// What reads as "none" beside a failure: a "No ... found" display, a placeholder, "Not Set", a
// drop-down that offers nothing or only its "All ..." entry. Empty when nothing does.
QStringList noneShown(QWidget* root)
{
    QStringList none;
    for (const EmptyState* empty : root->findChildren<EmptyState*>()) {
        if (empty->objectName() != QStringLiteral("loadFailure") && seen(empty, root))
            none << QStringLiteral("empty state \"%1\"").arg(empty->text());
    }
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (seen(label, root) &&
            (label->objectName() == QStringLiteral("emptyHistory") ||
             label->objectName() == QStringLiteral("placeholderText") || text.contains(QStringLiteral("Not Set")) ||
             (text.startsWith(QStringLiteral("No ")) && text.endsWith(QStringLiteral(" found")))))
            none << QStringLiteral("\"%1\"").arg(text);
    }
    for (const CustomDropdown* dropdown : root->findChildren<CustomDropdown*>()) {
        if (!seen(dropdown, root))
            continue;
        const QStringList entries = entryTexts(dropdown);
        const bool onlyAll = std::all_of(entries.cbegin(), entries.cend(), [](const QString& entry) {
            return entry.startsWith(QStringLiteral("All "));
        });
        // An empty list waiting, disabled, for another choice says nothing of the school.
        if (entries.isEmpty() ? dropdown->comboBox()->isEnabled() : onlyAll)
            none << QStringLiteral("drop-down %1 offering %2")
                        .arg(dropdown->objectName(),
                             entries.isEmpty() ? QStringLiteral("nothing") : entries.join(QStringLiteral(", ")));
    }
    return none;
}

// The buttons of a page or dialog that write or collect.
const QStringList kWritingActions{QStringLiteral("saveButton"),    QStringLiteral("collectPaymentButton"),
                                  QStringLiteral("promoteButton"), QStringLiteral("generateButton"),
                                  QStringLiteral("updateButton"),  QStringLiteral("confirmButton"),
                                  QStringLiteral("assignButton"),  QStringLiteral("applyButton")};

QList<QAbstractButton*> writingActions(QWidget* root)
{
    QList<QAbstractButton*> actions;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (kWritingActions.contains(button->objectName()))
            actions << button;
    }
    return actions;
}

QStringList objectNames(const QList<QAbstractButton*>& buttons)
{
    QStringList names;
    for (const QAbstractButton* button : buttons)
        names << button->objectName();
    return names;
}

}  // namespace

Q_DECLARE_METATYPE(Opening)

// A list page whose first load fails tells the reason on the red bar and where its records
// stand, never the display of a school without records ("No ... found" and its add button).
class TestListLoadFailures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_shell.reset(); }

    void failedFirstLoadTellsItsReason_data();
    void failedFirstLoadTellsItsReason();
    void loadAfterTheFailureShowsTheEmptyStateAgain();
    void openingUnderALockWaitsOnce_data();
    void openingUnderALockWaitsOnce();
    void tryAgainIsMarkedAndFitsTheSmallWindow_data();
    void tryAgainIsMarkedAndFitsTheSmallWindow();
    void oneUnreadableRowShowsNoFact_data();
    void oneUnreadableRowShowsNoFact();
    void failureStaysUntilTryAgain_data();
    void failureStaysUntilTryAgain();

private:
    QWidget* open(const Way& way);
    QWidget* reach(const Opening& opening);
    void leave(const Opening& opening, QWidget* probed);
    int count(const QString& text) const;
    int countOf(MessageKind kind) const;
    // Presses each of `probed`'s saves and collects (a click, Enter) while its failure stands:
    // what it did, or would have done, that acts on what the failed read left; empty when none.
    QStringList actionsTaken(QWidget* probed);
    // Every failure on the bar is told once, and at least one is told.
    void verifyFailureToldOnce() const;

    std::unique_ptr<ShellFixture> m_shell;
};

QWidget* TestListLoadFailures::open(const Way& way)
{
    return openPage(*m_shell, way);
}

int TestListLoadFailures::count(const QString& text) const
{
    int found = 0;
    for (const Message& message : messagesOf(*m_shell->messenger))
        found += message.text == text ? 1 : 0;
    return found;
}

int TestListLoadFailures::countOf(MessageKind kind) const
{
    int found = 0;
    for (const Message& message : messagesOf(*m_shell->messenger))
        found += message.kind == kind ? 1 : 0;
    return found;
}

QStringList TestListLoadFailures::actionsTaken(QWidget* probed)
{
    QStringList taken;
    const QString file = m_shell->paths.databaseFile();
    const QStringList before = dumpRows(file);
    const int successes = countOf(MessageKind::Success);
    QList<QPointer<QAbstractButton>> actions;
    for (QAbstractButton* button : writingActions(probed)) {
        actions << button;
        if (button->isEnabled())
            taken << QStringLiteral("%1 \"%2\" is offered").arg(button->objectName(), button->text());
    }
    for (const QPointer<QAbstractButton>& button : std::as_const(actions)) {
        if (button && seen(button, probed))
            m_shell->click(button);
        if (!runQueuedWork(4))
            taken << QStringLiteral("a click on %1 did not end").arg(button ? button->objectName() : QString());
        if (button)
            QTest::keyClick(button, Qt::Key_Return);
        if (!runQueuedWork(4))
            taken << QStringLiteral("Enter on %1 did not end").arg(button ? button->objectName() : QString());
    }
    const QStringList after = dumpRows(file);
    if (after != before) {
        QStringList written;
        for (const QString& row : after) {
            if (!before.contains(row))
                written << row;
        }
        taken << QStringLiteral("the file changed: %1").arg(written.join(QStringLiteral("; ")));
    }
    if (countOf(MessageKind::Success) != successes)
        taken << QStringLiteral("a success was said: ") + messagesOf(*m_shell->messenger).last().text;
    return taken;
}

void TestListLoadFailures::verifyFailureToldOnce() const
{
    QStringList failures;
    for (const Message& message : messagesOf(*m_shell->messenger)) {
        // The report pages tell theirs on the plain bar.
        if (message.kind == MessageKind::Failure || message.text.startsWith(QStringLiteral("Error "))) {
            QVERIFY2(!failures.contains(message.text), qPrintable(message.text));
            failures << message.text;
        }
    }
    QStringList all;
    for (const Message& message : messagesOf(*m_shell->messenger))
        all << message.text + QStringLiteral(" (") + messageKindName(message.kind) + QStringLiteral(")");
    QVERIFY2(!failures.isEmpty(), qPrintable(all.join(QStringLiteral("; "))));
}

void TestListLoadFailures::failedFirstLoadTellsItsReason_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("table");
    // Dropped before the program starts, so that no earlier load holds its records.
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("barText");
    QTest::addColumn<QStringList>("emptyTexts");

    QTest::newRow("academic years")
        << home(2) << "academic_years" << true << "Error loading academic years: no such table: academic_years"
        << QStringList{"No academic years found", "Add First Academic Year"};
    QTest::newRow("classes") << route("/classes") << "classes" << false
                             << "Error loading classes: no such table: classes"
                             << QStringList{"No classes found", "Add First Class"};
    QTest::newRow("sections") << route("/sections") << "sections" << false
                              << "Error loading sections: no such table: sections"
                              << QStringList{"No sections found", "Add First Section"};
    QTest::newRow("fee types") << pushed<FeesTypeScreen>() << "fees_types" << false
                               << "Error loading fees types: no such table: fees_types"
                               << QStringList{"No fees types found", "Add First Fees Type"};
    QTest::newRow("fee categories") << pushed<FeesCategoryScreen>() << "fees_categories" << false
                                    << "Error loading fees categories: no such table: fees_categories"
                                    << QStringList{"No fees categories found", "Add First Category"};
    QTest::newRow("expense categories") << route("/expense-categories") << "expense_categories" << false
                                        << "Error loading expense categories: no such table: expense_categories"
                                        << QStringList{"No categories found", "Add First Category"};
    QTest::newRow("fee masters") << route("/fees-master") << "fees_master" << false
                                 << "Error loading fees masters: no such table: fees_master"
                                 << QStringList{"No fees master configurations found", "Add First Configuration"};
    QTest::newRow("staff") << home(4) << "staff" << false << "Error loading staff: no such table: staff"
                           << QStringList{"No staff members found", "Add First Staff Member"};
    QTest::newRow("expenses") << home(5) << "expenses" << false << "Error loading expenses: no such table: expenses"
                              << QStringList{"No expenses found", "Add First Expense"};
    QTest::newRow("admissions") << home(1) << "student_admissions" << false
                                << "Error loading data: Database is not fully initialized. Please restart the app."
                                << QStringList{"No students found", "Add First Student"};
    QTest::newRow("payrolls") << route("/payroll-generation") << "payroll" << false
                              << "Error loading payroll data: no such table: payroll"
                              << QStringList{"No payroll data for the selected filters"};
    QTest::newRow("promotion") << route("/student-promotion") << "classes" << false
                               << "Error loading classes: no such table: classes"
                               << QStringList{"Select class and section to load eligible students"};
}

void TestListLoadFailures::failedFirstLoadTellsItsReason()
{
    QFETCH(Way, way);
    QFETCH(QString, table);
    QFETCH(bool, atStart);
    QFETCH(QString, barText);
    QFETCH(QStringList, emptyTexts);
    const QString drop = QStringLiteral("DROP TABLE ") + table;
    m_shell = std::make_unique<ShellFixture>([&](DatabaseHelper& db) {
        if (atStart)
            db.execute(drop);
    });
    QVERIFY(runQueuedWork());
    if (!atStart)
        m_shell->data.db().execute(drop);

    QWidget* page = open(way);
    QVERIFY(page);
    QCOMPARE(count(barText), 1);
    for (const Message& message : messagesOf(*m_shell->messenger)) {
        if (message.text == barText)
            QCOMPARE(message.kind, MessageKind::Failure);
    }
    // The reason stands where the records would, and nothing says the school has none.
    QVERIFY(showsText(page, barText));
    for (const QString& text : emptyTexts)
        QVERIFY2(!showsText(page, text), qPrintable(text));
}

void TestListLoadFailures::loadAfterTheFailureShowsTheEmptyStateAgain()
{
    // The table comes back (as when the file was mended): the next page's load succeeds and
    // the records' own empty state is shown.
    m_shell = std::make_unique<ShellFixture>();
    QVERIFY(runQueuedWork());
    DatabaseHelper& db = m_shell->data.db();
    db.execute(QStringLiteral("ALTER TABLE staff RENAME TO staff_away"));
    QWidget* page = open(home(4));
    QVERIFY(page);
    QVERIFY(showsText(page, QStringLiteral("Error loading staff: no such table: staff")));
    QVERIFY(!showsText(page, QStringLiteral("No staff members found")));

    db.execute(QStringLiteral("ALTER TABLE staff_away RENAME TO staff"));
    m_shell->home().selectPage(5);
    page = open(home(4));
    QVERIFY(page);
    QVERIFY(showsText(page, QStringLiteral("No staff members found")));
    QVERIFY(showsText(page, QStringLiteral("Add First Staff Member")));
    auto* failure = page->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    QVERIFY(!failure || !failure->isVisible());
}

void TestListLoadFailures::openingUnderALockWaitsOnce_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("reads");  // false: the page reads nothing as it opens, and waits for nothing
    const QStringList homePages{"dashboard", "admissions", "academic years", "fee collection",
                                "staff",     "expenses",   "reports"};
    for (int index = 0; index < homePages.size(); ++index)
        QTest::newRow(qPrintable(homePages.at(index))) << home(index) << true;
    // The settings page and the report pages the sidebar's Reports entries open.
    QTest::newRow("settings") << home(7) << false;
    for (const int index : {60, 61, 62})
        QTest::addRow("report page %d", index) << home(index) << true;
    for (const char* name : {"/classes", "/sections", "/fees-master", "/fees-collection-history", "/fees-collection",
                             "/payroll-generation", "/expense-categories", "/student-promotion"})
        QTest::newRow(name) << route(QString::fromLatin1(name)) << true;
    QTest::newRow("fee types") << pushed<FeesTypeScreen>() << true;
    QTest::newRow("fee categories") << pushed<FeesCategoryScreen>() << true;
    QTest::newRow("school information") << pushed<SchoolInformationScreen>() << true;
    QTest::newRow("due fees report") << pushed<DueFeesReportScreenStandalone>() << true;
    QTest::newRow("daily fee report") << pushed<DailyFeeReportScreenStandalone>() << true;
    QTest::newRow("monthly collection report") << pushed<MonthlyFeesCollectionReportScreenStandalone>() << true;
}

void TestListLoadFailures::openingUnderALockWaitsOnce()
{
    QFETCH(Way, way);
    QFETCH(bool, reads);
    m_shell = std::make_unique<ShellFixture>();
    QVERIFY(runQueuedWork());
    // Another page first, so that a home page is made anew.
    if (way.homeIndex == 0)
        m_shell->home().selectPage(2);
    QVERIFY(runQueuedWork());
    DatabaseHelper& db = m_shell->data.db();
    const WaitClock clock(db);
    HeldLock lock(m_shell->paths.databaseFile());
    QVERIFY(lock.isHeld());

    // What the page reads as it is made, its first loads and the redraws their notices
    // bring wait for the lock once in all, not once per turn of the event loop.
    QWidget* page = open(way);
    QVERIFY(page);
    QVERIFY(runQueuedWork(4));
    if (!reads) {
        QCOMPARE(clock.waitedMs(), qint64(0));
        return;
    }
    QCOMPARE(clock.waitedMs(), qint64(kBusyTimeoutMs));
    // The failure is told, once, and nothing the page shows reads as a fact: records it holds
    // from an earlier read stand, but no "none", no "In Use", no tick, no figure.
    verifyFailureToldOnce();
    const QStringList facts = factsShown(page, {}, true);
    QVERIFY2(facts.isEmpty(), qPrintable(facts.join(QStringLiteral("; "))));

    // Once they are over, the next action waits afresh.
    QVERIFY_THROWS_EXCEPTION(DbError, db.rawQuery(QStringLiteral("SELECT COUNT(*) FROM classes")));
    QCOMPARE(clock.waitedMs(), qint64(2 * kBusyTimeoutMs));
    // "Try again" while the lock holds waits once more in all, as an opening does, and the
    // failure stays, told once.
    QVERIFY(runQueuedWork());
    if (CustomButton* tryAgain = tryAgainShown(page)) {
        QVERIFY(tabTo(tryAgain));
        press(Qt::Key_Return);
        QVERIFY(runQueuedWork(4));
        QCOMPARE(clock.waitedMs(), qint64(3 * kBusyTimeoutMs));
        QVERIFY(tryAgainShown(page));
        verifyFailureToldOnce();
    }
    lock.release();

    // After the lock, "Try again" (Tab to it, Enter) reads again without leaving the page: the
    // failure gives way to what it stood for, and none is left.
    QList<QPointer<QWidget>> failedDisplays;
    for (EmptyState* display : page->findChildren<EmptyState*>(QStringLiteral("loadFailure"))) {
        if (seen(display, page))
            failedDisplays << display;
    }
    // Every failure the page shows in place offers it.
    QCOMPARE(bool(tryAgainShown(page)), !failuresLeft(page).isEmpty());
    int pressed = 0;
    while (CustomButton* tryAgain = tryAgainShown(page)) {
        QVERIFY2(++pressed <= 3, "the failure stays");
        QVERIFY(tabTo(tryAgain));
        press(Qt::Key_Return);
        QVERIFY(runQueuedWork(4));
    }
    QVERIFY2(pressed > 0 || failedDisplays.isEmpty(), "a failure in place without \"Try again\"");
    const QStringList left = failuresLeft(page);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral("; "))));
    for (const QPointer<QWidget>& display : std::as_const(failedDisplays)) {
        QVERIFY(display && !seen(display, page));
        QVERIFY(seen(display->parentWidget(), page));
    }
}

void TestListLoadFailures::tryAgainIsMarkedAndFitsTheSmallWindow_data()
{
    QTest::addColumn<Way>("way");
    // The display in a page's stack, over a report's table, in the promotion's list area, and
    // the line over cards that stand.
    QTest::newRow("fee masters") << route("/fees-master");
    QTest::newRow("due fees report") << pushed<DueFeesReportScreenStandalone>();
    QTest::newRow("promotion") << route("/student-promotion");
    QTest::newRow("fee categories") << pushed<FeesCategoryScreen>();
}

void TestListLoadFailures::tryAgainIsMarkedAndFitsTheSmallWindow()
{
    QFETCH(Way, way);
    m_shell = std::make_unique<ShellFixture>();
    QVERIFY(runQueuedWork());
    m_shell->resizeWindow(800, 600);
    const WaitClock clock(m_shell->data.db());
    HeldLock lock(m_shell->paths.databaseFile());
    QWidget* page = open(way);
    QVERIFY(page);
    QVERIFY(runQueuedWork(4));
    lock.release();
    CustomButton* tryAgain = tryAgainShown(page);
    QVERIFY(tryAgain);
    // Reached by Tab, it shows whole in the window.
    QVERIFY(tabTo(tryAgain));
    QApplication::processEvents();
    QCOMPARE(tryAgain->visibleRegion().boundingRect(), tryAgain->rect());
    QVERIFY(m_shell->window.rect().contains(QRect(tryAgain->mapTo(&m_shell->window, QPoint()), tryAgain->size())));

    // The focus mark stands out by 3:1 from the button's own look.
    const QImage marked = tryAgain->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bool whole = false;
    QVERIFY(paintedFocusRing(tryAgain, &whole).isValid());
    QVERIFY(whole);
    press(Qt::Key_Tab);
    QApplication::processEvents();
    QVERIFY(!tryAgain->hasFocus());
    const QImage plain = tryAgain->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double contrast = strongestContrast(marked, plain);
    QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));

    // Space presses it as Enter does.
    QVERIFY(tabTo(tryAgain));
    press(Qt::Key_Space);
    QVERIFY(runQueuedWork(4));
    QVERIFY(!tryAgainShown(page));
}

void TestListLoadFailures::oneUnreadableRowShowsNoFact_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("damage");  // run before the program starts: no earlier read holds the rows
    QTest::addColumn<QString>("barStart");
    QTest::addColumn<QStringList>("failedFigures");

    // This month's expense whose amount an outside edit left as text.
    const QString expense = QStringLiteral(
        "INSERT INTO expenses (title, amount, category_id, expense_date, created_at, updated_at)"
        " VALUES ('Chalk', '1,000', 1, '2024-06-10T09:00:00.000', '2024-06-10T09:00:00.000',"
        " '2024-06-10T09:00:00.000')");
    QTest::newRow("dashboard") << home(0) << expense << "Error loading data: " << QStringList{"totalExpensesCard"};
    QTest::newRow("expenses") << home(5) << expense << "Error loading expenses: " << QStringList{};
    // SQLite keeps 1e400 in a REAL column as an infinity, which no sum may show as money.
    QString infiniteExpense = expense;
    infiniteExpense.replace(QStringLiteral("'1,000'"), QStringLiteral("1e400"));
    QTest::newRow("dashboard, an infinite expense")
        << home(0) << infiniteExpense << "Error loading data: " << QStringList{"totalExpensesCard"};
    QTest::newRow("dashboard, an infinite payment")
        << home(0)
        << "INSERT INTO fees_collections (student_id, fees_master_id, total_amount, paid_amount, balance_amount,"
           " payment_date, receipt_no, academic_year_id, created_at, updated_at) VALUES (1, 1, 1000, 1e400, 0,"
           " '2024-06-10T09:00:00.000', 'RCP001_CAT1', 1, '2024-06-10T09:00:00.000', '2024-06-10T09:00:00.000')"
        << "Error loading data: " << QStringList{"feesCollectionCard", "monthlyRevenueCard"};
    QTest::newRow("expenses, an infinite expense") << home(5) << infiniteExpense << "Error loading expenses: "
                                                   << QStringList{};
    QTest::newRow("staff") << home(4)
                           << "INSERT INTO staff (staff_id, name, position, monthly_salary, created_at, updated_at)"
                              " VALUES ('S1', 'Asha', 'Teacher', 'lots', '2024-06-01T00:00:00.000',"
                              " '2024-06-01T00:00:00.000')"
                           << "Error loading staff: " << QStringList{};
    QTest::newRow("fee masters") << route("/fees-master")
                                 << "INSERT INTO fees_master (name, fees_type_id, category_amounts, academic_year_id,"
                                    " created_at, updated_at) VALUES ('Tuition', 1, '{\"1\":\"1000\"}',"
                                    " (SELECT id FROM academic_years WHERE is_active = 1),"
                                    " '2024-06-01T00:00:00.000', '2024-06-01T00:00:00.000')"
                                 << "Fees master \"Tuition\" cannot be read: " << QStringList{};
    QTest::newRow("school information")
        << pushed<SchoolInformationScreen>()
        << "INSERT INTO school_info (school_name, created_at, updated_at) VALUES ('Green Valley', 'yesterday',"
           " 'yesterday')"
        << "Error loading school information: " << QStringList{};
}

void TestListLoadFailures::oneUnreadableRowShowsNoFact()
{
    QFETCH(Way, way);
    QFETCH(QString, damage);
    QFETCH(QString, barStart);
    QFETCH(QStringList, failedFigures);
    m_shell = std::make_unique<ShellFixture>([&](DatabaseHelper& db) { db.execute(damage); });
    QVERIFY(runQueuedWork());
    if (way.homeIndex == 0)
        m_shell->home().selectPage(2);
    QVERIFY(runQueuedWork());
    QWidget* page = open(way);
    QVERIFY(page);
    QVERIFY(runQueuedWork(4));

    bool told = false;
    for (const Message& message : messagesOf(*m_shell->messenger))
        told = told || (message.kind == MessageKind::Failure && message.text.startsWith(barStart));
    QVERIFY2(told, qPrintable(barStart));
    verifyFailureToldOnce();
    // The failure stands in the page, where the row's records or figures would, once the bar has gone too.
    QVERIFY(failureShownInPlace(page));
    const QStringList facts = factsShown(page, failedFigures, false);
    QVERIFY2(facts.isEmpty(), qPrintable(facts.join(QStringLiteral("; "))));
    // No details were ever read: an empty form would read as a school without them, and its save
    // would write over the stored ones.
    if (qobject_cast<SchoolInformationScreen*>(page)) {
        QVERIFY(!seen(page->findChild<QWidget*>(QStringLiteral("schoolDetailsCard")), page));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("saveButton"))->isEnabled());
    }
}

QWidget* TestListLoadFailures::reach(const Opening& opening)
{
    QWidget* page = open(opening.page);
    if (!page || !opening.from)
        return page;
    QWidget* probed = opening.from(page, *m_shell);
    if (!runQueuedWork(4))
        return nullptr;
    return probed;
}

void TestListLoadFailures::leave(const Opening& opening, QWidget* probed)
{
    if (opening.away)
        opening.away(opening.page.homeIndex >= 0 ? m_shell->home().currentPage() : m_shell->topPage());
    else if (m_shell->dialogs->dialogs().contains(probed))
        m_shell->dialogs->close(probed);
    else if (opening.page.homeIndex >= 0 && !opening.from)
        m_shell->home().selectPage(opening.page.homeIndex == 2 ? 5 : 2);
    else
        m_shell->navigator.pop();
    QVERIFY(runQueuedWork(4));
}

void TestListLoadFailures::failureStaysUntilTryAgain_data()
{
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<bool>("locked");  // another program's lock, else one unreadable row
    QTest::addColumn<bool>("later");   // a visit after one that read everything
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("repair");
    // What the probed page or dialog shows once "Try again" has read everything.
    QTest::addColumn<QString>("content");
    // What its failure says: the lock, or what the damaged row holds and where.
    QTest::addColumn<QStringList>("words");
    // The saves and collects it offers, none of which may act while the failure stands.
    QTest::addColumn<QStringList>("actions");
    // False for a page that reads nothing: nothing fails there, and nothing waits.
    QTest::addColumn<bool>("reads");

    // Each damage is a stored value no reader can take, in a row the probed page or dialog reads,
    // and its mending. Rows added for it are marked 'Damaged' and mended by deleting them.
    struct Damage {
        QString make;
        QString mend;
    };
    const auto added = [](const QString& table, const QString& marked, const QString& insert) {
        return Damage{insert, QStringLiteral("DELETE FROM %1 WHERE %2 = 'Damaged'").arg(table, marked)};
    };
    const auto namedRow = [&added](const QString& table) {
        return added(table, QStringLiteral("name"),
                     QStringLiteral("INSERT INTO %1 (name, created_at, updated_at) VALUES ('Damaged', 'not a date',"
                                    " '2024-01-01T08:00:00.000')")
                         .arg(table));
    };
    const Damage expense = added(
        QStringLiteral("expenses"), QStringLiteral("title"),
        QStringLiteral("INSERT INTO expenses (title, amount, category_id, expense_date, created_at, updated_at) VALUES"
                       " ('Damaged', '1,000', 1, '2024-06-10T09:00:00.000', '2024-06-10T09:00:00.000',"
                       " '2024-06-10T09:00:00.000')"));
    const Damage year = added(
        QStringLiteral("academic_years"), QStringLiteral("year_name"),
        QStringLiteral("INSERT INTO academic_years (year_name, start_date, end_date, is_active, created_at, updated_at)"
                       " VALUES ('Damaged', 'not a date', '2031-03-31', 0, '2024-01-01T08:00:00.000',"
                       " '2024-01-01T08:00:00.000')"));
    const Damage staff = added(
        QStringLiteral("staff"), QStringLiteral("name"),
        QStringLiteral("INSERT INTO staff (staff_id, name, position, monthly_salary, created_at, updated_at) VALUES"
                       " ('STF099', 'Damaged', 'Teacher', 'lots', '2024-06-01T00:00:00.000',"
                       " '2024-06-01T00:00:00.000')"));
    // A second master of the students' year, whose amounts an outside edit broke.
    const Damage master = added(
        QStringLiteral("fees_master"), QStringLiteral("name"),
        QStringLiteral("INSERT INTO fees_master (name, fees_type_id, category_amounts, academic_year_id, created_at,"
                       " updated_at) VALUES ('Damaged', 1, '{broken', (SELECT id FROM academic_years WHERE year_name"
                       " = '2024-25'), '2024-06-01T00:00:00.000', '2024-06-01T00:00:00.000');"
                       " INSERT INTO fees_assignments (fees_master_id, class_id, created_at, updated_at) SELECT id,"
                       " (SELECT id FROM classes WHERE name = 'Class 1'), created_at, updated_at FROM fees_master"
                       " WHERE name = 'Damaged'"));
    // Asha's payment once more, today, its amount as text.
    const Damage payment{
        QStringLiteral("INSERT INTO fees_collections (student_id, fees_master_id, total_amount, paid_amount,"
                       " balance_amount, payment_date, receipt_no, academic_year_id, created_at, updated_at) SELECT"
                       " student_id, fees_master_id, 1000, '1,000', 0, '2024-06-15T09:00:00.000', 'RCP099_CAT1',"
                       " academic_year_id, created_at, updated_at FROM fees_collections"
                       " WHERE receipt_no LIKE 'RCP001%'"),
        QStringLiteral("DELETE FROM fees_collections WHERE receipt_no = 'RCP099_CAT1'")};
    const Damage payroll{
        QStringLiteral("INSERT INTO payroll (staff_id, month, year, basic_salary, net_salary, created_at, updated_at)"
                       " SELECT id, 6, 2024, '1,000', 1000, created_at, updated_at FROM staff WHERE name = 'Ravi'"),
        QStringLiteral("DELETE FROM payroll WHERE staff_id = (SELECT id FROM staff WHERE name = 'Ravi')")};
    const Damage student{
        QStringLiteral("UPDATE students SET date_of_birth = 'not a date' WHERE first_name = 'Bina'"),
        QStringLiteral("UPDATE students SET date_of_birth = '2015-05-20' WHERE first_name = 'Bina'")};
    const Damage school{QStringLiteral("UPDATE school_info SET created_at = 'not a date'"),
                        QStringLiteral("UPDATE school_info SET created_at = updated_at")};
    const Damage none;

    const auto staffDialog = [](QWidget* page, ShellFixture& shell) -> QWidget* {
        static_cast<StaffScreen*>(page)->showStaffDialog();
        return shell.dialogs->currentDialog();
    };
    const auto assignDialog = [](QWidget* page, ShellFixture& shell) -> QWidget* {
        const QList<FeesMaster>& masters = shell.context.fees.feesMasters();
        return masters.isEmpty() ? nullptr : static_cast<FeesMasterScreen*>(page)->assignToClass(masters.first());
    };
    // Asha's payments, as her card's "Collect Fees" opens them: she is the school's first student.
    const auto paymentDialog = [](QWidget* page, ShellFixture& shell) -> QWidget* {
        const Row asha{{QStringLiteral("id"), 1},
                       {QStringLiteral("first_name"), QStringLiteral("Asha")},
                       {QStringLiteral("last_name"), QStringLiteral("Rao")},
                       {QStringLiteral("roll_no"), QStringLiteral("001")}};
        static_cast<FeesCollectionScreen*>(page)->collectFees(asha);
        return shell.dialogs->currentDialog();
    };
    const auto expenseDialog = [](QWidget* page, ShellFixture&) -> QWidget* {
        return static_cast<ExpenseScreen*>(page)->showExpenseDialog();
    };
    const auto feesMasterDialog = [](QWidget* page, ShellFixture&) -> QWidget* {
        return static_cast<FeesMasterScreen*>(page)->showFeesMasterDialog(std::nullopt);
    };
    const auto filterDialog = [](QWidget* page, ShellFixture& shell) -> QWidget* {
        static_cast<AdmissionListScreen*>(page)->showFilterDialog();
        return shell.dialogs->currentDialog();
    };
    const auto admissionForm = [](QWidget* page, ShellFixture& shell) -> QWidget* {
        static_cast<AdmissionListScreen*>(page)->navigateToAdmissionForm();
        return shell.topPage();
    };

    // A slip as a caller pushes its route with it.
    const QVariantMap slip{{QStringLiteral("payroll"),
                            QVariantMap{{QStringLiteral("name"), QStringLiteral("Meera")},
                                        {QStringLiteral("staff_id"), QStringLiteral("STF002")},
                                        {QStringLiteral("position"), QStringLiteral("Teacher")},
                                        {QStringLiteral("basic_salary"), 25000.0},
                                        {QStringLiteral("allowances"), 0.0},
                                        {QStringLiteral("deductions"), 0.0},
                                        {QStringLiteral("net_salary"), 25000.0}}},
                           {QStringLiteral("month"), 6},
                           {QStringLiteral("year"), 2024}};
    // What the reader says of a damaged row: the column, and what it holds.
    const auto said = [](const char* column, const char* holds) {
        return QStringList{QString::fromLatin1(column), QString::fromLatin1(holds)};
    };
    const QStringList expenseSaid = said("amount", "1,000");
    const QStringList paymentSaid = said("paid_amount", "1,000");
    const QStringList masterSaid{QStringLiteral("Damaged"), QStringLiteral("not valid JSON")};
    const QStringList createdSaid = said("created_at", "not a date");

    struct Case {
        const char* name;
        Opening opening;
        Damage damage;
        QString content;
        QStringList words;    // of the damage; the lock says "database is locked"
        QStringList actions;  // the saves and collects offered
        bool reads = true;
        // What the lock makes it say.
        QStringList lockSaid{QStringLiteral("database is locked")};
        // Whether a visit reads it again: the home screen's academic years are read at start and
        // again only after a failed read, so a later visit shows those of the read that succeeded.
        bool readOnEveryVisit = true;
    };
    const QList<Case> cases{
        {"dashboard", onPage(home(0)), expense, QStringLiteral("\u20B91.5K"), expenseSaid},
        // The students' store words the lock as its own message says it.
        {"admissions", onPage(home(1)), student, QStringLiteral("Asha"), said("date_of_birth", "not a date"), {},
         true, {QStringLiteral("Database is busy")}},
        {"academic years", onPage(home(2)), year, QStringLiteral("2025-26"), said("start_date", "not a date")},
        {"fee collection", onPage(home(3)), master, QStringLiteral("Search for students to collect fees"),
         masterSaid},
        {"staff", onPage(home(4)), staff, QStringLiteral("Meera"), said("monthly_salary", "lots")},
        {"expenses", onPage(home(5)), expense, QStringLiteral("Chalk"), expenseSaid},
        {"reports", onPage(home(6)), payment, QStringLiteral("Asha"), paymentSaid},
        {"reports tab 2", reportsTab(1), payment, QStringLiteral("Bina"), paymentSaid},
        {"reports tab 3", reportsTab(2), payment, QStringLiteral("Class 1"), paymentSaid},
        {"reports tab 4", reportsTab(3), payment, QStringLiteral("Asha"), paymentSaid},
        // What stands beside the figures and lists: the years' chip, the report's filter lists.
        {"dashboard, its years", onPage(home(0)), year, QStringLiteral("\u20B91.5K"), said("start_date", "not a date"),
         {}, true, {QStringLiteral("database is locked")}, false},
        {"admissions, their years", onPage(home(1)), year, QStringLiteral("Asha"), said("start_date", "not a date"),
         {}, true, {QStringLiteral("Database is busy")}, false},
        {"due fees report page, its classes", onPage(home(60)), namedRow("classes"), QStringLiteral("Bina"),
         createdSaid},
        {"settings", onPage(home(7)), none, QStringLiteral("School Information"), {}, {}, false},
        {"due fees report page", onPage(home(60)), master, QStringLiteral("Bina"), masterSaid},
        {"daily fee report page", onPage(home(61)), payment, QStringLiteral("Bina"), paymentSaid},
        {"monthly collection report page", onPage(home(62)), payment, QStringLiteral("Class 1"), paymentSaid},
        {"classes", onPage(route("/classes")), namedRow("classes"), QStringLiteral("Class 1"), createdSaid},
        {"sections", onPage(route("/sections")), namedRow("sections"), QStringLiteral("A"), createdSaid},
        {"fee masters", onPage(route("/fees-master")), master, QStringLiteral("Tuition 2024-25"), masterSaid},
        {"collection history", onPage(route("/fees-collection-history")), payment, QStringLiteral("Bina Rao"),
         paymentSaid},
        {"collection history by its second route", onPage(route("/fees-collection")), payment,
         QStringLiteral("Bina Rao"), paymentSaid},
        {"payroll list", onPage(route("/payroll-generation")), payroll, QStringLiteral("Meera"),
         said("basic_salary", "1,000")},
        {"expense categories", onPage(route("/expense-categories")), namedRow("expense_categories"),
         QStringLiteral("Supplies"), createdSaid},
        {"promotion", onPage(route("/student-promotion")), namedRow("classes"), QStringLiteral("Class 1"),
         createdSaid, {QStringLiteral("promoteButton")}},
        {"payslip", onPage(route(QStringLiteral("/payslip"), slip)), none, QStringLiteral("Meera"), {}, {}, false},
        {"fee types", onPage(pushed<FeesTypeScreen>()), namedRow("fees_types"), QStringLiteral("Tuition Fees"),
         createdSaid},
        {"fee categories", onPage(pushed<FeesCategoryScreen>()), namedRow("fees_categories"),
         QStringLiteral("January"), createdSaid},
        {"school information", onPage(pushed<SchoolInformationScreen>()), school, QStringLiteral("Green Valley"),
         createdSaid, {QStringLiteral("saveButton")}},
        {"due fees report", onPage(pushed<DueFeesReportScreenStandalone>()), master, QStringLiteral("Bina"),
         masterSaid},
        {"daily fee report", onPage(pushed<DailyFeeReportScreenStandalone>()), payment, QStringLiteral("Bina"),
         paymentSaid},
        {"monthly collection report", onPage(pushed<MonthlyFeesCollectionReportScreenStandalone>()), payment,
         QStringLiteral("Class 1"), paymentSaid},
        {"admission form", from(home(1), admissionForm), namedRow("classes"), QStringLiteral("Class 1"), createdSaid,
         {QStringLiteral("saveButton")}},
        {"staff dialog", from(home(4), staffDialog), none, QStringLiteral("STF003"), {},
         {QStringLiteral("confirmButton")}},
        {"class assignment dialog", from(route("/fees-master"), assignDialog), namedRow("classes"),
         QStringLiteral("Class 1"), createdSaid, {QStringLiteral("assignButton")}},
        {"payment dialog", from(home(3), paymentDialog), master, QStringLiteral("January"), masterSaid,
         {QStringLiteral("collectPaymentButton")}},
        {"expense dialog", from(home(5), expenseDialog), namedRow("expense_categories"), QStringLiteral("Supplies"),
         createdSaid, {QStringLiteral("saveButton")}},
        {"fee master dialog", from(route("/fees-master"), feesMasterDialog), namedRow("fees_types"),
         QStringLiteral("Tuition Fees"), createdSaid, {QStringLiteral("confirmButton")}},
        {"student filter dialog", from(home(1), filterDialog), namedRow("sections"), QStringLiteral("A"), createdSaid,
         {QStringLiteral("applyButton")}},
    };
    for (const Case& c : cases) {
        for (const bool later : {false, true}) {
            const char* visit = later ? "later" : "first";
            QTest::addRow("%s, %s visit, locked", c.name, visit)
                << c.opening << true << later << QString() << QString() << c.content
                << c.lockSaid << c.actions << c.reads;
            if (!c.damage.make.isEmpty() && (!later || c.readOnEveryVisit))
                QTest::addRow("%s, %s visit, unreadable row", c.name, visit)
                    << c.opening << false << later << c.damage.make << c.damage.mend << c.content << c.words
                    << c.actions << c.reads;
        }
    }
}

// Whatever a page or dialog could not read stays told in place, with "Try again", once the bar
// has gone: on a first visit as on one that holds what an earlier visit read. "Try again" after
// the fault is gone shows what it stood for, and no failure is left.
void TestListLoadFailures::failureStaysUntilTryAgain()
{
    QFETCH(Opening, opening);
    QFETCH(bool, locked);
    QFETCH(bool, later);
    QFETCH(QString, damage);
    QFETCH(QString, repair);
    QFETCH(QString, content);
    QFETCH(QStringList, words);
    QFETCH(QStringList, actions);
    QFETCH(bool, reads);
    const auto run = [](DatabaseHelper& db, const QString& script) {
        for (const QString& statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            db.execute(statement);
    };
    m_shell = std::make_unique<ShellFixture>([&](DatabaseHelper& db) {
        seed::twoYearSchool(db);
        seed::payroll(db, scalar(db, QStringLiteral("SELECT id FROM staff WHERE name = 'Meera'")).toLongLong(), 6,
                      2024);
        // Bina pays today, so that the day's pages have a payment to show.
        fees_seed::addPayment(db, {2, 1, QStringLiteral("RCP002_CAT1"), 200.0});
        db.execute(QStringLiteral("INSERT INTO school_info (school_name, created_at, updated_at) VALUES"
                                  " ('Green Valley', '2024-01-01T08:00:00.000', '2024-01-01T08:00:00.000')"));
        // A first visit meets the damage from the start: no earlier read holds the rows.
        if (!locked && !later)
            run(db, damage);
    });
    QVERIFY(runQueuedWork());
    m_shell->resizeWindow(800, 600);
    // Another page first, so that a home page is made anew.
    if (opening.page.homeIndex == 0)
        m_shell->home().selectPage(2);
    QVERIFY(runQueuedWork());
    DatabaseHelper& db = m_shell->data.db();
    if (later) {
        QWidget* first = reach(opening);
        QVERIFY(first);
        QVERIFY2(showsContent(first, content), qPrintable(content));
        leave(opening, first);
    } else if (opening.from) {
        // The page the dialog opens from reads before the fault comes.
        QVERIFY(open(opening.page));
    }
    const WaitClock clock(db);
    std::unique_ptr<HeldLock> lock;
    if (locked)
        lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    else if (later)
        run(db, damage);

    QWidget* probed = reach(opening);
    QVERIFY(runQueuedWork(4));
    QVERIFY(letMessagesPass(*m_shell->messenger));
    if (!reads) {
        // What reads nothing shows all it has, under the lock too, and tells no failure.
        QVERIFY(probed);
        QCOMPARE(clock.waitedMs(), qint64(0));
        QCOMPARE(countOf(MessageKind::Failure), 0);
        const QStringList left = failuresLeft(probed);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral("; "))));
        QVERIFY(!standingFailureShown(probed) && !tryAgainShown(probed));
        QVERIFY2(showsContent(probed, content), qPrintable(content));
        return;
    }
    const char* untold = !probed ? "nothing opened, and the bar has gone"
                         : !failureShownInPlace(probed) && !standingFailureShown(probed)
                             ? "the failure went with the bar"
                             : !tryAgainShown(probed) ? "a failure in place without \"Try again\"" : nullptr;
    QVERIFY2(!untold, untold);
    // On the short window too the failure's "Try again", reached by Tab, shows whole in the window.
    CustomButton* shownTryAgain = tryAgainShown(probed);
    QVERIFY(tabTo(shownTryAgain));
    QApplication::processEvents();
    QCOMPARE(shownTryAgain->visibleRegion().boundingRect(), shownTryAgain->rect());
    QVERIFY(m_shell->window.rect().contains(
        QRect(shownTryAgain->mapTo(&m_shell->window, QPoint()), shownTryAgain->size())));

    // Its words say why: the lock, or the damaged row's column and what it holds. Nothing beside
    // it says "none".
    QStringList faults;
    const QString told = failureWords(probed).join(QStringLiteral(" | "));
    for (const QString& word : std::as_const(words)) {
        if (!told.contains(word))
            faults << QStringLiteral("\"%1\" is not said in \"%2\"").arg(word, told);
    }
    faults << noneShown(probed);
    const QStringList offered = objectNames(writingActions(probed));
    for (const QString& action : std::as_const(actions)) {
        if (!offered.contains(action))
            faults << QStringLiteral("no %1 in %2").arg(action, offered.join(QStringLiteral(", ")));
    }

    // Once the fault has gone, and before "Try again", no save or collect acts on what the failed
    // read left: none is offered, a click or Enter on it writes nothing and says no success.
    if (lock)
        lock->release();
    else
        run(db, repair);
    QPointer<QWidget> stands(probed);
    faults << actionsTaken(probed);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QVERIFY(stands);
    int pressed = 0;
    while (CustomButton* tryAgain = tryAgainShown(probed)) {
        QVERIFY2(++pressed <= 3, "the failure stays");
        QVERIFY(tabTo(tryAgain));
        press(Qt::Key_Return);
        QVERIFY(runQueuedWork(4));
    }
    const QStringList left = failuresLeft(probed);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral("; "))));
    QVERIFY(!standingFailureShown(probed));
    QVERIFY2(showsContent(probed, content), qPrintable(content));
}

QTEST_MAIN(TestListLoadFailures)
#include "tst_list_load_failures.moc"
