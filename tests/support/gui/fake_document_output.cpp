/*
 * Plays the output side for tests: shares go into a temporary receipts folder and prints are
 * rendered into PDF files there, with each attempt recorded in m_shares or m_prints, failed ones
 * with an empty path. Flags on the object choose the outcome: an error for shares or prints,
 * cancelled prints, prints named after the document, and no viewer to take a share. lastFile()
 * gives the last file written by either path.
 */
#include "support/gui/fake_document_output.h"

#include "core/platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

namespace tessivo::test {

FakeDocumentOutput::FakeDocumentOutput()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("receipts"));
}

QString FakeDocumentOutput::sharesFolder() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("receipts"));
}

QString FakeDocumentOutput::lastFile() const
{
    return m_lastFile;
}

Result<SharedDocument> FakeDocumentOutput::share(const QByteArray& pdf, const QString& fileName, Taken taken)
{
    // A set share error fails before anything is written, though the attempt is still recorded.
    if (m_shareError) {
        m_shares.append({fileName, pdf, QString()});
        return Result<SharedDocument>::failure(*m_shareError);
    }
    const QString path = QDir(sharesFolder()).filePath(fileName);
    const QString shownPath = QStringLiteral("Documents/receipts/") + fileName;
    // A failed write is reported with the shown Documents path, as the user would see it.
    if (const auto error = writeWholeFile(path, pdf)) {
        m_shares.append({fileName, pdf, QString()});
        return Result<SharedDocument>::failure(notSavedText(shownPath, *error));
    }
    m_shares.append({fileName, pdf, path});
    m_lastFile = path;
    // The single-shot timer answers only after share() has returned and the event loop runs; it is
    // tied to m_answering, so it is dropped along with that object. The answer is fixed now: true
    // unless no viewer was set.
    QTimer::singleShot(0, &m_answering, [this, taken = std::move(taken), took = !m_noViewer] {
        ++m_answers;
        if (taken)
            taken(took);
    });
    return Result<SharedDocument>::ok({path, shownPath});
}

Result<bool> FakeDocumentOutput::print(const PaintPage& paint, const QPageLayout& layout, const QString& docName)
{
    // print() reports only what acceptedOf makes of the full print result.
    return acceptedOf(printDocument(paint, layout, docName));
}

Result<PrintedDocument> FakeDocumentOutput::printDocument(const PaintPage& paint, const QPageLayout& layout,
                                                          const QString& docName)
{
    using Printed = Result<PrintedDocument>;
    if (m_printError) {
        m_prints.append({docName, QString(), layout});
        return Printed::failure(*m_printError);
    }
    if (m_cancelPrints) {
        m_prints.append({docName, QString(), layout});
        // A cancelled print succeeds but reports nothing printed and no file.
        return Printed::ok(PrintedDocument{false, std::nullopt});
    }
    // "Receipt" becomes "Receipt.pdf"; "Receipt.pdf" stays as it is.
    const QString fileName = docName.endsWith(QStringLiteral(".pdf")) ? docName : docName + QStringLiteral(".pdf");
    // Without file naming, prints are numbered printed_1.pdf, printed_2.pdf and so on, so no print
    // overwrites another.
    const QString path = m_printToFiles ? QDir(m_dir.path()).filePath(fileName)
                                        : QDir(m_dir.path()).filePath(QStringLiteral("printed_%1.pdf").arg(++m_printCount));
    {
        // The painter is ended inside this block, so the PDF is complete before its path is
        // recorded or handed back.
        constexpr int kPrinterDpi = 1200;
        QPdfWriter writer(path);
        writer.setResolution(kPrinterDpi);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer))
            return Printed::failure(QStringLiteral("The fake printer could not be started"));
        // Scaling by 1200/72 (about 16.7) lets paint work in points, matching the point-sized
        // rectangle it is given.
        painter.scale(kPrinterDpi / 72.0, kPrinterDpi / 72.0);
        paint(painter, QRectF(QPointF(0, 0), layout.paintRect(QPageLayout::Point).size()));
        painter.end();
    }
    m_prints.append({docName, path, layout});
    m_lastFile = path;
    if (!m_printToFiles)
        return Printed::ok(PrintedDocument{true, std::nullopt});
    // Only prints named after the document give back a file the caller can share.
    return Printed::ok(PrintedDocument{true, SharedDocument{path, QStringLiteral("Documents/") + fileName}});
}

}  // namespace tessivo::test
