#pragma once

#include <QString>

class QFrame;
class QWidget;

namespace tessivo {

// A white box with a thin grey border and rounded corners that groups a page's controls or
// holds its table, styled by its object name so that nothing inside takes the look.
QFrame* createWhiteCard(const QString& objectName, QWidget* parent);

}  // namespace tessivo
