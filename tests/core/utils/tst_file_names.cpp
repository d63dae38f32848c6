/*
 * Checks that file_names::safe turns arbitrary text into a usable file name by replacing each
 * unwanted character with an underscore. `keepBlanks` decides whether plain spaces survive.
 */
#include "core/utils/file_names.h"

#include <QTest>

using namespace tessivo;

class TestFileNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void safe_data();
    void safe();
};

void TestFileNames::safe_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepBlanks");
    QTest::addColumn<QString>("name");

    QTest::newRow("receipt number") << "RCP012_CAT4" << false << "RCP012_CAT4";
    // Each character is replaced on its own, so ".." becomes two underscores rather than being
    // dropped. In every row here the length stays the same.
    QTest::newRow("climbing out of the folder") << "../x" << false << "___x";
    QTest::newRow("backslash and colon") << "a\\b:c" << false << "a_b_c";
    QTest::newRow("blank replaced") << "Test Staff" << false << "Test_Staff";
    QTest::newRow("blank kept") << "Test Staff" << true << "Test Staff";
    QTest::newRow("slash in a kept-blank name") << "A/B Rao" << true << "A_B Rao";
    QTest::newRow("hyphen stays") << "Jean-Luc" << false << "Jean-Luc";
    // Letters outside ASCII and symbols such as the rupee sign are replaced too, while a kept
    // blank stays.
    QTest::newRow("non-ASCII letters") << QString::fromUtf8("Zoë ₹") << true << "Zo_ _";
    // `keepBlanks` keeps only the space character; a tab is still replaced.
    QTest::newRow("tab is not a blank") << "a\tb" << true << "a_b";
    QTest::newRow("empty") << "" << false << "";
}

void TestFileNames::safe()
{
    QFETCH(QString, text);
    QFETCH(bool, keepBlanks);
    QFETCH(QString, name);
    QCOMPARE(file_names::safe(text, keepBlanks), name);
}

QTEST_APPLESS_MAIN(TestFileNames)
#include "tst_file_names.moc"
