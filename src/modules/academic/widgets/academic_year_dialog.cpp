/*
 * Edit dialog for one academic year, or a blank one for a new year: a name field, two read-only
 * date fields filled only from date pickers, and an "active" checkbox. When the year is already
 * marked active, everything is disabled and confirm gets no handler. Otherwise confirm or Enter in
 * the name runs save(). save() validates the three fields, then builds an AcademicYear from the
 * fields and the chosen dates and passes either an add or an update of the store to runDialogSave
 * with the success and failure texts. The chosen dates live in m_start and m_end, not in the field
 * texts.
 */
#include "modules/academic/widgets/academic_year_dialog.h"

#include "app/app_context.h"
#include "core/platform/clock.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/providers/academic_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_save.h"
#include "shared/widgets/form_validator.h"
#include "shared/widgets/named_record_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tessivo {

const QDate AcademicYearDialog::kFirstDate{2000, 1, 1};
const QDate AcademicYearDialog::kLastDate{2050, 1, 1};

namespace {

// Example: with a start of 01/04/2024 and no end yet, the end picker opens on 01/04/2025.
constexpr int kDaysToDefaultEnd = 365;

// An absent date shows as empty text; 5 March 2024 shows as "05/03/2024".
QString shownDate(const std::optional<QDateTime>& date)
{
    return date ? date->date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The #infoBox selector limits the tinted background and border to this frame, so the icon and
// text labels inside it do not inherit them.
QWidget* lockedNotice(QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("infoBox"));
    box->setStyleSheet(QStringLiteral("QFrame#infoBox { background: rgba(33, 150, 243, 0.1); border: 1px solid %1;"
                                      " border-radius: 8px; }")
                           .arg(colors::kPrimary.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(QStringLiteral("info_outline"), colors::kPrimary, 24));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(QStringLiteral("This academic year is active. Editing is disabled. To make changes, "
                                           "switch the active year to another one first."),
                            box);
    text->setObjectName(QStringLiteral("infoText"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colors::kPrimary.darker(130).name()));
    row->addWidget(text, 1);
    return box;
}

}  // namespace

// The dialog is locked only when editing a year already marked active; a new year or an inactive
// year stays editable.
AcademicYearDialog::AcademicYearDialog(AppContext& context, const std::optional<AcademicYear>& year, QWidget* parent)
    : DialogPanel(year ? QStringLiteral("Edit Academic Year") : QStringLiteral("Add Academic Year"), parent),
      m_context(context),
      m_year(year),
      m_locked(year && year->isActive)
{
    setObjectName(QStringLiteral("academicYearDialog"));
    setFixedWidth(kWidth);

    if (m_locked) {
        m_info = lockedNotice(this);
        bodyLayout()->addWidget(m_info);
    }

    m_name = new CustomTextField(QStringLiteral("Academic Year Name"), this);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setRequired(true);
    // The same name rule as the named-record dialogs, with academic-year wording.
    m_name->setValidator([](const QString& text) {
        return NamedRecordDialog::checkName(text, QStringLiteral("Academic year name is required"),
                                            QStringLiteral("Academic year name cannot be blank"));
    });
    bodyLayout()->addWidget(m_name);

    auto* dates = new QHBoxLayout;
    dates->setSpacing(16);
    m_startField = dateField(QStringLiteral("startDateField"), QStringLiteral("Start Date"));
    // The validator ignores the field text and checks m_start, because the read-only field only
    // ever shows what the picker stored.
    m_startField->setValidator([this](const QString&) {
        return m_start ? QString() : QStringLiteral("Start date is required");
    });
    m_startField->setOnTap([this] { selectStartDate(); });
    m_endField = dateField(QStringLiteral("endDateField"), QStringLiteral("End Date"));
    m_endField->setValidator([this](const QString&) {
        if (!m_end)
            return QStringLiteral("End date is required");
        // The same day passes; only a day before the start does not.
        if (m_start && m_end->date() < m_start->date())
            return QStringLiteral("End date must be after start date");
        return QString();
    });
    m_endField->setOnTap([this] { selectEndDate(); });
    dates->addWidget(m_startField, 1, Qt::AlignTop);
    dates->addWidget(m_endField, 1, Qt::AlignTop);
    bodyLayout()->addLayout(dates);

    m_activeBox = new QCheckBox(QStringLiteral("Set as Active Academic Year"), this);
    m_activeBox->setObjectName(QStringLiteral("activeCheck"));
    bodyLayout()->addWidget(m_activeBox);

    // Only the name and the two date fields are validated; the checkbox has no rule.
    m_form = new FormValidator(this);
    m_form->addField(m_name);
    m_form->addField(m_startField);
    m_form->addField(m_endField);

    m_cancel = new CustomButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setOutlined(true);
    m_cancel->setOnPressed([this] { m_context.dialogs.close(this); });
    m_confirm = new CustomButton(year ? QStringLiteral("Update") : QStringLiteral("Add"), this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    addAction(m_cancel);
    addAction(m_confirm);

    // The stored dates are copied before their fields are filled, so the field text and m_start
    // and m_end agree from the start.
    if (year) {
        m_name->setText(year->yearName);
        m_start = year->startDate;
        m_end = year->endDate;
        m_activeBox->setChecked(year->isActive);
        m_startField->setText(shownDate(m_start));
        m_endField->setText(shownDate(m_end));
    }
    // On the locked path confirm gets no handler, and the name field gets no submit action, so
    // nothing can reach save().
    if (m_locked) {
        m_name->setEnabled(false);
        m_startField->setEnabled(false);
        m_endField->setEnabled(false);
        m_activeBox->setEnabled(false);
    } else {
        m_confirm->setOnPressed([this] { save(); });
        // Enter in the name submits; on a date field the field itself opens the picker.
        m_name->setOnSubmitted([this](const QString&) { save(); });
    }
}

AcademicYearDialog* AcademicYearDialog::open(AppContext& context, const std::optional<AcademicYear>& year)
{
    auto* dialog = new AcademicYearDialog(context, year);
    context.dialogs.open(dialog, true);
    return dialog;
}

// Read-only, so typing cannot set a date; the text comes only from choose() or the prefill above.
CustomTextField* AcademicYearDialog::dateField(const QString& objectName, const QString& label)
{
    auto* field = new CustomTextField(label, this);
    field->setObjectName(objectName);
    field->setRequired(true);
    field->setReadOnly(true);
    field->setSuffixIcon(QStringLiteral("calendar_today"));
    return field;
}

DatePickerDialog* AcademicYearDialog::selectStartDate()
{
    if (m_locked)
        return nullptr;
    // The picker opens on the chosen start day, or on today by the context's clock.
    const QDate opening = m_start ? m_start->date() : m_context.clock.now().date();
    // The picker may answer after this dialog is gone; the QPointer turns that late answer into
    // nothing.
    QPointer<AcademicYearDialog> self(this);
    return DatePickerDialog::pick(m_context.dialogs, kFirstDate, kLastDate, opening, [self](const QDate& picked) {
        if (self)
            self->choose(self->m_start, self->m_startField, picked);
    });
}

DatePickerDialog* AcademicYearDialog::selectEndDate()
{
    if (m_locked)
        return nullptr;
    // The end picker allows no day before the start day; with no start chosen, it falls back to
    // kFirstDate.
    const QDate first = m_start ? m_start->date() : kFirstDate;
    // Opening day: the chosen end if there is one, otherwise the start plus 365 days, otherwise
    // today.
    const QDate opening = m_end     ? m_end->date()
                          : m_start ? m_start->date().addDays(kDaysToDefaultEnd)
                                    : m_context.clock.now().date();
    // The picker brings an opening day outside its range to the nearest day inside it.
    QPointer<AcademicYearDialog> self(this);
    return DatePickerDialog::pick(m_context.dialogs, first, kLastDate, opening, [self](const QDate& picked) {
        if (self)
            self->choose(self->m_end, self->m_endField, picked);
    });
}

void AcademicYearDialog::choose(std::optional<QDateTime>& date, CustomTextField* field, const QDate& picked)
{
    // An invalid date, or the day already chosen, changes nothing and does not re-run validation.
    if (!picked.isValid() || (date && date->date() == picked))
        return;
    // The picked day is stored at midnight.
    date = QDateTime(picked, QTime(0, 0));
    field->setText(shownDate(date));
    // The end date's message speaks of the start date as well: a start moved before the end answers it.
    if (field == m_startField && m_endField->hasError())
        m_endField->validate();
}

void AcademicYearDialog::save()
{
    // If any field fails, its message shows and nothing reaches the store.
    if (!m_form->validate())
        return;
    runDialogSave(
        m_context.dialogs, m_context.messenger, this, m_confirm,
        [this] {
            const QDateTime now = m_context.clock.now();
            AcademicYear year;
            // An edit keeps the year's id and creation time; a new year has no id, and its
            // creation time is now.
            year.id = m_year ? m_year->id : std::nullopt;
            // The name is saved trimmed of surrounding whitespace.
            year.yearName = m_name->text().trimmed();
            // Both dates are set here, because validate() above fails on a missing start or end.
            year.startDate = *m_start;
            year.endDate = *m_end;
            year.isActive = m_activeBox->isChecked();
            year.createdAt = m_year ? m_year->createdAt : now;
            year.updatedAt = now;
            // The presence of m_year decides between an update and an add, and the same choice
            // picks the success text.
            return saveOutcomeOf(m_year ? m_context.academic.updateAcademicYear(year)
                                        : m_context.academic.addAcademicYear(year));
        },
        m_year ? QStringLiteral("Academic year updated successfully") : QStringLiteral("Academic year added successfully"),
        QStringLiteral("Failed to save academic year"));
}

}  // namespace tessivo
