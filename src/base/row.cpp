#include "base/row.h"

#include <algorithm>
#include <stdexcept>

namespace nivar {

Columns::Columns(const QStringList& names) {
    for (const QString& name : names) {
        // Of two columns with one name, as a join can yield, the first answers to it.
        if (indexOf(name) < 0)
            positions_.insert(name.toLower(), names_.size());
        names_ += name.toLower();
    }
}

qsizetype Columns::indexOf(const QString& name) const {
    // Names are kept in lower case, as the program spells them: only another spelling costs a copy.
    if (const auto found = positions_.constFind(name); found != positions_.cend())
        return *found;
    if (std::ranges::none_of(name, [](QChar character) { return character.isUpper(); }))
        return -1;
    return positions_.value(name.toLower(), -1);
}

qsizetype Columns::indexOf(const char* name) const {
    if (name == nullptr)
        return -1;
    const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(name));
    constexpr int positionBits = 16;
    constexpr std::uint64_t positionMask = (std::uint64_t(1) << positionBits) - 1;
    // Addresses of this machine fit in 48 bits; another is looked up by its text each time.
    const bool packable = sizeof(std::uintptr_t) == sizeof(std::uint64_t) && (address >> (64 - positionBits)) == 0;
    std::atomic<std::uint64_t>& slot = known_[(address >> 3) % known_.size()];
    if (packable) {
        // A slot is filled only with a name spelled so; a literal's letters stay as they were.
        const std::uint64_t seen = slot.load(std::memory_order_relaxed);
        if (seen != 0 && (seen >> positionBits) == address &&
            (inConstantData(name) || spelled(qsizetype(seen & positionMask), name)))
            return qsizetype(seen & positionMask);
    }
    const qsizetype position = indexOf(literalText(name));
    if (packable && position >= 0 && std::uint64_t(position) < positionMask && spelled(position, name))
        slot.store((address << positionBits) | std::uint64_t(position), std::memory_order_relaxed);
    return position;
}

bool Columns::spelled(qsizetype position, const char* name) const {
    return position >= 0 && position < names_.size() && spelledAs(names_[position], name);
}

Row::Row() : Row(Values{}) {}

Row::Row(const Values& values) {
    QStringList names;
    for (const auto& [name, value] : values) {
        names += name;
        values_.push_back(value);
    }
    columns_ = std::make_shared<Columns>(names);
}

Row::Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
    : columns_(std::move(columns)), values_(std::move(values)) {
    if (std::ssize(values_) != columns_->names().size())
        throw std::logic_error("La fila no tiene un valor por columna.");
}

const Value& Row::operator[](const QString& column) const {
    const qsizetype position = columns_->indexOf(column);
    if (position < 0)
        throw std::out_of_range("No existe la columna " + column.toStdString() + ".");
    return values_[position];
}

const Value& Row::operator[](const char* column) const {
    const qsizetype position = columns_->indexOf(column);
    if (position < 0)
        throw std::out_of_range("No existe la columna " + std::string(column ? column : "") + ".");
    return values_[position];
}

void Row::set(const QString& column, Value value) {
    if (const qsizetype position = columns_->indexOf(column); position >= 0) {
        values_[position] = std::move(value);
        return;
    }
    columns_ = std::make_shared<Columns>(columns() + QStringList{column});
    values_.push_back(std::move(value));
}

void Row::set(const char* column, Value value) {
    if (const qsizetype position = columns_->indexOf(column); position >= 0) {
        values_[position] = std::move(value);
        return;
    }
    set(literalText(column), std::move(value));
}

Values Row::values() const {
    return values(columns());
}

Values Row::values(const QStringList& columns) const {
    Values result;
    for (const QString& column : columns)
        result.push_back({column, (*this)[column]});
    return result;
}

} // namespace nivar
