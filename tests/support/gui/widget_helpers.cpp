/*
 * Reads widgets the way a test checks them: by their painted pixels, their editors, and their
 * drop-downs and dialogs. The focus ring is found by its exact colour, either anywhere in one grab
 * or only where a focused picture differs from a plain one. Contrast and clipped text are measured
 * by comparing grabs. Places record widget rectangles by name so that two snapshots can be
 * compared for moves.
 */
#include "support/gui/widget_helpers.h"

#include "core/widgets/colors.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/focus_mark.h"
#include "shared/widgets/labeled_field.h"
#include "shared/widgets/page_states.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <algorithm>

namespace tessivo::test {

EditorState editorState(const CustomTextField* field)
{
    if (const QLineEdit* line = field->lineEdit())
        return {line->text(), line->cursorPosition(), line->selectedText()};
    const QTextCursor cursor = field->textEdit()->textCursor();
    // The selection's paragraph breaks as the field's text has them.
    return {field->textEdit()->toPlainText(), cursor.position(),
            cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'))};
}

void chooseEntry(CustomDropdown* dropdown, int index)
{
    QComboBox* combo = dropdown->comboBox();
    if (!combo->isEnabled())
        return;  // an inactive field cannot be opened
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // The index is set on the open list's view and taken with Return, so the choice goes through
    // the popup as a user's would.
    view->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

QRect paintedFocusRing(QWidget* widget, bool* whole)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ring = focus_mark::kRing.rgb();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels of exactly the ring's colour widen the bounds; antialiased pixels of
            // other shades are left out.
            if (image.pixel(x, y) == ring)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    if (whole) {
        // The ring counts as whole when each of the four bounding edges is ring colour on at least
        // half its length; for example, a 40-pixel top edge needs 20. Points outside the image
        // count as not ring.
        const auto run = [&](QPoint from, QPoint step, int length) {
            int count = 0;
            for (int i = 0; i < length; ++i, from += step)
                count += image.valid(from) && image.pixel(from) == ring;
            return count;
        };
        *whole = !bounds.isNull() && run(bounds.topLeft(), {1, 0}, bounds.width()) * 2 >= bounds.width() &&
                 run(bounds.bottomLeft(), {1, 0}, bounds.width()) * 2 >= bounds.width() &&
                 run(bounds.topLeft(), {0, 1}, bounds.height()) * 2 >= bounds.height() &&
                 run(bounds.topRight(), {0, 1}, bounds.height()) * 2 >= bounds.height();
    }
    return bounds;
}

PaintedRing paintedRingOver(QWidget* control, const QImage& plain, const QImage& focused)
{
    PaintedRing ring;
    const QImage before = plain.convertToFormat(QImage::Format_RGB32);
    const QImage after = focused.convertToFormat(QImage::Format_RGB32);
    // Pictures of different sizes give the default PaintedRing.
    if (before.size() != after.size())
        return ring;
    // Where a label's text lies, in the pictures' pixels, one pixel wider all round so that
    // the ring's white inner line counts with it.
    const qreal ratio = after.devicePixelRatio();
    QList<QPair<QString, QRect>> labels;
    for (QLabel* label : control->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(control) || label->text().isEmpty())
            continue;
        const QRect inside = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                            -label->margin());
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect text = label->fontMetrics().boundingRect(inside, flags, label->text()) & inside;
        const QRect area(label->mapTo(control, text.topLeft()), text.size());
        // Scaling by the device pixel ratio turns widget pixels into image pixels; for example, at
        // ratio 2 a 10 x 5 area at 3,4 becomes 20 x 10 at 6,8.
        const QRectF scaled(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
        labels.append({label->text(), scaled.toAlignedRect().adjusted(-1, -1, 1, 1)});
    }
    const QRgb colour = focus_mark::kRing.rgb();
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            // Only pixels that took the ring colour with the focus count; a pixel already that
            // colour in the plain picture is skipped.
            if (after.pixel(x, y) != colour || before.pixel(x, y) == colour)
                continue;
            ++ring.pixels;
            // Contrast is measured against what lay under each pixel before the focus, and the
            // lowest value over all ring pixels is kept.
            ring.weakestContrast =
                qMin(ring.weakestContrast, colors::contrastRatio(QColor(colour), QColor(before.pixel(x, y))));
            for (const auto& [text, area] : std::as_const(labels)) {
                // Each label the ring crosses is listed once, by its text.
                if (area.contains(x, y) && !ring.labelsCrossed.contains(text))
                    ring.labelsCrossed.append(text);
            }
        }
    }
    return ring;
}

double strongestContrast(const QImage& a, const QImage& b)
{
    // Pictures of different sizes report 21, the greatest contrast ratio.
    if (a.size() != b.size())
        return 21.0;
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    // Starts at 1, the ratio of identical colours, so identical pictures give 1.
    double strongest = 1.0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            if (p[x] != q[x])
                strongest = std::max(strongest, colors::contrastRatio(QColor(p[x]), QColor(q[x])));
        }
    }
    return strongest;
}

QString shownCutText(QWidget* widget, const QString& full, const std::function<void(const QString&)>& show)
{
    show(full);
    const QImage cut = widget->grab().toImage();
    QString shown;
    // Shows each prefix plus an ellipsis, shortest first, until one paints exactly as the full
    // text did; for example, "Receipts" shown as "Rec…" matches at length 3. A text shown whole
    // matches no prefix and gives an empty result.
    for (qsizetype length = 1; length < full.size() && shown.isEmpty(); ++length) {
        const QString candidate = full.left(length) + QChar(0x2026);
        show(candidate);
        if (widget->grab().toImage() == cut)
            shown = candidate;
    }
    // A text clipped in the middle of a letter matches too, its ellipsis out of sight: the
    // ellipsis must be seen.
    if (!shown.isEmpty()) {
        show(shown.chopped(1));
        if (widget->grab().toImage() == cut)
            shown.clear();
    }
    // The widget is left showing the full text, whatever was found.
    show(full);
    return shown;
}

QStringList entryTexts(const CustomDropdown* dropdown)
{
    QStringList texts;
    for (const DropdownEntry& entry : dropdown->items())
        texts << entry.text;
    return texts;
}

void clickOutsideDialog(DialogHost& host)
{
    QWidget* dialog = host.currentDialog();
    if (!dialog)
        return;
    QWidget* scrim = dialog->parentWidget();
    // The dialog's parent is clicked at 3,3, near its top-left corner.
    QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(3, 3));
}

void dismissDialog(DialogHost& host, const QString& how, QAbstractButton* cancel, QAbstractButton* cross,
                   QWidget* focused)
{
    // Any value of how other than cancel, cross or scrim presses Escape on focused.
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(cancel, Qt::LeftButton);
    else if (how == QLatin1String("cross"))
        QTest::mouseClick(cross, Qt::LeftButton);
    else if (how == QLatin1String("scrim"))
        clickOutsideDialog(host);
    else
        QTest::keyClick(focused, Qt::Key_Escape);
}

void notePlace(Places& places, QWidget* form, QWidget* widget, const QString& name, bool inWindow)
{
    // A widget inside the form is placed relative to the form, unless inWindow is set. Otherwise
    // it is placed in its window's coordinates.
    QWidget* frame = form->isAncestorOf(widget) && !inWindow ? form : widget->window();
    places.insert(name, QRect(widget->mapTo(frame, QPoint(0, 0)), widget->size()));
}

Places controlPlaces(QWidget* dialog, QWidget* form, bool inWindow)
{
    Places found;
    notePlace(found, form, dialog, QStringLiteral("dialog"), inWindow);
    for (LabeledField* field : dialog->findChildren<LabeledField*>())
        notePlace(found, form, field, field->objectName(), inWindow);
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Hidden buttons, buttons without text and buttons of a StandingFailure are not recorded;
        // the rest are keyed by their text.
        const bool ofAFailure = button->parentWidget() && qobject_cast<StandingFailure*>(button->parentWidget());
        if (button->isVisible() && !button->text().isEmpty() && !ofAFailure)
            notePlace(found, form, button, button->text(), inWindow);
    }
    return found;
}

QString movedControls(const Places& before, const Places& after)
{
    const auto shown = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList moves;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // A control missing from after compares against an empty QRect and is reported as moved to
        // 0,0 0x0. Controls found only in after are not reported.
        if (after.value(it.key()) != it.value())
            moves << QStringLiteral("%1 from %2 to %3").arg(it.key(), shown(it.value()), shown(after.value(it.key())));
    }
    return moves.join(QStringLiteral("; "));
}

}  // namespace tessivo::test
