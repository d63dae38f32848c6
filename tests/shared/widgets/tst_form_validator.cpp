/*
 * Tests FormValidator over a two-field form: a required CustomTextField and a CustomDropdown with
 * a single item and no value chosen. Form builds the window, gives each field its own validator
 * function, registers both with one FormValidator and shows the window. Each case builds a fresh
 * Form. validate() must mark every failing field at once and return true only when all pass. With
 * validate-on-change switched on, a change in one field revalidates the whole form, and values set
 * through setText or setValue count as changes.
 */
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/form_validator.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace tessivo;

namespace {
// A name field and a class field, both required.
struct Form {
    QWidget window;
    CustomTextField* name;
    CustomDropdown* klass;
    FormValidator validator;

    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        name = new CustomTextField(QStringLiteral("First Name"), &window);
        name->setValidator([](const QString& text) {
            // Trimming first means text made only of spaces fails the required check as well.
            return text.trimmed().isEmpty() ? QStringLiteral("First name is required") : QString();
        });
        klass = new CustomDropdown(QStringLiteral("Class"), &window);
        klass->setItems({{1, QStringLiteral("Class 1")}});
        klass->setOnChanged([](const QVariant&) {});
        klass->setValidator(
            [](const QVariant& value) { return value.isValid() ? QString() : QStringLiteral("Please select a class"); });
        layout->addWidget(name);
        layout->addWidget(klass);
        validator.addField(name);
        validator.addField(klass);
        window.show();
    }
};
}  // namespace

class TestFormValidator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyFieldShowsItsMessage();
    void validateOnChange();
};

void TestFormValidator::everyFieldShowsItsMessage()
{
    Form form;
    // Both fields fail on a fresh form, and each shows its own message instead of validation
    // stopping at the first failure.
    QVERIFY(!form.validator.validate());
    QCOMPARE(form.name->errorText(), QStringLiteral("First name is required"));
    QCOMPARE(form.klass->errorText(), QStringLiteral("Please select a class"));

    form.name->setText(QStringLiteral("Asha"));
    // Fixing one field is not enough for validate() to pass, but that field's message is cleared
    // on this run.
    QVERIFY(!form.validator.validate());
    QVERIFY(!form.name->hasError());
    QVERIFY(form.klass->hasError());

    form.klass->setValue(1);
    QVERIFY(form.validator.validate());
}

void TestFormValidator::validateOnChange()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.name->lineEdit()->setFocus();
    QTest::keyClicks(form.name->lineEdit(), QStringLiteral("A"));
    // Typing and then erasing leaves the field empty, which would fail the check, yet no
    // validate() call has been made.
    QTest::keyClick(form.name->lineEdit(), Qt::Key_Backspace);
    // Off by default: typing alone shows nothing.
    QVERIFY(!form.name->hasError());

    form.validator.setValidateOnChange(true);
    QTest::keyClicks(form.name->lineEdit(), QStringLiteral("A"));
    QTest::keyClick(form.name->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(form.name->errorText(), QStringLiteral("First name is required"));
    // The edit was in the name field only, yet the untouched class field is marked too, so a
    // single change revalidates every field.
    QVERIFY(form.klass->hasError());
    // A value put in by code (a picked date, say) counts as a change as well.
    form.name->setText(QStringLiteral("Asha"));
    QVERIFY(!form.name->hasError());
    form.klass->setValue(1);
    QVERIFY(!form.klass->hasError());
}

QTEST_MAIN(TestFormValidator)
#include "tst_form_validator.moc"
