#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <functional>

namespace tessivo {

// A field's text with the cursor, before or after an edit.
struct TextEditValue {
    QString text;
    int cursor = 0;
    // Set by a filter that turns the whole edit down: the field keeps its text as it was.
    bool refused = false;
    // Why the edit was turned down or cut, in words for the user; empty when it needs none.
    QString reason;
    // The other end of the selection the edit was made over, or -1 for none: a refused edit
    // gives the selection back with the text, so the next key still replaces it.
    int anchor = -1;
    // What the kept text still is not, in words for the user ("Only whole numbers can be
    // entered"): the field shows it for as long as its text holds it, and fails its check.
    QString flaw;
};

// An input filter turns the text an edit produced into the text the field keeps. The
// character filters transform: a paste of "98-76 54a" into a phone field keeps "987654".
// The number filters take an edit whole or refuse it whole, since a number with a part
// dropped is another number. Filters act on what the user types or pastes, never on text
// set by code. An edit over a selection whose every new character is dropped is refused,
// so a stray key never wipes out the selected text.
using InputFilter = std::function<TextEditValue(const TextEditValue& before, const TextEditValue& after)>;

namespace input_filters {

// Keeps only the parts of the text that match the pattern, joined in order. A pattern
// of one character class keeps the allowed characters; one anchored with ^ keeps the
// leading part that matches.
InputFilter allow(const QRegularExpression& pattern);
InputFilter digitsOnly();
// At most `length` characters: typed or pasted text replaces the selection as in any field,
// and what does not fit of it is cut, with the reason ("Cannot exceed 50 characters"); the
// cursor stands after the part kept.
InputFilter maxLength(int length);
// Money fields: at most ten integer digits and two decimals, twelve characters in all.
// Blanks around the text and grouping commas ("1,000", "1,00,000") are dropped; any other
// text that is not such an amount ("-5", "1e309", "12a4", "12,34") refuses the edit, with
// the reason ("Cannot be negative", "Amount cannot exceed 10 digits").
QList<InputFilter> amount();
// Whole numbers, digits only, the same way; at most `maxDigits` of them (0: no limit), a
// longer one refused with `tooManyDigits` ("Cannot exceed 10 digits" when empty). One decimal
// point stands, so "25000.50" is never taken for 2500050: the text keeps it with the flaw
// "Only whole numbers can be entered" until it is corrected.
QList<InputFilter> wholeNumber(int maxDigits = 0, const QString& tooManyDigits = {});

// Runs the filters in order.
TextEditValue apply(const QList<InputFilter>& filters, const TextEditValue& before, const TextEditValue& after);
// The flaw the filters find in a text, as typed into an empty field; empty when it has none.
QString flawOf(const QList<InputFilter>& filters, const QString& text);

}  // namespace input_filters

}  // namespace tessivo
