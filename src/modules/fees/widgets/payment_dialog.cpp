#include "modules/fees/widgets/payment_dialog.h"

#include "app/app_context.h"
#include "core/utils/iso_time.h"
#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "core/utils/receipt_number.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/fees/widgets/receipt_printer.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/academic_years_read.h"
#include "shared/widgets/card_group_keys.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/input_filters.h"
#include "shared/widgets/message_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tessivo {

namespace {

const QColor kBorderGrey{0xFFE0E0E0u};
const QColor kHeaderFill{0xFFF5F5F5u};
const QColor kHistoryFill{0xFFFAFAFAu};
constexpr int kTickColumn = 40;
constexpr int kExpandColumn = 32;
// Below this height the panel's gaps shrink to these.
constexpr int kCompactHeight = 600;
constexpr int kCompactEdge = 8;
constexpr int kCompactSpacing = 4;
// Above the buttons, beside the room the fields keep for their messages.
constexpr int kCompactActionsGap = 4;
// Above and below the column titles.
constexpr int kHeaderPadding = 8;
constexpr int kCompactHeaderPadding = 4;
// Around a payment line's texts: room for the focus mark, which is drawn inside the line.
constexpr int kLineMarginX = 8;
constexpr int kLineMarginY = 6;

double amountOf(const Row& row, const QString& key)
{
    return row.value(key).toDouble();
}

QString rupees(double amount)
{
    return number_format::rupees(amount, number_format::RupeeStyle::TwoDecimals);
}

QLabel* label(const QString& text, const QString& style, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setTextFormat(Qt::PlainText);
    shown->setStyleSheet(QStringLiteral("background: transparent; ") + style);
    return shown;
}

QString colorStyle(const QColor& color, int pixels, const char* extra = "")
{
    return QStringLiteral("color: %1; font-size: %2px; %3").arg(color.name()).arg(pixels).arg(QLatin1String(extra));
}

// A font and a palette that dues rows' labels share.
struct RowLook {
    QFont font;
    QPalette palette;
};

void applyLook(QLabel* label, const RowLook& look)
{
    label->setFont(look.font);
    label->setPalette(look.palette);
}

// A label of a dues row in one of the rows' shared looks.
QLabel* rowLabel(const QString& text, const RowLook& look, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setTextFormat(Qt::PlainText);
    applyLook(shown, look);
    return shown;
}

// A white surface, with a grey line at its bottom for a dues row. The table and its rows carry
// no style sheet: a sheet styles every widget beneath it, which cost more than the rows themselves.
class WhiteSurface : public QWidget {
public:
    explicit WhiteSurface(bool bottomLine, QWidget* parent = nullptr) : QWidget(parent), m_bottomLine(bottomLine) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_bottomLine)
            painter.fillRect(QRect(0, height() - 1, width(), 1), kBorderGrey);
    }

private:
    bool m_bottomLine;
};

// The table: its rounded border is drawn by a face beneath its children, whose sheet styles
// the face alone.
class FramedTable : public QWidget {
public:
    explicit FramedTable(QWidget* parent) : QWidget(parent), m_face(new QWidget(this))
    {
        m_face->setObjectName(QStringLiteral("feesTableFace"));
        m_face->setAttribute(Qt::WA_StyledBackground);
        m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_face->setStyleSheet(
            QStringLiteral("QWidget#feesTableFace { border: 1px solid %1; border-radius: 8px; background: white; }")
                .arg(kBorderGrey.name()));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_face->setGeometry(rect());
    }

private:
    QWidget* m_face;
};

// The columns of the table: tick, "Fee Type / Category" twice as wide as each amount, and
// the expand arrow. Cells ignore their texts' widths so that every row lines up with the header.
QHBoxLayout* columnsLayout()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    return row;
}

void addCell(QHBoxLayout* row, QWidget* cell, int stretch)
{
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(cell, stretch);
}

QToolButton* iconButton(const QString& icon, const QColor& color, const QString& tip, const QString& name,
                        QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    // The mouse's: the keys reach what each does through the fee table's keys, or Esc.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The tick's column: a click anywhere in it toggles the box as a click on the box does.
class TickColumn : public QWidget {
public:
    TickColumn(QCheckBox* tick, QWidget* parent) : QWidget(parent), m_tick(tick)
    {
        setFixedWidth(kTickColumn);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        tick->setParent(this);
        layout->addWidget(tick, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    // The column's clicks are the tick's: none reaches the row title, which would open the history.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_tick->isEnabled())
            m_tick->click();
    }

private:
    QCheckBox* m_tick;
};

// A stop of the fee table's keyboard: a dues row's title or one payment of its history. The
// table is one Tab stop; the arrows move between these, and each acts on the keys the dialog
// gives it.
class TableCard : public QWidget, public KeyCard {
public:
    TableCard(std::function<bool(const QKeyEvent&)> onKey, QWidget* parent = nullptr)
        : QWidget(parent), m_onKey(std::move(onKey))
    {
    }

    bool cardKey(const QKeyEvent& key) override { return m_onKey(key); }

private:
    std::function<bool(const QKeyEvent&)> m_onKey;
};

// The dues row's title: a click anywhere on it opens or closes the history, and so does Enter.
// It has no menu: its tick and its history are keys of their own.
class DueTitle : public TableCard {
public:
    DueTitle(std::function<void(bool fromKeys)> onToggle, std::function<bool(const QKeyEvent&)> onKey, QWidget* parent)
        : TableCard(std::move(onKey), parent), m_onToggle(std::move(onToggle))
    {
        setCursor(Qt::PointingHandCursor);
    }

    bool activateCard() override
    {
        m_onToggle(true);
        return true;
    }

    void openCardMenu() override {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onToggle(false);
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void(bool)> m_onToggle;
};

// One payment of a history: Enter and the Menu key offer its two buttons, "Print Receipt" and
// "Delete Payment", as a menu, so no key presses either of them by itself.
class PaymentLine : public TableCard {
public:
    using TableCard::TableCard;

    bool activateCard() override { return false; }
    void openCardMenu() override { CardGroupKeys::openButtonsMenu(this); }
};

// A history that could not be read, in the payments' place: a stop of the table's keys whose
// Enter does what its "Try again" does.
class HistoryFailure : public TableCard {
public:
    HistoryFailure(const QString& text, std::function<void()> retry, std::function<bool(const QKeyEvent&)> onKey)
        : TableCard(std::move(onKey)), m_line(new StandingFailure(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kLineMarginX, kLineMarginY, kLineMarginX, kLineMarginY);
        layout->addWidget(m_line);
        m_line->setText(text);
        m_line->setRetry(retry);
        m_line->button()->setFocusPolicy(Qt::NoFocus);
    }

    bool activateCard() override
    {
        m_line->button()->click();
        return true;
    }
    void openCardMenu() override {}

private:
    StandingFailure* m_line;
};

}  // namespace

// The fonts and colours of the dues rows' labels, made once for all rows.
struct PaymentDialog::RowLooks {
    RowLooks(const QFont& font, const QPalette& palette)
        : type(look(font, palette, colors::kTextDark, 14, QFont::Medium)),
          category(look(font, palette, colors::kGrey, 12, QFont::Normal)),
          paid(look(font, palette, colors::kSuccess, 11, QFont::Bold)),
          partial(look(font, palette, colors::kWarning, 11, QFont::Bold)),
          unpaid(look(font, palette, colors::kFailure, 11, QFont::Bold)),
          amount(look(font, palette, colors::kTextDark, 13, QFont::Normal)),
          owed(look(font, palette, colors::kFailure, 13, QFont::Bold)),
          settled(look(font, palette, colors::kSuccess, 13, QFont::Bold))
    {
    }

    static RowLook look(QFont font, QPalette palette, const QColor& color, int pixels, QFont::Weight weight)
    {
        font.setPixelSize(pixels);
        font.setWeight(weight);
        palette.setColor(QPalette::WindowText, color);
        return {font, palette};
    }

    RowLook type, category, paid, partial, unpaid, amount, owed, settled;
};

PaymentDialog::~PaymentDialog() = default;

PaymentDialog::PaymentDialog(AppContext& context, Row student, QList<StudentFeeDue> feesDetails,
                             std::function<void()> onPaymentComplete, QWidget* parent)
    : DialogPanel(QString(), parent),
      m_context(context),
      m_student(std::move(student)),
      m_amounts(std::move(feesDetails)),
      m_onPaymentComplete(std::move(onPaymentComplete))
{
    setObjectName(QStringLiteral("paymentDialog"));
    QVBoxLayout* body = bodyLayout();
    body->addWidget(buildHeader());
    body->addWidget(label(QStringLiteral("Fee Details"), colorStyle(colors::kTextDark, 16, "font-weight: bold;"), this));
    m_unreadableLine = new StandingFailure(this);
    m_unreadableLine->setObjectName(QStringLiteral("unreadableMastersLine"));
    m_unreadableLine->setRetry(loadsAgain(this, m_context, [this] { readDuesAgain(); }));
    body->addWidget(m_unreadableLine);
    m_tableArea = new QStackedWidget(this);
    m_tableArea->setObjectName(QStringLiteral("feesTableArea"));
    m_table = buildTable();
    m_tableArea->addWidget(m_table);
    m_duesFailure.setRetry(loadsAgain(this, m_context, [this] { readDuesAgain(); }));
    body->addWidget(m_tableArea, 1);

    auto* detailsRow = new QHBoxLayout;
    QLabel* detailsTitle =
        label(QStringLiteral("Payment Details"), colorStyle(colors::kTextDark, 16, "font-weight: bold;"), this);
    detailsTitle->setObjectName(QStringLiteral("paymentDetailsTitle"));
    detailsRow->addWidget(detailsTitle);
    detailsRow->addStretch(1);
    m_partialNote = label(QStringLiteral("Partial payment available for single fee only"),
                          colorStyle(colors::kWarning, 12), this);
    m_partialNote->setObjectName(QStringLiteral("partialPaymentNote"));
    detailsRow->addWidget(m_partialNote);
    body->addLayout(detailsRow);

    const auto amountField = [this](const QString& caption, const QString& name) {
        auto* field = new CustomTextField(caption, this);
        field->setObjectName(name);
        field->setKeyboardType(CustomTextField::KeyboardType::Decimal);
        field->setInputFilters(input_filters::amount());
        field->setOnSubmitted([this](const QString&) { collectPayment(); });
        // The fields and the buttons under them stay where they are when a message shows.
        field->keepMessageRoom();
        return field;
    };
    m_paid = amountField(QStringLiteral("Paid Amount"), QStringLiteral("paidAmountField"));
    m_paid->setRequired(true);
    m_paid->setValidator(
        [this](const QString& text) { return m_amounts.paidRefusal(text, m_discount->text(), m_fine->text()); });
    m_discount = amountField(QStringLiteral("Discount"), QStringLiteral("discountField"));
    m_fine = amountField(QStringLiteral("Fine"), QStringLiteral("fineField"));
    m_discount->setOnChanged([this](const QString&) { adjustmentEdited(); });
    m_fine->setOnChanged([this](const QString&) { adjustmentEdited(); });
    auto* fields = new QHBoxLayout;
    fields->setSpacing(16);
    for (CustomTextField* field : {m_paid, m_discount, m_fine})
        fields->addWidget(field, 1, Qt::AlignTop);
    body->addLayout(fields);

    // The room kept under the fields for their messages is the gap above the buttons: the table
    // takes what is left, with no empty band between the fields and the buttons.
    if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
        outer->setSpacing(0);

    m_cancel = new CustomButton(QStringLiteral("Cancel"), [this] { m_context.dialogs.close(this); }, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setOutlined(true);
    m_collect = new CustomButton(QStringLiteral("Collect Payment"), [this] { collectPayment(); }, this);
    m_collect->setObjectName(QStringLiteral("collectPaymentButton"));
    addAction(m_cancel);
    addAction(m_collect);

    m_roomyMargins = layout()->contentsMargins();
    m_roomySpacing = body->spacing();
    for (int i = 0; i < layout()->count(); ++i) {
        QLayout* row = layout()->itemAt(i)->layout();
        if (row && row->indexOf(m_collect) >= 0)
            m_actionsRow = row;
    }
    m_roomyActionsGap = m_actionsRow ? m_actionsRow->contentsMargins().top() : 0;

    rebuildRows();
    calculateTotals();
}

void PaymentDialog::resizeEvent(QResizeEvent* event)
{
    DialogPanel::resizeEvent(event);
    // On a short window (800 x 600) the gaps give room to the fee rows: a third row shows, also
    // with the room kept clear of a message bar of two lines.
    const bool compact = height() < kCompactHeight;
    QMargins margins = m_roomyMargins;
    if (compact) {
        margins.setTop(kCompactEdge);
        margins.setBottom(kCompactEdge);
    }
    layout()->setContentsMargins(margins);
    bodyLayout()->setSpacing(compact ? kCompactSpacing : m_roomySpacing);
    if (m_actionsRow)
        m_actionsRow->setContentsMargins(0, compact ? kCompactActionsGap : m_roomyActionsGap, 0, 0);
    const int padding = compact ? kCompactHeaderPadding : kHeaderPadding;
    m_headerColumns->setContentsMargins(kHeaderPadding, padding, kHeaderPadding, padding);
}

// ---- building ----

QWidget* PaymentDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = label(QStringLiteral("Collect Fees"), colorStyle(colors::kTextDark, 20, "font-weight: bold;"), header);
    title->setObjectName(QStringLiteral("paymentDialogTitle"));
    texts->addWidget(title);
    auto* subtitle = label(m_student.value(QStringLiteral("first_name")).toString() + QLatin1Char(' ') +
                               m_student.value(QStringLiteral("last_name")).toString() + QStringLiteral(" - ") +
                               m_student.value(QStringLiteral("roll_no")).toString(),
                           colorStyle(colors::kGrey, 14), header);
    subtitle->setObjectName(QStringLiteral("paymentDialogStudent"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    m_closeIcon = iconButton(QStringLiteral("close"), colors::kTextDark, QStringLiteral("Close"),
                             QStringLiteral("closeIcon"), header);
    m_closeIcon->setIconSize(QSize(24, 24));
    // As a window's own close button: the mouse's, Esc serves the keyboard. It takes no Tab stop,
    // or it would take the opening focus, where Space would close the dialog.
    connect(m_closeIcon, &QToolButton::clicked, this, [this] { m_context.dialogs.close(this); });
    row->addWidget(m_closeIcon, 0, Qt::AlignTop);
    return header;
}

QWidget* PaymentDialog::buildTable()
{
    auto* table = new FramedTable(this);
    table->setObjectName(QStringLiteral("feesTable"));
    auto* layout = new QVBoxLayout(table);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    auto* header = new QWidget(table);
    header->setObjectName(QStringLiteral("feesTableHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#feesTableHeader { background: %1; border-top-left-radius: 7px;"
                                         " border-top-right-radius: 7px; }")
                              .arg(kHeaderFill.name()));
    QHBoxLayout* columns = columnsLayout();
    header->setLayout(columns);
    m_headerColumns = columns;
    auto* tickSpace = new QWidget(header);
    tickSpace->setFixedWidth(kTickColumn);
    columns->addWidget(tickSpace);
    const QString bold = colorStyle(colors::kTextDark, 13, "font-weight: bold;");
    addCell(columns, label(QStringLiteral("Fee Type / Category"), bold, header), 2);
    for (const char* title : {"Amount", "Paid", "Discount", "Fine", "Balance"})
        addCell(columns, label(QString::fromLatin1(title), bold, header), 1);
    auto* expandSpace = new QWidget(header);
    expandSpace->setFixedWidth(kExpandColumn);
    columns->addWidget(expandSpace);
    layout->addWidget(header);

    auto* scroll = new QScrollArea(table);
    scroll->setObjectName(QStringLiteral("feesTableScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new WhiteSurface(false, scroll);
    list->setObjectName(QStringLiteral("feesTableRows"));
    m_scroll = scroll;
    m_rowsList = list;
    m_keys = new CardGroupKeys(scroll, 1);
    m_looks = std::make_unique<RowLooks>(list->font(), list->palette());
    m_rowsLayout = new QVBoxLayout(list);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    // The header's columns stay over the rows' while the rows' scroll bar takes its room.
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, expandSpace, [expandSpace, bar](int, int maximum) {
        expandSpace->setFixedWidth(kExpandColumn + (maximum > 0 ? bar->sizeHint().width() : 0));
    });
    return table;
}

QWidget* PaymentDialog::buildDueRow(const StudentFeeDue& due, DueRowWidgets& widgets)
{
    const QString id = due.id();
    auto* frame = new WhiteSurface(true);
    frame->setObjectName(QStringLiteral("dueRow_") + id);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* title = new DueTitle([this, id](bool fromKeys) { toggleHistory(id, fromKeys); },
                               [this, id](const QKeyEvent& key) { return rowKey(id, key); }, frame);
    title->setObjectName(QStringLiteral("dueTitle_") + id);
    QHBoxLayout* columns = columnsLayout();
    title->setLayout(columns);

    auto* tick = new QCheckBox;
    tick->setObjectName(QStringLiteral("dueTick_") + id);
    // Space on the row ticks it; the box is the mouse's.
    tick->setFocusPolicy(Qt::NoFocus);
    tick->setChecked(m_amounts.isTicked(id));
    tick->setEnabled(due.balancePaise > 0);
    connect(tick, &QCheckBox::toggled, this, [this, id](bool ticked) { tickChanged(id, ticked); });
    columns->addWidget(new TickColumn(tick, title));

    auto* name = new QWidget(title);
    auto* nameLines = new QVBoxLayout(name);
    nameLines->setContentsMargins(0, 0, 0, 0);
    nameLines->setSpacing(2);
    // Long names end in an ellipsis and show whole as their tooltip, so two that start alike
    // can still be told apart.
    auto* typeName =
        new ElidedLabel(due.feesTypeName.isNull() ? QStringLiteral("Unknown") : due.feesTypeName, name);
    typeName->setObjectName(QStringLiteral("dueTypeName"));
    applyLook(typeName, m_looks->type);
    nameLines->addWidget(typeName);
    auto* categoryName = new ElidedLabel(due.categoryName, name);
    categoryName->setObjectName(QStringLiteral("dueCategoryName"));
    applyLook(categoryName, m_looks->category);
    nameLines->addWidget(categoryName);
    const QString& status = due.status;
    const RowLook& statusLook = status == QLatin1String("Paid")      ? m_looks->paid
                                : status == QLatin1String("Partial") ? m_looks->partial
                                                                     : m_looks->unpaid;
    auto* statusLabel = rowLabel(QStringLiteral("Status: ") + status, statusLook, name);
    statusLabel->setObjectName(QStringLiteral("dueStatus"));
    nameLines->addWidget(statusLabel);
    addCell(columns, name, 2);

    for (const double amount : {due.amount, money::fromPaise(due.paidPaise), money::fromPaise(due.discountPaise),
                                money::fromPaise(due.finePaise)})
        addCell(columns, rowLabel(rupees(amount), m_looks->amount, title), 1);
    const qint64 balance = due.balancePaise;
    auto* balanceLabel = rowLabel(rupees(money::fromPaise(balance)), balance > 0 ? m_looks->owed : m_looks->settled, title);
    balanceLabel->setObjectName(QStringLiteral("dueBalance"));
    addCell(columns, balanceLabel, 1);

    auto* expand = iconButton(isExpanded(id) ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), colors::kGrey,
                              QStringLiteral("Payment History"), QStringLiteral("expandDue_") + id, title);
    expand->setFixedWidth(kExpandColumn);
    connect(expand, &QToolButton::clicked, this, [this, id] { setExpanded(id, !isExpanded(id)); });
    columns->addWidget(expand);
    layout->addWidget(title);

    widgets.id = id;
    widgets.frame = frame;
    widgets.title = title;
    widgets.tick = tick;
    widgets.expand = expand;
    if (isExpanded(id)) {
        widgets.history = buildHistory(due, widgets.lines);
        layout->addWidget(widgets.history);
    }
    return frame;
}

QWidget* PaymentDialog::buildHistory(const StudentFeeDue& due, QList<QWidget*>& lines)
{
    lines.clear();
    const Result<Rows> read =
        m_context.fees.readCategoryPaymentHistory(studentId(), due.feesMasterId, due.categoryId, due.academicYearId);

    auto* history = new QWidget;
    history->setObjectName(QStringLiteral("paymentHistory"));
    auto* outer = new QVBoxLayout(history);
    outer->setContentsMargins(kTickColumn + 8, 0, 8, 12);
    if (!read) {
        // Never "No payment history found": the row's payments may stand beside it.
        const QString text = QStringLiteral("Error loading payment history: ") + read.error();
        tellOnce(m_context.messenger, text);
        const QString dueId = due.id();
        auto* failure = new HistoryFailure(
            text, loadsAgain(this, m_context, [this, dueId] { readHistoryAgain(dueId); }),
            [this, dueId](const QKeyEvent& key) { return historyKey(dueId, key); });
        failure->setObjectName(QStringLiteral("historyFailure_") + dueId);
        failure->setParent(history);
        outer->addWidget(failure);
        lines.append(failure);
        return history;
    }
    const Rows& payments = read.value();
    if (payments.isEmpty()) {
        auto* none = label(QStringLiteral("No payment history found"), colorStyle(colors::kGrey, 13, "font-style: italic;"),
                           history);
        none->setObjectName(QStringLiteral("noPaymentHistory"));
        outer->addWidget(none);
        return history;
    }
    auto* block = new QWidget(history);
    block->setObjectName(QStringLiteral("paymentHistoryBlock"));
    block->setAttribute(Qt::WA_StyledBackground);
    block->setStyleSheet(
        QStringLiteral("QWidget#paymentHistoryBlock { background: %1; border-radius: 8px; }").arg(kHistoryFill.name()));
    // The lines carry their own margins (the focus mark runs in them), so the block's are the
    // rest of the 12 px around the texts.
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(12 - kLineMarginX, 12, 12 - kLineMarginX, 12 - kLineMarginY);
    column->setSpacing(8 - kLineMarginY);
    QLabel* heading =
        label(QStringLiteral("Payment History"), colorStyle(colors::kTextDark, 14, "font-weight: bold;"), block);
    heading->setContentsMargins(kLineMarginX, 0, kLineMarginX, 0);
    column->addWidget(heading);
    for (qsizetype i = 0; i < payments.size(); ++i) {
        if (i > 0) {
            auto* divider = new QFrame(block);
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: %1;").arg(kBorderGrey.name()));
            column->addWidget(divider);
        }
        QWidget* line = buildHistoryLine(due.id(), payments.at(i));
        line->setParent(block);
        column->addWidget(line);
        lines.append(line);
    }
    outer->addWidget(block);
    return history;
}

QWidget* PaymentDialog::buildHistoryLine(const QString& dueId, const Row& payment)
{
    const QString id = payment.value(QStringLiteral("id")).toString();
    auto* line = new PaymentLine([this, dueId](const QKeyEvent& key) { return historyKey(dueId, key); });
    line->setObjectName(QStringLiteral("paymentLine_") + id);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(kLineMarginX, kLineMarginY, kLineMarginX, kLineMarginY);

    auto* left = new QWidget(line);
    auto* leftLines = new QVBoxLayout(left);
    leftLines->setContentsMargins(0, 0, 0, 0);
    leftLines->setSpacing(2);
    const QString stored = payment.value(QStringLiteral("receipt_no")).toString();
    leftLines->addWidget(label(QStringLiteral("Receipt: ") + receipt_number::withoutCategory(stored),
                               colorStyle(colors::kTextDark, 13, "font-weight: 500;"), left));
    const std::optional<QDateTime> date = iso_time::parse(payment.value(QStringLiteral("payment_date")).toString());
    leftLines->addWidget(label(QStringLiteral("Date: ") + (date ? date->date().toString(QStringLiteral("d/M/yyyy")) : QString()),
                               colorStyle(colors::kGrey, 12), left));
    addCell(row, left, 2);

    auto* middle = new QWidget(line);
    auto* amounts = new QVBoxLayout(middle);
    amounts->setContentsMargins(0, 0, 0, 0);
    amounts->setSpacing(2);
    amounts->addWidget(label(QStringLiteral("Paid: ") + rupees(amountOf(payment, QStringLiteral("paid_amount"))),
                             colorStyle(colors::kSuccess, 13, "font-weight: 500;"), middle));
    const double discount = amountOf(payment, QStringLiteral("discount_amount"));
    if (money::toPaise(discount) > 0)
        amounts->addWidget(label(QStringLiteral("Discount: ") + rupees(discount), colorStyle(colors::kWarning, 12), middle));
    const double fine = amountOf(payment, QStringLiteral("fine_amount"));
    if (money::toPaise(fine) > 0)
        amounts->addWidget(label(QStringLiteral("Fine: ") + rupees(fine), colorStyle(colors::kFailure, 12), middle));
    addCell(row, middle, 1);

    QToolButton* print = iconButton(QStringLiteral("print"), colors::kPrimary, QStringLiteral("Print Receipt"),
                                    QStringLiteral("printPayment_") + id, line);
    connect(print, &QToolButton::clicked, this, [this, payment] { printReceipt(payment); });
    row->addWidget(print);
    QToolButton* remove = iconButton(QStringLiteral("delete"), colors::kFailure, QStringLiteral("Delete Payment"),
                                     QStringLiteral("deletePayment_") + id, line);
    connect(remove, &QToolButton::clicked, this, [this, payment] { confirmDeletePayment(payment); });
    row->addWidget(remove);
    return line;
}

void PaymentDialog::rebuildRows()
{
    // The new rows take the old ones' place in one step, so the list keeps its height and its
    // place, and the same stop of the table stays current (the row's title when its payment has
    // gone) instead of the focus walking down the rows as they hide.
    const CardPlace current = currentCard();
    const bool focused = tableHasFocus();
    if (focused)
        QApplication::focusWidget()->clearFocus();
    const QList<DueRowWidgets> old = std::exchange(m_rows, {});
    for (const DueRowWidgets& row : old) {
        row.frame->hide();
        row.frame->deleteLater();
    }
    for (const StudentFeeDue& due : m_amounts.dues()) {
        DueRowWidgets widgets;
        QWidget* frame = buildDueRow(due, widgets);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, frame);
        frame->show();
        m_rows.append(widgets);
    }
    // Placed now, so the stop that takes the focus is shown where it will stand.
    m_rowsLayout->activate();
    updateCards(current, focused);
}

void PaymentDialog::setExpanded(const QString& dueId, bool expanded)
{
    if (expanded == isExpanded(dueId) || !m_amounts.due(dueId))
        return;
    DueRowWidgets* row = rowOf(dueId);
    if (!row)
        return;
    CardPlace current = currentCard();
    bool focused = tableHasFocus();
    if (!expanded && current.dueId == dueId) {
        // A payment of the closing history hands its place to its row, before it hides.
        current.name = row->title->objectName();
        if (focused)
            row->title->setFocus(Qt::OtherFocusReason);
    }
    if (expanded)
        m_expanded.insert(dueId);
    else
        m_expanded.remove(dueId);
    row->expand->setIcon(icons::icon(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), colors::kGrey, 20));
    replaceHistory(*row);
    // The focus stays where it is: only the stops Tab and the arrows reach change.
    updateCards(current, false);
}

void PaymentDialog::replaceHistory(DueRowWidgets& row)
{
    if (row.history) {
        row.history->hide();
        row.history->deleteLater();
        row.history = nullptr;
        row.lines.clear();
    }
    const StudentFeeDue* due = m_amounts.due(row.id);
    if (!isExpanded(row.id) || !due)
        return;
    row.history = buildHistory(*due, row.lines);
    row.history->setParent(row.frame);
    static_cast<QVBoxLayout*>(row.frame->layout())->addWidget(row.history);
    row.history->show();
}

void PaymentDialog::readHistoryAgain(const QString& dueId)
{
    DueRowWidgets* row = rowOf(dueId);
    if (!row)
        return;
    const CardPlace current = currentCard();
    const bool focused = tableHasFocus();
    if (focused)
        row->title->setFocus(Qt::OtherFocusReason);
    replaceHistory(*row);
    m_rowsLayout->activate();
    // The failure's stop has gone: its row's title stands in for it.
    updateCards(current, focused);
}

void PaymentDialog::toggleHistory(const QString& dueId, bool fromKeys)
{
    const bool opening = !isExpanded(dueId);
    setExpanded(dueId, opening);
    if (opening && fromKeys)
        revealRow(dueId);
}

void PaymentDialog::revealRow(const QString& dueId)
{
    const DueRowWidgets* row = rowOf(dueId);
    if (!row)
        return;
    // Placed now: the scroll area would learn of the history's height only after this key.
    row->frame->layout()->activate();
    m_rowsLayout->activate();
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scroll, &relayout);
    // The whole row with its history; its top, and the focused title, when it is taller than the view.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int top = row->frame->y();
    const int bottom = top + row->frame->height();
    bar->setValue(qMin(top, qMax(bar->value(), bottom - m_scroll->viewport()->height())));
}

bool PaymentDialog::rowKey(const QString& dueId, const QKeyEvent& key)
{
    DueRowWidgets* row = rowOf(dueId);
    if (!row)
        return false;
    switch (key.key()) {
    case Qt::Key_Space:
        // Once per press, as a tick box takes it.
        if (!key.isAutoRepeat() && row->tick->isEnabled())
            row->tick->click();
        return true;
    case Qt::Key_Right:
        if (!isExpanded(dueId))
            toggleHistory(dueId, true);
        else if (!row->lines.isEmpty())
            m_keys->moveTo(m_cards.indexOf(row->lines.first()));
        return true;
    case Qt::Key_Left:
        setExpanded(dueId, false);
        return true;
    default:
        return false;
    }
}

bool PaymentDialog::historyKey(const QString& dueId, const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Left:
        // Back to the row, its history closed.
        setExpanded(dueId, false);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Space:
        // Nothing to open or tick on a payment: a Space meant for a row's tick does nothing here.
        return true;
    default:
        return false;
    }
}

PaymentDialog::DueRowWidgets* PaymentDialog::rowOf(const QString& dueId)
{
    for (DueRowWidgets& row : m_rows) {
        if (row.id == dueId)
            return &row;
    }
    return nullptr;
}

const PaymentDialog::DueRowWidgets* PaymentDialog::rowOf(const QString& dueId) const
{
    return const_cast<PaymentDialog*>(this)->rowOf(dueId);
}

PaymentDialog::CardPlace PaymentDialog::currentCard() const
{
    const int index = m_keys->currentIndex();
    if (index < 0 || index >= m_cards.size())
        return {};
    return {m_cards.at(index)->objectName(), m_cardRows.at(index)};
}

bool PaymentDialog::tableHasFocus() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && m_rowsList->isAncestorOf(focused);
}

void PaymentDialog::updateCards(const CardPlace& current, bool focus)
{
    m_cards.clear();
    m_cardRows.clear();
    int index = -1;
    for (const DueRowWidgets& row : std::as_const(m_rows)) {
        if (row.id == current.dueId && index < 0)
            index = int(m_cards.size());
        m_cards.append(row.title);
        m_cardRows.append(row.id);
        for (QWidget* line : row.lines) {
            if (line->objectName() == current.name)
                index = int(m_cards.size());
            m_cards.append(line);
            m_cardRows.append(row.id);
        }
    }
    index = qMax(index, 0);
    m_keys->setCards(m_cards, focus ? index : -1);
    m_keys->makeCurrent(index);
    fixTabOrder();
}

void PaymentDialog::fixTabOrder()
{
    QList<QWidget*> order{m_unreadableLine->button()};
    if (EmptyState* failure = duesFailureDisplay())
        order << failure->button();
    else
        order << m_cards;
    order << m_paid->editor() << m_discount->editor() << m_fine->editor() << m_cancel << m_collect;
    setTabChain(order);
}

// ---- ticks and amounts ----

QStringList PaymentDialog::tickedIds() const
{
    return m_amounts.tickedIds();
}

bool PaymentDialog::isSingleFeeSelected() const
{
    return m_amounts.isSingle();
}

void PaymentDialog::calculateTotals()
{
    m_amounts.tickEveryOwed();
    for (const DueRowWidgets& row : std::as_const(m_rows)) {
        const QSignalBlocker blocker(row.tick);
        row.tick->setChecked(m_amounts.isTicked(row.id));
    }
    m_discount->setText(QStringLiteral("0"));
    m_fine->setText(QStringLiteral("0"));
    updatePaidAmount();
}

void PaymentDialog::updatePaidAmount()
{
    // After a tick change the discount and fine read "0", so one row proposes its balance.
    if (const std::optional<QString> proposed = m_amounts.proposedPaid(m_discount->text(), m_fine->text()))
        m_paid->setText(*proposed);
    updateEnabling();
}

void PaymentDialog::updateEnabling()
{
    const bool single = isSingleFeeSelected();
    for (CustomTextField* field : {m_paid, m_discount, m_fine})
        field->setEnabled(single);
    m_partialNote->setVisible(!single);
    // Only dues read whole are collected: rows beside a master that could not be read are less
    // than the student owes, and a failed read leaves none.
    if (duesReadWhole())
        m_collect->setOnPressed([this] { collectPayment(); });
    else
        m_collect->setOnPressed({});
}

bool PaymentDialog::duesReadWhole() const
{
    return !m_duesFailure && m_unreadableLine->text().isEmpty();
}

void PaymentDialog::tickChanged(const QString& dueId, bool ticked)
{
    m_amounts.setTicked(dueId, ticked);
    ticksTaken();
}

void PaymentDialog::ticksTaken()
{
    if (!isSingleFeeSelected()) {
        m_discount->setText(QStringLiteral("0"));
        m_fine->setText(QStringLiteral("0"));
    }
    updatePaidAmount();
}

void PaymentDialog::adjustmentEdited()
{
    if (!isSingleFeeSelected())
        return;
    if (const std::optional<QString> proposed = m_amounts.proposedPaid(m_discount->text(), m_fine->text()))
        m_paid->setText(*proposed);
}

// ---- collecting ----

qint64 PaymentDialog::studentId() const
{
    return m_student.value(QStringLiteral("id")).toLongLong();
}

qint64 PaymentDialog::yearId() const
{
    return m_context.academic.activeAcademicYearId().value_or(1);
}

bool PaymentDialog::isShown() const
{
    return m_context.dialogs.dialogs().contains(const_cast<PaymentDialog*>(this));
}

void PaymentDialog::collectPayment()
{
    // Enter in a field comes here too; the failure in view says why nothing is collected.
    if (m_processing || !duesReadWhole())
        return;
    if (tickedIds().isEmpty()) {
        m_context.messenger.show(PaymentAmounts::nothingTickedText(), MessageKind::Failure);
        return;
    }
    if (!m_paid->validate())
        return;
    const Result<QList<CategoryPayment>> payments =
        m_amounts.payments(m_paid->text(), m_discount->text(), m_fine->text());
    if (!payments) {
        m_context.messenger.show(payments.error(), MessageKind::Failure);
        return;
    }

    const QString amount = number_format::twoDecimals(PaymentAmounts::amountOf(m_paid->text()));
    m_processing = true;
    m_collect->setLoading(true);
    const Result<QString> collected = m_context.fees.collectNewReceipt(studentId(), yearId(), payments.value());
    if (!collected) {
        m_context.messenger.show(QStringLiteral("Error collecting payment: nothing was stored: ") + collected.error(),
                                 MessageKind::Failure);
        m_processing = false;
        m_collect->setLoading(false);
        return;
    }

    // What follows outlives the dialog: it works on copies.
    const std::function<void()> onComplete = m_onPaymentComplete;
    AppContext& context = m_context;
    const Row student = m_student;
    context.dialogs.close(this);
    if (onComplete)
        onComplete();
    context.messenger.show(QStringLiteral("Payment collected successfully"), MessageKind::Success);
    ReceiptPrinter::offerAfterPayment(context, collected.value(), amount, student);
}

// ---- deleting and printing ----

void PaymentDialog::confirmDeletePayment(const Row& payment)
{
    const QString message =
        QStringLiteral("Are you sure you want to delete payment of ") + rupees(amountOf(payment, QStringLiteral("paid_amount"))) +
        QStringLiteral("?\n\nReceipt: ") + payment.value(QStringLiteral("receipt_no")).toString() +
        QStringLiteral("\nThis action cannot be undone.");
    const qint64 id = payment.value(QStringLiteral("id")).toLongLong();
    ConfirmDialog::askDelete(m_context.dialogs, QStringLiteral("Payment"), message,
                             [self = QPointer<PaymentDialog>(this), id](bool confirmed) {
                                 if (confirmed && self && self->isShown())
                                     self->deletePayment(id);
                             });
}

void PaymentDialog::deletePayment(qint64 paymentId)
{
    const Result<void> deleted = m_context.fees.tryDeletePaymentRecord(paymentId);
    if (!deleted) {
        m_context.messenger.show(deleted.error(), MessageKind::Failure);
        return;
    }
    const std::optional<QString> refreshError = refreshFeesDetails();
    const std::function<void()> onComplete = m_onPaymentComplete;
    AppContext& context = m_context;
    if (refreshError) {
        // Its balances are stale: collecting from them could take a fee twice.
        context.dialogs.close(this);
    }
    if (onComplete)
        onComplete();
    context.messenger.show(QStringLiteral("Payment deleted successfully"), MessageKind::Success);
    if (refreshError)
        context.messenger.show(QStringLiteral("Error loading fees details: ") + *refreshError, MessageKind::Failure);
}

std::optional<QString> PaymentDialog::refreshFeesDetails()
{
    const DuesRead read = readDues(m_context, studentId());
    if (!read.dues) {
        qWarning().noquote() << QStringLiteral("Error refreshing fees details: ") + read.dues.error();
        return read.dues.error();
    }
    // The masters still left out stay named on their line; the bar tells the deletion.
    showRead(read, false);
    return std::nullopt;
}

PaymentDialog::DuesRead PaymentDialog::readDues(AppContext& context, qint64 studentId)
{
    DuesRead read;
    FeesProvider& fees = context.fees;
    AcademicProvider& academic = context.academic;
    // The dues are the active year's: without a year read they would be year 1's, so none are read.
    academic_years_read::readAgainIfFailed(read.years, academic);
    if (read.years.failure()) {
        read.dues = Result<QList<StudentFeeDue>>::failure(read.years.error());
        return read;
    }
    // The rows and the receipts name their types and categories from these lists: a list that
    // could not be read would leave the names of an earlier read.
    fees.loadFeesMasters();
    const Result<void> types = fees.tryLoadFeesTypes();
    const Result<void> categories = fees.tryLoadFeesCategories();
    fees.loadFeesCollections();
    read.dues = fees.readStudentDues(studentId, academic.activeAcademicYearId().value_or(1), &read.unreadable);
    if (!types || !categories) {
        read.dues = Result<QList<StudentFeeDue>>::failure(!types ? types.error() : categories.error());
        read.unreadable.clear();
    }
    return read;
}

PaymentDialog* PaymentDialog::open(AppContext& context, Row student, const DuesRead& read,
                                   std::function<void()> onPaymentComplete)
{
    auto* dialog = new PaymentDialog(context, std::move(student), read.dues.valueOr({}), std::move(onPaymentComplete));
    if (!read.dues || !read.unreadable.isEmpty())
        dialog->showRead(read, true);
    context.dialogs.open(dialog, true);
    // Each master that cannot be read has a line of its own on the bar: two of them move nothing.
    context.dialogs.keepClearOfBar(dialog, context.messenger.heightWithLines(2));
    // The rows are what the clerk came for, also under the line that names those left out.
    if (!dialog->duesFailureDisplay() && !dialog->m_cards.isEmpty())
        dialog->m_keys->moveTo(dialog->m_keys->currentIndex());
    return dialog;
}

EmptyState* PaymentDialog::duesFailureDisplay() const
{
    return m_duesFailure.isShownOn(m_tableArea) ? m_duesFailure.existingDisplay() : nullptr;
}

void PaymentDialog::showRead(const DuesRead& read, bool tell)
{
    const bool nothingShown = duesFailureDisplay() != nullptr;
    LoadOutcome load = read.years;
    load.read(QStringLiteral("Error loading fees details: "), read.dues);
    const QString unreadable = read.dues ? unreadableMastersText(read.unreadable) : QString();
    if (tell) {
        m_duesFailure.finish(load, m_context.messenger);
        if (!unreadable.isEmpty())
            tellOnce(m_context.messenger, unreadable);
    } else {
        m_duesFailure.keep(load);
    }
    m_unreadableLine->setText(unreadable);
    // The paid field follows the ticks unless the clerk typed an amount of their own.
    const std::optional<QString> proposed = m_amounts.proposedPaid(m_discount->text(), m_fine->text());
    const bool paidFollowed = proposed && *proposed == m_paid->text();
    // No rows are left to collect from when none could be read: they may be paid meanwhile.
    // The rows that were shown keep the clerk's ticks; those shown for the first time (all of
    // them after a failed read, a mended master's) are ticked as at opening.
    const bool ticksChanged = m_amounts.setDues(read.dues.valueOr({}));
    rebuildRows();
    if (!showLoadFailure(m_tableArea, m_duesFailure))
        m_tableArea->setCurrentWidget(m_table);
    if (nothingShown && read.dues)
        calculateTotals();
    else if (ticksChanged)
        ticksTaken();
    else if (paidFollowed || !isSingleFeeSelected())
        updatePaidAmount();
    else
        updateEnabling();
    fixTabOrder();
}

void PaymentDialog::readDuesAgain()
{
    const QWidget* before = QApplication::focusWidget();
    const bool onRetry = before && isAncestorOf(before) && before->objectName() == QLatin1String("tryAgainButton");
    showRead(readDues(m_context, studentId()), true);
    // The "Try again" pressed has gone with its failure: the rows take the keyboard.
    if (onRetry && !duesFailureDisplay() && m_unreadableLine->isHidden() && !m_cards.isEmpty())
        m_keys->moveTo(m_keys->currentIndex());
}

void PaymentDialog::printReceipt(const Row& payment)
{
    QPointer<PaymentDialog> self(this);
    AppContext& context = m_context;
    const Row student = m_student;
    ReceiptPrinter(context, ReceiptPrinter::paymentTexts())
        .print([&] { return ReceiptPrinter::ofPayment(payment, student, context.fees.feesCategories()); },
               [self] { return self && self->isShown(); });
}

}  // namespace tessivo
