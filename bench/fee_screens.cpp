/*
 * Times the fee collection page over the large school: its opening, a student search, opening the
 * payment dialog for the busy student, collecting twelve categories under one receipt and printing
 * that receipt. Each step is set beside plain SQL that reads or writes the same rows. A fees
 * master of twelve categories is first added and assigned to the busy student's class, so that
 * student owes twelve rows; it is removed at the end. Steps that pay are followed by forget, which
 * closes the dialogs and deletes the payments, so each run starts with the same dues.
 */
#include "fee_screens.h"

#include "bench_shell.h"
#include "large_school.h"
#include "sql_scan.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "core/models/fees_master.h"
#include "core/utils/receipt_number.h"
#include "modules/fees/screens/fees_collection_screen.h"
#include "modules/fees/widgets/fees_student_list.h"
#include "modules/fees/widgets/payment_dialog.h"
#include "shared/providers/fees_report_queries.h"
#include "shared/providers/student_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>

#include <algorithm>
#include <functional>
#include <memory>

namespace tessivo::bench {

namespace {

QString sql(const char* text)
{
    return QString::fromLatin1(text);
}

// Makes one pass: queued layouts are applied first, then the other posted events run.
void settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

void closeDialogs(DialogHost& dialogs)
{
    // Closes the top dialog until the host has none, then flushes the deleteLater requests so the
    // closed dialogs are gone before the next run.
    while (QWidget* dialog = dialogs.currentDialog())
        dialogs.close(dialog);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The year's student rows with their class and section names, newest first, used as the baseline
// for a search.
const QString kStudentRowsSql = sql(
    "SELECT s.*, sa.roll_no, sa.class_id, sa.section_id, sa.admission_date, sa.academic_year_id, sa.is_active,"
    " c.name as class_name, sec.name as section_name FROM students s"
    " LEFT JOIN student_admissions sa ON s.id = sa.student_id LEFT JOIN classes c ON sa.class_id = c.id"
    " LEFT JOIN sections sec ON sa.section_id = sec.id WHERE sa.academic_year_id = ?"
    " ORDER BY s.created_at DESC, s.id DESC");

}  // namespace

QList<ScreenTiming> timeFeeScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool& school,
                                   const Median& median)
{
    QList<ScreenTiming> timings;
    sqlite3* handle = db.database();
    const qint64 year = school.currentYearId;
    const qint64 student = school.busyStudentId;

    // Twelve categories still owed by the busy student, for the receipt of twelve payments.
    const Rows admission = db.rawQuery(
        sql("SELECT class_id FROM student_admissions WHERE student_id = ? AND academic_year_id = ? AND is_active = 1"),
        {student, year});
    FeesMaster master;
    master.name = QStringLiteral("Bench twelve months");
    master.feesTypeId = 1;
    // Category n costs 100 + n. Category 1 is 101.0, the amount the plain inserts below write, and
    // category 12 is 112.0.
    for (qint64 category = 1; category <= 12; ++category)
        master.categoryAmounts.append({category, 100.0 + double(category)});
    master.academicYearId = year;
    master.createdAt = master.updatedAt = clock.now();
    const qint64 masterId = db.insert(QStringLiteral("fees_master"), master.toMap());
    // This reads the first admission row, so the busy student must have an active admission in the
    // current year. The assignment ties the master to that student's class.
    db.insert(QStringLiteral("fees_assignments"), {{QStringLiteral("fees_master_id"), masterId},
                                                   {QStringLiteral("class_id"), admission.first().value("class_id")},
                                                   {QStringLiteral("created_at"), QStringLiteral("2025-01-01T00:00:00.000")},
                                                   {QStringLiteral("updated_at"), QStringLiteral("2025-01-01T00:00:00.000")}});

    Shell shell(db, clock);

    // The page: built, its first loads after the first frame, painted.
    const double openMs = median([&] {
        // The page is built and destroyed in each run. One event pass lets the loads queued after
        // the first frame run before the paint.
        auto page = std::make_unique<FeesCollectionScreen>(*shell.context);
        shell.place(page.get());
        QApplication::processEvents();
        page->repaint();
    });
    const double loadsSqlMs = median([&] {
        scan(handle, sql("SELECT * FROM students ORDER BY created_at DESC"));
        scan(handle, sql("SELECT * FROM fees_categories ORDER BY name ASC"));
        scan(handle, sql("SELECT * FROM fees_types ORDER BY name ASC"));
        scan(handle, sql("SELECT * FROM academic_years ORDER BY created_at DESC"));
        scan(handle, sql("SELECT * FROM fees_master WHERE academic_year_id = ? ORDER BY created_at DESC"), {year});
    });
    timings.append({QStringLiteral("fee collection: first paint and loads"), openMs, loadsSqlMs, 300});

    // This page is kept for the later steps and deleted at the end.
    auto* page = new FeesCollectionScreen(*shell.context);
    shell.place(page);
    settle();

    // A search: the year's student rows, the match and the repainted cards.
    page->searchField()->setText(QStringLiteral("ra"));
    // The text is set once, and each run searches again for the same "ra" and repaints the cards.
    const double searchMs = median([&] {
        page->searchStudents();
        page->resultsView()->viewport()->repaint();
    });
    const double rowsSqlMs = median([&] { scan(handle, kStudentRowsSql, {year}); });
    timings.append({QStringLiteral("fee collection: a search (%1 cards)").arg(page->resultsModel()->rowCount()),
                    searchMs, rowsSqlMs, 30});

    // "Collect Fees": the fee data again, the student's dues, the dialog laid out and painted.
    Row busy;
    // Takes the busy student's row as the student store gives it. If the student is not among the
    // year's rows, busy stays empty.
    for (const Row& row : shell.services.students.getStudentsWithAdmissionDetails(year)) {
        if (row.value(QStringLiteral("id")).toLongLong() == student)
            busy = row;
    }
    PaymentDialog* dialog = nullptr;
    const auto openDialog = [&] {
        page->collectFees(busy);
        // The dialog is read back from the top of the host, so collectFees must leave the payment
        // dialog open.
        dialog = qobject_cast<PaymentDialog*>(shell.dialogs->currentDialog());
        settle();
        dialog->repaint();
    };
    // Each run closes its dialog, so every run opens a new dialog over the same dues.
    const double collectMs = medianBetween([] {}, openDialog, [&] { closeDialogs(*shell.dialogs); });
    const double duesSqlMs = median([&] {
        scan(handle, sql("SELECT * FROM fees_master WHERE academic_year_id = ? ORDER BY created_at DESC"), {year});
        scan(handle, sql("SELECT * FROM fees_types ORDER BY name ASC"));
        scan(handle, sql("SELECT * FROM fees_categories ORDER BY name ASC"));
        scan(handle,
             sql("SELECT fm.id, fm.name, fm.fees_type_id, fm.category_amounts, fm.academic_year_id,"
                 " fm.created_at, fm.updated_at, ft.name FROM fees_master AS fm"
                 " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                 " JOIN fees_assignments AS fa ON fm.id = fa.fees_master_id"
                 " JOIN student_admissions AS sa ON fa.class_id = sa.class_id AND sa.student_id = ?"
                 " AND sa.academic_year_id = ? AND sa.is_active = 1"
                 " WHERE fm.academic_year_id = ? GROUP BY fm.id ORDER BY ft.name"),
             {student, year, year});
        scan(handle,
             sql("SELECT fees_master_id, receipt_no, paid_amount, discount_amount, fine_amount"
                 " FROM fees_collections WHERE student_id = ? AND academic_year_id = ?"),
             {student, year});
    });
    int dueRows = 0;
    // Opens the dialog once more, outside the timings, to read how many dues it lists.
    openDialog();
    dueRows = int(dialog->feesDetails().size());
    closeDialogs(*shell.dialogs);
    timings.append({QStringLiteral("Collect Fees to its dialog (%1 rows)").arg(dueRows), collectMs, duesSqlMs, 80});

    // Twelve ticked rows collected under one receipt number, up to the success dialog.
    const QString prefix = QString::number(masterId) + QLatin1Char('_');
    QString receiptNo;
    const auto tickTwelve = [&] {
        openDialog();
        for (QCheckBox* tick : dialog->findChildren<QCheckBox*>()) {
            // Only the bench master's rows, whose tick names begin with dueTick_ followed by its
            // id, end up ticked. Other dues are unticked, and boxes already in the right state are
            // left alone.
            const bool ours = tick->objectName().startsWith(QStringLiteral("dueTick_") + prefix);
            if (tick->isChecked() != ours)
                tick->setChecked(ours);
        }
        // Reads the store's next receipt number before the click. The receipt query later matches
        // stored numbers by this prefix.
        receiptNo = shell.services.fees.generateReceiptNumber();
    };
    const auto collect = [&] { dialog->collectButton()->click(); };
    const auto forget = [&] {
        closeDialogs(*shell.dialogs);
        // Deleting this student's payments against the bench master makes its twelve dues unpaid
        // again for the next run.
        db.rawQuery(sql("DELETE FROM fees_collections WHERE student_id = ? AND fees_master_id = ?"), {student, masterId});
    };
    const double twelveMs = medianBetween(tickTwelve, collect, forget);
    // Each plain run formats a new number, starting with 900001 on the first run.
    qint64 plainReceipt = 900000;
    const double twelveSqlMs = medianBetween([] {}, [&] {
        const QString number = receipt_number::format(++plainReceipt);
        // The twelve inserts share one write transaction, taken up front by BEGIN IMMEDIATE.
        exec(handle, sql("BEGIN IMMEDIATE"));
        for (int category = 1; category <= 12; ++category) {
            exec(handle,
                 sql("INSERT INTO fees_collections (student_id, fees_master_id, total_amount, paid_amount,"
                     " discount_amount, fine_amount, balance_amount, payment_date, receipt_no, academic_year_id,"
                     " created_at, updated_at) VALUES (?, ?, 101.0, 101.0, 0, 0, 0, ?, ?, ?, ?, ?)"),
                 {student, masterId, QStringLiteral("2025-01-20T09:00:00.000"), receipt_number::stored(number, category),
                  year, QStringLiteral("2025-01-20T09:00:00.000"), QStringLiteral("2025-01-20T09:00:00.000")});
        }
        exec(handle, sql("COMMIT"));
    }, forget);
    timings.append({QStringLiteral("payment dialog: collect 12 categories"), twelveMs, twelveSqlMs, 50});

    // "Print Receipt" on the success dialog: the receipt's rows, the page and its PDF bytes.
    const auto collected = [&] {
        tickTwelve();
        collect();
    };
    const auto printReceipt = [&] {
        shell.dialogs->currentDialog()->findChild<CustomButton*>(QStringLiteral("printReceiptButton"))->click();
    };
    const double receiptMs = medianBetween(collected, printReceipt, forget);
    // Collects once more outside the timing, so the rows the receipt query reads exist and
    // receiptNo names them.
    collected();
    const double receiptSqlMs = median([&] {
        const QString stored = receiptNo + QStringLiteral("_CAT");
        // The substr test keeps the receipt numbers that begin with the stored prefix, so the
        // prefix is bound twice.
        scan(handle,
             sql("SELECT fc.*, s.first_name, s.last_name, s.guardian_name, c.name AS class_name,"
                 " sec.name AS section_name, ft.name AS fees_type_name, fm.category_amounts") +
                 QString::fromLatin1(kPaymentListFromSql) +
                 sql(" WHERE fc.student_id = ? AND substr(fc.receipt_no, 1, length(?)) = ?"
                     " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC"),
             {student, stored, stored});
    });
    forget();
    timings.append({QStringLiteral("its receipt with the PDF bytes"), receiptMs, receiptSqlMs, 200});

    delete page;
    // Leaves the database without the bench master and its assignment; the payments were already
    // removed by forget.
    db.remove(QStringLiteral("fees_assignments"), QStringLiteral("fees_master_id = ?"), {masterId});
    db.remove(QStringLiteral("fees_master"), QStringLiteral("id = ?"), {masterId});
    return timings;
}

}  // namespace tessivo::bench
