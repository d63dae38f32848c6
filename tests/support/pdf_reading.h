#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// PDF files read back with poppler's tools, as a user's own tools would read them.
namespace tessivo::test {

// The text of the file as `pdftotext -layout` gives it; empty (with a test warning) when
// the tool fails.
QString pdfText(const QString& path);
struct PdfWord {
    QString text;
    QRectF box;  // in points from the page's top-left corner
};
// Every word with its box, as `pdftotext -bbox` gives them, in reading order.
QList<PdfWord> pdfWords(const QString& path);

// Whether `text` (as pdfText gives it) has a line made of `words`, however many blanks
// stand between them and around the line.
bool hasTextLine(const QString& text, const QString& words);

// The page count `pdfinfo` reports, or -1.
int pdfPageCount(const QString& path);
// One line per font `pdffonts` lists: the font's name without its subset tag, then
// "emb" or "not-emb".
QStringList pdfFonts(const QString& path);

}  // namespace tessivo::test
