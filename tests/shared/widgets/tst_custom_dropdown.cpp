#include "shared/widgets/colors.h"
#include "shared/widgets/custom_dropdown.h"
#include "support/gui/widget_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace tessivo;

namespace {
QList<DropdownEntry> classes(bool withNoneEntry)
{
    QList<DropdownEntry> entries;
    if (withNoneEntry)
        entries.append({QVariant(), QStringLiteral("All Classes")});
    entries.append({QVariant(3), QStringLiteral("Class 1")});
    entries.append({QVariant(7), QStringLiteral("Class 2")});
    return entries;
}
}  // namespace

class TestCustomDropdown : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shownEntry_data();
    void shownEntry();
    void valueArrivesBeforeItsEntries();
    void userChoicesOnly();
    void inactiveWithoutOnChanged();
    void entriesFromValues();
    void validation();
};

void TestCustomDropdown::shownEntry_data()
{
    QTest::addColumn<bool>("withNoneEntry");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("shown");  // -1: the hint

    QTest::newRow("none with a none entry") << true << QVariant() << 0;
    QTest::newRow("none without one") << false << QVariant() << -1;
    QTest::newRow("known id") << true << QVariant(7) << 2;
    QTest::newRow("known id as a long integer") << false << QVariant(qlonglong(3)) << 0;
    QTest::newRow("unknown id") << true << QVariant(99) << -1;
    QTest::newRow("id given as text") << false << QVariant(QStringLiteral("3")) << -1;
}

void TestCustomDropdown::shownEntry()
{
    QFETCH(bool, withNoneEntry);
    QFETCH(QVariant, value);
    QFETCH(int, shown);

    CustomDropdown dropdown(QStringLiteral("Class"));
    dropdown.setHint(QStringLiteral("Select Class"));
    dropdown.setOnChanged([](const QVariant&) {});
    dropdown.setItems(classes(withNoneEntry));
    dropdown.setValue(value);

    QCOMPARE(dropdown.shownIndex(), shown);
    QCOMPARE(dropdown.comboBox()->currentIndex(), shown);
    if (shown < 0)
        QCOMPARE(dropdown.comboBox()->placeholderText(), QStringLiteral("Select Class"));
    else
        QCOMPARE(dropdown.comboBox()->currentText(), classes(withNoneEntry).at(shown).text);
    // The value is kept as given, shown or not.
    QCOMPARE(dropdown.value(), value);
}

// A screen may set the value before the store has loaded the entries.
void TestCustomDropdown::valueArrivesBeforeItsEntries()
{
    CustomDropdown dropdown;
    dropdown.setValue(7);
    QCOMPARE(dropdown.shownIndex(), -1);
    dropdown.setItems(classes(false));
    QCOMPARE(dropdown.shownIndex(), 1);
}

void TestCustomDropdown::userChoicesOnly()
{
    CustomDropdown dropdown(QStringLiteral("Class"));
    QVariantList chosen;
    dropdown.setOnChanged([&chosen](const QVariant& value) { chosen << value; });
    dropdown.setItems(classes(true));
    dropdown.setValue(3);
    dropdown.setValue(QVariant());
    QVERIFY(chosen.isEmpty());

    dropdown.show();
    QVERIFY(QTest::qWaitForWindowActive(&dropdown));
    test::chooseEntry(&dropdown, 2);
    QCOMPARE(chosen, QVariantList{QVariant(7)});
    QCOMPARE(dropdown.value(), QVariant(7));
    QCOMPARE(dropdown.shownIndex(), 2);

    // Choosing the "none" entry reports none.
    test::chooseEntry(&dropdown, 0);
    QCOMPARE(chosen.size(), 2);
    QVERIFY(!chosen.last().isValid());

    // The keyboard on the closed field is a user choice too.
    dropdown.comboBox()->setFocus();
    QTest::keyClick(dropdown.comboBox(), Qt::Key_Down);
    QCOMPARE(chosen.last(), QVariant(3));
}

void TestCustomDropdown::inactiveWithoutOnChanged()
{
    CustomDropdown dropdown(QStringLiteral("Class"));
    dropdown.setItems(classes(false));
    dropdown.setValue(3);
    dropdown.show();
    QVERIFY(QTest::qWaitForWindowActive(&dropdown));
    QVERIFY(!dropdown.comboBox()->isEnabled());
    QCOMPARE(dropdown.comboBox()->currentText(), QStringLiteral("Class 1"));
    QTest::keyClick(dropdown.comboBox(), Qt::Key_Down);
    QTest::mouseClick(dropdown.comboBox(), Qt::LeftButton);
    QCOMPARE(dropdown.value(), QVariant(3));
    QCOMPARE(dropdown.shownIndex(), 0);

    int calls = 0;
    dropdown.setOnChanged([&calls](const QVariant&) { ++calls; });
    QVERIFY(dropdown.comboBox()->isEnabled());
    test::chooseEntry(&dropdown, 1);
    QCOMPARE(calls, 1);
}

void TestCustomDropdown::entriesFromValues()
{
    CustomDropdown dropdown(QStringLiteral("Gender"));
    dropdown.setItems(CustomDropdown::entriesFromValues({QStringLiteral("Male"), QStringLiteral("Female"),
                                                         QStringLiteral("Other")}));
    QCOMPARE(dropdown.comboBox()->count(), 3);
    QCOMPARE(dropdown.comboBox()->itemText(2), QStringLiteral("Other"));
    dropdown.setValue(QStringLiteral("Female"));
    QCOMPARE(dropdown.shownIndex(), 1);
}

void TestCustomDropdown::validation()
{
    CustomDropdown dropdown(QStringLiteral("Class"));
    dropdown.setRequired(true);
    dropdown.setOnChanged([](const QVariant&) {});
    dropdown.setValidator([](const QVariant& value) {
        return value.isValid() ? QString() : QStringLiteral("Please select a class");
    });
    dropdown.setItems(classes(false));
    QVERIFY(dropdown.labelRow()->text().contains(QStringLiteral(" *")));
    QVERIFY(!dropdown.validate());
    QCOMPARE(dropdown.errorLabel()->text(), QStringLiteral("Please select a class"));
    QCOMPARE(dropdown.borderColor(), colors::kFailure);
    dropdown.setValue(7);
    QVERIFY(dropdown.validate());
    QCOMPARE(dropdown.borderColor(), colors::kFieldBorder);
}

QTEST_MAIN(TestCustomDropdown)
#include "tst_custom_dropdown.moc"
