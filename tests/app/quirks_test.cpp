#include "core/installations.h"
#include "core/session_core.h"

#include "support/scenario.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace nivar {
namespace {

/// The quirks that the sources declare, read from the files themselves.
QMap<QString, QString> declaredInSources() {
    QMap<QString, QString> declared;
    const QRegularExpression declaration(R"(^\s*NIVAR_QUIRK\((\w+))", QRegularExpression::MultilineOption);
    // A set of installations written where it is used has no name to list or switch on.
    const QRegularExpression inlineSet(R"(\bInstallations\s*[{(])");
    for (QDirIterator files("src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = files.next();
        if (path.startsWith("src/core/installations."))
            continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_FALSE(inlineSet.match(text).hasMatch())
            << path.toStdString() << " has a set of installations without a name";
        for (auto found = declaration.globalMatch(text); found.hasNext();) {
            const QString name = found.next().captured(1);
            EXPECT_FALSE(declared.contains(name) && declared[name] != path)
                << name.toStdString() << " is declared in " << declared[name].toStdString() << " and in "
                << path.toStdString();
            declared[name] = path;
        }
    }
    return declared;
}

TEST(Quirks, EveryDeclarationIsListedOnceWithItsFile) {
    const QMap<QString, QString> declared = declaredInSources();
    ASSERT_GT(declared.size(), 400);
    QMap<QString, QString> listed;
    for (const Quirk* quirk : allQuirks())
        listed[QString::fromLatin1(quirk->name)] = declaredIn(*quirk);
    // The program of these tests links every module, so every quirk of the sources is in its list, under its own file.
    EXPECT_EQ(listed, declared);
    // A header's quirk stands once for each file that includes it, but always as the same quirk.
    for (const Quirk* quirk : quirkDeclarations())
        EXPECT_EQ(declaredIn(*quirk), declared.value(QString::fromLatin1(quirk->name))) << quirk->name;
}

TEST(Quirks, AnInstallationListsItsOwnQuirksAndNoOther) {
    const QString listing = quirkListing("0008");
    EXPECT_THAT(listing.toStdString(),
                testing::HasSubstr("percentagesByLine  "
                                   "src/registers/ui/setup/installation_parameters.cpp  0008\n"));
    EXPECT_THAT(listing.toStdString(),
                testing::HasSubstr("mailsOrders  src/registers/ui/setup/installation_parameters.cpp"
                                   "  E048, 0008\n"));
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.section("  ", 2).split(", ").contains("0008")) << line.toStdString();
    EXPECT_EQ(quirkListing("").count('\n'), static_cast<qsizetype>(allQuirks().size()));
    EXPECT_TRUE(quirkListing("X999").isEmpty());
}

class QuirkSwitch : public Scenario {};

TEST_F(QuirkSwitch, TurnsOnOneQuirkAndLeavesTheInstallationsOthers) {
    const Quirk* shared = findQuirk("sharedRegisters");
    const Quirk* grid = findQuirk("typesQuantitiesInGrid");
    ASSERT_TRUE(shared && grid);
    atInstallation("9999");
    EXPECT_FALSE(session.fnc_eselcliente(*shared));
    withQuirk("sharedRegisters");
    EXPECT_TRUE(session.fnc_eselcliente(*shared));
    EXPECT_TRUE(session.startsAs(*shared));
    EXPECT_FALSE(session.fnc_eselcliente(*grid));
    // A whole installation still takes every quirk of its own.
    atInstallation("0033");
    EXPECT_TRUE(session.fnc_eselcliente(*grid));
    EXPECT_THROW(withQuirk("sharedRegister"), std::logic_error);
}

} // namespace
} // namespace nivar
