#pragma once

#include "core/platform/document_output.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPrinter;

namespace tessivo {

class AppPaths;

// The desktop's side of documents: a shared PDF is written to the "receipts" folder of the
// user's Documents and opened with the desktop's viewer; printing goes through the system's
// print dialog.
class QtDocumentOutput final : public DocumentOutput {
public:
    // Opens a file in the program the desktop has for it; false when none took it.
    using Opener = std::function<bool(const QUrl& url)>;

    explicit QtDocumentOutput(const AppPaths& paths, Opener opener = defaultOpener());

    // The window the print dialog is shown over; the main window is made after the services.
    void setParentWidget(QWidget* parent) { m_parent = parent; }
    // Documents/receipts, where shared documents are written.
    QString folder() const;

    // The file is replaced whole or not at all; a name with a separator or ".." is refused.
    Result<SharedDocument> share(const QByteArray& pdf, const QString& fileName) override;
    Result<bool> print(const PaintPage& paint, const QPageLayout& layout, const QString& docName) override;

    // The printer as the print dialog is handed it: the document's layout and name, and a
    // print to file that starts in printFolder() under the document's own name (".pdf" added
    // when it lacks it), so that no print replaces another's file. A machine with a printer
    // keeps that printer chosen.
    void setUpPrinter(QPrinter& printer, const QPageLayout& layout, const QString& docName) const;
    // Documents, made when missing as the receipts' folder is, so that a print to file on a
    // fresh home is not refused; where it cannot be made, the home folder above it.
    QString printFolder() const;
    // <printFolder()>/<docName>, or empty for a name that is not a plain file name.
    QString printFilePath(const QString& docName) const;

    static Opener defaultOpener();
    // The print to a file that the print dialog chose: written whole or not at all, so that
    // a full disk is told and leaves no PDF without its end.
    static Result<bool> printToFile(const PaintPage& paint, const QPageLayout& layout, const QString& path);

private:
    const AppPaths& m_paths;
    Opener m_opener;
    QPointer<QWidget> m_parent;
};

}  // namespace tessivo
