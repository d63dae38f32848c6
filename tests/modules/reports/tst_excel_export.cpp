/*
 * Tests ExcelExportUtil, which writes report rows to an xlsx workbook after asking a save dialog
 * for the path. The Export fixture gives each test a temporary home, a stepping clock, fake file
 * dialogs and a message bar. Its run method calls exportToExcel with a fixed academic year, title
 * and school name. The tests then read the written workbook back as JSON through readXlsx and
 * check its cells, widths and layout. The sheet tests fix the row layout, cell typing, column
 * widths, header-to-key mapping and filter text, while the file tests cover the dialog,
 * cancelling, failures and the busy cursor.
 */
#include "core/utils/excel_export_util.h"
#include "shared/widgets/export_feedback.h"
#include "shared/widgets/message_bar.h"
#include "support/fixture.h"
#include "support/gui/fake_file_dialogs.h"
#include "support/xlsx_reader.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace tessivo;
using namespace tessivo::test;

class TestExcelExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sheet.
    void layoutByFilterText_data();
    void layoutByFilterText();
    void cellValues_data();
    void cellValues();
    void columnWidths();
    void headerKeys_data();
    void headerKeys();
    void filterInfo_data();
    void filterInfo();

    // The file.
    void suggestedNameAndTimes();
    void cancelWritesNothing();
    void saveDialogStartsInAFreshHomesDocuments();
    void placedAtTheChosenPath_data();
    void placedAtTheChosenPath();
    void tooLongCellFailsBeforeTheDialog();
    void directoryAsTarget();
    void pageLeftDuringTheDialog();
    void busyWhileWritingNotWhileTheDialogWaits();
};

namespace {

// The readings of the clock in turn, one second apart.
class SteppingClock final : public Clock {
public:
    explicit SteppingClock(QDateTime first) : m_next(std::move(first)) {}
    QDateTime now() const override
    {
        // Each reading returns the stored time and then moves it on one second, so two reads
        // starting at 14:05:09 give 14:05:09 and then 14:05:10.
        const QDateTime now = m_next;
        m_next = m_next.addSecs(1);
        return now;
    }

private:
    // Mutable because now() is const yet must advance on every call.
    mutable QDateTime m_next;
};

// A save dialog that runs something while it is open (the user leaves the page, say).
class DialogsWithAction final : public FileDialogs {
public:
    // Runs inside saveFile before the answer is returned, standing in for whatever happens while
    // the dialog is open.
    std::function<void()> whileOpen;
    std::optional<QString> answer;
    // The other two dialogs always answer nothing.
    std::optional<QString> openImageFile(const QStringList&) override { return std::nullopt; }
    std::optional<QString> pickFolder(const QString&) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString&, const QString&, const QStringList&) override
    {
        if (whileOpen)
            whileOpen();
        return answer;
    }
};

// These headers map to the row keys student_name, class_name and due_amount, as headerKeys checks.
const QStringList kHeaders{"Student Name", "Class", "Due Amount"};

// Members are built in declaration order: the temporary home before the paths rooted in it, and
// the messenger before the feedback and spy that use it.
struct Export {
    QTemporaryDir home;
    TestAppPaths paths{home.path()};
    SteppingClock clock{QDateTime(QDate(2025, 3, 3), QTime(14, 5, 9))};
    FakeFileDialogs fileDialogs;
    QWidget host;
    // The page is owned by host, so it dies with the fixture unless a test deletes it first.
    QWidget* page = new QWidget(&host);
    Messenger messenger{&host};
    MessageBarExportFeedback feedback{messenger};
    // Counts every message the bar shows, so a test can prove that none was posted.
    QSignalSpy shown{&messenger, &Messenger::messageShown};

    Export()
    {
        host.resize(800, 600);
        host.show();
    }
    QString documents(const QString& name) const { return QDir(paths.documentsDir()).filePath(name); }
    // Uses the fixture's fake dialogs unless others are passed; the default filter text Class: 5
    // puts the header on row 8 and the first data row on row 9.
    bool run(const Rows& rows, const QString& filterText = QStringLiteral("Class: 5"),
             const QStringList& headers = kHeaders, FileDialogs* dialogs = nullptr)
    {
        return ExcelExportUtil::exportToExcel({clock, paths, dialogs ? *dialogs : fileDialogs, feedback},
                                              QStringLiteral("2024-25"), page, rows, filterText, headers,
                                              QStringLiteral("Due Fees Report"), QStringLiteral("Green Valley School"));
    }
    QString lastMessage() const { return messenger.currentText(); }
    MessageKind lastKind() const { return messenger.currentKind(); }
};

// Builds a row keyed by the names that getDataKeyForHeader gives for kHeaders.
Row dueRow(const QString& name, const QString& className, double due)
{
    return {{QStringLiteral("student_name"), name},
            {QStringLiteral("class_name"), className},
            {QStringLiteral("due_amount"), due}};
}

// Returns an empty object when the reader recorded no cell at that reference.
QJsonObject cell(const QJsonObject& sheet, const QString& reference)
{
    return sheet.value(QStringLiteral("cells")).toObject().value(reference).toObject();
}

QJsonValue valueAt(const QJsonObject& sheet, const QString& reference)
{
    return cell(sheet, reference).value(QStringLiteral("value"));
}

QJsonObject readBack(const QString& path)
{
    QString error;
    // An empty workbook means the read failed; the warning keeps the error text in the log, while
    // the test itself then fails on the missing cells.
    const QJsonObject workbook = readXlsx(path, &error);
    if (workbook.isEmpty())
        qWarning().noquote() << "unreadable workbook:" << error;
    return workbook;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file yields empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// --- The sheet --------------------------------------------------------------------------------

void TestExcelExport::layoutByFilterText_data()
{
    // The header row moves with the filter text: empty text drops the Filters line, putting
    // Generated on at row 5 and the header at row 7; any other text, even No filters applied, adds
    // the line at row 5 and pushes them to rows 6 and 8.
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<int>("headerRow");
    QTest::newRow("no filter line") << "" << 7;
    QTest::newRow("no filters applied still counts") << "No filters applied" << 8;
    QTest::newRow("a class") << "Class: 5" << 8;
}

void TestExcelExport::layoutByFilterText()
{
    QFETCH(QString, filterText);
    QFETCH(int, headerRow);
    Export e;
    const QString path = e.documents(QStringLiteral("report.xlsx"));
    e.fileDialogs.answerSaveFile(path);
    QVERIFY(e.run({dueRow(QStringLiteral("Asha Rao"), QStringLiteral("LKG"), 1500.0),
                   dueRow(QStringLiteral("Bela Iyer"), QStringLiteral("UKG"), 250.5)},
                  filterText));

    const QJsonObject workbook = readBack(path);
    // The workbook holds one sheet named Report, with no merged cells.
    QCOMPARE(workbook.value(QStringLiteral("sheetnames")).toArray(), QJsonArray{QStringLiteral("Report")});
    const QJsonObject sheet = reportSheet(workbook);
    QCOMPARE(sheet.value(QStringLiteral("merged")).toArray(), QJsonArray());
    const QJsonObject title = cell(sheet, QStringLiteral("A1"));
    QCOMPARE(title.value(QStringLiteral("value")).toString(), QStringLiteral("Due Fees Report"));
    QVERIFY(title.value(QStringLiteral("bold")).toBool());
    QCOMPARE(title.value(QStringLiteral("size")).toDouble(), 16.0);
    QCOMPARE(title.value(QStringLiteral("align")).toString(), QStringLiteral("center"));
    // Row 2 stays blank between the title and the school line.
    QVERIFY(!sheet.value(QStringLiteral("cells")).toObject().contains(QStringLiteral("A2")));
    QCOMPARE(valueAt(sheet, QStringLiteral("A3")).toString(), QStringLiteral("School: Green Valley School"));
    QVERIFY(cell(sheet, QStringLiteral("A3")).value(QStringLiteral("bold")).toBool());
    QCOMPARE(valueAt(sheet, QStringLiteral("A4")).toString(), QStringLiteral("Academic Year: 2024-25"));
    QVERIFY(cell(sheet, QStringLiteral("A4")).value(QStringLiteral("bold")).toBool());
    // The Generated on line always sits two rows above the header.
    const int generated = headerRow - 2;
    if (filterText.isEmpty()) {
        QCOMPARE(generated, 5);
    } else {
        QCOMPARE(valueAt(sheet, QStringLiteral("A5")).toString(), QStringLiteral("Filters: ") + filterText);
        QVERIFY(cell(sheet, QStringLiteral("A5")).value(QStringLiteral("bold")).toBool());
    }
    const QJsonObject stamp = cell(sheet, QStringLiteral("A%1").arg(generated));
    // The stamp shows minutes only, so the 14:05:09 reading prints as 14:05.
    QCOMPARE(stamp.value(QStringLiteral("value")).toString(), QStringLiteral("Generated on: 03/03/2025 14:05"));
    QVERIFY(!stamp.value(QStringLiteral("bold")).toBool());

    // Each header cell is bold, centred and filled; the data cells below carry neither bold nor
    // fill.
    for (int column = 0; column < kHeaders.size(); ++column) {
        const QJsonObject header = cell(sheet, QStringLiteral("%1%2").arg(QChar('A' + column)).arg(headerRow));
        QCOMPARE(header.value(QStringLiteral("value")).toString(), kHeaders.at(column));
        QVERIFY(header.value(QStringLiteral("bold")).toBool());
        QCOMPARE(header.value(QStringLiteral("fill")).toString(), QStringLiteral("FFE3F2FD"));
        QCOMPARE(header.value(QStringLiteral("align")).toString(), QStringLiteral("center"));
    }
    QCOMPARE(valueAt(sheet, QStringLiteral("A%1").arg(headerRow + 1)).toString(), QStringLiteral("Asha Rao"));
    QCOMPARE(valueAt(sheet, QStringLiteral("C%1").arg(headerRow + 1)).toDouble(), 1500.0);
    const QJsonObject second = cell(sheet, QStringLiteral("C%1").arg(headerRow + 2));
    QCOMPARE(second.value(QStringLiteral("value")).toDouble(), 250.5);
    QVERIFY(!second.value(QStringLiteral("bold")).toBool());
    QCOMPARE(second.value(QStringLiteral("fill")), QJsonValue());
    // Two data rows end the sheet, so the last row is the header row plus two.
    QCOMPARE(sheet.value(QStringLiteral("max_row")).toInt(), headerRow + 2);
}

void TestExcelExport::cellValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("present");  // false: the row lacks the key
    QTest::addColumn<QJsonValue>("readBack");  // null: no cell
    QTest::addColumn<QString>("python");
    QTest::newRow("zero") << QVariant(0) << true << QJsonValue(0) << "int";
    QTest::newRow("an integer") << QVariant(42) << true << QJsonValue(42) << "int";
    // A long integer reads back as a JSON double, though the reader still types it int.
    QTest::newRow("a long integer") << QVariant(qlonglong(9000000000)) << true << QJsonValue(9000000000.0) << "int";
    QTest::newRow("a double") << QVariant(1234.56) << true << QJsonValue(1234.56) << "float";
    // Text that looks like a number or a date is written as text, not converted.
    QTest::newRow("a number stored as text") << QVariant(QStringLiteral("250")) << true
                                             << QJsonValue(QStringLiteral("250")) << "str";
    QTest::newRow("a date stored as text") << QVariant(QStringLiteral("2025-03-03T14:05:09.000")) << true
                                           << QJsonValue(QStringLiteral("2025-03-03T14:05:09.000")) << "str";
    // Empty text, null, a missing key, NaN and infinity all leave the cell out, yet the file still
    // opens.
    QTest::newRow("empty text") << QVariant(QString()) << true << QJsonValue() << "";
    QTest::newRow("null") << QVariant() << true << QJsonValue() << "";
    QTest::newRow("missing") << QVariant() << false << QJsonValue() << "";
    QTest::newRow("not a number") << QVariant(std::nan("")) << true << QJsonValue() << "";
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << true << QJsonValue() << "";
}

void TestExcelExport::cellValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, present);
    QFETCH(QJsonValue, readBack);
    QFETCH(QString, python);
    Export e;
    const QString path = e.documents(QStringLiteral("values.xlsx"));
    e.fileDialogs.answerSaveFile(path);
    Row row{{QStringLiteral("student_name"), QStringLiteral("Asha")}};
    // With present false the row has no due_amount key at all, which differs from holding a null.
    if (present)
        row.insert(QStringLiteral("due_amount"), value);
    QVERIFY(e.run({row}));

    // The file opens whatever the value was.
    const QJsonObject sheet = reportSheet(::readBack(path));
    // Due Amount is the third header, so the value lands in column C of the first data row, 9.
    QCOMPARE(valueAt(sheet, QStringLiteral("A9")).toString(), QStringLiteral("Asha"));
    const QJsonObject written = cell(sheet, QStringLiteral("C9"));
    if (readBack.isNull()) {
        QVERIFY(written.isEmpty());
        return;
    }
    QCOMPARE(written.value(QStringLiteral("value")), readBack);
    if (!python.isEmpty())
        QCOMPARE(written.value(QStringLiteral("python")).toString(), python);
}

void TestExcelExport::columnWidths()
{
    Export e;
    const QString path = e.documents(QStringLiteral("widths.xlsx"));
    e.fileDialogs.answerSaveFile(path);
    const QString longest = QStringLiteral("Venkata Lakshmi Narasimhan");  // 26 characters
    Rows rows{dueRow(QStringLiteral("Asha Rao"), QStringLiteral("LKG"), 1500.0),
              dueRow(longest, QStringLiteral("Class 10"), 123456.75)};
    // A row with a 300-character class name and no due_amount key tests the width cap.
    rows.append({{QStringLiteral("student_name"), QStringLiteral("x")},
                 {QStringLiteral("class_name"), QString(300, QLatin1Char('y'))}});
    // The long filter text sits in column A above the header, yet it must not widen the column.
    QVERIFY(e.run(rows, QStringLiteral("Class: a filter text longer than any column of the sheet")));

    const QJsonObject widths = reportSheet(::readBack(path)).value(QStringLiteral("widths")).toObject();
    // Column A follows its data, not the title, school and filter lines above the header.
    QCOMPARE(widths.value(QStringLiteral("A")).toDouble(), storedColumnWidth(26 + 2));
    // The 300-character class name is capped at a width of 255 characters.
    QCOMPARE(widths.value(QStringLiteral("B")).toDouble(), storedColumnWidth(255));
    // "Due Amount" is longer than "123456.75".
    QCOMPARE(widths.value(QStringLiteral("C")).toDouble(), storedColumnWidth(10 + 2));
}

void TestExcelExport::headerKeys_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("key");
    QTest::newRow("student name") << "Student Name" << "student_name";
    QTest::newRow("class") << "Class" << "class_name";
    QTest::newRow("fee type") << "Fee Type" << "fees_type_name";
    QTest::newRow("fees type") << "Fees Type" << "fees_type_name";
    QTest::newRow("category") << "Category" << "category_name";
    // Known headers map to fixed keys with case ignored, and both spellings of fee type and of
    // paid amount share one key.
    QTest::newRow("capitals") << "DUE AMOUNT" << "due_amount";
    QTest::newRow("balance") << "Balance" << "balance";
    QTest::newRow("amount paid") << "Amount Paid" << "paid_amount";
    QTest::newRow("paid amount") << "Paid Amount" << "paid_amount";
    QTest::newRow("payment date") << "Payment Date" << "payment_date";
    QTest::newRow("total amount") << "Total Amount" << "total_amount";
    QTest::newRow("month") << "Month" << "month";
    QTest::newRow("year") << "Year" << "year";
    QTest::newRow("collection date") << "Collection Date" << "collection_date";
    // Headers outside the known set are lowercased, with spaces turned into underscores.
    QTest::newRow("unknown") << "Section Name" << "section_name";
    QTest::newRow("receipt no") << "Receipt No" << "receipt_no";
    // Nothing is trimmed: the leading space becomes a leading underscore, so this header misses
    // the class_name mapping.
    QTest::newRow("no trimming") << " Class" << "_class";
}

void TestExcelExport::headerKeys()
{
    QFETCH(QString, header);
    QFETCH(QString, key);
    QCOMPARE(ExcelExportUtil::getDataKeyForHeader(header), key);
}

void TestExcelExport::filterInfo_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("feeTypeName");
    QTest::addColumn<QDate>("fromDate");  // invalid: none
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("text");
    // Non-empty parts are joined with a comma and space in a fixed order (class, fee type, month,
    // year, then the from date as dd/MM/yyyy); with none, the text is No filters applied.
    QTest::newRow("nothing") << "" << "" << QDate() << "" << "" << "No filters applied";
    QTest::newRow("a class") << "5" << "" << QDate() << "" << "" << "Class: 5";
    QTest::newRow("class and type") << "LKG" << "Tuition Fees" << QDate() << "" << ""
                                    << "Class: LKG, Fee Type: Tuition Fees";
    QTest::newRow("month and year") << "5" << "" << QDate() << "March" << "2025"
                                    << "Class: 5, Month: March, Year: 2025";
    QTest::newRow("a date alone") << "" << "" << QDate(2025, 3, 3) << "" << "" << "From: 03/03/2025";
    QTest::newRow("everything, date last") << "5" << "Bus" << QDate(2025, 4, 9) << "April" << "2025"
                                           << "Class: 5, Fee Type: Bus, Month: April, Year: 2025, From: 09/04/2025";
}

void TestExcelExport::filterInfo()
{
    QFETCH(QString, className);
    QFETCH(QString, feeTypeName);
    QFETCH(QDate, fromDate);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, text);
    // An invalid QDate in the data means no from date and is passed as std::nullopt.
    QCOMPARE(ExcelExportUtil::buildFilterInfo(className, feeTypeName,
                                              fromDate.isValid() ? std::optional<QDate>(fromDate) : std::nullopt,
                                              month, year),
             text);
}

// --- The file ---------------------------------------------------------------------------------

void TestExcelExport::suggestedNameAndTimes()
{
    Export e;
    const QString path = e.documents(QStringLiteral("chosen.xlsx"));
    e.fileDialogs.answerSaveFile(path);
    QVERIFY(e.run({dueRow(QStringLiteral("Asha"), QStringLiteral("LKG"), 1.0)}));
    // Three seconds, not the default four; read from the message, since a loaded machine may
    // spend part of them before this line.
    QVERIFY(e.messenger.isShowing());
    QCOMPARE(e.messenger.currentDurationMs(), 3000);

    // Exactly one dialog request is made: a save dialog titled Save Excel Report, limited to xlsx.
    QCOMPARE(e.fileDialogs.requests().size(), 1);
    const FakeFileDialogs::Request& request = e.fileDialogs.requests().first();
    QCOMPARE(request.kind, FakeFileDialogs::Request::Kind::SaveFile);
    QCOMPARE(request.title, QStringLiteral("Save Excel Report"));
    QCOMPARE(request.extensions, QStringList{"xlsx"});
    // "Generated on" reads the clock first (14:05:09), the name second.
    QCOMPARE(request.suggestedName, e.documents(QStringLiteral("Due_Fees_Report_20250303_140510.xlsx")));
    QCOMPARE(valueAt(reportSheet(readBack(path)), QStringLiteral("A6")).toString(),
             QStringLiteral("Generated on: 03/03/2025 14:05"));
    // The success message names the chosen path, not the suggested one.
    QCOMPARE(e.lastMessage(), QStringLiteral("Report exported successfully to: ") + path);
    QCOMPARE(e.lastKind(), MessageKind::Success);
}

void TestExcelExport::cancelWritesNothing()
{
    Export e;
    // Answering nothing stands for cancelling the dialog.
    e.fileDialogs.answerSaveFile(std::nullopt);
    // A cancel returns false, leaves the documents folder absent or empty, and posts no message.
    QVERIFY(!e.run({dueRow(QStringLiteral("Asha"), QStringLiteral("LKG"), 1.0)}));
    QCOMPARE(e.fileDialogs.requests().size(), 1);
    QVERIFY(!QDir(e.paths.documentsDir()).exists() || QDir(e.paths.documentsDir()).isEmpty());
    QCOMPARE(e.shown.count(), 0);
}

void TestExcelExport::saveDialogStartsInAFreshHomesDocuments()
{
    Export e;
    // A fresh home has no documents folder yet.
    QVERIFY(!QDir(e.paths.documentsDir()).exists());
    DialogsWithAction dialogs;
    bool documentsThere = false;
    // Checked from inside the dialog, so the export must create the documents folder before it
    // asks.
    dialogs.whileOpen = [&] { documentsThere = QDir(e.paths.documentsDir()).exists(); };
    dialogs.answer = e.documents(QStringLiteral("due.xlsx"));
    QVERIFY(e.run({dueRow(QStringLiteral("Asha"), QStringLiteral("LKG"), 1.0)}, QStringLiteral("Class: 5"), kHeaders,
                  &dialogs));
    QVERIFY(documentsThere);
    QCOMPARE(valueAt(reportSheet(readBack(e.documents(QStringLiteral("due.xlsx")))), QStringLiteral("A9")).toString(),
             QStringLiteral("Asha"));
}

void TestExcelExport::placedAtTheChosenPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");
    // Missing parent folders are created, an existing file is replaced, and a name without .xlsx
    // is kept exactly as given.
    QTest::newRow("missing folders") << "reports/2025/march/due.xlsx" << false;
    QTest::newRow("a file replaced") << "due.xlsx" << true;
    QTest::newRow("a name without extension") << "due" << false;
}

void TestExcelExport::placedAtTheChosenPath()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    Export e;
    const QString path = e.documents(name);
    if (existing) {
        // The folder must be made first, as a fresh home lacks it.
        QVERIFY(QDir().mkpath(e.paths.documentsDir()));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older report");
    }
    e.fileDialogs.answerSaveFile(path);
    QVERIFY(e.run({dueRow(QStringLiteral("Asha"), QStringLiteral("LKG"), 1.0)}));
    QCOMPARE(valueAt(reportSheet(readBack(path)), QStringLiteral("A9")).toString(), QStringLiteral("Asha"));
    // Exactly there: no extension added, nothing left beside it.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(path).fileName()});
}

void TestExcelExport::tooLongCellFailsBeforeTheDialog()
{
    Export e;
    const QString path = e.documents(QStringLiteral("due.xlsx"));
    QVERIFY(QDir().mkpath(e.paths.documentsDir()));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older report");
    }
    e.fileDialogs.answerSaveFile(path);
    // The failure is also logged as a warning, which ignoreMessage expects so that the test does
    // not report it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error exporting to Excel: .+")));
    // A 40000-character name makes the export fail before any dialog opens.
    QVERIFY(!e.run({dueRow(QString(40000, QLatin1Char('a')), QStringLiteral("LKG"), 1.0)}));
    QVERIFY(e.fileDialogs.requests().isEmpty());
    QVERIFY(e.lastMessage().startsWith(QStringLiteral("Error exporting report: ")));
    QVERIFY(e.lastMessage().size() > QStringLiteral("Error exporting report: ").size());
    // Failures post the FailureAlt kind, with the error text following the prefix.
    QCOMPARE(e.lastKind(), MessageKind::FailureAlt);
    // The older file at the target path is left untouched.
    QCOMPARE(contents(path), QByteArray("an older report"));
}

void TestExcelExport::directoryAsTarget()
{
    Export e;
    const QString folder = e.documents(QStringLiteral("due.xlsx"));
    // A folder stands where the file would go, so the write must fail.
    QVERIFY(QDir().mkpath(folder));
    const QStringList before = QDir(e.paths.documentsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    e.fileDialogs.answerSaveFile(folder);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error exporting to Excel: .+")));
    QVERIFY(!e.run({dueRow(QStringLiteral("Asha"), QStringLiteral("LKG"), 1.0)}));
    QVERIFY(e.lastMessage().startsWith(QStringLiteral("Error exporting report: ")));
    QCOMPARE(e.lastKind(), MessageKind::FailureAlt);
    // Nothing is added beside the folder and nothing is written inside it.
    QCOMPARE(QDir(e.paths.documentsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QVERIFY(QDir(folder).isEmpty());
}

void TestExcelExport::pageLeftDuringTheDialog()
{
    // Hidden or gone: the file is still written, no message is shown.
    for (const bool deleted : {false, true}) {
        Export e;
        DialogsWithAction dialogs;
        dialogs.answer = e.documents(QStringLiteral("left.xlsx"));
        // The page is either hidden or deleted while the dialog is open; deleting a QObject
        // removes it from host's children, so the fixture still tears down normally.
        dialogs.whileOpen = [&] {
            if (deleted)
                delete e.page;
            else
                e.page->hide();
        };
        QVERIFY(e.run({dueRow(QStringLiteral("Asha"), QStringLiteral("LKG"), 1.0)}, QStringLiteral("Class: 5"),
                      kHeaders, &dialogs));
        // The workbook is written either way, and shown stays at zero.
        QVERIFY(!readBack(*dialogs.answer).isEmpty());
        QCOMPARE(e.shown.count(), 0);
    }
}

void TestExcelExport::busyWhileWritingNotWhileTheDialogWaits()
{
    // The clock is first read as the work starts; the dialog waits for the user.
    struct CursorClock final : public Clock {
        mutable QList<bool> busy;
        QDateTime now() const override
        {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            // Records, for each reading, whether a wait cursor overrides the application cursor.
            busy.append(cursor && cursor->shape() == Qt::WaitCursor);
            return QDateTime(QDate(2025, 3, 3), QTime(14, 5, 9));
        }
    };
    for (const bool fails : {false, true}) {
        Export e;
        CursorClock clock;
        DialogsWithAction dialogs;
        dialogs.answer = e.documents(QStringLiteral("busy.xlsx"));
        bool busyInDialog = true;
        // Starts true; in the failing case the dialog never opens, and the check on it below is
        // skipped.
        dialogs.whileOpen = [&] { busyInDialog = QGuiApplication::overrideCursor() != nullptr; };
        if (fails)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error exporting to Excel: .+")));
        // The 40000-character name fails before the dialog, as tooLongCellFailsBeforeTheDialog
        // shows.
        const QString name = fails ? QString(40000, QLatin1Char('a')) : QStringLiteral("Asha");
        const bool written = ExcelExportUtil::exportToExcel(
            {clock, e.paths, dialogs, e.feedback}, QStringLiteral("2024-25"), e.page,
            {dueRow(name, QStringLiteral("LKG"), 1.0)}, QStringLiteral("Class: 5"), kHeaders,
            QStringLiteral("Due Fees Report"), QStringLiteral("Green Valley School"));
        QCOMPARE(written, !fails);
        QVERIFY(!clock.busy.isEmpty());
        // The first clock read already finds the wait cursor set, so the busy cursor covers
        // building the sheet.
        QVERIFY(clock.busy.first());
        if (!fails)
            QVERIFY(!busyInDialog);
        // Given back after the export, also after its failure.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
}

QTEST_MAIN(TestExcelExport)
#include "tst_excel_export.moc"
