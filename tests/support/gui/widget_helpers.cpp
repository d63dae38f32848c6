#include "support/gui/widget_helpers.h"

#include "shared/widgets/custom_dropdown.h"

#include <QAbstractButton>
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

QStringList entryTexts(const CustomDropdown* dropdown)
{
    QStringList texts;
    for (const DropdownEntry& entry : dropdown->items())
        texts << entry.text;
    return texts;
}

void clickOutsideDialog(DialogHost& host)
{
    QWidget* dialog = host.currentDialog();
    if (!dialog)
        return;
    QWidget* scrim = dialog->parentWidget();
    QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(3, 3));
}

void dismissDialog(DialogHost& host, const QString& how, QAbstractButton* cancel, QAbstractButton* cross,
                   QWidget* focused)
{
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(cancel, Qt::LeftButton);
    else if (how == QLatin1String("cross"))
        QTest::mouseClick(cross, Qt::LeftButton);
    else if (how == QLatin1String("scrim"))
        clickOutsideDialog(host);
    else
        QTest::keyClick(focused, Qt::Key_Escape);
}

}  // namespace tessivo::test
