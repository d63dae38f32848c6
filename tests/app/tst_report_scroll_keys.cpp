#include "modules/reports/widgets/report_frame.h"
#include "modules/reports/widgets/report_table.h"
#include "support/fees_seed.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/report_tab_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/queued_work.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
namespace fs = tessivo::test::fees_seed;

// The reports from the keyboard: whatever on a report scrolls and holds no control of its own
// (a strip of cards, a breakdown's list) is one Tab stop with its focus mark, its arrows scroll
// it, and Tab leaves it. Every report is searched for such boxes at the large and the small
// window, so a new one cannot be missed.
class TestReportScrollKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_shell.reset(); }

    void scrollingBoxesAreTabStops_data();
    void scrollingBoxesAreTabStops();

private:
    std::unique_ptr<ShellFixture> m_shell;
};

namespace {

// 15 June 2024 (the fixture's clock): a payment in each of the fifteen classes, of four fee
// types, so the class cards and both breakdowns hold more than they show.
void seedEveryClass(DatabaseHelper& db)
{
    for (qint64 classId = 1; classId <= 15; ++classId) {
        const qint64 type = 1 + classId % 4;
        const qint64 master = fs::addMaster(db, QStringLiteral("Master %1").arg(classId), {{1, 30000.0}},
                                            fs::kDefaultYear, type);
        fs::assign(db, master, classId);
        const qint64 student = fs::addStudent(db, QStringLiteral("Student%1").arg(classId));
        fs::admit(db, student, classId);
        fs::addPayment(db, {student, master, QStringLiteral("RCP%1_CAT1").arg(100 + classId), 26000.0 + classId, 0,
                            0, QStringLiteral("2024-06-15T10:%1:00.000").arg(classId, 2, 10, QChar('0'))});
    }
}

bool holdsAControl(const QAbstractScrollArea* area)
{
    for (const QWidget* child : area->findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(area) && child->isEnabled())
            return true;
    }
    return false;
}

}  // namespace

void TestReportScrollKeys::scrollingBoxesAreTabStops_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QStringList>("boxes");
    const QList<std::pair<const char*, int>> reports{{"due tab", 0},      {"daily tab", 1},  {"monthly tab", 2},
                                                     {"collection tab", 3}, {"due page", 60}, {"daily page", 61},
                                                     {"monthly page", 62}};
    for (const auto& [name, report] : reports) {
        QStringList boxes;
        if (report == 1)
            boxes = QStringList{QStringLiteral("classStrip")};
        if (report == 2)
            boxes = QStringList{QStringLiteral("classWiseCardList"), QStringLiteral("feeTypeWiseCardList")};
        for (const QSize& window : {QSize(1200, 800), QSize(800, 600)})
            QTest::addRow("%s at %dx%d", name, window.width(), window.height()) << report << window << boxes;
    }
}

void TestReportScrollKeys::scrollingBoxesAreTabStops()
{
    QFETCH(int, report);
    QFETCH(QSize, window);
    QFETCH(QStringList, boxes);
    m_shell = std::make_unique<ShellFixture>(&seedEveryClass);
    m_shell->services.academic.loadAcademicYears();
    ReportFrame* frame = tabs::openReport(*m_shell, report);
    QVERIFY(frame);
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    m_shell->resizeWindow(window.width(), window.height());
    QVERIFY(runQueuedWork());

    // Every area that scrolls and that no control inside it would bring into view.
    QList<QAbstractScrollArea*> found;
    QStringList names;
    for (QAbstractScrollArea* area : frame->findChildren<QAbstractScrollArea*>()) {
        const bool scrolls = area->horizontalScrollBar()->maximum() > 0 || area->verticalScrollBar()->maximum() > 0;
        if (area->isVisibleTo(frame) && scrolls && !qobject_cast<ReportTable*>(area) && !holdsAControl(area)) {
            found.append(area);
            names.append(area->objectName());
        }
    }
    QCOMPARE(names, boxes);

    m_shell->window.setAttribute(Qt::WA_KeyboardFocusChange);
    for (QAbstractScrollArea* area : std::as_const(found)) {
        const QString name = area->objectName();
        QVERIFY2(area->focusPolicy() & Qt::TabFocus, qPrintable(name));
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        QVERIFY(runQueuedWork());
        const QImage plain = area->grab().toImage();
        QVERIFY2(tabTo(area), qPrintable(name));
        QVERIFY(runQueuedWork());
        const QImage marked = area->grab().toImage();
        const double contrast = strongestContrast(marked, plain);
        QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1 %2:1").arg(name).arg(contrast, 0, 'f', 2)));

        // Its arrows scroll it a step at a time, End and Home to its ends.
        const bool across = area->horizontalScrollBar()->maximum() > 0;
        QScrollBar* bar = across ? area->horizontalScrollBar() : area->verticalScrollBar();
        bar->setValue(0);
        press(across ? Qt::Key_Right : Qt::Key_Down);
        QVERIFY2(bar->value() > 0, qPrintable(name));
        QVERIFY2(bar->value() < bar->maximum() || bar->maximum() <= bar->pageStep(), qPrintable(name));
        press(across ? Qt::Key_Left : Qt::Key_Up);
        QCOMPARE(bar->value(), 0);
        press(Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        press(Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QVERIFY2(area->hasFocus(), qPrintable(name));

        // Tab goes on to the next control and Shift+Tab comes back.
        press(Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        QVERIFY2(next && next != area && !area->isAncestorOf(next), qPrintable(name));
        press(Qt::Key_Backtab);
        QVERIFY2(area->hasFocus(), qPrintable(name));
    }
}

QTEST_MAIN(TestReportScrollKeys)
#include "tst_report_scroll_keys.moc"
