#include "output/layout_registry.h"

#include "base/refusal.h"
#include "output/layout.h"

#include <QFileInfo>

// The linker gives the bounds of the section that NIVAR_LAYOUTS fills.
extern "C" const nivar::LayoutList __start_nivar_layouts[]; // NOLINT: the linker's name
extern "C" const nivar::LayoutList __stop_nivar_layouts[];  // NOLINT: the linker's name

namespace nivar {
namespace {

/// Keeps the section in every program that links this file, empty or not.
[[gnu::used, gnu::section("nivar_layouts")]] constinit const LayoutList keeper = nullptr;

} // namespace

std::vector<LayoutList> registeredLayoutLists() {
    std::vector<LayoutList> lists;
    for (const LayoutList* each = __start_nivar_layouts; each != __stop_nivar_layouts; ++each)
        if (*each)
            lists.push_back(*each);
    return lists;
}

void LayoutRegistry::add(std::vector<Layout> layouts) {
    for (Layout& layout : layouts) {
        const auto shared = std::make_shared<const Layout>(std::move(layout));
        for (const QString& name : shared->names) {
            if (contains(name))
                throw std::logic_error("Two layouts are named " + name.toStdString());
            layouts_.insert(key(name), shared);
        }
    }
}

bool LayoutRegistry::contains(const QString& name) const {
    return layouts_.contains(key(name));
}

const Layout& LayoutRegistry::operator[](const QString& name) const {
    refuseIf(!contains(name), {"No se encontró el formato de reporte " + name.trimmed() + ".", Icon::Stop});
    return *layouts_.value(key(name));
}

QString LayoutRegistry::key(const QString& name) {
    return QFileInfo(name.trimmed().replace('\\', '/')).completeBaseName().toLower();
}

} // namespace nivar
