#pragma once

#include "app/app_context.h"
#include "app/app_services.h"
#include "app/navigator.h"
#include "core/platform/app_paths.h"
#include "core/platform/document_output.h"
#include "core/platform/file_dialogs.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

class QListView;

namespace tessivo {
class Clock;
class CustomDropdown;
class DatabaseHelper;
class DialogHost;
class Messenger;
}  // namespace tessivo

// What every page timing needs: the pages' context on a temporary home, in a shown window.
namespace tessivo::bench {

// One timed step of a screen beside the plain SQL that reads the same rows.
struct ScreenTiming {
    QString operation;
    double screenMs = 0;
    double sqlMs = 0;
    double targetMs = 0;
};

using Median = std::function<double(const std::function<void()>& work)>;

// The median of five runs of `work` alone, each run between its own set-up and clean-up.
double medianBetween(const std::function<void()>& setUp, const std::function<void()>& work,
                     const std::function<void()>& cleanUp);

class BenchPaths final : public AppPaths {
public:
    explicit BenchPaths(QString root) : m_root(std::move(root)) {}
    QString databaseFile() const override { return QDir(m_root).filePath(QString::fromLatin1(kDatabaseFileName)); }
    QString documentsDir() const override { return QDir(m_root).filePath(QStringLiteral("Documents")); }

private:
    QString m_root;
};

class NoFileDialogs final : public FileDialogs {
public:
    std::optional<QString> openImageFile(const QStringList&) override { return std::nullopt; }
    std::optional<QString> pickFolder(const QString&) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString&, const QString&, const QStringList&) override { return std::nullopt; }
};

// Documents are made but go nowhere: a share is taken as saved, and no viewer ever answers.
class NoDocumentOutput final : public DocumentOutput {
public:
    Result<SharedDocument> share(const QByteArray&, const QString& fileName, Taken) override
    {
        return Result<SharedDocument>::ok(SharedDocument{fileName, fileName});
    }
    Result<bool> print(const PaintPage&, const QPageLayout&, const QString&) override { return Result<bool>::ok(false); }
};

// The pages with everything they are handed, in a window of the program's opening size.
struct Shell {
    QTemporaryDir dir;
    BenchPaths paths{dir.path()};
    NoFileDialogs fileDialogs;
    NoDocumentOutput documents;
    AppServices services;
    Navigator navigator;
    QWidget window;
    DialogHost* dialogs;
    Messenger* messenger;
    std::unique_ptr<AppContext> context;

    Shell(DatabaseHelper& db, const Clock& clock);
    // Puts the page into the window and lays it out.
    void place(QWidget* page);
};

// A 640 x 480 JPEG photo as a camera would give it, a little different for each `seed`.
void writePhoto(const QString& path, int seed);

// Runs the work queued for after the first frame, and what it queues in turn. What was
// closed goes too, as the program's event loop deletes it: a closed page or dialog left
// standing would redraw itself at every store notice of the next runs.
void runQueuedWork();

// A key press and release sent straight to `editor`, as typing does.
void typeKey(QWidget* editor, Qt::Key key, const QString& text);
// A user's choice of the entry showing `text`.
void chooseEntry(CustomDropdown* dropdown, const QString& text);
// The photos on the cards shown so far by a list scrolled down from its top: those of its
// rows up to the last one in sight that have a photo file under `photoRole`.
int photosShown(const QListView* view, int photoRole);

}  // namespace tessivo::bench
