/*
 * Checks the category_amounts conversions between an ordered list of category ids with amounts and
 * the JSON object text that stores them. QTest runs each `_data` slot first to fill the rows its
 * slot reads with QFETCH. `write` compares exact text and then reads it back, while `read`
 * compares parsed results through `shown`. The refusal slots expect a RecordError: `readRefuses`
 * matches part of `what()`, and `readSaysWhatAnAmountHolds` matches the user's `text()` in full.
 * `readLegacy` covers the older form, a JSON array of ids that all share one amount.
 */
#include "core/database/db_error.h"
#include "core/utils/category_amounts.h"

#include <QTest>

using namespace tessivo;

class TestCategoryAmounts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void write_data();
    void write();
    void writeNamed();
    void read_data();
    void read();
    void readRefuses_data();
    void readRefuses();
    void readSaysWhatAnAmountHolds_data();
    void readSaysWhatAnAmountHolds();
    void readLegacy_data();
    void readLegacy();
};

namespace {

// A readable form for comparisons: "13=2000,1=1500", amounts with every digit they need.
QString shown(const CategoryAmounts& amounts)
{
    QStringList parts;
    // The loop follows the list's own order, so a read that sorted ids would fail the comparison.
    // With 'g' and 17 significant digits, trailing zeros drop (2000.0 shows as 2000) while doubles
    // that differ in the last bit still print differently.
    for (const auto& [id, amount] : amounts)
        parts << QString::number(id) + QLatin1Char('=') + QString::number(amount, 'g', 17);
    return parts.join(QLatin1Char(','));
}

}  // namespace

void TestCategoryAmounts::write_data()
{
    QTest::addColumn<CategoryAmounts>("amounts");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << CategoryAmounts{} << "{}";
    // Whole amounts keep a trailing .0 in the written text. Members come out in list order, not
    // sorted by id.
    QTest::newRow("order kept, whole amounts with .0")
        << CategoryAmounts{{13, 2000.0}, {1, 1500.0}} << R"({"13":2000.0,"1":1500.0})";
    QTest::newRow("fractions") << CategoryAmounts{{1, 1234.5}, {2, 0.75}} << R"({"1":1234.5,"2":0.75})";
    // The writer gives the shortest digits that read back to the same double. 0.1 + 0.2 is not
    // exactly 0.3 in binary, so it needs seventeen digits, while 1000.1 needs only five.
    QTest::newRow("shortest text that reads back")
        << CategoryAmounts{{1, 0.1 + 0.2}, {2, 1000.1}, {3, 1.0 / 3.0}}
        << R"({"1":0.30000000000000004,"2":1000.1,"3":0.3333333333333333})";
    QTest::newRow("zero and below") << CategoryAmounts{{4, 0.0}, {5, -250.0}} << R"({"4":0.0,"5":-250.0})";
    // An amount above ten million must still be written without an exponent.
    QTest::newRow("large amount stays plain") << CategoryAmounts{{7, 12345678.9}} << R"({"7":12345678.9})";
}

void TestCategoryAmounts::write()
{
    QFETCH(CategoryAmounts, amounts);
    QFETCH(QString, text);

    QCOMPARE(category_amounts::write(amounts), text);
    // Reading the written text back must give the same ids, in the same order, with the same
    // doubles. This is something the text comparison alone would not prove.
    QCOMPARE(shown(category_amounts::read(text)), shown(amounts));
}

void TestCategoryAmounts::writeNamed()
{
    // Names are written as given, with the same .0 rule for whole amounts. An empty list gives an
    // empty object.
    QCOMPARE(category_amounts::writeNamed({{QStringLiteral("1"), 1200.0},
                                           {QStringLiteral("2"), 1200.0},
                                           {QStringLiteral("5"), 1200.0}}),
             QStringLiteral(R"({"1":1200.0,"2":1200.0,"5":1200.0})"));
    QCOMPARE(category_amounts::writeNamed({}), QStringLiteral("{}"));
}

void TestCategoryAmounts::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("order kept, not sorted") << R"({"13":2000.0,"1":1500.0})" << "13=2000,1=1500";
    // Integer and exponent forms are accepted as amounts even though `write` never produces them.
    QTest::newRow("integer amounts") << R"({"1":1500,"2":0})" << "1=1500,2=0";
    QTest::newRow("exponent") << R"({"3":1.5e3})" << "3=1500";
    QTest::newRow("blanks between tokens") << " { \"2\" : 10.25 ,\n \"1\" : 20 } " << "2=10.25,1=20";
    QTest::newRow("empty object") << "{}" << "";
    // This is 2^53 paise written in whole units, still accepted. The nearest double prints as
    // ...922 under `shown`, and one paisa more is refused in `readSaysWhatAnAmountHolds_data`.
    QTest::newRow("the largest amount money holds") << R"({"1":90071992547409.92})" << "1=90071992547409.922";
}

void TestCategoryAmounts::read()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(shown(category_amounts::read(text)), expected);
}

void TestCategoryAmounts::readRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    // Each error column is a fragment of `what()`, matched with contains, so surrounding words may
    // vary.
    QTest::newRow("empty text") << "" << "not valid JSON";
    QTest::newRow("cut short") << R"({"1":1500.0)" << "not valid JSON";
    QTest::newRow("text after the object") << R"({"1":1} 2)" << "not valid JSON";
    QTest::newRow("array") << "[1,2]" << "not a JSON object";
    QTest::newRow("number") << "1500" << "not a JSON object";
    // A name must be plain decimal digits that fit in 64 bits. Any other name, including one with
    // a leading blank, a fraction or too many digits, refuses the whole text.
    QTest::newRow("name not a number") << R"({"one":1500.0})" << "member name \"one\" is not a category id";
    QTest::newRow("name with a fraction") << R"({"1.5":1500.0})" << "member name \"1.5\" is not a category id";
    QTest::newRow("name with a blank") << R"({" 1":1500.0})" << "member name \" 1\" is not a category id";
    QTest::newRow("empty name") << R"({"":1500.0})" << "member name \"\" is not a category id";
    QTest::newRow("name beyond 64 bits")
        << R"({"99999999999999999999":1.0})" << "member name \"99999999999999999999\" is not a category id";
    // Only a JSON number counts as an amount; strings, null and booleans are all refused.
    QTest::newRow("amount as text") << R"({"1":"1500"})" << "amount of category 1 is not a number";
    QTest::newRow("amount null") << R"({"1":null})" << "amount of category 1 is not a number";
    QTest::newRow("amount boolean") << R"({"1":true})" << "amount of category 1 is not a number";
    // Twenty digits as an older file's upgrade wrote them: no paise can hold it.
    QTest::newRow("amount too large for money")
        << R"({"2":100.0,"1":1.2345678901234567e+19})"
        << "the amount of category 1 holds 1.2345678901234567e+19, which is too large to be held as money";
}

// What a refused amount inside valid JSON holds is said in the words the payment columns use;
// the parser's own words stay for text that is no JSON at all.
void TestCategoryAmounts::readSaysWhatAnAmountHolds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");

    const QString tooLarge = QStringLiteral(", which is too large to be held as money");
    // A number beyond the double range, such as 1e400, is still valid JSON text. Its amount is
    // reported as infinity in words, not as digits.
    QTest::newRow("an infinity") << R"({"15":1e400})"
                                 << "category amounts: the amount of category 15 holds infinity" + tooLarge;
    QTest::newRow("minus infinity") << R"({"15":-1e400})"
                                    << "category amounts: the amount of category 15 holds minus infinity" + tooLarge;
    QTest::newRow("an infinity after a sound amount")
        << R"({"2":100.5, "15" : 1E+999 })" << "category amounts: the amount of category 15 holds infinity" + tooLarge;
    // Members are checked in order and the first bad one decides the message. Here the text amount
    // of category 2 is reported, not the infinity at 15.
    QTest::newRow("an infinity after an amount as text")
        << R"({"2":"100","15":1e400})" << R"(category amounts: the amount of category 2 is not a number: "100")";
    // With two infinities, the first member's is reported.
    QTest::newRow("two infinities") << R"({"3":1e400,"4":-1e999})"
                                    << "category amounts: the amount of category 3 holds infinity" + tooLarge;
    // The name is checked before its amount, so a bad name wins over an infinite amount.
    QTest::newRow("an infinity under a name that is no id")
        << R"({"x":1e400})" << R"(category amounts: member name "x" is not a category id)";
    // Finite amounts far beyond money are reported with the double the text parsed to, so 1e300
    // shows the digits of its nearest double.
    QTest::newRow("1e300") << R"({"15":1e300})"
                           << "category amounts: the amount of category 15 holds 1.0000000000000001e+300" + tooLarge;
    QTest::newRow("-1e300") << R"({"15":-1e300})"
                            << "category amounts: the amount of category 15 holds -1.0000000000000001e+300" + tooLarge;
    QTest::newRow("1e308") << R"({"15":1e308})"
                           << "category amounts: the amount of category 15 holds 1e+308" + tooLarge;
    // One paisa past 2^53 paise; the largest amount money holds reads (read_data).
    QTest::newRow("beyond 2^53 paise") << R"({"15":90071992547409.94})"
                                       << "category amounts: the amount of category 15 holds 90071992547409.938" + tooLarge;
    QTest::newRow("a string") << R"({"15":"1e400"})"
                              << R"(category amounts: the amount of category 15 is not a number: "1e400")";
    QTest::newRow("null") << R"({"15":null})" << "category amounts: the amount of category 15 is not a number: null";
    QTest::newRow("an array") << R"({"15":[1e400]})" << "category amounts is not valid JSON";
    // When the text does not parse as a whole, only the general invalid-JSON words are given, even
    // if an infinity appears before the break.
    QTest::newRow("an infinity in text cut short") << R"({"15":1e400)" << "category amounts is not valid JSON";
    QTest::newRow("an infinity before a broken member")
        << R"({"15":1e400,"2":})" << "category amounts is not valid JSON";
    QTest::newRow("broken") << "{broken" << "category amounts is not valid JSON";
}

void TestCategoryAmounts::readSaysWhatAnAmountHolds()
{
    QFETCH(QString, text);
    QFETCH(QString, words);
    // Any error type other than RecordError would escape the try and fail the test, as would a
    // read that returns normally.
    try {
        category_amounts::read(text);
        QFAIL("no error");
    } catch (const RecordError& e) {
        // The message shown to the user is compared in full here, including its "category amounts"
        // prefix.
        QCOMPARE(e.text(), words);
    }
}

void TestCategoryAmounts::readRefuses()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    try {
        category_amounts::read(text);
        QFAIL("no error");
    } catch (const RecordError& e) {
        // The parser's own words are for the console line, never the user's text.
        QVERIFY2(QString::fromUtf8(e.what()).contains(error), e.what());
        QVERIFY2(!e.text().contains(QLatin1String("json.exception")), qPrintable(e.text()));
    }
}

void TestCategoryAmounts::readLegacy_data()
{
    QTest::addColumn<QString>("categoryIds");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");  // empty with an error
    QTest::addColumn<QString>("error");

    // `readLegacy` gives every listed id the single amount passed in.
    QTest::newRow("every category gets the whole amount") << "[1,2,3]" << 1000.0 << "1=1000,2=1000,3=1000" << "";
    QTest::newRow("order kept") << "[13, 1]" << 750.5 << "13=750.5,1=750.5" << "";
    // A repeated id collapses to one entry at the place where it first appears, so [2,2,1,2]
    // yields two entries, 2 then 1.
    QTest::newRow("repeated id keeps its first place") << "[2,2,1,2]" << 10.0 << "2=10,1=10" << "";
    QTest::newRow("empty array") << "[]" << 10.0 << "" << "";
    QTest::newRow("not JSON") << "1,2" << 10.0 << "" << "not valid JSON";
    QTest::newRow("object") << R"({"1":2})" << 10.0 << "" << "not a JSON array";
    // An id must be a JSON integer. The message quotes the refused element as JSON, so a string
    // keeps its quotes and null shows as null.
    QTest::newRow("fraction") << "[1.5]" << 10.0 << "" << "holds 1.5, which is not a category id";
    QTest::newRow("text id") << R"(["1"])" << 10.0 << "" << R"(holds "1", which is not a category id)";
    QTest::newRow("null id") << "[1,null]" << 10.0 << "" << "holds null, which is not a category id";
    // This is the largest unsigned 64-bit value, and it is still refused as an id.
    QTest::newRow("id beyond 64 bits")
        << "[18446744073709551615]" << 10.0 << "" << "holds 18446744073709551615, which is not a category id";
}

void TestCategoryAmounts::readLegacy()
{
    QFETCH(QString, categoryIds);
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QFETCH(QString, error);

    // An empty error column marks a row that must read. Every other row must throw, and its
    // expected column stays unused.
    if (error.isEmpty()) {
        QCOMPARE(shown(category_amounts::readLegacy(categoryIds, amount)), expected);
        return;
    }
    try {
        category_amounts::readLegacy(categoryIds, amount);
        QFAIL("no error");
    } catch (const RecordError& e) {
        QVERIFY2(e.text().contains(error), qPrintable(e.text()));
    }
}

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestCategoryAmounts)
#include "tst_category_amounts.moc"
