#pragma once

#include <QList>
#include <QStringList>

namespace tessivo::test {

// One text field of each record, in list order: fieldTexts(store.expenses(), &Expense::title).
template <typename T, typename Member>
QStringList fieldTexts(const QList<T>& records, Member field)
{
    QStringList texts;
    for (const T& record : records)
        texts.append(record.*field);
    return texts;
}

}  // namespace tessivo::test
