#pragma once

#include "shared/widgets/column_widths.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>

namespace tessivo {

// One column of a report table: its title, how it takes its width, and how its cells look.
// A column that fits its content (money, counts, times, dates, receipt numbers) is as wide as
// its widest value or its title and never cut; the other columns (names, categories) share
// the width left, never narrower than their titles, and elide their cells. A shared column
// whose widest text the page gives takes no more than that text needs, so a column of short
// texts leaves its room to the ones that would be cut, which share it evenly; columns of
// unknown texts, and the room left when every text fits, go by the ratios. A class column shares
// the width too, but never goes narrower than its widest text: no class is cut.
struct ReportColumn {
    QString title;
    int widthRatio = 1;
    QColor color = {};  // invalid: the default dark text
    bool bold = false;
    int pixelSize = 14;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool fitsContent = false;
    bool keepsWhole = false;

    // A name or category column.
    static ReportColumn text(const QString& title, int widthRatio = 1);
    // A class column: a text column whose texts show whole however narrow the table.
    static ReportColumn wholeText(const QString& title);
    // A figure (money, a count, a time): right-aligned, as wide as its widest value.
    static ReportColumn figure(const QString& title, const QColor& color = {}, bool bold = false);
    // A code or date shown whole, left-aligned.
    static ReportColumn whole(const QString& title, int pixelSize = 14);

    // The font of its cells.
    QFont font() const;
};

// The lines of a report over the page's own rows. A cell's text comes from the page's cell
// function, asked only for the cells the view shows, so a list of thousands of lines formats
// a screenful at a time. Optionally one more, untitled column carries an action icon.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using CellText = std::function<QString(int row, int column)>;

    static constexpr int kActionWidth = 50;
    // The first, third, ... line; the others are white.
    static inline const QColor kOddLineFill{0xFFFAFAFAu};

    explicit ReportTableModel(QList<ReportColumn> columns, QObject* parent = nullptr);

    // The action column: a payment or receipt icon with its tooltip, in `color`.
    void setAction(const QString& iconName, const QString& toolTip, const QColor& color);
    bool hasAction() const { return !m_actionIcon.isEmpty(); }
    int actionColumn() const { return hasAction() ? int(m_columns.size()) : -1; }

    // Shows `rowCount` lines; `cell` must stay valid until the next call. `widest` gives, by
    // column, the widest text of a column; a content column left out (null) is measured over
    // all its cells, a shared column left out is taken to want any width.
    void setRows(int rowCount, CellText cell, QStringList widest = {});
    void clear();
    // The widest text of a column, as the widths are taken from: null for a shared column
    // the page left out.
    QString widestText(int column) const;

    const QList<ReportColumn>& columns() const { return m_columns; }
    // The text of a shown cell, as the view draws it.
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ReportColumn> m_columns;
    int m_rowCount = 0;
    CellText m_cell;
    QStringList m_widest;
    QString m_actionIcon;
    QString m_actionToolTip;
    QColor m_actionColor;
};

// The table card's body: bold titles on a light grey strip, lines of one fixed height,
// alternating faint grey and white with a thin rule below each. Content columns take their
// widths first, the action column 50 pixels, the other columns share the rest; only when even
// their titles do not fit does the table scroll sideways. A click on the action icon, or Enter
// on the current line, emits actionTriggered. Below the titles the table can show an overlay
// (the spinner of a load, the display for no lines) in place of its lines.
class ReportTable : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 26;
    static constexpr int kHeaderHeight = 30;
    // The titles on two lines, when the columns are too narrow for them on one.
    static constexpr int kWrappedHeaderHeight = 48;

    explicit ReportTable(ReportTableModel* model, QWidget* parent = nullptr);

    ReportTableModel* reportModel() const { return m_model; }
    // Shows `overlay` over the lines, below the titles; none shows the lines.
    void setOverlay(QWidget* overlay);
    QWidget* overlay() const { return m_overlay; }
    // The table is never lower than its titles and `lines` lines.
    void setMinimumLines(int lines);
    // A column's title as drawn, line by line.
    QStringList shownTitle(int column) const;

Q_SIGNALS:
    void actionTriggered(int row);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    // What each column asks of the width: its title, and for a content column its widest
    // value; for a shared column the width its widest text needs, where it is known.
    void measureColumns();
    void applyWidths();
    void placeOverlay();

    ReportTableModel* m_model;
    QWidget* m_overlay = nullptr;
    QList<ColumnNeed> m_needs;
    int m_minimumLines = 0;
};

}  // namespace tessivo
