#pragma once

#include "core/models/fees_master.h"
#include "shared/widgets/dialog_lists.h"
#include "shared/widgets/dialog_panel.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <optional>

class QCheckBox;
class QScrollArea;
class QVBoxLayout;

namespace tessivo {

struct AppContext;
class CustomButton;
class TickListKeys;
class CustomDropdown;
class CustomTextField;
class FormValidator;

// Adds a fee master (opened without one) or edits one: its name, fee type, academic year and
// an amount for each ticked fee category. The ticks are kept in the order they were made,
// which is the order the amounts are stored in. The drop-downs and the category rows show the
// stores' lists, read as the dialog opens, and follow them: while one could not be read the
// dialog says so under its fields, with "Try again", and saves nothing. Nothing is locked in
// edit mode.
class FeesMasterDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    // The category list takes the height the fields leave, never less than this.
    static constexpr int kLeastCategoryBoxHeight = 120;

    FeesMasterDialog(AppContext& context, const std::optional<FeesMaster>& master, QWidget* parent = nullptr);

    // Opens a new dialog on the context's dialog host, dismissible by a click outside.
    static FeesMasterDialog* open(AppContext& context, const std::optional<FeesMaster>& master);

    const QList<qint64>& selectedCategoryIds() const { return m_selected; }
    std::optional<qint64> selectedFeesTypeId() const { return m_feesTypeId; }
    std::optional<qint64> selectedAcademicYearId() const { return m_academicYearId; }

    CustomTextField* nameField() const { return m_name; }
    CustomDropdown* feesTypeField() const { return m_type; }
    CustomDropdown* academicYearField() const { return m_year; }
    QScrollArea* categoryBox() const { return m_categoryBox; }
    // The row of one category, or null when the category has none.
    QCheckBox* categoryCheck(qint64 categoryId) const;
    CustomTextField* amountField(qint64 categoryId) const;
    CustomButton* cancelButton() const { return m_cancel; }
    CustomButton* confirmButton() const { return m_confirm; }
    // The line under the fields while a list could not be read.
    StandingFailure* listsFailure() const { return m_lists.line(); }

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row {
        QPointer<QWidget> frame;
        QPointer<QCheckBox> check;
        QPointer<CustomTextField> amount;
    };

    QWidget* buildForm();
    void scheduleRefresh();
    void refreshTypes();
    void refreshYears();
    void refreshCategoryRows();
    void toggle(qint64 categoryId, bool ticked);
    void styleRow(qint64 categoryId);
    QString checkAmount(qint64 categoryId, const QString& text) const;
    void save();

    AppContext& m_context;
    std::optional<FeesMaster> m_master;
    std::optional<qint64> m_feesTypeId;
    std::optional<qint64> m_academicYearId;
    QList<qint64> m_selected;           // in tick order
    QHash<qint64, QString> m_amounts;   // the amount typed for each category
    bool m_refreshPending = false;

    CustomTextField* m_name = nullptr;
    CustomDropdown* m_type = nullptr;
    CustomDropdown* m_year = nullptr;
    QScrollArea* m_categoryBox = nullptr;
    QWidget* m_rowsHolder = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    TickListKeys* m_categoryKeys = nullptr;
    QHash<qint64, Row> m_rows;
    CustomButton* m_cancel = nullptr;
    CustomButton* m_confirm = nullptr;
    FormValidator* m_form = nullptr;
    DialogLists m_lists;
};

}  // namespace tessivo
