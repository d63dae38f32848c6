/*
 * Checks the rule that `keepScrollAreasOutOfTabOrder` installs once on the application. Scroll
 * areas, plain or subclassed, must be out of the Tab order once shown, while lists and text boxes,
 * which are scroll areas too, keep it. A second case checks that Tab from a line edit goes
 * straight to the line edit inside a scroll area and never stops on the area's frame.
 */
#include "shared/widgets/focus_conventions.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace tessivo;

namespace {

// A scroll area of the program's own kind, as the dialogs' bodies are.
class OwnScrollArea : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;
};

}  // namespace

class TestFocusConventions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any case, so every widget the cases create is shown with the rule already
    // in place.
    void initTestCase() { keepScrollAreasOutOfTabOrder(*qApp); }
    void scrollAreas_data();
    void scrollAreas();
    void tabSkipsTheFrame();
};

void TestFocusConventions::scrollAreas_data()
{
    // Each row carries a factory rather than a widget, so the widget is built inside the case,
    // after initTestCase, and owned there by the unique_ptr.
    QTest::addColumn<std::function<QWidget*()>>("make");
    QTest::addColumn<bool>("inTabOrder");
    QTest::newRow("plain scroll area") << std::function<QWidget*()>([] { return new QScrollArea; }) << false;
    QTest::newRow("a scroll area of our own") << std::function<QWidget*()>([] { return new OwnScrollArea; }) << false;
    QTest::newRow("a list") << std::function<QWidget*()>([] { return new QListView; }) << true;
    QTest::newRow("a text box") << std::function<QWidget*()>([] { return new QTextEdit; }) << true;
}

void TestFocusConventions::scrollAreas()
{
    QFETCH(std::function<QWidget*()>, make);
    QFETCH(bool, inTabOrder);
    std::unique_ptr<QWidget> widget(make());
    // The policy is compared only after show(), so it is the one the widget has once it is on
    // screen.
    widget->show();
    // Only the TabFocus bit counts: a widget out of the Tab order may still keep ClickFocus.
    QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), inTabOrder);
}

void TestFocusConventions::tabSkipsTheFrame()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* area = new OwnScrollArea(&window);
    auto* inside = new QLineEdit;
    area->setWidget(inside);
    layout->addWidget(before);
    layout->addWidget(area);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    // Had the area kept TabFocus, this Tab would stop on the area itself and not reach the inner
    // edit.
    QCOMPARE(QApplication::focusWidget(), inside);
}

QTEST_MAIN(TestFocusConventions)
#include "tst_focus_conventions.moc"
