#include "core/installations.h"

#include <map>
#include <stdexcept>

// The linker gives the bounds of the section that NIVAR_QUIRK fills.
extern "C" const nivar::Quirk* const __start_nivar_quirks[]; // NOLINT: the linker's name
extern "C" const nivar::Quirk* const __stop_nivar_quirks[];  // NOLINT: the linker's name

namespace nivar {

namespace {
/// Keeps the section in every program that links this file, empty or not.
NIVAR_QUIRK(sectionKeeper);
} // namespace

QStringList Installations::codes() const {
    QStringList codes;
    for (std::size_t index = 0; index < count_; ++index)
        codes << QString::fromLatin1(codes_[index]);
    return codes;
}

std::vector<const Quirk*> quirkDeclarations() {
    std::vector<const Quirk*> quirks;
    for (const Quirk* const* each = __start_nivar_quirks; each != __stop_nivar_quirks; ++each)
        if (*each != &sectionKeeper)
            quirks.push_back(*each);
    return quirks;
}

std::vector<const Quirk*> allQuirks() {
    // A quirk declared in a header is listed once for every file that includes it.
    std::map<QString, const Quirk*> byName;
    for (const Quirk* quirk : quirkDeclarations())
        byName.emplace(QString::fromLatin1(quirk->name), quirk);
    std::vector<const Quirk*> quirks;
    for (const auto& [name, quirk] : byName)
        quirks.push_back(quirk);
    return quirks;
}

std::vector<const Quirk*> quirksOf(const QString& installation) {
    std::vector<const Quirk*> quirks;
    for (const Quirk* quirk : allQuirks())
        if (quirk->installations.containsPrefixOf(installation))
            quirks.push_back(quirk);
    return quirks;
}

const Quirk* findQuirk(const QString& name) {
    for (const Quirk* quirk : quirkDeclarations())
        if (name == QLatin1String(quirk->name))
            return quirk;
    return nullptr;
}

QString declaredIn(const Quirk& quirk) {
    const QString file = QString::fromLatin1(quirk.file);
    const qsizetype source = file.lastIndexOf("src/");
    return source < 0 ? file : file.mid(source);
}

QString quirkListing(const QString& installation) {
    const std::vector<const Quirk*> quirks = installation.isEmpty() ? allQuirks() : quirksOf(installation);
    QString listing;
    for (const Quirk* quirk : quirks)
        listing +=
            QString("%1  %2  %3\n")
                .arg(QString::fromLatin1(quirk->name), declaredIn(*quirk), quirk->installations.codes().join(", "));
    return listing;
}

void QuirkSwitches::switchOn(const QString& name) {
    if (!findQuirk(name))
        throw std::logic_error("No quirk is called " + name.toStdString());
    on_.insert(name);
}

} // namespace nivar
