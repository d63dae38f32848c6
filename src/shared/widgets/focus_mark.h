#pragma once

#include <QColor>
#include <QRectF>

class QApplication;
class QPainter;
class QWidget;

namespace tessivo {

// The one look of keyboard focus across the program: a dark blue ring with a white line
// inside it. One of the two stands out by at least 3:1 from whatever lies under it (white,
// the grey page, a blue button, the dark sidebar), and no hover look uses either.
namespace focus_mark {

inline const QColor kRing{0xFF0D47A1u};
inline constexpr qreal kWidth = 2.0;

// The ring just inside `rect`, its corners rounded by `radius`.
void paint(QPainter& painter, const QRectF& rect, qreal radius = 4.0);

// A control that draws the mark itself (a list marks its current card, a text field its
// outline) carries this property set to true; the ring is not laid over it.
inline constexpr char kOwnMark[] = "tessivoOwnFocusMark";
// The corner radius of the ring over a control, when it is not 4 (a card's 12).
inline constexpr char kRadius[] = "tessivoFocusRadius";
// How far inside the control's edge the ring lies, when not at it: a card whose own border
// marks it as chosen keeps that border visible outside the ring.
inline constexpr char kInset[] = "tessivoFocusInset";

void setOwnMark(QWidget* widget);

}  // namespace focus_mark

// Lays the ring over the control that has the keyboard focus, inside the program's main
// window (Qt's own dialogs and popups keep their look), and follows the focus from then on.
void showFocusMarks(QApplication& application);

}  // namespace tessivo
