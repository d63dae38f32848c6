#pragma once

#include "core/services/photo_service.h"
#include "support/fixture.h"
#include "support/gui/fake_file_dialogs.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace tessivo::test {

// A temporary home with its Documents folder and a photo service answered by fakes.
struct PhotoHome {
    QTemporaryDir dir;
    TestAppPaths paths{dir.path()};
    FixedClock clock;
    FakeFileDialogs dialogs;
    PhotoService photos{paths, clock, dialogs};

    explicit PhotoHome(const QDateTime& now = QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53, 589))) : clock(now)
    {
        QDir().mkpath(paths.documentsDir());
    }
    QString documents(const QString& relative) const { return QDir(paths.documentsDir()).filePath(relative); }
};

// A 200 x 100 picture: green, red and blue stripes of 50, 100 and 50 pixels. Cropped to
// cover a square, only the red middle shows; stretched or fitted, green or blue shows.
inline bool writeStripedImage(const QString& path, const QColor& middle = Qt::red)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 50, 100, Qt::green);
    painter.fillRect(50, 0, 100, 100, middle);
    painter.fillRect(150, 0, 50, 100, Qt::blue);
    painter.end();
    return image.save(path, "PNG");
}

inline QColor pixelAt(QWidget& widget, int x, int y)
{
    return widget.grab().toImage().pixelColor(x, y);
}

inline bool isClose(const QColor& actual, const QColor& expected)
{
    return qAbs(actual.red() - expected.red()) < 40 && qAbs(actual.green() - expected.green()) < 40 &&
           qAbs(actual.blue() - expected.blue()) < 40;
}

// Rows of the ways a photo copy fails for real, for a test's _data() with a "setup" column.
inline void addCopyFailureRows()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("the picked file has gone") << QStringLiteral("missingSource");
    QTest::newRow("a file stands where the folder belongs") << QStringLiteral("folderIsFile");
}

// Removes `source`, or puts empty files where `folders` belong; false when that fails.
inline bool breakCopy(const QString& setup, const QString& source, const QStringList& folders)
{
    if (setup == QLatin1String("missingSource"))
        return QFile::remove(source);
    for (const QString& folder : folders) {
        QFile blocker(folder);
        if (!blocker.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

}  // namespace tessivo::test
