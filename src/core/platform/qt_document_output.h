#pragma once

#include "core/platform/document_output.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QPrinter;

namespace tessivo {

class AppPaths;

// The desktop's side of documents: a shared PDF is written to the "receipts" folder of the
// user's Documents and opened with the desktop's viewer; printing goes through the system's
// print dialog.
class QtDocumentOutput final : public DocumentOutput {
public:
    // `opener`: the program that opens a saved file in the desktop's viewer, run with the
    // file's path as its one argument and never through a shell; its exit status 0 says a
    // program took the file, anything else (or no start at all) that none did. Empty: the
    // platform's own service.
    explicit QtDocumentOutput(const AppPaths& paths, QString opener = defaultOpener());
    ~QtDocumentOutput() override;
    QtDocumentOutput(const QtDocumentOutput&) = delete;
    QtDocumentOutput& operator=(const QtDocumentOutput&) = delete;

    // The desktop's opener on Linux ("xdg-open"); empty elsewhere.
    static QString defaultOpener();

    // The window the print dialog is shown over; the main window is made after the services.
    void setParentWidget(QWidget* parent) { m_parent = parent; }
    // Documents/receipts, where shared documents are written.
    QString folder() const;

    // The file is replaced whole or not at all; a name with a separator or ".." is refused.
    Result<SharedDocument> share(const QByteArray& pdf, const QString& fileName, Taken taken) override;
    Result<bool> print(const PaintPage& paint, const QPageLayout& layout, const QString& docName) override;
    Result<PrintedDocument> printDocument(const PaintPage& paint, const QPageLayout& layout,
                                          const QString& docName) override;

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

    // The print to a file that the print dialog chose: written whole or not at all, so that
    // a full disk is told and leaves no PDF without its end.
    static Result<bool> printToFile(const PaintPage& paint, const QPageLayout& layout, const QString& path);

private:
    // A file as the user knows it: from the folder above Documents when it lies below it
    // ("Documents/receipts/receipt_RCP013.pdf"), else its whole path.
    QString shownPathOf(const QString& path) const;
    // Runs the opener on `path` without waiting for it; its answer comes to `taken`.
    void open(const QString& path, Taken taken);

    const AppPaths& m_paths;
    QString m_opener;
    QPointer<QWidget> m_parent;
    // The openers still running, and the context of the answers not yet told: gone with this
    // object, so no answer reaches a caller after it.
    QObject m_running;
};

}  // namespace tessivo
