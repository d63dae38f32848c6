#include "shared/widgets/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tessivo {

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace tessivo
