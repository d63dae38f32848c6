/*
 * Builds a SchoolManagementApp on a temporary folder with a fixed clock and checks the order its
 * setup follows: openDatabase first, showMainWindow after, with no main window before that call.
 * It also checks that a database which cannot be created leaves the app closed and without a
 * window. The last test shows that a query blocked by another holder's lock throws DbError and
 * raises the wait cursor, which stays up until the event loop next runs.
 */
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/school_management_app.h"
#include "modules/home/screens/home_screen.h"
#include "support/fixture.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QFile>
#include <QGuiApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tessivo;
using namespace tessivo::test;

class TestSchoolManagementApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsIntoTheHomeScreen();
    void databaseThatCannotBeOpened();
    void busyCursorWhileAnActionWaitsForALock();
};

void TestSchoolManagementApp::startsIntoTheHomeScreen()
{
    QTemporaryDir dir;
    SchoolManagementApp root(std::make_unique<TestAppPaths>(dir.path()), std::make_unique<FixedClock>());
    QString error;
    QVERIFY2(root.openDatabase(&error) == SchoolManagementApp::OpenResult::Opened, qPrintable(error));
    QVERIFY(QFile::exists(root.paths().databaseFile()));
    // A freshly created file must report user_version 8 once opened, so any change to the schema's
    // version number shows up here.
    QCOMPARE(scalar(root.database(), QStringLiteral("PRAGMA user_version")).toInt(), 8);
    // Opening the database alone makes no window.
    QVERIFY(!root.mainWindow());

    root.showMainWindow();
    MainWindow* window = root.mainWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tessivo"));
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Right after the window is shown, the navigator's top page is the stack's first widget, with
    // the dashboard as the home screen's current page.
    QCOMPARE(root.navigator().topPage(), root.myApp()->pageStack()->widget(0));
    QCOMPARE(root.myApp()->homeScreen()->currentPage()->objectName(), QStringLiteral("DashboardScreen"));

    // The window's routes run on the root's navigator.
    QVERIFY(root.navigator().pushNamed(QStringLiteral("/student-promotion")));
    QCOMPARE(root.navigator().topPage()->objectName(), QStringLiteral("StudentPromotionScreen"));
}

void TestSchoolManagementApp::databaseThatCannotBeOpened()
{
    QTemporaryDir dir;
    // The data folder's place is taken by a plain file, so the database cannot be made.
    const QString blocked = dir.filePath(QStringLiteral("data"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // Puts the database inside the blocked path, so making it fails because a plain file stands
    // where the folder should be.
    class BlockedPaths final : public AppPaths {
    public:
        explicit BlockedPaths(QString folder) : m_folder(std::move(folder)) {}
        QString databaseFile() const override { return m_folder + QStringLiteral("/school_management.db"); }
        QString documentsDir() const override { return m_folder; }

    private:
        QString m_folder;
    };

    SchoolManagementApp root(std::make_unique<BlockedPaths>(blocked), std::make_unique<FixedClock>());
    QString error;
    QVERIFY(root.openDatabase(&error) == SchoolManagementApp::OpenResult::Failed);
    QVERIFY(!error.isEmpty());
    QVERIFY(!root.database().isOpen());
    QVERIFY(!root.mainWindow());
}

void TestSchoolManagementApp::busyCursorWhileAnActionWaitsForALock()
{
    QTemporaryDir dir;
    SchoolManagementApp root(std::make_unique<TestAppPaths>(dir.path()), std::make_unique<FixedClock>());
    QString error;
    QVERIFY2(root.openDatabase(&error) == SchoolManagementApp::OpenResult::Opened, qPrintable(error));
    // Limits how long a query waits for the lock, so the blocked query below fails quickly instead
    // of stalling the test.
    root.database().setLockWaitBudget(std::chrono::milliseconds(200));
    QVERIFY(!QGuiApplication::overrideCursor());

    // Holds the database file's lock from outside the app, so the query that follows waits out its
    // budget and throws DbError.
    HeldLock lock(root.paths().databaseFile());
    QVERIFY(lock.isHeld());
    QVERIFY_THROWS_EXCEPTION(DbError, root.database().rawQuery(QStringLiteral("SELECT COUNT(*) FROM classes")));
    // Up from the wait until the action is over, when the event loop next runs.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Running the queued work once lets the cursor come down again.
    QVERIFY(runQueuedWork(1));
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(TestSchoolManagementApp)
#include "tst_school_management_app.moc"
