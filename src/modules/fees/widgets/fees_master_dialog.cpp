/*
 * Lets the user add or edit a fees master: a name, a fee type, an academic year, and a scrolling
 * list with one tick and one amount field per fee category. m_lists reads the type, category and
 * year lists from the providers, then fills the dropdowns and rebuilds the rows; later provider
 * changes do the same through one queued refresh. The chosen ids, the ticked categories in tick
 * order and the typed amounts live in members keyed by category id, so every rebuild restores
 * them. save checks the form and the ticks, keeps each ticked category whose amount is above zero,
 * and hands a built FeesMaster to runDialogSave to add or update.
 */
#include "modules/fees/widgets/fees_master_dialog.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/utils/number_format.h"
#include "core/utils/queued_once.h"
#include "core/widgets/colors.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_save.h"
#include "shared/widgets/dropdown_entries.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/form_controls.h"
#include "shared/widgets/form_validator.h"
#include "shared/widgets/input_filters.h"
#include "shared/widgets/tick_list_keys.h"
#include "shared/widgets/message_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// Ten integer digits and two decimals, the bound the "cannot exceed 10 digits" message refers to.
constexpr double kLargestAmount = 9999999999.99;
// Background of a ticked row, applied through the row style sheet set in buildForm.
const QColor kTickedFill{0xFFE3F2FDu};

// A category's tick with its name on one line. A name longer than its row leaves room for
// ends in an ellipsis and shows whole as the tick's tooltip, so every Amount field keeps its
// width however long a name is.
class CategoryTick : public QCheckBox {
public:
    CategoryTick(const QString& name, QWidget* parent) : QCheckBox(name, parent)
    {
        // A tick box keeps its whole text's width by default.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    QSize minimumSizeHint() const override
    {
        const QSize natural = QCheckBox::minimumSizeHint();
        // The layout may shrink the tick down to its box plus one letter and an ellipsis, never
        // below that and never above its natural width.
        return {qMin(natural.width(), textLeft() + fontMetrics().horizontalAdvance(QStringLiteral("W\u2026"))),
                natural.height()};
    }

    // The name as drawn now.
    QString shownText() const { return fontMetrics().elidedText(text(), Qt::ElideRight, width() - textLeft()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Only the text is swapped for the elided one; the check state, box and focus come from
        // the normal option.
        option.text = shownText();
        painter.drawControl(QStyle::CE_CheckBox, option);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QCheckBox::resizeEvent(event);
        // Width and font are what decide whether the name is cut, so the tooltip is refreshed
        // whenever either changes.
        showWholeNameWhenCut();
    }

    void changeEvent(QEvent* event) override
    {
        QCheckBox::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            showWholeNameWhenCut();
    }

private:
    int textLeft() const
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        // Left edge of where the style puts the text, so the elision width leaves out the box and
        // its spacing.
        return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
    }

    void showWholeNameWhenCut() { setToolTip(shownText() == text() ? QString() : text()); }
};

QScrollArea* scrollingBox(QWidget* parent)
{
    auto* box = new QScrollArea(parent);
    // The content widget follows the viewport's width, and with horizontal scrolling off the rows
    // must fit that width, which is what makes long names elide.
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFrameShape(QFrame::NoFrame);
    return box;
}

}  // namespace

FeesMasterDialog::FeesMasterDialog(AppContext& context, const std::optional<FeesMaster>& master, QWidget* parent)
    : DialogPanel(master ? QStringLiteral("Edit Fees Master") : QStringLiteral("Add Fees Master"), parent),
      m_context(context),
      m_master(master),
      m_lists(this, context,
              [&context](LoadOutcome& load) {
                  // Three lists are read, each paired with its own error prefix.
                  load.read(QStringLiteral("Error loading fees types: "), context.fees.tryLoadFeesTypes());
                  load.read(QStringLiteral("Error loading fees categories: "), context.fees.tryLoadFeesCategories());
                  load.read(QStringLiteral("Error loading academic years: "),
                            context.academic.tryLoadAcademicYears());
              },
              [this] {
                  refreshTypes();
                  refreshYears();
                  refreshCategoryRows();
              })
{
    setObjectName(QStringLiteral("feesMasterDialog"));
    setFixedWidth(kWidth);
    titleLabel()->setStyleSheet(titleLabel()->styleSheet() + QStringLiteral(" font-weight: bold;"));

    // Editing starts from the master's own choices; a new master starts with none.
    if (master) {
        m_feesTypeId = master->feesTypeId;
        m_academicYearId = master->academicYearId;
        for (const auto& [categoryId, amount] : master->categoryAmounts) {
            // m_selected follows the master's category order, which save keeps when it writes the
            // amounts back.
            m_selected.append(categoryId);
            // 1500 shows as "1500.0": the shortest text that reads back as the same amount.
            m_amounts.insert(categoryId, number_format::shortestDouble(amount));
        }
    }

    // The body does not scroll: the category list takes the height the fields leave, and it alone scrolls.
    bodyLayout()->addWidget(buildForm(), 1);
    // Under the category list, which gives it its room: no field moves when it comes or goes.
    bodyLayout()->addWidget(m_lists.makeLine());

    m_cancel = new CustomButton(QStringLiteral("Cancel"), [this] { m_context.dialogs.close(this); }, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setOutlined(true);
    m_confirm = new CustomButton(master ? QStringLiteral("Update") : QStringLiteral("Add"), [this] { save(); }, this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    addAction(m_cancel);
    addAction(m_confirm);
    m_lists.offerSave(m_confirm, [this] { save(); });
    m_lists.focusAfterRead(m_name->editor());

    // The name field exists once buildForm has run; the type and year are shown by the refresh
    // after the lists are read.
    if (master)
        m_name->setText(master->name);
    // Read last: the refresh given to m_lists builds the tab chain from the name field, the list
    // line and both buttons, all of which are made above.
    m_lists.read();
    // A change in either provider schedules one refresh rather than rebuilding at once.
    connect(&m_context.fees, &FeesProvider::changed, this, &FeesMasterDialog::scheduleRefresh);
    connect(&m_context.academic, &AcademicProvider::changed, this, &FeesMasterDialog::scheduleRefresh);
}

FeesMasterDialog* FeesMasterDialog::open(AppContext& context, const std::optional<FeesMaster>& master)
{
    auto* dialog = new FeesMasterDialog(context, master);
    context.dialogs.open(dialog, true);
    return dialog;
}

QWidget* FeesMasterDialog::buildForm()
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("feesMasterForm"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    m_name = new CustomTextField(QStringLiteral("Fees Master Name"), form);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setRequired(true);
    // Checked on the trimmed text: "  ab " fails as too short, while "abc" passes.
    m_name->setValidator([](const QString& text) {
        const QString name = text.trimmed();
        if (name.isEmpty())
            return QStringLiteral("Fees master name is required");
        if (name.size() < 3)
            return QStringLiteral("Name must be at least 3 characters long");
        return QString();
    });
    layout->addWidget(m_name);

    m_type = new CustomDropdown(QStringLiteral("Fees Type"), form);
    m_type->setObjectName(QStringLiteral("feesTypeField"));
    m_type->setRequired(true);
    m_type->setValidator([](const QVariant& value) {
        return value.isValid() ? QString() : QStringLiteral("Fees type is required");
    });
    // The id is kept apart from the dropdown so that refreshTypes can restore the same choice
    // after loading new items.
    m_type->setOnChanged([this](const QVariant& value) {
        m_feesTypeId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    m_year = new CustomDropdown(QStringLiteral("Academic Year"), form);
    m_year->setObjectName(QStringLiteral("academicYearField"));
    m_year->setRequired(true);
    m_year->setValidator([](const QVariant& value) {
        return value.isValid() ? QString() : QStringLiteral("Academic year is required");
    });
    m_year->setOnChanged([this](const QVariant& value) {
        m_academicYearId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    auto* choices = new QHBoxLayout;
    choices->setSpacing(16);
    choices->addWidget(m_type, 1, Qt::AlignTop);
    choices->addWidget(m_year, 1, Qt::AlignTop);
    layout->addLayout(choices);

    layout->addWidget(form_controls::heading(QStringLiteral("Fee Categories"), 16, form));
    m_categoryBox = scrollingBox(form);
    m_categoryBox->setObjectName(QStringLiteral("categoryBox"));
    m_categoryBox->setFrameShape(QFrame::Box);
    m_categoryBox->setStyleSheet(QStringLiteral("QScrollArea#categoryBox { border: 1px solid %1; border-radius: 8px;"
                                                " background: white; }")
                                     .arg(colors::kFieldBorder.name()));
    // The box takes whatever height the fields leave through its stretch, but never less than
    // this.
    m_categoryBox->setMinimumHeight(kLeastCategoryBoxHeight);
    m_rowsHolder = new QWidget;
    m_rowsHolder->setObjectName(QStringLiteral("categoryRows"));
    // One sheet for every row; a row's own sheet cost more than building the row.
    m_rowsHolder->setStyleSheet(QStringLiteral("QWidget#categoryRows { background: white; }"
                                               " QFrame[categoryRow] { background: white; border-radius: 6px; }"
                                               " QFrame[categoryRow=\"ticked\"] { background: %1; }")
                                    .arg(kTickedFill.name()));
    m_rowsLayout = new QVBoxLayout(m_rowsHolder);
    m_rowsLayout->setContentsMargins(4, 4, 4, 4);
    m_rowsLayout->setSpacing(2);
    // Rows are inserted before this stretch, so they stay packed at the top of the box.
    m_rowsLayout->addStretch(1);
    m_categoryBox->setWidget(m_rowsHolder);
    m_categoryKeys = new TickListKeys(m_categoryBox);
    layout->addWidget(m_categoryBox, 1);

    // Only the three fixed fields are added here; each category's amount field is added when its
    // row is built.
    m_form = new FormValidator(this);
    m_form->addField(m_name);
    m_form->addField(m_type);
    m_form->addField(m_year);
    return form;
}

QSize FeesMasterDialog::sizeHint() const
{
    // As tall as the window: the dialog host keeps every panel inside the room it leaves.
    const QWidget* host = m_context.dialogs.host();
    // Falls back to the panel's own height when there is no host.
    return QSize(kWidth, host ? host->height() : DialogPanel::sizeHint().height());
}

int FeesMasterDialog::heightForWidth(int) const
{
    // The width is ignored because the dialog's width is fixed at kWidth.
    return sizeHint().height();
}

void FeesMasterDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter from any field or tick box that leaves it unused saves, as the confirm button does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted so the key travels no further up the parents.
        event->accept();
        save();
        return;
    }
    DialogPanel::keyPressEvent(event);
}

QCheckBox* FeesMasterDialog::categoryCheck(qint64 categoryId) const
{
    return m_rows.value(categoryId).check;
}

CustomTextField* FeesMasterDialog::amountField(qint64 categoryId) const
{
    return m_rows.value(categoryId).amount;
}

void FeesMasterDialog::scheduleRefresh()
{
    // A save reloads four lists in a row: one redraw after them is enough.
    runOnceQueued(this, m_refreshPending, [this] {
        refreshTypes();
        refreshYears();
        refreshCategoryRows();
    });
}

void FeesMasterDialog::refreshTypes()
{
    m_type->setItems(recordEntries(m_context.fees.feesTypes()));
    // setItems runs first, then the kept id is restored; with no kept id the dropdown is left
    // empty.
    m_type->setValue(m_feesTypeId ? QVariant(*m_feesTypeId) : QVariant());
}

void FeesMasterDialog::refreshYears()
{
    m_year->setItems(dropdownEntries(m_context.academic.academicYears(), storedIdValue<AcademicYear>,
                                     [](const AcademicYear& year) { return year.yearName; }));
    m_year->setValue(m_academicYearId ? QVariant(*m_academicYearId) : QVariant());
}

void FeesMasterDialog::refreshCategoryRows()
{
    for (const Row& row : std::as_const(m_rows)) {
        // Old rows are hidden at once but deleted later, from the event loop.
        if (row.frame) {
            m_rowsLayout->removeWidget(row.frame);
            row.frame->hide();
            row.frame->deleteLater();
        }
    }
    m_rows.clear();

    for (const FeesCategory& category : m_context.fees.feesCategories()) {
        // A category with no stored id cannot be keyed, so it gets no row.
        if (!category.id)
            continue;
        const qint64 id = *category.id;
        auto* frame = new QFrame(m_rowsHolder);
        frame->setObjectName(QStringLiteral("categoryRow_%1").arg(id));
        auto* line = new QHBoxLayout(frame);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(12);
        auto* check = new CategoryTick(category.name, frame);
        check->setObjectName(QStringLiteral("categoryCheck_%1").arg(id));
        line->addWidget(check, 1);
        auto* amount = new CustomTextField(frame);
        amount->setObjectName(QStringLiteral("amountField_%1").arg(id));
        amount->setHint(QStringLiteral("Amount"));
        amount->setKeyboardType(CustomTextField::KeyboardType::Decimal);
        amount->setInputFilters(input_filters::amount());
        amount->setFixedWidth(180);
        // Restores the text typed before the rebuild; a category never typed into gets an empty
        // field.
        amount->setText(m_amounts.value(id));
        // checkAmount reports nothing for unticked rows, so only ticked amounts can fail the form.
        amount->setValidator([this, id](const QString& text) { return checkAmount(id, text); });
        // Every edit is stored at once, so a rebuild loses no typing.
        amount->setOnChanged([this, id](const QString& text) { m_amounts.insert(id, text); });
        line->addWidget(amount, 0, Qt::AlignVCenter);
        m_form->addField(amount);
        // clicked, not toggled: only the user's ticks count, never the ones drawn here.
        connect(check, &QCheckBox::clicked, this, [this, id](bool ticked) { toggle(id, ticked); });
        // count() - 1 is the trailing stretch's place, so each new row goes just above it, in
        // provider order.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, frame);
        m_rows.insert(id, Row{frame, check, amount});
        // Sets the tick, the field's enabled state and the row's look from m_selected.
        styleRow(id);
    }
    // The rows are made after the buttons; Tab still goes down the form to the buttons.
    QList<QWidget*> order{m_name->editor(), m_type, m_year};
    QList<QWidget*> ticks;
    QList<QWidget*> amounts;
    for (const FeesCategory& category : m_context.fees.feesCategories()) {
        // Walked again in provider order so the tab chain matches the rows on screen; categories
        // skipped above add nothing.
        const Row row = category.id ? m_rows.value(*category.id) : Row{};
        if (row.frame) {
            order << row.check << row.amount->editor();
            ticks << row.check;
            amounts << row.amount->editor();
        }
    }
    // The ticks are one Tab stop; Tab goes from the current one to its amount when that is open.
    m_categoryKeys->setBoxes(ticks, amounts);
    order << m_lists.line()->button() << m_cancel << m_confirm;
    setTabChain(order);
}

void FeesMasterDialog::styleRow(qint64 categoryId)
{
    const Row row = m_rows.value(categoryId);
    if (!row.frame)
        return;
    const bool ticked = m_selected.contains(categoryId);
    row.check->setChecked(ticked);
    // Only a ticked category's amount can be typed.
    row.amount->setEnabled(ticked);
    const QString look = ticked ? QStringLiteral("ticked") : QStringLiteral("plain");
    // The property drives the sheet's categoryRow selectors. Qt does not re-apply a sheet on a
    // property change by itself, so the style is unpolished and polished again, and only when the
    // value actually changes.
    if (row.frame->property("categoryRow").toString() != look) {
        row.frame->setProperty("categoryRow", look);
        row.frame->style()->unpolish(row.frame);
        row.frame->style()->polish(row.frame);
        row.frame->update();
    }
    // Palette and font, not a style sheet: a style sheet on a check box loses its box.
    QPalette palette = row.check->palette();
    palette.setColor(QPalette::WindowText, ticked ? colors::kPrimary : colors::kTextDark);
    row.check->setPalette(palette);
    QFont font = row.check->font();
    font.setPixelSize(14);
    // Ticked names are demi-bold in the primary colour, others normal in dark text; both are 14
    // pixels.
    font.setWeight(ticked ? QFont::DemiBold : QFont::Normal);
    row.check->setFont(font);
}

void FeesMasterDialog::toggle(qint64 categoryId, bool ticked)
{
    // removeAll first keeps each id at most once in m_selected.
    m_selected.removeAll(categoryId);
    if (ticked) {
        m_selected.append(categoryId);
    } else {
        // Ticked again later, the category starts empty at the end of the order.
        m_amounts.insert(categoryId, QString());
        if (CustomTextField* amount = amountField(categoryId)) {
            amount->setText(QString());
            // Validated after clearing: the category is no longer selected, so checkAmount returns
            // no error and any error already shown goes away.
            amount->validate();
        }
    }
    styleRow(categoryId);
}

QString FeesMasterDialog::checkAmount(qint64 categoryId, const QString& text) const
{
    // Unticked rows never fail, whatever their text.
    if (!m_selected.contains(categoryId))
        return {};
    if (text.isEmpty())
        return QStringLiteral("Amount required");
    bool readable = false;
    const double amount = text.toDouble(&readable);
    // Written as !(amount > 0) so that any value that compares false, NaN included, is refused
    // along with zero and negatives: "0" and "-5" give "Invalid amount".
    if (!readable || !(amount > 0))
        return QStringLiteral("Invalid amount");
    // "12345678901" is over the bound and fails; "9999999999.99" passes.
    if (amount > kLargestAmount)
        return QStringLiteral("Amount cannot exceed 10 digits");
    return {};
}

void FeesMasterDialog::save()
{
    // Enter too: a list that could not be read offers nothing to save.
    if (m_confirm->isLoading() || m_lists || !m_form->validate())
        return;
    // The form checks only the amounts of ticked rows, so having no ticks at all passes it and is
    // caught here.
    if (m_selected.isEmpty()) {
        m_context.messenger.show(QStringLiteral("Please select at least one category"), MessageKind::Failure);
        return;
    }
    CategoryAmounts amounts;
    // Walks m_selected, so the saved order is the order in which categories were ticked.
    for (const qint64 categoryId : std::as_const(m_selected)) {
        // An id with no stored text reads as "0" and is dropped by the check below.
        const double amount = m_amounts.value(categoryId, QStringLiteral("0")).toDouble();
        if (amount > 0)
            amounts.append({categoryId, amount});
    }
    // Covers the case where no ticked amount reads as above zero.
    if (amounts.isEmpty()) {
        m_context.messenger.show(QStringLiteral("Please select at least one category with amount"),
                                 MessageKind::Failure);
        return;
    }
    FeesProvider& store = m_context.fees;
    const bool editing = m_master.has_value();
    // The lambda is the save step; the two texts that follow are the success and failure messages.
    runDialogSave(
        m_context.dialogs, m_context.messenger, this, m_confirm,
        [&] {
            const QDateTime now = m_context.clock.now();
            FeesMaster master;
            // Editing keeps the master's id and creation time; a new master gets no id and is
            // created now.
            master.id = editing ? m_master->id : std::nullopt;
            master.name = m_name->text().trimmed();
            // Dereferenced without a check, relying on the required type and year fields having
            // passed validate() above.
            master.feesTypeId = *m_feesTypeId;
            master.categoryAmounts = amounts;
            master.academicYearId = *m_academicYearId;
            master.createdAt = editing ? m_master->createdAt : now;
            master.updatedAt = now;
            return editing ? store.tryUpdateFeesMaster(master) : store.tryAddFeesMaster(master);
        },
        editing ? QStringLiteral("Fees master updated successfully") : QStringLiteral("Fees master added successfully"),
        QStringLiteral("Failed to save fees master"));
}

}  // namespace tessivo
