#pragma once

#include "core/utils/result.h"

#include <QHash>
#include <QList>

#include <functional>

namespace tessivo {

// Whether each record a page shows is in use, asked once per store notice and then read by
// the cards, which are built anew at every keystroke of the page's search.
class UseAnswers {
public:
    // Asks about every id, in order; the answers of the last round go.
    void askAll(const QList<qint64>& ids, const std::function<UseCheck(qint64)>& check);
    // The answer for `id`, or `unasked` for a record not asked about.
    UseCheck answer(qint64 id, UseCheck unasked) const { return m_answers.value(id, unasked); }

private:
    QHash<qint64, UseCheck> m_answers;
};

// The ids of the records that have one, in order.
template <typename Records>
QList<qint64> storedIds(const Records& records)
{
    QList<qint64> ids;
    for (const auto& record : records) {
        if (record.id)
            ids.append(*record.id);
    }
    return ids;
}

}  // namespace tessivo
