/*
 * Shows the screen for admitting a new student or editing a stored one. The constructor builds the
 * form and, for an edit, fills it from the student. loadDropdownData then reads classes, sections
 * and academic years, and for an active admission it also checks fees, which may lock class and
 * section. m_listsRead decides whether Save and the drop-downs are offered. m_classId and
 * m_sectionId hold the chosen ids across list reloads. Photo state is split between a freshly
 * picked file, the stored path and a removal flag. save validates the form, checks that the email
 * is free and copies any picked photo, then hands off to saveEdit or saveNew, and failSave deletes
 * that copy on any failure.
 */
#include "modules/admission/screens/admission_form_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/platform/clock.h"
#include "core/services/photo_service.h"
#include "core/utils/validators.h"
#include "core/widgets/colors.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/student_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dropdown_entries.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/form_controls.h"
#include "shared/widgets/form_validator.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/notice_box.h"
#include "shared/widgets/page_states.h"
#include "shared/widgets/photo_box.h"
#include "shared/widgets/student_photo_widget.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessivo {

// A stored gender is shown only when it matches one of these strings exactly.
const QStringList AdmissionFormScreen::kGenderChoices{QStringLiteral("Male"), QStringLiteral("Female"),
                                                      QStringLiteral("Other")};
const QString AdmissionFormScreen::kFeeLockText =
    QStringLiteral("Class and Section cannot be changed because this student has collected fees for the current class.");
// The reason is placed in parentheses, so a reason "timeout" ends the message with "current class
// (timeout).".
QString AdmissionFormScreen::feeCheckFailedText(const QString& reason)
{
    return QStringLiteral("Class and Section cannot be changed: could not check whether this student has collected "
                          "fees for the current class (") +
           reason + QStringLiteral(").");
}
const QString AdmissionFormScreen::kEarlierYearText =
    QStringLiteral("Class and Section belong to an earlier academic year and cannot be changed here.");

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
// The picked-photo preview inside the frame is 120 - 2·2 = 116 pixels wide.
constexpr int kPhotoSize = 120;
constexpr int kPhotoBorder = 2;

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    return line;
}

// Two fields side by side with equal widths, aligned at their tops.
QHBoxLayout* pair(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(left, 1, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    return row;
}

// Matches a single ASCII letter or whitespace character. The name fields pass it to
// input_filters::allow.
const QRegularExpression& lettersAndSpaces()
{
    static const QRegularExpression pattern(QStringLiteral("[a-zA-Z\\s]"));
    return pattern;
}

// Optional fields are stored as absent rather than empty: "  " gives nullopt and " ab " gives
// "ab".
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// An unset date shows as an empty field, not as text for an invalid date.
QString dateText(const QDateTime& date)
{
    return date.isValid() ? date.toString(kDateFormat) : QString();
}

// Picks are stored at midnight. A stored admission date that carries a time of day therefore never
// equals a pick of the same day, so such a pick still counts as a change.
QDateTime dayStart(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

NoticeBox* lockNotice(const QString& name, const QString& text, QWidget* parent)
{
    auto* notice = new NoticeBox({QStringLiteral("warning"), colors::kFailure, 14, QFont::Normal}, text, parent);
    notice->setObjectName(name);
    return notice;
}

}  // namespace

// ---- checks ----

QString AdmissionFormScreen::validateName(const QString& value, const QString& label)
{
    // The checks run in this order. " " fails as required, "A" fails as too short, and " Al"
    // passes the length check on its trimmed form but then fails for its leading space.
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return label + QStringLiteral(" is required");
    if (trimmed.size() < 2)
        return label + QStringLiteral(" must be at least 2 characters");
    if (trimmed != value)
        return label + QStringLiteral(" cannot start or end with spaces");
    return {};
}

// Only digits are counted and everything else is ignored, so "+91 98765 43210" has 12 digits and
// passes, while a 13th digit fails.
QString AdmissionFormScreen::validateMobile(const QString& value, bool isRequired)
{
    if (value.trimmed().isEmpty())
        return isRequired ? QStringLiteral("Mobile number is required") : QString();
    qsizetype digits = 0;
    for (const QChar c : value) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
    }
    if (digits < 10)
        return QStringLiteral("Mobile number must be at least 10 digits");
    if (digits > 12)
        return QStringLiteral("Mobile number cannot exceed 12 digits");
    return {};
}

// Whitespace is stripped before matching, so "560 001" passes. The patterns are static, so they
// are compiled once.
QString AdmissionFormScreen::validatePincode(const QString& value)
{
    if (value.trimmed().isEmpty())
        return {};
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    static const QRegularExpression whiteSpace(QStringLiteral("\\s"));
    if (!sixDigits.match(QString(value).remove(whiteSpace)).hasMatch())
        return QStringLiteral("Pincode must be exactly 6 digits");
    return {};
}

QString AdmissionFormScreen::validateEmail(const QString& value)
{
    // Blanks alone count as no address here.
    return value.trimmed().isEmpty() ? QString() : validators::email(value);
}

// ---- building ----

AdmissionFormScreen::AdmissionFormScreen(AppContext& context, AdmissionFormArguments arguments, QWidget* parent)
    : QWidget(parent), m_context(context), m_args(std::move(arguments))
{
    setObjectName(QStringLiteral("AdmissionFormScreen"));
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);

    const QDateTime now = m_context.clock.now();
    // An edit starts from the stored admission date, so saving other fields writes it back unchanged.
    m_admissionDate = (m_args.isEdit && m_args.admissionDate && m_args.admissionDate->isValid())
                          ? *m_args.admissionDate
                          : now;
    // Kept so that saveEdit can tell whether the user changed the admission date.
    m_initialAdmissionDate = m_admissionDate;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new AppBar(m_args.isEdit ? QStringLiteral("Edit Student") : QStringLiteral("New Admission"), true, this);
    // Back and Cancel pop without a result. Only a successful save pops with true.
    connect(bar, &AppBar::backRequested, this, [this] { m_context.navigator.pop(); });
    layout->addWidget(bar);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(body, 1);

    auto* card = new QFrame(body);
    card->setObjectName(QStringLiteral("formCard"));
    card->setStyleSheet(
        QStringLiteral("QFrame#formCard { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    bodyLayout->addWidget(card);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(0);
    cardLayout->addWidget(form_controls::heading(QStringLiteral("Student Information"), 20, card));
    cardLayout->addSpacing(24);

    auto* scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; border: none; }"));
    // buildForm creates the validator and every field. It also calls applyClassSectionLock and
    // refreshPhoto, which touch only widgets made inside it, so it can run before the buttons
    // below exist.
    scroll->setWidget(buildForm());
    scroll->widget()->setStyleSheet(QStringLiteral("background: white;"));
    cardLayout->addWidget(scroll, 1);
    cardLayout->addSpacing(24);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    auto* cancel = new CustomButton(QStringLiteral("Cancel"), [this] { m_context.navigator.pop(); }, card);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setOutlined(true);
    m_saveButton = new CustomButton(m_args.isEdit ? QStringLiteral("Update") : QStringLiteral("Save"),
                                    [this] { save(); }, card);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(cancel);
    buttons->addWidget(m_saveButton);
    cardLayout->addLayout(buttons);

    // The drop-downs follow the academic store as its lists load and change.
    connect(&m_context.academic, &AcademicProvider::changed, this, &AdmissionFormScreen::refreshClassAndSectionItems);

    // Filling runs before the lists load, so loadDropdownData can pair the student's class and
    // section ids with the loaded entries.
    if (m_args.isEdit && m_args.student)
        initializeFormWithStudent();
    loadDropdownData();
}

QWidget* AdmissionFormScreen::buildForm()
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("formContent"));
    auto* layout = new QVBoxLayout(form);
    // Room on the right for the scroll bar, so it never covers a field.
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(16);
    // Every field registered here is checked by validateForm. The admission date is never
    // registered, so it always passes.
    m_validator = new FormValidator(this);

    const auto textField = [&](const QString& name, const QString& label, bool required, TextValidator check,
                               QList<InputFilter> filters) {
        auto* field = new CustomTextField(label, form);
        field->setObjectName(name);
        field->setRequired(required);
        field->setValidator(std::move(check));
        field->setInputFilters(std::move(filters));
        // User edits only: filling an edit form from the stored student shows no messages.
        field->setOnChanged([this](const QString&) { validateForm(); });
        m_validator->addField(field);
        return field;
    };
    // Read-only date fields open a picker on tap. Their values live in m_dateOfBirth and
    // m_admissionDate, not in the text.
    const auto dateField = [&](const QString& name, const QString& label, bool required, std::function<void()> tap) {
        auto* field = new CustomTextField(label, form);
        field->setObjectName(name);
        field->setRequired(required);
        field->setReadOnly(true);
        field->setSuffixIcon(QStringLiteral("calendar_today"));
        field->setOnTap(std::move(tap));
        return field;
    };

    layout->addWidget(buildPhotoSection());
    layout->addSpacing(8);  // 24 below the photo section with the row spacing

    m_firstName = textField(QStringLiteral("firstNameField"), QStringLiteral("First Name"), true,
                            [](const QString& v) { return validateName(v, QStringLiteral("First name")); },
                            {input_filters::allow(lettersAndSpaces()), input_filters::maxLength(50)});
    m_lastName = textField(QStringLiteral("lastNameField"), QStringLiteral("Last Name"), false, {},
                           {input_filters::allow(lettersAndSpaces()), input_filters::maxLength(50)});
    layout->addLayout(pair(m_firstName, m_lastName));

    m_gender = new CustomDropdown(QStringLiteral("Gender"), form);
    m_gender->setObjectName(QStringLiteral("genderField"));
    m_gender->setRequired(true);
    m_gender->setItems(CustomDropdown::entriesFromValues({kGenderChoices[0], kGenderChoices[1], kGenderChoices[2]}));
    m_gender->setValidator(
        [](const QVariant& v) { return v.isValid() ? QString() : QStringLiteral("Gender is required"); });
    // Each change stores the gender for studentToSave and re-checks the whole form.
    m_gender->setOnChanged([this](const QVariant& v) {
        m_chosenGender = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        validateForm();
    });
    m_validator->addField(m_gender);
    m_dateOfBirthField = dateField(QStringLiteral("dateOfBirthField"), QStringLiteral("Date of Birth"), true,
                                   [this] { selectDateOfBirth(); });
    // The text is ignored; the check looks at the stored date that the picker set.
    m_dateOfBirthField->setValidator(
        [this](const QString&) { return m_dateOfBirth.isValid() ? QString() : QStringLiteral("Date of birth is required"); });
    m_validator->addField(m_dateOfBirthField);
    layout->addLayout(pair(m_gender, m_dateOfBirthField));

    // The field is not flagged as required, but its check passes isRequired true, so a blank
    // mobile still fails validation. The "*" in the label marks it instead.
    m_mobile = textField(QStringLiteral("mobileField"), QStringLiteral("Mobile *"), false,
                         [](const QString& v) { return validateMobile(v, true); },
                         {input_filters::digitsOnly(), input_filters::maxLength(12)});
    m_mobile->setKeyboardType(CustomTextField::KeyboardType::Phone);
    m_email = textField(QStringLiteral("emailField"), QStringLiteral("Email"), false, &validateEmail,
                        {input_filters::maxLength(100)});
    m_email->setKeyboardType(CustomTextField::KeyboardType::Email);
    layout->addLayout(pair(m_mobile, m_email));

    layout->addWidget(divider(form));
    layout->addWidget(form_controls::heading(QStringLiteral("Guardian Information"), 18, form));

    m_guardianName = textField(QStringLiteral("guardianNameField"), QStringLiteral("Guardian Name"), true,
                               [](const QString& v) { return validateName(v, QStringLiteral("Guardian name")); },
                               {input_filters::allow(lettersAndSpaces()), input_filters::maxLength(100)});
    m_guardianMobile = textField(QStringLiteral("guardianMobileField"), QStringLiteral("Guardian Mobile"), false,
                                 [](const QString& v) { return validateMobile(v); },
                                 {input_filters::digitsOnly(), input_filters::maxLength(12)});
    m_guardianMobile->setKeyboardType(CustomTextField::KeyboardType::Phone);

    m_address = textField(QStringLiteral("addressField"), QStringLiteral("Address"), false, {},
                          {input_filters::maxLength(500)});
    m_address->setMaxLines(3);
    // setMaxLines builds a new editor; the user-edit hook stays with the field.

    m_pincode = textField(QStringLiteral("pincodeField"), QStringLiteral("Pincode"), false, &validatePincode,
                          {input_filters::digitsOnly(), input_filters::maxLength(6)});
    m_pincode->setKeyboardType(CustomTextField::KeyboardType::Number);

    // The address rows share one grid, so Pincode is exactly as wide as the fields above it.
    auto* address = new QGridLayout;
    address->setContentsMargins(0, 0, 0, 0);
    address->setHorizontalSpacing(16);
    address->setVerticalSpacing(16);
    address->setColumnStretch(0, 1);
    address->setColumnStretch(1, 1);
    address->addWidget(m_guardianName, 0, 0, Qt::AlignTop);
    address->addWidget(m_guardianMobile, 0, 1, Qt::AlignTop);
    // The address spans both columns, and Pincode takes the left column below it.
    address->addWidget(m_address, 1, 0, 1, 2);
    address->addWidget(m_pincode, 2, 0, Qt::AlignTop);
    layout->addLayout(address);

    layout->addWidget(divider(form));
    layout->addWidget(form_controls::heading(QStringLiteral("Admission Details"), 18, form));

    // Both notices start hidden; applyClassSectionLock decides which one, if any, is shown.
    m_feeLockNotice = lockNotice(QStringLiteral("feeLockNotice"), kFeeLockText, form);
    m_feeLockNotice->hide();
    layout->addWidget(m_feeLockNotice);
    m_earlierYearNotice = lockNotice(QStringLiteral("earlierYearNotice"), kEarlierYearText, form);
    m_earlierYearNotice->hide();
    layout->addWidget(m_earlierYearNotice);
    m_loadFailure = new StandingFailure(form);
    // Retrying reruns the whole read, including the fee check for an active edit.
    m_loadFailure->setRetry(loadsAgain(this, m_context, [this] { loadDropdownData(); }));
    layout->addWidget(m_loadFailure);

    // The class and section drop-downs get their change handlers from applyClassSectionLock, not
    // here.
    m_class = new CustomDropdown(QStringLiteral("Class"), form);
    m_class->setObjectName(QStringLiteral("classField"));
    m_class->setRequired(true);
    m_class->setValidator([](const QVariant& v) { return v.isValid() ? QString() : QStringLiteral("Class is required"); });
    m_validator->addField(m_class);
    m_section = new CustomDropdown(QStringLiteral("Section"), form);
    m_section->setObjectName(QStringLiteral("sectionField"));
    m_section->setRequired(true);
    m_section->setValidator(
        [](const QVariant& v) { return v.isValid() ? QString() : QStringLiteral("Section is required"); });
    m_validator->addField(m_section);
    layout->addLayout(pair(m_class, m_section));

    m_admissionDateField = dateField(QStringLiteral("admissionDateField"), QStringLiteral("Admission Date"), false,
                                     [this] { selectAdmissionDate(); });
    m_admissionDateField->setText(dateText(m_admissionDate));
    layout->addWidget(m_admissionDateField);
    layout->addStretch(1);

    // Runs once every field it touches exists. For an edit of an earlier year, the form therefore
    // opens with the notice shown and the date disabled.
    applyClassSectionLock();
    return form;
}

QWidget* AdmissionFormScreen::buildPhotoSection()
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("photoSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_photo = new CircularStudentPhoto(m_context.photos, std::nullopt, kPhotoSize, kPhotoBorder, nullptr, section);
    m_photo->setObjectName(QStringLiteral("studentPhoto"));
    layout->addWidget(m_photo, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch(1);
    m_uploadButton = form_controls::outlinedButton(QStringLiteral("Upload Photo"), QStringLiteral("camera_alt"),
                                                        QStringLiteral("uploadPhotoButton"), [this] { uploadPhoto(); },
                                                        section);
    m_removeButton = form_controls::outlinedButton(QStringLiteral("Remove"), QStringLiteral("delete"),
                                                        QStringLiteral("removePhotoButton"), [this] { removePhoto(); },
                                                        section);
    row->addWidget(m_uploadButton);
    row->addWidget(m_removeButton);
    row->addStretch(1);
    layout->addLayout(row);
    // m_removeButton must exist before this call, because refreshPhoto sets its visibility.
    refreshPhoto();
    return section;
}

// ---- loading ----

void AdmissionFormScreen::initializeFormWithStudent()
{
    // Callers enter only when m_args.student is set.
    const Student& student = *m_args.student;
    m_firstName->setText(student.firstName);
    m_lastName->setText(student.lastName);
    m_mobile->setText(student.mobile.value_or(QString()));
    m_email->setText(student.email.value_or(QString()));
    m_guardianName->setText(student.guardianName);
    m_guardianMobile->setText(student.guardianMobile.value_or(QString()));
    m_address->setText(student.address.value_or(QString()));
    m_pincode->setText(student.pincode.value_or(QString()));
    // A stored gender outside the choices shows nothing chosen.
    if (kGenderChoices.contains(student.gender))
        m_chosenGender = student.gender;
    m_gender->setValue(m_chosenGender ? QVariant(*m_chosenGender) : QVariant());
    m_dateOfBirth = student.dateOfBirth;
    m_dateOfBirthField->setText(dateText(m_dateOfBirth));
    // An empty stored path is treated the same as no photo.
    if (student.photoPath && !student.photoPath->isEmpty())
        m_storedPhotoPath = student.photoPath;
    refreshPhoto();
}

// Runs from the constructor and from the retry action. Each read is recorded in load, and
// m_listsRead is true only when all three succeed.
void AdmissionFormScreen::loadDropdownData()
{
    AcademicProvider& academic = m_context.academic;
    // Pickers filled from a failed read would offer less than is stored, as if that were all.
    LoadOutcome load;
    load.read(QStringLiteral("Error loading classes: "), academic.tryLoadClasses());
    load.read(QStringLiteral("Error loading sections: "), academic.tryLoadSections());
    load.read(QStringLiteral("Error loading academic years: "), academic.tryLoadAcademicYears());
    m_listsRead = !load.failure();
    if (m_args.isEdit && m_args.student) {
        // The ids and lists are logged to help trace a class or section that fails to show as
        // chosen.
        const auto idText = [](const std::optional<qint64>& id) {
            return id ? QString::number(*id) : QStringLiteral("null");
        };
        const auto listed = [](const auto& records) {
            QStringList entries;
            for (const auto& record : records)
                entries << QStringLiteral("%1: %2").arg(record.id ? QString::number(*record.id) : QStringLiteral("null"),
                                                        record.name);
            return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
        };
        qDebug().noquote() << QStringLiteral("Setting class ID: ") + idText(m_args.classId) +
                                  QStringLiteral(", section ID: ") + idText(m_args.sectionId);
        qDebug().noquote() << QStringLiteral("Available classes: ") + listed(academic.classes());
        qDebug().noquote() << QStringLiteral("Available sections: ") + listed(academic.sections());

        // A choice the lists could not show comes back once they are read; one the user made stays.
        if (!m_classId)
            m_classId = m_args.classId;
        if (!m_sectionId)
            m_sectionId = m_args.sectionId;
        refreshClassAndSectionItems();
        // The fee check runs only for an active admission. An earlier year is locked regardless of
        // fees.
        if (m_args.admissionActive)
            load.read(QStringLiteral("Error checking student fees status: "), checkStudentFeesStatus());
    }
    load.tell(m_context.messenger);
    // When every read succeeded the failure text is set to empty.
    m_loadFailure->setText(load.failure().value_or(QString()));
    offerSave();
    offerChoices();
}

// Returns the raw result so the caller can report a failure. Both a collected fee and a failed
// check lock class and section; only success with false leaves them open. A student without an id
// counts as a failed check.
Result<bool> AdmissionFormScreen::checkStudentFeesStatus()
{
    const std::optional<qint64> id = m_args.student->id;
    const Result<bool> paid = id ? m_context.fees.readStudentCollectedFeesForCurrentClass(*id)
                                 : Result<bool>::failure(QStringLiteral("the student has no id"));
    if (paid.isOk()) {
        m_feeLocked = paid.value();
        m_feeLockNotice->setText(kFeeLockText);
    } else {
        qWarning().noquote() << QStringLiteral("Error checking student fees status: ") + paid.error();
        // Fail closed: a check that could not run must not open the class and section, and
        // the notice says the check failed rather than that fees were collected.
        m_feeLocked = true;
        m_feeLockNotice->setText(feeCheckFailedText(paid.error()));
    }
    applyClassSectionLock();
    return paid;
}

void AdmissionFormScreen::offerSave()
{
    // With the lists unread, Save gets no action. save also repeats this check on its own.
    m_saveButton->setOnPressed(m_listsRead ? std::function<void()>([this] { save(); }) : std::function<void()>());
}

void AdmissionFormScreen::refreshClassAndSectionItems()
{
    // Example: with m_classId 7 and loaded class ids 3 and 5, the id is cleared, so the drop-down
    // shows nothing chosen and validation then requires a new choice.
    const auto settle = [](CustomDropdown* field, QList<DropdownEntry> items, std::optional<qint64>& chosen) {
        // A chosen id that is not among the entries (a class deleted since) shows nothing chosen.
        if (chosen && std::none_of(items.cbegin(), items.cend(),
                                   [&](const DropdownEntry& e) { return e.value.toLongLong() == *chosen; }))
            chosen.reset();
        field->setItems(std::move(items));
        field->setValue(chosen ? QVariant(*chosen) : QVariant());
    };
    settle(m_class, recordEntries(m_context.academic.classes()), m_classId);
    settle(m_section, recordEntries(m_context.academic.sections()), m_sectionId);
    offerChoices();
}

// Example: if a reload fails while 4 classes are still held from an earlier read, the class
// drop-down stays enabled with those 4 entries.
void AdmissionFormScreen::offerChoices()
{
    // A list that could not be read, with nothing held from before, is not offered as an empty one.
    for (CustomDropdown* field : {m_class, m_section})
        field->setEnabled(m_listsRead || !field->items().isEmpty());
}

// An earlier year takes precedence, so at most one notice shows. Only an earlier year disables the
// admission date; a fee lock alone still lets it change.
void AdmissionFormScreen::applyClassSectionLock()
{
    const bool earlierYear = m_args.isEdit && !m_args.admissionActive;
    const bool locked = m_feeLocked || earlierYear;
    m_feeLockNotice->setVisible(m_feeLocked && !earlierYear);
    m_earlierYearNotice->setVisible(earlierYear);
    if (locked) {
        // Without an action the drop-downs show their values greyed and cannot be opened.
        m_class->setOnChanged({});
        m_section->setOnChanged({});
    } else {
        m_class->setOnChanged([this](const QVariant& v) {
            // The ids follow the user's choice only while the lock is off.
            m_classId = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
        });
        m_section->setOnChanged([this](const QVariant& v) {
            m_sectionId = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
        });
    }
    m_admissionDateField->setEnabled(!earlierYear);
}

// ---- dates ----

void AdmissionFormScreen::selectDateOfBirth()
{
    const QDateTime now = m_context.clock.now();
    // With no date yet, the picker opens 1825 days before today, about five years back. Choices
    // run from 1900-01-01 up to today.
    const QDate opening = m_dateOfBirth.isValid() ? m_dateOfBirth.date() : now.addDays(-1825).date();
    DatePickerDialog::pick(m_context.dialogs, QDate(1900, 1, 1), now.date(), opening, [this](const QDate& day) {
        const QDateTime picked = dayStart(day);
        // Picking the current date again changes nothing and shows no messages.
        if (picked == m_dateOfBirth)
            return;
        m_dateOfBirth = picked;
        m_dateOfBirthField->setText(dateText(picked));
        validateForm();
    });
}

void AdmissionFormScreen::selectAdmissionDate()
{
    const QDateTime now = m_context.clock.now();
    // Admission dates may run from 2000-01-01 to a year past today. No check runs afterwards,
    // since the field is not validated.
    DatePickerDialog::pick(m_context.dialogs, QDate(2000, 1, 1), now.addDays(365).date(), m_admissionDate.date(),
                           [this](const QDate& day) {
                               const QDateTime picked = dayStart(day);
                               if (picked == m_admissionDate)
                                   return;
                               m_admissionDate = picked;
                               m_admissionDateField->setText(dateText(picked));
                           });
}

// ---- photo ----

std::optional<QString> AdmissionFormScreen::keptPhotoPath() const
{
    // The stored path, unless the user has removed it on this form.
    return m_storedPhotoRemoved ? std::nullopt : m_storedPhotoPath;
}

void AdmissionFormScreen::refreshPhoto()
{
    // A picked file takes precedence over the stored photo. It is shown as a 116px box with radius
    // 58, which makes it a circle. Remove is shown whenever there is something to remove.
    if (m_pickedPhoto) {
        // The picked file as it lies on disk, covering the circle inside the frame.
        const int inner = kPhotoSize - 2 * kPhotoBorder;
        auto* picked = new PhotoBox({QSize(inner, inner), Qt::transparent, Qt::transparent, 0, inner / 2});
        picked->setObjectName(QStringLiteral("pickedPhoto"));
        picked->setPlaceholder(QStringLiteral("person"), 60);
        picked->setImageFile(*m_pickedPhoto);
        m_photo->setChild(picked);
    } else {
        m_photo->setChild(nullptr);
        m_photo->setPhotoPath(keptPhotoPath());
    }
    m_removeButton->setVisible(m_pickedPhoto.has_value() || keptPhotoPath().has_value());
}

void AdmissionFormScreen::uploadPhoto()
{
    const std::optional<QString> picked = m_context.photos.pickImage();
    // Returns without change when no image was picked.
    if (!picked)
        return;
    m_pickedPhoto = picked;
    refreshPhoto();
    m_context.messenger.show(QStringLiteral("Photo selected successfully"), MessageKind::Success);
}

void AdmissionFormScreen::removePhoto()
{
    ConfirmDialog::ask(m_context.dialogs, QStringLiteral("Remove Photo"),
                       QStringLiteral("Are you sure you want to remove the photo?"), QStringLiteral("Remove"),
                       [self = QPointer<AdmissionFormScreen>(this)](bool remove) {
                           if (!remove || !self)
                               return;
                           // A picked photo goes first; without one, the stored photo is taken off
                           // the form, and its file goes once the student is saved without it.
                           if (self->m_pickedPhoto)
                               self->m_pickedPhoto.reset();
                           else
                               self->m_storedPhotoRemoved = true;
                           self->refreshPhoto();
                           self->m_context.messenger.show(QStringLiteral("Photo removed"), MessageKind::Success);
                       });
}

// ---- saving ----

bool AdmissionFormScreen::validateForm()
{
    return m_validator->validate();
}

// m_saving makes save ignore further presses until this attempt finishes.
void AdmissionFormScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_saveButton->setLoading(saving);
}

// "" gives "" and "disk full" gives ": disk full".
QString AdmissionFormScreen::storeErrorSuffix(const QString& error)
{
    return error.isEmpty() ? QString() : QStringLiteral(": ") + error;
}

// An edit keeps the stored id and createdAt, while a new student's createdAt is now. Names are
// trimmed, and blank optional fields are stored as absent.
Student AdmissionFormScreen::studentToSave(const std::optional<QString>& photoPath, const QDateTime& now) const
{
    Student student;
    if (m_args.isEdit && m_args.student) {
        student.id = m_args.student->id;
        student.createdAt = m_args.student->createdAt;
    } else {
        student.createdAt = now;
    }
    student.firstName = m_firstName->text().trimmed();
    student.lastName = m_lastName->text().trimmed();
    student.gender = m_chosenGender.value_or(QString());
    student.dateOfBirth = m_dateOfBirth;
    student.mobile = trimmedOrNone(m_mobile->text());
    student.email = trimmedOrNone(m_email->text());
    student.guardianName = m_guardianName->text().trimmed();
    student.guardianMobile = trimmedOrNone(m_guardianMobile->text());
    student.address = trimmedOrNone(m_address->text());
    student.pincode = trimmedOrNone(m_pincode->text());
    student.photoPath = photoPath;
    student.updatedAt = now;
    return student;
}

void AdmissionFormScreen::save()
{
    if (m_saving || !m_listsRead)
        return;
    if (!validateForm())
        return;
    setSaving(true);

    // Email is checked here rather than by the field, since it needs the store.
    const QString email = m_email->text().trimmed();
    if (!email.isEmpty()) {
        // Passing the edited student's own id keeps their current address from counting as taken.
        const std::optional<qint64> except = m_args.isEdit && m_args.student ? m_args.student->id : std::nullopt;
        const Result<bool> taken = m_context.students.readEmailTaken(email, except);
        if (!taken.isOk()) {
            setSaving(false);
            // A test that could not run is a failed save, never a taken address.
            m_context.messenger.show(QStringLiteral("Failed to save student") + storeErrorSuffix(taken.error()),
                                     MessageKind::Failure);
            return;
        }
        if (taken.value()) {
            setSaving(false);
            m_context.messenger.show(QStringLiteral("This email address is already registered with another student"),
                                     MessageKind::Failure);
            return;
        }
    }

    const QDateTime now = m_context.clock.now();
    // The stored path, or none if removed, is replaced by the copy's relative path when a new
    // photo was picked. The copy's full path is kept so a failed save can delete it.
    std::optional<QString> photoPath = keptPhotoPath();
    std::optional<QString> copiedPhoto;
    if (m_pickedPhoto) {
        const std::optional<qint64> id = m_args.isEdit && m_args.student ? m_args.student->id : std::nullopt;
        copiedPhoto = m_context.photos.saveStudentPhoto(*m_pickedPhoto, id);
        if (!copiedPhoto) {
            setSaving(false);
            m_context.messenger.show(QStringLiteral("Error: Exception: Failed to save photo"), MessageKind::Failure);
            return;
        }
        photoPath = m_context.photos.getRelativePhotoPath(*copiedPhoto);
    }

    const Student student = studentToSave(photoPath, now);
    if (m_args.isEdit)
        saveEdit(student, copiedPhoto);
    else
        saveNew(student, copiedPhoto, now);
}

void AdmissionFormScreen::failSave(const QString& text, const std::optional<QString>& copiedPhoto)
{
    // The copy made for this attempt is named by no student; it must not stay behind.
    if (copiedPhoto)
        m_context.photos.deletePhoto(*copiedPhoto);
    setSaving(false);
    m_context.messenger.show(text, MessageKind::Failure);
}

void AdmissionFormScreen::saveEdit(const Student& student, const std::optional<QString>& copiedPhoto)
{
    // The row is updated before the old file is deleted, so a failed update leaves the stored
    // photo both named and present.
    if (const Result<void> updated = m_context.students.tryUpdateStudent(student); !updated) {
        failSave(QStringLiteral("Failed to save student") + storeErrorSuffix(updated.error()), copiedPhoto);
        return;
    }
    // The stored file goes once the row no longer names it: replaced by a new pick or removed.
    if (m_storedPhotoPath && (m_pickedPhoto || m_storedPhotoRemoved)) {
        if (const auto old = m_context.photos.getAbsolutePhotoPath(m_storedPhotoPath))
            m_context.photos.deletePhoto(*old);
    }
    // The form now holds what is stored, should the class move below keep the page open.
    m_storedPhotoPath = student.photoPath;
    m_storedPhotoRemoved = false;
    m_pickedPhoto.reset();
    refreshPhoto();

    // A move is sent only for an active admission with both ids chosen and some change. For
    // example, the same class and section with a new admission date still sends the move, carrying
    // that date.
    const bool moveWanted = m_args.admissionActive && m_classId && m_sectionId &&
                            (m_classId != m_args.classId || m_sectionId != m_args.sectionId ||
                             m_admissionDate != m_initialAdmissionDate);
    if (moveWanted && student.id) {
        const Result<bool> moved =
            m_context.students.tryUpdateAdmissionClassSection(*student.id, *m_classId, *m_sectionId, m_admissionDate);
        // A failure and a false result both count as not moved. No photo is deleted, because the
        // saved row already names it.
        if (!moved.valueOr(false)) {
            failSave(QStringLiteral("Student updated, but class/section could not be changed") +
                         storeErrorSuffix(moved.error()),
                     std::nullopt);
            return;
        }
    }
    setSaving(false);
    m_context.messenger.show(QStringLiteral("Student updated successfully"), MessageKind::Success);
    m_context.navigator.pop(QVariant(true));
}

void AdmissionFormScreen::saveNew(const Student& student, const std::optional<QString>& copiedPhoto,
                                  const QDateTime& now)
{
    StudentAdmission admission;
    admission.classId = m_classId.value_or(0);
    admission.sectionId = m_sectionId.value_or(0);
    const auto& year = m_context.academic.activeAcademicYear();
    // When no active academic year with an id is held, the admission is filed under academic year
    // id 1.
    admission.academicYearId = year && year->id ? *year->id : 1;
    admission.admissionDate = m_admissionDate;
    admission.isActive = true;
    admission.createdAt = now;
    admission.updatedAt = now;
    // On failure the photo copied for this attempt is deleted and the form stays open.
    if (const Result<AdmittedStudent> admitted = m_context.students.admitStudent(student, admission); !admitted) {
        failSave(QStringLiteral("Failed to save student") + storeErrorSuffix(admitted.error()), copiedPhoto);
        return;
    }
    setSaving(false);
    m_context.messenger.show(QStringLiteral("Student admitted successfully"), MessageKind::Success);
    m_context.navigator.pop(QVariant(true));
}

}  // namespace tessivo
