/*
 * Checks every length-limited text field on the admission form, the staff dialog and the school
 * information page by filling it to its limit and pasting clipboard text that is ten characters
 * over the limit. init builds a fresh ShellFixture for each data row and cleanup drops it, so no
 * row sees the previous row's screen or clipboard result. The data function turns each kFields
 * entry into three rows. The test function reaches the field through open, selects by keys, pastes
 * with Ctrl+V, and then compares the field's text, the editor's cursor and selection, and the
 * error message.
 */
#include "app/app_context.h"
#include "modules/admission/screens/admission_form_screen.h"
#include "modules/home/screens/home_screen.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "shared/widgets/custom_text_field.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// A field with a length limit, and two characters it takes.
struct LimitedField {
    const char* where;
    const char* field;  // objectName
    int limit;
    // Held and pasted characters differ so the kept text shows which part came from the paste.
    char held;    // what the field is filled with
    char pasted;  // what the clipboard brings
};

// Eleven fields, three rows each in pasteIntoAFullField_data, so 33 rows; a where other than
// "admission" or "staff" takes the school branch of open.
const LimitedField kFields[] = {
    {"admission", "firstNameField", 50, 'a', 'b'},
    {"admission", "lastNameField", 50, 'a', 'b'},
    {"admission", "mobileField", 12, '1', '2'},
    {"admission", "emailField", 100, 'a', 'b'},
    {"admission", "guardianNameField", 100, 'a', 'b'},
    {"admission", "guardianMobileField", 12, '1', '2'},
    {"admission", "addressField", 500, 'a', 'b'},
    {"admission", "pincodeField", 6, '1', '2'},
    {"staff", "fullNameField", 50, 'a', 'b'},
    {"staff", "positionField", 50, 'a', 'b'},
    {"school", "phoneField", 12, '1', '2'},
};

}  // namespace

// Every field with a length limit, full, driven by the keyboard and the clipboard: what is pasted
// takes the selection's place and is cut to the limit with the reason, and the cursor stands after
// the part kept.
class TestLengthLimits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_shell.reset(); }

    void pasteIntoAFullField_data();
    void pasteIntoAFullField();

private:
    CustomTextField* open(const QString& where, const QString& field);

    std::unique_ptr<ShellFixture> m_shell;
};

void TestLengthLimits::init()
{
    m_shell = std::make_unique<ShellFixture>();
}

// Returns null when the screen, the field or the loaded profile is not found, so the caller's
// QVERIFY fails instead of dereferencing null.
CustomTextField* TestLengthLimits::open(const QString& where, const QString& field)
{
    QWidget* shown = nullptr;
    if (where == QLatin1String("admission")) {
        auto* page = new AdmissionFormScreen(m_shell->context, {});
        m_shell->navigator.push(page);
        shown = page;
    } else if (where == QLatin1String("staff")) {
        shown = StaffDialog::open(m_shell->context, std::nullopt);
    } else {
        // Any other where goes through home page 7 and a click on the school information item,
        // then reads the page on top of the navigator.
        m_shell->home().selectPage(7);
        m_shell->click(m_shell->window.findChild<QWidget*>(QStringLiteral("schoolInformationItem")));
        shown = m_shell->topPage();
        // The profile comes in after the first frame and would replace what the test puts in.
        auto* name = shown ? shown->findChild<CustomTextField*>(QStringLiteral("schoolNameField")) : nullptr;
        // Waits until the school name field is filled, returning null if it never is.
        if (!name || !QTest::qWaitFor([name] { return !name->text().isEmpty(); }))
            return nullptr;
    }
    return shown ? shown->findChild<CustomTextField*>(field) : nullptr;
}

void TestLengthLimits::pasteIntoAFullField_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("selection");  // "all", "part" (the second and third characters) or "cursor" (after two)
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("cursor");

    for (const LimitedField& limited : kFields) {
        const QString name = QStringLiteral("%1 %2: ").arg(QLatin1String(limited.where), QLatin1String(limited.field));
        const int limit = limited.limit;
        const QString held(limit, QLatin1Char(limited.held));
        const QString more(limit + 10, QLatin1Char(limited.pasted));
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(name + QLatin1String(what)))
                << QString::fromLatin1(limited.where) << QString::fromLatin1(limited.field) << limit << held;
        };
        // Example for pincodeField: held "111111", sixteen '2's pasted over all of it, kept
        // "222222" with the cursor at 6.
        row("all selected, a longer paste") << "all" << more << more.left(limit) << limit;
        // The two selected characters free exactly two places, so only two pasted characters fit:
        // pincode gives "1" + "22" + "111", cursor 3.
        row("part selected, a longer paste") << "part" << more << held.left(1) + more.left(2) + held.mid(3) << 3;
        // With nothing selected a full field has no room, so the text stays as held and the cursor
        // stays after two characters.
        row("at the cursor") << "cursor" << more << held << 2;
    }
}

void TestLengthLimits::pasteIntoAFullField()
{
    QFETCH(QString, where);
    QFETCH(QString, field);
    QFETCH(int, limit);
    QFETCH(QString, held);
    QFETCH(QString, selection);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(int, cursor);

    CustomTextField* limited = open(where, field);
    QVERIFY(limited);
    limited->setText(held);
    QWidget* editor = limited->editor();
    QTRY_VERIFY(editor->isVisible());
    editor->setFocus();
    QVERIFY(editor->hasFocus());
    // In a multi-line editor Home only reaches the line start; Ctrl+Home reaches the document
    // start.
    const Qt::KeyboardModifiers toStart = limited->textEdit() ? Qt::ControlModifier : Qt::NoModifier;
    if (selection == QLatin1String("all")) {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    } else {
        // Home then Right leaves the cursor after the first character; "part" then selects
        // characters two and three with two Shift+Right presses, "cursor" moves one more place.
        QTest::keyClick(editor, Qt::Key_Home, toStart);
        QTest::keyClick(editor, Qt::Key_Right);
        const Qt::KeyboardModifiers shift = selection == QLatin1String("part") ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(editor, Qt::Key_Right, shift);
        if (shift != Qt::NoModifier)
            QTest::keyClick(editor, Qt::Key_Right, shift);
    }
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(limited->text(), kept);
    // Checks the editor's visible text, cursor and selection as well, not only the stored text.
    const EditorState shown = editorState(limited);
    QCOMPARE(shown.text, kept);
    QCOMPARE(shown.cursor, cursor);
    QCOMPARE(shown.selected, QString());
    // The message carries the field's own limit, for example "Cannot exceed 6 characters".
    QCOMPARE(limited->errorText(), QStringLiteral("Cannot exceed %1 characters").arg(limit));
}

QTEST_MAIN(TestLengthLimits)
#include "tst_length_limits.moc"
