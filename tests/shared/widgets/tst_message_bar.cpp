/*
 * Checks Messenger's bar on an 800x600 host: its dynamic properties, its named children, its
 * painted colour, where it sits, its queue and its optional action button. Each test builds its
 * own host and Messenger on the stack, so no queued message or timer carries over into the next
 * test. The bar is reached through messenger.bar() or by the object names messageBar, messageText
 * and messageAction. Timing checks use short durations with QTRY_*, which spins the event loop
 * until the message's timer runs out.
 */
#include "shared/widgets/message_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace tessivo;

class TestMessageBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kinds_data();
    void kinds();
    void sitsAtTheFoot();
    void messagesQueue();
    void outlivesThePage();
    void actionRunsAndCloses();
};

void TestMessageBar::kinds_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    // Each row pairs a kind with the string the bar reports in messageKind and the colour expected
    // both in messageColor and in the grabbed pixels.
    QTest::newRow("failure") << MessageKind::Failure << "failure" << QColor(0xFFB00020u);
    QTest::newRow("alternative red") << MessageKind::FailureAlt << "failureAlt" << QColor(0xFFF44336u);
    QTest::newRow("success") << MessageKind::Success << "success" << QColor(0xFF4CAF50u);
    QTest::newRow("warning") << MessageKind::Warning << "warning" << QColor(0xFFFF9800u);
    QTest::newRow("info") << MessageKind::Info << "info" << QColor(0xFF2196F3u);
    QTest::newRow("plain") << MessageKind::Plain << "plain" << QColor(0xFF323232u);
}

// The bar tells what it shows through its properties, at once, and is drawn in the kind's colour.
void TestMessageBar::kinds()
{
    QFETCH(MessageKind, kind);
    QFETCH(QString, name);
    QFETCH(QColor, colour);

    QWidget host;
    host.resize(800, 600);
    host.show();
    // Waiting for exposure makes the later grab and geometry reflect a shown, laid-out window
    // rather than a hidden one.
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    Messenger messenger(&host);
    messenger.show(QStringLiteral("Class added successfully"), kind);

    QWidget* bar = host.findChild<QWidget*>(QStringLiteral("messageBar"));
    // findChild searches recursively and returns the first match, so this proves the named widget
    // is the very bar Messenger reports.
    QCOMPARE(bar, messenger.bar());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->property("messageText").toString(), QStringLiteral("Class added successfully"));
    QCOMPARE(bar->property("messageKind").toString(), name);
    QCOMPARE(bar->property("messageColor").value<QColor>(), colour);
    // The property and the visible caption must agree, so both have to be updated together when
    // the text changes.
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("messageText"))->text(), QStringLiteral("Class added successfully"));
    const QImage image = bar->grab().toImage();
    // Pixel (2,2) lies inside the bar's corner, away from the caption, so it shows the background
    // fill; rgb() drops alpha from the comparison.
    QCOMPARE(image.pixelColor(2, 2).rgb(), colour.rgb());
}

void TestMessageBar::sitsAtTheFoot()
{
    QWidget host;
    host.resize(800, 600);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    Messenger messenger(&host);
    messenger.show(QStringLiteral("Error: disk full"), MessageKind::Failure);
    QWidget* bar = messenger.bar();
    // QRect::bottom() is top + height - 1, so on the 600-high host the bar's last row must be 599.
    QCOMPARE(bar->geometry().bottom(), host.height() - 1);
    QCOMPARE(bar->width(), host.width());
    QVERIFY(bar->height() >= 48);
    host.resize(1200, 700);
    // No event-loop wait follows the resize, so the bar has to be placed again during the resize
    // itself: 700 high gives a bottom row of 699.
    QCOMPARE(bar->geometry().bottom(), 699);
    QCOMPARE(bar->width(), 1200);
}

void TestMessageBar::messagesQueue()
{
    QWidget host;
    host.resize(800, 600);
    host.show();
    Messenger messenger(&host);
    QStringList shown;
    // The lambda records every text as messageShown fires, so the list shows which messages were
    // actually displayed and in what order.
    connect(&messenger, &Messenger::messageShown, this, [&shown](const QString& text) { shown << text; });

    messenger.show(QStringLiteral("first"), MessageKind::Success, 30);
    messenger.show(QStringLiteral("second"), MessageKind::Warning);
    messenger.show(QStringLiteral("third"), MessageKind::Plain, 30);
    QCOMPARE(messenger.currentText(), QStringLiteral("first"));
    QCOMPARE(messenger.queued().size(), 2);
    QCOMPARE(messenger.queued().first().durationMs, Messenger::kDefaultDurationMs);
    QCOMPARE(Messenger::kDefaultDurationMs, 4000);

    // The first message's 30 ms run out inside QTRY's polling, and the next queued message takes
    // the bar.
    QTRY_COMPARE(messenger.currentText(), QStringLiteral("second"));
    QCOMPARE(messenger.bar()->property("messageKind").toString(), QStringLiteral("warning"));
    QCOMPARE(messenger.queued().size(), 1);
    // The second stays its four seconds before the third shows.
    QVERIFY(messenger.remainingMs() > 3000);
    // The third is still waiting, so messageShown has fired exactly once for each message
    // displayed.
    QCOMPARE(shown, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

void TestMessageBar::outlivesThePage()
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    host.resize(800, 600);
    host.show();
    Messenger messenger(&host);
    auto* page = new QWidget(&host);
    layout->addWidget(page);
    messenger.show(QStringLiteral("Student deleted"), MessageKind::Success, 60);
    delete page;
    // A page added later does not cover the bar.
    auto* next = new QWidget(&host);
    // The new page covers the whole host and is shown after the bar, the case where a later
    // sibling would normally stack above it.
    next->setGeometry(host.rect());
    next->show();
    QVERIFY(messenger.isShowing());
    // childAt returns the topmost child at that point, so the bar or one of its children must be
    // on top.
    QWidget* hit = host.childAt(messenger.bar()->geometry().center());
    QVERIFY(hit == messenger.bar() || messenger.bar()->isAncestorOf(hit));
    // Once the 60 ms expire with nothing queued, the bar closes and clears its text rather than
    // keeping the last message.
    QTRY_VERIFY(!messenger.isShowing());
    QCOMPARE(messenger.currentText(), QString());
    QCOMPARE(messenger.bar()->property("messageText").toString(), QString());
}

// The action button belongs to its message alone: a press runs the action once and closes the
// bar, and the message queued behind it shows with its own text and no button.
void TestMessageBar::actionRunsAndCloses()
{
    QWidget host;
    host.resize(800, 600);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    Messenger messenger(&host);
    int runs = 0;
    messenger.show(QStringLiteral("Exporting all reports as PDF..."), MessageKind::Plain, 4000,
                   QStringLiteral("View Progress"), [&runs] { ++runs; });
    messenger.show(QStringLiteral("Refreshing all reports..."), MessageKind::Plain, 2000);

    auto* action = messenger.bar()->findChild<QPushButton*>(QStringLiteral("messageAction"));
    QVERIFY(action);
    QVERIFY(action->isVisible());
    QVERIFY(action->isFlat());
    QCOMPARE(action->text(), QStringLiteral("View Progress"));
    QCOMPARE(messenger.currentActionText(), QStringLiteral("View Progress"));
    // The queued message carries an empty action text and an empty callback, so the button cannot
    // be passed on to it.
    QCOMPARE(messenger.queued().size(), 1);
    QCOMPARE(messenger.queued().first().actionText, QString());
    QVERIFY(!messenger.queued().first().onAction);
    // The caption and the button share the bar without covering each other.
    const QLabel* label = messenger.bar()->findChild<QLabel*>(QStringLiteral("messageText"));
    // The caption's right edge must end left of the button's left edge; a layout change that
    // overlaps them breaks this.
    QVERIFY(label->geometry().right() < action->geometry().left());

    QTest::mouseClick(action, Qt::LeftButton);
    QCOMPARE(runs, 1);
    // The press advances the queue at once, without waiting for the first message's 4000 ms.
    QCOMPARE(messenger.currentText(), QStringLiteral("Refreshing all reports..."));
    QCOMPARE(messenger.currentActionText(), QString());
    QVERIFY(!action->isVisible());
    // More than 1500 of the second message's 2000 ms remain, since its timer begins when it is
    // shown.
    QVERIFY(messenger.remainingMs() > 1500);
    QTRY_VERIFY(!messenger.isShowing());
    // Closing the bar after the second message expires does not run the first message's action
    // again.
    QCOMPARE(runs, 1);
}

QTEST_MAIN(TestMessageBar)
#include "tst_message_bar.moc"
