/*
 * Checks the admission card pieces as plain functions and widgets. A canned student row from
 * studentRow, with per-case overrides, is fed to studentCardTexts and to the details dialog's
 * lines, and the expected strings fix how NULL, absent and empty values are shown. A thumbnail
 * cache is tried on a real striped image, a corrupt file and a missing path in a temporary
 * directory. Those files are then overwritten to prove the cache never reads them again. The last
 * two cases check the card's menu entries and that an info chip widens with its text.
 */
#include "modules/admission/widgets/student_card.h"
#include "modules/admission/widgets/student_details_dialog.h"
#include "shared/widgets/info_chip.h"
#include "support/gui/photo_files.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// A student row with every key the card and the dialog read; `changes` overrides keys, and
// an invalid QVariant there removes the key.
Row studentRow(const QVariantMap& changes = {})
{
    // The row holds every key that either the card or the dialog reads, so a case that needs a
    // value missing must remove it through changes rather than rely on the key never being there.
    Row row{{"first_name", "Asha"},
            {"last_name", "Rao"},
            {"roll_no", "007"},
            {"class_name", "Class 1"},
            {"section_name", "A"},
            {"gender", "Female"},
            {"date_of_birth", "2010-05-07T00:00:00.000"},
            {"mobile", "9876543210"},
            {"email", "asha@school.in"},
            {"guardian_name", "Mohan Rao"},
            {"guardian_mobile", "9123456780"},
            {"address", "12 MG Road"},
            {"admission_date", "2024-06-10T15:45:12.345"}};
    // Overrides are applied one key at a time. A valid value, including an empty string, replaces
    // or adds the key, while an invalid QVariant deletes it; that is how the absent-key cases are
    // produced.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().isValid())
            row.insert(it.key(), it.value());
        else
            row.remove(it.key());
    }
    return row;
}

// Carries the QString type but no value, so it counts as valid and studentRow stores it under the
// key instead of removing it, giving a present-but-NULL column distinct from kAbsent.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());  // a NULL read from the database
// Default-constructed and therefore invalid, so passing it in changes removes the key from the row
// altogether.
const QVariant kAbsent;

}  // namespace

// The student card's texts, its thumbnails and menu, and the details dialog.
class TestStudentCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardTexts_data();
    void cardTexts();
    void detailLines_data();
    void detailLines();
    void thumbnailsAreDecodedOnceAtCardSize();
    void menuEntries();
    void infoChipGrowsWithItsText();
};

void TestStudentCard::cardTexts_data()
{
    // Each case lists the row overrides and the six texts expected, in the order cardTexts gathers
    // them.
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QStringList>("texts");  // name, roll, class, guardian, phone, admitted

    QTest::newRow("every value") << QVariantMap{}
                                 << QStringList{"Asha Rao", "Roll: 007", "Class: Class 1-A", "Mohan Rao",
                                                "9876543210", "10/06/2024"};
    // NULL class and NULL section each become N/A on their own, so the joined text reads N/A-N/A
    // rather than one N/A for the pair.
    QTest::newRow("NULLs read N/A") << QVariantMap{{"roll_no", kNull}, {"class_name", kNull}, {"section_name", kNull},
                                                   {"guardian_name", kNull}, {"admission_date", kNull}}
                                    << QStringList{"Asha Rao", "Roll: N/A", "Class: N/A-N/A", "N/A", "9876543210",
                                                   "N/A"};
    // Absent keys read the same as NULL ones, and only the missing part is replaced: the present
    // class name stays beside the N/A section.
    QTest::newRow("absent keys read N/A") << QVariantMap{{"roll_no", kAbsent}, {"section_name", kAbsent},
                                                         {"admission_date", kAbsent}}
                                          << QStringList{"Asha Rao", "Roll: N/A", "Class: Class 1-N/A", "Mohan Rao",
                                                         "9876543210", "N/A"};
    // An empty string is a real value. It is shown as it is, the roll prefix is kept with nothing
    // after it, and an empty student mobile does not fall back to the guardian's.
    QTest::newRow("an empty text stays empty") << QVariantMap{{"roll_no", ""}, {"guardian_name", ""}, {"mobile", ""}}
                                               << QStringList{"Asha Rao", "Roll: ", "Class: Class 1-A", "", "",
                                                              "10/06/2024"};
    // Only when the student's own mobile is NULL does the phone text fall back to the guardian's
    // mobile.
    QTest::newRow("guardian's mobile without the student's") << QVariantMap{{"mobile", kNull}}
                                                             << QStringList{"Asha Rao", "Roll: 007", "Class: Class 1-A",
                                                                            "Mohan Rao", "9123456780", "10/06/2024"};
    // With neither mobile there, the phone shows N/A.
    QTest::newRow("neither mobile") << QVariantMap{{"mobile", kNull}, {"guardian_mobile", kAbsent}}
                                    << QStringList{"Asha Rao", "Roll: 007", "Class: Class 1-A", "Mohan Rao", "N/A",
                                                   "10/06/2024"};
    // A date with no time part is accepted and shown as day/month/year.
    QTest::newRow("a date stored alone") << QVariantMap{{"admission_date", "2024-04-01"}}
                                         << QStringList{"Asha Rao", "Roll: 007", "Class: Class 1-A", "Mohan Rao",
                                                        "9876543210", "01/04/2024"};
    // The fraction has four digits after the seconds; the case expects it neither to fail to parse
    // nor to round the time over into the following day.
    QTest::newRow("late in the day stays on its day") << QVariantMap{{"admission_date", "2024-06-10T23:59:59.9996"}}
                                                      << QStringList{"Asha Rao", "Roll: 007", "Class: Class 1-A",
                                                                     "Mohan Rao", "9876543210", "10/06/2024"};
}

void TestStudentCard::cardTexts()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QStringList, texts);

    // The six fields are collected in a fixed order so that one list comparison checks them all.
    const StudentCardTexts shown = studentCardTexts(studentRow(changes));
    QCOMPARE((QStringList{shown.name, shown.roll, shown.classSection, shown.guardian, shown.phone, shown.admitted}),
             texts);
}

void TestStudentCard::detailLines_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("every value") << QVariantMap{}
                                 << QStringList{"Asha Rao",  "007",        "Class 1",   "A",
                                                "Female",    "07/05/2010", "9876543210", "asha@school.in",
                                                "Mohan Rao", "9123456780", "12 MG Road"};
    QTest::newRow("a student saved without the optional fields")
        << QVariantMap{{"mobile", kNull}, {"email", kNull}, {"guardian_mobile", kNull}, {"address", kNull}}
        << QStringList{"Asha Rao", "007", "Class 1", "A", "Female", "07/05/2010", "N/A", "N/A", "Mohan Rao", "N/A",
                       "N/A"};
    QTest::newRow("empty texts stay empty") << QVariantMap{{"email", ""}, {"address", ""}}
                                            << QStringList{"Asha Rao",  "007",        "Class 1",    "A",
                                                           "Female",    "07/05/2010", "9876543210", "",
                                                           "Mohan Rao", "9123456780", ""};
}

void TestStudentCard::detailLines()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QStringList, values);

    // The dialog is built but never shown; its lines() are read directly.
    StudentDetailsDialog dialog(studentRow(changes));
    QStringList labels;
    QStringList shown;
    // Labels and values are split so the label order is checked identically for every case while
    // the values vary per case.
    for (const auto& [label, value] : dialog.lines()) {
        labels << label;
        shown << value;
    }
    QCOMPARE(labels, (QStringList{"Name", "Roll No", "Class", "Section", "Gender", "Date of Birth", "Mobile", "Email",
                                  "Guardian Name", "Guardian Mobile", "Address"}));
    QCOMPARE(shown, values);
}

void TestStudentCard::thumbnailsAreDecodedOnceAtCardSize()
{
    QTemporaryDir dir;
    const QString photo = QDir(dir.path()).filePath("face.png");
    QVERIFY(writeStripedImage(photo));
    const QString broken = QDir(dir.path()).filePath("broken.png");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();

    CardPhotoCache cache(60, 1.0);
    const QPixmap first = cache.thumbnail(photo);
    QCOMPARE(first.size(), QSize(58, 58));
    // Covered and cropped: the red middle of the striped picture fills the circle's centre.
    QVERIFY(isClose(first.toImage().pixelColor(29, 29), Qt::red));
    QVERIFY(isClose(first.toImage().pixelColor(4, 29), Qt::red));
    QCOMPARE(first.toImage().pixelColor(1, 1).alpha(), 0);  // outside the circle
    // Unreadable data and a missing file both give a null pixmap rather than an error.
    QVERIFY(cache.thumbnail(broken).isNull());
    const QString missing = QDir(dir.path()).filePath("missing.png");
    QVERIFY(cache.thumbnail(missing).isNull());
    // Each file was read once: what is on disk now no longer reaches the cards.
    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Every path, including the one that never existed, now holds a valid image, so any fresh read
    // would change what the cache returns.
    for (const QString& path : {photo, broken, missing})
        QVERIFY(blue.save(path, "PNG"));
    // Repeated calls must hand back the very same pixmap, compared by cacheKey, and keep both
    // failures null, so failed reads are remembered as well as successful ones.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(cache.thumbnail(photo).cacheKey(), first.cacheKey());
        QVERIFY(cache.thumbnail(broken).isNull());
        QVERIFY(cache.thumbnail(missing).isNull());
    }
    // An empty path also gives a null pixmap.
    QVERIFY(cache.thumbnail(QString()).isNull());
}

void TestStudentCard::menuEntries()
{
    StudentCardMenu menu;
    QStringList entries;
    for (QAction* action : menu.actions())
        entries << action->objectName() + ":" + action->text();
    // Order, object names and texts of the three actions are fixed by a single comparison.
    QCOMPARE(entries, (QStringList{"viewDetailsAction:View Details", "editAction:Edit", "deleteAction:Delete"}));
}

void TestStudentCard::infoChipGrowsWithItsText()
{
    InfoChip shortChip("Roll: 1");
    InfoChip longChip("Class: Class 10-A");
    // Width follows the text while height stays the same, so chips of different lengths line up in
    // a row.
    QVERIFY(longChip.sizeHint().width() > shortChip.sizeHint().width());
    QCOMPARE(longChip.sizeHint().height(), shortChip.sizeHint().height());
    // The chip is resized to its hint before grabbing so that the sampled pixel lies inside its
    // painted area.
    shortChip.resize(shortChip.sizeHint());
    const QImage face = shortChip.grab().toImage();
    // Blue text on a light blue fill.
    const QColor fill = face.pixelColor(3, face.height() / 2);
    QVERIFY(fill.blue() > fill.red());
}

QTEST_MAIN(TestStudentCard)
#include "tst_student_card.moc"
