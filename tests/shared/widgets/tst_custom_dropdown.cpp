/*
 * Checks CustomDropdown, a labelled combo box over entries that pair a value with a text. It
 * covers which entry a value shows, that only user choices reach onChanged, that the field stays
 * inactive until onChanged is set, and the required mark and error. The rest open the popup on a
 * real window and measure it: its height against its entries, its place against the field and the
 * screen, and how a long value is cut.
 */
#include "core/widgets/colors.h"
#include "shared/widgets/custom_dropdown.h"
#include "support/gui/widget_helpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace tessivo;

namespace {
// The class ids 3 and 7 sit at rows 0 and 1, or at 1 and 2 behind the invalid-valued "All Classes"
// entry.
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
    void openListShowsItsEntriesWhole_data();
    void openListShowsItsEntriesWhole();
    void openListNoWiderThanTheWindow();
    void cutValueEndsInAnEllipsis_data();
    void cutValueEndsInAnEllipsis();
};

void TestCustomDropdown::shownEntry_data()
{
    QTest::addColumn<bool>("withNoneEntry");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("shown");  // -1: the hint

    // The invalid value picks the none entry where there is one, and the hint without it.
    QTest::newRow("none with a none entry") << true << QVariant() << 0;
    QTest::newRow("none without one") << false << QVariant() << -1;
    QTest::newRow("known id") << true << QVariant(7) << 2;
    // A qlonglong 3 still finds id 3, but the text "3" finds nothing and the hint shows.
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
    // onChanged is set before the rest, as a dropdown without one stays inactive.
    dropdown.setOnChanged([](const QVariant&) {});
    dropdown.setItems(classes(withNoneEntry));
    dropdown.setValue(value);

    QCOMPARE(dropdown.shownIndex(), shown);
    QCOMPARE(dropdown.comboBox()->currentIndex(), shown);
    // shownIndex mirrors the combo's current index, and -1 leaves the placeholder in view.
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
    // Once the entries come, the kept value 7 finds its row: 1, as these have no none entry.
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
    // setValue never reports, neither for 3 nor for the invalid value.
    dropdown.setValue(QVariant());
    QVERIFY(chosen.isEmpty());

    dropdown.show();
    QVERIFY(QTest::qWaitForWindowActive(&dropdown));
    // Row 2 holds id 7 behind the none entry; the choice is reported once and becomes the value.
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
    // From the none entry, Down moves to row 1, id 3, and reports it.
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
    // Without onChanged the combo is disabled yet shows the value's text; neither a key nor a
    // click changes it.
    QVERIFY(!dropdown.comboBox()->isEnabled());
    QCOMPARE(dropdown.comboBox()->currentText(), QStringLiteral("Class 1"));
    QTest::keyClick(dropdown.comboBox(), Qt::Key_Down);
    QTest::mouseClick(dropdown.comboBox(), Qt::LeftButton);
    QCOMPARE(dropdown.value(), QVariant(3));
    QCOMPARE(dropdown.shownIndex(), 0);

    int calls = 0;
    // Setting onChanged afterwards enables the combo.
    dropdown.setOnChanged([&calls](const QVariant&) { ++calls; });
    QVERIFY(dropdown.comboBox()->isEnabled());
    test::chooseEntry(&dropdown, 1);
    QCOMPARE(calls, 1);
}

void TestCustomDropdown::entriesFromValues()
{
    CustomDropdown dropdown(QStringLiteral("Gender"));
    // Each given text becomes an entry whose value is the text itself, as the match of "Female" at
    // row 1 shows.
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
    // Required adds " *" to the label text.
    QVERIFY(dropdown.labelRow()->text().contains(QStringLiteral(" *")));
    // With no value yet, the validator's message fills the error label and the border turns
    // kFailure; after setValue(7) both go back.
    QVERIFY(!dropdown.validate());
    QCOMPARE(dropdown.errorLabel()->text(), QStringLiteral("Please select a class"));
    QCOMPARE(dropdown.borderColor(), colors::kFailure);
    dropdown.setValue(7);
    QVERIFY(dropdown.validate());
    QCOMPARE(dropdown.borderColor(), colors::kFieldBorder);
}

void TestCustomDropdown::openListShowsItsEntriesWhole_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("atScreenFoot");
    QTest::newRow("two years") << 2 << 2 << false;
    QTest::newRow("three genders") << 3 << 3 << false;
    // With twenty entries only kMaxVisibleEntries show at once, and the rest scroll.
    QTest::newRow("twenty classes") << 20 << CustomDropdown::kMaxVisibleEntries << false;
    QTest::newRow("twenty classes at the foot of the screen") << 20 << CustomDropdown::kMaxVisibleEntries << true;
}

// The open list is as tall as its entries (up to the maximum), each whole, with no blank strip
// above the first and no scroll arrows.
void TestCustomDropdown::openListShowsItsEntriesWhole()
{
    QFETCH(int, entries);
    QFETCH(int, shown);
    QFETCH(bool, atScreenFoot);

    QWidget window;
    // At the screen foot the window is short and moved to 200 px above the available bottom, so
    // the list has no room below the field.
    window.resize(800, atScreenFoot ? 160 : 600);
    const QRect screen = window.screen()->availableGeometry();
    if (atScreenFoot)
        window.move(100, screen.bottom() - 200);
    auto* layout = new QVBoxLayout(&window);
    auto* dropdown = new CustomDropdown(QStringLiteral("Class"));
    QList<DropdownEntry> items;
    for (int i = 0; i < entries; ++i)
        items.append({QVariant(i), QStringLiteral("Entry %1").arg(i + 1)});
    dropdown->setItems(items);
    // The last entry is the value, so the list opens scrolled to it; scrollToTop below brings row
    // 0 back before the rows are measured.
    dropdown->setValue(entries - 1);
    dropdown->setOnChanged([](const QVariant&) {});
    layout->addWidget(dropdown);
    layout->addStretch(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QComboBox* combo = dropdown->comboBox();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    // Lets the popup finish its layout before the rectangles are read.
    QApplication::processEvents();
    list->scrollToTop();

    const QRect viewport = list->viewport()->rect();
    QCOMPARE(list->visualRect(combo->model()->index(0, 0)).top(), 0);
    for (int row = 0; row < shown; ++row)
        QVERIFY2(viewport.contains(list->visualRect(combo->model()->index(row, 0))), qPrintable(QString::number(row)));
    // A longer list ends on a row boundary, with the next row wholly outside and a scroll bar that
    // can move; a short one ends exactly at its last row's bottom, with nothing to scroll.
    if (shown < entries) {
        QVERIFY(!viewport.intersects(list->visualRect(combo->model()->index(shown, 0))));
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
        QVERIFY(list->verticalScrollBar()->isVisible());
    } else {
        QCOMPARE(viewport.bottom(), list->visualRect(combo->model()->index(shown - 1, 0)).bottom());
        QCOMPARE(list->verticalScrollBar()->maximum(), 0);
        QVERIFY(!list->verticalScrollBar()->isVisible());
    }
    // It opens under the field, or above it where the screen leaves no room below; never over it.
    const QRect popup = list->window()->geometry();
    if (atScreenFoot)
        QVERIFY(popup.bottom() < combo->mapToGlobal(QPoint(0, 0)).y());
    else
        QVERIFY(popup.top() >= combo->mapToGlobal(QPoint(0, combo->height())).y() - 1);
    QVERIFY(screen.contains(popup));
    combo->hidePopup();
}

// A very long name makes neither the field nor its list wider than the window; the list cuts
// the name and shows it whole as a tooltip.
void TestCustomDropdown::openListNoWiderThanTheWindow()
{
    QWidget window;
    window.move(100, 50);
    window.resize(800, 600);
    auto* layout = new QVBoxLayout(&window);
    auto* dropdown = new CustomDropdown(QStringLiteral("Class"));
    // 5000 wide letters, far wider than the 800 px window.
    const QString huge(5000, QLatin1Char('W'));
    dropdown->setItems({{QVariant(1), QStringLiteral("Class 1")}, {QVariant(2), huge}});
    dropdown->setOnChanged([](const QVariant&) {});
    layout->addWidget(dropdown);
    layout->addStretch(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    dropdown->setValue(2);
    QVERIFY(dropdown->width() <= window.width());

    QComboBox* combo = dropdown->comboBox();
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    QTRY_VERIFY(popup->isVisible());
    // The window's rectangle in screen coordinates, to compare with the popup's global geometry.
    const QRect inWindow(window.mapToGlobal(QPoint(0, 0)), window.size());
    QVERIFY2(inWindow.contains(popup->geometry()), qPrintable(QStringLiteral("%1 px wide").arg(popup->width())));
    // Only the entry too wide for the list carries a tooltip, holding its full text; the short one
    // has none.
    QCOMPARE(combo->itemData(1, Qt::ToolTipRole).toString(), huge);
    QVERIFY(!combo->itemData(0, Qt::ToolTipRole).isValid());
    // No horizontal scrolling: the list cuts the name rather than widening its content.
    QCOMPARE(combo->view()->horizontalScrollBar()->maximum(), 0);
    combo->hidePopup();
}

void TestCustomDropdown::cutValueEndsInAnEllipsis_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::newRow("a fee type wider than its field") << 160 << QStringLiteral("Examination Fees") << true;
    // At 220 px the long class name is cut, while "Examination Fees" fits there but not in 160.
    QTest::newRow("a long class name") << 220 << QStringLiteral("Class 10 - Science and Mathematics") << true;
    QTest::newRow("a value that fits") << 220 << QStringLiteral("Examination Fees") << false;
}

// The chosen value shows as far as the field has room and ends in an ellipsis where it is cut,
// never in a part of a letter.
void TestCustomDropdown::cutValueEndsInAnEllipsis()
{
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* dropdown = new CustomDropdown(QStringLiteral("Fee Type"));
    // A second, short entry; the value under test is entry 0, id 1.
    dropdown->setItems({{QVariant(1), text}, {QVariant(2), QStringLiteral("Fee")}});
    dropdown->setOnChanged([](const QVariant&) {});
    dropdown->setFixedWidth(width);
    layout->addWidget(dropdown);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    dropdown->setValue(1);
    QComboBox* combo = dropdown->comboBox();
    // shownCutText is given a way to put a candidate text into entry 0; the row that fits expects
    // an empty result, meaning the value shows uncut.
    const QString shown =
        test::shownCutText(combo, text, [combo](const QString& candidate) { combo->setItemText(0, candidate); });
    if (!cut) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        return;
    }
    QVERIFY2(!shown.isEmpty(), "the value is cut without an ellipsis");
    // More than four characters must show, so the cut leaves part of the value in view.
    QVERIFY2(shown.size() > 4, qPrintable(shown));
}

QTEST_MAIN(TestCustomDropdown)
#include "tst_custom_dropdown.moc"
