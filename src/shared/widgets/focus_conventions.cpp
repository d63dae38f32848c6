#include "shared/widgets/focus_conventions.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>

namespace tessivo {

namespace {

class ScrollAreaFocus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Plain scroll areas only: lists, tables and text boxes are controls in their own right.
        if (event->type() == QEvent::Polish && watched->metaObject() == &QScrollArea::staticMetaObject)
            static_cast<QWidget*>(watched)->setFocusPolicy(Qt::NoFocus);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void keepScrollAreasOutOfTabOrder(QApplication& application)
{
    if (application.findChild<ScrollAreaFocus*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new ScrollAreaFocus(&application));
}

}  // namespace tessivo

#include "focus_conventions.moc"
