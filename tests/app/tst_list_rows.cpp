/*
 * Fills every list with more lines than a window shows, opens the payroll, collection history or
 * expense page at a given window size, and measures the list it finds there. ShellFixture is
 * rebuilt for each row with seedLongLists as its seed. open() returns the list view of the named
 * page. The test lets layouts settle, then checks that the viewport's bottom lies within 4 px of
 * the message bar's band and that at least the row's count of lines is wholly shown.
 */
#include "app/navigator.h"
#include "modules/fees/screens/fees_collection_history_screen.h"
#include "modules/payroll/screens/payroll_generation_screen.h"
#include "shared/widgets/message_bar.h"
#include "support/fees_seed.h"
#include "support/gui/expense_pages.h"
#include "support/gui/shell_fixture.h"
#include "support/payroll_seed.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
namespace fs = tessivo::test::fees_seed;

namespace {

// Each pass of the seeding loop adds one staff member with a June 2024 payroll, one admitted
// student with one payment, and one expense, so each list gets this many lines.
constexpr int kLines = 120;

// 15 June 2024 (the fixture's clock): a school of a few hundred lines in each list, more than
// any window shows.
void seedLongLists(DatabaseHelper& db)
{
    // One fee master, assigned to kLkg, is shared by every student's payment.
    const qint64 master = fs::addMaster(db, QStringLiteral("Tuition"), {{1, 1500.0}});
    fs::assign(db, master, fs::kLkg);
    for (int i = 0; i < kLines; ++i) {
        const qint64 staff = seed::staff(db, QStringLiteral("STF%1").arg(100 + i), QStringLiteral("Staff %1").arg(i),
                                         {{QStringLiteral("position"), QStringLiteral("Teacher")}});
        seed::payroll(db, staff, 6, 2024);
        const qint64 student = fs::addStudent(db, QStringLiteral("Student%1").arg(i));
        fs::admit(db, student, fs::kLkg);
        // Receipt numbers run RCP100_CAT1 upward; days cycle through 01 to 15, so i = 20 pays on
        // 2024-06-06, on or before the fixture's clock.
        fs::addPayment(db, {student, master, QStringLiteral("RCP%1_CAT1").arg(100 + i), 1000.0, 0, 0,
                            QStringLiteral("2024-06-%1T10:00:00.000").arg(1 + i % 15, 2, 10, QChar('0'))});
        expense::insertExpense(db, {QStringLiteral("Chalk and dusters %1").arg(i), 250.0 + i});
    }
}

// The lines of `view` wholly shown.
int wholeLines(const QAbstractItemView* view)
{
    int lines = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        // visualRect is in viewport coordinates, so it can be tested against the viewport's own
        // rect.
        const QRect line = view->visualRect(view->model()->index(row, 0));
        // A one-pixel-wide strip at x 0 tests only the vertical span, so column widths and
        // horizontal scrolling do not affect the count.
        if (view->viewport()->rect().contains(QRect(0, line.top(), 1, line.height())))
            ++lines;
    }
    return lines;
}

}  // namespace

// A list with more lines than the window holds takes all the height its page leaves it, down to
// the message bar's band, at the large and at the small window.
class TestListRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each data row gets a freshly seeded shell, and cleanup destroys it.
    void init() { m_shell = std::make_unique<ShellFixture>(&seedLongLists); }
    void cleanup() { m_shell.reset(); }

    void listsTakeTheFreeHeight_data();
    void listsTakeTheFreeHeight();

private:
    QAbstractItemView* open(const QString& page);

    std::unique_ptr<ShellFixture> m_shell;
};

QAbstractItemView* TestListRows::open(const QString& page)
{
    // The expense page is reached through its helper rather than by a route name.
    if (page == QLatin1String("expenses")) {
        ExpenseScreen* screen = expense::openExpensePage(*m_shell);
        return screen ? screen->findChild<QAbstractItemView*>(QStringLiteral("expenseList")) : nullptr;
    }
    if (!m_shell->navigator.pushNamed(page))
        return nullptr;
    // Only the payroll and history screens are recognised; any other top page yields null.
    if (auto* payroll = qobject_cast<PayrollGenerationScreen*>(m_shell->topPage())) {
        return payroll->table();
    }
    if (auto* history = qobject_cast<FeesCollectionHistoryScreen*>(m_shell->topPage()))
        return history->historyView();
    return nullptr;
}

void TestListRows::listsTakeTheFreeHeight_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("atLeast");
    // atLeast is the fewest whole lines each page must show at that window size.
    QTest::newRow("payroll list at 1200x800") << QSize(1200, 800) << "/payroll-generation" << 7;
    QTest::newRow("payroll list at 800x600") << QSize(800, 600) << "/payroll-generation" << 3;
    QTest::newRow("collection history at 1200x800") << QSize(1200, 800) << "/fees-collection-history" << 8;
    QTest::newRow("collection history at 800x600") << QSize(800, 600) << "/fees-collection-history" << 4;
    QTest::newRow("expenses at 1200x800") << QSize(1200, 800) << "expenses" << 3;
    QTest::newRow("expenses at 800x600") << QSize(800, 600) << "expenses" << 3;
}

void TestListRows::listsTakeTheFreeHeight()
{
    QFETCH(QSize, window);
    QFETCH(QString, page);
    QFETCH(int, atLeast);
    m_shell->resizeWindow(window.width(), window.height());
    QAbstractItemView* view = open(page);
    QVERIFY(view);
    // Waits until the view is shown and has loaded at least half the seeded lines (60).
    QTRY_VERIFY(view->isVisible() && view->model()->rowCount() >= kLines / 2);
    // Nested layouts can need several passes of posted LayoutRequest events before their final
    // geometry is set.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }

    // A page too short for its list scrolls; at its end the list shows its lines.
    if (auto* pageScroll = m_shell->topPage()->findChild<QScrollArea*>(QStringLiteral("expensePageScroll")))
        pageScroll->verticalScrollBar()->setValue(pageScroll->verticalScrollBar()->maximum());
    // The band's top edge is the window height less the message bar's foot band.
    const int band = m_shell->window.height() - m_shell->messenger->footBand();
    // The bottom of the viewport, mapped to window coordinates, is where the visible lines end.
    const int viewBottom = view->viewport()->mapTo(&m_shell->window, QPoint(0, view->viewport()->height())).y();
    const int lines = wholeLines(view);
    const QString seen = QStringLiteral("%1 lines, the list ends %2 px above the band").arg(lines).arg(band - viewBottom);
    // Only the frame of the list's card lies between its lines and the band.
    QVERIFY2(band - viewBottom <= 4, qPrintable(seen));
    QVERIFY2(lines >= atLeast, qPrintable(seen));
}

QTEST_MAIN(TestListRows)
#include "tst_list_rows.moc"
