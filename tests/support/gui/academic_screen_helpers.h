#pragma once

#include "shared/widgets/message_bar.h"

#include <QDate>
#include <QList>
#include <QStringList>

class QAbstractButton;
class QWidget;

namespace tessivo {
class CustomTextField;
class DialogHost;
class NamedRecordCard;
class NamedRecordGrid;
}  // namespace tessivo

namespace tessivo::test {

// Replaces the field's text by typing it, as the user would (so its user-edit path runs).
void typeInto(CustomTextField* field, const QString& text);

// A left click in the middle of a button.
void press(QAbstractButton* button);

// A click on a card away from its "more" button.
void clickCard(QWidget* card);

// Opens the card's menu with its "more" button and chooses the entry with that text.
void chooseFromCardMenu(NamedRecordCard* card, const QString& entry);

// Taps the date field, marks the day in the picker that opens and confirms it with "OK".
void pickDate(DialogHost& host, CustomTextField* field, const QDate& day);

// Answers the open confirmation: "delete" (its confirming button), "cancel", "scrim" (a
// click outside it), or from the keyboard "enter on cancel", "tab, enter" (onto "Delete") or "escape".
void answerConfirmation(DialogHost& host, const QString& answer);

// Checks that the bar got exactly this one message, or none when `text` is empty.
void expectMessage(const Messenger& messenger, const QString& text, MessageKind kind);

// Every message of the bar: the one shown (its duration is the time it has left), then those waiting.
QList<Message> messagesOf(const Messenger& messenger);


// The names on the cards of the grid, in order.
QStringList cardNames(const NamedRecordGrid* grid);

}  // namespace tessivo::test
