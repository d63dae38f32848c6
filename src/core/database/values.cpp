#include "core/database/values.h"

namespace tessivo {

Values& Values::set(const QString& column, const QVariant& value)
{
    for (auto& item : m_items) {
        if (item.first == column) {
            item.second = value;
            return *this;
        }
    }
    m_items.append({column, value});
    return *this;
}

QVariant Values::value(const QString& column) const
{
    for (const auto& item : m_items) {
        if (item.first == column)
            return item.second;
    }
    return {};
}

bool Values::contains(const QString& column) const
{
    for (const auto& item : m_items) {
        if (item.first == column)
            return true;
    }
    return false;
}

QStringList Values::columns() const
{
    QStringList names;
    names.reserve(m_items.size());
    for (const auto& item : m_items)
        names.append(item.first);
    return names;
}

Row Values::toRow() const
{
    Row row;
    for (const auto& item : m_items)
        row.insert(item.first, item.second);
    return row;
}

}  // namespace tessivo
