/*
 * Checks PhotoPickerWidget through a fixture on a temporary PhotoHome with a controlled clock and
 * scripted file-open answers. A pick copies the chosen image into staff_photos under Documents,
 * named from the clock's milliseconds and the source's extension, then emits photoChanged with the
 * copy's path. Remove emits nullopt and deletes no file, a cancelled dialog changes nothing, and a
 * failed copy reports through the error callback while the old path stays. The photo box, a click
 * on it and Enter or Space all open the dialog, and focus returns to whichever control opened it.
 */
#include "shared/widgets/photo_box.h"
#include "shared/widgets/photo_picker_widget.h"
#include "support/gui/photo_files.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace tessivo;
using namespace tessivo::test;

class TestPhotoPickerWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placeholderWithoutPhoto();
    void pathOfMissingFile();
    void twoPicksGiveTwoCopies();
    void cancelledPickChangesNothing();
    void removeDeletesNothing();
    void failedCopyShowsError_data();
    void failedCopyShowsError();
    void pickedFromTheKeysAndBackOnTheOpener_data();
    void pickedFromTheKeysAndBackOnTheOpener();
};

namespace {

// A fixed start time for the clock makes the copy names predictable for staffCopy.
const QDateTime kNow(QDate(2025, 3, 14), QTime(9, 26, 53, 589));

// A picker on a temporary home, with what it told its owner.
struct Picker : PhotoHome {
    QStringList errors;
    QList<std::optional<QString>> changes;
    std::unique_ptr<PhotoPickerWidget> widget;

    // The widget reports errors through the callback, recorded in errors, and each photoChanged
    // value is appended to changes.
    explicit Picker(const std::optional<QString>& initial = std::nullopt) : PhotoHome(kNow)
    {
        // As a member, the widget is destroyed before the PhotoHome base, so it never outlives its
        // temporary home.
        widget = std::make_unique<PhotoPickerWidget>(
            photos, [this](const QString& message) { errors << message; }, initial);
        QObject::connect(widget.get(), &PhotoPickerWidget::photoChanged,
                         [this](const std::optional<QString>& path) { changes << path; });
        widget->show();
    }

    PhotoBox* box() const { return widget->findChild<PhotoBox*>(QStringLiteral("photoBox")); }
    QPushButton* pickButton() const { return widget->findChild<QPushButton*>(QStringLiteral("pickPhotoButton")); }
    QPushButton* removeButton() const
    {
        return widget->findChild<QPushButton*>(QStringLiteral("removePhotoButton"));
    }
    // Writes a striped test image under Pictures in the temporary folder; qFatal stops the run
    // when the file cannot be written, since every later check depends on it.
    QString picture(const QString& name, const QColor& colour = Qt::red)
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Pictures/") + name);
        if (!writeStripedImage(path, colour))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // For offsetMs 1000 and ".jpg" this gives staff_ followed by kNow's milliseconds plus 1000,
    // then ".jpg", inside staff_photos under the Documents folder.
    QString staffCopy(qint64 offsetMs, const QString& extension) const
    {
        return QDir(paths.documentsDir())
            .filePath(QStringLiteral("staff_photos/staff_") + QString::number(kNow.toMSecsSinceEpoch() + offsetMs) +
                      extension);
    }
};

}  // namespace

void TestPhotoPickerWidget::placeholderWithoutPhoto()
{
    Picker picker;

    QCOMPARE(picker.box()->size(), QSize(100, 100));
    QVERIFY(!picker.box()->showsPhoto());
    QCOMPARE(picker.pickButton()->text(), QStringLiteral("Add Photo"));
    QVERIFY(!picker.removeButton()->isVisible());
}

void TestPhotoPickerWidget::pathOfMissingFile()
{
    // The stored file does not exist: no photo is drawn, yet the button text and remove button
    // follow the path being set.
    Picker picker(QStringLiteral("/nowhere/staff_1.png"));

    QVERIFY(!picker.box()->showsPhoto());
    QCOMPARE(picker.pickButton()->text(), QStringLiteral("Change Photo"));
    QVERIFY(picker.removeButton()->isVisible());

    QTest::mouseClick(picker.removeButton(), Qt::LeftButton);

    // Remove emits a single nullopt and the widget drops its path.
    QCOMPARE(picker.changes, (QList<std::optional<QString>>{std::nullopt}));
    QCOMPARE(picker.widget->photoPath(), std::optional<QString>());
    QCOMPARE(picker.pickButton()->text(), QStringLiteral("Add Photo"));
    QVERIFY(!picker.removeButton()->isVisible());
}

void TestPhotoPickerWidget::twoPicksGiveTwoCopies()
{
    Picker picker;
    picker.dialogs.answerOpenImage(picker.picture(QStringLiteral("first.png")));
    // Answers are used in order, one for each dialog the widget opens.
    picker.dialogs.answerOpenImage(picker.picture(QStringLiteral("second.jpg"), Qt::yellow));

    QTest::mouseClick(picker.pickButton(), Qt::LeftButton);
    QVERIFY(picker.box()->showsPhoto());
    QVERIFY(isClose(pixelAt(*picker.box(), 50, 50), Qt::red));
    // Moving the clock 1000 ms gives the second copy a name distinct from the first.
    picker.clock.advanceMs(1000);
    QTest::mouseClick(picker.box(), Qt::LeftButton);  // the box picks as well

    const QString first = picker.staffCopy(0, QStringLiteral(".png"));
    const QString second = picker.staffCopy(1000, QStringLiteral(".jpg"));
    QCOMPARE(picker.changes, (QList<std::optional<QString>>{first, second}));
    QCOMPARE(picker.widget->photoPath(), std::optional<QString>(second));
    QVERIFY(QFileInfo::exists(first));  // a replaced copy is left alone
    // Equal digests show the file was copied byte for byte, not re-encoded.
    QCOMPARE(fileDigest(second), fileDigest(QDir(picker.dir.path()).filePath("Pictures/second.jpg")));
    QVERIFY(isClose(pixelAt(*picker.box(), 50, 50), Qt::yellow));
    QCOMPARE(picker.pickButton()->text(), QStringLiteral("Change Photo"));
    QVERIFY(picker.removeButton()->isVisible());
    // The dialog was asked for the common image extensions.
    QCOMPARE(picker.dialogs.requests().first().extensions, image_types::kCommon);
    QVERIFY(picker.errors.isEmpty());
}

void TestPhotoPickerWidget::cancelledPickChangesNothing()
{
    Picker picker;
    // A nullopt answer stands for a cancelled dialog.
    picker.dialogs.answerOpenImage(std::nullopt);

    QTest::mouseClick(picker.pickButton(), Qt::LeftButton);

    QCOMPARE(picker.dialogs.requests().size(), 1);
    QVERIFY(picker.changes.isEmpty());
    QVERIFY(picker.errors.isEmpty());
    // Cancelling never creates the staff photos folder, so it is made only when a copy is
    // attempted.
    QVERIFY(!QFileInfo::exists(picker.photos.staffPhotosDir()));
    QCOMPARE(picker.pickButton()->text(), QStringLiteral("Add Photo"));
}

void TestPhotoPickerWidget::removeDeletesNothing()
{
    Picker picker;
    picker.dialogs.answerOpenImage(picker.picture(QStringLiteral("face.png")));
    QTest::mouseClick(picker.pickButton(), Qt::LeftButton);
    const QString copy = picker.staffCopy(0, QStringLiteral(".png"));
    QCOMPARE(picker.widget->photoPath(), std::optional<QString>(copy));

    QTest::mouseClick(picker.removeButton(), Qt::LeftButton);

    // The owner may still cancel its dialog, so the stored photo must survive.
    QVERIFY(QFileInfo::exists(copy));
    QCOMPARE(picker.changes, (QList<std::optional<QString>>{copy, std::nullopt}));
    QVERIFY(!picker.box()->showsPhoto());
    QVERIFY(!picker.removeButton()->isVisible());
}

void TestPhotoPickerWidget::failedCopyShowsError_data()
{
    // Rows come from a shared helper; each supplies the setup column that breakCopy uses to make
    // the copy fail.
    addCopyFailureRows();
}

void TestPhotoPickerWidget::failedCopyShowsError()
{
    QFETCH(QString, setup);
    const QString initial = QStringLiteral("/kept/staff_1.png");
    Picker picker(initial);
    const QString source = picker.picture(QStringLiteral("face.png"));
    QVERIFY(breakCopy(setup, source, {picker.photos.staffPhotosDir()}));
    picker.dialogs.answerOpenImage(source);
    // Qt Test fails the test if this warning is not emitted, so the failed copy must log it as
    // well as report it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error saving image: ")));

    QTest::mouseClick(picker.pickButton(), Qt::LeftButton);

    QCOMPARE(picker.errors.size(), 1);
    QVERIFY2(picker.errors.first().startsWith(QStringLiteral("Error selecting photo: ")), qPrintable(picker.errors.first()));
    // The report carries some detail after its prefix.
    QVERIFY(picker.errors.first().size() > QStringLiteral("Error selecting photo: ").size());
    QVERIFY(picker.changes.isEmpty());
    // The path set at construction stays, and no photoChanged was emitted.
    QCOMPARE(picker.widget->photoPath(), std::optional<QString>(initial));
}

void TestPhotoPickerWidget::pickedFromTheKeysAndBackOnTheOpener_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<int>("key");  // 0: a click
    QTest::addColumn<bool>("answered");
    QTest::newRow("Enter on the box") << "photoBox" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on the box") << "photoBox" << int(Qt::Key_Enter) << true;
    QTest::newRow("Space on the box") << "photoBox" << int(Qt::Key_Space) << true;
    QTest::newRow("a click on the box") << "photoBox" << 0 << true;
    QTest::newRow("Space on Add Photo") << "pickPhotoButton" << int(Qt::Key_Space) << true;
    QTest::newRow("Enter on the box, cancelled") << "photoBox" << int(Qt::Key_Return) << false;
}

// The box is a control of its own: Tab reaches it before its buttons, Enter and Space pick as
// a click does, and once the file dialog has gone the focus is where it was, on the box or
// button that opened it, though the window handed it elsewhere meanwhile.
void TestPhotoPickerWidget::pickedFromTheKeysAndBackOnTheOpener()
{
    QFETCH(QString, opener);
    QFETCH(int, key);
    QFETCH(bool, answered);
    Picker picker;
    // Keyboard focus only takes effect in the active window, so the picker is activated before any
    // focus checks.
    QApplication::setActiveWindow(picker.widget.get());
    QVERIFY(QTest::qWaitForWindowActive(picker.widget.get()));
    picker.dialogs.answerOpenImage(answered ? std::optional<QString>(picker.picture(QStringLiteral("face.png")))
                                            : std::nullopt);
    QWidget* target = picker.widget->findChild<QWidget*>(opener);
    QVERIFY(target);
    // As the window, coming back to the front, may give the focus to another control.
    QWidget* elsewhere = target == picker.box() ? static_cast<QWidget*>(picker.pickButton()) : picker.box();
    // While the dialog is open, focus moves to the other control, as a window coming back to the
    // front may do.
    picker.dialogs.whileImageOpen([elsewhere] { elsewhere->setFocus(Qt::ActiveWindowFocusReason); });
    if (opener == QLatin1String("photoBox")) {
        picker.pickButton()->setFocus(Qt::TabFocusReason);
        // Shift+Backtab from the pick button must land on the box, so the box comes before it in
        // the tab order.
        QTest::keyClick(picker.pickButton(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), target);
    } else {
        target->setFocus(Qt::TabFocusReason);
    }
    if (key == 0)
        QTest::mouseClick(target, Qt::LeftButton);
    else
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(picker.dialogs.requests().size(), 1);
    QCOMPARE(picker.changes.size(), answered ? 1 : 0);
    // One dialog was opened, and focus is back on the opener whether the pick was answered or
    // cancelled.
    QCOMPARE(QApplication::focusWidget(), target);
}

QTEST_MAIN(TestPhotoPickerWidget)
#include "tst_photo_picker_widget.moc"
