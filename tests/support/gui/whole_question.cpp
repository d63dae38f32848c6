/*
 * Checks that a confirmation dialog shows its question completely. It returns the first failing
 * check as readable text, and an empty text when all pass. The checks run in order: the label's
 * kind, its text, the joined lines, the last character, each line's width, the label's height, and
 * its place above the buttons.
 */
#include "support/gui/whole_question.h"

#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/elided_label.h"

#include <QPushButton>

namespace tessivo::test {

QString questionNotWhole(ConfirmDialog* dialog, const QString& question)
{
    auto* message = qobject_cast<ElidedLabel*>(dialog->messageLabel());
    if (!message)
        return QStringLiteral("the question is not drawn in wrapped lines");
    if (message->text() != question)
        return QStringLiteral("the question reads \"%1\"").arg(message->text());
    const QStringList lines = message->shownLines();
    // Lines broken at a space drop it; those broken inside a word keep every letter.
    if (QString(lines.join(QString())).remove(QLatin1Char(' ')) != QString(question).remove(QLatin1Char(' ')))
        return QStringLiteral("shown: \"%1\"").arg(lines.join(QLatin1Char('|')));
    if (lines.isEmpty() || !lines.last().endsWith(question.right(1)))
        return QStringLiteral("the last line is cut");
    for (const QString& line : lines) {
        if (message->fontMetrics().horizontalAdvance(line) > message->contentsRect().width())
            return QStringLiteral("\"%1\" is wider than its room").arg(line);
    }
    const QFontMetrics metrics = message->fontMetrics();
    // The room needed is one line spacing per line less one leading; for example, 3 lines at
    // spacing 20 with leading 2 need 58 px.
    if (message->height() < int(lines.size()) * metrics.lineSpacing() - metrics.leading())
        return QStringLiteral("%1 lines in %2 px").arg(lines.size()).arg(message->height());
    const QRect inPanel(message->mapTo(dialog, QPoint(0, 0)), message->size());
    if (!dialog->rect().contains(inPanel) || inPanel.bottom() >= dialog->confirmButton()->mapTo(dialog, QPoint(0, 0)).y())
        return QStringLiteral("the question passes the panel's edge or its buttons");
    return {};
}

}  // namespace tessivo::test
