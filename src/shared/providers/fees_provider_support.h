#pragma once

#include "core/database/database_helper.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// What the fee store's files share: fees_provider.cpp and the fees_provider_*.cpp beside it.
namespace tessivo::fees_store {

inline const QString kIdIs = QStringLiteral("id = ?");

inline QString sql(const char* text)
{
    return QString::fromLatin1(text);
}

inline QueryOptions matching(const QString& condition, QVariantList args)
{
    QueryOptions options;
    options.where = condition;
    options.whereArgs = std::move(args);
    return options;
}

// A payment's amounts as its rows hand them to the screens.
inline QStringList paymentAmountColumns()
{
    return {QStringLiteral("total_amount"), QStringLiteral("paid_amount"), QStringLiteral("discount_amount"),
            QStringLiteral("fine_amount"), QStringLiteral("balance_amount")};
}

}  // namespace tessivo::fees_store
