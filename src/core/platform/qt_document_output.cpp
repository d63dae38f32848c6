/*
 * Writes shared PDFs into Documents/receipts and hands them to a viewer, and prints pages through
 * the system's print dialog. share checks the name, makes the folder, writes the file whole, then
 * calls open. open delivers its answer through a call queued on m_running, so `taken` runs from
 * the event loop after share has returned. Opener processes are children of m_running, and the
 * destructor stops any still running. printDocument either writes a chosen PDF file itself through
 * paintedPdf and writeWholeFile, or paints straight into the printer scaled from points.
 */
#include "core/platform/qt_document_output.h"

#include "core/platform/app_paths.h"
#include "core/platform/qt_pdf_bytes.h"
#include "core/platform/whole_file.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QUrl>

#include <memory>

namespace tessivo {

namespace {

// A name from data must stay a plain name inside its folder.
bool plainFileName(const QString& name)
{
    // Any "..", not only a whole parent step, is refused: "receipt..pdf" fails as well as
    // "../x.pdf".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QStringLiteral(".."));
}

}  // namespace

QtDocumentOutput::QtDocumentOutput(const AppPaths& paths, QString opener)
    : m_paths(paths), m_opener(std::move(opener))
{
}

QtDocumentOutput::~QtDocumentOutput()
{
    // An opener that still waits on its viewer is let go without an answer; the viewer, a
    // program of its own, stays open.
    for (QProcess* process : m_running.findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        // Disconnected before the kill, so the finished signal the kill causes never reaches
        // `answer`.
        process->disconnect();
        process->kill();
        // Waits at most one second; the process object then goes with m_running, its parent.
        process->waitForFinished(1000);
    }
}

QString QtDocumentOutput::defaultOpener()
{
#if defined(Q_OS_LINUX)
    // The desktop service counts the opener's start as a viewer's answer; its exit status is
    // the answer.
    return QStringLiteral("xdg-open");
#else
    return {};
#endif
}

void QtDocumentOutput::open(const QString& path, Taken taken)
{
    // Told once, and always from the event loop: a start that fails may report inside start().
    QObject* context = &m_running;
    // Shared by every copy of `answer`, so of the finished and errorOccurred handlers only the
    // first tells `taken`.
    auto answered = std::make_shared<bool>(false);
    const auto answer = [context, answered, taken = std::move(taken)](bool took) {
        if (*answered)
            return;
        *answered = true;
        // `taken` never runs inside open() or share(), and the call is dropped once m_running is
        // gone.
        QMetaObject::invokeMethod(
            context, [taken, took] {
                // An empty `taken` is allowed; the answer is then dropped.
                if (taken)
                    taken(took);
            },
            Qt::QueuedConnection);
    };
    if (m_opener.isEmpty()) {
        // With no opener, the service's own return value is the answer, still delivered through
        // the queue.
        answer(QDesktopServices::openUrl(QUrl::fromLocalFile(path)));
        return;
    }
    // Parented to m_running so the destructor finds it among the direct children.
    auto* process = new QProcess(&m_running);
    process->setProgram(m_opener);
    process->setArguments({path});
    // The viewer's chatter is not the program's; the opener's reasons reach the console.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, &m_running,
                     [process, answer](int exitCode, QProcess::ExitStatus status) {
                         // A crash or any nonzero exit status both count as no program having
                         // taken the file.
                         answer(status == QProcess::NormalExit && exitCode == 0);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, &m_running, [process, answer](QProcess::ProcessError error) {
        // A process that did start is followed by finished, which answers; only a failed start
        // gets no finished.
        if (error != QProcess::FailedToStart)
            return;
        answer(false);
        process->deleteLater();
    });
    // start() may emit errorOccurred before it returns; `answer` still defers the call to the
    // event loop.
    process->start();
}

QString QtDocumentOutput::folder() const
{
    // Not created here; share() makes it when it writes.
    return QDir(m_paths.documentsDir()).filePath(QStringLiteral("receipts"));
}

Result<SharedDocument> QtDocumentOutput::share(const QByteArray& pdf, const QString& fileName, Taken taken)
{
    using Shared = Result<SharedDocument>;
    // The name is checked before any folder is made.
    if (!plainFileName(fileName))
        return Shared::failure(QStringLiteral("Invalid document file name: ") + fileName);
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return Shared::failure(QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(dir));
    SharedDocument shared;
    shared.path = QDir(dir).filePath(fileName);
    // Worked out before the write so a failure message can name the file as the user knows it.
    shared.shownPath = shownPathOf(shared.path);
    if (const auto error = writeWholeFile(shared.path, pdf))
        return Shared::failure(notSavedText(shared.shownPath, *error));
    // The viewer is started only once the whole file is in place.
    open(shared.path, std::move(taken));
    return Shared::ok(shared);
}

QString QtDocumentOutput::shownPathOf(const QString& path) const
{
    // Both paths are made absolute and cleaned, so forms like "Documents/./receipts" still compare
    // equal.
    const QString documents = QDir::cleanPath(QFileInfo(m_paths.documentsDir()).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added '/' keeps "/home/u/Documents2/x.pdf" from passing as lying below
    // "/home/u/Documents".
    if (!file.startsWith(documents + QLatin1Char('/')))
        return QDir::toNativeSeparators(file);
    // For "/home/u/Documents/receipts/r.pdf" this is "/home/u", which gives
    // "Documents/receipts/r.pdf".
    const QDir above = QFileInfo(documents).absoluteDir();
    return QDir::toNativeSeparators(above.relativeFilePath(file));
}

Result<bool> QtDocumentOutput::printToFile(const PaintPage& paint, const QPageLayout& layout, const QString& path)
{
    // The whole PDF is built in memory first, so a painting failure writes nothing.
    const Result<QByteArray> bytes = paintedPdf(paint, layout);
    if (!bytes)
        return Result<bool>::failure(bytes.error());
    if (const auto error = writeWholeFile(path, bytes.value()))
        return Result<bool>::failure(notSavedText(QDir::toNativeSeparators(path), *error));
    return Result<bool>::ok(true);
}

QString QtDocumentOutput::printFilePath(const QString& docName) const
{
    if (!plainFileName(docName))
        return {};
    // "Report.PDF" is kept as it is; "Report" becomes "Report.pdf".
    const QString fileName = docName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                                 ? docName
                                 : docName + QStringLiteral(".pdf");
    return QDir(printFolder()).filePath(fileName);
}

QString QtDocumentOutput::printFolder() const
{
    const QString documents = m_paths.documentsDir();
    // mkpath also succeeds when the folder already exists.
    if (QDir().mkpath(documents))
        return documents;
    // The folder above Documents, taken from the path alone, without checking that it exists.
    return QFileInfo(documents).absolutePath();
}

void QtDocumentOutput::setUpPrinter(QPrinter& printer, const QPageLayout& layout, const QString& docName) const
{
    if (!docName.isEmpty())
        printer.setDocName(docName);
    // An empty or unplain name leaves the printer's own output file name untouched.
    const QString path = printFilePath(docName);
    if (!path.isEmpty()) {
        // The dialog offers the printer's file name for a print to file; naming a PDF file
        // turns the printer into a PDF writer, so a machine with a printer is turned back.
        const bool toPrinter = printer.outputFormat() == QPrinter::NativeFormat;
        printer.setOutputFileName(path);
        if (toPrinter)
            printer.setOutputFormat(QPrinter::NativeFormat);
    }
    // Set before the dialog so it shows the document's page; it is set again after the dialog.
    printer.setPageLayout(layout);
}

Result<bool> QtDocumentOutput::print(const PaintPage& paint, const QPageLayout& layout, const QString& docName)
{
    return acceptedOf(printDocument(paint, layout, docName));
}

Result<PrintedDocument> QtDocumentOutput::printDocument(const PaintPage& paint, const QPageLayout& layout,
                                                        const QString& docName)
{
    using Printed = Result<PrintedDocument>;
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, layout, docName);
    QPrintDialog dialog(&printer, m_parent);
    // A cancel is no failure: accepted false and no file.
    if (dialog.exec() != QDialog::Accepted)
        return Printed::ok(PrintedDocument{false, std::nullopt});
    // The document is made for its own page, whatever paper the dialog offered.
    printer.setPageLayout(layout);
    // A PDF print to file is written by this code rather than by the printer, and the result
    // carries its path and shown form.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString path = printer.outputFileName();
        const Result<bool> written = printToFile(paint, layout, path);
        if (!written)
            return Printed::failure(written.error());
        return Printed::ok(PrintedDocument{true, SharedDocument{path, shownPathOf(path)}});
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return Printed::failure(QStringLiteral("The printer could not be started"));
    // The page is painted in points; at 1200 dpi the scale is 1200/72 ≈ 16.67, so a 595-point A4
    // width covers about 9917 device pixels.
    const qreal scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    // The same point-sized rectangle paintedPdf uses, so one paint function serves both outputs.
    paint(painter, QRectF(QPointF(0, 0), printer.pageLayout().paintRect(QPageLayout::Point).size()));
    if (!painter.end())
        return Printed::failure(QStringLiteral("The page could not be printed"));
    return Printed::ok(PrintedDocument{true, std::nullopt});
}

}  // namespace tessivo
