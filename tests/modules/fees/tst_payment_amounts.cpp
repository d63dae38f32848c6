/*
 * Tests the amount rules of PaymentAmounts using Qt Test data tables. Each case builds dues from a
 * list of balances with amountsOwing, ticks chosen categories, and checks one of these against
 * expected text: proposedPaid, paidRefusal, payments, the tick queries or setDues. Every row
 * belongs to fees master 1, so rowId gives exactly the ids the class reports, and the ticks, the
 * lookups and the expectations line up. Amounts are expected as text with two decimals and
 * refusals as whole messages, so any change to rounding or wording fails a compare.
 */
#include "modules/fees/widgets/payment_amounts.h"

#include "core/utils/money.h"

#include <QTest>

using namespace tessivo;

namespace {

// Rows of fee master 1, categories 1, 2, ... in order, owing the given balances.
PaymentAmounts amountsOwing(const QList<double>& balances)
{
    QList<StudentFeeDue> dues;
    // Category i + 1 makes the first balance category 1, so a test's tick list names categories by
    // their place in the balance list.
    for (int i = 0; i < balances.size(); ++i) {
        StudentFeeDue due;
        due.feesMasterId = 1;
        due.categoryId = i + 1;
        due.amount = balances.at(i);
        // The balance is also kept in paise through money::toPaise, the unit the class compares
        // in; a balance of 0.30 is the row's 30 paise.
        due.balancePaise = money::toPaise(balances.at(i));
        // Only a positive balance is "Unpaid", so a balance of 0.0 stands for a row that is paid
        // off.
        due.status = due.balancePaise > 0 ? QStringLiteral("Unpaid") : QStringLiteral("Paid");
        dues << due;
    }
    return PaymentAmounts(dues);
}

// Category 3 gives "1_3", the id of a row of master 1, which is what tickedIds and due() use.
QString rowId(int category)
{
    return QStringLiteral("1_%1").arg(category);
}

// The given categories ticked, whether owed or not.
PaymentAmounts ticked(const QList<double>& balances, const QList<int>& categories)
{
    PaymentAmounts amounts = amountsOwing(balances);
    // Ticks go through setTicked one by one, the same call the dialog would make for each click.
    for (int category : categories)
        amounts.setTicked(rowId(category), true);
    return amounts;
}

QString linesText(const QList<CategoryPayment>& lines)
{
    QStringList texts;
    for (const CategoryPayment& line : lines)
        texts << QStringLiteral("%1: %2 paid %3 -%4 +%5")
                     .arg(line.categoryId)
                     .arg(line.totalAmount, 0, 'f', 2)
                     .arg(line.paid, 0, 'f', 2)
                     .arg(line.discount, 0, 'f', 2)
                     .arg(line.fine, 0, 'f', 2);
    return texts.join(QStringLiteral("; "));
}

}  // namespace

// The amount rules of a payment, without any widget: one ticked row is paid in part with a
// discount and a fine, several in full; amounts are compared in whole paise.
class TestPaymentAmounts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order declared, and each _data slot feeds its same-named
    // test row by row through QFETCH.
    void proposedPaid_data();
    void proposedPaid();
    void paidRefusal_data();
    void paidRefusal();
    void payments_data();
    void payments();
    void ticksFollowWhatIsOwed();
    void rowsReadAgain_data();
    void rowsReadAgain();
};

void TestPaymentAmounts::proposedPaid_data()
{
    QTest::addColumn<QList<double>>("balances");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("proposed");  // "kept": the field keeps its text

    // Only category 2 is ticked, so the proposal is its own balance of 700 and the 500 of row 1
    // plays no part.
    QTest::newRow("one row, its balance") << QList<double>{500.0, 700.0} << QList<int>{2} << "0" << "0" << "700.00";
    // 500 - 100 + 50 = 450.
    QTest::newRow("one row less the discount plus the fine")
        << QList<double>{500.0} << QList<int>{1} << "100" << "50" << "450.00";
    // 30 - 10 = 20 paise; an empty fine counts as nothing.
    QTest::newRow("one row in paise") << QList<double>{0.30} << QList<int>{1} << "0.10" << "" << "0.20";
    // "abc" counts as a discount of 0, so the balance of 500 is proposed unchanged.
    QTest::newRow("an adjustment that is not a number counts 0")
        << QList<double>{500.0} << QList<int>{1} << "abc" << "" << "500.00";
    // 500 - 600 + 50 = -50 is below 0, so proposedPaid returns no value and the test reads it as
    // "kept".
    QTest::newRow("one row driven below 0 keeps the field")
        << QList<double>{500.0} << QList<int>{1} << "600" << "50" << "kept";
    // 500 - 500 + 0 is exactly 0 and is still proposed, so only a total below 0 keeps the field.
    QTest::newRow("one row down to exactly 0") << QList<double>{500.0} << QList<int>{1} << "500" << "0" << "0.00";
    // Rows 1 and 3 give 500 + 300 = 800; with several rows ticked the discount and the fine are
    // ignored.
    QTest::newRow("several rows, the sum of their balances; adjustments do not apply")
        << QList<double>{500.0, 700.0, 300.0} << QList<int>{1, 3} << "100" << "50" << "800.00";
    // In paise, 30003 + 40004 + 30003 = 100010, which shows as 1000.10.
    QTest::newRow("paise that sum exactly")
        << QList<double>{300.03, 400.04, 300.03} << QList<int>{1, 2, 3} << "0" << "0" << "1000.10";
    // With no tick the proposal is 0.00, not an empty optional.
    QTest::newRow("nothing ticked") << QList<double>{500.0} << QList<int>{} << "0" << "0" << "0.00";
}

void TestPaymentAmounts::proposedPaid()
{
    QFETCH(QList<double>, balances);
    QFETCH(QList<int>, ticks);
    QFETCH(QString, discount);
    QFETCH(QString, fine);
    QFETCH(QString, proposed);

    const PaymentAmounts amounts = ticked(balances, ticks);
    // isSingle must be true exactly when one category is ticked.
    QCOMPARE(amounts.isSingle(), ticks.size() == 1);
    // value_or turns "no proposal" into "kept", so a row can expect that the field keeps its text.
    QCOMPARE(amounts.proposedPaid(discount, fine).value_or(QStringLiteral("kept")), proposed);
}

void TestPaymentAmounts::paidRefusal_data()
{
    QTest::addColumn<QList<double>>("balances");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("refusal");

    const QList<double> one{500.0};
    // Each of these rows has one row of 500 ticked, so the limit is 500 plus the fine minus the
    // discount.
    QTest::newRow("empty") << one << QList<int>{1} << "" << "0" << "0" << "Paid amount is required";
    QTest::newRow("zero") << one << QList<int>{1} << "0" << "0" << "0" << "Please enter a valid amount";
    // 0.004 is under half a paisa and is refused like zero.
    QTest::newRow("below half a paisa") << one << QList<int>{1} << "0.004" << "0" << "0" << "Please enter a valid amount";
    QTest::newRow("negative") << one << QList<int>{1} << "-5" << "0" << "0" << "Please enter a valid amount";
    QTest::newRow("not a number") << one << QList<int>{1} << "12a4" << "0" << "0" << "Please enter a valid amount";
    // Twelve digits fail the digit rule before any comparison with the balance.
    QTest::newRow("twelve digits") << one << QList<int>{1} << "123456789012" << "0" << "0"
                                   << "Amount cannot exceed 10 digits";
    // 9999999999.99 passes the digit rule, with ten digits before the point, and is then refused
    // against the limit of 500.00.
    QTest::newRow("the largest amount, above the balance")
        << one << QList<int>{1} << "9999999999.99" << "0" << "0" << "Amount cannot exceed \u20B9" "500.00";
    QTest::newRow("a paisa above the balance") << one << QList<int>{1} << "500.01" << "0" << "0"
                                               << "Amount cannot exceed \u20B9" "500.00";
    QTest::newRow("the balance") << one << QList<int>{1} << "500" << "0" << "0" << "";
    QTest::newRow("part of the balance") << one << QList<int>{1} << "125.50" << "0" << "0" << "";
    // The fine raises the limit: 500 + 50 = 550, so 550 is accepted.
    QTest::newRow("the balance with a fine") << one << QList<int>{1} << "550" << "0" << "50" << "";
    // The discount lowers the limit: 500 - 50 = 450, so 450.01 is one paisa too many.
    QTest::newRow("above the balance less the discount")
        << one << QList<int>{1} << "450.01" << "50" << "0" << "Amount cannot exceed \u20B9" "450.00";
    // 500 - 600 + 50 gives a limit of -50.00, which the message shows as it is; no positive amount
    // passes.
    QTest::newRow("a limit below 0") << one << QList<int>{1} << "450" << "600" << "50"
                                     << "Amount cannot exceed \u20B9" "-50.00";
    // With two rows ticked there is no upper limit, so 5000 stands against balances of 500 and
    // 700.
    QTest::newRow("several rows have no limit") << QList<double>{500.0, 700.0} << QList<int>{1, 2} << "5000" << "0"
                                                << "0" << "";
}

void TestPaymentAmounts::paidRefusal()
{
    QFETCH(QList<double>, balances);
    QFETCH(QList<int>, ticks);
    QFETCH(QString, paid);
    QFETCH(QString, discount);
    QFETCH(QString, fine);
    QFETCH(QString, refusal);

    // An empty expected refusal means the amount is accepted.
    QCOMPARE(ticked(balances, ticks).paidRefusal(paid, discount, fine), refusal);
}

void TestPaymentAmounts::payments_data()
{
    QTest::addColumn<QList<double>>("balances");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("lines");  // or the refusal

    // Only row 1 is ticked, so it takes the typed 300 and both adjustments, with its balance of
    // 500 as the total.
    QTest::newRow("one row in part with its adjustments")
        << QList<double>{500.0, 700.0} << QList<int>{1} << "300" << "20" << "50" << "1: 500.00 paid 300.00 -20.00 +50.00";
    // The ticks are given as 3 then 1, but the lines come in list order, 1 then 3; each is paid at
    // its balance and has no discount or fine.
    QTest::newRow("several rows in full, in list order, without adjustments")
        << QList<double>{300.0, 500.0, 700.0} << QList<int>{3, 1} << "1000" << "20" << "50"
        << "1: 300.00 paid 300.00 -0.00 +0.00; 3: 700.00 paid 700.00 -0.00 +0.00";
    // Row 2 is ticked but owes 0, so it gives no line and only row 1 is paid.
    QTest::newRow("a ticked row that owes nothing is no payment")
        << QList<double>{500.0, 0.0} << QList<int>{1, 2} << "500" << "0" << "0" << "1: 500.00 paid 500.00 -0.00 +0.00";
    QTest::newRow("nothing ticked") << QList<double>{500.0} << QList<int>{} << "0.00" << "0" << "0"
                                    << "Please select at least one fee to collect";
    QTest::newRow("only rows that owe nothing") << QList<double>{0.0, 0.0} << QList<int>{1, 2} << "0.00" << "0" << "0"
                                                << "Please select at least one fee to collect";
    // A paid amount under half a paisa leaves no line, so this fails with the same message as
    // having nothing ticked.
    QTest::newRow("one row paying below half a paisa") << QList<double>{500.0} << QList<int>{1} << "0.004" << "0" << "0"
                                                       << "Please select at least one fee to collect";
}

void TestPaymentAmounts::payments()
{
    QFETCH(QList<double>, balances);
    QFETCH(QList<int>, ticks);
    QFETCH(QString, paid);
    QFETCH(QString, discount);
    QFETCH(QString, fine);
    QFETCH(QString, lines);

    // A Result holds either the lines or an error message, and the compare below accepts either
    // one as the expected text.
    const Result<QList<CategoryPayment>> payments = ticked(balances, ticks).payments(paid, discount, fine);
    // On success the lines are compared through linesText, and on failure the error text is
    // compared directly.
    QCOMPARE(payments ? linesText(payments.value()) : payments.error(), lines);
    if (payments) {
        // Every line has to carry master 1, the master of every row built here.
        for (const CategoryPayment& line : payments.value())
            QCOMPARE(line.feesMasterId, 1);
    }
}

void TestPaymentAmounts::ticksFollowWhatIsOwed()
{
    PaymentAmounts amounts = amountsOwing({500.0, 0.0, 700.0});
    QVERIFY(amounts.tickedIds().isEmpty());
    // tickEveryOwed ticks rows 1 and 3 and skips row 2, which owes 0.
    amounts.tickEveryOwed();
    QCOMPARE(amounts.tickedIds(), (QStringList{rowId(1), rowId(3)}));
    // With row 3 unticked, row 1 is the only tick left, so the dues count as single.
    amounts.setTicked(rowId(3), false);
    QVERIFY(amounts.isSingle());
    // due() finds a row even when it owes nothing.
    QCOMPARE(amounts.due(rowId(2))->balancePaise, 0);
    // An id that matches no row gives an empty result.
    QVERIFY(!amounts.due(QStringLiteral("9_9")));

    // Read again after payments elsewhere: row 1 is paid off and row 2 owes again. The tick
    // leaves row 1; row 2 becomes tickable without being ticked.
    amounts.setTicked(rowId(3), true);
    // Row 3 is ticked again before this read, so rows 1 and 3 are ticked when setDues replaces the
    // rows.
    PaymentAmounts fresh = amountsOwing({0.0, 200.0, 700.0});
    amounts.setDues(fresh.dues());
    // Row 1 now owes nothing and loses its tick; row 3 keeps its tick; row 2 owes 200 but is not
    // ticked, because it was already in the list.
    QCOMPARE(amounts.tickedIds(), QStringList{rowId(3)});
    QVERIFY(!amounts.isTicked(rowId(1)));
    // Row 3 is the only tick, so the proposal is its 700.00.
    QCOMPARE(amounts.proposedPaid(QStringLiteral("0"), QStringLiteral("0")).value_or(QString()),
             QStringLiteral("700.00"));
    // A row that is gone loses its tick for good.
    amounts.setDues(amountsOwing({500.0, 200.0}).dues());
    // The new list has only categories 1 and 2, so row 3, the last tick, is gone and nothing is
    // ticked.
    QVERIFY(amounts.tickedIds().isEmpty());
}

void TestPaymentAmounts::rowsReadAgain_data()
{
    QTest::addColumn<QList<double>>("before");  // balances of categories 1, 2, ...
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QList<double>>("after");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<bool>("changed");

    // The rows are the same, so row 2 stays unticked even though it owes.
    QTest::newRow("the same rows keep a tick taken off")
        << QList<double>{500.0, 700.0} << QList<int>{1} << QList<double>{500.0, 700.0} << QList<int>{1} << false;
    // Row 1 was shown unticked and keeps that; rows 2 and 3 are new and owe, so they are ticked.
    QTest::newRow("a master's rows restored beside rows unticked")
        << QList<double>{500.0} << QList<int>{} << QList<double>{500.0, 700.0, 300.0} << QList<int>{2, 3} << true;
    // The new row 2 owes 0, so it is not ticked, and the ticks stay as they were.
    QTest::newRow("a restored row that owes nothing")
        << QList<double>{500.0} << QList<int>{1} << QList<double>{500.0, 0.0} << QList<int>{1} << false;
    // Row 1 was paid off elsewhere and loses its tick, while row 2 keeps its tick.
    QTest::newRow("a ticked row paid meanwhile")
        << QList<double>{500.0, 700.0} << QList<int>{1, 2} << QList<double>{0.0, 700.0} << QList<int>{2} << true;
    QTest::newRow("every row, after none could be read")
        << QList<double>{} << QList<int>{} << QList<double>{500.0, 0.0, 700.0} << QList<int>{1, 3} << true;
    // An empty list leaves nothing to tick.
    QTest::newRow("none read") << QList<double>{500.0} << QList<int>{1} << QList<double>{} << QList<int>{} << true;
}

// Rows read again keep the ticks of the rows that were there; a row new to the list (its
// master could not be read before) is ticked while it owes, as at opening.
void TestPaymentAmounts::rowsReadAgain()
{
    QFETCH(QList<double>, before);
    QFETCH(QList<int>, ticks);
    QFETCH(QList<double>, after);
    QFETCH(QList<int>, ticked);
    QFETCH(bool, changed);

    // The :: prefix reaches the helper function, because the QList fetched above, also named
    // ticked, hides it.
    PaymentAmounts amounts = ::ticked(before, ticks);
    // In every row here, setDues returns true exactly when the ticked ids differ from what they
    // were before the read.
    QCOMPARE(amounts.setDues(amountsOwing(after).dues()), changed);
    QStringList expected;
    for (int category : ticked)
        expected << rowId(category);
    QCOMPARE(amounts.tickedIds(), expected);
}

// No widget is built, so the test runs without a QApplication.
QTEST_APPLESS_MAIN(TestPaymentAmounts)
#include "tst_payment_amounts.moc"
