/*
 * Tests the photo service, which copies a picked image into the program's photos folder under a
 * name built from a student id or a given name, and copies staff photos into a separate
 * staff_photos folder. The same service turns stored paths into relative and absolute forms,
 * deletes a photo only when it lies inside those two folders, and asks a dialog stub for an image.
 * Each test builds a fresh Home whose fixed clock makes every timestamped name predictable. Source
 * images are written outside the program's folders, and results are checked by listing folders and
 * comparing file digests.
 */
#include "support/gui/photo_files.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tessivo;
using namespace tessivo::test;

// Each slot with a _data twin runs once per row that the twin adds, reading its columns back with
// QFETCH.
class TestPhotoService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void studentCopyNames_data();
    void studentCopyNames();
    void namesGivenToTheService_data();
    void namesGivenToTheService();
    void copyUnderSameNameReplaces();
    void staffCopy();
    void failedCopies_data();
    void failedCopies();
    void relativePath_data();
    void relativePath();
    void absolutePath_data();
    void absolutePath();
    void deletion_data();
    void deletion();
    void pickImage();
};

namespace {

// A fixed instant given to every Home, so the clock part of a generated name is known in advance;
// kMs is that instant as decimal milliseconds since the epoch, the text every timestamped name
// carries.
const QDateTime kNow(QDate(2025, 3, 14), QTime(9, 26, 53, 589));
const QString kMs = QString::number(kNow.toMSecsSinceEpoch());

// A fresh home for one test, built on PhotoHome with the fixed clock; the tests use its dir,
// photos, paths and dialogs members.
struct Home : PhotoHome {
    Home() : PhotoHome(kNow) {}

    // A file outside the program's folders with the given bytes.
    QString source(const QString& name, const QByteArray& bytes = "image bytes")
    {
        // Sources go under picked/ in the home's folder, beside Documents and not inside it; the
        // deletion rows reach this file from Documents as ../picked/pic.png.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("picked/") + name);
        // Creates picked/ and any subfolder in the name; qFatal then stops the whole run, since
        // every check below needs a readable source.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }
    // The path where the service is expected to put a copy with the given file name.
    QString inPhotos(const QString& name) const { return QDir(photos.photosDir()).filePath(name); }
};

}  // namespace

// The rows show which source suffix a copy keeps: at most ten letters or digits after the last
// dot, so "Jpeg200000" stays while an eleven-character suffix, a space or semicolon, a bare
// trailing dot and a name that is only a suffix all leave the copy with no extension.
void TestPhotoService::studentCopyNames_data()
{
    QTest::addColumn<QString>("sourceName");
    // A negative id stands for a student with no id yet; the test turns it into std::nullopt, and
    // the name then carries "new" and the time twice.
    QTest::addColumn<qint64>("studentId");  // -1: not saved yet
    QTest::addColumn<QString>("expected");
    QTest::newRow("saved student") << "pic.png" << qint64(12) << "student_12_" + kMs + ".png";
    QTest::newRow("new student") << "pic.jpg" << qint64(-1) << "student_new_" + kMs + "_" + kMs + ".jpg";
    QTest::newRow("no extension") << "pic" << qint64(12) << "student_12_" + kMs;
    QTest::newRow("ten letters and digits") << "a.b.Jpeg200000" << qint64(3) << "student_3_" + kMs + ".Jpeg200000";
    QTest::newRow("eleven characters") << "pic.abcdefghijk" << qint64(3) << "student_3_" + kMs;
    QTest::newRow("odd characters") << "pic.p g;rm" << qint64(3) << "student_3_" + kMs;
    QTest::newRow("trailing dot") << "pic." << qint64(3) << "student_3_" + kMs;
    QTest::newRow("dot file") << ".png" << qint64(3) << "student_3_" + kMs;
}

void TestPhotoService::studentCopyNames()
{
    QFETCH(QString, sourceName);
    QFETCH(qint64, studentId);
    QFETCH(QString, expected);
    Home home;
    const QString source = home.source(sourceName);
    // The photos folder does not exist beforehand, so each row also checks that saving creates it.
    QVERIFY(!QFileInfo::exists(home.photos.photosDir()));

    const std::optional<QString> copy =
        home.photos.saveStudentPhoto(source, studentId < 0 ? std::nullopt : std::optional<qint64>(studentId));

    QVERIFY(copy);
    QCOMPARE(*copy, home.inPhotos(expected));
    // Exactly one file in the folder: nothing half-written or temporary remains beside the copy.
    QCOMPARE(QDir(home.photos.photosDir()).entryList(QDir::Files), QStringList{expected});
    QCOMPARE(fileDigest(*copy), fileDigest(source));
    // Round trip: the stored form is "photos/<name>", and turning it back gives the same absolute
    // path as the copy.
    QCOMPARE(home.photos.getRelativePhotoPath(*copy), std::optional<QString>("photos/" + expected));
    QCOMPARE(home.photos.getAbsolutePhotoPath(home.photos.getRelativePhotoPath(*copy)), copy);
    // The source is still there, so the service copies rather than moves.
    QVERIFY(QFileInfo::exists(source));
}

// A name without a dot gets "_<ms>" and the source's suffix; a name with a dot is used as it is. A
// name with a path separator, "..", or nothing at all is refused.
void TestPhotoService::namesGivenToTheService_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");  // empty: refused
    QTest::newRow("a name without a dot gets the time and extension") << "logo" << "logo_" + kMs + ".png";
    QTest::newRow("a name with a dot stands as it is") << "fixed.jpg" << "fixed.jpg";
    QTest::newRow("parent folder") << "../escape.png" << "";
    QTest::newRow("two dots alone") << ".." << "";
    QTest::newRow("slash") << "sub/name" << "";
    QTest::newRow("backslash") << "sub\\name" << "";
    QTest::newRow("empty") << "" << "";
}

void TestPhotoService::namesGivenToTheService()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Home home;
    const QString source = home.source(QStringLiteral("pic.png"));
    // The expected warning must be registered before the call that emits it; the test fails if it
    // never appears.
    if (expected.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error saving image: ")));

    const std::optional<QString> copy = home.photos.saveImageToAppDirectory(source, name);

    if (expected.isEmpty()) {
        QVERIFY(!copy);
        // A refused name leaves Documents with nothing in it, not even an empty photos folder.
        QCOMPARE(QDir(home.paths.documentsDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
        // Nothing was written beside the source either, so "../escape.png" did not land anywhere.
        QCOMPARE(QDir(QFileInfo(source).absolutePath()).entryList(QDir::Files), QStringList{"pic.png"});
    } else {
        QCOMPARE(copy, std::optional<QString>(home.inPhotos(expected)));
        QCOMPARE(fileDigest(*copy), fileDigest(source));
    }
}

// Both saves use the same id at the same fixed instant, so they get the same name. The first
// content is the longer one, so a copy that overwrote without truncating would keep its tail and
// fail the digest check.
void TestPhotoService::copyUnderSameNameReplaces()
{
    Home home;
    const QString first = home.source(QStringLiteral("first.png"), "first photo, the longer one");
    const QString second = home.source(QStringLiteral("second.png"), "second");

    QVERIFY(home.photos.saveStudentPhoto(first, 7));
    const std::optional<QString> copy = home.photos.saveStudentPhoto(second, 7);

    QVERIFY(copy);
    QCOMPARE(QDir(home.photos.photosDir()).entryList(QDir::Files).size(), 1);
    QCOMPARE(fileDigest(*copy), fileDigest(second));
}

// Staff copies go to Documents/staff_photos as staff_<ms> with the source's suffix, and the
// student photos folder is not touched.
void TestPhotoService::staffCopy()
{
    Home home;
    const QString source = home.source(QStringLiteral("face.jpeg"));

    const Result<QString> copy = home.photos.saveStaffPhoto(source);

    // On failure the Result's error text is printed with the check.
    QVERIFY2(copy.isOk(), qPrintable(copy.error()));
    QCOMPARE(copy.value(), QDir(home.paths.documentsDir()).filePath("staff_photos/staff_" + kMs + ".jpeg"));
    QCOMPARE(fileDigest(copy.value()), fileDigest(source));
    QVERIFY(!QFileInfo::exists(home.photos.photosDir()));
}

// The rows come from the shared support helper; each has a setup column naming how copying is made
// to fail.
void TestPhotoService::failedCopies_data()
{
    addCopyFailureRows();
}

void TestPhotoService::failedCopies()
{
    QFETCH(QString, setup);
    Home home;
    const QString source = home.source(QStringLiteral("pic.png"));
    // breakCopy prepares the named failure for both destination folders, so the student and the
    // staff copy both fail.
    QVERIFY(breakCopy(setup, source, {home.photos.photosDir(), home.photos.staffPhotosDir()}));

    // Each failing save must warn once, with some reason after the colon.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error saving image: .+")));
    QVERIFY(!home.photos.saveStudentPhoto(source, 1));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error saving image: .+")));
    const Result<QString> staff = home.photos.saveStaffPhoto(source);
    QVERIFY(!staff.isOk());
    QVERIFY(!staff.error().isEmpty());
    // A failed copy leaves the photos folder either absent or empty, with no partial file.
    QVERIFY(!QFileInfo(home.photos.photosDir()).isDir() ||
            QDir(home.photos.photosDir()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// Any non-empty path, absolute or bare, becomes "photos/" plus its file name; an empty path gives
// no value.
void TestPhotoService::relativePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<QString>>("expected");
    QTest::newRow("empty") << "" << std::optional<QString>();
    QTest::newRow("absolute path anywhere") << "/home/u/Pictures/me.png" << std::optional<QString>("photos/me.png");
    QTest::newRow("already relative") << "photos/x.jpg" << std::optional<QString>("photos/x.jpg");
    QTest::newRow("bare file name") << "x.jpg" << std::optional<QString>("photos/x.jpg");
}

void TestPhotoService::relativePath()
{
    QFETCH(QString, path);
    QFETCH(std::optional<QString>, expected);
    Home home;
    QCOMPARE(home.photos.getRelativePhotoPath(path), expected);
}

void TestPhotoService::absolutePath_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    // Stored paths that are relative resolve against Documents; absolute ones are returned
    // unchanged, and nothing or an empty string gives nothing.
    QTest::addColumn<std::optional<QString>>("expected");  // "DOCS/" stands for the Documents folder
    QTest::newRow("nothing") << std::optional<QString>() << std::optional<QString>();
    QTest::newRow("empty") << std::optional<QString>("") << std::optional<QString>();
    QTest::newRow("absolute stays") << std::optional<QString>("/srv/logo.png")
                                    << std::optional<QString>("/srv/logo.png");
    QTest::newRow("student path below Documents")
        << std::optional<QString>("photos/student_1_5.png") << std::optional<QString>("DOCS/photos/student_1_5.png");
}

void TestPhotoService::absolutePath()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(std::optional<QString>, expected);
    Home home;
    if (expected)
        expected->replace(QStringLiteral("DOCS"), home.paths.documentsDir());
    QCOMPARE(home.photos.getAbsolutePhotoPath(stored), expected);
}

// Only files inside photos or staff_photos are deleted. A missing file or a folder gives false
// quietly. A path that leads outside, including a link whose target is outside and the sibling
// "photos_old", gives false with a warning, so a plain prefix match on "photos" would fail.
void TestPhotoService::deletion_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("warns");
    QTest::newRow("student copy") << "photos/student_1.png" << true << false;
    QTest::newRow("staff copy") << "staff_photos/staff_1.png" << true << false;
    QTest::newRow("no file there") << "photos/none.png" << false << false;
    QTest::newRow("a file outside the folders") << "../picked/pic.png" << false << true;
    QTest::newRow("a way out through the folder") << "photos/../../picked/pic.png" << false << true;
    QTest::newRow("a link inside pointing out") << "photos/link.png" << false << true;
    QTest::newRow("a folder inside") << "photos/sub" << false << false;
    QTest::newRow("the folder next door") << "photos_old/a.png" << false << true;
}

void TestPhotoService::deletion()
{
    QFETCH(QString, target);
    QFETCH(bool, deleted);
    QFETCH(bool, warns);
    Home home;
    const QString outside = home.source(QStringLiteral("pic.png"));
    const QDir docs(home.paths.documentsDir());
    // The three files are created empty; only their existence matters.
    for (const char* name : {"photos/student_1.png", "staff_photos/staff_1.png", "photos_old/a.png"}) {
        QDir().mkpath(QFileInfo(docs.filePath(name)).absolutePath());
        QFile file(docs.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A link inside photos whose target is the source outside the folders.
    QVERIFY(QFile::link(outside, docs.filePath("photos/link.png")));
    QVERIFY(docs.mkpath("photos/sub"));
    const QString path = docs.filePath(target);
    // Whether the target existed is taken before the call, so the check below can tell that a
    // refused path was left in place.
    const bool existed = QFileInfo::exists(path);
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error deleting photo: ")));

    QCOMPARE(home.photos.deletePhoto(path), deleted);

    QCOMPARE(QFileInfo::exists(path), existed && !deleted);
    // The outside file survives every row, including a delete through the link.
    QVERIFY(QFileInfo::exists(outside));
}

void TestPhotoService::pickImage()
{
    Home home;
    // The dialog stub holds one answer; later requests get none, which is how a cancel looks.
    home.dialogs.answerOpenImage(QStringLiteral("/pictures/me.png"));

    QCOMPARE(home.photos.pickImage(), std::optional<QString>("/pictures/me.png"));
    QCOMPARE(home.photos.pickImage(), std::optional<QString>());  // cancelled
    // Passing a filter explicitly; the default request uses the gallery filter.
    QCOMPARE(home.photos.pickImage(image_types::kCommon), std::optional<QString>());
    // Every call records a request, the cancelled ones too.
    QCOMPARE(home.dialogs.requests().size(), 3);
    QCOMPARE(home.dialogs.requests().at(0).extensions, image_types::kGallery);
    QCOMPARE(home.dialogs.requests().at(2).extensions, image_types::kCommon);
}

// Runs without an application object, since the dialog is a stub; the .moc include is needed
// because the Q_OBJECT class lives in this .cpp.
QTEST_APPLESS_MAIN(TestPhotoService)
#include "tst_photo_service.moc"
