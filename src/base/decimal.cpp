#include "base/decimal.h"

#include <bid_conf.h>
#include <bid_functions.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nivar {

/// Carries a Decimal to and from the library's type, which stays out of the header.
struct DecimalBits {
    static BID_UINT128 of(Decimal number) { return {{number.low_, number.high_}}; }

    static Decimal from(BID_UINT128 bits) {
        if (!bid128_isFinite(bits))
            throw std::domain_error("División entre cero u operación numérica sin resultado.");
        Decimal number;
        number.low_ = bits.w[0];
        number.high_ = bits.w[1];
        return number;
    }
};

namespace {

constexpr _IDEC_round halfAway = BID_ROUNDING_TIES_AWAY;

template <typename Operation>
Decimal compute(Operation operation, Decimal a, Decimal b) {
    _IDEC_flags flags = 0;
    return DecimalBits::from(operation(DecimalBits::of(a), DecimalBits::of(b), halfAway, &flags));
}

/// The exponent of a number of the common form, whose coefficient fits in 113 bits: the sign, 14 bits of exponent
/// biased by 6176, then the coefficient. Nothing for the other form and for what is not finite.
std::optional<int> exponentOf(Decimal number) {
    const std::uint64_t high = DecimalBits::of(number).w[1];
    if (((high >> 61) & 3) == 3)
        return std::nullopt;
    return int((high >> 49) & 0x3fff) - 6176;
}

Decimal quantize(Decimal number, int decimals, _IDEC_round mode) {
    // A number with no more decimals than asked for is already rounded, in every mode, as most amounts are.
    if (const std::optional<int> exponent = exponentOf(number); exponent && *exponent >= -decimals)
        return number;
    _IDEC_flags flags = 0;
    const BID_UINT128 step = bid128_scalbn(bid128_from_int32(1), -decimals, halfAway, &flags);
    const BID_UINT128 result = bid128_quantize(DecimalBits::of(number), step, mode, &flags);
    // No result means that all 34 digits lie before the step: there is nothing to round.
    return bid128_isFinite(result) ? DecimalBits::from(result) : number;
}

} // namespace

Decimal Decimal::fromInteger(qint64 value) {
    return DecimalBits::from(bid128_from_int64(value));
}

namespace {

/// A plain number of up to 19 digits, such as "-1234.50", as the database sends amounts and people type them: its
/// coefficient and exponent go straight into the bits of the common form, as the library would put them. Nothing
/// for any other text, which the library reads.
template <typename Unit>
std::optional<Decimal> plainNumber(std::basic_string_view<Unit> text) {
    bool negative = false;
    std::size_t at = 0;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        ++at;
    }
    std::uint64_t coefficient = 0;
    int significant = 0;
    int decimals = 0;
    bool point = false;
    bool digits = false;
    for (; at < text.size(); ++at) {
        const char16_t c = char16_t(text[at]);
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (coefficient != 0 || c != u'0')
            ++significant;
        if (significant > 19)
            return std::nullopt;
        coefficient = coefficient * 10 + std::uint64_t(c - u'0');
        decimals += point ? 1 : 0;
        digits = true;
    }
    if (!digits || decimals > 6000)
        return std::nullopt;
    const BID_UINT128 bits{{coefficient, (std::uint64_t(negative) << 63) | (std::uint64_t(6176 - decimals) << 49)}};
    return DecimalBits::from(bits);
}

/// Whether the whole text is a number with an exponent or of many digits: a sign, digits with at most one point
/// among or around them, and an "e" or "E" with a sign and digits. The library would read the number at the front
/// of any text and leave out what follows it, as "1e5 kg".
bool wholeNumber(std::string_view text) {
    std::size_t at = 0;
    const auto sign = [&] {
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
    };
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - from;
    };
    sign();
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        sign();
        if (digits() == 0)
            return false;
    }
    return at == text.size();
}

/// What the library reads of a number that is not a plain one, such as "1e3".
std::optional<Decimal> libraryNumber(const std::string& digits) {
    if (!wholeNumber(digits))
        return std::nullopt;
    _IDEC_flags flags = 0;
    const BID_UINT128 bits = bid128_from_string(const_cast<char*>(digits.c_str()), halfAway, &flags);
    if (!bid128_isFinite(bits))
        return std::nullopt;
    return DecimalBits::from(bits);
}

} // namespace

std::optional<Decimal> Decimal::parse(QStringView text) {
    text = text.trimmed();
    if (const std::optional<Decimal> plain =
            plainNumber(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()))))
        return plain;
    return libraryNumber(text.toLatin1().toStdString());
}

std::optional<Decimal> Decimal::parse(std::string_view digits) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!digits.empty() && blank(digits.front()))
        digits.remove_prefix(1);
    while (!digits.empty() && blank(digits.back()))
        digits.remove_suffix(1);
    if (const std::optional<Decimal> plain = plainNumber(digits))
        return plain;
    return libraryNumber(std::string(digits));
}

Decimal Decimal::rounded(int decimals) const {
    return quantize(*this, decimals, halfAway);
}

Decimal Decimal::truncated(int decimals) const {
    return quantize(*this, decimals, BID_ROUNDING_TO_ZERO);
}

Decimal Decimal::ceiling() const {
    return quantize(*this, 0, BID_ROUNDING_UP);
}

Decimal Decimal::floor() const {
    return quantize(*this, 0, BID_ROUNDING_DOWN);
}

Decimal Decimal::abs() const {
    return DecimalBits::from(bid128_abs(DecimalBits::of(*this)));
}

Decimal Decimal::pow(Decimal exponent) const {
    if (exponent != exponent.truncated() || exponent.abs() > 1'000'000)
        return compute(bid128_pow, *this, exponent);
    // Whole exponents go by multiplication, which is exact for as long as the digits last.
    Decimal result = 1;
    Decimal square = *this;
    for (qint64 rest = exponent.abs().toInteger(); rest > 0; rest /= 2) {
        if (rest % 2 == 1)
            result *= square;
        if (rest > 1)
            square *= square;
    }
    return exponent < 0 ? 1 / result : result;
}

Decimal Decimal::ln() const {
    _IDEC_flags flags = 0;
    return DecimalBits::from(bid128_log(DecimalBits::of(*this), halfAway, &flags));
}

QString Decimal::toString() const {
    std::u16string text;
    appendTo(text);
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

void Decimal::appendTo(std::u16string& out) const {
    if (isZero()) {
        out += u'0';
        return;
    }
    char buffer[64];
    bool negative = false;
    std::string_view digits;
    int exponent = 0;
    if (const std::optional<int> common = exponentOf(*this); common && (high_ & 0x1ffffffffffff) == 0) {
        // A coefficient of up to 64 bits, as every amount has: its digits straight from the bits.
        negative = (high_ >> 63) != 0;
        exponent = *common;
        digits = {buffer, std::size_t(std::to_chars(std::begin(buffer), std::end(buffer), low_).ptr - buffer)};
    } else {
        _IDEC_flags flags = 0;
        bid128_to_string(buffer, DecimalBits::of(*this), &flags); // such as "+12345E-2"
        const std::string_view raw(buffer);
        negative = raw.starts_with('-');
        const std::size_t mark = raw.find('E');
        digits = raw.substr(1, mark == std::string_view::npos ? std::string_view::npos : mark - 1);
        if (mark != std::string_view::npos) {
            const char* first = raw.data() + mark + 1;
            std::from_chars(first + (*first == '+' ? 1 : 0), raw.data() + raw.size(), exponent);
        }
    }
    for (; exponent < 0 && digits.ends_with('0'); ++exponent)
        digits.remove_suffix(1);
    // Written whole in a buffer of its own and appended once: every bound amount comes this way.
    const std::size_t decimals = exponent < 0 ? std::size_t(-exponent) : 0;
    const std::size_t zeros = exponent > 0 ? std::size_t(exponent) : 0;
    // At least one digit before the point.
    const std::size_t leading = digits.size() <= decimals ? decimals + 1 - digits.size() : 0;
    std::u16string spare;
    char16_t room[96];
    const std::size_t size = (negative ? 1 : 0) + leading + digits.size() + zeros + (decimals > 0 ? 1 : 0);
    if (size > std::size(room))
        spare.resize(size);
    char16_t* const first = size > std::size(room) ? spare.data() : room;
    char16_t* next = first;
    if (negative)
        *next++ = u'-';
    const std::size_t whole = leading + digits.size() - decimals;
    for (std::size_t place = 0; place < leading + digits.size(); ++place) {
        if (place == whole)
            *next++ = u'.';
        *next++ = place < leading ? u'0' : char16_t(digits[place - leading]);
    }
    next = std::fill_n(next, zeros, u'0');
    out.append(first, std::size_t(next - first));
}

QString Decimal::toString(int decimals) const {
    QString text = rounded(decimals).toString();
    if (decimals <= 0)
        return text;
    if (!text.contains('.'))
        text += '.';
    return text.leftJustified(text.indexOf('.') + 1 + decimals, '0');
}

qint64 Decimal::toInteger() const {
    _IDEC_flags flags = 0;
    const qint64 whole = bid128_to_int64_int(DecimalBits::of(*this), &flags);
    if (flags & BID_INVALID_EXCEPTION)
        throw std::domain_error("Número demasiado grande.");
    return whole;
}

double Decimal::toDouble() const {
    return toString().toDouble();
}

Decimal operator+(Decimal a, Decimal b) {
    return compute(bid128_add, a, b);
}

Decimal operator-(Decimal a, Decimal b) {
    return compute(bid128_sub, a, b);
}

Decimal operator*(Decimal a, Decimal b) {
    return compute(bid128_mul, a, b);
}

Decimal operator/(Decimal a, Decimal b) {
    return compute(bid128_div, a, b);
}

bool operator==(Decimal a, Decimal b) {
    _IDEC_flags flags = 0;
    return bid128_quiet_equal(DecimalBits::of(a), DecimalBits::of(b), &flags) != 0;
}

std::weak_ordering operator<=>(Decimal a, Decimal b) {
    _IDEC_flags flags = 0;
    if (bid128_quiet_less(DecimalBits::of(a), DecimalBits::of(b), &flags))
        return std::weak_ordering::less;
    return a == b ? std::weak_ordering::equivalent : std::weak_ordering::greater;
}

std::vector<Decimal> sharesOf(Decimal amount, const std::vector<Decimal>& weights, Decimal divisor) {
    std::vector<Decimal> shares;
    Decimal given;
    for (std::size_t index = 0; index + 1 < weights.size(); ++index) {
        shares.push_back((weights[index] * amount / divisor).rounded(2));
        given += shares.back();
    }
    if (!weights.empty())
        shares.push_back(amount - given);
    return shares;
}

Decimal operator""_d(const char* digits) {
    return Decimal::parse(QString::fromLatin1(digits).remove('\'')).value();
}

} // namespace nivar
