#include "base/row.h"

#include <algorithm>
#include <array>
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
    // An ASCII name is looked up by its letters, in small letters, as a text that stands on the stack; a longer one,
    // or one beyond ASCII, whose letters take several bytes, as a text of its own.
    constexpr qsizetype longest = 64;
    std::array<QChar, longest> letters;
    qsizetype length = 0;
    for (; name[length] != '\0'; ++length) {
        const auto byte = static_cast<unsigned char>(name[length]);
        if (byte >= 0x80 || length == longest)
            return indexOf(QString::fromUtf8(name));
        letters[std::size_t(length)] = QChar(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    }
    return positions_.value(QString::fromRawData(letters.data(), length), -1);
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
    set(QString::fromUtf8(column), std::move(value));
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
