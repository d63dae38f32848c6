/*
 * Checks StudentPhotoWidget and CircularStudentPhoto against files written under a temporary
 * PhotoHome's Documents folder. Relative paths resolve below Documents and absolute paths are used
 * as they are; no path, an empty path, a missing file or a non-image shows no photo. The picture
 * is scaled to cover the inner circle, clipped to it, read once for each new path, and replaced by
 * a child widget while one is set.
 */
#include "shared/widgets/student_photo_widget.h"
#include "support/gui/photo_files.h"

#include <QFile>
#include <QTest>

using namespace tessivo;
using namespace tessivo::test;

class TestStudentPhotoWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void content_data();
    void content();
    void photoCoversAndIsClipped();
    void fileReadOncePerPath();
    void childStandsInForThePhoto();
};

using Home = PhotoHome;

void TestStudentPhotoWidget::content_data()
{
    QTest::addColumn<std::optional<QString>>("photoPath");  // "DOCS" stands for the Documents folder
    QTest::addColumn<bool>("showsPhoto");
    QTest::newRow("no path") << std::optional<QString>() << false;
    // An empty string shows nothing, just like no path.
    QTest::newRow("empty path") << std::optional<QString>("") << false;
    QTest::newRow("student path below Documents") << std::optional<QString>("photos/student_1_5.png") << true;
    QTest::newRow("absolute path") << std::optional<QString>("DOCS/staff_photos/staff_5.png") << true;
    QTest::newRow("file deleted since") << std::optional<QString>("photos/gone.png") << false;
    // The file has a .png name but holds plain text, so the name alone does not make a photo show.
    QTest::newRow("not an image") << std::optional<QString>("photos/notes.png") << false;
}

void TestStudentPhotoWidget::content()
{
    QFETCH(std::optional<QString>, photoPath);
    QFETCH(bool, showsPhoto);
    Home home;
    QVERIFY(writeStripedImage(home.documents("photos/student_1_5.png")));
    QVERIFY(writeStripedImage(home.documents("staff_photos/staff_5.png")));
    QFile notes(home.documents("photos/notes.png"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("plain text");
    notes.close();
    if (photoPath)
        photoPath->replace(QStringLiteral("DOCS"), home.paths.documentsDir());

    StudentPhotoWidget widget(home.photos, {photoPath, 80, 8, 2, QStringLiteral("person"), 40, nullptr});

    QCOMPARE(widget.size(), QSize(80, 80));
    QCOMPARE(widget.showsPhoto(), showsPhoto);
    // At the centre of the 80x80 widget the red middle stripe shows only when a photo was loaded.
    QCOMPARE(isClose(pixelAt(widget, 40, 40), Qt::red), showsPhoto);
}

void TestStudentPhotoWidget::photoCoversAndIsClipped()
{
    Home home;
    QVERIFY(writeStripedImage(home.documents("photos/student_2_1.png")));

    CircularStudentPhoto photo(home.photos, QStringLiteral("photos/student_2_1.png"), 60, 1);

    QCOMPARE(photo.size(), QSize(60, 60));
    // A border of 1 insets each side: 60 - 2 * 1 gives 58 inside, starting at (1, 1).
    QCOMPARE(photo.innerRect(), QRect(1, 1, 58, 58));
    // Covered: the red middle reaches both sides of the circle, no green or blue stripe.
    for (const QPoint point : {QPoint(30, 30), QPoint(3, 30), QPoint(56, 30), QPoint(30, 3), QPoint(30, 56)})
        QVERIFY2(isClose(pixelAt(photo, point.x(), point.y()), Qt::red), qPrintable(QString::number(point.x())));
    // Clipped to the circle: the corners stay clear of the picture.
    for (const QPoint point : {QPoint(3, 3), QPoint(56, 3), QPoint(3, 56), QPoint(56, 56)})
        QVERIFY(!isClose(pixelAt(photo, point.x(), point.y()), Qt::red));
}

void TestStudentPhotoWidget::fileReadOncePerPath()
{
    Home home;
    const QString path = home.documents("photos/student_3_1.png");
    QVERIFY(writeStripedImage(path));
    StudentPhotoWidget widget(home.photos, {QStringLiteral("photos/student_3_1.png"), 60, 8, 1,
                                            QStringLiteral("person"), 30, nullptr});
    // The file is deleted after construction, so any red seen later comes from the image read when
    // the path was set.
    QVERIFY(QFile::remove(path));

    // Painting and setting the same path again read nothing: the picture stays.
    QVERIFY(isClose(pixelAt(widget, 30, 30), Qt::red));
    // Setting the same path reads nothing, so the deleted file is not noticed and the picture
    // stays.
    widget.setPhotoPath(QStringLiteral("photos/student_3_1.png"));
    QVERIFY(widget.showsPhoto());
    QVERIFY(isClose(pixelAt(widget, 30, 30), Qt::red));

    // A new path is read at once.
    QVERIFY(writeStripedImage(home.documents("photos/student_3_2.png"), Qt::yellow));
    widget.setPhotoPath(QStringLiteral("photos/student_3_2.png"));
    QVERIFY(isClose(pixelAt(widget, 30, 30), Qt::yellow));
    // nullopt clears the photo.
    widget.setPhotoPath(std::nullopt);
    QVERIFY(!widget.showsPhoto());
}

void TestStudentPhotoWidget::childStandsInForThePhoto()
{
    Home home;
    QVERIFY(writeStripedImage(home.documents("photos/student_4_1.png")));
    // The child starts without a parent; the photo takes it over, so it is deleted with the photo.
    auto* child = new QWidget;
    child->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::magenta);
    child->setPalette(palette);

    CircularStudentPhoto photo(home.photos, QStringLiteral("photos/student_4_1.png"), 120, 2, child);

    QCOMPARE(photo.child(), child);
    QCOMPARE(child->parentWidget(), &photo);
    // The child fills the inner area: 120 - 2 * 2 gives 116, starting at (2, 2).
    QCOMPARE(child->geometry(), QRect(2, 2, 116, 116));
    // The stored file exists, but while a child is set no photo shows.
    QVERIFY(!photo.showsPhoto());
    QVERIFY(isClose(pixelAt(photo, 60, 60), Qt::magenta));

    // Without the child the stored photo shows again.
    photo.setChild(nullptr);
    QVERIFY(photo.showsPhoto());
    QVERIFY(isClose(pixelAt(photo, 60, 60), Qt::red));
}

QTEST_MAIN(TestStudentPhotoWidget)
#include "tst_student_photo_widget.moc"
