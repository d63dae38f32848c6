#include "app/main_window.h"
#include "app/startup.h"
#include "core/platform/app_paths.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QLocale>
#include <QStandardPaths>
#include <QTest>

using namespace tessivo;

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mainWindowShape();
    void databaseLivesInTheUserDataFolder();
    void failureText();
};

void TestStartup::initTestCase()
{
    configureApplication();
}

void TestStartup::mainWindowShape()
{
    MainWindow window;
    window.placeOnScreenUnderPointer();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.windowFlags().testFlag(Qt::Window));
    QVERIFY(!window.windowFlags().testFlag(Qt::Tool));  // tool windows leave the task bar
    QCOMPARE(window.size(), QSize(1200, 800));
    QCOMPARE(window.minimumSize(), QSize(800, 600));
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window.resize(300, 200);
    QCOMPARE(window.size(), QSize(800, 600));
}

void TestStartup::databaseLivesInTheUserDataFolder()
{
    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    const QString path = StandardAppPaths().databaseFile();
    QVERIFY2(path.endsWith(QStringLiteral("/Kestrova/Tessivo/school_management.db")), qPrintable(path));
    QVERIFY(QDir::isAbsolutePath(path));
}

void TestStartup::failureText()
{
    QCOMPARE(databaseOpenFailureText(QStringLiteral("/x/school_management.db"), QStringLiteral("disk I/O error")),
             QStringLiteral("The database could not be opened.\n/x/school_management.db\ndisk I/O error"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
