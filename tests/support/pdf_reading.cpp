/*
 * Reads PDF files back through poppler's command-line tools. run() starts a tool and returns its
 * standard output, and each function parses that output into text, word boxes, a page count or a
 * font list. hasTextLine searches pdfText's result. A failed tool yields empty text, so the
 * parsers then find nothing.
 */
#include "support/pdf_reading.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtGlobal>

namespace tessivo::test {

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A thirty-second timeout, a crash or a nonzero exit all count as failure. Each is logged with
    // the tool's stderr and gives an empty text.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QString pdfText(const QString& path)
{
    // "-" as the output file sends the text to standard output.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QList<PdfWord> pdfWords(const QString& path)
{
    // -bbox writes an HTML page with one word element per word, carrying its box corners.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Captures 1 to 4 are xMin, yMin, xMax, yMax, so the box runs from the top-left to the
        // bottom-right corner.
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        // Turns the four HTML entities in the word's text back into their characters.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.append({text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

bool hasTextLine(const QString& text, const QString& words)
{
    QString pattern = QRegularExpression::escape(words);
    pattern.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    // With MultilineOption, ^ and $ match at every line, so the words must fill one whole line
    // apart from blanks at its ends.
    return QRegularExpression(QStringLiteral("^\\s*") + pattern + QStringLiteral("\\s*$"),
                              QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

int pdfPageCount(const QString& path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(run(QStringLiteral("pdfinfo"), {path}));
    // -1 when no "Pages:" line is found, which includes pdfinfo having failed.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QStringList pdfFonts(const QString& path)
{
    // name type encoding emb sub uni object ID, after two header lines.
    const QStringList lines = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList fonts;
    // Starts at 2 to skip the header line and the line of dashes.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).simplified().split(QLatin1Char(' '));
        // Rows with fewer than seven fields are not font rows.
        if (fields.size() < 7)
            continue;
        QString name = fields.first();
        // Subset fonts carry six capitals and '+' before the name, which are stripped. Example:
        // "ABCDEF+DejaVuSans" becomes "DejaVuSans".
        name.remove(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")));
        // From the end: object ID (two fields), uni, sub, emb.
        const QString embedded = fields.at(fields.size() - 5);
        fonts << name + QLatin1Char(' ') + (embedded == QLatin1String("yes") ? "emb" : "not-emb");
    }
    return fonts;
}

}  // namespace tessivo::test
