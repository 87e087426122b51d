#include "output/layout_registry.h"

#include "base/refusal.h"
#include "output/layout.h"

#include <QFileInfo>

namespace nivar {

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
