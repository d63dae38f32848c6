#include "shared/widgets/item_view_keys.h"

#include "shared/widgets/card_list_delegate.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/focus_mark.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

namespace tessivo {

namespace {

bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier);
}

bool isMenuKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
}

}  // namespace

ItemViewKeys::ItemViewKeys(QAbstractItemView* view, Items items) : QObject(view), m_view(view), m_items(items)
{
    view->setFocusPolicy(Qt::StrongFocus);
    view->setTabKeyNavigation(false);
    focus_mark::setOwnMark(view);
    view->installEventFilter(this);
    m_viewport = view->viewport();
    m_viewport->installEventFilter(this);
    watchModel();
}

ItemViewKeys* ItemViewKeys::forRows(QTableView* table)
{
    return new ItemViewKeys(table, Items::Rows);
}

void ItemViewKeys::watchModel()
{
    QAbstractItemModel* model = m_view->model();
    if (!model || model == m_watchedModel)
        return;
    m_watchedModel = model;
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_rowBeforeReset = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        const int rows = m_view->model()->rowCount();
        if (m_rowBeforeReset < 0 || rows == 0)
            return;
        // The position stays; the page keeps its own scroll position across the rebuild.
        const bool autoScroll = m_view->hasAutoScroll();
        m_view->setAutoScroll(false);
        m_view->selectionModel()->setCurrentIndex(m_view->model()->index(qMin(m_rowBeforeReset, rows - 1), 0),
                                                  QItemSelectionModel::NoUpdate);
        m_view->setAutoScroll(autoScroll);
    });
    // A row's mark spans more than the cell Qt repaints for a change of the current item.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, m_view->viewport(),
            qOverload<>(&QWidget::update));
    // The view has scrolled itself to the new current item (its own connection comes first); a
    // page around a tall table follows too.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, m_view,
            [this] { revealFocusedControl(m_view); });
}

QRect ItemViewKeys::markRect(const QModelIndex& index) const
{
    const QRect item = m_view->visualRect(index);
    if (item.isEmpty())
        return {};
    if (m_items == Items::Rows)
        return QRect(0, item.top(), m_view->viewport()->width(), item.height());
    if (const auto* cards = qobject_cast<CardListDelegate*>(m_view->itemDelegate()))
        return cards->cardAt(item);
    return item;
}

bool ItemViewKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Compared, never asked: events come while the view is being destroyed too.
    if (watched == m_viewport) {
        if (event->type() != QEvent::Paint || m_painting)
            return false;
        // The view paints first; the mark goes over its items.
        m_painting = true;
        QCoreApplication::sendEvent(m_viewport, event);
        m_painting = false;
        if (m_view->hasFocus()) {
            // With no item to mark (an empty table), the view itself shows it has the focus.
            const QModelIndex current = m_view->currentIndex();
            const QRect mark = current.isValid() ? markRect(current) : m_view->viewport()->rect();
            if (!mark.isEmpty()) {
                QPainter painter(m_view->viewport());
                focus_mark::paint(painter, QRectF(mark), m_items == Items::Rows ? 2.0 : 6.0);
            }
        }
        return true;
    }
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const MenuFromKeys fromKeys;
        return keyPress(static_cast<QKeyEvent*>(event));
    }
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            const MenuFromKeys fromKeys;
            openMenu(m_view->currentIndex());
            return true;
        }
        return false;
    case QEvent::FocusIn:
        watchModel();
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            makeCurrentIfNone();
        m_viewport->update();
        return false;
    case QEvent::FocusOut:
        if (m_viewport)
            m_viewport->update();
        return false;
    default:
        return false;
    }
}

bool ItemViewKeys::keyPress(QKeyEvent* event)
{
    const QModelIndex current = m_view->currentIndex();
    if (isEnter(event)) {
        event->accept();
        if (current.isValid() && !event->isAutoRepeat())
            activate(current);
        return true;
    }
    if (isMenuKey(event)) {
        event->accept();
        openMenu(current);
        return true;
    }
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int rows = m_view->model() ? m_view->model()->rowCount() : 0;
    switch (event->key()) {
    case Qt::Key_Home:
        moveTo(0);
        break;
    case Qt::Key_End:
        moveTo(rows - 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // A row is marked whole: there is no cell to move to.
        if (m_items == Items::Rows)
            break;
        [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The view moves the current item by its own rules, straight to its handler: at the
        // first or last item it lets the key go on, and the page around the list would scroll
        // that item out of view.
        static_cast<QObject*>(m_view)->event(event);
        break;
    default:
        return false;
    }
    event->accept();
    revealFocusedControl(m_view);
    return true;
}

void ItemViewKeys::moveTo(int row)
{
    QAbstractItemModel* model = m_view->model();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 0;
    const QModelIndex index = model->index(row, column);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_view->scrollTo(index);
}

void ItemViewKeys::makeCurrentIfNone()
{
    QAbstractItemModel* model = m_view->model();
    if (!model || model->rowCount() == 0 || m_view->currentIndex().isValid())
        return;
    // The first card in view, so the list does not jump back to its top.
    QModelIndex first = m_view->indexAt(QPoint(m_view->viewport()->width() / 2, 1));
    if (!first.isValid())
        first = model->index(0, 0);
    const bool autoScroll = m_view->hasAutoScroll();
    m_view->setAutoScroll(false);
    m_view->selectionModel()->setCurrentIndex(model->index(first.row(), 0), QItemSelectionModel::NoUpdate);
    m_view->setAutoScroll(autoScroll);
}

void ItemViewKeys::openMenu(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_view->scrollTo(index);
    auto* cards = m_items == Items::Cards ? qobject_cast<CardListDelegate*>(m_view->itemDelegate()) : nullptr;
    const QRect mark = markRect(index);
    QPoint at = mark.center();
    if (cards && !cards->menuButtonAt(m_view->visualRect(index)).isNull())
        at = cards->menuButtonAt(m_view->visualRect(index)).bottomLeft();
    else if (m_items == Items::Rows)
        at = m_view->visualRect(index.siblingAtColumn(m_view->model()->columnCount() - 1)).bottomLeft();
    const QPoint global = m_view->viewport()->mapToGlobal(at);
    if (cards)
        cards->requestMenu(index, global);
    else
        Q_EMIT menuRequested(index, global);
}

void ItemViewKeys::activate(const QModelIndex& index)
{
    if (m_items == Items::Cards) {
        if (auto* cards = qobject_cast<CardListDelegate*>(m_view->itemDelegate())) {
            // A card whose click does nothing opens its menu: every action of a card is one key away.
            if (!cards->activate(index))
                openMenu(index);
            return;
        }
    }
    Q_EMIT activated(index);
}

}  // namespace tessivo
