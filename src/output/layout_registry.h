#pragma once

#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

namespace nivar {

struct Layout;

/// The report layouts by name, without regard to case, folder or extension.
class LayoutRegistry {
public:
    /// A name that is taken is a programming error.
    void add(std::vector<Layout> layouts);
    bool contains(const QString& name) const;
    /// Refuses a name that is not known.
    const Layout& operator[](const QString& name) const;
    QStringList names() const { return layouts_.keys(); }

    /// "FareFactur.FRX" gives "farefactur".
    static QString key(const QString& name);

private:
    QMap<QString, std::shared_ptr<const Layout>> layouts_;
};

/// A module's list of layouts, registered beside it with `NIVAR_LAYOUTS`.
using LayoutList = std::vector<Layout> (*)();
/// Every list registered in the program, in no particular order: a layout's name is taken once whatever the order.
std::vector<LayoutList> registeredLayoutLists();

} // namespace nivar

/// Registers a module's list of layouts beside its definition, `NIVAR_LAYOUTS(catalogLayouts);`, so that the program
/// takes it without a list of modules. As `NIVAR_RECEIPT` does, a section of the executable collects one pointer per
/// registration; the library that holds the list is linked whole into the program (`src/app/CMakeLists.txt`).
#define NIVAR_LAYOUTS(list)                                                                                            \
    [[gnu::used, gnu::section("nivar_layouts")]] constinit const ::nivar::LayoutList list##Listed = &list
