#include "core/platform/qt_document_output.h"

#include "core/platform/app_paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace tessivo {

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

Result<QString> QtDocumentOutput::share(const QByteArray& pdf, const QString& fileName)
{
    // The name comes from data: it must stay a plain name inside the folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName.contains(QStringLiteral("..")))
        return Result<QString>::failure(QStringLiteral("Invalid document file name: ") + fileName);
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return Result<QString>::failure(QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(dir));
    const QString path = QDir(dir).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result<QString>::failure(file.errorString());
    if (file.write(pdf) != pdf.size() || !file.commit())
        return Result<QString>::failure(file.errorString());
    if (!m_opener || !m_opener(QUrl::fromLocalFile(path)))
        return Result<QString>::failure(QStringLiteral("No program opened ") + QDir::toNativeSeparators(path));
    return Result<QString>::ok(path);
}

Result<bool> QtDocumentOutput::print(const PaintPage& paint, const QPageLayout& layout, const QString& docName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    if (!docName.isEmpty())
        printer.setDocName(docName);
    QPrintDialog dialog(&printer, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return Result<bool>::ok(false);
    // The document is made for its own page, whatever paper the dialog offered.
    printer.setPageLayout(layout);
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
