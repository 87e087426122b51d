#pragma once

#include <QString>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nivar {

/// An exact decimal number of 34 digits. Every rounding is half away from zero.
/// An operation without a finite result, such as a division by zero, throws std::domain_error.
class Decimal {
public:
    Decimal() = default;
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) Decimal(Integer value) : Decimal(fromInteger(value)) {}
    /// Money is never a double: write 0.05_d.
    template <std::floating_point Binary>
    Decimal(Binary) = delete;

    /// Reads "-1234.50" or "1e3"; nothing for any other text.
    static std::optional<Decimal> parse(QStringView text);
    /// The same of ASCII digits, as the server sends a number, read where they stand.
    static std::optional<Decimal> parse(std::string_view digits);

    Decimal rounded(int decimals = 0) const;
    /// Towards zero.
    Decimal truncated(int decimals = 0) const;
    Decimal ceiling() const;
    Decimal floor() const;
    Decimal abs() const;
    Decimal pow(Decimal exponent) const;
    Decimal ln() const;
    /// A coefficient of zero, in any exponent, read from the bits where the number has the common form.
    bool isZero() const {
        if (((high_ >> 61) & 3) != 3)
            return low_ == 0 && (high_ & 0x1ffffffffffff) == 0;
        return *this == Decimal();
    }

    /// Without exponent or trailing zeros: "1234.5".
    QString toString() const;
    /// Appends toString()'s text, without a text of its own on the way.
    void appendTo(std::u16string& text) const;
    /// Rounded, with exactly that many decimals: "1234.50".
    QString toString(int decimals) const;
    /// The whole part.
    qint64 toInteger() const;
    /// Only for file formats that know no other number.
    double toDouble() const;

    Decimal operator-() const { return Decimal() - *this; }
    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    friend Decimal operator*(Decimal a, Decimal b);
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    Decimal& operator*=(Decimal other) { return *this = *this * other; }
    Decimal& operator/=(Decimal other) { return *this = *this / other; }

    friend bool operator==(Decimal a, Decimal b);
    friend std::weak_ordering operator<=>(Decimal a, Decimal b);

private:
    friend struct DecimalBits;
    static Decimal fromInteger(qint64 value);

    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0x3040000000000000; // zero, with exponent 0
};

/// An amount shared out in proportion to weights over their divisor: every share but the last rounded to cents, halves
/// away from zero, and the last the rest, so that the shares always add up to the amount. The last can fall below
/// zero when the weights add up to more than the divisor.
std::vector<Decimal> sharesOf(Decimal amount, const std::vector<Decimal>& weights, Decimal divisor);

/// An exact literal: 13.5_d.
Decimal operator""_d(const char* digits);

} // namespace nivar
