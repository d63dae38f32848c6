#pragma once

#include "shared/widgets/custom_dropdown.h"

#include <QColor>
#include <QDate>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace tessivo {

class LabeledField;

// Small pieces the staff and payroll pages and dialogs build the same way.
namespace payroll_controls {

// A label in the given colour, pixel size and weight, on no background of its own.
QLabel* label(const QString& text, const QColor& colour, int pixels, int weight, QWidget* parent);
// Gives a label made elsewhere that look.
void setLook(QLabel* label, const QColor& colour, int pixels, int weight);

// One "label: value" line: the label and its ":" grey at medium weight in a column 120 wide,
// the value beside it, dark (green and bold when it is an amount). The value label is named
// `valueName` when given.
QHBoxLayout* detailRow(const QString& label, const QString& value, QWidget* parent, bool isAmount = false,
                       const QString& valueName = {});

// The cross at the top right of a dialog that closes it.
QToolButton* closeIcon(QWidget* parent);

// A dialog's heading row: an optional icon, the bold title ("dialogHeading") and the closing
// cross at the right, handed back through `close`.
QHBoxLayout* dialogHeader(const QString& title, int pixels, const QString& icon, QWidget* parent,
                          QToolButton*& close);

// A frame with a rounded border and a fill, styled by its object name.
QWidget* box(const QString& objectName, const QColor& fill, const QColor& border, QWidget* parent, int radius = 8);

// The month and year choices of the payroll pages: the month number as value and its name
// as text (in today's year no month after today's), the years from today's down to 2024.
QList<DropdownEntry> monthEntries(int year, QDate today);
QList<DropdownEntry> yearEntries(QDate today);

// Keeps room under the field for a message of `lines` lines while none shows, the message
// at the top of it, so that neither the field nor anything around it moves when one comes or goes.
void keepMessageRoom(LabeledField* field, int lines = 1);

}  // namespace payroll_controls

// A dialog's body that asks for its whole height and scrolls when the window is too short
// to give it (a plain scroll area asks for a fixed, smaller size).
class ScrollingBody : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollingBody(QWidget* content, QWidget* parent = nullptr);

    // A layout that stands under the body, outside the scrolling (a figure that must stay in
    // view), keeps its columns in line with the content's: while the scroll bar shows, its right
    // margin is the bar's width.
    void alignBelow(QLayout* foot);
    // Scrolls to the first of `fields` (in the form's order) that shows a message, when it is
    // in the body: a refused save shows why, however low the window.
    void revealFirstMessage(const QList<LabeledField*>& fields);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void alignFoot();

    QPointer<QLayout> m_foot;
};

}  // namespace tessivo
