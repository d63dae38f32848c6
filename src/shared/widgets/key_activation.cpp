/*
 * Makes Enter and the keypad's Enter click focused buttons. EveryButton, installed on the
 * application, sees each widget's Polish event and passes every button but tick boxes and radio
 * buttons to pressOnEnter. pressOnEnter marks the button with a property so it gets one
 * EnterPresses filter only. That filter clicks on an unmodified Enter and eats the key.
 */
#include "shared/widgets/key_activation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>

namespace tessivo {

namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad's lets the key through untouched.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return QObject::eventFilter(watched, event);
        event->accept();
        // A held key presses once; click() does nothing on a disabled button.
        if (!key->isAutoRepeat())
            static_cast<QAbstractButton*>(watched)->click();
        // Eaten even when auto-repeated, so a held Enter neither clicks again nor reaches the
        // dialog.
        return true;
    }
};

// Marks each button as it is polished, once, before it is first shown.
class EveryButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (button && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button))
                pressOnEnter(button);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void pressOnEnter(QAbstractButton* button)
{
    static const char* const kMarked = "tessivoPressOnEnter";
    // A second filter would click twice for each Enter.
    if (!button || button->property(kMarked).toBool())
        return;
    button->setProperty(kMarked, true);
    // Parented to the button, the filter goes when the button does.
    button->installEventFilter(new EnterPresses(button));
}

void pressButtonsOnEnter(QApplication& application)
{
    static const char* const kInstalled = "tessivoButtonsPressOnEnter";
    if (application.property(kInstalled).toBool())
        return;
    application.setProperty(kInstalled, true);
    application.installEventFilter(new EveryButton(&application));
}

}  // namespace tessivo
