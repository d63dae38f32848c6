#pragma once

class QApplication;

namespace tessivo {

// Keeps a page's scroll areas out of the Tab order: Tab goes from control to control and
// never stops on the invisible frame around them (which would show no focus at all). The
// area still scrolls to the control Tab reaches, and the wheel still scrolls it.
void keepScrollAreasOutOfTabOrder(QApplication& application);

}  // namespace tessivo
