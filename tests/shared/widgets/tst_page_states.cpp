/*
 * Checks the load-failure helpers: LoadOutcome gathers reads, each with a lead text and a Result,
 * and keeps only the first failure as lead plus error. tell() posts that failure to a Messenger as
 * a Failure message, skipping a text the bar already shows or has queued. LoadFailure::finish
 * keeps an outcome and tells the bar; keep() stores it without the bar. showLoadFailure places one
 * reused EmptyState on a QStackedWidget, and display() builds an overlay on any widget instead. A
 * retry set with setRetry, before or after the display exists, shows and runs a Try again button.
 * init and cleanup give every test a fresh host and Messenger.
 */
#include "shared/widgets/page_states.h"

#include "shared/widgets/custom_button.h"
#include "shared/widgets/message_bar.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace tessivo;

namespace {

Result<void> failed(const QString& error)
{
    return Result<void>::failure(error);
}

// Lists what the bar currently shows, then every waiting text in queue order; the current text
// counts only while the bar is showing.
QStringList barTexts(const Messenger& messenger)
{
    QStringList texts;
    if (messenger.isShowing())
        texts.append(messenger.currentText());
    for (const Message& message : messenger.queued())
        texts.append(message.text);
    return texts;
}

}  // namespace

// The one display of a failed load: its reads gathered, the bar told once, the failure kept in
// place of what the reads fill until a load succeeds.
class TestPageStates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before every test function, so each one starts with an empty queue; the
    // host is left hidden until a test shows it.
    void init()
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(800, 600);
        m_messenger = std::make_unique<Messenger>(m_host.get());
    }
    void cleanup()
    {
        // The Messenger is destroyed before the host it was constructed with, in reverse order of
        // creation.
        m_messenger.reset();
        m_host.reset();
    }

    void outcomeKeepsTheFirstFailure_data();
    void outcomeKeepsTheFirstFailure();
    void barIsToldOnceForLoadsThatFailAlike();
    void failureStandsOnTheStackUntilALoadSucceeds();
    void displayServesAnOverlayWithItsOwnWords();
    void tryAgainRunsTheRetryGiven_data();
    void tryAgainRunsTheRetryGiven();
    void standingFailureShowsWhileItHasAText();

private:
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<Messenger> m_messenger;
};

void TestPageStates::outcomeKeepsTheFirstFailure_data()
{
    QTest::addColumn<QList<bool>>("reads");  // which of the three reads fail
    QTest::addColumn<QString>("failure");    // empty: none
    QTest::addColumn<QString>("error");

    QTest::newRow("all read") << QList<bool>{false, false, false} << QString() << QString();
    // With the three leads, only read 2 failing gives the types lead followed by "locked 2";
    // error() holds the error without its lead.
    QTest::newRow("the second fails") << QList<bool>{false, true, false} << "Error loading types: locked 2"
                                      << "locked 2";
    // Reads 1 and 3 both fail, and only the first is kept: the categories lead with "locked 1".
    QTest::newRow("the first of two") << QList<bool>{true, false, true} << "Error loading categories: locked 1"
                                      << "locked 1";
}

void TestPageStates::outcomeKeepsTheFirstFailure()
{
    QFETCH(QList<bool>, reads);
    QFETCH(QString, failure);
    QFETCH(QString, error);
    const QStringList leads{"Error loading categories: ", "Error loading types: ", "Error loading years: "};
    LoadOutcome load;
    for (int i = 0; i < reads.size(); ++i)
        load.read(leads.at(i), reads.at(i) ? failed(QStringLiteral("locked %1").arg(i + 1)) : Result<void>::ok());
    QCOMPARE(load.failure().has_value(), !failure.isEmpty());
    QCOMPARE(load.failure().value_or(QString()), failure);
    QCOMPARE(load.error(), error);

    // A read that makes a value counts alike; a whole text is kept as it is.
    LoadOutcome rows;
    rows.read(QStringLiteral("Error loading students: "), Result<int>::failure(QStringLiteral("disk I/O error")));
    // fail() does not replace a failure already kept, so the earlier read's lead and error stand.
    rows.fail(QStringLiteral("not kept"));
    QCOMPARE(rows.failure(), std::optional<QString>(QStringLiteral("Error loading students: disk I/O error")));
}

void TestPageStates::barIsToldOnceForLoadsThatFailAlike()
{
    LoadOutcome first;
    first.read(QStringLiteral("Error loading staff: "), failed(QStringLiteral("database is locked")));
    // The bar is idle, so this failure shows at once; the repeated tell below finds the same text
    // showing and adds nothing.
    first.tell(*m_messenger);
    // The same failure again, while the bar still tells it, and once more while it waits behind another.
    first.tell(*m_messenger);
    m_messenger->show(QStringLiteral("Something else"), MessageKind::Warning);
    LoadOutcome second;
    second.read(QStringLiteral("Error loading expenses: "), failed(QStringLiteral("database is locked")));
    // A different text is queued behind the warning, and the repeat on the next line finds it
    // queued and is skipped.
    second.tell(*m_messenger);
    second.tell(*m_messenger);
    // Three entries in all: each distinct failure once and the warning between them.
    QCOMPARE(barTexts(*m_messenger), (QStringList{"Error loading staff: database is locked", "Something else",
                                                  "Error loading expenses: database is locked"}));
    QCOMPARE(m_messenger->currentKind(), MessageKind::Failure);
    // A load that succeeded tells nothing.
    LoadOutcome().tell(*m_messenger);
    QCOMPARE(barTexts(*m_messenger).size(), 3);
}

void TestPageStates::failureStandsOnTheStackUntilALoadSucceeds()
{
    // The stack is a local with a parent; its destructor detaches it from the host at the end of
    // the test, before cleanup deletes the host.
    QStackedWidget stack(m_host.get());
    auto* list = new QLabel(QStringLiteral("rows"), &stack);
    stack.addWidget(list);
    m_host->show();
    LoadFailure failure;
    // Before any load, and after one that succeeded, nothing is shown in the records' place.
    QVERIFY(!showLoadFailure(&stack, failure));
    QCOMPARE(stack.currentWidget(), list);

    LoadOutcome load;
    load.read(QStringLiteral("Error loading staff: "), failed(QStringLiteral("database is locked")));
    failure.finish(load, *m_messenger);
    QVERIFY(showLoadFailure(&stack, failure));
    EmptyState* shown = failure.existingDisplay();
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), QStringLiteral("loadFailure"));
    QCOMPARE(shown->text(), QStringLiteral("Error loading staff: database is locked"));
    QVERIFY(shown->isVisible());
    QVERIFY(failure.isShownOn(&stack));
    QCOMPARE(barTexts(*m_messenger), QStringList{"Error loading staff: database is locked"});

    // Another failure takes the same display, with its words.
    LoadOutcome again;
    again.read(QStringLiteral("Error loading staff: "), failed(QStringLiteral("no such table: staff")));
    failure.finish(again, *m_messenger);
    QVERIFY(showLoadFailure(&stack, failure));
    // The second failure reuses the same display: the stack still holds only the list and that
    // display, and the text is updated.
    QCOMPARE(failure.existingDisplay(), shown);
    QCOMPARE(stack.count(), 2);
    QCOMPARE(shown->text(), QStringLiteral("Error loading staff: no such table: staff"));

    // finish with a successful outcome clears the kept failure and its reason and tells the bar
    // nothing.
    failure.finish(LoadOutcome(), *m_messenger);
    QVERIFY(!failure);
    QVERIFY(!failure.failure());
    QVERIFY(!failure.reason());
    QVERIFY(!showLoadFailure(&stack, failure));
    // The test switches back to the list itself before checking isShownOn.
    stack.setCurrentWidget(list);
    QVERIFY(!failure.isShownOn(&stack));
    // Only the two failures reached the bar; the successful finish added nothing.
    QCOMPARE(barTexts(*m_messenger).size(), 2);
}

void TestPageStates::displayServesAnOverlayWithItsOwnWords()
{
    QWidget table(m_host.get());
    // The function turns a kept outcome into the display's own text, here with the error without
    // its lead.
    LoadFailure failure([](const LoadOutcome& load) { return QStringLiteral("Could not load the report: ") + load.error(); });
    LoadOutcome load;
    load.read(QStringLiteral("Error loading report: "), failed(QStringLiteral("database is locked")));
    failure.keep(load);
    // Kept without the bar, for a failure told elsewhere.
    QVERIFY(barTexts(*m_messenger).isEmpty());
    QCOMPARE(failure.failure(), std::optional<QString>(QStringLiteral("Error loading report: database is locked")));
    QCOMPARE(failure.reason(), std::optional<QString>(QStringLiteral("database is locked")));
    // The overlay is parented to the given widget and starts hidden, so the caller decides when to
    // show it.
    EmptyState* overlay = failure.display(&table);
    QCOMPARE(overlay->parentWidget(), &table);
    QVERIFY(overlay->isHidden());
    QCOMPARE(overlay->text(), QStringLiteral("Could not load the report: database is locked"));
    // A second call returns the overlay already made rather than building another.
    QCOMPARE(failure.display(&table), overlay);
}

void TestPageStates::tryAgainRunsTheRetryGiven_data()
{
    QTest::addColumn<bool>("retryFirst");  // given before the display is made, or after
    QTest::addColumn<int>("key");
    // Return and Space both trigger the focused button.
    QTest::newRow("given first, Enter") << true << int(Qt::Key_Return);
    QTest::newRow("given after, Space") << false << int(Qt::Key_Space);
}

void TestPageStates::tryAgainRunsTheRetryGiven()
{
    QFETCH(bool, retryFirst);
    QFETCH(int, key);
    QStackedWidget stack(m_host.get());
    m_host->show();
    LoadFailure failure;
    LoadOutcome load;
    load.read(QStringLiteral("Error loading staff: "), failed(QStringLiteral("database is locked")));
    failure.finish(load, *m_messenger);
    int runs = 0;
    const auto retry = [&runs] { ++runs; };
    if (retryFirst)
        failure.setRetry(retry);
    QVERIFY(showLoadFailure(&stack, failure));
    CustomButton* tryAgain = failure.existingDisplay()->button();
    QCOMPARE(tryAgain->objectName(), QStringLiteral("tryAgainButton"));
    QCOMPARE(tryAgain->text(), QStringLiteral("Try again"));
    // Without a retry there is nothing to press.
    QCOMPARE(tryAgain->isVisible(), retryFirst);
    if (!retryFirst)
        failure.setRetry(retry);
    QVERIFY(tryAgain->isVisible());
    // The button accepts Tab focus, so the retry can be reached from the keyboard.
    QVERIFY(tryAgain->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(tryAgain, Qt::Key(key));
    QCOMPARE(runs, 1);
    // An empty function counts as no retry and hides the button again.
    failure.setRetry({});
    QVERIFY(!tryAgain->isVisible());
}

void TestPageStates::standingFailureShowsWhileItHasAText()
{
    // Parented to the host, so the host's deletion in cleanup removes it too.
    auto* standing = new StandingFailure(m_host.get());
    m_host->show();
    QVERIFY(!standing->isVisible());
    int runs = 0;
    standing->setRetry([&runs] { ++runs; });
    standing->setText(QStringLiteral("Check failed: database is locked"));
    QVERIFY(standing->isVisible());
    QCOMPARE(standing->text(), QStringLiteral("Check failed: database is locked"));
    QVERIFY(standing->button()->isVisible());
    QTest::keyClick(standing->button(), Qt::Key_Return);
    QCOMPARE(runs, 1);
    // An empty text hides it, as before any text was set.
    standing->setText({});
    QVERIFY(!standing->isVisible());
}

QTEST_MAIN(TestPageStates)
#include "tst_page_states.moc"
