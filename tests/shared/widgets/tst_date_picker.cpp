#include "shared/widgets/date_picker.h"

#include "modules/home/screens/home_screen.h"
#include "modules/reports/screens/reports_main_screen.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/queued_work.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// The picker as the daily report's tab and page open it, on months whose days run over six
// weeks: every week's numbers are painted whole, inside the calendar and clear of its focus mark.
class TestDatePicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_shell.reset(); }

    void everyWeekShowsWhole_data();
    void everyWeekShowsWhole();

private:
    std::unique_ptr<ShellFixture> m_shell;
};

namespace {

bool isText(QRgb pixel)
{
    // The days' dark grey, not the mark's dark blue nor the chosen day's white on blue.
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    return std::max({r, g, b}) - std::min({r, g, b}) < 24 && qGray(pixel) < 140;
}

bool isMark(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 60 && qGray(pixel) < 100;
}

// The bounds of the text pixels inside `cell` of `image`, or a null rectangle.
QRect paintedText(const QImage& image, const QRect& cell)
{
    QRect bounds;
    const QRect inside = cell & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (isText(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

}  // namespace

void TestDatePicker::everyWeekShowsWhole_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("month");
    // 1 August 2026 is a Saturday and 1 May 2026 a Friday: their 30th and 31st fall in a sixth week.
    for (const auto& [name, report] : {std::pair{"daily tab", 1}, std::pair{"daily page", 61}}) {
        for (const QSize& window : {QSize(1200, 800), QSize(800, 600)}) {
            for (int month : {8, 5})
                QTest::addRow("%s at %dx%d, month %d", name, window.width(), window.height(), month)
                    << report << window << month;
        }
    }
}

void TestDatePicker::everyWeekShowsWhole()
{
    QFETCH(int, report);
    QFETCH(QSize, window);
    QFETCH(int, month);
    m_shell = std::make_unique<ShellFixture>();
    m_shell->clock.set(QDateTime(QDate(2026, 8, 20), QTime(10, 0)));
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    m_shell->resizeWindow(window.width(), window.height());
    QWidget* page = nullptr;
    if (report == 1) {
        m_shell->home().selectPage(6);
        auto* reports = qobject_cast<ReportsMainScreen*>(m_shell->home().currentPage());
        QVERIFY(reports);
        reports->tabBar()->setCurrentIndex(1);
        page = reports->currentTabPage();
    } else {
        m_shell->home().selectPage(report);
        page = m_shell->home().currentPage();
    }
    QVERIFY(runQueuedWork());
    auto* field = page->findChild<CustomTextField*>(report == 1 ? QStringLiteral("dateField") : QStringLiteral("dateBox"));
    QVERIFY(field);
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    auto* picker = openDialog<DatePickerDialog>(*m_shell->dialogs);
    QVERIFY(picker);
    QCalendarWidget* calendar = picker->calendar();
    calendar->setCurrentPage(2026, month);
    calendar->setFocus(Qt::TabFocusReason);
    QVERIFY(runQueuedWork());
    QVERIFY(calendar->isAncestorOf(QApplication::focusWidget()));

    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    const QImage painted = calendar->grab().toImage();
    QVERIFY(painted.devicePixelRatio() == 1.0);
    int mark = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x)
            mark += isMark(painted.pixel(x, y)) ? 1 : 0;
    }
    QVERIFY2(mark > 0, "no focus mark painted");

    // The month's own days, week by week (the first line of the view names the days).
    const QDate first(2026, month, 1);
    QList<QList<QRect>> weeks;
    QDate day = first;
    for (int row = 1; row < view->model()->rowCount(); ++row) {
        QList<QRect> cells;
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex index = view->model()->index(row, column);
            const int shown = index.data().toInt();
            const bool ownMonth = day.month() == month && shown == day.day() && (shown > 1 || day == first);
            if (!ownMonth)
                continue;
            day = day.addDays(1);
            const QRect cell = view->visualRect(index);
            QVERIFY2(view->viewport()->rect().contains(cell),
                     qPrintable(QStringLiteral("day %1 outside the view").arg(shown)));
            cells.append(QRect(view->viewport()->mapTo(calendar, cell.topLeft()), cell.size()));
        }
        if (!cells.isEmpty())
            weeks.append(cells);
    }
    QCOMPARE(day, first.addMonths(1));
    QCOMPARE(weeks.size(), 6);

    // Every number as tall as the others (none cut at its foot or head), and every day clear of the mark.
    int height = 0;
    for (const QList<QRect>& week : std::as_const(weeks)) {
        for (const QRect& cell : week)
            height = std::max(height, paintedText(painted, cell).height());
    }
    QVERIFY(height > 6);
    const QDate chosen = calendar->selectedDate();
    for (int week = 0; week < weeks.size(); ++week) {
        for (const QRect& cell : weeks.at(week)) {
            const QRect text = paintedText(painted, cell);
            if (text.isNull() && chosen.month() == month)
                continue;  // the chosen day, white on blue
            QVERIFY2(text.height() == height,
                     qPrintable(QStringLiteral("week %1: a number %2 high of %3").arg(week + 1).arg(text.height()).arg(height)));
            // The whole day, not its number alone: a number flush with the mark reads as cut.
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x)
                    QVERIFY2(!isMark(painted.pixel(x, y)),
                             qPrintable(QStringLiteral("week %1 under the mark").arg(week + 1)));
            }
        }
    }
}

QTEST_MAIN(TestDatePicker)
#include "tst_date_picker.moc"
