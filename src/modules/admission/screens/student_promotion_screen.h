#pragma once

#include "core/models/academic_year.h"
#include "shared/widgets/page_states.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QTableView;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomDropdown;
class EligibleStudentsModel;
class EmptyState;
class NoticeBox;

// What a promotion is asked to do: from a class and section of the active year into a class
// and section of a target year.
struct PromotionChoice {
    std::optional<qint64> fromClassId;
    std::optional<qint64> fromSectionId;
    std::optional<qint64> toClassId;
    std::optional<qint64> toSectionId;
    std::optional<qint64> toAcademicYearId;
};

// The page of "/student-promotion": load the students of one class and section of the active
// year, tick the ones to move and promote them into a class and section of a later year.
class StudentPromotionScreen : public QWidget {
    Q_OBJECT
public:
    explicit StudentPromotionScreen(AppContext& context, QWidget* parent = nullptr);

    // The rule that refuses the choice, in the rules' order; empty when the promotion may go.
    static QString validationMessage(const PromotionChoice& choice, const std::optional<AcademicYear>& activeYear,
                                     const QList<AcademicYear>& years);

    const PromotionChoice& choice() const { return m_choice; }
    EligibleStudentsModel* eligible() const { return m_eligible; }
    QTableView* table() const { return m_table; }
    bool canLoadStudents() const;
    bool canPromoteStudents() const;
    bool isValidPromotion() const;

    void loadEligibleStudents();
    void selectAllStudents();
    void deselectAllStudents();
    void promoteStudents();

private:
    QWidget* buildCriteria();
    QWidget* buildEligibleArea();
    CustomDropdown* addChoiceField(const QString& name, const QString& label, QWidget* parent);
    void loadData();
    void refreshChoiceItems();
    void choose(std::optional<qint64> PromotionChoice::*field, const QVariant& value);
    void refresh();
    void runPromotion();
    void resetPage();

    AppContext& m_context;
    PromotionChoice m_choice;
    bool m_isLoading = false;
    bool m_isPromoting = false;

    EligibleStudentsModel* m_eligible = nullptr;
    CustomDropdown* m_fromClass = nullptr;
    CustomDropdown* m_fromSection = nullptr;
    CustomDropdown* m_toClass = nullptr;
    CustomDropdown* m_toSection = nullptr;
    CustomDropdown* m_toYear = nullptr;
    CustomButton* m_loadButton = nullptr;
    CustomButton* m_promoteButton = nullptr;
    QStackedWidget* m_area = nullptr;
    QLabel* m_heading = nullptr;
    NoticeBox* m_warning = nullptr;
    QTableView* m_table = nullptr;
    // The last load of the classes, sections and years that failed, told in the list's place
    // until a load succeeds: the choices cannot be made from lists that could not be read.
    LoadFailure m_choicesFailure;
    // The last "Load Students" that could not read the students, told in the list's place
    // until a load succeeds.
    LoadFailure m_loadFailure;
};

}  // namespace tessivo
