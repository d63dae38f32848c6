/*
 * Runs the Python reader script on a workbook as a child process and parses the JSON it prints.
 * Helpers pick the Report sheet and compute the width a column is stored with.
 */
#include "support/xlsx_reader.h"

#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <cmath>

namespace tessivo::test {

QJsonObject readXlsx(const QString& path, QString* error)
{
    const QString python =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("TESSIVO_PYTHON"), QStringLiteral("/usr/bin/python3"));
    QProcess reader;
    reader.start(python, {QStringLiteral(TESSIVO_TEST_SUPPORT_DIR "/read_xlsx.py"), path});
    // A timeout after 60 seconds, a crash and a nonzero exit all give an empty object.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(reader.readAllStandardError()) + reader.errorString();
        return {};
    }
    // Output that is not a JSON object also gives an empty object, but `error` is left unset.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

QJsonObject reportSheet(const QJsonObject& workbook)
{
    return workbook.value(QStringLiteral("sheets")).toObject().value(QStringLiteral("Report")).toObject();
}

double storedColumnWidth(int characters)
{
    // Seven pixels a character and five of padding, kept in 1/256ths of a character.
    const int pixels = characters * 7 + 5;
    // For example, 12 characters gives 89 pixels, and 89 / 7 × 256 = 3254.86, floored to 3254.
    // Divided by 256 that is 12.7109375.
    return std::floor(double(pixels) / 7.0 * 256.0) / 256.0;
}

}  // namespace tessivo::test
