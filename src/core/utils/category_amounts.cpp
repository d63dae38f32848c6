/*
 * Writes and reads a fee master's per-category amounts as one JSON object whose member names are
 * category ids, and reads the older array-of-ids form. read() first parses the whole text. Only
 * when the parser refuses it does findOutOfRange look for numbers too large for a double that
 * stand directly as members of the outermost object. It puts 0 in their place so the text can be
 * parsed again, and those members are then refused with a money error rather than as invalid JSON.
 * Every member must have an integer name and an amount that money can hold.
 */
#include "core/utils/category_amounts.h"

#include "core/database/detailed_record_error.h"
#include "core/database/values.h"
#include "core/utils/money.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace tessivo::category_amounts {

namespace {

using Json = nlohmann::ordered_json;

// ordered_json keeps member order; a double is dumped in its shortest round-trip form
// with ".0" appended to whole numbers, which is the stored form.
QString dump(const Json& object)
{
    return QString::fromStdString(object.dump());
}

// Numbers beyond a double's range (1e400) among the outermost object's members: the parser
// refuses the whole text for one, though the text is JSON and the member says what it holds.
struct OutOfRange {
    std::string text;  // the text with each such number put as 0
    QList<QPair<std::string, double>> members;  // their names and infinities, in order
};

// Reads the text as far as its first error and notes where a number out of range stands as
// a member of the outermost object.
class OutOfRangeFinder : public nlohmann::json_sax<Json> {
public:
    struct Found {
        std::string name;
        std::string token;
        std::size_t end = 0;  // just past the token
    };
    std::optional<Found> found;

    // Every value event is accepted; only the nesting depth and the current outermost member name
    // matter to the finder.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(true); }
    bool key(string_t& name) override
    {
        // Only keys of the outermost object are remembered, so a nested member's name never
        // replaces the name reported with an overflow.
        if (m_depth == 1)
            m_name = name;
        return true;
    }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(false); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override
    {
        // 406 is the library's id for a number too large to parse. It is recorded only for a value
        // standing directly in an outermost object, and returning false stops the parse in every
        // case.
        constexpr int kNumberOverflow = 406;
        if (error.id == kNumberOverflow && m_depth == 1 && m_outermostIsObject)
            found = Found{m_name, lastToken, position};
        return false;
    }

private:
    bool enter(bool object)
    {
        // The first container entered decides whether the outermost value is an object.
        if (m_depth++ == 0)
            m_outermostIsObject = object;
        return true;
    }
    bool leave()
    {
        --m_depth;
        return true;
    }

    int m_depth = 0;
    bool m_outermostIsObject = false;
    std::string m_name;
};

OutOfRange findOutOfRange(std::string text)
{
    OutOfRange result;
    // Each pass finds at most one overflowing member, because the parse stops at its first error.
    // For example, {"3":1e400,"4":5} gives member "3" with infinity and the text {"3":0,"4":5}.
    // The next pass reads that text without error, which ends the loop.
    for (;;) {
        OutOfRangeFinder finder;
        Json::sax_parse(text, &finder);
        if (!finder.found)
            break;
        const OutOfRangeFinder::Found& at = *finder.found;
        // The token is taken to end at the reported position. When the text there is not the
        // token, the loop stops, so a position that does not line up replaces nothing and cannot
        // repeat forever.
        const std::size_t begin = at.end - std::min(at.end, at.token.size());
        if (at.token.empty() || text.compare(begin, at.token.size(), at.token) != 0)
            break;
        // strtod turns the overflowing token into positive or negative infinity, which the money
        // error later reports.
        result.members.append({at.name, std::strtod(at.token.c_str(), nullptr)});
        text.replace(begin, at.token.size(), "0");
    }
    result.text = std::move(text);
    return result;
}

std::optional<qint64> parseId(const std::string& name)
{
    qint64 id = 0;
    const char* begin = name.data();
    const char* end = begin + name.size();
    // from_chars takes an optional minus but no plus, blanks or fraction, and it fails on values
    // beyond qint64. So "-5" and "007" read as ids, while "+5", " 5" and "1.0" do not.
    const auto [rest, error] = std::from_chars(begin, end, id, 10);
    if (name.empty() || error != std::errc() || rest != end)
        return std::nullopt;
    return id;
}

// The member's id, or the refusal of its name.
qint64 categoryId(const std::string& name)
{
    const std::optional<qint64> id = parseId(name);
    if (!id) {
        throw RecordError(QStringLiteral("category amounts: member name \"%1\" is not a category id")
                              .arg(QString::fromStdString(name)));
    }
    return *id;
}

QString amountOf(qint64 id)
{
    return QStringLiteral("category amounts: the amount of category %1").arg(id);
}

[[noreturn]] void refuseAsInvalid(const QString& text, const char* what, const Json::exception& error)
{
    throw DetailedRecordError(QStringLiteral("%1 is not valid JSON").arg(QLatin1String(what)),
                              QStringLiteral("%1: %2").arg(QString::fromUtf8(error.what()), text));
}

Json parse(const QString& text, const char* what)
{
    try {
        return Json::parse(text.toStdString());
    } catch (const Json::exception& error) {
        refuseAsInvalid(text, what, error);
    }
}

// A repeated category keeps its first place and first amount.
void append(CategoryAmounts& amounts, qint64 id, double amount)
{
    // A linear search keeps the list in first-seen order.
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
    Json object;
    OutOfRange outOfRange;
    try {
        object = Json::parse(text.toStdString());
    } catch (const Json::exception& error) {
        // Valid JSON once its numbers out of range are put aside holds them as amounts.
        outOfRange = findOutOfRange(text.toStdString());
        // The replaced text is parsed without exceptions. A text that still fails, or one with no
        // out-of-range members, is refused with the first parse error.
        if (!outOfRange.members.isEmpty())
            object = Json::parse(outOfRange.text, nullptr, false);
        if (outOfRange.members.isEmpty() || object.is_discarded())
            refuseAsInvalid(text, "category amounts", error);
    }
    // A valid JSON array or scalar passes the JSON check but is refused here.
    if (!object.is_object())
        throw DetailedRecordError(QStringLiteral("category amounts are not a JSON object"), text);

    CategoryAmounts amounts;
    for (const auto& [name, value] : object.items()) {
        const qint64 id = categoryId(name);
        // A member whose number overflowed is refused with its infinity, before its placeholder 0
        // could be taken as an amount.
        for (const auto& [outName, infinity] : std::as_const(outOfRange.members)) {
            if (outName == name)
                throw RecordError(values::tooLargeForMoney(amountOf(id), infinity));
        }
        if (!value.is_number()) {
            throw RecordError(
                QStringLiteral("%1 is not a number: %2").arg(amountOf(id), QString::fromStdString(value.dump())));
        }
        const double amount = value.get<double>();
        // paiseOf gives nothing for an amount money cannot hold, and the member is then refused
        // together with that amount.
        if (!money::paiseOf(amount))
            throw RecordError(values::tooLargeForMoney(amountOf(id), amount));
        append(amounts, id, amount);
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
        // Non-negative integers parse as unsigned, so one above qint64's maximum is refused before
        // get<qint64>. Fractions, strings and integers too large for uint64, which parse as
        // floats, fail is_number_integer.
        const bool fits = element.is_number_integer() &&
                          !(element.is_number_unsigned() &&
                            element.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()));
        if (!fits) {
            throw RecordError(QStringLiteral("category_ids holds %1, which is not a category id")
                                  .arg(QString::fromStdString(element.dump())));
        }
        // Every listed id gets the same amount.
        append(amounts, element.get<qint64>(), amount);
    }
    return amounts;
}

}  // namespace tessivo::category_amounts
