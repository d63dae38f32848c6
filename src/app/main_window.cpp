#include "app/main_window.h"

#include "core/utils/window_placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tessivo {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tessivo"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#mainWindow { background: #F5F5F5; }"));
    setMinimumSize(kMinimumSize);
    resize(kInitialSize);
}

void MainWindow::placeOnScreenUnderPointer()
{
    QList<ScreenArea> areas;
    const QList<QScreen*> screens = QGuiApplication::screens();
    int primary = 0;
    for (int i = 0; i < screens.size(); ++i) {
        areas.append({screens.at(i)->geometry(), screens.at(i)->availableGeometry()});
        if (screens.at(i) == QGuiApplication::primaryScreen())
            primary = i;
    }
    setGeometry(initialWindowGeometry(kInitialSize, areas, primary, QCursor::pos()));
}

}  // namespace tessivo
