/*
 * Times the admission screens by driving their widgets the way a clerk would: typing, choosing
 * dropdown entries, clicking buttons and repainting. Each result is a ScreenTiming holding the
 * screen's time, the time of the plain SQL that reads or writes the same data (or 0 when there is
 * none) and a target. timeAdmissionScreens first gives every student a photo file, then opens the
 * list, types in its search, applies a filter, scrolls and loads the promotion page.
 * timeAdmissionWrites puts the list under the navigator so the form can be pushed over it, then
 * saves, updates and deletes students. Both use the caller's DatabaseHelper, and the writes change
 * its rows for good.
 */
#include "admission_screens.h"

#include "bench_shell.h"
#include "large_school.h"
#include "sql_scan.h"

#include "app/app_context.h"
#include "app/app_services.h"
#include "app/navigator.h"
#include "core/database/database_helper.h"
#include "core/platform/app_paths.h"
#include "core/platform/file_dialogs.h"
#include "modules/admission/screens/admission_form_screen.h"
#include "modules/admission/screens/admission_list_screen.h"
#include "modules/admission/screens/student_promotion_screen.h"
#include "modules/admission/widgets/eligible_students_model.h"
#include "modules/admission/widgets/student_card.h"
#include "modules/admission/widgets/student_filter_dialog.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace tessivo::bench {

namespace {

// A photo of its own for every student, a little different each, as a camera would give.
void givePhotos(DatabaseHelper& db, const QString& photosDir, int students)
{
    // writePhoto writes into this folder, so the folder and any missing parents must exist before
    // the loop starts.
    QDir().mkpath(photosDir);
    // All the path updates run inside one db.transaction call rather than each one on its own.
    db.transaction([&](DatabaseHelper& tx) {
        for (int id = 1; id <= students; ++id) {
            // The file name carries the id, so each student gets a distinct file; id 7 gives
            // student_7_bench.jpg.
            const QString name = QStringLiteral("student_%1_bench.jpg").arg(id);
            writePhoto(QDir(photosDir).filePath(name), id);
            // The column holds "photos/" followed by the file name, not the absolute path the file
            // was written to.
            tx.update(QStringLiteral("students"), {{QStringLiteral("photo_path"), QStringLiteral("photos/") + name}},
                      QStringLiteral("id = ?"), {id});
        }
    });
}

// The query the list page's fetch is compared with. The WHERE on sa.academic_year_id drops every
// student whose LEFT JOIN found no admission, because NULL never equals the bound year. Ties on
// created_at are ordered by id, descending.
const QString kStudentRowsSql = QStringLiteral(
    "SELECT s.*, sa.roll_no, sa.class_id, sa.section_id, sa.admission_date, sa.academic_year_id, sa.is_active,"
    " c.name as class_name, sec.name as section_name FROM students s"
    " LEFT JOIN student_admissions sa ON s.id = sa.student_id LEFT JOIN classes c ON sa.class_id = c.id"
    " LEFT JOIN sections sec ON sa.section_id = sec.id WHERE sa.academic_year_id = ?"
    " ORDER BY s.created_at DESC, s.id DESC");

// The table name is spliced into the SQL, so only fixed table names may be passed. When several
// rows share the name, the first row returned wins.
qint64 namedId(DatabaseHelper& db, const QString& table, const QString& name)
{
    return db.rawQuery(QStringLiteral("SELECT id FROM %1 WHERE name = ?").arg(table), {name})
        .first()
        .value(QStringLiteral("id"))
        .toLongLong();
}

// findChild returns null when no descendant has that object name, and every caller dereferences
// the result at once, so the names must match the form's object names.
CustomTextField* textField(QWidget* page, const char* name)
{
    return page->findChild<CustomTextField*>(QString::fromLatin1(name));
}

// The new admission as a clerk fills it in: name, gender, date of birth by the picker,
// mobile, guardian, class and section.
void fillNewAdmission(AdmissionFormScreen* form, DialogHost& dialogs)
{
    textField(form, "firstNameField")->setText(QStringLiteral("Bench"));
    textField(form, "lastNameField")->setText(QStringLiteral("Admission"));
    chooseEntry(form->findChild<CustomDropdown*>(QStringLiteral("genderField")), QStringLiteral("Male"));
    // This opens the date picker through the dialog host. The next line expects it to be the
    // host's current dialog.
    form->selectDateOfBirth();
    auto* picker = qobject_cast<DatePickerDialog*>(dialogs.currentDialog());
    picker->calendar()->setSelectedDate(QDate(2015, 6, 1));
    picker->okButton()->click();
    // Lets whatever the picker's OK button queued run to its end before the remaining fields are
    // filled.
    runQueuedWork();
    textField(form, "mobileField")->setText(QStringLiteral("9876543210"));
    textField(form, "guardianNameField")->setText(QStringLiteral("Bench Guardian"));
    // Class 5 and section D are the names timeAdmissionWrites looks up for its plain SQL, so the
    // form's save and the SQL write to the same class and section.
    chooseEntry(form->findChild<CustomDropdown*>(QStringLiteral("classField")), QStringLiteral("Class 5"));
    chooseEntry(form->findChild<CustomDropdown*>(QStringLiteral("sectionField")), QStringLiteral("D"));
}

}  // namespace

// Timings are returned in the order they are appended. The first and the last use rowsSqlMs as
// their lower bound, and the others have no SQL counterpart.
QList<ScreenTiming> timeAdmissionScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool& school,
                                         const Median& median)
{
    QList<ScreenTiming> timings;
    Shell shell(db, clock);
    // Photos are written before any list page is built, so the cards find a file to decode for
    // every student.
    givePhotos(db, shell.services.photos.photosDir(), school.students);
    // Measured once and used as the lower bound of both the first cards and the promotion load.
    const double rowsSqlMs = median([&] { scan(db.database(), kStudentRowsSql, {school.currentYearId}); });

    // Opening the page: the fetch, the model and the first painted cards.
    int shownRows = 0;
    int paintedPhotos = 0;
    // Every run builds a fresh page, so each one pays the whole fetch. The unique_ptr deletes the
    // page when the lambda ends, so pages don't pile up between runs. shownRows and paintedPhotos
    // keep the values of the last run.
    const double openMs = median([&] {
        auto page = std::make_unique<AdmissionListScreen>(*shell.context);
        shell.place(page.get());
        // The first frame, laid out and painted now rather than when the event loop gets to it.
        page->listView()->doItemsLayout();
        page->repaint();
        shownRows = page->proxy()->rowCount();
        paintedPhotos = photosShown(page->listView(), StudentCardDelegate::PhotoFileRole);
    });
    // The target is 150 ms.
    timings.append({QStringLiteral("admission list: first cards (%1 rows, %2 photos)").arg(shownRows).arg(paintedPhotos),
                    openMs, rowsSqlMs, 150});

    // This page stays alive for the keystroke, filter and scroll timings and is deleted before the
    // promotion page is built.
    auto* list = new AdmissionListScreen(*shell.context);
    shell.place(list);
    list->repaint();
    // The loads after the first frame, then one more fetch.
    QApplication::processEvents();
    QApplication::processEvents();
    QLineEdit* search = list->findChild<QLineEdit*>(QStringLiteral("fieldEditor"));
    // Focus is given so the typed key events reach the search editor as a keystroke would.
    search->setFocus();

    // One keystroke narrows the list and repaints it; the next one widens it again.
    bool narrowing = true;
    // Alternating keeps the list the same size every other run. With five runs the sequence is a,
    // backspace, a, backspace, a, which ends with narrowing false and one "a" still in the field.
    const double keyMs = median([&] {
        if (narrowing)
            typeKey(search, Qt::Key_A, QStringLiteral("a"));
        else
            typeKey(search, Qt::Key_Backspace, QString());
        narrowing = !narrowing;
        // Only the viewport is repainted, so the cost of redrawing the narrowed cards falls inside
        // the timing.
        list->listView()->viewport()->repaint();
    });
    timings.append({QStringLiteral("admission list: a keystroke in the search"), keyMs, 0, 30});
    // Removes the "a" left by an odd number of runs, so the filter and scroll timings see the
    // whole list.
    if (!narrowing)
        typeKey(search, Qt::Key_Backspace, QString());

    // "Apply" in the filter dialog with a class chosen, then "Clear All".
    const double filterMs = median([&] {
        list->showFilterDialog();
        // The filter dialog must be the host's current dialog at this point.
        auto* dialog = qobject_cast<StudentFilterDialog*>(shell.dialogs->currentDialog());
        chooseEntry(dialog->classField(), QStringLiteral("Class 5"));
        dialog->applyButton()->click();
        list->listView()->viewport()->repaint();
        // Clearing restores the whole list, so every run applies the filter to the same starting
        // state.
        list->clearFilters();
    });
    timings.append({QStringLiteral("admission list: apply a class filter"), filterMs, 0, 30});

    // Scrolling by wheel steps (three lines each) through cards whose photos were never shown
    // before: every frame repaints the list, about one new photo every other frame.
    QListView* view = list->listView();
    QScrollBar* bar = view->verticalScrollBar();
    // Three lines per step, the common wheel setting.
    const int wheelStep = 3 * bar->singleStep();
    QList<double> frames;
    QElapsedTimer timer;
    // The loop stops after 300 frames or at the bottom, whichever comes first. If the list fits
    // without scrolling, maximum is 0 and no frame is recorded, which is why the isEmpty checks
    // below exist.
    for (int step = 0; step < 300 && bar->value() < bar->maximum(); ++step) {
        timer.start();
        bar->setValue(bar->value() + wheelStep);
        view->viewport()->repaint();
        frames.append(double(timer.nsecsElapsed()) / 1e6);
    }
    // Sorting lets an index pick a percentile. With 300 frames the median is at index 150, the
    // 95th percentile at 300*95/100 = 285, and the slowest is last.
    std::sort(frames.begin(), frames.end());
    const int decoded = photosShown(view, StudentCardDelegate::PhotoFileRole);
    timings.append({QStringLiteral("admission list: scroll, median frame (%1 photos)").arg(decoded),
                    frames.isEmpty() ? 0 : frames.at(frames.size() / 2), 0, 16});
    timings.append({QStringLiteral("admission list: scroll, 95th percentile of %1 frames").arg(frames.size()),
                    frames.isEmpty() ? 0 : frames.at(frames.size() * 95 / 100), 0, 16});
    timings.append({QStringLiteral("admission list: scroll, slowest frame"), frames.isEmpty() ? 0 : frames.last(), 0,
                    33});
    // The list page is deleted before the promotion page is built.
    delete list;

    // The promotion page's "Load Students" for one class and section of the current year.
    auto* promotion = new StudentPromotionScreen(*shell.context);
    shell.place(promotion);
    // Lets the page's queued loads run before the class and section dropdowns are chosen.
    QApplication::processEvents();
    chooseEntry(promotion->findChild<CustomDropdown*>(QStringLiteral("fromClassField")), QStringLiteral("Class 5"));
    chooseEntry(promotion->findChild<CustomDropdown*>(QStringLiteral("fromSectionField")), QStringLiteral("D"));
    // Every run clicks Load again with the same class and section, so every run reloads the same
    // rows.
    const double loadMs = median([&] {
        promotion->findChild<CustomButton*>(QStringLiteral("loadStudentsButton"))->click();
        promotion->table()->viewport()->repaint();
    });
    // The row count is the one left by the last run.
    timings.append({QStringLiteral("promotion: Load Students (%1 rows)").arg(promotion->eligible()->rowCount()), loadMs,
                    rowsSqlMs, 100});
    delete promotion;
    return timings;
}

// Each write is timed with medianBetween. The first lambda opens or prepares the form outside the
// click, the second holds the click through to the list shown again, and the third is empty.
QList<ScreenTiming> timeAdmissionWrites(DatabaseHelper& db, const Clock& clock, const LargeSchool& school)
{
    QList<ScreenTiming> timings;
    Shell shell(db, clock);
    // The plain SQL runs on the same connection the screens use.
    sqlite3* handle = db.database();
    const qint64 year = school.currentYearId;
    // The ids are resolved once, by the names the form chooses, so the plain inserts land in the
    // same class and section.
    const qint64 classId = namedId(db, QStringLiteral("classes"), QStringLiteral("Class 5"));
    const qint64 sectionId = namedId(db, QStringLiteral("sections"), QStringLiteral("D"));

    // The list as the home screen shows it, with the form pushed over it.
    auto* stack = new QStackedWidget;
    // The stack owns the list. Attaching the navigator lets navigateToAdmissionForm push the form
    // over it and lets topPage return that form.
    auto* list = new AdmissionListScreen(*shell.context, stack);
    stack->addWidget(list);
    shell.place(stack);
    shell.navigator.attach(stack, {});
    // Lets the list's first loads finish before any write is timed.
    runQueuedWork();
    // This is the end point of every screen write: queued work, such as the list reloading, is
    // run, then the viewport is repainted.
    const auto showList = [&] {
        runQueuedWork();
        list->listView()->viewport()->repaint();
    };
    // qobject_cast yields null when the top page isn't the form.
    const auto form = [&] { return qobject_cast<AdmissionFormScreen*>(shell.navigator.topPage()); };
    const auto clickSave = [&] {
        form()->findChild<CustomButton*>(QStringLiteral("saveButton"))->click();
        showList();
    };
    // Indexes are positions in the proxy, after its filtering and sorting, and each row's data is
    // read as a map.
    const auto rowAt = [&](int row) { return list->proxy()->index(row, 0).data(StudentCardDelegate::RowRole).toMap(); };
    const auto idOfRow = [](const Row& row) { return row.value(QStringLiteral("id")).toLongLong(); };

    // "Save" on a filled new admission, to the list shown again with the student.
    const double saveMs = medianBetween(
        [&] {
            list->navigateToAdmissionForm();
            runQueuedWork();
            fillNewAdmission(form(), *shell.dialogs);
        },
        clickSave, [] {});
    const int rowsAfterSave = list->proxy()->rowCount();
    const QString now = QStringLiteral("2025-01-20T09:00:00.000");
    // With empty setup and teardown, only the transaction itself is timed.
    const double saveSqlMs = medianBetween([] {}, [&] {
        // IMMEDIATE takes the write lock at BEGIN, as a write transaction needs it anyway.
        exec(handle, QStringLiteral("BEGIN IMMEDIATE"));
        exec(handle,
             QStringLiteral("INSERT INTO students (first_name, last_name, gender, date_of_birth, mobile, guardian_name,"
                            " created_at, updated_at) VALUES ('Bench', 'Sql', 'Male', '2015-06-01T00:00:00.000',"
                            " '9876543210', 'Bench Guardian', ?, ?)"),
             {now, now});
        // last_insert_rowid() is the student just inserted. MAX without GROUP BY yields exactly
        // one row even when nothing matches, so exactly one admission is inserted. Its roll number
        // is the next after the highest in that class, section and year: "041" gives 41+1, stored
        // as "042", and an empty section gives COALESCE 0+1, stored as "001".
        exec(handle,
             QStringLiteral("INSERT INTO student_admissions (student_id, roll_no, class_id, section_id, academic_year_id,"
                            " admission_date, is_active, created_at, updated_at)"
                            " SELECT last_insert_rowid(), printf('%03d', COALESCE(MAX(CAST(roll_no AS INTEGER)), 0) + 1),"
                            " ?, ?, ?, ?, 1, ?, ? FROM student_admissions"
                            " WHERE class_id = ? AND section_id = ? AND academic_year_id = ?"),
             {classId, sectionId, year, now, now, now, classId, sectionId, year});
        exec(handle, QStringLiteral("COMMIT"));
    }, [] {});
    timings.append({QStringLiteral("admission form: save a new admission (%1 rows)").arg(rowsAfterSave), saveMs,
                    saveSqlMs, 150});

    // "Update" after a new mobile number, to the list shown again.
    int updated = 0;
    // Run n edits list row 20+n and gives it a mobile ending in 10000+n. The post-increment makes
    // row 20 get 10000 and row 21 get 10001.
    const double updateMs = medianBetween(
        [&] {
            list->navigateToAdmissionForm(rowAt(20 + updated));
            runQueuedWork();
            CustomTextField* mobile = textField(form(), "mobileField");
            mobile->setText(QStringLiteral("91234%1").arg(10000 + updated++));
        },
        clickSave, [] {});
    int updatedBySql = 0;
    // The plain updates start at row 40, apart from the rows the form edited. updatedBySql is
    // already incremented when the mobile is built, so the first run writes 20001.
    const double updateSqlMs = medianBetween([] {}, [&] {
        const Row row = rowAt(40 + updatedBySql++);
        // The whole row is rewritten: values read from the list's row map, a new mobile, now as
        // updated_at, and the optional columns set to NULL.
        exec(handle,
             QStringLiteral("UPDATE students SET first_name = ?, last_name = ?, gender = ?, date_of_birth = ?,"
                            " mobile = ?, email = NULL, guardian_name = ?, guardian_mobile = NULL, address = NULL,"
                            " pincode = NULL, photo_path = ?, created_at = ?, updated_at = ? WHERE id = ?"),
             {row.value(QStringLiteral("first_name")), row.value(QStringLiteral("last_name")),
              row.value(QStringLiteral("gender")), row.value(QStringLiteral("date_of_birth")),
              QStringLiteral("91234%1").arg(20000 + updatedBySql), row.value(QStringLiteral("guardian_name")),
              row.value(QStringLiteral("photo_path")), row.value(QStringLiteral("created_at")), now, idOfRow(row)});
    }, [] {});
    timings.append({QStringLiteral("admission form: update a student"), updateMs, updateSqlMs, 150});

    // "Delete" in the confirmation of a card's delete, to the list shown again without the
    // student: its payments and admissions go with it. The busy student stays for the others.
    int nextRow = 60;
    // The busy student is skipped, since the timings of the other files read its payments.
    const auto deletable = [&] {
        Row row = rowAt(nextRow++);
        if (idOfRow(row) == school.busyStudentId)
            row = rowAt(nextRow++);
        return row;
    };
    qint64 payments = 0;
    QPushButton* confirm = nullptr;
    const double deleteMs = medianBetween(
        [&] {
            const Row row = deletable();
            // Payments are counted in the setup lambda, outside the timed click.
            payments += db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM fees_collections WHERE student_id = ?"),
                                    {idOfRow(row)})
                            .first()
                            .value(QStringLiteral("n"))
                            .toLongLong();
            // This only opens the confirmation. runQueuedWork lets it appear, and its button is
            // kept so the timed lambda just clicks it.
            list->deleteStudent(row);
            runQueuedWork();
            confirm = qobject_cast<ConfirmDialog*>(shell.dialogs->currentDialog())->confirmButton();
        },
        [&] {
            confirm->click();
            showList();
        },
        [] {});
    // Children go before the parent, so no payment or admission is left pointing at a removed
    // student.
    const double deleteSqlMs = medianBetween([] {}, [&] {
        const qint64 id = idOfRow(deletable());
        exec(handle, QStringLiteral("BEGIN IMMEDIATE"));
        exec(handle, QStringLiteral("DELETE FROM fees_collections WHERE student_id = ?"), {id});
        exec(handle, QStringLiteral("DELETE FROM student_admissions WHERE student_id = ?"), {id});
        exec(handle, QStringLiteral("DELETE FROM students WHERE id = ?"), {id});
        exec(handle, QStringLiteral("COMMIT"));
    }, [] {});
    timings.append({QStringLiteral("admission list: delete a student (%1 payments each)").arg(payments / 5), deleteMs,
                    deleteSqlMs, 150});
    // Deleting the stack deletes the list with it, as its child.
    delete stack;
    return timings;
}

}  // namespace tessivo::bench
