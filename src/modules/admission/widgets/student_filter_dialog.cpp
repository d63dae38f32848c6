/*
 * Builds the "Filter Students" dialog. Three dropdowns edit a draft copy of the filters. The class
 * and section entries are read from the academic store through DialogLists, which calls
 * refillOptions after each read. The gender entries are fixed. open wires Clear All, Cancel and
 * Apply to one finishing step that closes the dialog on its host and reports a result: empty
 * filters for Clear All, nothing for Cancel, and the draft for Apply.
 */
#include "modules/admission/widgets/student_filter_dialog.h"

#include "app/app_context.h"
#include "core/widgets/colors.h"
#include "shared/providers/academic_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dropdown_entries.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tessivo {

// Each gender text is used both as the entry's value and as its label, so the proxy's exact gender
// match compares against these words.
const QStringList StudentFilterDialog::kGenderOptions{QStringLiteral("Male"), QStringLiteral("Female")};

namespace {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600; background: transparent;")
                             .arg(colors::kTextDark.name()));
    return label;
}

// An invalid value, which is what the "All ..." entry holds, means no filter. Any other value is
// read as a 64-bit id.
std::optional<qint64> idOrNone(const QVariant& value)
{
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

// This is the reverse of idOrNone: when there is no id, the invalid QVariant selects the "All ..."
// entry.
QVariant valueOf(const std::optional<qint64>& id)
{
    return id ? QVariant(*id) : QVariant();
}

// The entries of a filter: "All ..." (no value) first.
QList<DropdownEntry> withAll(const QString& allText, const QList<DropdownEntry>& entries)
{
    // The leading entry carries an invalid QVariant, which idOrNone and the gender handler both
    // read as no filter.
    QList<DropdownEntry> items{{QVariant(), allText}};
    items.append(entries);
    return items;
}

}  // namespace

StudentFilterDialog::StudentFilterDialog(AppContext& context, const StudentFilters& filters, QWidget* parent)
    : DialogPanel(QStringLiteral("Filter Students"), parent),
      m_context(context),
      m_draft(filters),
      m_lists(
          this, context,
          [&context](LoadOutcome& load) {
              // Both reads go into one LoadOutcome, so either failure is recorded with its own
              // prefix.
              load.read(QStringLiteral("Error loading classes: "), context.academic.tryLoadClasses());
              load.read(QStringLiteral("Error loading sections: "), context.academic.tryLoadSections());
          },
          [this] { refillOptions(); })
{
    setObjectName(QStringLiteral("studentFilterDialog"));
    setFixedWidth(kWidth);

    // Each field is a heading above a dropdown in its own vertical block, and the blocks are added
    // to the body in the order of the calls.
    const auto addField = [this](const QString& title, const QString& hint, const QString& name) {
        auto* block = new QVBoxLayout;
        block->setSpacing(8);
        block->addWidget(heading(title, this));
        auto* field = new CustomDropdown(this);
        field->setObjectName(name);
        field->setHint(hint);
        block->addWidget(field);
        bodyLayout()->addLayout(block);
        return field;
    };
    bodyLayout()->setSpacing(16);
    m_class = addField(QStringLiteral("Class"), QStringLiteral("Select Class"), QStringLiteral("classFilter"));
    m_section =
        addField(QStringLiteral("Section"), QStringLiteral("Select Section"), QStringLiteral("sectionFilter"));
    m_gender = addField(QStringLiteral("Gender"), QStringLiteral("Select Gender"), QStringLiteral("genderFilter"));
    QList<DropdownEntry> genders;
    for (const QString& gender : kGenderOptions)
        genders.append({gender, gender});
    m_gender->setItems(withAll(QStringLiteral("All Genders"), genders));
    // The gender choice can be set now because its entries are fixed. Class and section get their
    // values in refillOptions, once their entries exist.
    m_gender->setValue(m_draft.gender ? QVariant(*m_draft.gender) : QVariant());
    // Under the fields: none of them moves when it comes or goes.
    bodyLayout()->addWidget(m_lists.makeLine());
    // Room the dialog keeps after the line has gone stays below it.
    bodyLayout()->addStretch(1);
    // The read runs after m_class and m_section exist, because refillOptions fills those two
    // dropdowns.
    m_lists.read();

    m_class->setOnChanged([this](const QVariant& v) { m_draft.classId = idOrNone(v); });
    m_section->setOnChanged([this](const QVariant& v) { m_draft.sectionId = idOrNone(v); });
    m_gender->setOnChanged([this](const QVariant& v) {
        // An empty gender text is treated like "All Genders", so the draft never holds an empty
        // gender.
        m_draft.gender = v.isValid() && !v.toString().isEmpty() ? std::optional<QString>(v.toString()) : std::nullopt;
    });

    m_clearAll = textButton(QStringLiteral("Clear All"), colors::kPrimary, this);
    m_clearAll->setObjectName(QStringLiteral("clearAllButton"));
    m_cancel = textButton(QStringLiteral("Cancel"), colors::kPrimary, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_apply = new CustomButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    addAction(m_clearAll);
    addAction(m_cancel);
    addAction(m_apply);
    m_lists.focusAfterRead(m_class);
}

void StudentFilterDialog::refillOptions()
{
    // The entries are replaced with the store's current lists, "All" first. setValue then restores
    // the draft's choice.
    m_class->setItems(withAll(QStringLiteral("All Classes"), recordEntries(m_context.academic.classes())));
    m_class->setValue(valueOf(m_draft.classId));
    m_section->setItems(withAll(QStringLiteral("All Sections"), recordEntries(m_context.academic.sections())));
    m_section->setValue(valueOf(m_draft.sectionId));
}

StudentFilterDialog* StudentFilterDialog::open(AppContext& context, const StudentFilters& filters,
                                               std::function<void(const StudentFilters&)> onCommit)
{
    auto* dialog = new StudentFilterDialog(context, filters);
    DialogHost& host = context.dialogs;
    // Tracks the host weakly. If the host has been destroyed, finish skips the close but still
    // reports the result.
    QPointer<DialogHost> owner(&host);
    // This flag is shared by all three handlers, so only the first button to fire acts. Any later
    // click returns at once.
    auto answered = std::make_shared<bool>(false);
    const auto finish = [dialog, owner, answered, onCommit](const std::optional<StudentFilters>& committed) {
        if (*answered)
            return;
        *answered = true;
        if (owner)
            owner->close(dialog);
        if (committed && onCommit)
            onCommit(*committed);
    };
    // Clear All reports default-constructed filters, with no field set. This differs from Cancel,
    // which reports nothing.
    connect(dialog->m_clearAll, &QPushButton::clicked, dialog, [finish] { finish(StudentFilters{}); });
    connect(dialog->m_cancel, &QPushButton::clicked, dialog, [finish] { finish(std::nullopt); });
    // Filters chosen from lists that could not be read are not applied.
    dialog->m_lists.offerSave(dialog->m_apply, [finish, dialog] { finish(dialog->m_draft); });
    host.open(dialog, true);
    // The returned dialog stays on the host until one of the buttons finishes it.
    return dialog;
}

}  // namespace tessivo
