// The sample company as ./run makes it: the restaurant's bills and the shop's sale charged to a supplier, written by
// the program that the sample's build runs.

#include "support/books.h"
#include "support/scenario.h"

#include <QCoreApplication>
#include <QProcess>

namespace nivar {
namespace {

using SampleCompany = Scenario;

TEST_F(SampleCompany, HoldsASaleChargedToASupplierFromWhichTicketsAreAuthorised) {
    givenScript("schema/sample/restaurant_bills.sql");
    const DataSource& source = company.source();
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + "/nivar-sample-bills",
                  {"--database", source.database, "--dsn", source.dsn, "--user", source.userdsn, "--void", "yes"});
    ASSERT_TRUE(program.waitForFinished(120'000));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    // Not voided, charged to supplier 0001, and without an authorisation yet: the form's list of invoices offers it.
    EXPECT_THAT(rows("select d.cnumdocume, d.cstatdocum, p.ccodformpa, p.ccodigolin, p.nmontoapli from fadocument d "
                     "join fapagodocu p on p.nconsdocum = d.nconsdocum"),
                ElementsAre("000000000000001|N|05|0001|1000"));
    EXPECT_EQ(value("select count(*) from faencautor"), 0);
    // One right: one stock-managed unit, out of the shop's stock, and the supplier owes what the customer bought.
    EXPECT_EQ(value("select sum(ncantidad) from fadetadocu l join inproducto p on p.cnumproduc = l.cnumproduc "
                    "where p.cmaneexist = 'S'"),
              1);
    EXPECT_THAT(rows("select cnumproduc, ncantidad from inmovinven where ctipodocum = 'VE' and ccodbodega = '0001'"),
                ElementsAre("007441000000001|1"));
    EXPECT_THAT(rows("select ccodprovee, nsaldodocu from cpdocument"), ElementsAre("0001|-1000"));
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
