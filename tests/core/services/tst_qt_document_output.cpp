#include "core/platform/qt_document_output.h"
#include "support/db_dump.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tessivo;
using namespace tessivo::test;

// The desktop's side of a shared document: written whole into Documents/receipts, then
// handed to the desktop's viewer.
class TestQtDocumentOutput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void shareWritesTheFileAndOpensIt();
    void shareReplacesAFileOfTheSameName();
    void shareRefusesANameThatLeavesTheFolder_data();
    void shareRefusesANameThatLeavesTheFolder();
    void aViewerThatDoesNotOpenIsAFailure();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestAppPaths> m_paths;
    QList<QUrl> m_opened;
    bool m_opens = true;
    QtDocumentOutput::Opener opener()
    {
        return [this](const QUrl& url) {
            m_opened << url;
            return m_opens;
        };
    }
};

void TestQtDocumentOutput::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_paths = std::make_unique<TestAppPaths>(m_dir->path());
    m_opened.clear();
    m_opens = true;
}

void TestQtDocumentOutput::shareWritesTheFileAndOpensIt()
{
    QtDocumentOutput output(*m_paths, opener());
    const QByteArray pdf("%PDF-1.4 receipt");
    const Result<QString> shared = output.share(pdf, QStringLiteral("receipt_RCP012_CAT4.pdf"));
    QVERIFY2(shared, qPrintable(shared.error()));
    const QString expected = QDir(m_paths->documentsDir()).filePath(QStringLiteral("receipts/receipt_RCP012_CAT4.pdf"));
    QCOMPARE(shared.value(), expected);
    QCOMPARE(readTextFile(expected).toUtf8(), pdf);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(expected)});
    // Nothing half-written is left beside it.
    QCOMPARE(folderEntries(output.folder()), QStringList{QStringLiteral("receipt_RCP012_CAT4.pdf")});
}

void TestQtDocumentOutput::shareReplacesAFileOfTheSameName()
{
    QtDocumentOutput output(*m_paths, opener());
    QVERIFY(output.share(QByteArray("first, and longer than the second"), QStringLiteral("receipt_RCP001.pdf")));
    const Result<QString> second = output.share(QByteArray("second"), QStringLiteral("receipt_RCP001.pdf"));
    QVERIFY(second);
    QCOMPARE(readTextFile(second.value()), QStringLiteral("second"));
    QCOMPARE(m_opened.size(), 2);
}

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
    const Result<QString> shared = output.share(QByteArray("%PDF"), fileName);
    QVERIFY(!shared);
    QVERIFY(shared.error().contains(QStringLiteral("file name")));
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(folderEntries(m_paths->documentsDir()), QStringList());
}

void TestQtDocumentOutput::aViewerThatDoesNotOpenIsAFailure()
{
    m_opens = false;
    QtDocumentOutput output(*m_paths, opener());
    const Result<QString> shared = output.share(QByteArray("%PDF"), QStringLiteral("receipt_RCP002.pdf"));
    QVERIFY(!shared);
    QVERIFY(shared.error().contains(QStringLiteral("receipt_RCP002.pdf")));
    QCOMPARE(m_opened.size(), 1);
}

QTEST_MAIN(TestQtDocumentOutput)
#include "tst_qt_document_output.moc"
