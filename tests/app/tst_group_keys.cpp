#include "modules/fees/screens/fees_master_screen.h"
#include "modules/fees/widgets/assign_to_class_dialog.h"
#include "modules/fees/widgets/fees_master_dialog.h"
#include "shared/widgets/custom_text_field.h"
#include "modules/home/screens/home_screen.h"
#include "modules/reports/screens/reports_main_screen.h"
#include "modules/reports/screens/standalone_report_page.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/focus_conventions.h"
#include "support/fees_seed.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/shell_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QHash>
#include <QSet>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// The grids of cards from the keyboard: each is one Tab stop, the
// arrows move in it as it is laid out, Enter or Space does what a click does, Tab leaves it.
// A list of tick boxes is one Tab stop too: the arrows move, Space ticks, Enter submits its dialog.
class TestGroupKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_shell = std::make_unique<ShellFixture>();
        QApplication::setActiveWindow(&m_shell->window);
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    }
    void cleanup() { m_shell.reset(); }

    void groupIsOneTabStop_data();
    void groupIsOneTabStop();
    void reportPageTabLeavesAfterItsTable_data();
    void tickListIsOneTabStop_data();
    void tickListIsOneTabStop();
    void categoryTicksAreOneTabStopBeforeTheirAmounts();
    void reportPageTabLeavesAfterItsTable();

private:
    // Opens the group's page and names its entries in order.
    QList<QWidget*> open(const QString& group);
    // What the key on the entry did, read back from the page.
    QString outcome(const QString& group) const;

    std::unique_ptr<ShellFixture> m_shell;
};

QList<QWidget*> TestGroupKeys::open(const QString& group)
{
    QStringList names;
    if (group == QLatin1String("dashboard")) {
        m_shell->home().selectPage(0);
        names = {"totalStudentsCard",  "totalStaffCard",     "feesCollectionCard", "pendingFeesCard",
                 "monthlyRevenueCard", "totalExpensesCard", "classesCard",        "academicYearCard"};
    } else if (group == QLatin1String("reports")) {
        m_shell->home().selectPage(6);
        names = {"quickCard_0", "quickCard_1", "quickCard_2", "quickCard_3"};
    }
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QList<QWidget*> entries;
    for (const QString& name : std::as_const(names))
        entries.append(m_shell->window.findChild<QWidget*>(name));
    return entries;
}

QString TestGroupKeys::outcome(const QString& group) const
{
    if (group == QLatin1String("reports")) {
        auto* reports = qobject_cast<ReportsMainScreen*>(m_shell->home().currentPage());
        return reports ? QStringLiteral("tab %1").arg(reports->currentTabIndex()) : QString();
    }
    return m_shell->home().currentPage()->objectName();
}

void TestGroupKeys::groupIsOneTabStop_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("keys");  // pressed after Tab reached the first entry, in order
    QTest::addColumn<int>("reached");  // the entry the arrows end on
    QTest::addColumn<QString>("result");

    // Rows of four.
    QTest::newRow("dashboard: Enter") << "dashboard" << 1200 << "Enter" << 0 << "AdmissionListScreen";
    QTest::newRow("dashboard: Right, Down, Enter")
        << "dashboard" << 1200 << "Right,Down,Enter" << 5 << "ExpenseScreen";
    QTest::newRow("dashboard: Down stops at the last row")
        << "dashboard" << 1200 << "Down,Down,Space" << 4 << "FeesCollectionScreen";
    QTest::newRow("dashboard: End, Up, Space") << "dashboard" << 1200 << "End,Up,Space" << 3 << "ReportsMainScreen";
    QTest::newRow("dashboard: Left stops at the first card")
        << "dashboard" << 1200 << "Left,Right,Enter" << 1 << "StaffScreen";
    // The reports cards lie in a row of four, or two rows of two where the window is narrow.
    QTest::newRow("reports: Right, Enter") << "reports" << 1200 << "Right,Enter" << 1 << "tab 1";
    QTest::newRow("reports: End, Space") << "reports" << 1200 << "End,Space" << 3 << "tab 3";
    QTest::newRow("reports: Down in one row stays") << "reports" << 1200 << "Down,Enter" << 0 << "tab 0";
    QTest::newRow("reports narrow: Down, Enter") << "reports" << 800 << "Down,Enter" << 2 << "tab 2";
    QTest::newRow("reports narrow: Right, Down, Space") << "reports" << 800 << "Right,Down,Space" << 3 << "tab 3";
}

void TestGroupKeys::groupIsOneTabStop()
{
    QFETCH(QString, group);
    QFETCH(int, width);
    QFETCH(QString, keys);
    QFETCH(int, reached);
    QFETCH(QString, result);

    m_shell->resizeWindow(width, width >= 1200 ? 800 : 600);
    const QList<QWidget*> entries = open(group);
    QVERIFY(!entries.contains(nullptr));
    QVERIFY(tabTo(entries.first()));
    // Tab leaves the group at once; Shift+Tab comes back to the entry the keys were on.
    press(Qt::Key_Tab);
    QVERIFY(!entries.contains(QApplication::focusWidget()));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), entries.first());

    const QHash<QString, Qt::Key> named{{"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space}, {"Down", Qt::Key_Down},
                                        {"Up", Qt::Key_Up},        {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
                                        {"End", Qt::Key_End}};
    const QStringList pressed = keys.split(QLatin1Char(','));
    for (const QString& key : pressed.first(pressed.size() - 1))
        press(named.value(key));
    QCOMPARE(QApplication::focusWidget(), entries.at(reached));
    press(named.value(pressed.last()));
    QTRY_COMPARE(outcome(group), result);
}

void TestGroupKeys::reportPageTabLeavesAfterItsTable_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("due fees") << 60;
    QTest::newRow("daily fees") << 61;
    QTest::newRow("monthly collection") << 62;
}

// Tab goes once through the page in the screen's order, the table last, and then leaves it.
void TestGroupKeys::reportPageTabLeavesAfterItsTable()
{
    QFETCH(int, index);
    m_shell->home().selectPage(index);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    auto* page = qobject_cast<StandaloneReportPage*>(m_shell->home().currentPage());
    QVERIFY(page);
    // From the page's first control.
    QVERIFY(focusFirstControl(page, Qt::TabFocusReason));
    QList<QWidget*> walked;
    QStringList names;
    for (int i = 0; i < 20 && page->isAncestorOf(QApplication::focusWidget()); ++i) {
        walked.append(QApplication::focusWidget());
        names << walked.last()->parentWidget()->objectName() + QLatin1Char('/') + walked.last()->objectName();
        press(Qt::Key_Tab);
    }
    const QString walk = names.join(QStringLiteral(", "));
    // Each control once, the filters before the table, the table last.
    QCOMPARE(QSet<QWidget*>(walked.cbegin(), walked.cend()).size(), walked.size());
    QVERIFY2(names.filter(QStringLiteral("Filter/fieldEditor")).size() >= 2, qPrintable(walk));
    QVERIFY2(walked.last() == page->table(), qPrintable(walk));
    QVERIFY(!page->isAncestorOf(QApplication::focusWidget()));
}

QTEST_MAIN(TestGroupKeys)
void TestGroupKeys::tickListIsOneTabStop_data()
{
    QTest::addColumn<QString>("keys");  // pressed after Tab reached the first box, in order
    QTest::addColumn<int>("reached");  // the box the keys end on
    QTest::addColumn<QList<int>>("ticked");  // the boxes ticked then, by position
    QTest::addColumn<bool>("submit");  // Enter, else Esc

    QTest::newRow("Space ticks the first") << "Space" << 0 << QList<int>{0} << true;
    QTest::newRow("Down, Down, Space") << "Down,Down,Space" << 2 << QList<int>{2} << true;
    QTest::newRow("Up stops at the first") << "Down,Up,Up,Space" << 0 << QList<int>{0} << true;
    QTest::newRow("End, Space, Up, Space") << "End,Space,Up,Space" << -2 << QList<int>{-1, -2} << true;
    QTest::newRow("Down stops at the last") << "End,Down,Space,Home,Space" << 0 << QList<int>{-1, 0} << true;
    QTest::newRow("Esc cancels") << "Down,Space" << 1 << QList<int>{1} << false;
}

void TestGroupKeys::tickListIsOneTabStop()
{
    QFETCH(QString, keys);
    QFETCH(int, reached);
    QFETCH(QList<int>, ticked);
    QFETCH(bool, submit);

    const qint64 master =
        fees_seed::addMaster(m_shell->data.db(), QStringLiteral("Tuition"), {{1, 100.0}});
    m_shell->context.fees.loadFeesMasters();
    QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/fees-master")));
    auto* page = qobject_cast<FeesMasterScreen*>(m_shell->topPage());
    QVERIFY(page);
    QTRY_VERIFY(!m_shell->context.fees.feesMasters().isEmpty());
    QTRY_VERIFY(m_shell->context.academic.classes().size() > 4);
    AssignToClassDialog* dialog = page->assignToClass(m_shell->context.fees.feesMasters().first());
    QVERIFY(dialog);
    QList<qint64> classes;
    QList<QWidget*> boxes;
    for (const ClassModel& schoolClass : m_shell->context.academic.classes()) {
        classes << *schoolClass.id;
        boxes << dialog->classCheck(*schoolClass.id);
    }
    QVERIFY(!boxes.contains(nullptr));
    const auto at = [&](int position) { return position < 0 ? int(boxes.size()) + position : position; };

    // Tab enters on the first box and leaves the list at once, to the buttons.
    QVERIFY(tabTo(boxes.first()));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), boxes.first());

    const QHash<QString, Qt::Key> named{{"Space", Qt::Key_Space}, {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},
                                        {"Home", Qt::Key_Home},   {"End", Qt::Key_End}};
    for (const QString& key : keys.split(QLatin1Char(',')))
        press(named.value(key));
    QWidget* box = boxes.at(at(reached));
    QCOMPARE(QApplication::focusWidget(), box);
    // The box reached is in view in its list.
    auto* area = dialog->findChild<QScrollArea*>(QStringLiteral("classBox"));
    QVERIFY(area->viewport()->rect().contains(
        QRect(box->mapTo(area->viewport(), QPoint(0, 0)), box->size())));
    QList<qint64> expected;
    for (int i = 0; i < boxes.size(); ++i) {
        const bool wanted = ticked.contains(i) || ticked.contains(i - int(boxes.size()));
        QCOMPARE(qobject_cast<QCheckBox*>(boxes.at(i))->isChecked(), wanted);
    }
    for (const int position : ticked)
        expected << classes.at(at(position));

    // Tab leaves to the buttons and Shift+Tab comes back to the box the keys were on.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), box);

    press(submit ? Qt::Key_Return : Qt::Key_Escape);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QList<qint64> stored;
    for (const Row& row : m_shell->data.db().rawQuery(
             QStringLiteral("SELECT class_id FROM fees_assignments WHERE fees_master_id = ? ORDER BY id"), {master}))
        stored << row.value(QStringLiteral("class_id")).toLongLong();
    QCOMPARE(stored, submit ? expected : QList<qint64>());
}

// The category ticks of a fee master: Tab from the current tick goes to its amount when it is
// ticked, else on to the buttons.
void TestGroupKeys::categoryTicksAreOneTabStopBeforeTheirAmounts()
{
    QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/fees-master")));
    auto* page = qobject_cast<FeesMasterScreen*>(m_shell->topPage());
    QVERIFY(page);
    QTRY_VERIFY(m_shell->context.fees.feesCategories().size() > 3);
    m_shell->click(page->addButton());
    QTRY_VERIFY(qobject_cast<FeesMasterDialog*>(m_shell->dialogs->currentDialog()));
    auto* dialog = qobject_cast<FeesMasterDialog*>(m_shell->dialogs->currentDialog());
    QList<qint64> ids;
    for (const FeesCategory& category : m_shell->context.fees.feesCategories())
        ids << *category.id;
    QCheckBox* first = dialog->categoryCheck(ids.at(0));
    QCheckBox* third = dialog->categoryCheck(ids.at(2));
    QVERIFY(first && third);

    QVERIFY(tabTo(first));
    // Not ticked: its amount is shut, so Tab leaves the list.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), first);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), third);
    press(Qt::Key_Space);
    QVERIFY(third->isChecked());
    QVERIFY(!first->isChecked());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->amountField(ids.at(2))->editor());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), third);
    press(Qt::Key_Escape);
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
}

#include "tst_group_keys.moc"
