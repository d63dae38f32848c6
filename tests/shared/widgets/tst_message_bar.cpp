#include "shared/widgets/message_bar.h"

#include <QLabel>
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
};

void TestMessageBar::kinds_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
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
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    Messenger messenger(&host);
    messenger.show(QStringLiteral("Class added successfully"), kind);

    QWidget* bar = host.findChild<QWidget*>(QStringLiteral("messageBar"));
    QCOMPARE(bar, messenger.bar());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->property("messageText").toString(), QStringLiteral("Class added successfully"));
    QCOMPARE(bar->property("messageKind").toString(), name);
    QCOMPARE(bar->property("messageColor").value<QColor>(), colour);
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("messageText"))->text(), QStringLiteral("Class added successfully"));
    const QImage image = bar->grab().toImage();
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
    QCOMPARE(bar->geometry().bottom(), host.height() - 1);
    QCOMPARE(bar->width(), host.width());
    QVERIFY(bar->height() >= 48);
    host.resize(1200, 700);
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
    connect(&messenger, &Messenger::messageShown, this, [&shown](const QString& text) { shown << text; });

    messenger.show(QStringLiteral("first"), MessageKind::Success, 30);
    messenger.show(QStringLiteral("second"), MessageKind::Warning);
    messenger.show(QStringLiteral("third"), MessageKind::Plain, 30);
    QCOMPARE(messenger.currentText(), QStringLiteral("first"));
    QCOMPARE(messenger.queued().size(), 2);
    QCOMPARE(messenger.queued().first().durationMs, Messenger::kDefaultDurationMs);
    QCOMPARE(Messenger::kDefaultDurationMs, 4000);

    QTRY_COMPARE(messenger.currentText(), QStringLiteral("second"));
    QCOMPARE(messenger.bar()->property("messageKind").toString(), QStringLiteral("warning"));
    QCOMPARE(messenger.queued().size(), 1);
    // The second stays its four seconds before the third shows.
    QVERIFY(messenger.remainingMs() > 3000);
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
    next->setGeometry(host.rect());
    next->show();
    QVERIFY(messenger.isShowing());
    QWidget* hit = host.childAt(messenger.bar()->geometry().center());
    QVERIFY(hit == messenger.bar() || messenger.bar()->isAncestorOf(hit));
    QTRY_VERIFY(!messenger.isShowing());
    QCOMPARE(messenger.currentText(), QString());
    QCOMPARE(messenger.bar()->property("messageText").toString(), QString());
}

QTEST_MAIN(TestMessageBar)
#include "tst_message_bar.moc"
