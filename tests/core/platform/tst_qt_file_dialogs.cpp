/*
 * Tests QtFileDialogs against a home of the test's own. startFolder should give Pictures or
 * Documents below the home when that folder exists, and the home itself otherwise. The image and
 * folder pickers should open in that same folder. init makes a fresh temporary home and points
 * HOME at it before each test; cleanup restores the saved HOME and removes the folder. main builds
 * the application with non-native dialogs, so an open dialog is a QFileDialog that a timer can
 * find and cancel.
 */
#include "core/platform/qt_file_dialogs.h"
#include "support/process_home.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace tessivo;

// Where the desktop's file dialogs open, on a home of the test's own with and without its
// Pictures and Documents folders.
class TestQtFileDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startFolder_data();
    void startFolder();
    void dialogsOpenInTheStartFolder_data();
    void dialogsOpenInTheStartFolder();

private:
    QString home() const { return m_home->path(); }
    QString inHome(const QString& name) const { return QDir(home()).filePath(name); }

    // Held in an optional so that init can emplace a new temporary folder for each test and
    // cleanup can remove it with reset.
    std::optional<QTemporaryDir> m_home;
    // HOME as it was before init; cleanup puts it back.
    QByteArray m_savedHome;
};

namespace {

// The folder the next dialog opens in; the dialog is cancelled at once.
QString folderOfNextDialog(const std::function<void()>& openDialog)
{
    QString seen;
    // The dialog runs its own modal loop inside openDialog, so only a timer can see it. Every 10
    // ms it looks for a QFileDialog as the active modal widget. On the first tick that finds one,
    // it records the directory, stops, and rejects the dialog, which lets openDialog return.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = dialog->directory().absolutePath();
        watch.stop();
        dialog->reject();
    });
    watch.start();
    openDialog();
    // Empty if no file dialog was seen before openDialog returned.
    return seen;
}

void makeFolder(const QString& path)
{
    // On failure, QVERIFY records it and returns from this helper only.
    QVERIFY(QDir().mkpath(path));
}

}  // namespace

void TestQtFileDialogs::init()
{
    m_home.emplace();
    QVERIFY(m_home->isValid());
    m_savedHome = qgetenv("HOME");
    // Saved first so that cleanup can restore it; every path the tests expect is below this
    // folder.
    qputenv("HOME", QFile::encodeName(home()));
}

void TestQtFileDialogs::cleanup()
{
    qputenv("HOME", m_savedHome);
    m_home.reset();
}

void TestQtFileDialogs::startFolder_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("made");      // what the home holds, below it: "" for nothing
    QTest::addColumn<bool>("madeIsFile");
    QTest::addColumn<QString>("expected");  // below the home; "" for the home itself

    // Kept as int in the data table and cast back to StandardLocation in startFolder.
    const int pictures = QStandardPaths::PicturesLocation;
    const int documents = QStandardPaths::DocumentsLocation;
    QTest::newRow("image: Pictures there") << pictures << "Pictures" << false << "Pictures";
    QTest::newRow("image: no Pictures") << pictures << "" << false << "";
    QTest::newRow("image: only Documents") << pictures << "Documents" << false << "";
    // A plain file named Pictures is not a folder, so the start folder falls back to the home.
    QTest::newRow("image: Pictures is a file") << pictures << "Pictures" << true << "";
    QTest::newRow("folder: Documents there") << documents << "Documents" << false << "Documents";
    QTest::newRow("folder: no Documents") << documents << "" << false << "";
    QTest::newRow("folder: only Pictures") << documents << "Pictures" << false << "";
}

void TestQtFileDialogs::startFolder()
{
    QFETCH(int, location);
    QFETCH(QString, made);
    QFETCH(bool, madeIsFile);
    QFETCH(QString, expected);
    if (madeIsFile) {
        QFile file(inHome(made));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (!made.isEmpty()) {
        makeFolder(inHome(made));
    }

    const QString start = QtFileDialogs::startFolder(QStandardPaths::StandardLocation(location));

    QCOMPARE(start, expected.isEmpty() ? home() : inHome(expected));
    // The fallback is the home and never the process's current folder.
    QVERIFY(start != QDir::currentPath());
}

void TestQtFileDialogs::dialogsOpenInTheStartFolder_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("withFolders");
    QTest::newRow("image picker, Pictures there") << true << true;
    QTest::newRow("image picker, a fresh home") << true << false;
    QTest::newRow("folder picker, Documents there") << false << true;
    QTest::newRow("folder picker, a fresh home") << false << false;
}

void TestQtFileDialogs::dialogsOpenInTheStartFolder()
{
    QFETCH(bool, image);
    QFETCH(bool, withFolders);
    if (withFolders) {
        makeFolder(inHome(QStringLiteral("Pictures")));
        makeFolder(inHome(QStringLiteral("Documents")));
    }
    QtFileDialogs dialogs;
    // Starts with a value so the check below shows that the cancelled dialog replaced it with
    // nullopt.
    std::optional<QString> answer = QStringLiteral("not asked");

    const QString seen = folderOfNextDialog([&] {
        answer = image ? dialogs.openImageFile(image_types::kCommon)
                       : dialogs.pickFolder(QStringLiteral("Choose backup destination"));
    });

    QVERIFY(!answer);  // cancelled
    // Pictures for the image picker and Documents for the folder picker when they exist, else the
    // home.
    const QString expected = withFolders ? inHome(image ? QStringLiteral("Pictures") : QStringLiteral("Documents"))
                                         : home();
    QCOMPARE(seen, expected);
}

int main(int argc, char* argv[])
{
    // Built before QApplication and kept for the whole run.
    const test::ProcessHome processHome;
    // Must be set before QApplication is built. Non-native dialogs are QFileDialog widgets, which
    // activeModalWidget can return and the watcher can reject.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    TestQtFileDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qt_file_dialogs.moc"
