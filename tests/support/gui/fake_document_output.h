#pragma once

#include "core/platform/document_output.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace tessivo::test {

// Takes documents as the desktop would, into a temporary folder of its own: every share
// is recorded and written there (whole, as the program writes it, so a folder made
// unwritable refuses it for real) and a viewer takes it on the next pass of the event loop;
// a print paints the page into a PDF file through a painter scaled as a 1200 dpi printer's,
// so what reached "paper" can be read back; on demand a print is a print to a file, written under
// the document's name and shown to the user as Documents/<name>. Shares and prints fail, no viewer takes the
// shares, or prints are cancelled, on demand.
class FakeDocumentOutput final : public DocumentOutput {
public:
    struct Share {
        QString fileName;
        QByteArray pdf;
        QString path;  // empty for a share that was made to fail
    };
    struct Print {
        QString docName;
        QString path;  // empty for a cancelled or failed print
        QPageLayout layout;
    };

    FakeDocumentOutput();

    void failShares(std::optional<QString> error) { m_shareError = std::move(error); }
    void failPrints(std::optional<QString> error) { m_printError = std::move(error); }
    void cancelPrints(bool cancel) { m_cancelPrints = cancel; }
    // Prints go to a file, as when "Print to File (PDF)" is chosen in the print dialog.
    void printToFiles(bool toFiles) { m_printToFiles = toFiles; }
    // Shares are saved but no viewer takes them.
    void noViewer(bool none) { m_noViewer = none; }
    // How many shares the viewer has answered so far.
    int answers() const { return m_answers; }

    const QList<Share>& shares() const { return m_shares; }
    const QList<Print>& prints() const { return m_prints; }
    // The file of the last share or print that made one, or an empty text.
    QString lastFile() const;
    QString folder() const { return m_dir.path(); }
    // Where shares are saved, apart from the prints, so that a test can make it refuse them.
    QString sharesFolder() const;

    // Saved in its own folder, shown to the user as Documents/receipts/<name>.
    Result<SharedDocument> share(const QByteArray& pdf, const QString& fileName, Taken taken) override;
    Result<bool> print(const PaintPage& paint, const QPageLayout& layout, const QString& docName) override;
    Result<PrintedDocument> printDocument(const PaintPage& paint, const QPageLayout& layout,
                                          const QString& docName) override;

private:
    QTemporaryDir m_dir;
    std::optional<QString> m_shareError;
    std::optional<QString> m_printError;
    bool m_cancelPrints = false;
    bool m_printToFiles = false;
    bool m_noViewer = false;
    QList<Share> m_shares;
    QList<Print> m_prints;
    QString m_lastFile;
    int m_printCount = 0;
    int m_answers = 0;
    // The context of the viewer's answers not yet told.
    QObject m_answering;
};

}  // namespace tessivo::test
