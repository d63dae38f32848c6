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
};

// An input filter turns the text an edit produced into the text the field keeps.
// Filters transform rather than refuse: a paste of "98-76 54a" into a digits field
// keeps "987654". They act on what the user types or pastes, never on text set by code.
using InputFilter = std::function<TextEditValue(const TextEditValue& before, const TextEditValue& after)>;

namespace input_filters {

// Keeps only the parts of the text that match the pattern, joined in order. A pattern
// of one character class keeps the allowed characters; one anchored with ^ keeps the
// leading part that matches.
InputFilter allow(const QRegularExpression& pattern);
InputFilter digitsOnly();
// At most `length` characters: a longer paste is cut, and an edit of a text that is
// already full is refused.
InputFilter maxLength(int length);
// Money fields: at most ten integer digits and two decimals, twelve characters in all. A paste
// keeps its leading amount ("12a.345" gives "12"); typed key by key, a stray key is dropped.
QList<InputFilter> amount();

// Runs the filters in order.
TextEditValue apply(const QList<InputFilter>& filters, const TextEditValue& before, const TextEditValue& after);

}  // namespace input_filters

}  // namespace tessivo
