#include "modules/reports/screens/daily_fee_report_screen.h"
#include "modules/reports/screens/standalone_report_page.h"
#include "modules/reports/widgets/report_frame.h"

#include "modules/home/screens/home_screen.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/page_states.h"
#include "shared/widgets/message_bar.h"
#include "support/fees_seed.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/report_tab_helpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <functional>
#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::tabs;
namespace fs = tessivo::test::fees_seed;

// Every report laid out at the large and the small window: the table takes the height left,
// the page scrolls only when too short, and money, times and dates show whole.
class TestReportLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_shell.reset(); }

    void tableFillsThePage_data();
    void tableFillsThePage();
    void emptyDisplayBelowTheTitles_data();
    void emptyDisplayBelowTheTitles();
    void classStripScrollsSideways();
    void currentLineStaysInView_data();
    void currentLineStaysInView();
    void textColumnsShareByWhatTheyHold_data();
    void textColumnsShareByWhatTheyHold();
    void fiveLinesAboveTheMessageBar_data();
    void fiveLinesAboveTheMessageBar();
    void cutTextsShowWhole_data();
    void cutTextsShowWhole();

private:
    // A tab of the reports page (0 to 3), or a page of the sidebar (60 to 62), over the rows
    // of `seed` (none: the busy day's).
    ReportFrame* open(int report, const std::function<void(DatabaseHelper&)>& seed = {});
    QScrollArea* pageScroll(ReportFrame* frame) const;

    std::unique_ptr<ShellFixture> m_shell;
};

namespace {

constexpr int kStudents = 40;

// 15 June 2024 (the fixture's clock): forty LKG students with long names, each owing large
// amounts and each with one large payment that day, so every report has more lines than a
// window shows and its widest amounts.
void seedBusyDay(DatabaseHelper& db)
{
    const qint64 master =
        fs::addMaster(db, QStringLiteral("Tuition"), {{1, 12345678.0}, {2, 9876543.0}, {3, 500.0}});
    fs::assign(db, master, fs::kLkg);
    for (int i = 0; i < kStudents; ++i) {
        const qint64 student = fs::addStudent(db, QStringLiteral("Student%1 Withaverylongfirstname").arg(i),
                                              QStringLiteral("Andaverylonglastname"));
        fs::admit(db, student, fs::kLkg);
        fs::addPayment(db, {student, master, QStringLiteral("RCP%1_CAT1").arg(100 + i), 1234567.5 + i, 0, 0,
                            QStringLiteral("2024-06-15T%1:%2:07.123").arg(8 + i / 6, 2, 10, QChar('0')).arg(i % 60, 2,
                                                                                                     10, QChar('0'))});
    }
}

// The lines wholly in the window: inside the table's view and inside the page's, and not
// under `cover` (the message bar at the window's foot) where it shows.
int visibleLines(ReportTable* table, QScrollArea* page, QWidget* cover = nullptr)
{
    QWidget* window = table->window();
    QRect seen(table->viewport()->mapTo(window, QPoint(0, 0)), table->viewport()->size());
    if (page)
        seen &= QRect(page->viewport()->mapTo(window, QPoint(0, 0)), page->viewport()->size());
    seen &= window->rect();
    if (cover && cover->isVisible())
        seen.setBottom(std::min(seen.bottom(), cover->mapTo(window, QPoint(0, 0)).y() - 1));
    int lines = 0;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QRect line(table->viewport()->mapTo(window, QPoint(0, table->rowViewportPosition(row))),
                         QSize(1, table->rowHeight(row)));
        if (seen.top() <= line.top() && line.bottom() <= seen.bottom())
            ++lines;
    }
    return lines;
}

bool wholeInPage(QWidget* widget, QScrollArea* page)
{
    if (!page)
        return true;
    const QRect at(widget->mapTo(page->viewport(), QPoint(0, 0)), widget->size());
    return page->viewport()->rect().contains(at);
}

// 15 June 2024: Class 10 students with names of everyday length, each owing part of the April
// examination fees paid that day, so the class, fee type and category columns hold texts longer
// than their titles.
void seedExaminationDay(DatabaseHelper& db)
{
    constexpr qint64 kClass10 = 13;
    constexpr qint64 kExaminationFees = 4;
    constexpr int kApril = 4;
    const qint64 master = fs::addMaster(db, QStringLiteral("Examination"), {{kApril, 1500.0}}, fs::kDefaultYear,
                                        kExaminationFees);
    fs::assign(db, master, kClass10);
    for (int i = 0; i < 12; ++i) {
        const qint64 student = fs::addStudent(db, QStringLiteral("Student%1").arg(i), QStringLiteral("Sharma"));
        fs::admit(db, student, kClass10);
        fs::addPayment(db, {student, master, QStringLiteral("RCP%1_CAT%2").arg(100 + i).arg(kApril), 1000.0 + i, 0, 0,
                            QStringLiteral("2024-06-15T10:%1:00.000").arg(i, 2, 10, QChar('0'))});
    }
}

// 15 June 2024: a student in each class and section with a long name, a long fee type and
// category, owing and paying that day, so the small window cuts names, categories and titles.
void seedEveryClassAndSection(DatabaseHelper& db)
{
    const qint64 type = db.insert(QStringLiteral("fees_types"),
                                  {{QStringLiteral("name"), QStringLiteral("Laboratory and Library Fees")},
                                   {QStringLiteral("created_at"), QStringLiteral("2024-04-01T09:00:00.000")},
                                   {QStringLiteral("updated_at"), QStringLiteral("2024-04-01T09:00:00.000")}});
    for (qint64 classId = 1; classId <= 15; ++classId) {
        const qint64 master = fs::addMaster(db, QStringLiteral("Master %1").arg(classId), {{14, 25000.0}},
                                            fs::kDefaultYear, type);
        fs::assign(db, master, classId);
        const qint64 student = fs::addStudent(db, QStringLiteral("Student%1 Withaverylongfirstname").arg(classId),
                                              QStringLiteral("Andaverylonglastname"));
        fs::admit(db, student, classId, fs::kDefaultYear, true, 1 + classId % 5);
        fs::addPayment(db, {student, master, QStringLiteral("RCP%1_CAT14").arg(100 + classId), 1000.0 + classId, 0, 0,
                            QStringLiteral("2024-06-15T10:%1:00.000").arg(classId, 2, 10, QChar('0'))});
    }
}

// The text a cell of `table` draws, cut to its room as the table cuts it.
QString drawnText(const ReportTable* table, const QModelIndex& index)
{
    const QFontMetrics metrics(index.data(Qt::FontRole).value<QFont>());
    return metrics.elidedText(index.data().toString(), Qt::ElideRight, table->columnWidth(index.column()) - 12);
}

// The tooltip a pause of the pointer at `at` in `viewport` shows; empty for none.
QString toolTipAt(QWidget* viewport, QPoint at)
{
    // Gone at once, not after the tooltip's own delay.
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->inherits("QTipLabel"))
            shown->hide();
    }
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

ReportFrame* TestReportLayout::open(int report, const std::function<void(DatabaseHelper&)>& seed)
{
    m_shell = std::make_unique<ShellFixture>(seed ? seed : &seedBusyDay);
    m_shell->services.academic.loadAcademicYears();
    return openReport(*m_shell, report);
}

QScrollArea* TestReportLayout::pageScroll(ReportFrame* frame) const
{
    if (frame->pageScroll())
        return frame->pageScroll();
    return reportsPage(*m_shell)->findChild<QScrollArea*>(QStringLiteral("reportsScroll"));
}

void TestReportLayout::tableFillsThePage_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("atLeast");
    const QList<QPair<const char*, int>> reports{{"due tab", 0},  {"daily tab", 1}, {"monthly tab", 2},
                                                 {"collection tab", 3}, {"due page", 60}, {"daily page", 61},
                                                 {"monthly page", 62}};
    for (const auto& [name, report] : reports) {
        // The daily and monthly tabs show fifteen lines on a large screen without scrolling.
        QTest::addRow("%s at 1920x1080", name) << report << QSize(1920, 1080) << (report == 1 || report == 2 ? 15 : 8);
        QTest::addRow("%s at 800x600", name) << report << QSize(800, 600) << 5;
    }
}

void TestReportLayout::tableFillsThePage()
{
    QFETCH(int, report);
    QFETCH(QSize, window);
    QFETCH(int, atLeast);
    ReportFrame* frame = open(report);
    QVERIFY(frame);
    m_shell->resizeWindow(window.width(), window.height());
    QVERIFY(runQueuedWork());
    ReportTable* table = frame->table();
    QVERIFY(table->model()->rowCount() >= kStudents);
    QScrollArea* page = pageScroll(frame);
    QScrollBar* bar = page->verticalScrollBar();
    QWidget* filters = frame->findChild<QWidget*>(QStringLiteral("filterCard"));
    QWidget* summary = frame->findChild<QWidget*>(QStringLiteral("summaryRow"));

    if (window.height() >= 1080) {
        // Tall enough: the page does not scroll, the table holds the lines' only bar.
        QVERIFY2(bar->maximum() == 0, qPrintable(QString::number(bar->maximum())));
        QVERIFY2(visibleLines(table, page) >= atLeast, qPrintable(QString::number(visibleLines(table, page))));
        QVERIFY(table->verticalScrollBar()->isVisible());
    } else {
        // Scrolled to the report, its filters and totals show whole; one page further down
        // (or less: the page ends there) the lines.
        const int report = std::min(bar->maximum(), filters->mapTo(page->widget(), QPoint(0, 0)).y());
        bar->setValue(report);
        QVERIFY(wholeInPage(filters, page));
        QVERIFY(wholeInPage(summary, page));
        QVERIFY(bar->maximum() - report <= bar->pageStep());
        bar->setValue(bar->maximum());
        QVERIFY2(visibleLines(table, page) >= atLeast, qPrintable(QString::number(visibleLines(table, page))));
    }

    // Money, times, dates and receipt numbers whole and wholly in view, at every size; every
    // title whole, on one line or wrapped between its words, but that a name or category column
    // gives its title too when the columns fill the table and money would go out of view.
    const auto* model = qobject_cast<ReportTableModel*>(table->model());
    int used = 0;
    for (int column = 0; column < model->columnCount(); ++column)
        used += table->columnWidth(column);
    const bool filled = used == table->viewport()->width();
    const int first = table->rowAt(0);
    QVERIFY(first >= 0);
    const QFontMetrics titles([] {
        QFont font;
        font.setPixelSize(14);
        font.setBold(true);
        return font;
    }());
    for (int column = 0; column < model->columns().size(); ++column) {
        const ReportColumn& look = model->columns().at(column);
        const int room = table->columnWidth(column) - 12;
        for (const QString& word : look.title.split(QLatin1Char(' ')))
            QVERIFY2(titles.horizontalAdvance(word) <= room || (!look.fitsContent && filled), qPrintable(look.title));
        if (titles.horizontalAdvance(look.title) > room)
            QVERIFY2(table->horizontalHeader()->height() >= 2 * titles.height(), qPrintable(look.title));
        if (!look.fitsContent)
            continue;
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        QVERIFY2(table->columnViewportPosition(column) + table->columnWidth(column) <= table->viewport()->width(),
                 qPrintable(look.title));
        for (int row = first; row < first + atLeast; ++row) {
            const QModelIndex index = model->index(row, column);
            const QFontMetrics cells(index.data(Qt::FontRole).value<QFont>());
            const QString text = index.data().toString();
            QVERIFY2(cells.horizontalAdvance(text) <= room, qPrintable(look.title + QStringLiteral(": ") + text));
        }
    }
    // The stored date in full on the daily and monthly pages.
    if (report == 61 || report == 62)
        QCOMPARE(model->cellText(0, 5), QStringLiteral("2024-06-15T14:39:07.123"));
}

void TestReportLayout::emptyDisplayBelowTheTitles_data()
{
    QTest::addColumn<int>("report");
    for (int report : {0, 1, 2, 3, 60, 61, 62})
        QTest::addRow("%d", report) << report;
}

// With no lines the titles stay, and the display for none stands wholly below them, even in
// the small window.
void TestReportLayout::emptyDisplayBelowTheTitles()
{
    QFETCH(int, report);
    ReportFrame* frame = open(report);
    QVERIFY(frame);
    m_shell->data.db().execute(QStringLiteral("DELETE FROM fees_collections"));
    m_shell->data.db().execute(QStringLiteral("DELETE FROM fees_assignments"));
    m_shell->resizeWindow(800, 600);
    QSignalSpy loaded(frame, SIGNAL(reportLoaded()));
    auto* button = frame->findChild<CustomButton*>(report == 3 ? QStringLiteral("generateReportButton")
                                                               : QStringLiteral("applyFiltersButton"));
    button->click();
    QVERIFY(loaded.count() == 1 || loaded.wait(5000));
    QVERIFY(runQueuedWork());
    QVERIFY(frame->isEmptyStateShown());
    ReportTable* table = frame->table();
    QVERIFY(table->horizontalHeader()->isVisible());
    EmptyState* empty = frame->emptyState();
    QCOMPARE(empty->parentWidget(), table->viewport());
    QScrollArea* page = pageScroll(frame);
    page->ensureWidgetVisible(empty, 0, 0);
    for (QLabel* text : empty->findChildren<QLabel*>()) {
        if (text->isHidden())
            continue;
        QVERIFY2(wholeInPage(text, page), qPrintable(text->text()));
        QVERIFY2(table->viewport()->rect().contains(QRect(text->mapTo(table->viewport(), QPoint(0, 0)), text->size())),
                 qPrintable(text->text()));
    }
}

void TestReportLayout::classStripScrollsSideways()
{
    auto* tab = qobject_cast<DailyFeeReportScreen*>(open(1));
    QVERIFY(tab);
    m_shell->resizeWindow(800, 600);
    QVERIFY(runQueuedWork());
    QVERIFY(tab->classStripShown());
    QScrollArea* strip = tab->classStrip();
    QCOMPARE(strip->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(strip->verticalScrollBar()->maximum(), 0);
    // The card shows whole, above the sideways bar.
    auto* card = strip->findChild<QWidget*>(QStringLiteral("classSummaryCard"));
    QVERIFY(strip->viewport()->height() >= card->height());
}

void TestReportLayout::currentLineStaysInView_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QSize>("window");
    for (int report : {0, 1, 2, 3, 60, 61, 62}) {
        for (const QSize& window : {QSize(1200, 800), QSize(800, 600)})
            QTest::addRow("%d at %dx%d", report, window.width(), window.height()) << report << window;
    }
}

// The table's current line, moved by Up and Down, Page Up and Page Down, End and Home, is
// always wholly in view: the table scrolls its lines and the page around it follows, and a key
// that cannot move the line further leaves the page where it is.
void TestReportLayout::currentLineStaysInView()
{
    QFETCH(int, report);
    QFETCH(QSize, window);
    ReportFrame* frame = open(report);
    QVERIFY(frame);
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    m_shell->resizeWindow(window.width(), window.height());
    QVERIFY(runQueuedWork());
    ReportTable* table = frame->table();
    QScrollArea* page = pageScroll(frame);
    page->verticalScrollBar()->setValue(0);
    QVERIFY(tabTo(table));

    const auto inView = [&] {
        const int row = table->currentIndex().row();
        if (row < 0)
            return false;
        const QRect line(0, table->rowViewportPosition(row), 1, table->rowHeight(row));
        const QRect shown(table->viewport()->mapTo(page->viewport(), line.topLeft()), line.size());
        return table->viewport()->rect().contains(line) && page->viewport()->rect().contains(shown);
    };
    QTRY_VERIFY(inView());
    const int lines = table->model()->rowCount();
    const auto step = [&](Qt::Key key, int times) {
        for (int i = 0; i < times; ++i) {
            press(key);
            QTRY_VERIFY2(inView(), qPrintable(QStringLiteral("line %1").arg(table->currentIndex().row())));
        }
    };
    step(Qt::Key_Down, lines);
    QCOMPARE(table->currentIndex().row(), lines - 1);
    step(Qt::Key_Up, lines);
    QCOMPARE(table->currentIndex().row(), 0);
    step(Qt::Key_PageDown, 3);
    step(Qt::Key_End, 1);
    // At the last line and at the first, a page key moves nothing and scrolls nothing away.
    step(Qt::Key_PageDown, 2);
    QCOMPARE(table->currentIndex().row(), lines - 1);
    step(Qt::Key_PageUp, 3);
    step(Qt::Key_Home, 1);
    QCOMPARE(table->currentIndex().row(), 0);
    step(Qt::Key_PageUp, 2);
    QCOMPARE(table->currentIndex().row(), 0);
}

void TestReportLayout::textColumnsShareByWhatTheyHold_data()
{
    currentLineStaysInView_data();
}

// The class, fee type and category show whole in the large window; in the small one a column
// cuts its texts only where no other column has room to spare (a title wraps between its words
// first), and money, times, dates and receipt numbers stay whole in view.
void TestReportLayout::textColumnsShareByWhatTheyHold()
{
    QFETCH(int, report);
    QFETCH(QSize, window);
    ReportFrame* frame = open(report, &seedExaminationDay);
    QVERIFY(frame);
    m_shell->resizeWindow(window.width(), window.height());
    QVERIFY(runQueuedWork());
    ReportTable* table = frame->table();
    const auto* model = qobject_cast<ReportTableModel*>(table->model());
    QVERIFY(model->rowCount() > 0);
    const QFontMetrics titles([] {
        QFont font;
        font.setPixelSize(14);
        font.setBold(true);
        return font;
    }());
    const QStringList labels{QStringLiteral("Class"), QStringLiteral("Fee Type"), QStringLiteral("Fees Type"),
                             QStringLiteral("Category")};

    // What each column's title and texts need against its width in the header; every text is read back.
    QStringList cutLabels;
    QStringList spare;
    QStringList firstLine;
    for (int column = 0; column < model->columns().size(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const int room = table->horizontalHeader()->sectionSize(column) - 12;
        int needed = 0;
        for (const QString& word : title.split(QLatin1Char(' ')))
            needed = std::max(needed, titles.horizontalAdvance(word));
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            const int width = QFontMetrics(index.data(Qt::FontRole).value<QFont>()).horizontalAdvance(text);
            needed = std::max(needed, width);
            if (width > room && labels.contains(title) && row == 0)
                cutLabels.append(title + QStringLiteral(" (") + text + QLatin1Char(')'));
        }
        firstLine.append(model->index(0, column).data().toString());
        // Beyond the rounding of a measured text.
        if (room - needed > 3)
            spare.append(title);
        if (model->columns().at(column).fitsContent) {
            QVERIFY2(needed <= room, qPrintable(title));
            QVERIFY2(table->columnViewportPosition(column) + table->columnWidth(column) <= table->viewport()->width(),
                     qPrintable(title + QStringLiteral(" out of view")));
        }
    }
    const QString shown = firstLine.join(QStringLiteral(" | "));
    QVERIFY2(firstLine.contains(QStringLiteral("Examination Fees")), qPrintable(shown));
    QVERIFY2(firstLine.contains(QStringLiteral("April")) || report == 3, qPrintable(shown));
    QVERIFY2(firstLine.contains(QStringLiteral("Class 10")) || firstLine.contains(QStringLiteral("Class 10-A")),
             qPrintable(shown));
    if (window.width() >= 1200)
        QVERIFY2(cutLabels.isEmpty(), qPrintable(cutLabels.join(QStringLiteral(", "))));
    QVERIFY2(cutLabels.isEmpty() || spare.isEmpty(),
             qPrintable(cutLabels.join(QStringLiteral(", ")) + QStringLiteral(" cut beside room in ") +
                        spare.join(QStringLiteral(", "))));
}

void TestReportLayout::fiveLinesAboveTheMessageBar_data()
{
    currentLineStaysInView_data();
}

// Scrolled to its end, each report shows at least five whole lines, none of them under the
// message bar that a failed load or an export puts at the window's foot.
void TestReportLayout::fiveLinesAboveTheMessageBar()
{
    QFETCH(int, report);
    QFETCH(QSize, window);
    ReportFrame* frame = open(report);
    QVERIFY(frame);
    m_shell->resizeWindow(window.width(), window.height());
    QVERIFY(runQueuedWork());
    m_shell->messenger->show(QStringLiteral("Error loading report: Database is busy. Please try again in a moment."),
                             MessageKind::Failure);
    QWidget* bar = m_shell->messenger->bar();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(runQueuedWork());
    QScrollArea* page = pageScroll(frame);
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    const int lines = visibleLines(frame->table(), page, bar);
    QVERIFY2(lines >= 5, qPrintable(QString::number(lines)));
}

void TestReportLayout::cutTextsShowWhole_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QSize>("window");
    const QList<std::pair<const char*, int>> reports{{"due tab", 0},      {"daily tab", 1},  {"monthly tab", 2},
                                                     {"collection tab", 3}, {"due page", 60}, {"daily page", 61},
                                                     {"monthly page", 62}};
    for (const auto& [name, report] : reports) {
        for (const QSize& window : {QSize(1200, 800), QSize(800, 600)})
            QTest::addRow("%s at %dx%d", name, window.width(), window.height()) << report << window;
    }
}

// However narrow the table: no class is cut; a title that must be cut ends in "…" and shows
// whole as its tooltip; every cut cell shows its whole text as its tooltip, and a whole one none.
void TestReportLayout::cutTextsShowWhole()
{
    QFETCH(int, report);
    QFETCH(QSize, window);
    ReportFrame* frame = open(report, &seedEveryClassAndSection);
    QVERIFY(frame);
    m_shell->resizeWindow(window.width(), window.height());
    QVERIFY(runQueuedWork());
    ReportTable* table = frame->table();
    const ReportTableModel* model = table->reportModel();
    QCOMPARE(model->rowCount(), 15);
    QHeaderView* header = table->horizontalHeader();

    int cutTitles = 0;
    int cutCells = 0;
    for (int column = 0; column < model->columns().size(); ++column) {
        const QString title = model->columns().at(column).title;
        const QStringList lines = table->shownTitle(column);
        const int room = header->sectionSize(column) - 12;
        QFont bold;
        bold.setPixelSize(14);
        bold.setBold(true);
        for (const QString& line : lines)
            QVERIFY2(QFontMetrics(bold).horizontalAdvance(line) <= room, qPrintable(line));
        table->scrollTo(model->index(0, column));
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        if (lines.join(QLatin1Char(' ')) == title) {
            QVERIFY2(toolTipAt(header->viewport(), middle).isEmpty(), qPrintable(title));
        } else {
            ++cutTitles;
            // Whole words, and the line that cuts one ends in "…".
            for (const QString& line : lines) {
                if (!line.endsWith(QChar(0x2026)))
                    QVERIFY2(title.split(QLatin1Char(' ')).contains(line.split(QLatin1Char(' ')).last()),
                             qPrintable(title + QStringLiteral(": ") + lines.join(QLatin1Char('|'))));
            }
            QVERIFY2(lines.last().endsWith(QChar(0x2026)) || lines.first().endsWith(QChar(0x2026)),
                     qPrintable(lines.join(QLatin1Char('|'))));
            QCOMPARE(toolTipAt(header->viewport(), middle), title);
        }

        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString whole = index.data().toString();
            const bool cut = drawnText(table, index) != whole;
            QVERIFY2(!(cut && title == QLatin1String("Class")), qPrintable(whole + QStringLiteral(" cut")));
            table->scrollTo(index);
            const QPoint at = table->visualRect(index).center();
            if (cut) {
                ++cutCells;
                QCOMPARE(toolTipAt(table->viewport(), at), whole);
            } else if (row == 0) {
                QVERIFY2(toolTipAt(table->viewport(), at).isEmpty(), qPrintable(whole));
            }
        }
    }
    QToolTip::hideText();
    // The small window cuts names, and on the daily tab the titles once cut mid-word.
    if (window.width() < 1200)
        QVERIFY(cutCells > 0);
    if (window.width() < 1200 && report == 1)
        QVERIFY(cutTitles > 0);
}

QTEST_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
