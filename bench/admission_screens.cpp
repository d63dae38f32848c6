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
#include "modules/admission/screens/admission_list_screen.h"
#include "modules/admission/screens/student_promotion_screen.h"
#include "modules/admission/widgets/eligible_students_model.h"
#include "modules/admission/widgets/student_card.h"
#include "modules/admission/widgets/student_filter_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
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
    QDir().mkpath(photosDir);
    db.transaction([&](DatabaseHelper& tx) {
        for (int id = 1; id <= students; ++id) {
            const QString name = QStringLiteral("student_%1_bench.jpg").arg(id);
            writePhoto(QDir(photosDir).filePath(name), id);
            tx.update(QStringLiteral("students"), {{QStringLiteral("photo_path"), QStringLiteral("photos/") + name}},
                      QStringLiteral("id = ?"), {id});
        }
    });
}

const QString kStudentRowsSql = QStringLiteral(
    "SELECT s.*, sa.roll_no, sa.class_id, sa.section_id, sa.admission_date, sa.academic_year_id, sa.is_active,"
    " c.name as class_name, sec.name as section_name FROM students s"
    " LEFT JOIN student_admissions sa ON s.id = sa.student_id LEFT JOIN classes c ON sa.class_id = c.id"
    " LEFT JOIN sections sec ON sa.section_id = sec.id WHERE sa.academic_year_id = ?"
    " ORDER BY s.created_at DESC, s.id DESC");

}  // namespace

QList<ScreenTiming> timeAdmissionScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool& school,
                                         const Median& median)
{
    QList<ScreenTiming> timings;
    Shell shell(db, clock);
    givePhotos(db, shell.services.photos.photosDir(), school.students);
    const double rowsSqlMs = median([&] { scan(db.database(), kStudentRowsSql, {school.currentYearId}); });

    // Opening the page: the fetch, the model and the first painted cards.
    int shownRows = 0;
    int paintedPhotos = 0;
    const double openMs = median([&] {
        auto page = std::make_unique<AdmissionListScreen>(*shell.context);
        shell.place(page.get());
        // The first frame, laid out and painted now rather than when the event loop gets to it.
        page->listView()->doItemsLayout();
        page->repaint();
        shownRows = page->proxy()->rowCount();
        paintedPhotos = photosShown(page->listView(), StudentCardDelegate::PhotoFileRole);
    });
    timings.append({QStringLiteral("admission list: first cards (%1 rows, %2 photos)").arg(shownRows).arg(paintedPhotos),
                    openMs, rowsSqlMs, 150});

    auto* list = new AdmissionListScreen(*shell.context);
    shell.place(list);
    list->repaint();
    // The loads after the first frame, then one more fetch.
    QApplication::processEvents();
    QApplication::processEvents();
    QLineEdit* search = list->findChild<QLineEdit*>(QStringLiteral("fieldEditor"));
    search->setFocus();

    // One keystroke narrows the list and repaints it; the next one widens it again.
    bool narrowing = true;
    const double keyMs = median([&] {
        if (narrowing)
            typeKey(search, Qt::Key_A, QStringLiteral("a"));
        else
            typeKey(search, Qt::Key_Backspace, QString());
        narrowing = !narrowing;
        list->listView()->viewport()->repaint();
    });
    timings.append({QStringLiteral("admission list: a keystroke in the search"), keyMs, 0, 30});
    if (!narrowing)
        typeKey(search, Qt::Key_Backspace, QString());

    // "Apply" in the filter dialog with a class chosen, then "Clear All".
    const double filterMs = median([&] {
        list->showFilterDialog();
        auto* dialog = qobject_cast<StudentFilterDialog*>(shell.dialogs->currentDialog());
        chooseEntry(dialog->classField(), QStringLiteral("Class 5"));
        dialog->applyButton()->click();
        list->listView()->viewport()->repaint();
        list->clearFilters();
    });
    timings.append({QStringLiteral("admission list: apply a class filter"), filterMs, 0, 30});

    // Scrolling by wheel steps (three lines each) through cards whose photos were never shown
    // before: every frame repaints the list, about one new photo every other frame.
    QListView* view = list->listView();
    QScrollBar* bar = view->verticalScrollBar();
    const int wheelStep = 3 * bar->singleStep();
    QList<double> frames;
    QElapsedTimer timer;
    for (int step = 0; step < 300 && bar->value() < bar->maximum(); ++step) {
        timer.start();
        bar->setValue(bar->value() + wheelStep);
        view->viewport()->repaint();
        frames.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    const int decoded = photosShown(view, StudentCardDelegate::PhotoFileRole);
    timings.append({QStringLiteral("admission list: scroll, median frame (%1 photos)").arg(decoded),
                    frames.isEmpty() ? 0 : frames.at(frames.size() / 2), 0, 16});
    timings.append({QStringLiteral("admission list: scroll, 95th percentile of %1 frames").arg(frames.size()),
                    frames.isEmpty() ? 0 : frames.at(frames.size() * 95 / 100), 0, 16});
    timings.append({QStringLiteral("admission list: scroll, slowest frame"), frames.isEmpty() ? 0 : frames.last(), 0,
                    33});
    delete list;

    // The promotion page's "Load Students" for one class and section of the current year.
    auto* promotion = new StudentPromotionScreen(*shell.context);
    shell.place(promotion);
    QApplication::processEvents();
    chooseEntry(promotion->findChild<CustomDropdown*>(QStringLiteral("fromClassField")), QStringLiteral("Class 5"));
    chooseEntry(promotion->findChild<CustomDropdown*>(QStringLiteral("fromSectionField")), QStringLiteral("D"));
    const double loadMs = median([&] {
        promotion->findChild<CustomButton*>(QStringLiteral("loadStudentsButton"))->click();
        promotion->table()->viewport()->repaint();
    });
    timings.append({QStringLiteral("promotion: Load Students (%1 rows)").arg(promotion->eligible()->rowCount()), loadMs,
                    rowsSqlMs, 100});
    delete promotion;
    return timings;
}

}  // namespace tessivo::bench
