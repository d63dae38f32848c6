/*
 * Tests the desktop document output. share writes bytes whole into Documents/receipts under a
 * checked file name, then starts an external opener program without waiting, and reports through a
 * callback whether the opener's exit status says a program took the file. writeWholeFile replaces
 * a file only when the whole write succeeds. printToFile paints pages through a callback into a
 * PDF. setUpPrinter, print and printDocument prepare a printer so that a print to file lands in
 * Documents under the document's own name. Before each test, init gives it a fresh home and a
 * separate bin folder. opener() writes a shell script there that logs its arguments, and opened()
 * reads that log back. Failures come from real system limits: a small disk, an unwritable folder
 * and a file size limit.
 */
#include "core/platform/qt_document_output.h"
#include "core/platform/whole_file.h"
#include "support/db_dump.h"
#include "support/fixture.h"
#include "support/pdf_reading.h"
#include "support/small_disk.h"
#include "support/unwritable_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <optional>

#include <sys/resource.h>

using namespace tessivo;
using namespace tessivo::test;

// The desktop's side of a shared document: written whole into Documents/receipts, then
// handed to the desktop's viewer.
class TestQtDocumentOutput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before every test function; replacing the QTemporaryDir pointers removes
    // the previous test's folders, so no files carry over.
    void init();
    void shareWritesTheFileAndOpensIt();
    void shareReplacesAFileOfTheSameName();
    void shareRefusesANameThatLeavesTheFolder_data();
    void shareRefusesANameThatLeavesTheFolder();
    void withoutAViewerTheFileStaysSaved_data();
    void withoutAViewerTheFileStaysSaved();
    void theFileReachesTheOpenerAsOneArgument();
    void anOpenerStillRunningWhenTheOutputGoesTellsNothing();
    void aReceiptThatCannotBeSavedNamesWhereAndWhy_data();
    void aReceiptThatCannotBeSavedNamesWhereAndWhy();
    void failedWritesKeepTheOldFileAndNameTheReason();
    void printToAFileThatCannotBeWrittenIsAFailure();
    void aPrintToFileStartsInDocumentsUnderTheDocumentsName_data();
    void aPrintToFileStartsInDocumentsUnderTheDocumentsName();
    void aPrintToFileOnAHomeWithoutDocumentsIsWritten_data();
    void aPrintToFileOnAHomeWithoutDocumentsIsWritten();
    void thePrintDialogWritesEachDocumentUnderItsOwnName();

private:
    // A real opener: a script that writes each argument it is given on a line of its log, then
    // runs `body` ("exit 0": a program took the file).
    QString opener(const QString& body = QStringLiteral("exit 0"));
    // The files the opener was handed, in order.
    QStringList opened() const;

    // The home folder that m_paths is rooted at.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the opener script and its log, apart from the home, so listings of Documents see only
    // what the output wrote.
    std::unique_ptr<QTemporaryDir> m_bin;
    std::unique_ptr<TestAppPaths> m_paths;
};

void TestQtDocumentOutput::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_bin = std::make_unique<QTemporaryDir>();
    m_paths = std::make_unique<TestAppPaths>(m_dir->path());
}

QString TestQtDocumentOutput::opener(const QString& body)
{
    // The script and log names are fixed; a second call rewrites the script, but the log only ever
    // grows, because the script appends.
    const QString script = QDir(m_bin->path()).filePath(QStringLiteral("opener"));
    const QString log = QDir(m_bin->path()).filePath(QStringLiteral("opened.log"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The quoted "$@" and printf '%s\n' write each argument unchanged on its own line, however
    // many spaces or shell characters it holds. The body runs after logging, so its exit status is
    // the script's.
    file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n%2\n")
                   .arg(log, body)
                   .toUtf8());
    file.close();
    // Without the owner execute bit the output could not start the script as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

QStringList TestQtDocumentOutput::opened() const
{
    QFile log(QDir(m_bin->path()).filePath(QStringLiteral("opened.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // A missing log means the opener never ran, giving an empty list; empty lines are skipped.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestQtDocumentOutput::shareWritesTheFileAndOpensIt()
{
    QtDocumentOutput output(*m_paths, opener());
    const QByteArray pdf("%PDF-1.4 receipt");
    QList<bool> answers;
    const Result<SharedDocument> shared =
        output.share(pdf, QStringLiteral("receipt_RCP012_CAT4.pdf"), [&answers](bool taken) { answers << taken; });
    QVERIFY2(shared, qPrintable(shared.error()));
    // The window is not held for the viewer: its answer comes later.
    QVERIFY(answers.isEmpty());
    const QString expected = QDir(m_paths->documentsDir()).filePath(QStringLiteral("receipts/receipt_RCP012_CAT4.pdf"));
    QCOMPARE(shared.value().path, expected);
    QCOMPARE(shared.value().shownPath, QStringLiteral("Documents/receipts/receipt_RCP012_CAT4.pdf"));
    QCOMPARE(readTextFile(expected).toUtf8(), pdf);
    // QTRY_COMPARE keeps the event loop running until the opener has exited and the callback has
    // fired, or until its timeout.
    QTRY_COMPARE(answers, QList<bool>{true});
    QCOMPARE(opened(), QStringList{expected});
    // Nothing half-written is left beside it.
    QCOMPARE(folderEntries(output.folder()), QStringList{QStringLiteral("receipt_RCP012_CAT4.pdf")});
}

void TestQtDocumentOutput::shareReplacesAFileOfTheSameName()
{
    QtDocumentOutput output(*m_paths, opener());
    int answers = 0;
    const auto count = [&answers](bool) { ++answers; };
    // The first content is longer, so a replacement that did not truncate would leave its tail
    // behind.
    QVERIFY(output.share(QByteArray("first, and longer than the second"), QStringLiteral("receipt_RCP001.pdf"), count));
    const Result<SharedDocument> second = output.share(QByteArray("second"), QStringLiteral("receipt_RCP001.pdf"), count);
    QVERIFY(second);
    QCOMPARE(readTextFile(second.value().path), QStringLiteral("second"));
    // Both shares get their own answer and their own run of the opener.
    QTRY_COMPARE(answers, 2);
    QCOMPARE(opened().size(), 2);
}

// Names are refused for any "..", even inside a name, for either separator, and when empty.
void TestQtDocumentOutput::shareRefusesANameThatLeavesTheFolder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("parent folder") << "../receipt.pdf";
    QTest::newRow("dots inside") << "receipt..pdf";
    QTest::newRow("slash") << "sub/receipt.pdf";
    QTest::newRow("backslash") << "sub\\receipt.pdf";
    QTest::newRow("empty") << "";
}

void TestQtDocumentOutput::shareRefusesANameThatLeavesTheFolder()
{
    QFETCH(QString, fileName);
    QtDocumentOutput output(*m_paths, opener());
    bool answered = false;
    const Result<SharedDocument> shared = output.share(QByteArray("%PDF"), fileName, [&answered](bool) { answered = true; });
    QVERIFY(!shared);
    // The refusal says that the file name was the problem.
    QVERIFY(shared.error().contains(QStringLiteral("file name")));
    // Lets any queued callback arrive before checking that none did.
    QCoreApplication::processEvents();
    QVERIFY(!answered);
    QVERIFY(opened().isEmpty());
    // A refused name creates nothing under Documents, not even the receipts folder.
    QCOMPARE(folderEntries(m_paths->documentsDir()), QStringList());
}

void TestQtDocumentOutput::withoutAViewerTheFileStaysSaved_data()
{
    QTest::addColumn<QString>("opener");  // the script's body; empty: a program that is not there
    // xdg-open's status when no program on the desktop takes the file.
    QTest::newRow("the opener finds no program") << "exit 3";
    QTest::newRow("the opener dies") << "kill -9 $$";
    QTest::newRow("no opener on the machine") << "";
}

// The desktop service answered "opened" as soon as the opener had started; only the opener's
// own exit status says that a program took the file.
void TestQtDocumentOutput::withoutAViewerTheFileStaysSaved()
{
    QFETCH(QString, opener);
    // this-> is needed because the fetched QString named opener hides the member function. An
    // empty body becomes a path in bin that does not exist.
    const QString program =
        opener.isEmpty() ? QDir(m_bin->path()).filePath(QStringLiteral("no-such-opener")) : this->opener(opener);
    QtDocumentOutput output(*m_paths, program);
    QList<bool> answers;
    const Result<SharedDocument> shared =
        output.share(QByteArray("%PDF"), QStringLiteral("receipt_RCP002.pdf"), [&answers](bool taken) { answers << taken; });
    QVERIFY2(shared, qPrintable(shared.error()));
    QVERIFY(answers.isEmpty());
    QCOMPARE(shared.value().shownPath, QStringLiteral("Documents/receipts/receipt_RCP002.pdf"));
    QCOMPARE(readTextFile(shared.value().path), QStringLiteral("%PDF"));
    // Every row ends in false: exit 3, death by signal and a program that could not be started.
    QTRY_COMPARE(answers, QList<bool>{false});
    // Told once.
    QTest::qWait(50);
    QCOMPARE(answers, QList<bool>{false});
    // The script logs one line for its single argument; a missing program never logs.
    QCOMPARE(opened().size(), opener.isEmpty() ? 0 : 1);
}

// A home whose path a shell would split or run: the opener gets it whole, as one argument.
void TestQtDocumentOutput::theFileReachesTheOpenerAsOneArgument()
{
    // A home path with a quote, a semicolon, command substitutions and a glob; any shell that
    // split or ran it would create the files checked for below.
    const QString home = QDir(m_dir->path()).filePath(QStringLiteral("Asha's home; $(touch ran) `touch ran2` *"));
    QVERIFY(QDir().mkpath(home));
    const TestAppPaths paths(home);
    QtDocumentOutput output(paths, opener());
    bool taken = false;
    const Result<SharedDocument> shared =
        output.share(QByteArray("%PDF"), QStringLiteral("receipt_RCP003.pdf"), [&taken](bool took) { taken = took; });
    QVERIFY2(shared, qPrintable(shared.error()));
    QTRY_VERIFY(taken);
    QCOMPARE(opened(), QStringList{shared.value().path});
    QVERIFY(!QFileInfo::exists(QDir(m_bin->path()).filePath(QStringLiteral("ran"))));
    QVERIFY(!QFileInfo::exists(QDir(m_bin->path()).filePath(QStringLiteral("ran2"))));
    // The extra parentheses stop the macro from splitting the braced list at its comma. Only the
    // script and its log may be in bin.
    QCOMPARE(folderEntries(m_bin->path()), (QStringList{QStringLiteral("opened.log"), QStringLiteral("opener")}));
}

// An opener waits for its viewer on some desktops; the program may end first.
void TestQtDocumentOutput::anOpenerStillRunningWhenTheOutputGoesTellsNothing()
{
    // The output is destroyed while its opener is still sleeping; the callback must not run after
    // that.
    bool answered = false;
    {
        QtDocumentOutput output(*m_paths, opener(QStringLiteral("sleep 30")));
        QVERIFY(output.share(QByteArray("%PDF"), QStringLiteral("receipt_RCP004.pdf"), [&answered](bool) { answered = true; }));
        // Waiting for the log line proves the opener has started before the output goes.
        QTRY_COMPARE(opened().size(), 1);
    }
    QCoreApplication::processEvents();
    QVERIFY(!answered);
}

void TestQtDocumentOutput::aReceiptThatCannotBeSavedNamesWhereAndWhy_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("a full disk") << true;
    QTest::newRow("a receipts folder that refuses files") << false;
}

void TestQtDocumentOutput::aReceiptThatCannotBeSavedNamesWhereAndWhy()
{
    // In both rows the receipts folder exists first, so the failure comes from writing the file,
    // not from making the folder.
    QFETCH(bool, fullDisk);
    QtDocumentOutput output(*m_paths, opener());
    QVERIFY(QDir().mkpath(output.folder()));
    std::optional<SmallDisk> disk;
    std::optional<UnwritableFolder> unwritable;
    QString reason;
    if (fullDisk) {
        // A small disk of 256 KiB mounted over the receipts folder; the test is skipped where it
        // cannot be mounted.
        disk.emplace(output.folder(), 256 * 1024);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->reason()));
        QVERIFY(disk->fill());
        disk->makeRoom();
        // Room for a little, not for the receipt.
        QVERIFY(writeWholeFile(QDir(output.folder()).filePath(QStringLiteral("filler")), QByteArray(200 * 1024, 'x')) ==
                std::nullopt);
        // The system's own text for a full disk, which the error must contain.
        reason = qt_error_string(ENOSPC);
    } else {
        unwritable.emplace(output.folder());
        if (!unwritable->isSet())
            QSKIP(qPrintable(unwritable->reason()));
        // The unwritable folder supplies the text the system gives when it refuses a file there.
        reason = unwritable->refusalText();
    }
    bool answered = false;
    // A 100 KiB receipt, larger than the room the filler leaves.
    const Result<SharedDocument> shared = output.share(QByteArray(100 * 1024, '%'), QStringLiteral("receipt_RCP005.pdf"),
                                                       [&answered](bool) { answered = true; });
    QVERIFY(!shared);
    // The error names the path as the user knows it, then a colon and the reason.
    QVERIFY2(shared.error().startsWith(
                 QStringLiteral("The PDF could not be saved to Documents/receipts/receipt_RCP005.pdf: ")),
             qPrintable(shared.error()));
    QVERIFY2(shared.error().contains(reason, Qt::CaseInsensitive), qPrintable(shared.error()));
    // No partial receipt is left under the final name.
    QVERIFY(!QFileInfo::exists(QDir(output.folder()).filePath(QStringLiteral("receipt_RCP005.pdf"))));
    QCoreApplication::processEvents();
    QVERIFY(!answered);
    // A failed save never starts the opener.
    QVERIFY(opened().isEmpty());
}

namespace {

// The system refuses to let this process write files beyond `bytes`, as a full disk refuses
// every write: a real failure with the system's own reason ("File too large").
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The signal is ignored first, so a write past the limit fails with EFBIG instead of
        // killing the test process.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        // Only the soft limit is lowered; m_set stays false if the system refuses the change, and
        // tests check it before relying on the limit.
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit is restored first and the old signal handler after, the reverse of setting up.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

// The system's text for "File too large", which writes past the limit fail with.
const QString kTooLarge = qt_error_string(EFBIG);

}  // namespace

void TestQtDocumentOutput::failedWritesKeepTheOldFileAndNameTheReason()
{
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("report.xlsx"));
    // writeWholeFile gives std::nullopt on success and the reason text on failure.
    QCOMPARE(writeWholeFile(path, QByteArray("an older report")), std::nullopt);
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        // 100000 bytes overrun the 4096-byte limit during the write itself.
        QCOMPARE(writeWholeFile(path, QByteArray(100000, 'x')), std::optional<QString>(kTooLarge));
        // Smaller than Qt's write buffer: refused at the flush, which must not pass for success.
        QCOMPARE(writeWholeFile(path, QByteArray(8192, 'x')), std::optional<QString>(kTooLarge));
        // A small write fits under the limit and replaces the file.
        QCOMPARE(writeWholeFile(path, QByteArray("fits")), std::nullopt);
    }
    // The failed writes kept the old content until the one that fit replaced it.
    QCOMPARE(readTextFile(path), QStringLiteral("fits"));
    // No temporary file remains beside the report after any of the writes.
    QCOMPARE(folderEntries(m_dir->path()), QStringList{QStringLiteral("report.xlsx")});
}

void TestQtDocumentOutput::printToAFileThatCannotBeWrittenIsAFailure()
{
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("printed.pdf"));
    const auto paint = [](QPainter& painter, const QRectF& pagePt) {
        // Enough ink that the file passes the limit.
        for (int i = 0; i < 400; ++i)
            painter.drawText(QPointF(10, 10 + i % 700), QStringLiteral("Receipt line %1 of the printed page").arg(i));
        painter.drawRect(pagePt.adjusted(1, 1, -1, -1));
    };
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                             QPageLayout::Point);
    {
        FileSizeLimit limit(1024);
        QVERIFY(limit.isSet());
        const Result<bool> printed = QtDocumentOutput::printToFile(paint, layout, path);
        QVERIFY(!printed);
        // printToFile names the path exactly as it was given, followed by the reason.
        QCOMPARE(printed.error(), QStringLiteral("The PDF could not be saved to %1: %2").arg(path, kTooLarge));
    }
    // No PDF without its end is left behind.
    QVERIFY(!QFile::exists(path));
    // Without the limit the same print succeeds and reports true.
    const Result<bool> printed = QtDocumentOutput::printToFile(paint, layout, path);
    QVERIFY2(printed, qPrintable(printed.error()));
    QVERIFY(printed.value());
    const QByteArray written = readTextFile(path).toLatin1();
    QVERIFY(written.startsWith("%PDF"));
    // A trailing %%EOF shows the PDF was written to its end.
    QVERIFY(written.trimmed().endsWith("%%EOF"));
}

// A name without ".pdf" gets it added; an empty name or one leaving the folder offers no file, and
// the printer keeps whatever output name it had.
void TestQtDocumentOutput::aPrintToFileStartsInDocumentsUnderTheDocumentsName_data()
{
    QTest::addColumn<QString>("docName");
    QTest::addColumn<QString>("file");  // in Documents; empty: none offered

    QTest::newRow("a receipt") << "receipt_RCP013.pdf" << "receipt_RCP013.pdf";
    QTest::newRow("a payroll slip") << "Payroll_Test Staff_March_2025.pdf" << "Payroll_Test Staff_March_2025.pdf";
    QTest::newRow("a name without its suffix") << "Payslip_Asha Rao_March_2025" << "Payslip_Asha Rao_March_2025.pdf";
    QTest::newRow("no name") << "" << "";
    QTest::newRow("a name that leaves the folder") << "../receipt.pdf" << "";
}

void TestQtDocumentOutput::aPrintToFileStartsInDocumentsUnderTheDocumentsName()
{
    QFETCH(QString, docName);
    QFETCH(QString, file);
    QtDocumentOutput output(*m_paths, opener());
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                             QPageLayout::Point);
    QPrinter printer(QPrinter::HighResolution);
    // The printer's own output name before setup, expected to survive when no file is offered.
    const QString before = printer.outputFileName();
    output.setUpPrinter(printer, layout, docName);

    const QString expected = file.isEmpty() ? before : QDir(m_paths->documentsDir()).filePath(file);
    QCOMPARE(printer.outputFileName(), expected);
    // printFilePath gives the same path that setUpPrinter offers, or an empty string when none is
    // offered.
    QCOMPARE(output.printFilePath(docName), file.isEmpty() ? QString() : expected);
    if (!docName.isEmpty())
        QCOMPARE(printer.docName(), docName);
    // The layout is applied whether or not a file is offered.
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(20, 20, 20, 20));
}

void TestQtDocumentOutput::aPrintToFileOnAHomeWithoutDocumentsIsWritten_data()
{
    QTest::addColumn<QString>("docName");
    QTest::addColumn<bool>("documentsIsAFile");
    QTest::addColumn<QString>("folder");  // below the home, where the file is offered

    // With Documents missing, the file is still offered there; when Documents is a plain file, it
    // is offered directly in the home.
    QTest::newRow("a payroll slip, no Documents") << "Payroll_Test Staff_March_2025.pdf" << false << "Documents";
    QTest::newRow("a salary slip, no Documents") << "Payslip_Asha Rao_March 2025.pdf" << false << "Documents";
    QTest::newRow("Documents is a file") << "Payroll_Test Staff_March_2025.pdf" << true << "";
}

// On a fresh home the slips offered Documents/<name>, and the print to file was refused: "is
// not writable" in the dialog, "No such file or directory" from the writer.
void TestQtDocumentOutput::aPrintToFileOnAHomeWithoutDocumentsIsWritten()
{
    QFETCH(QString, docName);
    QFETCH(bool, documentsIsAFile);
    QFETCH(QString, folder);
    // A fresh home has no Documents folder to begin with.
    QVERIFY(!QFileInfo::exists(m_paths->documentsDir()));
    if (documentsIsAFile)
        QCOMPARE(writeWholeFile(m_paths->documentsDir(), QByteArray("not a folder")), std::nullopt);
    QtDocumentOutput output(*m_paths, opener());
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                             QPageLayout::Point);
    QPrinter printer(QPrinter::HighResolution);
    output.setUpPrinter(printer, layout, docName);

    const QDir home(m_dir->path());
    const QString offered = folder.isEmpty() ? home.filePath(docName) : QDir(home.filePath(folder)).filePath(docName);
    QCOMPARE(printer.outputFileName(), offered);
    // What the dialog checks before it prints to the file, and the print itself.
    QVERIFY(QFileInfo(QFileInfo(offered).absolutePath()).isWritable());
    const Result<bool> printed = QtDocumentOutput::printToFile(
        [](QPainter& painter, const QRectF&) { painter.drawText(QPointF(20, 40), QStringLiteral("Payroll of Asha Rao")); },
        layout, printer.outputFileName());
    QVERIFY2(printed && printed.value(), qPrintable(printed ? QString() : printed.error()));
    QVERIFY(hasTextLine(pdfText(offered), "Payroll of Asha Rao"));
    // A Documents that was a file is left as a file.
    QCOMPARE(QFileInfo(m_paths->documentsDir()).isFile(), documentsIsAFile);
}

namespace {

// Chooses "Print to File (PDF)" in the print dialog once it is up, and accepts it; tells what
// its file field offered.
void printToFileWhenTheDialogOpens(QString* offered)
{
    // The zero-delay timer fires inside the dialog's modal loop, because print blocks while the
    // dialog runs.
    QTimer::singleShot(0, [offered] {
        QPrintDialog* dialog = nullptr;
        // The last visible QPrintDialog among the top-level widgets is the one to answer.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QPrintDialog*>(widget); found && found->isVisible())
                dialog = found;
        }
        if (!dialog) {
            qWarning("no print dialog");
            return;
        }
        // Qt's own dialog: its printer list ends with the print to file.
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        // Rejecting makes print return instead of waiting forever for a dialog nobody answers.
        if (!printers || !file) {
            qWarning("the print dialog has no printer list or file field");
            dialog->reject();
            return;
        }
        // Selecting the print-to-file entry makes the file field show the offered path, which is
        // read right after.
        printers->setCurrentIndex(printers->count() - 1);
        *offered = file->text();
        // Accepting starts the print to that file.
        dialog->accept();
    });
}

}  // namespace

// Every print to file went to "print.pdf" in the home folder, each one replacing the last.
void TestQtDocumentOutput::thePrintDialogWritesEachDocumentUnderItsOwnName()
{
    QtDocumentOutput output(*m_paths, opener());
    // Margins in points, passed through to the printer layout.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(56.69, 56.69, 56.69, 56.69),
                             QPageLayout::Point);
    // Makes a painter callback that draws only the given text, so each PDF can be told apart by
    // its text.
    const auto page = [](const QString& text) {
        return [text](QPainter& painter, const QRectF&) { painter.drawText(QPointF(20, 40), text); };
    };
    const QDir documents(m_paths->documentsDir());
    // Documents exists before the first print, so the offered paths are inside it.
    QVERIFY(documents.mkpath(QStringLiteral(".")));

    QString offered;
    // Each timer fires once, so the dialog handler is armed again before every print.
    printToFileWhenTheDialogOpens(&offered);
    const Result<bool> first = output.print(page(QStringLiteral("Receipt RCP013")), layout,
                                            QStringLiteral("receipt_RCP013.pdf"));
    QVERIFY2(first && first.value(), qPrintable(first ? QString() : first.error()));
    QCOMPARE(offered, documents.filePath(QStringLiteral("receipt_RCP013.pdf")));

    printToFileWhenTheDialogOpens(&offered);
    const Result<bool> second = output.print(page(QStringLiteral("Payroll of Asha Rao")), layout,
                                             QStringLiteral("Payroll_Test Staff_March_2025.pdf"));
    QVERIFY2(second && second.value(), qPrintable(second ? QString() : second.error()));
    QCOMPARE(offered, documents.filePath(QStringLiteral("Payroll_Test Staff_March_2025.pdf")));

    // Both are there, each with its own page.
    QCOMPARE(folderEntries(documents.path()),
             (QStringList{QStringLiteral("Payroll_Test Staff_March_2025.pdf"), QStringLiteral("receipt_RCP013.pdf")}));
    QVERIFY(hasTextLine(pdfText(documents.filePath(QStringLiteral("receipt_RCP013.pdf"))), "Receipt RCP013"));
    const QString payroll = pdfText(documents.filePath(QStringLiteral("Payroll_Test Staff_March_2025.pdf")));
    QVERIFY2(hasTextLine(payroll, "Payroll of Asha Rao"), qPrintable(payroll));
    // Printing never hands a file to the opener.
    QVERIFY(opened().isEmpty());

    // The print tells where the file went, as the user knows it.
    printToFileWhenTheDialogOpens(&offered);
    const Result<PrintedDocument> third = output.printDocument(page(QStringLiteral("Payslip of Asha Rao")), layout,
                                                               QStringLiteral("Payslip_Asha Rao_March_2025.pdf"));
    // printDocument also reports whether the dialog was accepted and, for a print to file, where
    // the file went.
    QVERIFY2(third && third.value().accepted && third.value().file, qPrintable(third ? QString() : third.error()));
    QCOMPARE(third.value().file->path, documents.filePath(QStringLiteral("Payslip_Asha Rao_March_2025.pdf")));
    // The shown path is Documents' folder name plus the file name, in the platform's separators.
    QCOMPARE(third.value().file->shownPath,
             QDir::toNativeSeparators(documents.dirName() + QStringLiteral("/Payslip_Asha Rao_March_2025.pdf")));
    QVERIFY(hasTextLine(pdfText(third.value().file->path), "Payslip of Asha Rao"));
}

// QTEST_MAIN creates the QApplication that the print dialog and painting need.
QTEST_MAIN(TestQtDocumentOutput)
#include "tst_qt_document_output.moc"
