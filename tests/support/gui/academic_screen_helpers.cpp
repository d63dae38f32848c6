/*
 * Drives the academic screens through real key and mouse events with QTest, so widgets take their
 * user paths. The helpers type into fields, click buttons and cards, pick menu entries and dates,
 * and answer confirmations through the DialogHost's current dialog. Checks such as QVERIFY,
 * QCOMPARE and QFAIL return only from the helper they sit in, so the caller keeps running after a
 * failed check. expectMessage and messagesOf read the message bar: the showing message first, then
 * those waiting.
 */
#include "support/gui/academic_screen_helpers.h"

#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/named_record_card.h"
#include "shared/widgets/named_record_grid.h"
#include "support/gui/widget_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tessivo::test {

void typeInto(CustomTextField* field, const QString& text)
{
    QLineEdit* line = field->lineEdit();
    // Selecting everything and pressing Backspace clears the old text, so the typed text replaces
    // it; typing an empty string leaves the field empty.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

void press(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickCard(QWidget* card)
{
    // Clicks the horizontal middle, six pixels above the bottom edge: for a 200 by 120 card, at
    // (100, 114).
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() - 6));
}

void chooseFromCardMenu(NamedRecordCard* card, const QString& entry)
{
    press(card->moreButton());
    QMenu* menu = card->menu();
    // The menu may show only after events are processed; QTRY_VERIFY waits for it.
    QTRY_VERIFY(menu->isVisible());
    for (QAction* action : menu->actions()) {
        if (action->text() == entry) {
            // Clicks the middle of the entry's rectangle, so the menu handles it as a user choice.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    // Reached only when no entry's text matches exactly.
    QFAIL(qPrintable(QStringLiteral("no menu entry \"%1\"").arg(entry)));
}

void pickDate(DialogHost& host, CustomTextField* field, const QDate& day)
{
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    // The click on the field is expected to have opened the picker as the host's current dialog.
    auto* picker = qobject_cast<DatePickerDialog*>(host.currentDialog());
    QVERIFY2(picker, "no date picker opened");
    picker->calendar()->setSelectedDate(day);
    press(picker->okButton());
}

void answerConfirmation(DialogHost& host, const QString& answer)
{
    auto* confirm = qobject_cast<ConfirmDialog*>(host.currentDialog());
    QVERIFY2(confirm, "no confirmation is open");
    // Sends the key to whichever widget holds focus, as the keyboard would.
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    if (answer == QStringLiteral("delete")) {
        press(confirm->confirmButton());
    } else if (answer == QStringLiteral("cancel")) {
        press(confirm->cancelButton());
    } else if (answer == QStringLiteral("enter on cancel")) {
        // The safe answer holds the keyboard when the dialog opens.
        QCOMPARE(QApplication::focusWidget(), confirm->cancelButton());
        key(Qt::Key_Return);
    } else if (answer == QStringLiteral("tab, enter")) {
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), confirm->confirmButton());
        key(Qt::Key_Return);
    } else if (answer == QStringLiteral("escape")) {
        key(Qt::Key_Escape);
    } else {
        // Any answer not listed above, such as "scrim", clicks outside the dialog.
        clickOutsideDialog(host);
    }
    // Whatever the answer, the dialog must have left the host.
    QVERIFY(!host.dialogs().contains(confirm));
}

void expectMessage(const Messenger& messenger, const QString& text, MessageKind kind)
{
    const QList<Message> shown = messagesOf(messenger);
    if (text.isEmpty()) {
        // An empty text expects no message at all, neither shown nor waiting.
        QVERIFY(shown.isEmpty());
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, text);
    QCOMPARE(shown.first().kind, kind);
    // Four seconds (a coarse timer may add a twentieth), of which hardly any have passed.
    QVERIFY(shown.first().durationMs > 3000 && shown.first().durationMs <= 4200);
}

QList<Message> messagesOf(const Messenger& messenger)
{
    QList<Message> all;
    if (messenger.isShowing())
        all.append(Message{messenger.currentText(), messenger.currentKind(), messenger.remainingMs(),
                           messenger.currentActionText()});
    all.append(messenger.queued());
    return all;
}

QStringList cardNames(const NamedRecordGrid* grid)
{
    QStringList names;
    for (QWidget* card : grid->cards())
        names.append(static_cast<NamedRecordCard*>(card)->name());
    return names;
}

}  // namespace tessivo::test
