#pragma once

#include <QList>

class QApplication;
class QWidget;

namespace tessivo {

// Keeps a page's scroll areas out of the Tab order: Tab goes from control to control and
// never stops on the invisible frame around them (which would show no focus at all). The
// area still scrolls to the control Tab reaches, and the wheel still scrolls it.
void keepScrollAreasOutOfTabOrder(QApplication& application);

// Tab goes through `widgets` in this order (null entries are passed over; a control made of
// parts is reached at its first part that takes Tab). For controls made after the ones they
// stand before on screen, such as rows rebuilt under a form's buttons.
void setTabChain(const QList<QWidget*>& widgets);

}  // namespace tessivo
