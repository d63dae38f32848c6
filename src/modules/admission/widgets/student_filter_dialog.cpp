#include "modules/admission/widgets/student_filter_dialog.h"

#include "core/widgets/colors.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tessivo {

const QStringList StudentFilterDialog::kGenderOptions{QStringLiteral("Male"), QStringLiteral("Female")};

namespace {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600; background: transparent;")
                             .arg(colors::kTextDark.name()));
    return label;
}

std::optional<qint64> idOrNone(const QVariant& value)
{
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

}  // namespace

StudentFilterDialog::StudentFilterDialog(const QList<DropdownEntry>& classes, const QList<DropdownEntry>& sections,
                                         const StudentFilters& filters, QWidget* parent)
    : DialogPanel(QStringLiteral("Filter Students"), parent), m_draft(filters)
{
    setObjectName(QStringLiteral("studentFilterDialog"));
    setFixedWidth(kWidth);

    const auto addField = [this](const QString& title, const QString& hint, const QString& allText,
                                 const QList<DropdownEntry>& entries, const QVariant& value, const QString& name) {
        auto* block = new QVBoxLayout;
        block->setSpacing(8);
        block->addWidget(heading(title, this));
        auto* field = new CustomDropdown(this);
        field->setObjectName(name);
        field->setHint(hint);
        QList<DropdownEntry> items{{QVariant(), allText}};
        items.append(entries);
        field->setItems(items);
        field->setValue(value);
        block->addWidget(field);
        bodyLayout()->addLayout(block);
        return field;
    };
    bodyLayout()->setSpacing(16);
    m_class = addField(QStringLiteral("Class"), QStringLiteral("Select Class"), QStringLiteral("All Classes"), classes,
                       m_draft.classId ? QVariant(*m_draft.classId) : QVariant(), QStringLiteral("classFilter"));
    m_section = addField(QStringLiteral("Section"), QStringLiteral("Select Section"), QStringLiteral("All Sections"),
                         sections, m_draft.sectionId ? QVariant(*m_draft.sectionId) : QVariant(),
                         QStringLiteral("sectionFilter"));
    QList<DropdownEntry> genders;
    for (const QString& gender : kGenderOptions)
        genders.append({gender, gender});
    m_gender = addField(QStringLiteral("Gender"), QStringLiteral("Select Gender"), QStringLiteral("All Genders"),
                        genders, m_draft.gender ? QVariant(*m_draft.gender) : QVariant(),
                        QStringLiteral("genderFilter"));

    m_class->setOnChanged([this](const QVariant& v) { m_draft.classId = idOrNone(v); });
    m_section->setOnChanged([this](const QVariant& v) { m_draft.sectionId = idOrNone(v); });
    m_gender->setOnChanged([this](const QVariant& v) {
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
}

StudentFilterDialog* StudentFilterDialog::open(DialogHost& host, const QList<DropdownEntry>& classes,
                                               const QList<DropdownEntry>& sections, const StudentFilters& filters,
                                               std::function<void(const StudentFilters&)> onCommit)
{
    auto* dialog = new StudentFilterDialog(classes, sections, filters);
    QPointer<DialogHost> owner(&host);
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
    connect(dialog->m_clearAll, &QPushButton::clicked, dialog, [finish] { finish(StudentFilters{}); });
    connect(dialog->m_cancel, &QPushButton::clicked, dialog, [finish] { finish(std::nullopt); });
    dialog->m_apply->setOnPressed([finish, dialog] { finish(dialog->m_draft); });
    host.open(dialog, true);
    return dialog;
}

}  // namespace tessivo
