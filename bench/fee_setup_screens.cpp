/*
 * Times the fee set-up pages and the collection history page through one Shell, pairing each UI
 * timing with a median of the plain SQL statements that page is taken to run. Each page timing
 * builds a page, places it in the shell, drains queued work and repaints, then reads a count for
 * the label. The masters page and the history page are also kept alive across runs, so that saves,
 * assignments and filter changes are timed against one loaded page. The save and assignment runs
 * write to the store, so the school's masters change as a side effect.
 */
#include "fee_setup_screens.h"

#include "large_school.h"
#include "sql_scan.h"

#include "core/database/database_helper.h"
#include "modules/fees/screens/fees_category_screen.h"
#include "modules/fees/screens/fees_collection_history_screen.h"
#include "modules/fees/screens/fees_master_screen.h"
#include "modules/fees/screens/fees_type_screen.h"
#include "modules/fees/widgets/assign_to_class_dialog.h"
#include "modules/fees/widgets/collection_history_model.h"
#include "modules/fees/widgets/fees_master_card.h"
#include "modules/fees/widgets/fees_master_dialog.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/fees_report_queries.h"
#include "core/utils/date_range.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/named_record_grid.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QTableView>

#include <memory>

namespace tessivo::bench {

namespace {

// Every statement here is ASCII, so a Latin-1 conversion keeps the text as written.
QString sql(const char* text)
{
    return QString::fromLatin1(text);
}

// Shared by the page-load mirror and the refresh mirror, both bound to the academic year id.
const char* const kMastersSql = "SELECT * FROM fees_master WHERE academic_year_id = ? ORDER BY created_at DESC";
// One read per master, listing the classes that master is assigned to, ordered by class name.
const char* const kAssignedSql =
    "SELECT c.id AS class_id, c.name AS class_name FROM fees_assignments AS fa JOIN classes AS c ON fa.class_id = c.id"
    " WHERE fa.fees_master_id = ? ORDER BY c.name";

// What the fee masters page reads: its lists and each card's classes.
void mastersPageSql(DatabaseHelper& db, qint64 year)
{
    sqlite3* handle = db.database();
    scan(handle, sql("SELECT * FROM fees_categories ORDER BY name ASC"));
    scan(handle, sql("SELECT * FROM fees_types ORDER BY name ASC"));
    scan(handle, sql("SELECT * FROM academic_years ORDER BY created_at DESC"));
    // The masters list bound to the year, the same statement the refresh mirror repeats after a
    // save.
    scan(handle, sql(kMastersSql), {year});
    scan(handle, sql("SELECT * FROM classes"));
    scan(handle, sql("SELECT * FROM sections"));
    // The id list is itself read inside the timed call, so its cost counts with the per-card
    // reads; a year with sixteen masters gives six list reads, this id read and sixteen assignment
    // reads.
    for (const Row& row : db.rawQuery(sql("SELECT id FROM fees_master WHERE academic_year_id = ?"), {year}))
        scan(handle, sql(kAssignedSql), {row.value(QStringLiteral("id"))});
}

// What a master's save reloads, besides its own two statements.
void refreshSql(sqlite3* handle, qint64 year)
{
    // Four reads, the active year first; the caller times the write statements next to these.
    scan(handle, sql("SELECT id FROM academic_years WHERE is_active = 1"));
    scan(handle, sql(kMastersSql), {year});
    scan(handle, sql("SELECT * FROM fees_types ORDER BY name ASC"));
    scan(handle, sql("SELECT * FROM fees_categories ORDER BY name ASC"));
}

// Times one first paint of a set-up page that shows its cards in a grid; Page must be
// constructible from the shell context and expose grid()->cards(). The card count is written on
// every run, so it holds the last run's value. The masters page is timed inline instead, because
// it exposes cards() directly.
template <typename Page>
double firstPaint(Shell& shell, const Median& median, int* cards)
{
    return median([&] {
        auto page = std::make_unique<Page>(*shell.context);
        shell.place(page.get());
        // Draining queued work lets the loads scheduled after the first frame finish before the
        // repaint, so the paint includes the loaded cards.
        runQueuedWork();
        page->repaint();
        *cards = int(page->grid()->cards().size());
    });
}

}  // namespace

QList<ScreenTiming> timeFeeSetupScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool& school,
                                        const Median& median)
{
    QList<ScreenTiming> timings;
    Shell shell(db, clock);
    sqlite3* handle = db.database();
    // The current year, bound by every mirror query below that filters by year.
    const qint64 year = school.currentYearId;

    // The fee masters page: its six loads after the first frame, then one drawing of the cards.
    int cards = 0;
    const double mastersMs = median([&] {
        auto page = std::make_unique<FeesMasterScreen>(*shell.context);
        shell.place(page.get());
        runQueuedWork();
        page->repaint();
        // Counted after the repaint, so the label reports the cards of the last timed run.
        cards = int(page->cards().size());
    });
    timings.append({QStringLiteral("fees master: first paint (%1 cards)").arg(cards), mastersMs,
                    median([&] { mastersPageSql(db, year); }), 60});

    // The categories page asks each card's in-use check; the types page asks nothing.
    const double categoriesSqlMs = median([&] {
        scan(handle, sql("SELECT * FROM fees_categories ORDER BY name ASC"));
        // One list read, then one fees_master read per category, mirroring each card's in-use
        // check; the count comes from the provider, so the loop grows with the stored categories.
        for (int i = 0; i < shell.services.fees.feesCategories().size(); ++i)
            scan(handle, sql("SELECT id, category_amounts FROM fees_master"));
    });
    const double categoriesMs = firstPaint<FeesCategoryScreen>(shell, median, &cards);
    timings.append({QStringLiteral("fee categories: first paint (%1 cards)").arg(cards), categoriesMs, categoriesSqlMs,
                    40});
    // The types mirror is the single list read, since this page issues no per-card query.
    const double typesMs = firstPaint<FeesTypeScreen>(shell, median, &cards);
    timings.append({QStringLiteral("fee types: first paint (%1 cards)").arg(cards), typesMs,
                    median([&] { scan(handle, sql("SELECT * FROM fees_types ORDER BY name ASC")); }), 30});

    // A master saved unchanged, and a class assignment, each until its page has drawn again.
    auto* masters = new FeesMasterScreen(*shell.context);
    // This page outlives the save and assignment runs below and is deleted only after them, so
    // each run starts from its already loaded state.
    shell.place(masters);
    runQueuedWork();
    // Every save reopens the dialog on this same master with unchanged values, so each run writes
    // the same record; first() needs at least one master in the provider's list.
    const FeesMaster edited = shell.services.fees.feesMasters().first();
    const double saveMs = median([&] {
        FeesMasterDialog* dialog = masters->showFeesMasterDialog(edited);
        // Confirming runs the save; the queued work then carries the page's reload, and the
        // repaint draws the rebuilt cards.
        dialog->confirmButton()->click();
        runQueuedWork();
        masters->repaint();
    });
    const double saveSqlMs = median([&] {
        // A fixed timestamp is written on each run, mirroring the dialog's single-row update by
        // id.
        exec(handle, sql("UPDATE fees_master SET updated_at = ? WHERE id = ?"),
             {QStringLiteral("2025-01-20T09:00:00.000"), *edited.id});
        refreshSql(handle, year);
    });
    timings.append({QStringLiteral("fees master: save to its rebuilt page"), saveMs, saveSqlMs, 80});

    // Each run assigns a class the master did not have yet.
    const QList<qint64> assigned = shell.services.fees.getAssignedClassIds(*edited.id);
    QList<qint64> unassigned;
    for (const ClassModel& schoolClass : shell.services.academic.classes()) {
        if (schoolClass.id && !assigned.contains(*schoolClass.id))
            unassigned.append(*schoolClass.id);
    }
    int next = 0;
    const double assignMs = median([&] {
        AssignToClassDialog* dialog = masters->assignToClass(edited);
        // Once every unassigned class has been used, later runs click Assign with no new class
        // checked.
        if (next < unassigned.size())
            dialog->classCheck(unassigned.at(next++))->click();
        dialog->assignButton()->click();
        // A dialog still open after Assign is closed here, so dialogs do not pile up across runs.
        if (shell.dialogs->dialogs().contains(dialog))
            shell.dialogs->close(dialog);
        runQueuedWork();
        masters->repaint();
    });
    const double assignSqlMs = median([&] {
        // The mirror reads a fixed pair, this master with class 1, and class 1 itself, then the
        // refresh reads.
        scan(handle, sql("SELECT * FROM fees_assignments WHERE fees_master_id = ? AND class_id = ?"), {*edited.id, 1});
        scan(handle, sql("SELECT * FROM classes WHERE id = ?"), {1});
        refreshSql(handle, year);
    });
    timings.append({QStringLiteral("assignment: save to its rebuilt page"), assignMs, assignSqlMs, 80});
    delete masters;

    // The history: the current year's payments as lines, then one day, then one class.
    const QString historySql = sql("SELECT fc.id, fc.student_id, fc.fees_master_id, fc.academic_year_id, fc.receipt_no,"
                                   " fc.payment_date, fc.paid_amount, fc.discount_amount, fc.fine_amount, s.first_name,"
                                   " s.last_name, s.guardian_name, sa.class_id, c.name, sa.section_id, sec.name,"
                                   " ft.name, fm.category_amounts") +
                               sql(kPaymentListFromSql);
    // Newest first, with created_at and id breaking ties so equal payment dates keep one order.
    const QString order = sql(" ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC");
    int lines = 0;
    const double historyMs = median([&] {
        auto page = std::make_unique<FeesCollectionHistoryScreen>(*shell.context);
        shell.place(page.get());
        runQueuedWork();
        page->repaint();
        // The model's row count after the last run, used in the label.
        lines = page->model()->rowCount();
    });
    timings.append({QStringLiteral("history: first paint (%1 lines)").arg(lines), historyMs,
                    median([&] { scan(handle, historySql + sql(" WHERE fc.academic_year_id = ?") + order, {year}); }),
                    150});

    auto* history = new FeesCollectionHistoryScreen(*shell.context);
    shell.place(history);
    runQueuedWork();
    // Sets the picker's calendar to the school's busiest day of the current year and confirms it.
    const auto pick = [&](DatePickerDialog* picker) {
        picker->calendar()->setSelectedDate(school.busyDay);
        picker->okButton()->click();
    };
    // The start is set first; the end picked makes the load of the one day.
    pick(history->selectStartDate());
    const double dayMs = median([&] {
        pick(history->selectEndDate());
        // Repainting just the table's viewport draws the filtered rows.
        history->historyView()->viewport()->repaint();
    });
    // The day's stored bounds form a half-open range, matching the >= and < in the mirror query.
    const StoredDateRange day = date_range::day(school.busyDay);
    timings.append({QStringLiteral("history: a day filter (%1 lines)").arg(history->model()->rowCount()), dayMs,
                    median([&] {
                        scan(handle,
                             historySql + sql(" WHERE fc.payment_date >= ? AND fc.payment_date < ?"
                                              " AND fc.academic_year_id = ?") + order,
                             {day.from, day.until, year});
                    }),
                    30});

    // Clearing first drops the day range, so the class runs filter the whole year rather than the
    // busy day.
    history->clearFilters();
    const double classMs = median([&] {
        // Each run chooses the same class entry by its text.
        chooseEntry(history->classFilter(), QStringLiteral("Class 5"));
        history->historyView()->viewport()->repaint();
    });
    // If no class ended up selected, a null QVariant is bound, and the mirror's equality on it
    // matches no rows.
    const QVariant classId = history->selectedClassId() ? QVariant(*history->selectedClassId()) : QVariant();
    timings.append({QStringLiteral("history: a class filter (%1 lines)").arg(history->model()->rowCount()), classMs,
                    median([&] {
                        scan(handle, historySql + sql(" WHERE sa.class_id = ? AND fc.academic_year_id = ?") + order,
                             {classId, year});
                    }),
                    30});

    // "Clear" from the class: the whole year again.
    const double clearMs = median([&] {
        // Only the first run starts from the class filter; later runs clear a page that has no
        // filter set.
        history->clearFilters();
        history->historyView()->viewport()->repaint();
    });
    timings.append({QStringLiteral("history: Clear (%1 lines)").arg(history->model()->rowCount()), clearMs,
                    median([&] { scan(handle, historySql + sql(" WHERE fc.academic_year_id = ?") + order, {year}); }),
                    150});
    // The kept history page is deleted last, after its final row count has gone into the label.
    delete history;
    return timings;
}

}  // namespace tessivo::bench
