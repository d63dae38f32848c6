/*
 * Checks receipt numbers: "RCP" followed by a number padded to at least three digits, with "_CAT"
 * and a category id added in the stored form. format, stored and number must round-trip. The
 * parsers read the stored text in separate parts. The number is the digits after "RCP" up to the
 * first "_CAT". The category is what follows the last "_CAT". The shown form is everything before
 * the first "_CAT".
 */
#include "core/utils/receipt_number.h"

#include <QTest>

#include <optional>

using namespace tessivo;

// Needed so std::optional<qint64> can be a QTest column.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestReceiptNumber : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void parts_data();
    void parts();
};

void TestReceiptNumber::format_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded to three digits") << qint64(7) << "RCP007";
    QTest::newRow("three digits") << qint64(999) << "RCP999";
    QTest::newRow("longer numbers are not cut") << qint64(1000) << "RCP1000";
}

void TestReceiptNumber::format()
{
    QFETCH(qint64, number);
    QFETCH(QString, text);
    QCOMPARE(receipt_number::format(number), text);
    // The stored form is the shown text with "_CAT" and the category id appended.
    QCOMPARE(receipt_number::stored(text, 12), text + QStringLiteral("_CAT12"));
    QCOMPARE(receipt_number::number(receipt_number::stored(text, 12)), std::optional<qint64>(number));
}

void TestReceiptNumber::parts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<std::optional<qint64>>("number");
    QTest::addColumn<bool>("hasCategory");
    QTest::addColumn<std::optional<qint64>>("category");
    QTest::addColumn<QString>("shown");

    const std::optional<qint64> none;
    QTest::newRow("stored form") << "RCP041_CAT3" << std::optional<qint64>(41) << true << std::optional<qint64>(3)
                                 << "RCP041";
    QTest::newRow("numbers compare as numbers")
        << "RCP1000_CAT1" << std::optional<qint64>(1000) << true << std::optional<qint64>(1) << "RCP1000";
    QTest::newRow("category id of two digits")
        << "RCP005_CAT11" << std::optional<qint64>(5) << true << std::optional<qint64>(11) << "RCP005";
    QTest::newRow("no category part") << "RCP005" << std::optional<qint64>(5) << false << none << "RCP005";
    QTest::newRow("category after the last _CAT, number before the first")
        << "RCP007_CAT1_CAT2" << std::optional<qint64>(7) << true << std::optional<qint64>(2) << "RCP007";
    QTest::newRow("number that is not digits") << "RCPX12_CAT4" << none << true << std::optional<qint64>(4)
                                               << "RCPX12";
    // Only the "RCP" prefix gives a number; "REC005" gives none but still has its category read.
    QTest::newRow("another prefix") << "REC005_CAT4" << none << true << std::optional<qint64>(4) << "REC005";
    QTest::newRow("no number") << "RCP_CAT4" << none << true << std::optional<qint64>(4) << "RCP";
    QTest::newRow("category that is not an id") << "RCP005_CATx" << std::optional<qint64>(5) << true << none
                                                << "RCP005";
    QTest::newRow("category with a leading zero is not as written")
        << "RCP005_CAT07" << std::optional<qint64>(5) << true << none << "RCP005";
    QTest::newRow("empty category") << "RCP005_CAT" << std::optional<qint64>(5) << true << none << "RCP005";
    QTest::newRow("signed category") << "RCP005_CAT-3" << std::optional<qint64>(5) << true << none << "RCP005";
    // One past the largest qint64 reads as no number rather than wrapping.
    QTest::newRow("number beyond 64 bits") << "RCP9223372036854775808_CAT1" << none << true
                                           << std::optional<qint64>(1) << "RCP9223372036854775808";
    QTest::newRow("the highest 64-bit number")
        << "RCP9223372036854775807" << std::optional<qint64>(std::numeric_limits<qint64>::max()) << false << none
        << "RCP9223372036854775807";
    QTest::newRow("empty") << "" << none << false << none << "";
}

void TestReceiptNumber::parts()
{
    QFETCH(QString, stored);
    QFETCH(std::optional<qint64>, number);
    QFETCH(bool, hasCategory);
    QFETCH(std::optional<qint64>, category);
    QFETCH(QString, shown);
    QCOMPARE(receipt_number::number(stored), number);
    QCOMPARE(receipt_number::hasCategory(stored), hasCategory);
    QCOMPARE(receipt_number::categoryId(stored), category);
    // The UTF-8 entry point must read the same category as the QString one.
    QCOMPARE(receipt_number::categoryIdOfUtf8(stored.toStdString()), category);
    QCOMPARE(receipt_number::withoutCategory(stored), shown);
    // The category of a stored number is exactly the one whose suffix it ends in.
    if (category)
        QVERIFY(stored.endsWith(receipt_number::categorySuffix(*category)));
}

QTEST_APPLESS_MAIN(TestReceiptNumber)
#include "tst_receipt_number.moc"
