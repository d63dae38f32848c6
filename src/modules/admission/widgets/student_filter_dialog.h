#pragma once

#include "modules/admission/widgets/student_list_model.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/dialog_panel.h"

#include <QList>

#include <functional>

class QPushButton;

namespace tessivo {

class CustomButton;
class DialogHost;

// "Filter Students": class, section and gender. The dialog works on a copy of the filters:
// "Apply" hands the copy back, "Clear All" hands back no filter at all, "Cancel" and a
// click outside hand back nothing.
class StudentFilterDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static const QStringList kGenderOptions;

    // Class and section options are record entries (value the id, text the name).
    StudentFilterDialog(const QList<DropdownEntry>& classes, const QList<DropdownEntry>& sections,
                        const StudentFilters& filters, QWidget* parent = nullptr);

    static StudentFilterDialog* open(DialogHost& host, const QList<DropdownEntry>& classes,
                                     const QList<DropdownEntry>& sections, const StudentFilters& filters,
                                     std::function<void(const StudentFilters&)> onCommit);

    const StudentFilters& draft() const { return m_draft; }
    CustomDropdown* classField() const { return m_class; }
    CustomDropdown* sectionField() const { return m_section; }
    CustomDropdown* genderField() const { return m_gender; }
    QPushButton* clearAllButton() const { return m_clearAll; }
    QPushButton* cancelButton() const { return m_cancel; }
    CustomButton* applyButton() const { return m_apply; }

private:
    StudentFilters m_draft;
    CustomDropdown* m_class = nullptr;
    CustomDropdown* m_section = nullptr;
    CustomDropdown* m_gender = nullptr;
    QPushButton* m_clearAll = nullptr;
    QPushButton* m_cancel = nullptr;
    CustomButton* m_apply = nullptr;
};

}  // namespace tessivo
