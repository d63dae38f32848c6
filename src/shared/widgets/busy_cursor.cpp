/*
 * An RAII override of the application cursor, and a database lock-wait listener that holds one
 * while waiting.
 */
#include "shared/widgets/busy_cursor.h"

#include "core/database/database_helper.h"

#include <QCursor>
#include <QGuiApplication>

#include <memory>
#include <optional>

namespace tessivo {

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

void showBusyCursorWhileWaiting(DatabaseHelper& database)
{
    // Shared, so every copy of the listener holds the same cursor, made when waiting starts and
    // dropped when it ends.
    database.setLockWaitListener([cursor = std::make_shared<std::optional<BusyCursor>>()](bool waiting) {
        if (waiting)
            cursor->emplace();
        else
            cursor->reset();
    });
}

}  // namespace tessivo
