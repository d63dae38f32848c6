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

namespace tessivo {

namespace {

// A name from data must stay a plain name inside its folder.
bool plainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QStringLiteral(".."));
}

}  // namespace

QtDocumentOutput::QtDocumentOutput(const AppPaths& paths, Opener opener)
    : m_paths(paths), m_opener(std::move(opener))
{
}

QtDocumentOutput::Opener QtDocumentOutput::defaultOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString QtDocumentOutput::folder() const
{
    return QDir(m_paths.documentsDir()).filePath(QStringLiteral("receipts"));
}

Result<SharedDocument> QtDocumentOutput::share(const QByteArray& pdf, const QString& fileName)
{
    using Shared = Result<SharedDocument>;
    if (!plainFileName(fileName))
        return Shared::failure(QStringLiteral("Invalid document file name: ") + fileName);
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return Shared::failure(QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(dir));
    SharedDocument shared;
    shared.path = QDir(dir).filePath(fileName);
    if (const auto error = writeWholeFile(shared.path, pdf))
        return Shared::failure(*error);
    const QDir above = QFileInfo(m_paths.documentsDir()).absoluteDir();
    shared.shownPath = QDir::toNativeSeparators(above.relativeFilePath(shared.path));
    shared.opened = m_opener && m_opener(QUrl::fromLocalFile(shared.path));
    return Shared::ok(shared);
}

Result<bool> QtDocumentOutput::printToFile(const PaintPage& paint, const QPageLayout& layout, const QString& path)
{
    const Result<QByteArray> bytes = paintedPdf(paint, layout);
    if (!bytes)
        return Result<bool>::failure(bytes.error());
    if (const auto error = writeWholeFile(path, bytes.value()))
        return Result<bool>::failure(
            QStringLiteral("The PDF could not be saved to %1: %2").arg(QDir::toNativeSeparators(path), *error));
    return Result<bool>::ok(true);
}

QString QtDocumentOutput::printFilePath(const QString& docName) const
{
    if (!plainFileName(docName))
        return {};
    const QString fileName = docName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                                 ? docName
                                 : docName + QStringLiteral(".pdf");
    return QDir(printFolder()).filePath(fileName);
}

QString QtDocumentOutput::printFolder() const
{
    const QString documents = m_paths.documentsDir();
    if (QDir().mkpath(documents))
        return documents;
    return QFileInfo(documents).absolutePath();
}

void QtDocumentOutput::setUpPrinter(QPrinter& printer, const QPageLayout& layout, const QString& docName) const
{
    if (!docName.isEmpty())
        printer.setDocName(docName);
    const QString path = printFilePath(docName);
    if (!path.isEmpty()) {
        // The dialog offers the printer's file name for a print to file; naming a PDF file
        // turns the printer into a PDF writer, so a machine with a printer is turned back.
        const bool toPrinter = printer.outputFormat() == QPrinter::NativeFormat;
        printer.setOutputFileName(path);
        if (toPrinter)
            printer.setOutputFormat(QPrinter::NativeFormat);
    }
    printer.setPageLayout(layout);
}

Result<bool> QtDocumentOutput::print(const PaintPage& paint, const QPageLayout& layout, const QString& docName)
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, layout, docName);
    QPrintDialog dialog(&printer, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return Result<bool>::ok(false);
    // The document is made for its own page, whatever paper the dialog offered.
    printer.setPageLayout(layout);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return printToFile(paint, layout, printer.outputFileName());
    QPainter painter;
    if (!painter.begin(&printer))
        return Result<bool>::failure(QStringLiteral("The printer could not be started"));
    const qreal scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    paint(painter, QRectF(QPointF(0, 0), printer.pageLayout().paintRect(QPageLayout::Point).size()));
    if (!painter.end())
        return Result<bool>::failure(QStringLiteral("The page could not be printed"));
    return Result<bool>::ok(true);
}

}  // namespace tessivo
