#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/wheel_guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

using namespace tessivo;

namespace {

// A page whose form is taller than its scroll area, with one control in the middle of it.
struct ScrollingForm {
    QWidget window;
    QScrollArea* scroll = nullptr;
    QWidget* control = nullptr;

    explicit ScrollingForm(QWidget* made)
    {
        window.resize(600, 400);
        auto* layout = new QVBoxLayout(&window);
        scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        column->addSpacing(250);
        column->addWidget(made);
        column->addSpacing(900);
        scroll->setWidget(form);
        layout->addWidget(scroll);
        control = made;
        window.show();
    }

    int scrolled() const { return scroll->verticalScrollBar()->value(); }
};

// One notch of the wheel over the middle of `target`, turned towards the user (down the page).
void turnWheel(QWidget* target, int notches = -1)
{
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

QList<DropdownEntry> entries(int count)
{
    QList<DropdownEntry> list;
    for (int i = 0; i < count; ++i)
        list.append({QVariant(i + 1), QStringLiteral("Class %1").arg(i + 1)});
    return list;
}

enum class Kind { Dropdown, GuardedCombo, GuardedSpin };

}  // namespace

Q_DECLARE_METATYPE(Kind)

// The wheel over a form scrolls it and never changes a choice; an open list takes the wheel
// for its highlight only.
class TestWheelGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wheelScrollsTheFormNotTheChoice_data();
    void wheelScrollsTheFormNotTheChoice();
    void openListMovesOnlyItsHighlight();
    void applicationGuardCoversControlsMadeLater();
};

void TestWheelGuard::wheelScrollsTheFormNotTheChoice_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("drop-down") << Kind::Dropdown;
    QTest::newRow("guarded combo box") << Kind::GuardedCombo;
    QTest::newRow("guarded spin box") << Kind::GuardedSpin;
}

void TestWheelGuard::wheelScrollsTheFormNotTheChoice()
{
    QFETCH(Kind, kind);

    QWidget* made = nullptr;
    QWidget* target = nullptr;
    std::function<QVariant()> value;
    int userChoices = 0;
    if (kind == Kind::Dropdown) {
        auto* dropdown = new CustomDropdown(QStringLiteral("Class"));
        dropdown->setItems(entries(5));
        dropdown->setValue(1);
        dropdown->setOnChanged([&userChoices](const QVariant&) { ++userChoices; });
        made = dropdown;
        target = dropdown->comboBox();
        value = [dropdown] { return dropdown->value(); };
    } else if (kind == Kind::GuardedCombo) {
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Other")});
        WheelGuard::guard(combo);
        made = target = combo;
        value = [combo] { return QVariant(combo->currentIndex()); };
    } else {
        auto* spin = new QSpinBox;
        spin->setRange(1, 12);
        spin->setValue(6);
        WheelGuard::guard(spin);
        made = target = spin;
        value = [spin] { return QVariant(spin->value()); };
    }
    ScrollingForm page(made);
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    const QVariant before = value();

    turnWheel(target, -3);
    QCOMPARE(value(), before);
    QCOMPARE(userChoices, 0);
    QVERIFY(page.scrolled() > 0);
    // The wheel gives no focus either: only a click or Tab does.
    QVERIFY(!target->hasFocus());
    QCOMPARE(target->focusPolicy(), Qt::StrongFocus);

    const int down = page.scrolled();
    turnWheel(target, 1);
    QVERIFY(page.scrolled() < down);
    QCOMPARE(value(), before);
}

void TestWheelGuard::openListMovesOnlyItsHighlight()
{
    auto* dropdown = new CustomDropdown(QStringLiteral("Class"));
    dropdown->setItems(entries(5));
    dropdown->setValue(2);
    QVariantList chosen;
    dropdown->setOnChanged([&chosen](const QVariant& v) { chosen << v; });
    ScrollingForm page(dropdown);
    QVERIFY(QTest::qWaitForWindowActive(&page.window));

    QComboBox* combo = dropdown->comboBox();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->currentIndex().row(), 1);

    turnWheel(list->viewport(), -1);
    QCOMPARE(list->currentIndex().row(), 2);
    turnWheel(list->viewport(), 3);
    QCOMPARE(list->currentIndex().row(), 0);  // stops at the first entry
    QCOMPARE(page.scrolled(), 0);
    QCOMPARE(dropdown->value(), QVariant(2));
    QCOMPARE(combo->currentIndex(), 1);
    QVERIFY(chosen.isEmpty());

    // What the wheel highlighted is what Enter takes.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(chosen, QVariantList{QVariant(1)});
}

// The program guards the whole application, so a page that makes its own combo or spin box
// gets the same behaviour without asking.
void TestWheelGuard::applicationGuardCoversControlsMadeLater()
{
    WheelGuard::guardApplication(*qApp);
    WheelGuard::guardApplication(*qApp);
    const auto guards = qApp->findChildren<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(guards.size(), 1);
    const auto removeGuard = qScopeGuard([&guards] { delete guards.first(); });

    auto* spin = new QSpinBox;
    spin->setRange(2000, 2100);
    spin->setValue(2024);
    ScrollingForm page(spin);
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    QCOMPARE(spin->focusPolicy(), Qt::StrongFocus);

    // The wheel over the spin box's own text reaches the guard too.
    turnWheel(spin->findChild<QLineEdit*>(), -2);
    QCOMPARE(spin->value(), 2024);
    QVERIFY(page.scrolled() > 0);
}

QTEST_MAIN(TestWheelGuard)
#include "tst_wheel_guard.moc"
