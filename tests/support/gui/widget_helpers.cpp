#include "support/gui/widget_helpers.h"

#include "shared/widgets/custom_dropdown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace tessivo::test {

void chooseEntry(CustomDropdown* dropdown, int index)
{
    QComboBox* combo = dropdown->comboBox();
    if (!combo->isEnabled())
        return;  // an inactive field cannot be opened
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

void clickOutsideDialog(DialogHost& host)
{
    QWidget* dialog = host.currentDialog();
    if (!dialog)
        return;
    QWidget* scrim = dialog->parentWidget();
    QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(3, 3));
}

}  // namespace tessivo::test
