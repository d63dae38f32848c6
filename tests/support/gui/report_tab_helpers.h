#pragma once

#include "modules/home/screens/home_screen.h"
#include "modules/reports/screens/reports_main_screen.h"
#include "modules/reports/widgets/report_frame.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"
#include "shared/widgets/custom_dropdown.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/queued_work.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTabBar>
#include <QTest>

// Driving the report tabs of the reports page as a user would.
namespace tessivo::test::tabs {

inline ReportsMainScreen* reportsPage(const ShellFixture& shell)
{
    return qobject_cast<ReportsMainScreen*>(shell.home().currentPage());
}

// Opens the reports page on `tab` and waits for the tab's first load; the tab page as `T`.
template <class T>
T* openTab(ShellFixture& shell, int tab)
{
    shell.home().selectPage(6);
    ReportsMainScreen* page = reportsPage(shell);
    if (!page)
        return nullptr;
    page->tabBar()->setCurrentIndex(tab);
    T* shown = qobject_cast<T*>(page->currentTabPage());
    if (!shown)
        return nullptr;
    QSignalSpy loaded(shown, SIGNAL(reportLoaded()));
    if (!loaded.wait(5000))
        return nullptr;
    runQueuedWork();
    return shown;
}

// Opens a tab of the reports page (0 to 3) or a report page of the sidebar (60 to 62) and waits
// for its first load.
inline ReportFrame* openReport(ShellFixture& shell, int report)
{
    ReportFrame* frame = nullptr;
    if (report < 4) {
        shell.home().selectPage(6);
        reportsPage(shell)->tabBar()->setCurrentIndex(report);
        frame = qobject_cast<ReportFrame*>(reportsPage(shell)->currentTabPage());
    } else {
        shell.home().selectPage(report);
        frame = qobject_cast<ReportFrame*>(shell.home().currentPage());
    }
    if (!frame)
        return nullptr;
    QSignalSpy loaded(frame, SIGNAL(reportLoaded()));
    return loaded.wait(5000) ? frame : nullptr;
}

inline QString summary(QWidget* tab, int index)
{
    auto* card = tab->findChild<ReportSummaryCard*>(QStringLiteral("summaryCard_%1").arg(index));
    return card ? card->value() : QStringLiteral("<no card %1>").arg(index);
}

inline QStringList summaries(QWidget* tab, int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << summary(tab, i);
    return values;
}

inline ReportTableModel* tableModel(QWidget* tab)
{
    auto* table = tab->findChild<ReportTable*>(QStringLiteral("reportTable"));
    return table ? table->reportModel() : nullptr;
}

// The cells of one line as the view shows them.
inline QStringList line(QWidget* tab, int row)
{
    ReportTableModel* model = tableModel(tab);
    QStringList cells;
    for (int column = 0; column < model->columns().size(); ++column)
        cells << model->cellText(row, column);
    return cells;
}

// The cells of one column over all lines.
inline QStringList column(QWidget* tab, int column)
{
    ReportTableModel* model = tableModel(tab);
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row)
        cells << model->cellText(row, column);
    return cells;
}

inline int lineCount(QWidget* tab)
{
    return tableModel(tab)->rowCount();
}

// Chooses the entry showing `text` in the drop-down named `name`.
inline bool choose(QWidget* tab, const QString& name, const QString& text)
{
    auto* dropdown = tab->findChild<CustomDropdown*>(name);
    if (!dropdown)
        return false;
    for (int i = 0; i < dropdown->items().size(); ++i) {
        if (dropdown->items().at(i).text == text) {
            chooseEntry(dropdown, i);
            return true;
        }
    }
    return false;
}

inline QStringList entryTexts(QWidget* tab, const QString& name)
{
    QStringList texts;
    for (const DropdownEntry& entry : tab->findChild<CustomDropdown*>(name)->items())
        texts << entry.text;
    return texts;
}

}  // namespace tessivo::test::tabs
