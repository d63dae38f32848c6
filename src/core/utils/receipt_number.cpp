/*
 * Builds and reads receipt numbers: "RCP" and digits, with an optional "_CAT" and category id. The
 * parsing helpers are templates over the character type, so QString views (as UTF-16) and SQLite's
 * UTF-8 text share one reader. The number is read up to the first marker, the category after the
 * last.
 */
#include "core/utils/receipt_number.h"

#include <limits>
#include <string_view>

namespace tessivo::receipt_number {

namespace {

template <typename Char>
constexpr std::basic_string_view<Char> marker();
template <>
constexpr std::u16string_view marker<char16_t>()
{
    return u"_CAT";
}
template <>
constexpr std::string_view marker<char>()
{
    return "_CAT";
}

// Decimal digits only, no sign or blanks; absent when empty or above the 64-bit range.
template <typename Char>
std::optional<qint64> digits(std::basic_string_view<Char> text, bool leadingZeroAllowed)
{
    if (text.empty())
        return std::nullopt;
    // A category "012" is refused, while a receipt number's "007" and a lone "0" pass.
    if (!leadingZeroAllowed && text.size() > 1 && text.front() == Char('0'))
        return std::nullopt;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (const Char c : text) {
        if (c < Char('0') || c > Char('9'))
            return std::nullopt;
        const int digit = int(c - Char('0'));
        // Checked before multiplying, so a value past the qint64 maximum is refused rather than
        // wrapped.
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

template <typename Char>
std::optional<qint64> categoryOf(std::basic_string_view<Char> text)
{
    const size_t at = text.rfind(marker<Char>());
    if (at == std::basic_string_view<Char>::npos)
        return std::nullopt;
    return digits(text.substr(at + marker<Char>().size()), false);
}

std::u16string_view view(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

}  // namespace

const char* const kNumberOrderKeySql =
    "ltrim(substr(receipt_no, 4, instr(receipt_no || '_CAT', '_CAT') - 4), '0')";

QString format(qint64 number)
{
    return QStringLiteral("RCP") + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

QString categorySuffix(qint64 categoryId)
{
    return QStringLiteral("_CAT") + QString::number(categoryId);
}

QString stored(const QString& receiptNo, qint64 categoryId)
{
    return receiptNo + categorySuffix(categoryId);
}

std::optional<qint64> number(QStringView storedNo)
{
    const std::u16string_view text = view(storedNo);
    if (!text.starts_with(u"RCP"))
        return std::nullopt;
    const std::u16string_view rest = text.substr(3);
    // Without a marker, find gives npos, which makes substr take the rest: RCP041 also reads 41.
    return digits(rest.substr(0, rest.find(marker<char16_t>())), true);
}

bool hasCategory(QStringView storedNo)
{
    return view(storedNo).find(marker<char16_t>()) != std::u16string_view::npos;
}

std::optional<qint64> categoryId(QStringView storedNo)
{
    return categoryOf(view(storedNo));
}

std::optional<qint64> categoryIdOfUtf8(std::string_view storedNo)
{
    return categoryOf(storedNo);
}

QString withoutCategory(QStringView storedNo)
{
    const std::u16string_view text = view(storedNo);
    // min turns npos into the size, so text without a marker comes back whole.
    return storedNo.left(qsizetype(std::min(text.find(marker<char16_t>()), text.size()))).toString();
}

}  // namespace tessivo::receipt_number
