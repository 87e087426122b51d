#pragma once

#include <QSet>
#include <QString>

#include <algorithm>
#include <array>
#include <vector>

namespace nivar {

/// Installation codes: the members of a quirk.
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
    QStringList codes() const;

private:
    template <typename Test>
    bool any(Test test) const {
        return std::any_of(codes_.begin(), codes_.begin() + count_,
                           [&](const char* code) { return test(QLatin1String(code)); });
    }

    std::array<const char*, 48> codes_;
    std::size_t count_;
};

/// A way in which some installations differ from the rest: a name that is unique in the program, the file that
/// declares it and its installations. Declare one with `NIVAR_QUIRK` beside the code that asks for it:
///
///     /// Installations whose cashiers may share one register.
///     NIVAR_QUIRK(sharedRegisters, "K001", "0045", "0244");
///
/// and ask through the session (`session.fnc_eselcliente(sharedRegisters)`), so that a test can switch the one quirk
/// on by its name (`QuirkSwitches`) without taking on every other quirk of an installation.
struct Quirk {
    const char* name;
    const char* file;
    Installations installations;
};

/// Every quirk that the program holds, each once, by name. `NIVAR_QUIRK` lists them as the program is linked.
std::vector<const Quirk*> allQuirks();
/// The quirks whose installations include this code: what `nivar --quirks CODE` lists.
std::vector<const Quirk*> quirksOf(const QString& installation);
/// Every declaration, a header's once for each file that includes it: for the test that names are unique.
std::vector<const Quirk*> quirkDeclarations();
/// The quirk of that name, or null.
const Quirk* findQuirk(const QString& name);

/// The file that declares the quirk, from `src/` on.
QString declaredIn(const Quirk& quirk);
/// What `nivar --quirks` prints: a line for each quirk of the installation, or of every quirk when the code is
/// empty, with its name, its file and its installations.
QString quirkListing(const QString& installation);

/// Quirks switched on by name whatever the installation, as tests do; empty in the program.
class QuirkSwitches {
public:
    /// Throws a logic_error for a name that no quirk has, so that a misspelt name cannot pass unseen.
    void switchOn(const QString& name);
    bool isOn(const Quirk& quirk) const { return !on_.isEmpty() && on_.contains(QLatin1String(quirk.name)); }

private:
    QSet<QString> on_;
};

} // namespace nivar

/// Declares a quirk and lists it in the program's quirks: a section of the executable collects one pointer per
/// declaration, so the list needs no code that runs at start-up and cannot miss a quirk of any file linked in.
#define NIVAR_QUIRK(quirk, ...)                                                                                        \
    constexpr ::nivar::Quirk quirk{#quirk, __FILE__, ::nivar::Installations{__VA_ARGS__}};                             \
    [[gnu::used, gnu::section("nivar_quirks")]] constinit const ::nivar::Quirk* const quirk##Listed = &quirk
