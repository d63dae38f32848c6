/*
 * Drives DialogHost and the dialogs built on it through a real, shown window. The tests check how
 * a dialog opens over the page, how Esc or a click on the scrim dismisses it, how dialogs stack,
 * where the keyboard goes while a dialog is open and after it closes, and where the panel sits as
 * the window, its content or the message bar changes. Each test builds a fresh Window, whose
 * DialogHost covers that window and whose pageField gives the page a control for focus to come
 * back to. The later tests cover ConfirmDialog's answers and wording, and DatePickerDialog's range
 * clamping, keyboard and mouse picking, and reuse of one calendar across pickers. Answers come
 * back through callbacks that the tests collect into lists, so a missing or doubled answer shows
 * up in the list.
 */
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "support/gui/whole_question.h"
#include "support/gui/widget_helpers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

using namespace tessivo;

namespace {
// A window standing in for the main window's content, with a field of the page beneath.
struct Window {
    // Declared before host because members are built in declaration order and host's initializer
    // takes &window. In reverse order, host is destroyed first, while the window it covers still
    // exists.
    QWidget window;
    // Set in the constructor. The dismissal test expects focus to come back here after a
    // dismissible dialog closes.
    QLineEdit* pageField;
    DialogHost host{&window};

    // Puts the field at the top with a stretch below, so the rest of the window is empty room for
    // the scrim. It then shows the window at 1000x700. Tests still wait for the window to be
    // active or exposed before they rely on focus or geometry.
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        pageField = new QLineEdit(&window);
        layout->addWidget(pageField);
        layout->addStretch(1);
        window.resize(1000, 700);
        window.show();
    }
};

// Builds a parentless panel of fixed size 300x200. Its line edit gives the host a first control to
// focus, and the fixed size keeps its geometry from changing with layout. Ownership passes to the
// host on open, which deletes the panel when it closes.
QWidget* plainPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLineEdit(panel));
    layout->addWidget(new QPushButton(QStringLiteral("Inside"), panel));
    panel->setFixedSize(300, 200);
    return panel;
}
}  // namespace

// Each slot builds its own window and host, so no test depends on another's dialogs or focus.
class TestDialogHost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dismissal_data();
    void dismissal();
    void clickOnThePanelKeepsItOpen();
    void dialogsStack();
    void keyboardStaysInTheDialog();
    void tabGoesRoundTheDialogBothWays();
    void focusReturnsToTheOpener();
    void followsTheHostsSize();
    void keepsStillWhileItsContentChanges();
    void keepsClearOfTheMessageBar_data();
    void keepsClearOfTheMessageBar();
    void dialogsCloseWithTheirHost();
    void confirmAnswers_data();
    void confirmAnswers();
    void deleteQuestion();
    void longQuestionWrapsWhole_data();
    void longQuestionWrapsWhole();
    void datePickerBounds_data();
    void datePickerBounds();
    void datePickerAnswers();
    void datePickerGreysTheDaysItCannotGive();
    void datePickerAfterAnotherStartsAfresh();
};

// Crosses the two ways of dismissing with both values of the dismissible flag, four rows in all.
void TestDialogHost::dismissal_data()
{
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("dismissible, scrim click") << true << false;
    QTest::newRow("dismissible, Esc") << true << true;
    QTest::newRow("not dismissible, scrim click") << false << false;
    QTest::newRow("not dismissible, Esc") << false << true;
}

// A dismissible dialog closes on either gesture, emits dialogClosed once, is deleted, and hands
// focus back to pageField. A non-dismissible one stays current and visible and emits nothing.
void TestDialogHost::dismissal()
{
    QFETCH(bool, dismissible);
    QFETCH(bool, byEscape);

    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QWidget* panel = plainPanel();
    // Tracks the panel's lifetime, because the host may delete it later through the event loop
    // rather than at once.
    QPointer<QWidget> alive(panel);
    int closed = 0;
    connect(&w.host, &DialogHost::dialogClosed, this, [&closed] { ++closed; });
    w.host.open(panel, dismissible);
    QCOMPARE(w.host.currentDialog(), panel);
    // Opening moves the keyboard into the panel straight away, so Esc is sent to a widget inside
    // the dialog.
    QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));

    if (byEscape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        test::clickOutsideDialog(w.host);

    if (dismissible) {
        QCOMPARE(w.host.currentDialog(), nullptr);
        QCOMPARE(closed, 1);
        // Spins the event loop until any deferred delete of the panel has run.
        QTRY_VERIFY(alive.isNull());
        // The keyboard goes back to where it was.
        QCOMPARE(QApplication::focusWidget(), w.pageField);
    } else {
        QCOMPARE(w.host.currentDialog(), panel);
        QCOMPARE(closed, 0);
        QVERIFY(panel->isVisible());
    }
}

void TestDialogHost::clickOnThePanelKeepsItOpen()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QWidget* panel = plainPanel();
    w.host.open(panel);
    // An empty spot of the panel: the click reaches the scrim, inside the panel's box.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(2, panel->height() - 2));
    QCOMPARE(w.host.currentDialog(), panel);
    // A press inside dragged out and released on the scrim is no tap outside.
    QWidget* scrim = panel->parentWidget();
    // panel->geometry() is in the scrim's coordinates, so its centre is a point inside the panel.
    // The release at (3, 3) is far outside it.
    QTest::mousePress(scrim, Qt::LeftButton, {}, panel->geometry().center());
    QTest::mouseRelease(scrim, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(w.host.currentDialog(), panel);
}

// dialogs() lists open dialogs from bottom to top. Only the top one, currentDialog(), reacts to
// keys.
void TestDialogHost::dialogsStack()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QWidget* lower = plainPanel();
    QWidget* upper = plainPanel();
    w.host.open(lower);
    w.host.open(upper, false);
    QCOMPARE(w.host.currentDialog(), upper);
    QCOMPARE(w.host.dialogs(), (QList<QWidget*>{lower, upper}));

    // The non-dismissible top dialog holds; closing it leaves the lower one in charge.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(w.host.currentDialog(), upper);
    // Closing from code works even though the dialog is not dismissible. Focus then moves down to
    // the lower dialog.
    w.host.close(upper);
    QCOMPARE(w.host.currentDialog(), lower);
    QVERIFY(lower->isAncestorOf(QApplication::focusWidget()));
    // Esc now reaches the lower, dismissible dialog and closes it, leaving no current dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(w.host.currentDialog(), nullptr);
    w.host.close(lower);  // closing twice is harmless
}

void TestDialogHost::keyboardStaysInTheDialog()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // F5 is first shown to fire from the page, so an unchanged count later can only come from the
    // dialog blocking it.
    int refreshes = 0;
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), &w.window);
    connect(refresh, &QShortcut::activated, this, [&refreshes] { ++refreshes; });
    QTest::keyClick(w.pageField, Qt::Key_F5);
    QCOMPARE(refreshes, 1);

    QWidget* panel = plainPanel();
    w.host.open(panel);
    // The page's shortcuts do not fire under the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(refreshes, 1);
    // Tab past the last control comes back into the dialog, never to the page.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
    }
    // Even focus set from code on the page field is pulled back into the open panel.
    w.pageField->setFocus();
    QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
}

// Tab and Shift+Tab visit every control of the dialog, in order, and wrap inside it.
void TestDialogHost::tabGoesRoundTheDialogBothWays()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Three line edits then a button, added to the layout in creation order, which is also their
    // tab order.
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    QList<QWidget*> controls;
    for (int i = 0; i < 3; ++i)
        controls << new QLineEdit(panel);
    controls << new QPushButton(QStringLiteral("Save"), panel);
    for (QWidget* control : std::as_const(controls))
        layout->addWidget(control);
    w.host.open(panel);
    // On open the host focuses the first control in the chain.
    QCOMPARE(QApplication::focusWidget(), controls.first());

    QList<QWidget*> forwards;
    for (int i = 0; i < controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forwards << QApplication::focusWidget();
    }
    // Starting from control 0, four Tabs visit 1, 2 and 3, then wrap back to 0.
    QCOMPARE(forwards, (QList<QWidget*>{controls.at(1), controls.at(2), controls.at(3), controls.at(0)}));
    // From the first control back: the last, then on down the chain.
    QList<QWidget*> backwards;
    for (int i = 0; i < controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backwards << QApplication::focusWidget();
    }
    // From control 0, Shift+Tab wraps to the last control, 3, then walks back through 2 and 1 to
    // 0.
    QCOMPARE(backwards, (QList<QWidget*>{controls.at(3), controls.at(2), controls.at(1), controls.at(0)}));
}

// Closing a dialog gives the focus back to the control that opened it; when a rebuild took
// that control away, to the first control of what still stands around it.
void TestDialogHost::focusReturnsToTheOpener()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    auto* group = new QWidget(&w.window);
    auto* row = new QVBoxLayout(group);
    auto* opener = new QPushButton(QStringLiteral("Open"), group);
    row->addWidget(opener);
    w.window.layout()->addWidget(group);
    group->show();
    // The opener must hold focus before open, since that is the control the close is expected to
    // return to.
    opener->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), opener);
    QWidget* panel = plainPanel();
    w.host.open(panel);
    QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
    w.host.close(panel);
    // With the opener still alive, closing returns focus to exactly that button.
    QCOMPARE(QApplication::focusWidget(), opener);

    panel = plainPanel();
    w.host.open(panel);
    // The list behind the dialog is rebuilt: the opener goes, a new control takes its place.
    delete opener;
    auto* rebuilt = new QPushButton(QStringLiteral("Open"), group);
    row->addWidget(rebuilt);
    rebuilt->show();
    w.host.close(panel);
    // The new button is the only focusable control left in the group, so the fallback must land on
    // it.
    QCOMPARE(QApplication::focusWidget(), rebuilt);
}

// The scrim covers the whole window and the panel stays centred, both before and after a resize.
// No events are processed between the resize and the checks, so the host has to follow the size as
// the resize happens.
void TestDialogHost::followsTheHostsSize()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QWidget* panel = plainPanel();
    w.host.open(panel);
    QWidget* scrim = panel->parentWidget();
    QCOMPARE(scrim->geometry(), w.window.rect());
    QCOMPARE(panel->geometry().center(), w.window.rect().center());
    w.window.resize(1400, 900);
    QCOMPARE(scrim->geometry(), w.window.rect());
    QCOMPARE(panel->geometry().center(), w.window.rect().center());
}

// A message or a list that appears in an open dialog moves nothing under the pointer: the panel
// keeps its place, grows downwards only as far as needed, and never shrinks back.
void TestDialogHost::keepsStillWhileItsContentChanges()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* button = new QPushButton(QStringLiteral("Show"), panel);
    auto* message = new QLabel(QStringLiteral("A message that wraps over more than one line when the panel is narrow"),
                               panel);
    // Word wrap at the panel's fixed width of 300 makes the label several lines tall once shown.
    message->setWordWrap(true);
    message->hide();
    auto* list = new QWidget(panel);
    list->setFixedHeight(120);
    list->hide();
    layout->addWidget(button);
    layout->addWidget(message);
    layout->addWidget(list);
    // A fixed width leaves only the height free to change, so the horizontal position stays put.
    panel->setFixedWidth(300);
    w.host.open(panel);
    QCOMPARE(panel->geometry().center().x(), w.window.rect().center().x());
    // Vertical centring is allowed one pixel of slack for an odd leftover when the free height is
    // halved.
    QVERIFY(qAbs(panel->geometry().center().y() - w.window.rect().center().y()) <= 1);
    const QRect opened = panel->geometry();
    const QPoint buttonAt = button->mapTo(&w.window, QPoint(0, 0));

    // Delivers pending layout requests before other events, so the panel's layout is recomputed
    // before the checks.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    message->show();
    settle();
    // The top-left corner stays fixed, so any growth goes downward and the button under the
    // pointer does not move.
    QCOMPARE(panel->geometry().topLeft(), opened.topLeft());
    QVERIFY(panel->height() >= opened.height());
    QCOMPARE(button->mapTo(&w.window, QPoint(0, 0)), buttonAt);
    list->show();
    settle();
    const QRect grown = panel->geometry();
    QCOMPARE(grown.topLeft(), opened.topLeft());
    // The panel must grow by at least the list's fixed 120 px, and the list's bottom must fall
    // within the panel, so it is shown whole.
    QVERIFY(grown.height() >= opened.height() + 120);
    QVERIFY(list->geometry().bottom() < panel->height());
    QCOMPARE(button->mapTo(&w.window, QPoint(0, 0)), buttonAt);
    message->hide();
    list->hide();
    settle();
    // With the message and list hidden again, the panel returns exactly to its opened geometry.
    QCOMPARE(panel->geometry(), opened);
    QCOMPARE(button->mapTo(&w.window, QPoint(0, 0)), buttonAt);

    // Content that passes the window's foot moves the panel up only as far as it must.
    list->setFixedHeight(500);
    list->show();
    settle();
    QVERIFY(panel->geometry().bottom() <= w.window.height() - 24);
    QVERIFY(panel->geometry().top() >= 24);
    QVERIFY(panel->geometry().top() < opened.top());

    // A resized window centres the panel again at the size it asks for.
    w.window.resize(1100, 760);
    settle();
    QCOMPARE(panel->geometry().center().x(), w.window.rect().center().x());
}

namespace {
// A dialog like the payment dialog: a scrolling body that would take more than any window,
// over a row of buttons at its foot.
class TallPanel : public QWidget {
public:
    // The 1400 px rows sit in a scroll area given stretch 1, so the body can shrink to any height
    // while the rows scroll. The button row keeps its natural height at the foot.
    explicit TallPanel(int wantedHeight) : m_wantedHeight(wantedHeight)
    {
        auto* layout = new QVBoxLayout(this);
        auto* body = new QScrollArea(this);
        auto* rows = new QWidget;
        rows->setMinimumHeight(1400);
        body->setWidget(rows);
        layout->addWidget(body, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        collect = new QPushButton(QStringLiteral("Collect Payment"), this);
        buttons->addWidget(cancel);
        buttons->addWidget(collect);
        layout->addLayout(buttons);
        setMinimumWidth(600);
    }
    // The host reads this as the height the panel asks for, so each data row sets how tall the
    // dialog wants to be.
    QSize sizeHint() const override { return {600, m_wantedHeight}; }

    QPushButton* cancel = nullptr;
    QPushButton* collect = nullptr;

private:
    int m_wantedHeight;
};
}  // namespace

// For each window size there are four rows: a panel taller than the window (2000), one 60 px short
// of the window's height, a message long enough to wrap, and a 300 px panel. The wraps column
// marks the row whose bar must grow past its minimum height.
void TestDialogHost::keepsClearOfTheMessageBar_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("wraps");
    const QString one = QStringLiteral("Error collecting payment: database is locked");
    const QString wrapping = QStringLiteral(
        "Error collecting payment: nothing was stored: the disk holding the database is full, and no row of this "
        "receipt could be written, so every tick stays as it was and the clerk may try again once the disk has room "
        "for the new rows of the payment");
    for (const QSize window : {QSize(1200, 800), QSize(800, 600)}) {
        const QByteArray size = QByteArray::number(window.width()) + 'x' + QByteArray::number(window.height());
        QTest::newRow(size + ", a dialog taller than the window") << window << 2000 << one << false;
        QTest::newRow(size + ", a dialog that reaches the foot") << window << window.height() - 60 << one << false;
        QTest::newRow(size + ", a message on two lines") << window << 2000 << wrapping << true;
        QTest::newRow(size + ", a short dialog") << window << 300 << one << false;
    }
}

// The message bar at the window's foot never covers an open dialog's buttons: the panel stands
// clear of the band the bar takes, so it does not move when the bar appears; a message on more
// lines than that band holds lifts it only as far as it must.
void TestDialogHost::keepsClearOfTheMessageBar()
{
    QFETCH(QSize, window);
    QFETCH(int, panelHeight);
    QFETCH(QString, message);
    QFETCH(bool, wraps);
    Window w;
    Messenger messenger(&w.window);
    // Registers the bar as a band the host must keep panels clear of, before any panel opens.
    w.host.keepClearOf(messenger.bar());
    w.window.resize(window);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    auto* panel = new TallPanel(panelHeight);
    w.host.open(panel);
    const QRect opened = panel->geometry();
    // The edge the host keeps above a tall panel: thin on a short window, where the rows need the room.
    const int edge = window.height() < 700 ? 8 : 24;
    QVERIFY(opened.top() >= edge);
    // A panel at least as tall as the window sits exactly at the edge, such as the 2000 px panel
    // at top 8 in the 600 px window.
    if (panelHeight >= window.height())
        QCOMPARE(opened.top(), edge);
    // Only panels under half the window's height must be exactly centred. The 300 px panel
    // qualifies in the 800 px window but not in the 600 px one, where 300 < 300 is false.
    if (panelHeight < window.height() / 2)
        QCOMPARE(opened.center(), w.window.rect().center());

    messenger.show(message, MessageKind::Failure);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QWidget* bar = messenger.bar();
    QVERIFY(bar->isVisible());
    // The bar is taller than its minimum exactly when the message wraps.
    QCOMPARE(bar->height() > bar->minimumHeight(), wraps);
    const QRect barAt = bar->geometry();
    QVERIFY2(!panel->geometry().intersects(barAt),
             qPrintable(QStringLiteral("panel bottom %1, bar top %2").arg(panel->geometry().bottom()).arg(barAt.top())));
    // The buttons are also checked in window coordinates, since they sit at the panel's foot
    // nearest the bar.
    for (QPushButton* button : {panel->cancel, panel->collect}) {
        QVERIFY(button->isVisible());
        const QRect at(button->mapTo(&w.window, QPoint(0, 0)), button->size());
        QVERIFY2(!at.intersects(barAt), qPrintable(button->text()));
    }
    QVERIFY(panel->geometry().top() >= edge);
    // A message that fits the reserved band must not move the panel at all, because the panel
    // already stood clear of it.
    if (!wraps)
        QCOMPARE(panel->geometry(), opened);
}

void TestDialogHost::dialogsCloseWithTheirHost()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    // Tracks the panel so its deletion can be seen once the host goes out of scope.
    QPointer<QWidget> panel = plainPanel();
    {
        DialogHost host(&window);
        host.open(panel);
    }
    // Destroying the host deletes its open dialog and removes the scrim, named "dialogScrim", from
    // the window.
    QVERIFY(panel.isNull());
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("dialogScrim")));
}

void TestDialogHost::confirmAnswers_data()
{
    QTest::addColumn<QString>("action");
    // An empty optional means the callback must not be called at all. This is different from a
    // false answer.
    QTest::addColumn<std::optional<bool>>("answer");
    QTest::newRow("confirm") << "confirm" << std::optional<bool>(true);
    QTest::newRow("cancel") << "cancel" << std::optional<bool>(false);
    QTest::newRow("click outside") << "outside" << std::optional<bool>();
    QTest::newRow("Esc") << "escape" << std::optional<bool>();
}

void TestDialogHost::confirmAnswers()
{
    QFETCH(QString, action);
    QFETCH(std::optional<bool>, answer);

    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QList<bool> answers;
    bool openWhenAnswered = true;
    // The callback records each answer and whether a dialog was still current when it ran.
    auto* dialog = ConfirmDialog::ask(w.host, QStringLiteral("Promote Students"),
                                      QStringLiteral("Promote 12 students?"), QStringLiteral("Promote"),
                                      [&](bool yes) {
                                          answers << yes;
                                          openWhenAnswered = w.host.currentDialog() != nullptr;
                                      });
    // The helper finds the host's current dialog as a ConfirmDialog, and it must be the one ask
    // returned.
    QCOMPARE(test::openDialog<ConfirmDialog>(w.host), dialog);
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Promote"));

    if (action == QLatin1String("confirm")) {
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);  // a second click is no second answer
    } else if (action == QLatin1String("cancel")) {
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    } else if (action == QLatin1String("outside")) {
        test::clickOutsideDialog(w.host);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

    QCOMPARE(w.host.currentDialog(), nullptr);
    if (answer) {
        QCOMPARE(answers, QList<bool>{*answer});
        QVERIFY(!openWhenAnswered);  // the dialog is gone before the screen goes on
    } else {
        // Dismissing by scrim click or Esc gives no answer, not even false.
        QVERIFY(answers.isEmpty());
    }
}

void TestDialogHost::deleteQuestion()
{
    Window w;
    // No wait for the window here: only the dialog's texts and flags are read, not focus or
    // geometry.
    auto* dialog = ConfirmDialog::askDelete(w.host, QStringLiteral("Class"),
                                            QStringLiteral("Are you sure you want to delete Class 1?"), {});
    // The title is built by putting "Delete" before the noun passed in. The message is shown
    // unchanged, and a delete question can be dismissed.
    QCOMPARE(dialog->title(), QStringLiteral("Delete Class"));
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Delete"));
    QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("Are you sure you want to delete Class 1?"));
    QVERIFY(w.host.isDismissible(dialog));
}

void TestDialogHost::longQuestionWrapsWhole_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("name");
    const QString fifty = QStringLiteral("Venkatanarasimharajuvaripetasubrahmanyeswaraiahsha");
    // Guards the row's premise that this single word is 50 letters long, longer than a line of the
    // panel.
    QCOMPARE(fifty.size(), 50);
    for (const QSize window : {QSize(1200, 800), QSize(800, 600)}) {
        const QByteArray size = QByteArray::number(window.width()) + 'x' + QByteArray::number(window.height());
        QTest::newRow(size + ", a name of one 50-letter word") << window << fifty;
        QTest::newRow(size + ", a name of many words")
            << window << QStringLiteral("Anantha Lakshmi Narayana Swamy Venkata Ramana Murthy Sastry");
        QTest::newRow(size + ", a short name") << window << QStringLiteral("Asha Rao");
    }
}

// A confirmation shows its whole question, a word longer than a line broken where the line ends:
// every line within the panel, the "?" at the end in view, the panel as tall as its lines.
void TestDialogHost::longQuestionWrapsWhole()
{
    QFETCH(QSize, window);
    QFETCH(QString, name);
    Window w;
    w.window.resize(window);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const QString question = QStringLiteral("Are you sure you want to delete %1?").arg(name);
    auto* dialog = ConfirmDialog::askDelete(w.host, QStringLiteral("Staff"), question, {});
    // Runs the pending layouts so the label has wrapped before its lines are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();

    // The helper returns an empty string when the whole question shows. Otherwise it returns a
    // description that becomes the failure message.
    const QString notWhole = test::questionNotWhole(dialog, question);
    QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole));
    // The dialog must also lie wholly inside the window, whatever the length of the name.
    QVERIFY(w.window.rect().contains(dialog->geometry()));
}

void TestDialogHost::datePickerBounds_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("opening");
    QTest::addColumn<QDate>("expectedFirst");
    QTest::addColumn<QDate>("expectedOpening");

    const QDate y2000(2000, 1, 1);
    const QDate today(2024, 6, 15);
    QTest::newRow("inside") << y2000 << today << QDate(2024, 3, 1) << y2000 << QDate(2024, 3, 1);
    QTest::newRow("opening after the last day") << y2000 << today << QDate(2024, 6, 30) << y2000 << today;
    QTest::newRow("opening before the first day") << y2000 << today << QDate(1999, 5, 5) << y2000 << y2000;
    // A first day after the last is pulled back to the last day, so the range becomes that single
    // day.
    QTest::newRow("first day after the last") << QDate(2024, 8, 1) << today << QDate(2024, 8, 1) << today << today;
    // An opening day outside a one-day range is clamped to that day.
    QTest::newRow("one day") << today << today << QDate(2020, 1, 1) << today << today;
}

void TestDialogHost::datePickerBounds()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, opening);
    QFETCH(QDate, expectedFirst);
    QFETCH(QDate, expectedOpening);

    // Built directly, without a host, to check only how the constructor clamps its three dates.
    DatePickerDialog picker(first, last, opening);
    QCOMPARE(picker.firstDate(), expectedFirst);
    // The last day is always kept as given. Only the first day and the opening day are clamped.
    QCOMPARE(picker.lastDate(), last);
    QCOMPARE(picker.openingDate(), expectedOpening);
    QCOMPARE(picker.calendar()->minimumDate(), expectedFirst);
    QCOMPARE(picker.calendar()->maximumDate(), last);
    QCOMPARE(picker.calendar()->selectedDate(), expectedOpening);
    // The calendar opens on the month of the clamped opening day.
    QCOMPARE(picker.calendar()->yearShown(), expectedOpening.year());
    QCOMPARE(picker.calendar()->monthShown(), expectedOpening.month());
}

void TestDialogHost::datePickerAnswers()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QList<QDate> picked;
    const auto onPicked = [&picked](const QDate& date) { picked << date; };
    const QDate today(2024, 6, 15);

    // "OK" without a click answers the opening day.
    auto* picker = DatePickerDialog::pick(w.host, QDate(2000, 1, 1), today, QDate(2024, 6, 10), onPicked);
    QCOMPARE(test::openDialog<DatePickerDialog>(w.host), picker);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QCOMPARE(picked, QList<QDate>{QDate(2024, 6, 10)});
    QCOMPARE(w.host.currentDialog(), nullptr);

    // Moving through the days stops at the last one.
    picker = DatePickerDialog::pick(w.host, QDate(2000, 1, 1), today, QDate(2024, 6, 13), onPicked);
    QWidget* days = QApplication::focusWidget();
    QVERIFY(picker->calendar()->isAncestorOf(days));
    // From the 13th, four Right presses would reach the 17th, past the last day, the 15th. The
    // mark stops on the 15th.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(days, Qt::Key_Right);
    QCOMPARE(picker->markedDate(), today);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QCOMPARE(picked.last(), today);

    // "Cancel" and a click outside answer nothing.
    picker = DatePickerDialog::pick(w.host, QDate(2000, 1, 1), today, today, onPicked);
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    QCOMPARE(w.host.currentDialog(), nullptr);
    // The return value is not needed, because the click goes to whatever dialog is current.
    DatePickerDialog::pick(w.host, QDate(2000, 1, 1), today, today, onPicked);
    test::clickOutsideDialog(w.host);
    QCOMPARE(w.host.currentDialog(), nullptr);
    // Only the two OK presses answered. Cancel and the outside click added nothing.
    QCOMPARE(picked.size(), 2);
}

// The days before the first and after the last are drawn alike, greyed, and a click on them
// marks nothing; the days between are drawn dark.
void TestDialogHost::datePickerGreysTheDaysItCannotGive()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // A range from the 5th to the 20th, opening on the 15th, with an empty callback since only
    // drawing and marking are checked.
    auto* picker = DatePickerDialog::pick(w.host, QDate(2024, 6, 5), QDate(2024, 6, 20), QDate(2024, 6, 15), {});
    auto* view = picker->calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    // Sends the layout requests so the view's cells have their final geometry before visualRect
    // and the grab.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Row 0 holds the day names, so the search starts at row 1.
    const auto cellOf = [view](int day) {
        // The first cell in reading order showing the day: June's, as May shows none of these.
        for (int row = 1; row < view->model()->rowCount(); ++row) {
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                const QModelIndex index = view->model()->index(row, column);
                if (index.data(Qt::DisplayRole).toInt() == day)
                    return view->visualRect(index);
            }
        }
        return QRect();
    };
    // Cell rectangles from visualRect are in viewport coordinates, so they index this image
    // directly.
    const QImage face = view->viewport()->grab().toImage();
    // Returns the lowest grey level in the cell. For a dark number this is low, and for a greyed
    // one it stays high.
    const auto darkest = [&face](const QRect& cell) {
        int found = 255;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x)
                found = qMin(found, qGray(face.pixel(x, y)));
        }
        return found;
    };
    // The 3rd falls before the first allowed day, the 12th inside the range, and the 25th after
    // the last.
    const int before = darkest(cellOf(3));
    const int inside = darkest(cellOf(12));
    const int after = darkest(cellOf(25));
    QVERIFY2(inside < 100, qPrintable(QString::number(inside)));
    QVERIFY2(before > 150, qPrintable(QString::number(before)));
    QVERIFY2(after > 150, qPrintable(QString::number(after)));
    // Days before and after the range must look alike, within 8 grey levels of each other.
    QVERIFY(qAbs(before - after) <= 8);

    // Clicks on out-of-range days leave the mark on the opening day. Only the click on the 12th
    // moves it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellOf(25).center());
    QCOMPARE(picker->markedDate(), QDate(2024, 6, 15));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellOf(3).center());
    QCOMPARE(picker->markedDate(), QDate(2024, 6, 15));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellOf(12).center());
    QCOMPARE(picker->markedDate(), QDate(2024, 6, 12));
}

// The calendar of a closed picker serves the next one, with the next one's range, opening
// day and month, whatever was done in the one before.
void TestDialogHost::datePickerAfterAnotherStartsAfresh()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QList<QDate> picked;
    const auto onPicked = [&picked](const QDate& date) { picked << date; };

    auto* first = DatePickerDialog::pick(w.host, QDate(2020, 1, 1), QDate(2024, 6, 15), QDate(2024, 3, 10), onPicked);
    // A QPointer shows whether the calendar outlives the picker it was shown in.
    QPointer<QCalendarWidget> calendar = first->calendar();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(first->markedDate(), QDate(2024, 3, 11));
    QPointer<DatePickerDialog> closing = first;
    QTest::mouseClick(first->okButton(), Qt::LeftButton);
    // Waits for the closed picker to be deleted. The calendar must survive, hidden, for reuse.
    QTRY_VERIFY(!closing);
    QVERIFY(calendar);
    QVERIFY(!calendar->isVisible());

    auto* second = DatePickerDialog::pick(w.host, QDate(2024, 6, 5), QDate(2024, 6, 20), QDate(2024, 6, 15), onPicked);
    // The second picker reuses the same calendar object, now with its own range, opening day and
    // month.
    QCOMPARE(second->calendar(), calendar.data());
    QCOMPARE(second->calendar()->objectName(), QStringLiteral("datePickerCalendar"));
    QVERIFY(second->calendar()->isVisible());
    QCOMPARE(second->calendar()->minimumDate(), QDate(2024, 6, 5));
    QCOMPARE(second->calendar()->maximumDate(), QDate(2024, 6, 20));
    QCOMPARE(second->markedDate(), QDate(2024, 6, 15));
    QCOMPARE(second->calendar()->monthShown(), 6);
    QCOMPARE(second->calendar()->yearShown(), 2024);
    QVERIFY(second->calendar()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::mouseClick(second->okButton(), Qt::LeftButton);
    // The first answer is one Right from the 10th, giving the 11th. The second is one Right from
    // the 15th, giving the 16th.
    QCOMPARE(picked, (QList<QDate>{QDate(2024, 3, 11), QDate(2024, 6, 16)}));
    closing = second;
    QTRY_VERIFY(!closing);

    // A year left half typed is not what the next picker opens on.
    auto* third = DatePickerDialog::pick(w.host, QDate(2020, 1, 1), QDate(2024, 6, 15), QDate(2024, 6, 1), onPicked);
    QCOMPARE(third->calendar(), calendar.data());
    // These object names belong to QCalendarWidget's own year button and year editor.
    auto* yearButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* yearEdit = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(yearButton && yearEdit);
    // Clicking the year button opens the year editor. Backspace and "1" then leave a half-typed
    // year in it.
    QTest::mouseClick(yearButton, Qt::LeftButton);
    QVERIFY(yearEdit->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    closing = third;
    QTest::mouseClick(third->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!closing);
    auto* fourth = DatePickerDialog::pick(w.host, QDate(2020, 1, 1), QDate(2024, 6, 15), QDate(2023, 2, 1), onPicked);
    QCOMPARE(fourth->calendar(), calendar.data());
    // On reuse, the year button is back and the editor hidden, and the calendar shows the new
    // opening month, not the typed year.
    QVERIFY(yearButton->isVisible());
    QVERIFY(!yearEdit->isVisible());
    QCOMPARE(fourth->calendar()->yearShown(), 2023);
    QCOMPARE(fourth->calendar()->monthShown(), 2);
    QTest::mouseClick(fourth->okButton(), Qt::LeftButton);
    QCOMPARE(picked.last(), QDate(2023, 2, 1));
    // Three answers in all, because the cancelled third picker gave none.
    QCOMPARE(picked.size(), 3);
}

// Creates the application object and runs the slots in their declared order, each with every row
// of its data function.
QTEST_MAIN(TestDialogHost)
#include "tst_dialog_host.moc"
