#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

namespace tessivo {

// The keyboard of a list of tick boxes in a scroll area: the boxes are one Tab stop (only the
// current one, the last focused, takes Tab), Up and Down move between them, Home and End to the
// ends, and the box reached is scrolled into view. Space ticks as on any box; Enter and Esc
// pass on to the dialog. The mouse still ticks any box.
class TickListKeys : public QObject {
    Q_OBJECT
public:
    explicit TickListKeys(QScrollArea* area);

    // The boxes shown now, in order; the current one keeps its place when the list is rebuilt.
    // A box's companion (its row's field, where a row has one) is in the Tab chain only while
    // the box is current: Tab from the current box goes to it, else out of the list.
    void setBoxes(const QList<QWidget*>& boxes, const QList<QWidget*>& companions = {});
    int currentIndex() const { return m_current; }
    QWidget* currentBox() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeCurrent(int index);
    void setRowPolicy(int index, Qt::FocusPolicy policy);
    void moveTo(int index);

    QScrollArea* m_area;
    // Guarded: rows a dialog replaced go with deleteLater().
    QList<QPointer<QWidget>> m_boxes;
    QList<QPointer<QWidget>> m_companions;
    int m_current = 0;
};

}  // namespace tessivo
