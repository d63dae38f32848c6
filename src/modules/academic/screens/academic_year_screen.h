#pragma once

#include "core/models/academic_year.h"
#include "shared/widgets/page_states.h"

#include <QList>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace tessivo {

struct AppContext;
class AcademicYearCard;
class AcademicYearDialog;
class CardColumn;
class CustomButton;
class EmptyState;

// Main page 2: every academic year, the one marked active with its badge, and their add,
// edit, activation and deletion; two buttons lead on to the classes and sections pages.
// "Active" here is a year's own mark, not the store's stand-in active year. The page keeps
// nothing of its own: it draws the store's list again at every changed().
class AcademicYearScreen : public QWidget {
    Q_OBJECT
public:
    explicit AcademicYearScreen(AppContext& context, QWidget* parent = nullptr);

    QList<AcademicYearCard*> cards() const { return m_cards; }
    AcademicYearCard* cardOf(qint64 id) const;
    EmptyState* emptyState() const { return m_empty; }
    bool isEmptyStateShown() const;
    CustomButton* addButton() const { return m_add; }
    CustomButton* manageClassesButton() const { return m_classes; }
    CustomButton* manageSectionsButton() const { return m_sections; }

    AcademicYearDialog* showAcademicYearDialog(const std::optional<AcademicYear>& year);
    void setActiveAcademicYear(qint64 id);
    void deleteAcademicYear(const AcademicYear& year);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void navigateToClasses();
    void navigateToSections();
    void loadYears();
    void redraw();
    void arrangeHeading(int width);

    AppContext& m_context;
    QLabel* m_title = nullptr;
    CustomButton* m_add = nullptr;
    CustomButton* m_classes = nullptr;
    CustomButton* m_sections = nullptr;
    QGridLayout* m_heading = nullptr;
    int m_headingMode = -1;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_progress = nullptr;
    EmptyState* m_empty = nullptr;
    // The page's load failed: no years then says nothing of the school.
    LoadFailure m_loadFailure;
    CardColumn* m_list = nullptr;
    QList<AcademicYearCard*> m_cards;
};

}  // namespace tessivo
