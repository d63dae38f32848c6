#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QTableView>

#include <functional>

namespace tessivo {

// One column of a report table: its title, its share of the width, and how its cells look.
struct ReportColumn {
    QString title;
    int widthRatio = 1;
    QColor color = {};  // invalid: the default dark text
    bool bold = false;
    int pixelSize = 14;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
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

    // Shows `rowCount` lines; `cell` must stay valid until the next call.
    void setRows(int rowCount, CellText cell);
    void clear();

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
    QString m_actionIcon;
    QString m_actionToolTip;
    QColor m_actionColor;
};

// The table card's body: bold titles on a light grey strip, lines of one fixed height,
// alternating faint grey and white with a thin rule below each, the columns sharing the
// width by their ratios (the action column 50 pixels), never wider than the view. A click on
// the action icon, or Enter on the current line, emits actionTriggered.
class ReportTable : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;

    explicit ReportTable(ReportTableModel* model, QWidget* parent = nullptr);

    ReportTableModel* reportModel() const { return m_model; }

Q_SIGNALS:
    void actionTriggered(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidths();

    ReportTableModel* m_model;
};

}  // namespace tessivo
