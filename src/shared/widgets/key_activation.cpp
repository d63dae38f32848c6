#include "shared/widgets/key_activation.h"

#include <QAbstractButton>
#include <QKeyEvent>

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
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return QObject::eventFilter(watched, event);
        event->accept();
        // A held key presses once; click() does nothing on a disabled button.
        if (!key->isAutoRepeat())
            static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
};

}  // namespace

void pressOnEnter(QAbstractButton* button)
{
    static const char* const kMarked = "tessivoPressOnEnter";
    if (!button || button->property(kMarked).toBool())
        return;
    button->setProperty(kMarked, true);
    button->installEventFilter(new EnterPresses(button));
}

}  // namespace tessivo
