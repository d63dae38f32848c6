/*
 * Helpers shared by the page timings. Shell builds the app's context over a temporary folder and
 * brings a window on screen, and medianBetween times work alone between its own set-up and
 * clean-up. The remaining helpers act as the user or as the event loop. typeKey and chooseEntry
 * act at once, so callers run queued work afterwards.
 */
#include "bench_shell.h"

#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace tessivo::bench {

// services is built from paths, fileDialogs and documents, which are declared before it and so
// already exist. The dialog host and messenger are children of the window, which deletes them.
Shell::Shell(DatabaseHelper& db, const Clock& clock)
    : services(db, clock, paths, fileDialogs, documents),
      dialogs(new DialogHost(&window, &window)),
      messenger(new Messenger(&window, &window))
{
    AppServices& s = services;
    context = std::make_unique<AppContext>(AppContext{clock, paths, navigator, *dialogs, *messenger, fileDialogs,
                                                      s.photos, s.backup, s.pdf, s.students, s.academic, s.fees,
                                                      s.payroll, s.expenses, s.schoolInfo, s.dashboard});
    new QVBoxLayout(&window);
    window.layout()->setContentsMargins(16, 16, 16, 16);
    window.resize(1200, 800);
    window.show();
    // Painting waits until the window is on screen.
    for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    services.academic.loadAcademicYears();
}

void Shell::place(QWidget* page)
{
    window.layout()->addWidget(page);
    page->show();
    // Flushes the queued layout requests now, so the page has its real geometry before a timed
    // paint.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

double medianBetween(const std::function<void()>& setUp, const std::function<void()>& work,
                     const std::function<void()>& cleanUp)
{
    constexpr int kRuns = 5;
    QList<double> times;
    for (int run = 0; run < kRuns; ++run) {
        setUp();
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(double(timer.nsecsElapsed()) / 1e6);
        cleanUp();
    }
    // Once sorted, the middle of five runs is at index 2: runs of 4, 9, 5, 6 and 7 ms give 6.
    std::sort(times.begin(), times.end());
    return times.at(kRuns / 2);
}

void writePhoto(const QString& path, int seed)
{
    QImage image(640, 480, QImage::Format_RGB32);
    // The colours follow the seed: seed 3 fills with hue 111 and draws the ellipse in hue 273,
    // with a horizontal radius of 123.
    image.fill(QColor::fromHsv((seed * 37) % 360, 120, 200));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((seed * 91) % 360, 200, 120));
    painter.drawEllipse(QPoint(320, 220), 120 + seed % 40, 150);
    painter.end();
    image.save(path, "JPEG", 85);
}

void runQueuedWork()
{
    for (int i = 0; i < 3; ++i) {
        // deleteLater requests are flushed explicitly, and the three rounds let work queued by one
        // round run in the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

void typeKey(QWidget* editor, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
}

void chooseEntry(CustomDropdown* dropdown, const QString& text)
{
    for (int i = 0; i < dropdown->items().size(); ++i) {
        if (dropdown->items().at(i).text == text) {
            dropdown->comboBox()->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, the signal of a user's pick, so it is
            // emitted by hand. A text not in the list changes nothing.
            Q_EMIT dropdown->comboBox()->activated(i);
            return;
        }
    }
}

int photosShown(const QListView* view, int photoRole)
{
    const QAbstractItemModel* model = view->model();
    const QModelIndex last = view->indexAt(QPoint(view->viewport()->width() / 2, view->viewport()->height() - 1));
    // The point is the bottom middle of the viewport. If row 7 sits there, rows 0 to 7 are
    // counted; if no row does, as when the list is shorter than the view, every row is counted.
    const int end = last.isValid() ? last.row() + 1 : model->rowCount();
    int photos = 0;
    for (int row = 0; row < end; ++row) {
        if (!model->index(row, 0).data(photoRole).toString().isEmpty())
            ++photos;
    }
    return photos;
}

}  // namespace tessivo::bench
