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

} // namespace nivar
