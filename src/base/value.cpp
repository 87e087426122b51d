#include "base/value.h"

#include "base/dates.h"

#include <QCollator>

#include <link.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace nivar {

bool spelledAs(const QString& text, const char* letters) {
    qsizetype place = 0;
    for (; letters[place] != '\0'; ++place) {
        const auto byte = static_cast<unsigned char>(letters[place]);
        if (byte >= 0x80 || place >= text.size() || text[place].unicode() != char16_t(byte))
            return false;
    }
    return place == text.size();
}

namespace {

/// The program's segments that are mapped without the right to write, found once.
struct ConstantSegments {
    std::array<std::pair<std::uintptr_t, std::uintptr_t>, 8> ranges{};
    std::size_t count = 0;
};

const ConstantSegments& constantSegments() {
    static const ConstantSegments found = [] {
        ConstantSegments segments;
        dl_iterate_phdr(
            [](dl_phdr_info* object, std::size_t, void* data) {
                auto& found = *static_cast<ConstantSegments*>(data);
                for (ElfW(Half) place = 0; place < object->dlpi_phnum; ++place) {
                    const ElfW(Phdr)& header = object->dlpi_phdr[place];
                    if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0 || found.count == found.ranges.size())
                        continue;
                    const std::uintptr_t start = object->dlpi_addr + header.p_vaddr;
                    found.ranges[found.count++] = {start, start + header.p_memsz};
                }
                // The program itself comes first; the libraries' literals are not the program's.
                return 1;
            },
            &segments);
        return segments;
    }();
    return found;
}

} // namespace

bool inConstantData(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const ConstantSegments& segments = constantSegments();
    for (std::size_t place = 0; place < segments.count; ++place) {
        if (at >= segments.ranges[place].first && at < segments.ranges[place].second)
            return true;
    }
    return false;
}

QString literalText(const char* text) {
    if (text == nullptr)
        return {};
    struct Converted {
        const char* address = nullptr;
        QByteArray letters;
        QString text;
    };
    // A posting passes some thousands of literals, spread over the program's constant data: the address is mixed
    // before it picks a slot, so that literals a page apart do not take each other's.
    constexpr int slotBits = 12;
    thread_local std::array<Converted, std::size_t(1) << slotBits> converted;
    const std::uint64_t mixed = std::uint64_t(reinterpret_cast<std::uintptr_t>(text)) * 0x9e3779b97f4a7c15ULL;
    Converted& slot = converted[std::size_t(mixed >> (64 - slotBits))];
    // The letters as they were converted, their end included: the same letters give the same text, in any script. A
    // literal's letters cannot have changed since.
    if (slot.address != text || (!inConstantData(text) && std::strncmp(text, slot.letters.constData(),
                                                                       std::size_t(slot.letters.size()) + 1) != 0)) {
        slot.address = text;
        slot.letters = QByteArray(text);
        slot.text = QString::fromUtf8(slot.letters);
    }
    return slot.text;
}

Value::Value(QDate date) {
    if (date.isValid())
        data_ = date;
}

Value::Value(QDateTime moment) {
    if (moment.isValid())
        data_ = std::move(moment);
}

Value Value::ofBytes(QByteArray bytes) {
    Value value;
    value.data_ = std::move(bytes);
    return value;
}

bool Value::isEmpty() const {
    if (isNumeric() || type() == Type::Logical)
        return number().isZero();
    return !isTemporal() && text().trimmed().isEmpty();
}

QString Value::text() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Text:
        return std::get<QString>(data_);
    case Type::Integer:
    case Type::Number:
        return number().toString();
    case Type::Date:
        return dateText(date());
    case Type::DateTime:
        return dateTimeText(dateTime());
    case Type::Logical:
        return yesNo(yes());
    case Type::Bytes:
        return QString::fromLatin1(bytes());
    }
    return {};
}

Decimal Value::number() const {
    switch (type()) {
    case Type::Number:
        return std::get<Decimal>(data_);
    case Type::Integer:
        return std::get<qint64>(data_);
    case Type::Logical:
        return yes() ? 1 : 0;
    case Type::Text:
        return Decimal::parse(std::get<QString>(data_)).value_or(0);
    default:
        return 0;
    }
}

qint64 Value::integer() const {
    return type() == Type::Integer ? std::get<qint64>(data_) : number().toInteger();
}

QDate Value::date() const {
    if (type() == Type::Text)
        return parseDate(text());
    return type() == Type::Date ? std::get<QDate>(data_) : dateTime().date();
}

QDateTime Value::dateTime() const {
    if (type() == Type::DateTime)
        return std::get<QDateTime>(data_);
    return type() == Type::Date || type() == Type::Text ? date().startOfDay() : QDateTime();
}

QByteArray Value::bytes() const {
    return type() == Type::Bytes ? std::get<QByteArray>(data_) : text().toUtf8();
}

bool Value::yes() const {
    if (type() == Type::Logical)
        return std::get<bool>(data_);
    return type() == Type::Text && std::get<QString>(data_).startsWith('S', Qt::CaseInsensitive);
}

bool operator==(const Value& a, const Value& b) {
    if (a.isNumeric() && b.isNumeric())
        return a.number() == b.number();
    if (a.type() != b.type() && a.isTemporal() && b.isTemporal())
        return a.dateTime() == b.dateTime();
    return a.data_ == b.data_;
}

std::weak_ordering compare(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull())
        return b.isNull() <=> a.isNull();
    if (a.isNumeric() && b.isNumeric())
        return a.number() <=> b.number();
    if (a.isTemporal() && b.isTemporal())
        return a.date() != b.date() ? a.date().toJulianDay() <=> b.date().toJulianDay()
                                    : b.dateTime().time().msecsTo(a.dateTime().time()) <=> 0;
    thread_local const QCollator spanish = [] {
        QCollator collator{QLocale(QLocale::Spanish)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    return spanish.compare(a.text(), b.text()) <=> 0;
}

} // namespace nivar
