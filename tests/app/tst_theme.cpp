#include "app/my_app.h"
#include "core/widgets/colors.h"
#include "modules/home/widgets/sidebar.h"
#include "support/process_home.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QTest>

using namespace tessivo;

// The theme dresses the program's own widgets only: Qt's own dialogs keep their look.
class TestTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MyApp::applyTheme(*qApp); }
    void fileDialogPlacesKeepTheDialogsPalette_data();
    void fileDialogPlacesKeepTheDialogsPalette();
    void theProgramsSidebarStaysDark();
};

void TestTheme::fileDialogPlacesKeepTheDialogsPalette_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("open a file") << int(QFileDialog::AcceptOpen);
    QTest::newRow("save a file") << int(QFileDialog::AcceptSave);
}

// Qt names a file dialog's places panel "sidebar"; it must not take the program's dark
// slate, on which its "Computer" would stand black on dark.
void TestTheme::fileDialogPlacesKeepTheDialogsPalette()
{
    QFETCH(int, mode);

    QFileDialog dialog(nullptr, QStringLiteral("Choose a photo"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptMode(mode));
    dialog.resize(800, 500);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* places = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    QVERIFY(places);
    QVERIFY(places->isVisible());
    const QColor ground = places->palette().color(places->viewport()->backgroundRole());
    QCOMPARE(ground, dialog.palette().color(QPalette::Base));
    QVERIFY(ground != colors::kSidebar);
    QCOMPARE(places->palette().color(QPalette::Text), dialog.palette().color(QPalette::Text));

    // As drawn: the foot of the panel, below its few places, shows the dialog's ground.
    const QImage drawn = places->viewport()->grab().toImage();
    const QColor foot = drawn.pixelColor(drawn.width() / 2, drawn.height() - 3);
    QVERIFY2(foot != colors::kSidebar, qPrintable(foot.name()));
    QCOMPARE(foot, ground);
}

void TestTheme::theProgramsSidebarStaysDark()
{
    Sidebar sidebar;
    sidebar.resize(220, 700);
    sidebar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
    const QImage drawn = sidebar.grab().toImage();
    QCOMPARE(drawn.pixelColor(4, drawn.height() - 4), colors::kSidebar);
    QCOMPARE(drawn.pixelColor(drawn.width() - 3, drawn.height() / 2), colors::kSidebar);
}

int main(int argc, char* argv[])
{
    const test::ProcessHome processHome;  // the file dialogs write their history below it
    QApplication app(argc, argv);
    TestTheme test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_theme.moc"
