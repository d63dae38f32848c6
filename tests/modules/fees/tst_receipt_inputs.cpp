/*
 * Checks the helpers that turn a stored payment and its student into what a receipt is handed. A
 * table-driven test pins down how a category name is chosen from the receipt number, the stored
 * category amounts and the loaded categories. Two plain tests pin down which keys the payment and
 * student maps carry and what each one defaults to.
 */
#include "modules/fees/widgets/receipt_inputs.h"

#include <QTest>

using namespace tessivo;

namespace {

FeesCategory category(qint64 id, const QString& name)
{
    FeesCategory record;
    record.id = id;
    record.name = name;
    return record;
}

// The ids have gaps, so a match can only come from looking up the id, never from a position in the
// list.
const QList<FeesCategory> kCategories{category(1, QStringLiteral("January")), category(3, QStringLiteral("March")),
                                      category(7, QStringLiteral("July")), category(12, QStringLiteral("December"))};

}  // namespace

// What the receipt of a stored payment is handed: its category name, its payment map and
// the student map.
class TestReceiptInputs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void categoryRule_data();
    void categoryRule();
    void paymentMapTakesZeroForMissingAmounts();
    void studentMapReadsNAForMissingClassSectionAndGuardian();
};

void TestReceiptInputs::categoryRule_data()
{
    QTest::addColumn<QString>("receiptNo");
    QTest::addColumn<QString>("categoryAmounts");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("names");

    // Key order matters here. "3" is stored first, so every fallback row expects March, not
    // January.
    const QString amounts = QStringLiteral("{\"3\":500.0,\"1\":700.0}");
    QTest::newRow("category loaded") << "RCP004_CAT7" << amounts << true << QStringList{"July"};
    QTest::newRow("category not loaded") << "RCP004_CAT7" << amounts << false << QStringList{"Category 7"};
    QTest::newRow("bad tail: the master's first category") << "RCP004_CATx" << amounts << true << QStringList{"March"};
    QTest::newRow("bad tail, first category not loaded") << "RCP004_CAT" << amounts << false << QStringList{"Category 3"};
    // "07" is not taken as 7. The row falls back to the first amount key, 3, and reads March
    // rather than July.
    QTest::newRow("leading zero is not an id") << "RCP004_CAT07" << amounts << true << QStringList{"March"};
    QTest::newRow("no _CAT") << "RCP004" << QStringLiteral("{\"12\":100.0}") << true << QStringList{"December"};
    // Only the text after the last _CAT counts, so 12 gives December rather than the 1 before it.
    QTest::newRow("after the last _CAT") << "A_CAT1_CAT12" << amounts << true << QStringList{"December"};
    QTest::newRow("no _CAT, no amounts") << "RCP004" << "" << true << QStringList();
    QTest::newRow("bad tail, amounts unreadable") << "RCP004_CATx" << "not json" << true << QStringList();
    // Only the first key is tried. "x" is not an id, so the valid "3" behind it is never used.
    QTest::newRow("bad tail, first key not an id") << "RCP004_CATx" << "{\"x\":1.0,\"3\":2.0}" << true << QStringList();
    QTest::newRow("bad tail, empty object") << "RCP004_CATx" << "{}" << true << QStringList();
    QTest::newRow("bad tail, not an object") << "RCP004_CATx" << "[3]" << true << QStringList();
}

void TestReceiptInputs::categoryRule()
{
    QFETCH(QString, receiptNo);
    QFETCH(QString, categoryAmounts);
    QFETCH(bool, loaded);
    QFETCH(QStringList, names);
    // An empty list stands for categories not loaded, where the name falls back to "Category" and
    // the id.
    QCOMPARE(categoryNamesOfPayment(receiptNo, categoryAmounts, loaded ? kCategories : QList<FeesCategory>()), names);
}

void TestReceiptInputs::paymentMapTakesZeroForMissingAmounts()
{
    const Row payment{{QStringLiteral("id"), 4},
                      {QStringLiteral("receipt_no"), QStringLiteral("RCP002_CAT3")},
                      {QStringLiteral("payment_date"), QStringLiteral("2024-06-05T10:15:00.000")},
                      {QStringLiteral("paid_amount"), 250.5},
                      {QStringLiteral("discount_amount"), QVariant()},
                      {QStringLiteral("balance_amount"), 10.0}};
    const Row map = receiptPaymentOf(payment);
    // Exactly five keys come out: id and balance_amount are dropped, and fine_amount is added
    // though the input had none.
    QCOMPARE(map.keys(), (QStringList{"discount_amount", "fine_amount", "paid_amount", "payment_date", "receipt_no"}));
    QCOMPARE(map.value(QStringLiteral("receipt_no")).toString(), QStringLiteral("RCP002_CAT3"));
    QCOMPARE(map.value(QStringLiteral("paid_amount")).toDouble(), 250.5);
    // A null amount becomes the number 0.0, not a null value.
    QCOMPARE(map.value(QStringLiteral("discount_amount")), QVariant(0.0));
    QCOMPARE(map.value(QStringLiteral("fine_amount")), QVariant(0.0));
    // With nothing to read, receipt_no still holds an empty string rather than an invalid value.
    QCOMPARE(receiptPaymentOf(Row()).value(QStringLiteral("receipt_no")), QVariant(QString()));
}

void TestReceiptInputs::studentMapReadsNAForMissingClassSectionAndGuardian()
{
    const Row student{{QStringLiteral("id"), 9},
                      {QStringLiteral("first_name"), QStringLiteral("Asha")},
                      {QStringLiteral("last_name"), QStringLiteral("Rao")},
                      {QStringLiteral("class_name"), QVariant()},
                      {QStringLiteral("mobile"), QStringLiteral("98")}};
    const Row map = receiptStudentOf(student);
    QCOMPARE(map.value(QStringLiteral("first_name")).toString(), QStringLiteral("Asha"));
    // roll_no gets no default: absent in, absent out, unlike the three name fields below.
    QVERIFY(!map.value(QStringLiteral("roll_no")).isValid());
    QCOMPARE(map.value(QStringLiteral("class_name")).toString(), QStringLiteral("N/A"));
    QCOMPARE(map.value(QStringLiteral("section_name")).toString(), QStringLiteral("N/A"));
    QCOMPARE(map.value(QStringLiteral("guardian_name")).toString(), QStringLiteral("N/A"));
    // mobile is not carried onto the receipt.
    QVERIFY(!map.contains(QStringLiteral("mobile")));
}

QTEST_APPLESS_MAIN(TestReceiptInputs)
#include "tst_receipt_inputs.moc"
