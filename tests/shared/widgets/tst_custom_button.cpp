/*
 * Checks CustomButton as a user meets it: clicks and keys run its action only when it is idle and
 * has one, and the busy state gives the keyboard back. An icon or the spinner widens it, and its
 * colours, height and disabled look are read from the drawn pixels. The disabled-look rows build
 * each kind of button through a ButtonMaker, so text and icon buttons made elsewhere are held to
 * the same checks as CustomButton.
 */
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_panel.h"
#include "support/gui/button_looks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace tessivo;

class TestCustomButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clicksAndKeys_data();
    void clicksAndKeys();
    void busyStateComesBack();
    void keyboardComesBackAfterTheBusyState_data();
    void keyboardComesBackAfterTheBusyState();
    void leadingSlot();
    void colours_data();
    void colours();
    void heightAndNaturalWidth();
    void everyKindLooksDisabled_data();
    void everyKindLooksDisabled();
};

using ButtonMaker = std::function<QAbstractButton*()>;
// Registers the factory type so a row can carry how to build its button; the test function calls
// it, so each row gets a new button.
Q_DECLARE_METATYPE(ButtonMaker)

void TestCustomButton::clicksAndKeys_data()
{
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("runs");
    // Only the idle button with an action counts presses; busy or without one, neither the mouse
    // nor the keys reach an action.
    QTest::newRow("idle with action") << true << false << true;
    QTest::newRow("busy with action") << true << true << false;
    QTest::newRow("without action") << false << false << false;
    QTest::newRow("busy without action") << false << true << false;
}

// A busy button must not run its action by mouse or keyboard, even when it had the focus.
void TestCustomButton::clicksAndKeys()
{
    QFETCH(bool, withAction);
    QFETCH(bool, loading);
    QFETCH(bool, runs);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    int presses = 0;
    auto* button = new CustomButton(QStringLiteral("Save"), &window);
    auto* other = new CustomButton(QStringLiteral("Other"), [] {}, &window);
    layout->addWidget(button);
    layout->addWidget(other);
    // Give the button the keyboard focus while it can take it, then set the state under test.
    button->setOnPressed([&presses] { ++presses; });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QVERIFY(button->hasFocus());
    // The action is taken away only after the focus is set, so the button is still focused for the
    // key checks.
    if (!withAction)
        button->setOnPressed({});
    button->setLoading(loading);

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(presses, runs ? 1 : 0);
    // Space and then Return each count as one more press, so an idle button reaches 3.
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(presses, runs ? 2 : 0);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(presses, runs ? 3 : 0);
    // The busy state leaves the caption as it was.
    QCOMPARE(button->text(), QStringLiteral("Save"));
}

void TestCustomButton::busyStateComesBack()
{
    int presses = 0;
    CustomButton button(QStringLiteral("Search"), [&presses] { ++presses; });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // A click while busy is dropped, not queued: the click after setLoading(false) brings the
    // count to 1, not 2.
    button.setLoading(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(presses, 0);
    button.setLoading(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(presses, 1);
}

void TestCustomButton::keyboardComesBackAfterTheBusyState_data()
{
    QTest::addColumn<bool>("movedOn");
    QTest::newRow("the keyboard comes back") << false;
    QTest::newRow("not when it went on elsewhere meanwhile") << true;
}

// Enter on a button whose work makes it busy for a moment: Tab then goes on from the button,
// not from wherever Qt put the keyboard while the button could not hold it.
void TestCustomButton::keyboardComesBackAfterTheBusyState()
{
    QFETCH(bool, movedOn);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* before = new CustomButton(QStringLiteral("Before"), [] {}, &window);
    // Declared first so the action's lambda, capturing by reference, reads the button once it is
    // made; the action runs only after construction.
    CustomButton* load = nullptr;
    load = new CustomButton(
        QStringLiteral("Load Students"),
        [&] {
            load->setLoading(true);
            // In the movedOn row the focus goes to before between the two calls, as a click
            // elsewhere would move it.
            if (movedOn)
                before->setFocus(Qt::MouseFocusReason);
            load->setLoading(false);
        },
        &window);
    auto* after = new CustomButton(QStringLiteral("After"), [] {}, &window);
    layout->addWidget(before);
    layout->addWidget(load);
    layout->addWidget(after);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // TabFocusReason gives the button the focus as if it had been reached by Tab.
    load->setFocus(Qt::TabFocusReason);

    QTest::keyClick(load, Qt::Key_Return);
    // The focus stays where the action left it: on before when it moved there, else back on load.
    QCOMPARE(QApplication::focusWidget(), movedOn ? static_cast<QWidget*>(before) : load);
}

void TestCustomButton::leadingSlot()
{
    CustomButton button(QStringLiteral("Add"), [] {});
    // Without an icon the leading slot is empty and adds no width.
    QCOMPARE(button.leadingSlotSize(), QSize(0, 0));
    const int plainWidth = button.sizeHint().width();

    button.setIconName(QStringLiteral("add"));
    QVERIFY(button.leadingSlotSize().width() > 0);
    QVERIFY(button.sizeHint().width() > plainWidth);

    // Busy, the slot becomes kSpinnerSize square, and the caption stays.
    button.setLoading(true);
    QCOMPARE(button.leadingSlotSize(), QSize(CustomButton::kSpinnerSize, CustomButton::kSpinnerSize));
    QCOMPARE(button.text(), QStringLiteral("Add"));
}

void TestCustomButton::colours_data()
{
    QTest::addColumn<bool>("outlined");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("content");
    // QColor() in the other rows means no colour set, so the expected face falls back to kPrimary.
    const QColor grey(0xFF9E9E9Eu);
    QTest::newRow("filled default") << false << QColor() << QColor(Qt::white);
    QTest::newRow("filled grey") << false << grey << QColor(Qt::white);
    QTest::newRow("outlined default") << true << QColor() << colors::kPrimary;
    QTest::newRow("outlined grey keeps a blue caption") << true << grey << colors::kPrimary;
}

// Reads the colours back from the drawn button: the face (or border) and the caption's pixels.
void TestCustomButton::colours()
{
    QFETCH(bool, outlined);
    QFETCH(QColor, background);
    QFETCH(QColor, content);

    // Wide letters give the caption many pixels to find.
    CustomButton button(QStringLiteral("WWWWWW"), [] {});
    button.setOutlined(outlined);
    button.setBackgroundColor(background);
    button.resize(button.sizeHint());
    const QImage image = button.grab().toImage();
    const QColor expectedFace = background.isValid() ? background : colors::kPrimary;

    if (outlined) {
        // The border runs along the top edge; inside it there is no fill.
        QCOMPARE(image.pixelColor(image.width() / 2, 1).rgb(), expectedFace.rgb());
        QCOMPARE(image.pixelColor(10, image.height() / 2).rgb(), button.palette().window().color().rgb());
    } else {
        // Filled, the point 6 px in and halfway down lies on the face.
        QCOMPARE(image.pixelColor(6, image.height() / 2).rgb(), expectedFace.rgb());
    }
    bool captionFound = false;
    for (int x = 0; x < image.width() && !captionFound; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Outlined rows skip the top rows, where the border can share the caption's kPrimary
            // and would pass for it.
            if (image.pixelColor(x, y).rgb() == content.rgb() && !(outlined && y <= 2)) {
                captionFound = true;
                break;
            }
        }
    }
    QVERIFY(captionFound);
}

void TestCustomButton::heightAndNaturalWidth()
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* natural = new CustomButton(QStringLiteral("OK"), [] {});
    layout->addWidget(natural);
    // The stretch takes the spare width of the 800 px window, so the button is left at its natural
    // width.
    layout->addStretch(1);
    window.resize(800, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(natural->height(), CustomButton::kHeight);
    QCOMPARE(natural->width(), natural->sizeHint().width());
}


void TestCustomButton::everyKindLooksDisabled_data()
{
    QTest::addColumn<ButtonMaker>("make");
    QTest::addColumn<bool>("filled");
    // Wraps a dressing step, run on each new CustomButton, into a ButtonMaker.
    const auto custom = [](const QString& text, const std::function<void(CustomButton&)>& dress) {
        return ButtonMaker([text, dress] {
            auto* button = new CustomButton(text, [] {});
            dress(*button);
            return button;
        });
    };
    QTest::newRow("filled") << custom(QStringLiteral("Save School Information"), [](CustomButton&) {}) << true;
    QTest::newRow("filled with icon")
        << custom(QStringLiteral("Add"), [](CustomButton& b) { b.setIconName(QStringLiteral("add")); }) << true;
    QTest::newRow("danger")
        << custom(QStringLiteral("Delete"), [](CustomButton& b) { b.setBackgroundColor(colors::kFailure); }) << true;
    QTest::newRow("outlined") << custom(QStringLiteral("Cancel"), [](CustomButton& b) { b.setOutlined(true); }) << false;
    // The last three rows are not CustomButtons: DialogPanel's text buttons and an auto-raised
    // QToolButton are held to the same rule.
    QTest::newRow("text") << ButtonMaker([] { return DialogPanel::textButton(QStringLiteral("Cancel"), colors::kPrimary); })
                          << false;
    QTest::newRow("danger text")
        << ButtonMaker([] { return DialogPanel::textButton(QStringLiteral("Delete"), colors::kFailure); }) << false;
    QTest::newRow("icon") << ButtonMaker([] {
        auto* button = new QToolButton;
        button->setIcon(icons::icon(QStringLiteral("edit"), colors::kPrimary, 24));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        return button;
    }) << false;
}

// A button that cannot be used says so by its look, whatever its kind: the enabled one shows its
// colour, the disabled one is grey all over, its face no longer the enabled fill, and its caption
// or icon stands out no more from its face than before.
void TestCustomButton::everyKindLooksDisabled()
{
    QFETCH(ButtonMaker, make);
    QFETCH(bool, filled);
    // The maker returns a top-level button with no parent; unique_ptr deletes it when the row
    // ends.
    std::unique_ptr<QAbstractButton> button(make());
    // At least 40 by 40, so the face point 6 px in and halfway down lies on the button even for
    // the small icon button.
    button->resize(button->sizeHint().expandedTo(QSize(40, 40)));
    button->show();
    QVERIFY(QTest::qWaitForWindowExposed(button.get()));
    const QPoint facePoint(6, button->height() / 2);

    const QImage enabled = test::opaqueGrab(button.get());
    // The same button is grabbed enabled and then disabled, so any difference comes from the state
    // alone.
    button->setEnabled(false);
    const QImage disabled = test::opaqueGrab(button.get());

    QVERIFY(test::showsColour(enabled));
    QVERIFY(!test::showsColour(disabled));
    // Only the filled rows require the face colour at that point to change.
    if (filled)
        QVERIFY(disabled.pixelColor(facePoint) != enabled.pixelColor(facePoint));
    // Contrast is taken against the face colour at that point in each state; the check below lets
    // the disabled one be up to 5% above the enabled one.
    const double before = test::highestContrast(enabled, enabled.pixelColor(facePoint));
    const double after = test::highestContrast(disabled, disabled.pixelColor(facePoint));
    // The primary blue is light: a grey caption stands out from the face about as much as it does.
    QVERIFY2(after < before * 1.05, qPrintable(QStringLiteral("%1:1 disabled, %2:1 enabled").arg(after).arg(before)));
}

// QTEST_MAIN, not the appless form: the buttons need an application object.
QTEST_MAIN(TestCustomButton)
#include "tst_custom_button.moc"
