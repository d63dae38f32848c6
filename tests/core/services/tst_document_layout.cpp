/*
 * Builds pages with DocumentBuilder at a width in points, finishes them at a height into a
 * PlacedPage, and checks either the placed items directly or what poppler's tools read back from
 * the PDF written by writePdf. Tests that check only placement use widths such as 180, 300 or 400
 * and a height of 1000, so nothing is scaled. Tests that write a PDF use the content rectangle of
 * the A4 page kPage, so positions on paper are the margin plus the placed position. writePdf
 * returns an empty path and findWord returns null on failure; the calling tests then fail on their
 * own checks.
 */
#include "core/services/document_layout.h"
#include "support/gui/fake_document_output.h"
#include "support/pdf_reading.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// A4 portrait with a margin of 56.69 pt. Later checks add it to content positions at the left and
// top, and subtract it from 841.89, the page height, at the bottom.
const QPageLayout kPage = a4Portrait(56.69);

qreal contentWidth()
{
    // The paint rectangle in points is the page less its margins; contentHeight below is taken
    // from the same rectangle.
    return kPage.paintRect(QPageLayout::Point).width();
}

qreal contentHeight()
{
    return kPage.paintRect(QPageLayout::Point).height();
}

QString writePdf(const QTemporaryDir& dir, const PlacedPage& page, const QString& name = QStringLiteral("page.pdf"))
{
    // On failure the reason goes to the warning log and the caller gets an empty path.
    const Result<QByteArray> bytes = pdfBytes(page, kPage);
    if (!bytes) {
        qWarning("%s", qPrintable(bytes.error()));
        return {};
    }
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size())
        return {};
    return path;
}

const PdfWord* findWord(const QList<PdfWord>& words, const QString& text)
{
    // The first word with exactly this text, in the order pdfWords gives them, or null.
    for (const PdfWord& word : words) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

}  // namespace

// The document layer: placing in points, wrapping, boxes, the fit onto one page, and the
// PDF it gives, read back with poppler's tools.
class TestDocumentLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void longTextWrapsInsideItsBoxAndKeepsEveryWord();
    void pairPutsTheAmountAtTheRightEdgeOfTheBox();
    void aWordBreaksOnlyWhenWiderThanItsLine_data();
    void aWordBreaksOnlyWhenWiderThanItsLine();
    void pairsThatDoNotFitKeepTheShorterSideWhole_data();
    void pairsThatDoNotFitKeepTheShorterSideWhole();
    void gridWrapsLongTextInsideItsCell();
    void gridKeepsTheFirstColumnWholeBeforeTheNextWraps();
    void gridTablesAreCutAtEqualHeights();
    void boxesEncloseTheirContent();
    void tallContentIsScaledUniformlyOntoOnePage();
    void pdfIsOneA4PageWithBothFontsEmbeddedForTheRupeeSign();
    void textKeepsItsSizeOnAHighResolutionPrinter();
};

void TestDocumentLayout::longTextWrapsInsideItsBoxAndKeepsEveryWord()
{
    // The box's first two values, 10 and 1, add up to 11 at each side, so each text must lie
    // between 11 and 189 of the 180 width.
    DocumentBuilder doc(180);
    doc.beginBox({10, 1, QColor(Qt::black), 0, QColor()});
    const QString text = QStringLiteral("Plot 12, Lakeside Road, Near the Old Water Tank, Sector Nine, Chandigarh 160009");
    doc.text(text, TextStyle{});
    doc.endBox();
    // A height of 1000 is ample, so the scale stays 1.0.
    const PlacedPage page = doc.finish(1000);

    const QStringList lines = page.lines();
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join(QLatin1Char('|'))));
    // Joining the lines with single blanks gives back the text: every break falls at a blank and
    // no word is lost.
    QCOMPARE(lines.join(QLatin1Char(' ')), text);
    for (const PlacedPage::Item& item : page.items()) {
        if (item.kind != PlacedPage::Item::Kind::Text)
            continue;
        QVERIFY(item.rect.left() >= 11 - 0.01);
        QVERIFY2(item.rect.right() <= 189 + 0.01, qPrintable(item.text));
    }
    QCOMPARE(page.scale(), 1.0);
}

void TestDocumentLayout::pairPutsTheAmountAtTheRightEdgeOfTheBox()
{
    QTemporaryDir dir;
    DocumentBuilder doc(contentWidth());
    doc.beginBox({12, 1, QColor(Qt::black), 0, QColor()});
    doc.pair(QStringLiteral("Paid Amount:"), QStringLiteral("1500.00"), TextStyle{});
    doc.endBox();
    const QString path = writePdf(dir, doc.finish(contentHeight()));
    const QList<PdfWord> words = pdfWords(path);
    const PdfWord* label = findWord(words, QStringLiteral("Amount:"));
    const PdfWord* amount = findWord(words, QStringLiteral("1500.00"));
    QVERIFY(label && amount);
    // The box's inner edge on the page: the margin, the border and the padding.
    const qreal innerRight = 56.69 + contentWidth() - 13;
    // Checked to within 1.5 pt. The label's first word starts 13 pt in from the left margin, at
    // the inner edge, and label and amount share a top.
    QVERIFY2(qAbs(amount->box.right() - innerRight) < 1.5, qPrintable(QString::number(amount->box.right())));
    QVERIFY(qAbs(findWord(words, QStringLiteral("Paid"))->box.left() - (56.69 + 13)) < 1.5);
    QVERIFY(qAbs(label->box.top() - amount->box.top()) < 0.5);
}

void TestDocumentLayout::aWordBreaksOnlyWhenWiderThanItsLine_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("breaks");  // "none", "at blanks" or "inside the word"

    // A last glyph that reaches past its advance ("k", "t") once broke the word it ends.
    for (const char* word : {"Clerk", "Accountant", "Cook", "Lab Assistant", "Teacher", "Senior Teacher"}) {
        // Each of these short values, at each size, must stand on one line beside the label.
        for (const int size : {10, 12, 14, 24})
            QTest::addRow("%s at %d", word, size) << QString::fromLatin1(word) << size << "none";
    }
    // Wider than half the line but not than what the label leaves: one line, not half of it
    // ("Balasubramaniam" went below the rest, a name of fifty letters broke).
    QTest::newRow("a name past half the line")
        << "Lakshminarayanan Subramanian Balasubramaniam" << 12 << "none";
    QTest::newRow("fifty letters without a blank")
        << "Venkatanarasimharajuvaripetasubramanyasharmapandit" << 12 << "none";
    // Wider than the line beside the label: it wraps at its blanks, every word whole.
    QTest::newRow("a long position")
        << "Senior Laboratory Assistant for Physics and Chemistry Practicals and Examinations" << 12 << "at blanks";
    // A word wider than its line alone is broken, and nothing of it is lost.
    QTest::newRow("one word wider than its line") << QString(60, QLatin1Char('W')) << 12 << "inside the word";
}

void TestDocumentLayout::aWordBreaksOnlyWhenWiderThanItsLine()
{
    QFETCH(QString, value);
    QFETCH(int, size);
    QFETCH(QString, breaks);

    // The label is bold and the value plain, at the same size, on a 400 pt line.
    DocumentBuilder doc(400);
    doc.pair(QStringLiteral("Position:"), TextStyle{size, true}, value, TextStyle{size});
    const PlacedPage page = doc.finish(1000);
    // The label is the first placed line; every later line belongs to the value.
    QCOMPARE(page.lines().first(), QStringLiteral("Position:"));
    const QStringList placed = page.lines().mid(1);
    if (breaks == QLatin1String("none")) {
        QCOMPARE(placed, QStringList{value});
    } else if (breaks == QLatin1String("at blanks")) {
        QVERIFY2(placed.size() > 1, qPrintable(placed.join(QLatin1Char('|'))));
        QCOMPARE(placed.join(QLatin1Char(' ')), value);
    } else {
        QVERIFY2(placed.size() > 1, qPrintable(placed.join(QLatin1Char('|'))));
        // A broken word joins back with nothing between its pieces.
        QCOMPARE(placed.join(QString()), value);
    }
    // Every line of the value stands right-aligned, clear of the label.
    const qreal labelRight = page.items().first().rect.right();
    for (const PlacedPage::Item& item : page.items()) {
        if (item.kind == PlacedPage::Item::Kind::Text && item.text != QLatin1String("Position:")) {
            QVERIFY2(item.rect.left() >= labelRight + 8 - 0.01, qPrintable(item.text));
            QVERIFY2(qAbs(item.rect.right() - 400) < 1.5, qPrintable(item.text));
        }
    }
    // One line whenever label and value fit it side by side.
    const bool fits = lineWidthOf(QStringLiteral("Position:"), documentFont(TextStyle{size, true})) + 8 +
                          lineWidthOf(value, documentFont(TextStyle{size})) <=
                      400;
    // One line exactly when that sum fits, and more than one when it does not.
    QCOMPARE(placed.size() == 1, fits);
}

void TestDocumentLayout::pairsThatDoNotFitKeepTheShorterSideWhole_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("rightWhole");  // else the left side is
    QTest::addColumn<qreal>("split");      // where the wrapping side's room begins or ends

    const QString longer = QStringLiteral("Receipt No: RCP2030 of the Annual Examination and Sports Day Collections");
    const QString shorter = QStringLiteral("Date: 05/06/2024");
    // 300 wide, 8 between: the shorter side keeps its line, the other wraps in the rest.
    QTest::newRow("a long left beside a short right") << longer << shorter << true << qreal(-1);
    QTest::newRow("a short left beside a long right") << shorter << longer << false << qreal(-1);
    // Both wider than half: each wraps in its half.
    QTest::newRow("both past half") << longer << longer << true << qreal(146);
}

void TestDocumentLayout::pairsThatDoNotFitKeepTheShorterSideWhole()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, rightWhole);
    QFETCH(qreal, split);

    const TextStyle style = TextStyle::of(12, true);
    DocumentBuilder doc(300);
    doc.pair(left, right, style);
    const PlacedPage page = doc.finish(1000);
    QStringList leftLines;
    QStringList rightLines;
    qreal leftEdge = 300;
    qreal rightEdge = 0;
    for (const PlacedPage::Item& item : page.items()) {
        // A line belongs to the right side when it ends at 300 and does not start at 0. leftEdge
        // tracks the right side's leftmost start and rightEdge the left side's rightmost end.
        const bool onRight = qAbs(item.rect.right() - 300) < 1.5 && item.rect.left() > 0.5;
        (onRight ? rightLines : leftLines) << item.text;
        if (onRight)
            leftEdge = std::min(leftEdge, item.rect.left());
        else
            rightEdge = std::max(rightEdge, item.rect.right());
    }
    QCOMPARE(leftLines.join(QLatin1Char(' ')), left);
    QCOMPARE(rightLines.join(QLatin1Char(' ')), right);
    // No word broken, the two sides 8 apart at least.
    const QStringList words = (left + QLatin1Char(' ') + right).split(QLatin1Char(' '));
    for (const QString& line : leftLines + rightLines) {
        for (const QString& word : line.split(QLatin1Char(' ')))
            QVERIFY2(words.contains(word), qPrintable(line));
    }
    // There are at least 8 pt between the end of the left side and the start of the right side.
    QVERIFY2(rightEdge + 8 <= leftEdge + 0.01, qPrintable(QStringLiteral("%1 %2").arg(rightEdge).arg(leftEdge)));
    if (split < 0) {
        // With one side whole, that side has exactly one line and the other more than one.
        QCOMPARE(rightWhole ? rightLines.size() : leftLines.size(), 1);
        QVERIFY(rightWhole ? leftLines.size() > 1 : rightLines.size() > 1);
    } else {
        QVERIFY(leftLines.size() > 1 && rightLines.size() > 1);
        QVERIFY2(rightEdge <= split + 0.01 && leftEdge >= split + 8 - 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(rightEdge).arg(leftEdge)));
    }
}

void TestDocumentLayout::gridWrapsLongTextInsideItsCell()
{
    QTemporaryDir dir;
    const QString longType = QStringLiteral("Quarterly Examination and Assessment Fees");
    const QString longCategory =
        QStringLiteral("Annual Maintenance and Development Contribution for the New Science Block");
    DocumentBuilder doc(contentWidth());
    doc.grid({{QStringLiteral("Fees Type"), 3, Qt::AlignLeft},
              {QStringLiteral("Categories"), 3, Qt::AlignLeft},
              {QStringLiteral("Paid"), 0, Qt::AlignRight}},
             {{longType, QStringLiteral("Quarter 1"), QStringLiteral("1500.00")},
              {QStringLiteral("Tuition Fees"), longCategory, QStringLiteral("2500.00")},
              {QStringLiteral("Tuition Fees"), QStringLiteral("March"), QStringLiteral("12500.00")}},
             TextStyle{9}, TextStyle{9, true}, 2, QColor(Qt::gray));
    const PlacedPage page = doc.finish(contentHeight());
    QCOMPARE(page.scale(), 1.0);

    // Each text is whole over the lines of its cell, none cut short.
    QStringList texts = page.lines();
    // U+2026 is the ellipsis; no text may be shortened with one.
    QVERIFY2(!texts.join(QString()).contains(QChar(0x2026)), qPrintable(texts.join(QLatin1Char('|'))));
    // Three rows and a header of three cells make 12 texts unwrapped; more than 15 lines shows
    // that long cells wrapped.
    QVERIFY2(texts.size() > 3 * 3 + 2 * 3, qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.join(QLatin1Char(' ')).contains(longType), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.join(QLatin1Char(' ')).contains(longCategory), qPrintable(texts.join(QLatin1Char('|'))));
    // No word is broken: each placed line is made of the texts' whole words.
    QStringList words;
    for (const QString& text : {longType, longCategory, QStringLiteral("Quarter 1"), QStringLiteral("Tuition Fees"),
                                QStringLiteral("March"), QStringLiteral("Fees Type"), QStringLiteral("Categories")})
        words << text.split(QLatin1Char(' '));
    for (const QString& line : texts) {
        for (const QString& word : line.split(QLatin1Char(' ')))
            QVERIFY2(words.contains(word) || word.endsWith(QStringLiteral(".00")) || word == QLatin1String("Paid"),
                     qPrintable(word));
    }
    // The amounts are never wrapped, and stay on their rows' first lines.
    for (const char* amount : {"1500.00", "2500.00", "12500.00"})
        QVERIFY(texts.contains(QLatin1String(amount)));

    const QString path = writePdf(dir, page);
    // The grid fits one PDF page, and every word can be read back from it.
    QCOMPARE(pdfPageCount(path), 1);
    const QString text = pdfText(path);
    for (const QString& word : words)
        QVERIFY2(text.contains(word), qPrintable(word));
}

// Shared in proportion, "Examination Fees" wrapped on every row while its categories had room
// to spare on most: the fee type's names stay whole, and only the categories that still do
// not fit wrap.
void TestDocumentLayout::gridKeepsTheFirstColumnWholeBeforeTheNextWraps()
{
    const QString type = QStringLiteral("Examination Fees");
    const QList<QStringList> rows{{type, QStringLiteral("April, May"), QStringLiteral("1500.00")},
                                  {type, QStringLiteral("September, October"), QStringLiteral("1600.00")},
                                  {type, QStringLiteral("June"), QStringLiteral("1700.00")}};
    // Too narrow for both columns' texts, wide enough for the fee type's and the widest word.
    DocumentBuilder doc(180);
    doc.grid({{QStringLiteral("Fees Type"), 3, Qt::AlignLeft},
              {QStringLiteral("Categories"), 3, Qt::AlignLeft},
              {QStringLiteral("Paid"), 0, Qt::AlignRight}},
             rows, TextStyle{9}, TextStyle{9, true}, 1, QColor(Qt::gray));
    const PlacedPage page = doc.finish(contentHeight());
    const QStringList lines = page.lines();
    // Examination Fees stays on one line in each of the three rows.
    QCOMPARE(lines.count(type), rows.size());
    QVERIFY2(lines.contains(QStringLiteral("April, May")), qPrintable(lines.join(QLatin1Char('|'))));
    // "April, May" fits and stays whole; "September, October" wraps at its blank.
    QVERIFY2(lines.contains(QStringLiteral("September,")) && lines.contains(QStringLiteral("October")),
             qPrintable(lines.join(QLatin1Char('|'))));
}

void TestDocumentLayout::gridTablesAreCutAtEqualHeights()
{
    // Three rows as tall as two each: cut by count, the left table would stand twice as tall.
    QList<QStringList> rows;
    for (int i = 0; i < 3; ++i)
        rows << QStringList{QStringLiteral("A fee type with a name long enough to wrap %1").arg(i), QString::number(i)};
    for (int i = 3; i < 9; ++i)
        rows << QStringList{QStringLiteral("Fee %1").arg(i), QString::number(i)};
    DocumentBuilder doc(300);
    doc.grid({{QStringLiteral("Type"), 1, Qt::AlignLeft}, {QStringLiteral("No"), 0, Qt::AlignRight}}, rows,
             TextStyle{9}, TextStyle{9, true}, 2, QColor(Qt::gray));
    const PlacedPage page = doc.finish(1000);
    qreal leftBottom = 0;
    qreal rightBottom = 0;
    for (const PlacedPage::Item& item : page.items()) {
        if (item.kind != PlacedPage::Item::Kind::Text)
            continue;
        // Items that start left of 150, half of the 300 width, belong to the left table.
        qreal& bottom = item.rect.left() < 150 ? leftBottom : rightBottom;
        bottom = std::max(bottom, item.rect.bottom());
    }
    // The tall rows fill the left table, the short ones the right, in order.
    const QStringList lines = page.lines();
    // Fee 3, the first short row, comes after "2", the last tall row's number, so the left table
    // ends at the tall rows.
    QVERIFY(lines.indexOf(QStringLiteral("Fee 3")) > lines.indexOf(QStringLiteral("2")));
    // Both tables end within 15 pt of each other.
    QVERIFY2(qAbs(leftBottom - rightBottom) < 15, qPrintable(QStringLiteral("%1 %2").arg(leftBottom).arg(rightBottom)));
    // Given row heights and a number of tables, balancedCuts returns each table's first row. The
    // rows 2, 2, 2 sum to 6, as do the six rows of 1, so the cut falls at 3.
    QCOMPARE(balancedCuts({2, 2, 2, 1, 1, 1, 1, 1, 1}, 2), (QList<qsizetype>{0, 3}));
    // Five equal rows in two tables: the first takes three.
    QCOMPARE(balancedCuts({1, 1, 1, 1, 1}, 2), (QList<qsizetype>{0, 3}));
    // With one table there is only the start.
    QCOMPARE(balancedCuts({1, 1, 1}, 1), (QList<qsizetype>{0}));
    // A single row makes one table however many are asked for.
    QCOMPARE(balancedCuts({5}, 2), (QList<qsizetype>{0}));
    // Six equal rows in three tables: cuts at 0, 2 and 4.
    QCOMPARE(balancedCuts({1, 1, 1, 1, 1, 1}, 3), (QList<qsizetype>{0, 2, 4}));
}

void TestDocumentLayout::boxesEncloseTheirContent()
{
    DocumentBuilder doc(300);
    // The gap of 20 puts the outer box's top at 20.
    doc.gap(20);
    doc.beginBox({16, 2, QColor(Qt::black), 8, QColor()});
    doc.text(QStringLiteral("School"), TextStyle{24, true});
    // The inner box's left at 18 is the outer box's first two values, 16 and 2, added together.
    doc.beginBox({8, 1, QColor(0xE0, 0xE0, 0xE0), 4, QColor()});
    doc.text(QStringLiteral("Inner"), TextStyle{});
    doc.endBox();
    doc.endBox();
    // As the checks below show, the rule takes a band of 16 below the outer box: 7 above, the 2 pt
    // line, then 7 below, and the content height ends with the band.
    doc.rule(2, 16);
    const PlacedPage page = doc.finish(1000);

    QList<QRectF> boxes;
    QList<QRectF> texts;
    QRectF rule;
    for (const PlacedPage::Item& item : page.items()) {
        // Boxes, then texts, in placing order; the one item of any other kind here is the rule.
        if (item.kind == PlacedPage::Item::Kind::Box)
            boxes << item.rect;
        else if (item.kind == PlacedPage::Item::Kind::Text)
            texts << item.rect;
        else
            rule = item.rect;
    }
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).top(), 20.0);
    QCOMPARE(boxes.at(0).width(), 300.0);
    QVERIFY(boxes.at(0).contains(boxes.at(1)));
    QCOMPARE(boxes.at(1).left(), 18.0);
    QVERIFY(boxes.at(0).contains(texts.at(0)));
    QVERIFY(boxes.at(1).contains(texts.at(1)));
    // The rule's band follows the outer box.
    QCOMPARE(rule.top(), boxes.at(0).bottom() + 7);
    QCOMPARE(rule.height(), 2.0);
    QCOMPARE(page.contentHeightPt(), boxes.at(0).bottom() + 16);
}

void TestDocumentLayout::tallContentIsScaledUniformlyOntoOnePage()
{
    QTemporaryDir dir;
    DocumentBuilder doc(contentWidth());
    // Eighty lines at 14 pt stand more than 1.5 times the page's content height.
    for (int i = 1; i <= 80; ++i)
        doc.pair(QStringLiteral("Line %1").arg(i), QStringLiteral("%1.00").arg(i * 100), TextStyle{14});
    const PlacedPage page = doc.finish(contentHeight());
    QVERIFY(page.contentHeightPt() > contentHeight() * 1.5);
    // The scale is the content height over the height the content needs, so the column fills the
    // page exactly.
    QCOMPARE(page.scale(), contentHeight() / page.contentHeightPt());

    const QString path = writePdf(dir, page);
    QCOMPARE(pdfPageCount(path), 1);
    const QList<PdfWord> words = pdfWords(path);
    const PdfWord* last = findWord(words, QStringLiteral("8000.00"));
    const PdfWord* first = findWord(words, QStringLiteral("100.00"));
    QVERIFY(first && last);
    // Nothing is cut: the last line ends above the bottom margin.
    QVERIFY2(last->box.bottom() <= 841.89 - 56.69 + 0.5, qPrintable(QString::number(last->box.bottom())));
    QVERIFY(first->box.top() >= 56.69 - 0.5);
    // One scale for both directions: the text is as much narrower as it is shorter, and
    // the scaled column stands centred between the margins.
    const qreal glyphHeight = first->box.height();
    // The glyph box must be 0.8 to 1.3 times the scaled font size, so the text was scaled down as
    // well as moved.
    QVERIFY2(glyphHeight < 14 * page.scale() * 1.3 && glyphHeight > 14 * page.scale() * 0.8,
             qPrintable(QString::number(glyphHeight)));
    const qreal scaledWidth = contentWidth() * page.scale();
    // The scaled column is centred. On A4 the content width W is 481.9; at a scale of 0.5 the
    // right edge is 56.69 + (481.9 + 240.95) / 2 ≈ 418.1.
    const qreal expectedRight = 56.69 + (contentWidth() + scaledWidth) / 2;
    QVERIFY2(qAbs(last->box.right() - expectedRight) < 1.5, qPrintable(QString::number(last->box.right())));
}

void TestDocumentLayout::pdfIsOneA4PageWithBothFontsEmbeddedForTheRupeeSign()
{
    QTemporaryDir dir;
    DocumentBuilder plain(contentWidth());
    plain.text(QStringLiteral("Fees Payment Receipt"), TextStyle{});
    const QString plainPath = writePdf(dir, plain.finish(contentHeight()), QStringLiteral("plain.pdf"));
    QCOMPARE(pdfPageCount(plainPath), 1);
    // Latin text alone embeds just one font.
    QCOMPARE(pdfFonts(plainPath), QStringList{QStringLiteral("LiberationSans emb")});

    DocumentBuilder rupee(contentWidth());
    rupee.text(QString::fromUtf8("AMOUNT (₹)"), TextStyle{12, true});
    const QString rupeePath = writePdf(dir, rupee.finish(contentHeight()), QStringLiteral("rupee.pdf"));
    // The rupee sign must come back as text from the PDF, not be lost.
    QVERIFY(pdfText(rupeePath).contains(QString::fromUtf8("AMOUNT (₹)")));
    const QStringList fonts = pdfFonts(rupeePath);
    QVERIFY2(fonts.contains(QStringLiteral("LiberationSans-Bold emb")), qPrintable(fonts.join(QLatin1Char('|'))));
    // Both bold fonts must be listed as embedded: one for the Latin letters and one for the rupee
    // sign.
    QVERIFY2(fonts.contains(QStringLiteral("DejaVuSans-Bold emb")), qPrintable(fonts.join(QLatin1Char('|'))));
}

void TestDocumentLayout::textKeepsItsSizeOnAHighResolutionPrinter()
{
    DocumentBuilder doc(contentWidth());
    doc.text(QStringLiteral("Receipt"), TextStyle{24, true});
    doc.pair(QStringLiteral("Total:"), QStringLiteral("1500.00"), TextStyle{14});
    const PlacedPage page = doc.finish(contentHeight());

    QTemporaryDir dir;
    const QList<PdfWord> screen = pdfWords(writePdf(dir, page));
    FakeDocumentOutput printer;
    // The painter callback paints the same page into the page rectangle in points that the printer
    // gives.
    const Result<bool> printed = printer.print(
        [&page](QPainter& painter, const QRectF& pagePt) { page.paint(painter, pagePt); }, kPage, QString());
    QVERIFY(printed && printed.value());
    const QList<PdfWord> paper = pdfWords(printer.lastFile());

    // Same words in the same order, with tops and heights within 1 pt and right edges within 1.5
    // pt of the screen PDF's.
    QCOMPARE(paper.size(), screen.size());
    for (qsizetype i = 0; i < paper.size(); ++i) {
        QCOMPARE(paper.at(i).text, screen.at(i).text);
        QVERIFY2(qAbs(paper.at(i).box.top() - screen.at(i).box.top()) < 1.0, qPrintable(paper.at(i).text));
        QVERIFY2(qAbs(paper.at(i).box.height() - screen.at(i).box.height()) < 1.0, qPrintable(paper.at(i).text));
        QVERIFY2(qAbs(paper.at(i).box.right() - screen.at(i).box.right()) < 1.5, qPrintable(paper.at(i).text));
    }
}

QTEST_MAIN(TestDocumentLayout)
#include "tst_document_layout.moc"
