#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/named_record_card.h"
#include "shared/widgets/named_record_dialog.h"
#include "support/gui/academic_screen_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// A card that places the badge and records what the hook was told.
class LockingCard : public NamedRecordCard {
public:
    explicit LockingCard(QWidget* parent = nullptr) : NamedRecordCard(QStringLiteral("Salary"), parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(moreButton());
        layout->addWidget(inUseBadge());
        resize(240, 120);
    }
    QList<bool> hookCalls;

protected:
    void inUseChanged(bool inUse) override { hookCalls.append(inUse); }
};

}  // namespace

// The in-use look of the shared card and the dialog's validation after its first press.
class TestNamedRecordWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inUseCard();
    void validationAfterTheFirstPress_data();
    void validationAfterTheFirstPress();
};

void TestNamedRecordWidgets::inUseCard()
{
    QWidget window;
    auto* card = new LockingCard(&window);
    int edits = 0;
    int deletes = 0;
    card->setOnEdit([&] { ++edits; });
    card->setOnDelete([&] { ++deletes; });
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(!card->isInUse());
    QVERIFY(card->editAction()->isEnabled());
    QVERIFY(card->deleteAction()->isEnabled());
    QVERIFY(!card->inUseBadge()->isVisible());

    card->setInUse(true);
    QVERIFY(card->isInUse());
    QVERIFY(!card->editAction()->isEnabled());
    QVERIFY(!card->deleteAction()->isEnabled());
    QVERIFY(card->inUseBadge()->isVisible());
    QCOMPARE(card->inUseBadge()->text(), QStringLiteral("In Use"));
    QCOMPARE(card->hookCalls, QList<bool>{true});

    // The menu opens, but its entries do nothing.
    press(card->moreButton());
    QTRY_VERIFY(card->menu()->isVisible());
    QTest::mouseClick(card->menu(), Qt::LeftButton, {},
                      card->menu()->actionGeometry(card->deleteAction()).center());
    QTest::keyClick(card->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!card->menu()->isVisible());
    QCOMPARE(deletes, 0);
    QCOMPARE(edits, 0);

    // A click on the card still asks for the edit, which decides for itself.
    clickCard(card);
    QCOMPARE(edits, 1);

    // Setting the same state again tells the hook nothing new.
    card->setInUse(true);
    card->setInUse(false);
    QCOMPARE(card->hookCalls, (QList<bool>{true, false}));
    QVERIFY(card->editAction()->isEnabled());
    QVERIFY(card->deleteAction()->isEnabled());
    QVERIFY(!card->inUseBadge()->isVisible());
    chooseFromCardMenu(card, QStringLiteral("Delete"));
    QCOMPARE(deletes, 1);
}

void TestNamedRecordWidgets::validationAfterTheFirstPress_data()
{
    QTest::addColumn<bool>("optedIn");
    QTest::newRow("off, as the academic dialogs keep it") << false;
    QTest::newRow("opted in") << true;
}

void TestNamedRecordWidgets::validationAfterTheFirstPress()
{
    QFETCH(bool, optedIn);
    QWidget window;
    window.resize(800, 600);
    DialogHost host(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* dialog = new NamedRecordDialog(host, QStringLiteral("Add Expense Category"), QStringLiteral("Category Name"),
                                         QStringLiteral("Add"), [](const QString& text) {
                                             return NamedRecordDialog::checkName(text, QStringLiteral("required"),
                                                                                 QStringLiteral("blank"));
                                         });
    QStringList saved;
    dialog->setOnSave([&](const QString& name) { saved.append(name); });
    dialog->setValidateOnChangeAfterFirstPress(optedIn);
    dialog->open();
    QLineEdit* line = dialog->nameField()->lineEdit();
    line->setFocus();

    // Before the first press nothing is checked while typing.
    QTest::keyClicks(line, QStringLiteral(" "));
    QVERIFY(!dialog->nameField()->hasError());

    press(dialog->confirmButton());
    QCOMPARE(dialog->nameField()->errorText(), QStringLiteral("blank"));
    QVERIFY(saved.isEmpty());

    // Either way the message goes with the value it spoke of; opted in, the name is checked
    // again at every change after that, otherwise only at the next press.
    QTest::keyClicks(line, QStringLiteral("Rent"));
    QVERIFY(!dialog->nameField()->hasError());
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(dialog->nameField()->errorText(), optedIn ? QStringLiteral("required") : QString());

    QTest::keyClicks(line, QStringLiteral("Rent"));
    press(dialog->confirmButton());
    QCOMPARE(saved, QStringList{QStringLiteral("Rent")});
    QVERIFY(!dialog->nameField()->hasError());
}

QTEST_MAIN(TestNamedRecordWidgets)
#include "tst_named_record_widgets.moc"
