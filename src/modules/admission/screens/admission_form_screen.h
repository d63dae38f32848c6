#pragma once

#include "core/models/student.h"
#include "core/utils/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

namespace tessivo {

struct AppContext;
class CircularStudentPhoto;
class CustomButton;
class CustomDropdown;
class CustomTextField;
class FormValidator;
class NoticeBox;
class StandingFailure;

// What the admission list hands the form. For an edit: the student and its row's admission
// (class, section, stored admission date, and whether that admission is the active one).
struct AdmissionFormArguments {
    std::optional<Student> student;
    bool isEdit = false;
    std::optional<qint64> classId;
    std::optional<qint64> sectionId;
    std::optional<QDateTime> admissionDate;
    bool admissionActive = true;
};

// The page on which a student is admitted into the active academic year, or an existing
// student is edited. Pops with the result true after a successful save.
class AdmissionFormScreen : public QWidget {
    Q_OBJECT
public:
    static const QStringList kGenderChoices;
    static const QString kFeeLockText;
    // The lock's notice when the collected-fees check could not run, with why.
    static QString feeCheckFailedText(const QString& reason);
    static const QString kEarlierYearText;

    AdmissionFormScreen(AppContext& context, AdmissionFormArguments arguments, QWidget* parent = nullptr);

    // The field checks: each gives the message, or an empty text when the value passes.
    static QString validateName(const QString& value, const QString& label);
    static QString validateMobile(const QString& value, bool isRequired = false);
    static QString validatePincode(const QString& value);
    static QString validateEmail(const QString& value);

    bool isEdit() const { return m_args.isEdit; }
    bool isFeeLocked() const { return m_feeLocked; }
    bool isSaving() const { return m_saving; }
    // The line over Class and Section that tells a failed read of the form's lists, with "Try again".
    StandingFailure* loadFailureLine() const { return m_loadFailure; }
    std::optional<qint64> chosenClassId() const { return m_classId; }
    std::optional<qint64> chosenSectionId() const { return m_sectionId; }
    QDateTime admissionDate() const { return m_admissionDate; }
    QDateTime dateOfBirth() const { return m_dateOfBirth; }
    const std::optional<QString>& pickedPhoto() const { return m_pickedPhoto; }

    // The photo as the form would save it without a new pick: the stored path, or nothing
    // after a confirmed removal.
    std::optional<QString> keptPhotoPath() const;

    void save();
    void uploadPhoto();
    void removePhoto();
    void selectDateOfBirth();
    void selectAdmissionDate();

private:
    QWidget* buildForm();
    QWidget* buildPhotoSection();
    void initializeFormWithStudent();
    void loadDropdownData();
    // The fee lock from the collected-fees check; the check's failure, if any.
    Result<bool> checkStudentFeesStatus();
    void offerSave();
    void offerChoices();
    void refreshClassAndSectionItems();
    void applyClassSectionLock();
    void refreshPhoto();
    bool validateForm();
    void setSaving(bool saving);
    Student studentToSave(const std::optional<QString>& photoPath, const QDateTime& now) const;
    void saveEdit(const Student& student, const std::optional<QString>& copiedPhoto);
    void saveNew(const Student& student, const std::optional<QString>& copiedPhoto, const QDateTime& now);
    void failSave(const QString& text, const std::optional<QString>& copiedPhoto);
    // ": " and the store's words for a failed save, nothing when it has none.
    static QString storeErrorSuffix(const QString& error);

    AppContext& m_context;
    const AdmissionFormArguments m_args;

    FormValidator* m_validator = nullptr;
    CustomTextField* m_firstName = nullptr;
    CustomTextField* m_lastName = nullptr;
    CustomDropdown* m_gender = nullptr;
    CustomTextField* m_dateOfBirthField = nullptr;
    CustomTextField* m_mobile = nullptr;
    CustomTextField* m_email = nullptr;
    CustomTextField* m_guardianName = nullptr;
    CustomTextField* m_guardianMobile = nullptr;
    CustomTextField* m_address = nullptr;
    CustomTextField* m_pincode = nullptr;
    CustomDropdown* m_class = nullptr;
    CustomDropdown* m_section = nullptr;
    CustomTextField* m_admissionDateField = nullptr;
    NoticeBox* m_feeLockNotice = nullptr;
    NoticeBox* m_earlierYearNotice = nullptr;
    StandingFailure* m_loadFailure = nullptr;
    CircularStudentPhoto* m_photo = nullptr;
    CustomButton* m_uploadButton = nullptr;
    CustomButton* m_removeButton = nullptr;
    CustomButton* m_saveButton = nullptr;

    std::optional<QString> m_chosenGender;
    QDateTime m_dateOfBirth;
    std::optional<qint64> m_classId;
    std::optional<qint64> m_sectionId;
    QDateTime m_admissionDate;
    QDateTime m_initialAdmissionDate;
    std::optional<QString> m_storedPhotoPath;
    bool m_storedPhotoRemoved = false;
    std::optional<QString> m_pickedPhoto;
    bool m_saving = false;
    bool m_feeLocked = false;
    // Classes, sections and years were read: without them the pickers may show less than is
    // stored, and a new admission would not know its year.
    bool m_listsRead = false;
};

}  // namespace tessivo
