/*
 * Seeds staff and payroll rows, then times the staff page and the payroll list through a Shell.
 * The staff timings cover the first cards with their photos and a search keystroke; the payroll
 * timings cover a staff filter change and a month change in the previous calendar year. The
 * keystroke and the staff filter are expected not to read the store: a model reset or a counted
 * payroll statement prints a notice, and their SQL time is recorded as 0. The month change is
 * paired with its plain join query.
 */
#include "payroll_screens.h"

#include "bench_shell.h"
#include "sql_scan.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "modules/payroll/screens/payroll_generation_screen.h"
#include "modules/payroll/screens/staff_screen.h"
#include "modules/payroll/widgets/staff_card.h"
#include "modules/payroll/widgets/staff_list_model.h"
#include "shared/widgets/custom_dropdown.h"
#include "support/statement_counter.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTableView>

#include <cstdio>
#include <memory>

namespace tessivo::bench {

namespace {

constexpr int kStaff = 300;
constexpr int kMonths = 60;  // five years up to the bench's current month

// Mirror of the staff page's load, timed beside its first paint.
const QString kStaffSql = QStringLiteral("SELECT * FROM staff ORDER BY name ASC");
// The month query joined with staff, bound as (month, year); the month timing mirrors it with
// November of the previous year.
const QString kMonthSql = QStringLiteral(
    "SELECT p.id, p.staff_id, p.month, p.year, p.basic_salary, p.allowances, p.deductions, p.net_salary,"
    " p.payment_date, p.status, p.created_at, p.updated_at, s.staff_id, s.name, s.position"
    " FROM payroll p INNER JOIN staff s ON p.staff_id = s.id WHERE p.month = ? AND p.year = ? ORDER BY s.name");

// 300 staff, each with a photo of their own as a camera would give it, and a payroll row for
// each of the last 60 months, the older ones paid.
void seedStaff(DatabaseHelper& db, const QString& photosDir, const QDate& today)
{
    static const QStringList first{"Asha", "Bala", "Chitra", "Dev", "Esha", "Farah", "Gopal", "Hari", "Indu", "Jaya"};
    static const QStringList positions{"Teacher", "Senior Teacher", "Clerk", "Accountant", "Librarian", "Driver"};
    // The photo folder is created before any file is written into it.
    QDir().mkpath(photosDir);
    // All 300 staff and their 18,000 payroll rows go in one transaction.
    db.transaction([&](DatabaseHelper& tx) {
        for (int i = 1; i <= kStaff; ++i) {
            const QString photo = QDir(photosDir).filePath(QStringLiteral("staff_bench_%1.jpg").arg(i));
            // Each staff member gets a separate file, written with the value 1000 + i.
            writePhoto(photo, 1000 + i);
            const QString code = QStringLiteral("STF%1").arg(i, 3, 10, QLatin1Char('0'));
            // Salaries step by 1,250 over 40 levels: i = 7 gives 23,750, i = 40 gives 15,000, and
            // the highest is 63,750.
            const double salary = 15000 + (i % 40) * 1250;
            // Every third staff member has no email, stored as NULL; the returned id ties the
            // payroll rows to this staff member.
            const qint64 id = tx.insert(
                QStringLiteral("staff"),
                {{QStringLiteral("staff_id"), code},
                 {QStringLiteral("name"), QStringLiteral("%1 %2").arg(first.at(i % first.size())).arg(i)},
                 {QStringLiteral("position"), positions.at(i % positions.size())},
                 {QStringLiteral("email"), i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("staff%1@school.in").arg(i))},
                 {QStringLiteral("monthly_salary"), salary},
                 {QStringLiteral("photo_path"), photo},
                 {QStringLiteral("created_at"), QStringLiteral("2020-01-01T09:00:00.000")},
                 {QStringLiteral("updated_at"), QStringLiteral("2020-01-01T09:00:00.000")}});
            for (int back = 0; back < kMonths; ++back) {
                // Back 0 is the current month and 59 reaches five years earlier, each taken as the
                // 1st of its month.
                const QDate month = QDate(today.year(), today.month(), 1).addMonths(-back);
                // The current and previous month stay pending with no payment date; older months
                // are paid on the 28th at 10:00.
                const bool paid = back > 1;
                tx.insert(QStringLiteral("payroll"),
                          {{QStringLiteral("staff_id"), id},
                           {QStringLiteral("month"), month.month()},
                           {QStringLiteral("year"), month.year()},
                           {QStringLiteral("basic_salary"), salary},
                           {QStringLiteral("allowances"), 500.0},
                           {QStringLiteral("deductions"), 250.0},
                           {QStringLiteral("net_salary"), salary + 250.0},
                           {QStringLiteral("payment_date"),
                            paid ? QVariant(month.toString(QStringLiteral("yyyy-MM-28'T'10:00:00.000"))) : QVariant()},
                           {QStringLiteral("status"), paid ? QStringLiteral("paid") : QStringLiteral("pending")},
                           {QStringLiteral("created_at"), month.toString(QStringLiteral("yyyy-MM-01'T'09:00:00.000"))},
                           {QStringLiteral("updated_at"), month.toString(QStringLiteral("yyyy-MM-01'T'09:00:00.000"))}});
            }
        }
    });
}

}  // namespace

QList<ScreenTiming> timePayrollScreens(DatabaseHelper& db, const Clock& clock, const Median& median)
{
    QList<ScreenTiming> timings;
    Shell shell(db, clock);
    // Seeding happens on every call, so the staff table gains 300 rows each time this runs on the
    // same store.
    seedStaff(db, shell.services.photos.staffPhotosDir(), clock.now().date());
    sqlite3* handle = db.database();

    // Opening the staff page: the load after its first frame, the model and the painted cards.
    int shownRows = 0;
    int photos = 0;
    const double openMs = median([&] {
        auto page = std::make_unique<StaffScreen>(*shell.context);
        shell.place(page.get());
        // The load after the first frame, then the one rebuild its notices ask for.
        QApplication::processEvents();
        QApplication::processEvents();
        // Laying out the list view makes the visible cards exist before the repaint, so the photo
        // count covers what is drawn.
        page->listView()->doItemsLayout();
        page->repaint();
        shownRows = page->proxy()->rowCount();
        photos = photosShown(page->listView(), StaffCardDelegate::PhotoFileRole);
    });
    timings.append({QStringLiteral("staff page: first cards (%1, %2 photos)").arg(shownRows).arg(photos), openMs,
                    median([&] { scan(handle, kStaffSql); }), 300});

    auto* staff = new StaffScreen(*shell.context);
    shell.place(staff);
    QApplication::processEvents();
    QApplication::processEvents();
    staff->repaint();
    // The search field is found by its object name and given focus, so the typed keys reach it.
    auto* search = staff->findChild<QLineEdit*>(QStringLiteral("fieldEditor"));
    search->setFocus();
    int fetches = 0;
    // The keystroke is expected to filter without a reload; any model reset during the runs is
    // counted and reported afterwards.
    QObject::connect(staff->model(), &QAbstractItemModel::modelReset, staff, [&fetches] { ++fetches; });
    bool narrowing = true;
    const double keyMs = median([&] {
        // Runs alternate typing "a" and Backspace, so the field is empty again after every second
        // run and half the runs narrow while half widen.
        if (narrowing)
            typeKey(search, Qt::Key_A, QStringLiteral("a"));
        else
            typeKey(search, Qt::Key_Backspace, QString());
        narrowing = !narrowing;
        staff->listView()->viewport()->repaint();
    });
    if (fetches != 0)
        std::printf("staff page: the search read the store again\n");
    // No SQL mirror, since the store is not expected to be read, so the SQL time is 0.
    timings.append({QStringLiteral("staff page: a search keystroke"), keyMs, 0, 30});
    delete staff;

    // The payroll list: the staff filter works on the rows held; a month is read afresh.
    auto* list = new PayrollGenerationScreen(*shell.context);
    shell.place(list);
    QApplication::processEvents();
    // The previous calendar year is chosen so all twelve of its months lie inside the 60 seeded
    // months.
    chooseEntry(list->yearField(), QString::number(clock.now().date().year() - 1));
    list->table()->viewport()->repaint();
    const QList<DropdownEntry> staffEntries = list->staffFilter()->items();
    int entry = 0;
    double filterMs = 0;
    int monthReads = 0;
    {
        // The counter lives only for this block, so only statements run during the filter runs are
        // counted.
        const test::StatementCounter statements(handle);
        filterMs = median([&] {
            // Members spread over the list, then all of them again.
            entry = entry == 0 ? 1 + (kStaff / 2) : 0;
            chooseEntry(list->staffFilter(), staffEntries.at(entry).text);
            list->table()->viewport()->repaint();
        });
        // Any statement containing the month query's FROM clause shows the store was read again.
        monthReads = statements.count(QStringLiteral("FROM payroll p"));
    }
    if (monthReads != 0)
        std::printf("payroll list: the staff filter read the store again\n");
    timings.append({QStringLiteral("payroll list: staff filter change"), filterMs, 0, 30});
    // Back to the first entry, so the month runs show every staff member's rows.
    chooseEntry(list->staffFilter(), staffEntries.first().text);

    bool november = true;
    int monthRows = 0;
    const double monthMs = median([&] {
        // Alternating months makes every run a real change of month, so each run reads a month
        // afresh.
        chooseEntry(list->monthField(), november ? QStringLiteral("November") : QStringLiteral("December"));
        november = !november;
        list->table()->viewport()->repaint();
        monthRows = list->model()->rowCount();
    });
    const int year = clock.now().date().year() - 1;
    timings.append({QStringLiteral("payroll list: a month change (%1 rows)").arg(monthRows), monthMs,
                    median([&] { scan(handle, kMonthSql, {11, year}); }), 50});
    delete list;
    return timings;
}

}  // namespace tessivo::bench
