/*
 * Builds the frameless main window around a swappable WindowControl. The constructor makes the
 * window's own QtWindowControl and then goes through setWindowControl(nullptr), which also creates
 * the edge resizer bound to that control. Each later swap of the control rebuilds the resizer, and
 * the content is one widget in a zero-margin layout.
 */
#include "app/main_window.h"

#include "app/my_app.h"
#include "core/platform/qt_window_control.h"
#include "core/utils/window_placement.h"
#include "core/widgets/window_edge_resizer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace tessivo {

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_ownControl(std::make_unique<QtWindowControl>(this)),
      m_control(m_ownControl.get())
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QString::fromLatin1(MyApp::kTitle));
    setAttribute(Qt::WA_StyledBackground, true);
    setMinimumSize(kMinimumSize);
    resize(kInitialSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Installs the window's own control and creates the first edge resizer.
    setWindowControl(nullptr);
}

MainWindow::~MainWindow()
{
    // The content and the edges use the window control, which goes with this object.
    delete m_content;
    delete m_resizer;
}

void MainWindow::placeOnScreenUnderPointer()
{
    QList<ScreenArea> areas;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Stays 0 if no screen is the primary one.
    int primary = 0;
    for (int i = 0; i < screens.size(); ++i) {
        areas.append({screens.at(i)->geometry(), screens.at(i)->availableGeometry()});
        if (screens.at(i) == QGuiApplication::primaryScreen())
            primary = i;
    }
    setGeometry(initialWindowGeometry(kInitialSize, areas, primary, QCursor::pos()));
}

WindowControl& MainWindow::windowControl()
{
    return *m_control;
}

void MainWindow::setWindowControl(WindowControl* control)
{
    m_control = control ? control : m_ownControl.get();
    // The old resizer is replaced because it keeps the control it was made with.
    delete m_resizer;
    m_resizer = new WindowEdgeResizer(this, *m_control);
}

void MainWindow::setContent(QWidget* content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

}  // namespace tessivo
