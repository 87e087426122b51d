/*
 * Checks how an invoice is read back from the three sets of tables that can hold a copy of it:
 * open period, history and the copy kept before a void. savedIn writes invoice 7001 into the set a
 * test names, and loadSavedInvoice then finds it by nconsdocum. Without a source it finds copies
 * of the open period and of history; a given source narrows the search.
 */
#include "sales/saved_invoice.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class SavedInvoices : public Scenario {
protected:
    /// The header, two lines and a payment of invoice 7001 in the tables of one kind of copy.
    void savedIn(const QString& header, const QString& lines, const QString& payments) {
        given("insert into " + header +
              " (nconsdocum, cnumdocume, cnombrecli) values (7001, '000000000000042', 'Ana')");
        given("insert into " + lines +
                  " (nconsdocum, norden, cnumproduc, cunimedida) values (7001, 2, 'B', 'ZZZZ'), (7001, 1, 'A', :unit)",
              {{"unit", value("select cunimedida from inunidades where cnombcorto <> '' order by cunimedida")}});
        if (!payments.isEmpty())
            given("insert into " + payments + " (nconsdocum, ccodformpa, nmontoapli) values (7001, '01', 1500)");
    }

    std::vector<QString> productsOf(const SavedInvoice& invoice) {
        std::vector<QString> products;
        for (const Row& line : invoice.lines)
            products.push_back(line.text("cnumproduc"));
        return products;
    }
};

TEST_F(SavedInvoices, TheOpenPeriodIsReadFirstWithLinesInOrderAndTheirUnits) {
    savedIn("fadocument", "fadetadocu", "fapagodocu");
    const std::optional<SavedInvoice> invoice = loadSavedInvoice(session, 7001);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->source, InvoiceSource::Current);
    EXPECT_EQ(invoice->header.text("cnombrecli"), "Ana");
    EXPECT_THAT(productsOf(*invoice), ElementsAre("A", "B"));
    EXPECT_FALSE(invoice->lines[0].text("cnombcorto").isEmpty());
    // A line whose unit is unknown is still returned, with a null short name.
    EXPECT_TRUE(invoice->lines[1]["cnombcorto"].isNull());
    ASSERT_EQ(invoice->payments.size(), 1);
    EXPECT_EQ(invoice->payments[0].number("nmontoapli"), Decimal(1500));
    EXPECT_FALSE(invoice->payments[0].text("cdetacorto").isEmpty());
    EXPECT_TRUE(invoice->payments[0]["ncuotapres"].isNull());
}

TEST_F(SavedInvoices, AClosedInvoiceIsFoundInHistoryUnlessOnlyTheOpenPeriodIsAsked) {
    savedIn("fahdocumen", "fahdetadoc", "fahpagodoc");
    const std::optional<SavedInvoice> invoice = loadSavedInvoice(session, 7001);
    ASSERT_TRUE(invoice);
    EXPECT_TRUE(invoice->fromHistory());
    EXPECT_THAT(productsOf(*invoice), ElementsAre("A", "B"));
    // Asking for the open period alone must not fall through to the copy in history.
    EXPECT_FALSE(loadSavedInvoice(session, 7001, InvoiceSource::Current));
    EXPECT_FALSE(loadSavedInvoice(session, 7002));
}

TEST_F(SavedInvoices, AVoidsCopyWithoutPaymentsTakesThemFromTheInvoice) {
    savedIn("fadocumori", "fadetadori", "");
    // The payment exists only in the history table, under the same nconsdocum, and the result
    // still reports BeforeVoid as its source.
    given("insert into fahpagodoc (nconsdocum, ccodformpa, nmontoapli) values (7001, '01', 900)");
    const std::optional<SavedInvoice> invoice = loadSavedInvoice(session, 7001, InvoiceSource::BeforeVoid);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->source, InvoiceSource::BeforeVoid);
    ASSERT_EQ(invoice->payments.size(), 1);
    EXPECT_EQ(invoice->payments[0].number("nmontoapli"), Decimal(900));
}

TEST_F(SavedInvoices, ALoanPaymentCarriesItsTerms) {
    savedIn("fadocument", "fadetadocu", "");
    given("insert into crprestamo (cnumoperac, ncuotapres, nnumcuotas) values ('P-77', 2500.50, 12)");
    // cdocumento holds the loan's cnumoperac, and that match brings in the instalment and the
    // number of instalments; an ordinary payment has a null ncuotapres.
    given("insert into fapagodocu (nconsdocum, ccodformpa, cdocumento) values (7001, '99', 'P-77')");
    const std::optional<SavedInvoice> invoice = loadSavedInvoice(session, 7001);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->payments[0].number("ncuotapres"), 2500.50_d);
    EXPECT_EQ(invoice->payments[0].integer("nnumcuotas"), 12);
}

} // namespace
} // namespace nivar
