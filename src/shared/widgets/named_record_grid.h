#pragma once

#include "shared/widgets/page_states.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace tessivo {

class CardGroupKeys;
class CustomButton;
class CustomTextField;

// The words of one page that lists named records (classes, sections, fee types, ...).
struct NamedRecordGridTexts {
    QString searchHint;    // "Search classes..."
    QString addText;       // "Add Class", beside the search field
    QString emptyIcon;     // ligature of the large faded icon of the empty state
    QString emptyText;     // "No classes found"
    QString emptyAddText;  // "Add First Class"
};

// How the cards are laid out: `columns` to a row, `spacing` apart both ways, each card
// `aspectRatio` times as wide as high; an aspect ratio of 0 lets each card keep the
// height it asks for (a one-column list).
struct NamedRecordGridShape {
    int columns = 1;
    double aspectRatio = 0.0;
    int spacing = 16;
};

// A search field with an add button, above the records whose lower-cased name contains
// the lower-cased search text (blanks kept), in the order given. The filter runs at every
// change of the search text and of the records, and the search text stays while the
// records change. No record shown gives the empty state with its own add button; while
// loading, a progress indicator shows instead. The page supplies the cards; the keyboard moves
// through them as one Tab stop (CardGroupKeys).
class NamedRecordGrid : public QWidget {
    Q_OBJECT
public:
    NamedRecordGrid(const NamedRecordGridTexts& texts, const NamedRecordGridShape& shape, QWidget* parent = nullptr);

    // Run by both add buttons.
    void setOnAdd(std::function<void()> onAdd);

    // Replaces the records; `makeCard` builds the card of one record that passes the
    // search, each time the grid is drawn. R is any record with a `name`.
    template <typename R>
    void setRecords(const QList<R>& records, std::function<QWidget*(const R&)> makeCard);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // Ends a load of the records: after a failed one, while the grid holds none, the failure
    // stands in place of the empty state (told on the red bar once); a load that succeeds
    // puts the empty state back.
    void finishLoad(const LoadOutcome& outcome, Messenger& messenger);
    // Why the cards' in-use checks failed, shown over the cards with "Try again"; empty once
    // they answered.
    void setCheckFailure(const QString& text);
    // What "Try again" runs, over the cards or in their place: the page's load and checks.
    void setRetry(const std::function<void()>& retry);

    // The search text in lower case.
    QString searchQuery() const { return m_query; }
    // The cards shown now, in order.
    QList<QWidget*> cards() const { return m_cards; }
    bool isEmptyStateShown() const;
    // The failure over the cards that stand: a load that failed while they are held, or their checks.
    StandingFailure* standingFailure() const { return m_standing; }

    CustomTextField* searchField() const { return m_search; }
    CustomButton* addButton() const { return m_add; }
    CustomButton* emptyAddButton() const { return m_emptyAdd; }
    QWidget* emptyState() const { return m_empty; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    struct Entry {
        QString name;
        std::function<QWidget*()> makeCard;
    };

    void setEntries(QList<Entry> entries);
    void showStandingFailure();
    void redraw();

    QList<Entry> m_entries;
    QList<QWidget*> m_cards;
    QString m_query;
    bool m_loading = false;
    LoadFailure m_loadFailure;
    QString m_checkFailure;
    std::function<void()> m_onAdd;

    CustomTextField* m_search = nullptr;
    CustomButton* m_add = nullptr;
    StandingFailure* m_standing = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_empty = nullptr;
    CustomButton* m_emptyAdd = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_canvas = nullptr;
    CardGroupKeys* m_keys = nullptr;
};

template <typename R>
void NamedRecordGrid::setRecords(const QList<R>& records, std::function<QWidget*(const R&)> makeCard)
{
    QList<Entry> entries;
    entries.reserve(records.size());
    for (const R& record : records)
        entries.append(Entry{record.name, [record, makeCard] { return makeCard(record); }});
    setEntries(std::move(entries));
}

}  // namespace tessivo
