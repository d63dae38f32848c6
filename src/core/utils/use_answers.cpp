/*
 * Clears the last round, then calls check once per id and stores each answer; a repeated id keeps
 * its later answer.
 */
#include "core/utils/use_answers.h"

namespace tessivo {

void UseAnswers::askAll(const QList<qint64>& ids, const std::function<UseCheck(qint64)>& check)
{
    m_answers.clear();
    for (const qint64 id : ids)
        m_answers.insert(id, check(id));
}

}  // namespace tessivo
