/*
 * Lays out a search row with an add button, a line for standing failures, and a stack that shows a
 * progress indicator, an empty state or a scrolling grid of cards. Every change to the query, the
 * loading flag, the entries or the load failure goes through redraw. redraw discards all cards,
 * rebuilds them from the entries whose lowercase name contains the query, and picks the stack
 * page. CardGridLayout places the cards in fixed columns and gives a height for each width, so the
 * canvas grows by rows. CardGroupKeys gets each new card list together with the index focused
 * before.
 */
#include "shared/widgets/named_record_grid.h"

#include "shared/widgets/card_group_keys.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/page_states.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// Cards in equal columns; each row as high as the aspect ratio makes its cards, or, with
// no ratio, as high as the tallest card asks.
class CardGridLayout : public QLayout {
public:
    CardGridLayout(const NamedRecordGridShape& shape, QWidget* parent) : QLayout(parent), m_shape(shape)
    {
        // At least one column, since arrange divides by the column count.
        m_shape.columns = qMax(1, m_shape.columns);
        setContentsMargins(0, 0, 0, 0);
    }
    ~CardGridLayout() override
    {
        // The layout owns its items; deleting a widget item leaves the widget itself alive.
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // The same walk as in setGeometry, but with place false, so it only measures and moves
    // nothing.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        // Any width will do: the columns share what there is.
        return {0, 0};
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    int arrange(const QRect& rect, bool place) const
    {
        const int columns = m_shape.columns;
        const int gap = m_shape.spacing;
        // Example: width 1000, 3 columns, gap 16 gives (1000 − 32) / 3 = 322 per cell; integer
        // division leaves the 2 remaining pixels unused at the right.
        const int cell = qMax(0, (rect.width() - gap * (columns - 1)) / columns);
        int y = rect.y();
        for (int start = 0; start < m_items.size(); start += columns) {
            const int end = qMin(int(m_items.size()), start + columns);
            int rowHeight = 0;
            for (int i = start; i < end; ++i) {
                // With an aspect ratio of 1.5, a 322-wide cell gives a row 214 high whatever the
                // cards ask for. Without a ratio, the tallest size hint in the row wins.
                rowHeight = qMax(rowHeight, m_shape.aspectRatio > 0 ? int(cell / m_shape.aspectRatio)
                                                                    : m_items[i]->sizeHint().height());
            }
            if (place) {
                for (int i = start; i < end; ++i) {
                    const int x = rect.x() + (i - start) * (cell + gap);
                    m_items[i]->setGeometry(QRect(x, y, cell, rowHeight));
                }
            }
            // A gap goes only between rows. Seven cards in 3 columns make 3 rows and 2 gaps.
            y += rowHeight + (end < m_items.size() ? gap : 0);
        }
        return y - rect.y();
    }

    NamedRecordGridShape m_shape;
    QList<QLayoutItem*> m_items;
};

}  // namespace

NamedRecordGrid::NamedRecordGrid(const NamedRecordGridTexts& texts, const NamedRecordGridShape& shape,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    m_search = new CustomTextField(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setHint(texts.searchHint);
    m_search->setPrefixIcon(QStringLiteral("search"));
    m_search->setOnChanged([this](const QString& text) {
        // The query is lowercased once here; redraw lowercases each name to match it.
        m_query = text.toLower();
        redraw();
    });
    m_add = new CustomButton(texts.addText, this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setIconName(QStringLiteral("add"));
    row->addWidget(m_search, 1);
    row->addWidget(m_add, 0, Qt::AlignVCenter);
    layout->addLayout(row);

    m_standing = new StandingFailure(this);
    layout->addWidget(m_standing);

    m_stack = new QStackedWidget(this);
    m_progress = createProgressIndicator(m_stack);
    auto* empty = new EmptyState(texts.emptyIcon, texts.emptyText, texts.emptyAddText, m_stack);
    m_empty = empty;
    m_emptyAdd = empty->button();
    m_emptyAdd->setObjectName(QStringLiteral("addFirstButton"));

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("recordScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cards take the keyboard; an invisible frame in the Tab chain shows no focus.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("recordCanvas"));
    // The layout installs itself on the canvas through its parent argument.
    new CardGridLayout(shape, m_canvas);
    m_scroll->setWidget(m_canvas);
    m_keys = new CardGroupKeys(m_scroll, shape.columns);

    m_stack->addWidget(m_progress);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_scroll);
    layout->addWidget(m_stack, 1);

    // Picks a stack page before any entries or loading state have been set.
    redraw();
}

void NamedRecordGrid::setOnAdd(std::function<void()> onAdd)
{
    m_onAdd = std::move(onAdd);
    // Calls a copy of m_onAdd, so the action may replace the callback while it runs.
    const auto run = [this] {
        if (m_onAdd) {
            const auto action = m_onAdd;
            action();
        }
    };
    m_add->setOnPressed(run);
    m_emptyAdd->setOnPressed(run);
}

void NamedRecordGrid::setLoading(bool loading)
{
    // An unchanged flag skips the rebuild.
    if (m_loading == loading)
        return;
    m_loading = loading;
    redraw();
}

void NamedRecordGrid::finishLoad(const LoadOutcome& outcome, Messenger& messenger)
{
    const std::optional<QString> before = m_loadFailure.failure();
    m_loadFailure.finish(outcome, messenger);
    // Rebuilds only when the load failure text appears, disappears or changes.
    if (m_loadFailure.failure() != before)
        redraw();
}

void NamedRecordGrid::setCheckFailure(const QString& text)
{
    if (m_checkFailure == text)
        return;
    m_checkFailure = text;
    // The cards stand: a menu may be opening on one of them.
    showStandingFailure();
}

void NamedRecordGrid::showStandingFailure()
{
    // Held cards stand under a failed load; its failure is said over them, as a failed check is.
    const bool held = !m_loading && !m_entries.isEmpty();
    // Nothing shows while loading or with no entries held. Otherwise a load failure's text wins
    // over a failed check's text.
    m_standing->setText(held && m_loadFailure ? *m_loadFailure.failure() : held ? m_checkFailure : QString());
}

void NamedRecordGrid::setRetry(const std::function<void()>& retry)
{
    m_loadFailure.setRetry(retry);
    m_standing->setRetry(retry);
}

bool NamedRecordGrid::isEmptyStateShown() const
{
    return m_stack->currentWidget() == m_empty;
}

void NamedRecordGrid::setEntries(QList<Entry> entries)
{
    m_entries = std::move(entries);
    redraw();
}

void NamedRecordGrid::redraw()
{
    // Read before the cards are destroyed, so the focus can come back to the same position.
    const int focused = m_keys->focusedIndex();
    // The card that asked for this (its menu, its click) may still be on the stack.
    for (QWidget* card : std::as_const(m_cards)) {
        m_canvas->layout()->removeWidget(card);
        // Hidden at once, so it stops painting and taking input before its deferred deletion.
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();

    showStandingFailure();
    if (m_loading) {
        // While loading, the grid stays empty and only the progress page shows.
        m_stack->setCurrentWidget(m_progress);
        return;
    }
    for (const Entry& entry : std::as_const(m_entries)) {
        // An empty query matches every name, since every string contains the empty string.
        if (!entry.name.toLower().contains(m_query))
            continue;
        QWidget* card = entry.makeCard();
        card->setParent(m_canvas);
        m_canvas->layout()->addWidget(card);
        card->show();
        m_cards.append(card);
    }
    m_keys->setCards(m_cards, focused);
    // With entries held, the load failure page is never offered, and a search that matches nothing
    // shows the empty state. With no entries, showLoadFailure is asked first, and only a false
    // result lets this line pick the page.
    if (!m_entries.isEmpty() || !showLoadFailure(m_stack, m_loadFailure))
        m_stack->setCurrentWidget(m_cards.isEmpty() ? m_empty : static_cast<QWidget*>(m_scroll));
}

}  // namespace tessivo
