#pragma once

#include "modules/admission/widgets/student_list_model.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/dialog_lists.h"
#include "shared/widgets/dialog_panel.h"

#include <QList>

#include <functional>

class QPushButton;

namespace tessivo {

struct AppContext;
class CustomButton;

// "Filter Students": class, section and gender. The dialog works on a copy of the filters:
// "Apply" hands the copy back, "Clear All" hands back no filter at all, "Cancel" and a
// click outside hand back nothing. The classes and sections are read as it opens: while they
// could not be read it says so under its fields, with "Try again", and "Apply" is off.
class StudentFilterDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static const QStringList kGenderOptions;

    StudentFilterDialog(AppContext& context, const StudentFilters& filters, QWidget* parent = nullptr);

    static StudentFilterDialog* open(AppContext& context, const StudentFilters& filters,
                                     std::function<void(const StudentFilters&)> onCommit);

    const StudentFilters& draft() const { return m_draft; }
    CustomDropdown* classField() const { return m_class; }
    CustomDropdown* sectionField() const { return m_section; }
    CustomDropdown* genderField() const { return m_gender; }
    QPushButton* clearAllButton() const { return m_clearAll; }
    QPushButton* cancelButton() const { return m_cancel; }
    CustomButton* applyButton() const { return m_apply; }
    // The line under the fields while the classes or sections could not be read.
    StandingFailure* listsFailure() const { return m_lists.line(); }

private:
    // The class and section entries as the academic store holds them, the choices kept.
    void refillOptions();

    AppContext& m_context;
    StudentFilters m_draft;
    CustomDropdown* m_class = nullptr;
    CustomDropdown* m_section = nullptr;
    CustomDropdown* m_gender = nullptr;
    QPushButton* m_clearAll = nullptr;
    QPushButton* m_cancel = nullptr;
    CustomButton* m_apply = nullptr;
    DialogLists m_lists;
};

}  // namespace tessivo
