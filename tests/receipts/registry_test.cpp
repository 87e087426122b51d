#include "receipts/registry.h"
#include "support/scenario.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace nivar {
namespace {

using receipt::ReceiptRoutine;
using receipt::receiptRoutines;
using testing::UnorderedElementsAreArray;

/// The text of every file under the folder whose name ends as one of the suffixes, by path from the checkout.
std::map<QString, QString> sources(const QString& folder, const QStringList& suffixes) {
    std::map<QString, QString> files;
    QDirIterator each(folder, QDir::Files, QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString path = each.next();
        if (std::ranges::none_of(suffixes, [&](const QString& suffix) { return path.endsWith(suffix); }))
            continue;
        QFile file(path);
        if (file.open(QFile::ReadOnly))
            files[path] = QString::fromUtf8(file.readAll());
    }
    return files;
}

/// Every match of the pattern's first group in the texts.
QSet<QString> matches(const std::map<QString, QString>& texts, const QString& pattern) {
    const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
    QSet<QString> found;
    for (const auto& [path, text] : texts)
        for (const QRegularExpressionMatch& match : expression.globalMatch(text))
            found.insert(match.captured(1));
    return found;
}

QString fileOf(const ReceiptRoutine& routine) {
    const QString file = QString::fromLatin1(routine.file);
    return file.mid(std::max<qsizetype>(0, file.lastIndexOf("src/")));
}

TEST(ReceiptRegistry, NamesAreUniqueWhateverTheirCase) {
    std::map<QString, QString> seen;
    for (const ReceiptRoutine* routine : receiptRoutines()) {
        const QString name = QString::fromLatin1(routine->name).toUpper();
        EXPECT_FALSE(name.trimmed().isEmpty()) << fileOf(*routine).toStdString();
        const auto [first, inserted] = seen.emplace(name, fileOf(*routine));
        EXPECT_TRUE(inserted) << name.toStdString() << " is registered in " << first->second.toStdString() << " and in "
                              << fileOf(*routine).toStdString();
    }
}

// The linker leaves out a file of a static library that nothing calls: every registration that the sources write
// must be in the program, and no other.
TEST(ReceiptRegistry, EveryRegistrationOfTheSourcesIsLinkedIn) {
    QStringList written;
    const QRegularExpression registration(R"re(^\s*NIVAR_RECEIPT\("([^"]*)")re", QRegularExpression::MultilineOption);
    for (const auto& [path, text] : sources("src", {".cpp", ".h"}))
        for (const QRegularExpressionMatch& match : registration.globalMatch(text))
            written << path + ": " + match.captured(1);
    QStringList linked;
    for (const ReceiptRoutine* routine : receiptRoutines())
        linked << fileOf(*routine) + ": " + QString::fromLatin1(routine->name);
    EXPECT_GT(written.size(), 40);
    EXPECT_THAT(linked, UnorderedElementsAreArray(written));
}

// Each routine is printed by some test, named by a print format of the sample or called by name from the program,
// so that a misspelt registration shows; and each name that the program calls is registered.
TEST(ReceiptRegistry, EveryRoutineIsNamedWhereItIsUsedAndEveryNameUsedResolves) {
    std::map<QString, QString> callers = sources("src", {".cpp"});
    std::erase_if(callers, [](const auto& file) { return file.first.startsWith("src/receipts/"); });
    const QSet<QString> called = matches(callers, R"re((?:runReceipt\([^,()]+,|receiptRoutineExists\()\s*"([^"]+)")re");
    EXPECT_THAT(called, Contains(QString("PROC_ABRIRCAJA")));
    for (const QString& name : called)
        EXPECT_TRUE(receiptRoutineExists(name)) << name.toStdString();

    std::map<QString, QString> tests = sources("tests", {".cpp"});
    tests.erase("tests/receipts/registry_test.cpp");
    const QSet<QString> quoted = matches(tests, R"re(["']([A-Za-z][A-Za-z0-9_]{3,})["'])re") +
                                 matches(sources("schema/sample", {".sql"}), R"re('([A-Za-z][A-Za-z0-9_]{3,})')re") +
                                 called;
    QSet<QString> named;
    for (const QString& name : quoted)
        named.insert(name.toUpper());
    for (const ReceiptRoutine* routine : receiptRoutines())
        EXPECT_TRUE(named.contains(QString::fromLatin1(routine->name).toUpper()))
            << routine->name << " of " << fileOf(*routine).toStdString() << " is named nowhere";
}

class SampleFormats : public Scenario {};

TEST_F(SampleFormats, NameRegisteredRoutines) {
    givenScript("schema/sample/restaurant_bills.sql");
    const QStringList named =
        rows("select distinct trim(ccomproban) from faencimpre where trim(ccomproban) <> '' order by 1");
    EXPECT_THAT(named, Contains(QString("SODAREMOTO")));
    for (const QString& routine : named)
        EXPECT_TRUE(receiptRoutineExists(routine)) << routine.toStdString();
}

} // namespace
} // namespace nivar
