#pragma once

#include <QString>

#include <algorithm>
#include <array>

namespace nivar {

/// The installations that share a quirk. Each set is named where it is used:
///
///     /// Installations whose cashiers may share one register.
///     constexpr Installations sharedRegisters{"K001", "0045", "0244"};
class Installations {
public:
    template <typename... Codes>
    constexpr explicit Installations(const Codes&... codes) : codes_{codes...}, count_(sizeof...(codes)) {}

    bool contains(const QString& installation) const {
        return any([&](QLatin1String code) { return installation == code; });
    }
    /// For the suite's six-character codes, which some rules recognise by their beginning.
    bool containsPrefixOf(const QString& installation) const {
        return any([&](QLatin1String code) { return installation.startsWith(code); });
    }

private:
    template <typename Test>
    bool any(Test test) const {
        return std::any_of(codes_.begin(), codes_.begin() + count_,
                           [&](const char* code) { return test(QLatin1String(code)); });
    }

    std::array<const char*, 48> codes_;
    std::size_t count_;
};

} // namespace nivar
