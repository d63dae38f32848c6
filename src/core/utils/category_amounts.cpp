#include "core/utils/category_amounts.h"

#include "core/database/detailed_record_error.h"
#include "core/utils/money.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace tessivo::category_amounts {

namespace {

using Json = nlohmann::ordered_json;

// ordered_json keeps member order; a double is dumped in its shortest round-trip form
// with ".0" appended to whole numbers, which is the stored form.
QString dump(const Json& object)
{
    return QString::fromStdString(object.dump());
}

Json parse(const QString& text, const char* what)
{
    try {
        return Json::parse(text.toStdString());
    } catch (const Json::exception& error) {
        throw DetailedRecordError(QStringLiteral("%1 is not valid JSON").arg(QLatin1String(what)),
                                  QStringLiteral("%1: %2").arg(QString::fromUtf8(error.what()), text));
    }
}

std::optional<qint64> parseId(const std::string& name)
{
    qint64 id = 0;
    const char* begin = name.data();
    const char* end = begin + name.size();
    const auto [rest, error] = std::from_chars(begin, end, id, 10);
    if (name.empty() || error != std::errc() || rest != end)
        return std::nullopt;
    return id;
}

// A repeated category keeps its first place and first amount.
void append(CategoryAmounts& amounts, qint64 id, double amount)
{
    for (const auto& entry : amounts) {
        if (entry.first == id)
            return;
    }
    amounts.append({id, amount});
}

}  // namespace

QString write(const CategoryAmounts& amounts)
{
    Json object = Json::object();
    for (const auto& [id, amount] : amounts)
        object[std::to_string(id)] = amount;
    return dump(object);
}

QString writeNamed(const QList<QPair<QString, double>>& amounts)
{
    Json object = Json::object();
    for (const auto& [name, amount] : amounts)
        object[name.toStdString()] = amount;
    return dump(object);
}

CategoryAmounts read(const QString& text)
{
    const Json object = parse(text, "category amounts");
    if (!object.is_object())
        throw DetailedRecordError(QStringLiteral("category amounts are not a JSON object"), text);

    CategoryAmounts amounts;
    for (const auto& [name, value] : object.items()) {
        const std::optional<qint64> id = parseId(name);
        if (!id) {
            throw RecordError(QStringLiteral("category amounts: member name \"%1\" is not a category id")
                                  .arg(QString::fromStdString(name)));
        }
        if (!value.is_number()) {
            throw RecordError(QStringLiteral("category amounts: the amount of category %1 is not a number: %2")
                                  .arg(*id)
                                  .arg(QString::fromStdString(value.dump())));
        }
        const double amount = value.get<double>();
        if (!money::paiseOf(amount)) {
            throw RecordError(QStringLiteral("category amounts: the amount of category %1 is too large to be held as money: %2")
                                  .arg(*id)
                                  .arg(QString::fromStdString(value.dump())));
        }
        append(amounts, *id, amount);
    }
    return amounts;
}

CategoryAmounts readLegacy(const QString& categoryIds, double amount)
{
    const Json list = parse(categoryIds, "category_ids");
    if (!list.is_array())
        throw DetailedRecordError(QStringLiteral("category_ids is not a JSON array"), categoryIds);

    CategoryAmounts amounts;
    for (const Json& element : list) {
        const bool fits = element.is_number_integer() &&
                          !(element.is_number_unsigned() &&
                            element.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()));
        if (!fits) {
            throw RecordError(QStringLiteral("category_ids holds %1, which is not a category id")
                                  .arg(QString::fromStdString(element.dump())));
        }
        append(amounts, element.get<qint64>(), amount);
    }
    return amounts;
}

}  // namespace tessivo::category_amounts
