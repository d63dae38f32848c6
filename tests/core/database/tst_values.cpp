/*
 * Checks how values classifies QVariants: which hold numbers, which hold whole numbers, and the
 * qint64 value of a whole number when it fits. The kind is decided by the stored type, not by the
 * value or by whether it could be converted.
 */
#include "core/database/values.h"

#include <QByteArray>
#include <QDate>
#include <QTest>

#include <limits>
#include <optional>

using namespace tessivo;

// QTest data columns need std::optional<qint64> registered as a metatype.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numberKinds_data();
    void numberKinds();
};

void TestValues::numberKinds_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("number");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<std::optional<qint64>>("wholeValue");

    // An empty optional marks a value that has no whole number in qint64.
    const std::optional<qint64> none;
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    QTest::newRow("int") << QVariant(int(-7)) << true << true << std::optional<qint64>(-7);
    QTest::newRow("unsigned int") << QVariant(uint(7)) << true << true << std::optional<qint64>(7);
    QTest::newRow("short") << QVariant::fromValue(short(-3)) << true << true << std::optional<qint64>(-3);
    QTest::newRow("unsigned short") << QVariant::fromValue(ushort(3)) << true << true << std::optional<qint64>(3);
    QTest::newRow("long") << QVariant::fromValue(long(-12)) << true << true << std::optional<qint64>(-12);
    QTest::newRow("unsigned long") << QVariant::fromValue(ulong(12)) << true << true << std::optional<qint64>(12);
    QTest::newRow("qint64 at its smallest")
        << QVariant(std::numeric_limits<qint64>::min()) << true << true
        << std::optional<qint64>(std::numeric_limits<qint64>::min());
    QTest::newRow("quint64 that fits") << QVariant(quint64(kLargest)) << true << true << std::optional<qint64>(kLargest);
    // An unsigned value past the qint64 maximum is still a whole number, but it has no qint64
    // value.
    QTest::newRow("quint64 beyond qint64") << QVariant(quint64(kLargest) + 1) << true << true << none;
    QTest::newRow("unsigned long beyond qint64")
        << QVariant::fromValue(ulong(std::numeric_limits<ulong>::max())) << true << true << none;
    QTest::newRow("double") << QVariant(12.5) << true << false << none;
    // A double counts as a number but never as a whole one, even when its value is whole.
    QTest::newRow("a whole double is no whole number") << QVariant(3.0) << true << false << none;
    QTest::newRow("float") << QVariant(1.5f) << true << false << none;
    // A bool, a char and a text holding a digit are not numbers, though each could be converted to
    // one.
    QTest::newRow("bool") << QVariant(true) << false << false << none;
    QTest::newRow("char") << QVariant::fromValue(char('3')) << false << false << none;
    QTest::newRow("text of a number") << QVariant(QStringLiteral("3")) << false << false << none;
    QTest::newRow("bytes") << QVariant(QByteArray("3")) << false << false << none;
    QTest::newRow("date") << QVariant(QDate(2024, 4, 1)) << false << false << none;
    QTest::newRow("invalid") << QVariant() << false << false << none;
}

void TestValues::numberKinds()
{
    QFETCH(QVariant, value);
    QFETCH(bool, number);
    QFETCH(bool, whole);
    QFETCH(std::optional<qint64>, wholeValue);

    QCOMPARE(values::isNumber(value), number);
    QCOMPARE(values::isWholeNumber(value), whole);
    QCOMPARE(values::wholeNumber(value), wholeValue);
}

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
