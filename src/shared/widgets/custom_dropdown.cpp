#include "shared/widgets/custom_dropdown.h"

#include "core/database/values.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/wheel_guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <climits>

namespace tessivo {

namespace {
constexpr int kArrowSize = 24;
// The room the style sheet keeps at the right for the arrow, as padding; the drop-down part
// lies over that same padding.
constexpr int kArrowRoom = kArrowSize + 16;
constexpr int kEntryPadding = 12;  // left and right of an entry's text in the open list
constexpr int kEntryHeight = 40;
const QColor kArrowColor{0xFF616161u};
const QColor kArrowDisabled{0xFFBDBDBDu};

// A row of the open list: 40 high, its text 12 pixels in from both sides and cut with an
// ellipsis; the style sheet paints the ground and the highlight.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize natural = QStyledItemDelegate::sizeHint(option, index);
        return {natural.width() + 2 * kEntryPadding, qMax(natural.height(), kEntryHeight)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem face(option);
        initStyleOption(&face, index);
        const QString text = face.text;
        face.text.clear();
        const QStyle* style = face.widget ? face.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &face, painter, face.widget);
        const QRect room = option.rect.adjusted(kEntryPadding, 0, -kEntryPadding, 0);
        painter->save();
        painter->setFont(face.font);
        painter->setPen(colors::kTextDark);
        painter->drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(face.font).elidedText(text, Qt::ElideRight, room.width()));
        painter->restore();
    }
};

// The style sheet that draws the outline leaves no arrow of its own; this one draws the
// icon font's drop-down arrow instead. Its list opens below the field (or above it when the
// screen leaves no room), as tall as its entries up to the maximum, and no wider than the
// window; an entry cut short there shows whole as its tooltip.
class OutlinedComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        // A long list scrolls with a bar, not with arrows over its first and last entries.
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QComboBox::showPopup();
        fitPopup();
    }

protected:
    // As QComboBox paints itself, the value (or the hint) ending in an ellipsis where the
    // field cuts it, never in half a letter.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0 && !placeholderText().isEmpty()) {
            option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
            option.currentText = placeholderText();
        }
        // The style takes the drop-down part's width off a field that already keeps its padding
        // for the arrow, which would cut a value with room to spare: the label is laid out as
        // if the part lay beyond the field's edge, so the value runs up to the arrow's padding.
        QStyleOptionComboBox label(option);
        label.rect.adjust(0, 0, kArrowRoom, 0);
        label.currentText = elided(label, label.currentText);
        painter.drawControl(QStyle::CE_ComboBoxLabel, label);

        const QColor colour = isEnabled() ? kArrowColor : kArrowDisabled;
        painter.drawPixmap(width() - kArrowSize - 8, (height() - kArrowSize) / 2,
                           icons::pixmap(QStringLiteral("arrow_drop_down"), colour, kArrowSize));
    }

private:
    QString elided(const QStyleOptionComboBox& option, const QString& text) const
    {
        const QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        return fontMetrics().elidedText(text, Qt::ElideRight, room.width());
    }

    void fitPopup()
    {
        QAbstractItemView* list = view();
        QWidget* popup = list->window();
        if (popup == window() || !popup->isVisible())
            return;
        const QRect placed = popup->geometry();
        const QSize chrome = placed.size() - list->viewport()->size();
        const QRect field(mapToGlobal(QPoint(0, 0)), size());
        const QRect screenArea = screen()->availableGeometry();
        const int roomBelow = screenArea.bottom() - field.bottom();
        const int roomAbove = field.top() - screenArea.top();

        // Whole rows only, as many as the entries up to the maximum, below the field when
        // they fit there, else above it, else on the roomier side as many as fit.
        const auto heightFor = [&](int room) {
            int height = chrome.height();
            for (int row = 0; row < qMin(count(), maxVisibleItems()); ++row) {
                const int next = height + list->sizeHintForRow(row);
                if (next > room && row > 0)
                    break;
                height = next;
            }
            return height;
        };
        const int wanted = heightFor(INT_MAX);
        const bool below = wanted <= roomBelow || roomBelow >= roomAbove;
        const int height = heightFor(below ? roomBelow : roomAbove);
        const int top = below ? field.bottom() + 1 : field.top() - height;

        const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        const int width = qMin(placed.width(), area.width());
        const int left = qBound(area.left(), placed.left(), area.right() + 1 - width);
        popup->setGeometry(left, top, width, height);

        const int room = width - chrome.width() - 2 * kEntryPadding;
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < count(); ++row) {
            const QString text = itemText(row);
            setItemData(row, metrics.horizontalAdvance(text) > room ? QVariant(text) : QVariant(), Qt::ToolTipRole);
        }
    }
};

// Ids read from the database arrive as long integers while entries may hold ints, so
// whole numbers compare by value; anything else must be of the same type and equal
// (a text "3" is not the id 3).
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (values::isWholeNumber(a) && values::isWholeNumber(b))
        return a.toLongLong() == b.toLongLong();
    return a.metaType() == b.metaType() && a == b;
}
}  // namespace

CustomDropdown::CustomDropdown(QWidget* parent)
    : LabeledField(parent)
{
    m_combo = new OutlinedComboBox(this);
    m_combo->setObjectName(QStringLiteral("fieldEditor"));
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The field takes the width its parent gives; long entries are cut, not widening it.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(6);
    m_combo->setMaxVisibleItems(kMaxVisibleEntries);
    m_combo->setItemDelegate(new EntryDelegate(m_combo));
    m_combo->view()->setTextElideMode(Qt::ElideRight);
    m_combo->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_combo->view()->setStyleSheet(
        QStringLiteral("QAbstractItemView { background: white; border: 1px solid %1; outline: 0; padding: 0; }"
                       "QAbstractItemView::item { color: %2; }"
                       "QAbstractItemView::item:selected { background: #E3F2FD; color: %2; }")
            .arg(colors::kFieldBorder.name(), colors::kTextDark.name()));
    // The wheel scrolls the page the field is on; only an open list takes it.
    WheelGuard::guard(m_combo);
    connect(m_combo, &QComboBox::activated, this, &CustomDropdown::userChose);
    setEditor(m_combo);
    setOnChanged({});
}

CustomDropdown::CustomDropdown(const QString& label, QWidget* parent)
    : CustomDropdown(parent)
{
    setLabel(label);
}

QList<DropdownEntry> CustomDropdown::entriesFromValues(const QVariantList& values)
{
    QList<DropdownEntry> entries;
    entries.reserve(values.size());
    for (const QVariant& value : values)
        entries.append({value, value.toString()});
    return entries;
}

void CustomDropdown::setItems(QList<DropdownEntry> items)
{
    m_items = std::move(items);
    m_combo->clear();
    for (const auto& entry : std::as_const(m_items))
        m_combo->addItem(entry.text);
    showValue();
}

void CustomDropdown::setValue(const QVariant& value)
{
    const bool changed = !sameValue(value, m_value);
    m_value = value;
    showValue();
    if (changed)
        emit valueChanged(m_value);
}

int CustomDropdown::indexOf(const QVariant& value) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (sameValue(m_items.at(i).value, value))
            return i;
    }
    return -1;
}

int CustomDropdown::shownIndex() const
{
    return m_combo->currentIndex();
}

void CustomDropdown::showValue()
{
    m_combo->setCurrentIndex(indexOf(m_value));
}

void CustomDropdown::setHint(const QString& hint)
{
    m_hint = hint;
    m_combo->setPlaceholderText(hint);
}

void CustomDropdown::setValidator(ValueValidator validator)
{
    m_validator = std::move(validator);
}

void CustomDropdown::setOnChanged(std::function<void(const QVariant&)> onChanged)
{
    m_onChanged = std::move(onChanged);
    m_combo->setEnabled(static_cast<bool>(m_onChanged));
}

void CustomDropdown::userChose(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    const QVariant chosen = m_items.at(index).value;
    const bool changed = !sameValue(chosen, m_value);
    m_value = chosen;
    if (changed)
        emit valueChanged(m_value);
    const QPointer<CustomDropdown> self(this);
    if (m_onChanged) {
        const auto onChanged = m_onChanged;
        onChanged(chosen);
    }
    // A message such as "Class is required" goes once a value is chosen, though the form
    // itself may check only when saved.
    if (self && hasError())
        validate();
}

bool CustomDropdown::validate()
{
    setError(m_validator ? m_validator(m_value) : QString());
    return !hasError();
}

void CustomDropdown::applyDecoration(const QColor& border, int width)
{
    // Unlike the text field, the drop-down stays white when inactive; only its text greys.
    m_combo->setStyleSheet(outlineStyle(QStringLiteral("QComboBox"), border, width, Qt::white) +
                           QStringLiteral("QComboBox { padding-right: %1px; combobox-popup: 0; }"
                                          "QComboBox::drop-down { border: none; width: %1px; }"
                                          "QComboBox::down-arrow { image: none; width: 0px; height: 0px; }")
                               .arg(kArrowRoom));
}

}  // namespace tessivo
