/*
 * Checks CustomTextField and the input filters behind it. numberFilters and flaws call the filters
 * directly on a before and an after text, with the cursor written as "|". The rest type, paste and
 * select in a real window through Form, then read the field's text, the editor's text and cursor,
 * the message under the field and its border. Two kinds of message meet here: a refusal's reason,
 * which lasts until the text next changes or the field is left, and the validator's or a flaw's,
 * which follows the text once the field has been checked.
 */
#include "core/widgets/colors.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "support/gui/widget_helpers.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// Maps a row's filter name to a filter list; an unknown name gives none, so the field takes any
// text. "salary" is not here: numberFilters builds it itself.
QList<InputFilter> filtersNamed(const QString& name)
{
    if (name == QLatin1String("digits12"))
        return {input_filters::digitsOnly(), input_filters::maxLength(12)};
    if (name == QLatin1String("letters"))
        return {input_filters::allow(QRegularExpression(QStringLiteral("[a-zA-Z\\s]")))};
    if (name == QLatin1String("amount"))
        return input_filters::amount();
    if (name == QLatin1String("max5"))
        return {input_filters::maxLength(5)};
    if (name == QLatin1String("name50"))
        return {input_filters::allow(QRegularExpression(QStringLiteral("[a-zA-Z\\s]"))), input_filters::maxLength(50)};
    if (name == QLatin1String("whole10"))
        return input_filters::wholeNumber(10);
    if (name == QLatin1String("whole"))
        return input_filters::wholeNumber();
    return {};
}

// A window with the field under test and a second field to move the focus to.
struct Form {
    QWidget window;
    // Both fields are children of window, which deletes them with the Form.
    CustomTextField* field;
    CustomTextField* other;

    // Shows the window without waiting; each test waits for it to become active before typing.
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        field = new CustomTextField(QStringLiteral("Phone Number"), &window);
        other = new CustomTextField(QStringLiteral("Other"), &window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(400, 300);
        window.show();
    }

    // The field under test with its lines, filters and text put in by code, shown and focused.
    bool prepare(const QString& filters, int lines, const QString& start)
    {
        // A false return fails the caller's QVERIFY rather than typing into a window without
        // focus.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // Lines first: the editor is fetched only afterwards, as the current one may be replaced
        // when the lines change.
        field->setMaxLines(lines);
        field->setInputFilters(filtersNamed(filters));
        field->setText(start);
        // A new editor shows once the events queued for it have run.
        QWidget* editor = field->editor();
        if (!QTest::qWaitFor([editor] { return editor->isVisible(); }))
            return false;
        editor->setFocus();
        // Only a focused editor gets the key clicks, so the caller checks this result.
        return editor->hasFocus();
    }
};

// Goes through the system clipboard and Ctrl+V, so the field sees a real paste; the clipboard
// keeps the text afterwards.
void paste(QWidget* editor, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

class TestCustomTextField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numberFilters_data();
    void numberFilters();
    void flaws_data();
    void flaws();
    void pointStaysInAWholeNumber();
    void refusedKeyKeepsTheSelection_data();
    void refusedKeyKeepsTheSelection();
    void filters_data();
    void filters();
    void refusalShowsTheFieldsMessage();
    void cutPasteSaysWhy_data();
    void cutPasteSaysWhy();
    void insertionReplacesTheSelection_data();
    void insertionReplacesTheSelection();
    void codeTextIsKeptAsItIs();
    void onChangedOnlyForUserEdits();
    void validationMessageAndBorder();
    void labelRow();
    void enterSubmits();
    void readOnlyAndDisabled();
    void keysRunTheTap_data();
    void keysRunTheTap();
    void focusComesBackAfterThePicker_data();
    void focusComesBackAfterThePicker();
};

void TestCustomTextField::numberFilters_data()
{
    QTest::addColumn<QString>("filters");  // "amount", "whole" (no limit), "whole10" or "salary"
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");    // the text the edit produced, the cursor at "|"
    QTest::addColumn<QString>("kept");     // the same, or the text before when refused
    QTest::addColumn<QString>("reason");   // empty when the edit stands

    const QString digitsAndPoint = QStringLiteral("Only digits and a decimal point can be entered");
    const QString grouping = QStringLiteral("Commas can only group digits, as in 1,00,000");
    const QString tenDigits = QStringLiteral("Amount cannot exceed 10 digits");
    QTest::newRow("a plain amount") << "amount" << "" << "1500.50|" << "1500.50|" << "";
    QTest::newRow("Western grouping") << "amount" << "" << "1,000|" << "1000|" << "";
    QTest::newRow("Indian grouping") << "amount" << "" << "1,00,000|" << "100000|" << "";
    QTest::newRow("grouping with paise") << "amount" << "" << "12,34,567.50|" << "1234567.50|" << "";
    QTest::newRow("millions") << "amount" << "" << "1,234,567|" << "1234567|" << "";
    // Before is "1000"; a comma typed at 1 gives "1,000" with the cursor at 2, and the comma goes
    // while the cursor steps back to 1, still before the first 0.
    QTest::newRow("the cursor keeps its digit") << "amount" << "1000" << "1,|000" << "1|000" << "";
    QTest::newRow("blanks around a paste") << "amount" << "" << " 250.5 |" << "250.5|" << "";
    QTest::newRow("a tab and a no-break space around grouping")
        << "amount" << "" << "\t1,000\u00A0|" << "1000|" << "";
    // Blanks typed at either end are dropped without a reason, while one inside ("25 0") refuses
    // the whole edit.
    QTest::newRow("a blank typed after the text") << "amount" << "5" << "5 |" << "5|" << "";
    QTest::newRow("a blank typed before the text") << "amount" << "5" << " |5" << "|5" << "";
    QTest::newRow("a blank inside") << "amount" << "" << "25 0|" << "|" << digitsAndPoint;
    QTest::newRow("a minus sign") << "amount" << "7" << "-5|" << "7|" << "Cannot be negative";
    QTest::newRow("a minus sign alone") << "amount" << "" << "-|" << "|" << "Cannot be negative";
    QTest::newRow("a grouped negative paste") << "amount" << "" << " -1,000 |" << "|" << "Cannot be negative";
    // An exponent is refused by its letter, not read as a number.
    QTest::newRow("an exponent") << "amount" << "" << "1e309|" << "|" << digitsAndPoint;
    QTest::newRow("a letter inside") << "amount" << "" << "12a4|" << "|" << digitsAndPoint;
    QTest::newRow("a letter after paise") << "amount" << "1000.00" << "1000.00a|" << "1000.00|" << digitsAndPoint;
    // Commas that do not group digits, as in "12,34" or "1,0000", refuse the edit with the
    // grouping message.
    QTest::newRow("a decimal comma") << "amount" << "" << "12,34|" << "|" << grouping;
    QTest::newRow("a comma out of place") << "amount" << "" << "1,0000|" << "|" << grouping;
    QTest::newRow("a comma in the paise") << "amount" << "" << "1.0,0|" << "|" << grouping;
    QTest::newRow("a leading point") << "amount" << "" << ".5|" << "|" << "Amount must start with a digit";
    QTest::newRow("a second point") << "amount" << "1.2" << "1.2.|" << "1.2|" << "Only one decimal point can be entered";
    QTest::newRow("a third decimal") << "amount" << "1000.00" << "1000.005|" << "1000.00|"
                                     << "Amount cannot have more than 2 decimals";
    QTest::newRow("ten digits") << "amount" << "" << "1234567890|" << "1234567890|" << "";
    QTest::newRow("ten digits and a decimal") << "amount" << "" << "1234567890.5|" << "1234567890.5|" << "";
    QTest::newRow("nine digits and two decimals") << "amount" << "" << "999999999.99|" << "999999999.99|" << "";
    // An eleventh digit typed onto ten is refused and the old text kept; pasted at once, more than
    // ten digits are refused whether grouped or not.
    QTest::newRow("an eleventh digit typed") << "amount" << "1234567890" << "12345678901|" << "1234567890|" << tenDigits;
    QTest::newRow("twelve digits without a point") << "amount" << "" << "123456789012|" << "|" << tenDigits;
    QTest::newRow("twelve grouped digits") << "amount" << "" << "123,456,789,012|" << "|" << tenDigits;
    QTest::newRow("eleven digits before the point") << "amount" << "" << "12345678901.5|" << "|" << tenDigits;
    // Ten digits, a point and two decimals make 13 characters: each part is allowed, yet the text
    // passes the 12-character cap.
    QTest::newRow("the largest amount, thirteen characters")
        << "amount" << "" << "9999999999.99|" << "|" << "Amount cannot exceed 12 characters";
    QTest::newRow("twenty digits") << "amount" << "" << "12345678901234567890|" << "|" << tenDigits;
    // Emptying is allowed, and blanks alone leave an empty text, not a refusal.
    QTest::newRow("emptied") << "amount" << "5" << "|" << "|" << "";
    QTest::newRow("blanks only") << "amount" << "" << "  |" << "|" << "";
    QTest::newRow("whole: grouping") << "whole10" << "" << "25,000|" << "25000|" << "";
    QTest::newRow("whole: blanks around") << "whole10" << "" << " 25000 |" << "25000|" << "";
    // A whole number takes one point without refusal (see flaws); only a second one is refused.
    QTest::newRow("whole: a second point") << "whole10" << "25000.5" << "25000.5.|" << "25000.5|"
                                           << "Only one decimal point can be entered";
    QTest::newRow("whole: a minus sign") << "whole10" << "" << "-5|" << "|" << "Cannot be negative";
    // With no limit, the whole-number filter's message names digits alone, not the decimal point.
    QTest::newRow("whole: an exponent") << "whole" << "" << "1e309|" << "|" << "Only digits can be entered";
    QTest::newRow("whole: eleven digits") << "whole10" << "" << "12345678901|" << "|" << "Cannot exceed 10 digits";
    // The message given to wholeNumber replaces "Cannot exceed 10 digits".
    QTest::newRow("whole: the field's own words") << "salary" << "" << "12345678901|" << "|"
                                                  << "Salary cannot exceed 10 digits";
    QTest::newRow("whole: ten digits") << "whole10" << "" << "1234567890|" << "1234567890|" << "";
    QTest::newRow("whole: no limit") << "whole" << "" << "12345678901234567890|" << "12345678901234567890|" << "";
}

void TestCustomTextField::numberFilters()
{
    QFETCH(QString, filters);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, kept);
    QFETCH(QString, reason);

    // Turns a marked text into text and cursor: "1,|000" gives "1,000" with the cursor at 2.
    const auto value = [](const QString& marked) {
        return TextEditValue{QString(marked).remove(QLatin1Char('|')), static_cast<int>(marked.indexOf(QLatin1Char('|')))};
    };
    const QList<InputFilter> chosen =
        filters == QLatin1String("amount")    ? input_filters::amount()
        : filters == QLatin1String("whole10") ? input_filters::wholeNumber(10)
        : filters == QLatin1String("salary")  ? input_filters::wholeNumber(10, QStringLiteral("Salary cannot exceed 10 digits"))
                                              : input_filters::wholeNumber();
    // The text before the edit has its cursor at its end, as after typing.
    const TextEditValue beforeValue{before, static_cast<int>(before.size())};
    // apply judges the proposed text against the one before it; on refusal the rows expect the
    // text before back.
    const TextEditValue result = input_filters::apply(chosen, beforeValue, value(after));
    QCOMPARE(result.text, value(kept).text);
    QCOMPARE(result.cursor, value(kept).cursor);
    // refused is true exactly when a reason is expected; a quiet clean-up such as dropping
    // grouping commas is no refusal.
    QCOMPARE(result.refused, !reason.isEmpty());
    QCOMPARE(result.reason, reason);
}

void TestCustomTextField::flaws_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("flaw");

    const QString whole = QStringLiteral("Only whole numbers can be entered");
    // Any point makes the flaw: trailing, leading or with paise, grouped or not.
    QTest::newRow("paise in a whole number") << "whole10" << "25000.50" << whole;
    QTest::newRow("grouped, with paise") << "whole10" << "25,000.50" << whole;
    QTest::newRow("a trailing point") << "whole10" << "25000." << whole;
    QTest::newRow("a leading point") << "whole" << ".5" << whole;
    QTest::newRow("a whole number") << "whole10" << "25000" << "";
    // "12345678901.5" has eleven digits, which typing refuses outright, so flawOf names no flaw
    // for it.
    QTest::newRow("too many digits is refused, not a flaw") << "whole10" << "12345678901.5" << "";
    // The amount row and the phone row show no flaw for a point.
    QTest::newRow("an amount's paise") << "amount" << "25000.50" << "";
    QTest::newRow("a phone number") << "digits12" << "98765.43210" << "";
}

// A point in a whole number is kept as typed and named as the flaw of the text; an amount's
// paise and the character filters have none.
void TestCustomTextField::flaws()
{
    QFETCH(QString, filters);
    QFETCH(QString, text);
    QFETCH(QString, flaw);
    QCOMPARE(input_filters::flawOf(filtersNamed(filters), text), flaw);
}

// "25000.50" typed key by key into a whole-number field stays "25000.50": the message says so
// from the point on, the field fails its check while the point is there, and the message goes
// when the text is a whole number again.
void TestCustomTextField::pointStaysInAWholeNumber()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    const QString whole = QStringLiteral("Only whole numbers can be entered");
    CustomTextField* field = form.field;
    field->setInputFilters(input_filters::wholeNumber(10, QStringLiteral("Salary cannot exceed 10 digits")));
    // The validator alone passes any non-empty text; the failures below come from the point.
    field->setValidator([](const QString& text) {
        return text.isEmpty() ? QStringLiteral("Salary is required") : QString();
    });
    QLineEdit* editor = field->lineEdit();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("25000"));
    // No message while the text is a whole number, even before any check.
    QCOMPARE(field->errorText(), QString());
    // The point's message appears at once, without a check, and stays through each later digit.
    for (const QString& key : {QStringLiteral("."), QStringLiteral("5"), QStringLiteral("0")}) {
        QTest::keyClicks(editor, key);
        QCOMPARE(field->errorText(), whole);
        QVERIFY(field->errorLabel()->isVisible());
    }
    QCOMPARE(field->text(), QStringLiteral("25000.50"));
    QCOMPARE(editor->text(), QStringLiteral("25000.50"));
    // validate fails on the flaw although the validator accepts the text.
    QVERIFY(!field->validate());
    QCOMPARE(field->errorText(), whole);
    // A refused key says why for a moment; the point's message is back once the field is left.
    QTest::keyClicks(editor, QStringLiteral("."));
    QCOMPARE(field->errorText(), QStringLiteral("Only one decimal point can be entered"));
    form.other->lineEdit()->setFocus();
    QCOMPARE(field->errorText(), whole);
    editor->setFocus();
    // end(false) puts the cursor after the last 0 without selecting, so each Backspace removes one
    // character: 0, 5, then the point.
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // At "25000." the trailing point is still a flaw.
    QCOMPARE(field->errorText(), whole);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("25000"));
    QCOMPARE(field->errorText(), QString());
    QVERIFY(field->validate());

    // Once checked, the field's own message follows the text past the point.
    field->setText(QString());
    // The empty field fails its check; from then on the validator's message comes back whenever
    // the point goes.
    QVERIFY(!field->validate());
    QTest::keyClicks(editor, QStringLiteral("."));
    QCOMPARE(field->errorText(), whole);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(field->errorText(), QStringLiteral("Salary is required"));

    // Text put in by code is described the same way.
    field->setText(QStringLiteral("12.5"));
    QCOMPARE(field->errorText(), whole);
    QVERIFY(!field->validate());
    field->setText(QStringLiteral("12"));
    QVERIFY(field->validate());
}

void TestCustomTextField::refusedKeyKeepsTheSelection_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("select");    // "all", "back" (from the end to the start) or "last2"
    QTest::addColumn<QString>("refused");   // "type:<keys>" or "paste:<text>"
    QTest::addColumn<QString>("reason");    // under the field after the refused edit
    QTest::addColumn<QString>("next");      // typed after it, over the selection
    QTest::addColumn<QString>("expected");

    QTest::newRow("paid amount: a minus over it all") << "amount" << 1 << "950.00" << "all" << "type:-"
                                                      << "Cannot be negative" << "5" << "5";
    QTest::newRow("amount: a letter over it all") << "amount" << 1 << "950.00" << "all" << "type:a"
                                                  << "Only digits and a decimal point can be entered" << "7" << "7";
    QTest::newRow("amount: a refused paste") << "amount" << 1 << "950.00" << "all" << "paste:1e309"
                                             << "Only digits and a decimal point can be entered" << "3" << "3";
    QTest::newRow("amount: selected from the end back") << "amount" << 1 << "950.00" << "back" << "type:-"
                                                        << "Cannot be negative" << "5" << "5";
    // With "00" selected, "x" is refused and "5" replaces just those two, giving "950.5".
    QTest::newRow("amount: the paise selected") << "amount" << 1 << "950.00" << "last2" << "type:x"
                                                << "Only digits and a decimal point can be entered" << "5"
                                                << "950.5";
    QTest::newRow("whole number: a minus") << "whole10" << 1 << "25000" << "all" << "type:-"
                                           << "Cannot be negative" << "4" << "4";
    QTest::newRow("whole number: a letter") << "whole" << 1 << "30" << "all" << "type:x"
                                            << "Only digits can be entered" << "2" << "2";
    // The phone and name filters drop a refused character without a reason, yet the selection
    // still stands.
    QTest::newRow("phone: a hyphen") << "digits12" << 1 << "9876543210" << "all" << "type:-" << "" << "8" << "8";
    QTest::newRow("phone: a paste of no digits") << "digits12" << 1 << "9876543210" << "all" << "paste:+-"
                                                 << "" << "8" << "8";
    QTest::newRow("name: a digit") << "name50" << 1 << "Asha" << "all" << "type:3" << "" << "R" << "R";
    // The same in a several-line editor, where Ctrl+A and the keys go to the text edit.
    QTest::newRow("several lines: a letter") << "digits12" << 3 << "123" << "all" << "type:a" << "" << "4" << "4";
}

// A key or paste the filters refuse leaves the text and its selection as they were, so the key
// after it replaces the selection: Ctrl+A, "-", "5" over "950.00" gives "5", not "950.005".
void TestCustomTextField::refusedKeyKeepsTheSelection()
{
    QFETCH(QString, filters);
    QFETCH(int, lines);
    QFETCH(QString, start);
    QFETCH(QString, select);
    QFETCH(QString, refused);
    QFETCH(QString, reason);
    QFETCH(QString, next);
    QFETCH(QString, expected);

    Form form;
    QVERIFY(form.prepare(filters, lines, start));
    CustomTextField* field = form.field;
    QWidget* editor = field->editor();
    // Read the editor through editorState, whichever kind of editor the field holds.
    const auto selected = [field] { return editorState(field).selected; };
    const auto cursor = [field] { return editorState(field).cursor; };
    // A several-line editor needs Ctrl with End and Home to reach the ends of the whole text, not
    // of the line.
    const Qt::KeyboardModifiers toEnd = lines > 1 ? Qt::ControlModifier : Qt::NoModifier;
    // Starting from the end, "back" runs to the start with the cursor at 0, and "last2" takes the
    // last two characters.
    QTest::keyClick(editor, Qt::Key_End, toEnd);
    if (select == QLatin1String("all")) {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    } else if (select == QLatin1String("back")) {
        QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier | toEnd);
    } else {
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    }
    // The selection and cursor before the refused edit, to compare with those after it.
    const QString selection = selected();
    const int cursorBefore = cursor();
    QVERIFY(!selection.isEmpty());

    // section takes the part after the first colon up to any next one, so the inputs in these rows
    // hold no colon.
    const QString input = refused.section(QLatin1Char(':'), 1);
    if (refused.startsWith(QLatin1String("paste:")))
        paste(editor, input);
    else
        QTest::keyClicks(editor, input);
    // Both the field's text and the editor's own are unchanged, and the selection and cursor are
    // exactly as recorded.
    QCOMPARE(field->text(), start);
    QCOMPARE(lines > 1 ? field->textEdit()->toPlainText() : field->lineEdit()->text(), start);
    QCOMPARE(selected(), selection);
    QCOMPARE(cursor(), cursorBefore);
    QCOMPARE(field->errorText(), reason);

    QTest::keyClicks(editor, next);
    // The next key replaces the selection and clears the refusal's reason.
    QCOMPARE(field->text(), expected);
    QCOMPARE(field->errorText(), QString());
}

void TestCustomTextField::filters_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("digits: typing") << "digits12" << 1 << "" << "98-76 54a" << "" << "987654";
    QTest::newRow("digits: paste") << "digits12" << 1 << "" << "" << "98-76 54a" << "987654";
    // A paste longer than 12 digits is cut to its first 12, not refused.
    QTest::newRow("digits: long paste is cut") << "digits12" << 1 << "" << "" << "1234567890123456" << "123456789012";
    QTest::newRow("digits: typing past the limit") << "digits12" << 1 << "" << "12345678901234" << "" << "123456789012";
    QTest::newRow("letters and blanks") << "letters" << 1 << "" << "Ann3 Lee!" << "" << "Ann Lee";
    // The third decimal is refused, and in "1.2.3" so is the second point, so the 3 becomes the
    // second decimal.
    QTest::newRow("amount: two decimals") << "amount" << 1 << "" << "12.345" << "" << "12.34";
    QTest::newRow("amount: a second point") << "amount" << 1 << "" << "1.2.3" << "" << "1.23";
    // Past ten digits before the point, each further digit is refused.
    QTest::newRow("amount: ten digits before the point") << "amount" << 1 << "" << "1234567890123" << "" << "1234567890";
    QTest::newRow("amount: paste with blanks around") << "amount" << 1 << "" << "" << " 250.5 " << "250.5";
    QTest::newRow("amount: paste with grouping commas") << "amount" << 1 << "" << "" << "1,00,000" << "100000";
    // A decimal comma refuses the paste, leaving the field empty.
    QTest::newRow("amount: a decimal comma is refused") << "amount" << 1 << "" << "" << "1500,50" << "";
    // The same characters give two results: pasted, "12a.345" is no amount and is refused, keeping
    // "75"; typed, the a and the 5 are refused one by one and "12.34" stays.
    QTest::newRow("amount: a paste that is no amount is refused") << "amount" << 1 << "75" << "" << "12a.345" << "75";
    QTest::newRow("amount: the same keys typed") << "amount" << 1 << "" << "12a.345" << "" << "12.34";
    QTest::newRow("amount: leading letter") << "amount" << 1 << "" << "" << "a12" << "";
    QTest::newRow("full field refuses typing") << "max5" << 1 << "abcde" << "xy" << "" << "abcde";
    // The newline counts as one character: abc, the newline and d make the five.
    QTest::newRow("several lines, cut to the limit") << "max5" << 3 << "" << "" << "abc\ndefgh" << "abc\nd";
    // Enter is typed as a key here, and the digits filter refuses its newline too.
    QTest::newRow("several lines, digits") << "digits12" << 3 << "" << "1a2\n3" << "" << "123";
}

void TestCustomTextField::filters()
{
    QFETCH(QString, filters);
    QFETCH(int, lines);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.field->setMaxLines(lines);
    form.field->setInputFilters(filtersNamed(filters));
    form.field->setText(start);
    QWidget* editor = form.field->editor();
    editor->setFocus();
    // The cursor goes to the end of start, so typing and pasting add after it.
    QTest::keyClick(editor, Qt::Key_End, lines > 1 ? Qt::ControlModifier : Qt::NoModifier);
    if (!typed.isEmpty()) {
        // Typed one key at a time; a newline in the table is the Enter key.
        for (const QChar c : typed) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(editor, Qt::Key_Return);
            else
                QTest::keyClicks(editor, QString(c));
        }
    }
    if (!pasted.isEmpty())
        paste(editor, pasted);

    QCOMPARE(form.field->text(), expected);
    // The editor must show exactly what text() returns.
    if (lines > 1)
        QCOMPARE(form.field->textEdit()->toPlainText(), expected);
    else
        QCOMPARE(form.field->lineEdit()->text(), expected);
}

// A refused edit leaves the text and says why, until the text next changes or the field is
// left. The field then says what its check finds in the text it holds, so no message outlives
// the text it spoke of.
void TestCustomTextField::refusalShowsTheFieldsMessage()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    // The first part uses other and the second field; each gets the amount filters and a
    // required-amount validator.
    form.other->setInputFilters(input_filters::amount());
    form.other->setValidator([](const QString& text) {
        return text.isEmpty() ? QStringLiteral("Amount is required") : QString();
    });
    // The first validate fails on the empty field, so its message is the one that comes back
    // later.
    QVERIFY(!form.other->validate());
    form.other->lineEdit()->setFocus();
    QTest::keyClicks(form.other->lineEdit(), QStringLiteral("-"));
    QCOMPARE(form.other->errorText(), QStringLiteral("Cannot be negative"));
    // An accepted "5" ends the refusal's message.
    QTest::keyClicks(form.other->lineEdit(), QStringLiteral("5"));
    QCOMPARE(form.other->errorText(), QString());
    QVERIFY(form.other->validate());
    // Still empty when the field is left: the check's message is back, not the refusal's.
    form.other->setText(QString());
    QVERIFY(!form.other->validate());
    QTest::keyClicks(form.other->lineEdit(), QStringLiteral("-"));
    QCOMPARE(form.other->errorText(), QStringLiteral("Cannot be negative"));
    // Leaving the field swaps "Cannot be negative" for the check's "Amount is required", as the
    // text is still empty.
    form.field->lineEdit()->setFocus();
    QCOMPARE(form.other->errorText(), QStringLiteral("Amount is required"));

    form.field->setInputFilters(input_filters::amount());
    form.field->setValidator([](const QString& text) {
        if (text.isEmpty())
            return QStringLiteral("Amount is required");
        return text.toDouble() > 500 ? QStringLiteral("Amount cannot exceed \u20B9500.00") : QString();
    });
    QVERIFY(!form.field->validate());
    QCOMPARE(form.field->errorText(), QStringLiteral("Amount is required"));
    QLineEdit* editor = form.field->lineEdit();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("-"));
    // The refused "-" leaves both the field and its editor empty, with its reason in view.
    QCOMPARE(form.field->text(), QString());
    QCOMPARE(editor->text(), QString());
    QCOMPARE(form.field->errorText(), QStringLiteral("Cannot be negative"));
    QVERIFY(form.field->errorLabel()->isVisible());
    // A refused paste replaces one refusal's reason with its own.
    paste(editor, QStringLiteral("1e309"));
    QCOMPARE(form.field->errorText(), QStringLiteral("Only digits and a decimal point can be entered"));
    QTest::keyClicks(editor, QStringLiteral("5"));
    QCOMPARE(form.field->text(), QStringLiteral("5"));
    QCOMPARE(form.field->errorText(), QString());
    QVERIFY(!form.field->errorLabel()->isVisible());

    // The check's message follows the text it was given for, and goes once it no longer holds.
    form.field->setText(QStringLiteral("900"));
    QVERIFY(!form.field->validate());
    // After validate failed on "900", the limit message follows each edit: "9005" still fails it.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("5"));
    QCOMPARE(form.field->errorText(), QStringLiteral("Amount cannot exceed \u20B9500.00"));
    // Home then Delete removes the leading 9, leaving "005", which passes, so the message goes.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(form.field->text(), QStringLiteral("005"));
    QCOMPARE(form.field->errorText(), QString());
    // Gone, it shows again only when the form checks.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, QStringLiteral("9"));
    QCOMPARE(form.field->errorText(), QString());
    QVERIFY(!form.field->validate());

    // Text put in by code is followed too.
    form.field->setText(QStringLiteral("250"));
    QCOMPARE(form.field->errorText(), QString());

    // A refusal with no message before it leaves none behind.
    QTest::keyClick(editor, Qt::Key_End);
    // "250a" is refused; with no message showing before, backspacing to "25" leaves none.
    QTest::keyClicks(editor, QStringLiteral("a"));
    QCOMPARE(form.field->errorText(), QStringLiteral("Only digits and a decimal point can be entered"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(form.field->text(), QStringLiteral("25"));
    QCOMPARE(form.field->errorText(), QString());
}

void TestCustomTextField::cutPasteSaysWhy_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("reason");

    const QString five = QStringLiteral("Cannot exceed 5 characters");
    // The limit is 5: a paste into "ab" keeps its first three characters, and one into a full
    // field keeps nothing.
    QTest::newRow("into an empty field") << 1 << "" << "abcdefgh" << "abcde" << five;
    QTest::newRow("after some text") << 1 << "ab" << "cdefg" << "abcde" << five;
    QTest::newRow("a paste that fits") << 1 << "ab" << "cde" << "abcde" << "";
    QTest::newRow("into a full field") << 1 << "abcde" << "f" << "abcde" << five;
    QTest::newRow("several lines") << 3 << "" << "abc\ndefgh" << "abc\nd" << five;
}

// A paste longer than the field takes is cut to its limit and says so, as a refused one does;
// the next change of the text or leaving the field takes the reason away.
void TestCustomTextField::cutPasteSaysWhy()
{
    QFETCH(int, lines);
    QFETCH(QString, start);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, reason);

    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.field->setMaxLines(lines);
    form.field->setInputFilters(filtersNamed(QStringLiteral("max5")));
    form.field->setText(start);
    QWidget* editor = form.field->editor();
    // A new editor shows once the events queued for it have run.
    QTRY_VERIFY(editor->isVisible());
    editor->setFocus();
    QVERIFY(editor->hasFocus());
    // To the end of the start text, with Ctrl for a several-line editor.
    QTest::keyClick(editor, Qt::Key_End, lines > 1 ? Qt::ControlModifier : Qt::NoModifier);
    paste(editor, pasted);
    QCOMPARE(form.field->text(), kept);
    QCOMPARE(form.field->errorText(), reason);
    // The border turns kFailure exactly when a reason shows.
    QCOMPARE(form.field->borderColor() == colors::kFailure, !reason.isEmpty());
    if (reason.isEmpty())
        return;

    // Backspace is a change of text, so the reason goes with it.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(form.field->text(), kept.chopped(1));
    QCOMPARE(form.field->errorText(), QString());

    // "xyz" into the four characters left keeps only its first and says why again; Tab then leaves
    // the field and clears both the reason and the red border.
    paste(editor, QStringLiteral("xyz"));
    QCOMPARE(form.field->errorText(), reason);
    QTest::keyClick(editor, Qt::Key_Tab);
    QVERIFY(form.other->editor()->hasFocus());
    QCOMPARE(form.field->errorText(), QString());
    QVERIFY(form.field->borderColor() != colors::kFailure);
}

void TestCustomTextField::insertionReplacesTheSelection_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("anchor");   // the selection's other end, -1 for none
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("input");  // "type:<keys>" or "paste:<text>"
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QString>("reason");

    const QString five = QStringLiteral("Cannot exceed 5 characters");
    const QString fifty = QStringLiteral("Cannot exceed 50 characters");
    const QString letters50 = QString(50, QLatin1Char('a'));
    const QString letters60 = QString(60, QLatin1Char('b'));
    // With all five selected, "vwxyz12" replaces them and its first five stay, the cursor at 5.
    QTest::newRow("full field, all selected, a longer paste") << "max5" << 1 << "abcde" << 0 << 5 << "paste:vwxyz12"
                                                              << "vwxyz" << 5 << five;
    QTest::newRow("full field, all selected, a key") << "max5" << 1 << "abcde" << 0 << 5 << "type:q" << "q" << 1
                                                     << "";
    // Anchor 5 and cursor 3 select "de" from the end back; only two of "xyz1" fit in its place.
    QTest::newRow("full field, the end selected") << "max5" << 1 << "abcde" << 5 << 3 << "paste:xyz1" << "abcxy" << 5
                                                  << five;
    QTest::newRow("full field, the middle selected") << "max5" << 1 << "abcde" << 1 << 3 << "paste:xyz" << "axyde"
                                                     << 3 << five;
    // No selection in a full field: the paste adds nothing, the cursor stays at 2 and the reason
    // shows.
    QTest::newRow("full field, at the cursor") << "max5" << 1 << "abcde" << -1 << 2 << "paste:xy" << "abcde" << 2
                                               << five;
    // Two places are free in "abc": "wx" go in at 1, "bc" follows and the cursor ends at 3.
    QTest::newRow("at the cursor, the text after it stays") << "max5" << 1 << "abc" << -1 << 1 << "paste:wxyz"
                                                            << "awxbc" << 3 << five;
    QTest::newRow("name: 50 letters replaced by 60") << "name50" << 1 << letters50 << 0 << 50
                                                     << QStringLiteral("paste:") + letters60 << letters60.left(50)
                                                     << 50 << fifty;
    // The digit in "Ann 3Lee" is dropped without a reason, and the seven characters left fit where
    // the 50 were.
    QTest::newRow("name: dropped characters make room") << "name50" << 1 << letters50 << 0 << 50
                                                        << QStringLiteral("paste:Ann 3Lee") << "Ann Lee" << 7 << "";
    // The paste holds 14 digits; the first 12 replace the old number and the limit's reason shows.
    QTest::newRow("phone: digits of a longer paste") << "digits12" << 1 << "9876543210" << 0 << 10
                                                     << "paste:+91 98765-43210 99" << "919876543210" << 12
                                                     << "Cannot exceed 12 characters";
    // "vw", the newline and "xy" make the five characters.
    QTest::newRow("several lines, all selected") << "max5" << 3 << "ab\ncd" << 0 << 5 << "paste:vw\nxyz"
                                                 << "vw\nxy" << 5 << five;
}

// Typed or pasted text takes the selection's place, in a full field as in an empty one, and what
// does not fit of it is cut with the reason: 50 letters selected and 60 pasted keep the first 50
// of the paste, not the old name.
void TestCustomTextField::insertionReplacesTheSelection()
{
    QFETCH(QString, filters);
    QFETCH(int, lines);
    QFETCH(QString, start);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(int, cursorAfter);
    QFETCH(QString, reason);

    Form form;
    QVERIFY(form.prepare(filters, lines, start));
    CustomTextField* field = form.field;
    QWidget* editor = field->editor();
    if (QLineEdit* line = field->lineEdit()) {
        // setSelection with a negative length selects backwards, leaving the cursor at cursor;
        // without an anchor only the cursor moves.
        if (anchor >= 0)
            line->setSelection(anchor, cursor - anchor);
        else
            line->setCursorPosition(cursor);
    } else {
        QTextCursor textCursor = field->textEdit()->textCursor();
        // Anchor first, then the cursor with KeepAnchor; with no anchor both land on cursor and
        // nothing is selected.
        textCursor.setPosition(anchor >= 0 ? anchor : cursor);
        textCursor.setPosition(cursor, QTextCursor::KeepAnchor);
        field->textEdit()->setTextCursor(textCursor);
    }

    const QString text = input.section(QLatin1Char(':'), 1);
    if (input.startsWith(QLatin1String("paste:")))
        paste(editor, text);
    else
        QTest::keyClicks(editor, text);

    // The field's text, the editor's text, its cursor and its empty selection must all agree with
    // the row.
    QCOMPARE(field->text(), expected);
    const EditorState shown = editorState(field);
    QCOMPARE(shown.text, expected);
    QCOMPARE(shown.cursor, cursorAfter);
    QCOMPARE(shown.selected, QString());
    QCOMPARE(field->errorText(), reason);
}

// What code puts into a field is shown as stored; the filters apply to typing only.
void TestCustomTextField::codeTextIsKeptAsItIs()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.field->setInputFilters(filtersNamed(QStringLiteral("digits12")));
    form.field->setText(QStringLiteral("+91 98765-43210"));
    // setText passes the filters by: the plus, the blank and the hyphen stay.
    QCOMPARE(form.field->text(), QStringLiteral("+91 98765-43210"));
    QCOMPARE(form.field->lineEdit()->text(), QStringLiteral("+91 98765-43210"));

    // Typing in the middle keeps the cursor where the kept characters put it.
    form.field->setText(QStringLiteral("1256"));
    form.field->lineEdit()->setFocus();
    form.field->lineEdit()->setCursorPosition(2);
    // In "1256" at 2, "3" goes in, the hyphen is dropped and "4" follows, so the cursor ends after
    // the 4, at 4.
    QTest::keyClicks(form.field->lineEdit(), QStringLiteral("3-4"));
    QCOMPARE(form.field->text(), QStringLiteral("123456"));
    QCOMPARE(form.field->lineEdit()->cursorPosition(), 4);
}

void TestCustomTextField::onChangedOnlyForUserEdits()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QStringList changes;
    int anyChanges = 0;
    form.field->setOnChanged([&changes](const QString& text) { changes << text; });
    // anyChanges counts textChanged, which also fires for setText.
    connect(form.field, &CustomTextField::textChanged, this, [&anyChanges] { ++anyChanges; });
    form.field->setInputFilters(filtersNamed(QStringLiteral("max5")));

    form.field->setText(QStringLiteral("abc"));
    QVERIFY(changes.isEmpty());
    // setText emits textChanged but does not call onChanged.
    QCOMPARE(anyChanges, 1);

    form.field->lineEdit()->setFocus();
    QTest::keyClick(form.field->lineEdit(), Qt::Key_End);
    QTest::keyClicks(form.field->lineEdit(), QStringLiteral("de"));
    QCOMPARE(changes, (QStringList{QStringLiteral("abcd"), QStringLiteral("abcde")}));
    // A key the full field refuses changes nothing, so nothing is reported.
    QTest::keyClicks(form.field->lineEdit(), QStringLiteral("f"));
    QCOMPARE(changes.size(), 2);
    QTest::keyClick(form.field->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(changes.last(), QStringLiteral("abcd"));

    form.field->setText(QString());
    QCOMPARE(changes.size(), 3);
    // Five textChanged: the two setText calls, "d", "e" and Backspace, while the refused "f"
    // emitted none; setText with empty text still calls no onChanged.
    QCOMPARE(anyChanges, 5);
}

void TestCustomTextField::validationMessageAndBorder()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.field->setValidator([](const QString& text) {
        if (text.isEmpty())
            return QString();
        // Empty passes here; 1 to 9 characters fail.
        return text.size() < 10 ? QStringLiteral("Phone number must be 10-12 digits") : QString();
    });
    CustomTextField* field = form.field;
    // Starts unfocused so the resting border can be read first.
    form.other->lineEdit()->setFocus();

    QCOMPARE(field->borderColor(), colors::kFieldBorder);
    QCOMPARE(field->borderWidth(), 1);
    field->lineEdit()->setFocus();
    // Focus gives a 2 px kPrimary border.
    QCOMPARE(field->borderColor(), colors::kPrimary);
    QCOMPARE(field->borderWidth(), 2);

    QTest::keyClicks(field->lineEdit(), QStringLiteral("987654321"));
    // Nothing shows until the form validates.
    QVERIFY(!field->errorLabel()->isVisible());
    QVERIFY(!field->validate());
    QCOMPARE(field->errorText(), QStringLiteral("Phone number must be 10-12 digits"));
    QVERIFY(field->errorLabel()->isVisible());
    QCOMPARE(field->errorLabel()->text(), QStringLiteral("Phone number must be 10-12 digits"));
    QCOMPARE(field->borderColor(), colors::kFailure);

    form.other->lineEdit()->setFocus();
    // Unfocused, the failed field keeps kFailure at the resting 1 px width.
    QCOMPARE(field->borderColor(), colors::kFailure);
    QCOMPARE(field->borderWidth(), 1);

    // After setText to a valid number, the next validate clears the message, the label and the red
    // border.
    field->setText(QStringLiteral("9876543210"));
    QVERIFY(field->validate());
    QVERIFY(field->errorText().isEmpty());
    QVERIFY(!field->errorLabel()->isVisible());
    QCOMPARE(field->borderColor(), colors::kFieldBorder);

    // The outline is really drawn in the colour the field reports.
    field->setText(QStringLiteral("1"));
    QVERIFY(!field->validate());
    const QImage image = field->lineEdit()->grab().toImage();
    // The middle of the grabbed editor's top row is a border pixel.
    QCOMPARE(image.pixelColor(image.width() / 2, 0).rgb(), colors::kFailure.rgb());
}

void TestCustomTextField::labelRow()
{
    CustomTextField required(QStringLiteral("First Name"));
    required.setRequired(true);
    QVERIFY(!required.labelRow()->isHidden());
    const QString html = required.labelRow()->text();
    QVERIFY(html.contains(QStringLiteral("First Name")));
    QVERIFY(html.contains(QStringLiteral(" *")));
    // The label's HTML names kFailure's colour along with the star.
    QVERIFY(html.contains(colors::kFailure.name(), Qt::CaseInsensitive));

    CustomTextField optional(QStringLiteral("Last Name"));
    QVERIFY(!optional.labelRow()->text().contains(QLatin1Char('*')));

    // Without a label there is no row and no gap, required or not.
    CustomTextField bare;
    bare.setRequired(true);
    QVERIFY(bare.labelRow()->isHidden());
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    // With the label row hidden, the editor starts at the very top.
    QCOMPARE(bare.editor()->y(), 0);
}

void TestCustomTextField::enterSubmits()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QStringList submitted;
    form.field->setOnSubmitted([&submitted](const QString& text) { submitted << text; });
    form.field->lineEdit()->setFocus();
    QTest::keyClicks(form.field->lineEdit(), QStringLiteral("Ravi"));
    // Typing alone submits nothing; Return then passes the whole text once.
    QVERIFY(submitted.isEmpty());
    QTest::keyClick(form.field->lineEdit(), Qt::Key_Return);
    QCOMPARE(submitted, QStringList{QStringLiteral("Ravi")});
}

void TestCustomTextField::readOnlyAndDisabled()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    int taps = 0;
    CustomTextField* field = form.field;
    field->setReadOnly(true);
    field->setSuffixIcon(QStringLiteral("calendar_today"));
    field->setOnTap([&taps] { ++taps; });
    // A date put in by code into a read-only field with a calendar icon and a tap action.
    field->setText(QStringLiteral("01/04/2024"));

    field->lineEdit()->setFocus();
    // Read-only: the typed x is dropped.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
    QCOMPARE(field->text(), QStringLiteral("01/04/2024"));
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    QCOMPARE(taps, 1);
    const QImage readOnlyFace = field->lineEdit()->grab().toImage();
    // The read-only face is drawn white 8 px in; disabled below, it turns kFieldDisabledFill and a
    // click no longer taps.
    QCOMPARE(readOnlyFace.pixelColor(8, readOnlyFace.height() / 2).rgb(), QColor(Qt::white).rgb());

    field->setEnabled(false);
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    QCOMPARE(taps, 1);
    const QImage disabledFace = field->lineEdit()->grab().toImage();
    QCOMPARE(disabledFace.pixelColor(8, disabledFace.height() / 2).rgb(), colors::kFieldDisabledFill.rgb());

    CustomTextField* typed = form.other;
    // A disabled editable field takes no keys.
    typed->setEnabled(false);
    QTest::keyClicks(typed->lineEdit(), QStringLiteral("abc"));
    QCOMPARE(typed->text(), QString());
}

void TestCustomTextField::keysRunTheTap_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("withTap");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("submits");

    // On a read-only field with a tap, Enter, keypad Enter and plain Space tap, while Shift+Space
    // does nothing.
    QTest::newRow("Enter on a date field") << int(Qt::Key_Return) << 0 << true << true << true << 1 << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true << true << 1 << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true << true << true << 1 << 0;
    QTest::newRow("Shift+Space is not a tap") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << true << true << true
                                              << 0 << 0;
    // Without read-only or without a tap, Enter falls back to onSubmitted, and Space types a
    // blank.
    QTest::newRow("Enter in a typed field submits") << int(Qt::Key_Return) << 0 << false << true << true << 0 << 1;
    QTest::newRow("Space in a typed field types") << int(Qt::Key_Space) << 0 << false << true << true << 0 << 0;
    QTest::newRow("read-only without an action submits")
        << int(Qt::Key_Return) << 0 << true << false << true << 0 << 1;
    QTest::newRow("disabled") << int(Qt::Key_Return) << 0 << true << true << false << 0 << 0;
}

// A read-only field with an action (a date field) runs it on Enter and Space, as on a click.
void TestCustomTextField::keysRunTheTap()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, readOnly);
    QFETCH(bool, withTap);
    QFETCH(bool, enabled);
    QFETCH(int, taps);
    QFETCH(int, submits);

    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    CustomTextField* field = form.field;
    int tapped = 0;
    int submitted = 0;
    field->setReadOnly(readOnly);
    if (withTap)
        field->setOnTap([&tapped] { ++tapped; });
    field->setOnSubmitted([&submitted](const QString&) { ++submitted; });
    // Focus is given while the field is enabled, as a disabled widget cannot take it; setEnabled
    // then applies the row's state.
    field->lineEdit()->setFocus();
    field->setEnabled(enabled);

    // key and modifiers travel as int in the table and are cast back here.
    QTest::keyClick(field->lineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tapped, taps);
    QCOMPARE(submitted, submits);
    // Only Space in an editable field changes the text, to one blank.
    QCOMPARE(field->text(), !readOnly && key == Qt::Key_Space ? QStringLiteral(" ") : QString());
}

void TestCustomTextField::focusComesBackAfterThePicker_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("Enter on the field, Enter on the day") << true;
    QTest::newRow("a click on the calendar icon, OK") << false;
}

// Whichever way the picker opened, the keyboard is back on the date field once a day is
// taken, so Tab goes on from there.
void TestCustomTextField::focusComesBackAfterThePicker()
{
    QFETCH(bool, byKeys);

    Form form;
    // The picker opens through host, which reports the open dialog in currentDialog until it
    // closes.
    DialogHost host(&form.window);
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    CustomTextField* field = form.field;
    field->setReadOnly(true);
    field->setSuffixIcon(QStringLiteral("calendar_today"));
    // Set by the picker's callback; it stays invalid if no day is taken.
    QDate picked;
    field->setOnTap([&] {
        // The picker starts on 15 June 2024, which Right then Enter turn into the 16th; the
        // callback stores the day and writes it into the field as dd/MM/yyyy.
        DatePickerDialog::pick(host, QDate(2000, 1, 1), QDate(2030, 12, 31), QDate(2024, 6, 15),
                               [&](const QDate& day) {
                                   picked = day;
                                   field->setText(day.toString(QStringLiteral("dd/MM/yyyy")));
                               });
    });
    form.other->lineEdit()->setFocus();

    if (byKeys) {
        // Shift+Tab from other reaches the field, which comes before it in the layout.
        QTest::keyClick(form.other->lineEdit(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), field->lineEdit());
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    } else {
        // The calendar icon is the QToolButton inside the line edit.
        auto* icon = field->lineEdit()->findChild<QToolButton*>();
        QVERIFY(icon);
        QTest::mouseClick(icon, Qt::LeftButton);
    }
    auto* picker = qobject_cast<DatePickerDialog*>(host.currentDialog());
    QVERIFY(picker);
    if (byKeys) {
        // Opened by keys, the keyboard is in the calendar, or in the widget it hands its focus to.
        QCOMPARE(QApplication::focusWidget(), picker->calendar()->focusProxy() ? picker->calendar()->focusProxy()
                                                                                : picker->calendar());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        // By mouse, the 16th is set on the calendar and OK is pressed.
        picker->calendar()->setSelectedDate(QDate(2024, 6, 16));
        picker->okButton()->click();
    }
    QCOMPARE(picked, QDate(2024, 6, 16));
    QCOMPARE(field->text(), QStringLiteral("16/06/2024"));
    // The dialog may close after the callback has run, so the check waits for it.
    QTRY_VERIFY(!host.currentDialog());
    QCOMPARE(QApplication::focusWidget(), field->lineEdit());
}

QTEST_MAIN(TestCustomTextField)
#include "tst_custom_text_field.moc"
