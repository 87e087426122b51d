/*
 * Drives two entry objects directly on a Row, with no form between them. The fixture stores the
 * document header first, then a test builds a row with the columns its entry works on, calls
 * startNew, changes a column and calls the method that answers to that change. The entry writes
 * its results into the same row, so a later step starts from what the earlier ones left there and
 * the steps cannot be reordered freely.
 */
#include "core/session_core.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/documents/sub_form_entries.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The rules of the charges and the other suppliers' invoices of a typed document 5001 of supplier 0001.
class SubFormRules : public Scenario {
protected:
    const QString key = purchaseDocumentKey("5001", "0001");
    const HostDocument document{.cllavedocu = key, .cnumdocume = "5001", .ccodprovee = "0001", .cstatdocum = "D"};

    void SetUp() override {
        // Three columns are given by hand; the insert takes its columns from the row after
        // prepareNewPurchaseDocument has worked on it, so the call must come first.
        Row header({{"cnumdocume", "5001"}, {"ccodprovee", "0001"}, {"ccodmoneda", "001"}});
        prepareNewPurchaseDocument(session, header);
        db.insert("cpdocument", header.values());
    }
    // Gives the row its columns before an entry sees them: texts start empty and numbers at 0, so
    // a later non-empty value was put there by the entry or by the test.
    static Row blank(std::initializer_list<const char*> texts, std::initializer_list<const char*> numbers) {
        Row values;
        for (const char* column : texts)
            values.set(column, "");
        for (const char* column : numbers)
            values.set(column, 0);
        return values;
    }
};

TEST_F(SubFormRules, AChargeOfAnExpenseTakesTheCentresTypeAndAccountAndAFixedKindItsAmount) {
    DocumentChargesEntry charges(session, document);
    Row values =
        blank({"ccodicargo", "ctipodistr", "ccodcentro", "cconcgasto", "ccuentacon", "cdescuenta"}, {"nmontocarg"});
    charges.startNew(values);
    EXPECT_EQ(values.text("ctipodistr"), "G");
    EXPECT_EQ(values.text("ccodicargo"), charges.kinds().front().text("ccodicargo"));
    EXPECT_EQ(values.text("ccodcentro"), "0001");
    EXPECT_EQ(values.text("cconcgasto"), "0001");
    EXPECT_EQ(values.text("ccuentacon"), "6-01-01-001");
    EXPECT_FALSE(values.text("cdescuenta").isEmpty());
    EXPECT_TRUE(charges.takeExpenseTypes());

    // Kind 0003 has a fixed amount, so choosing it writes 15000 and amountTyped is false; kind
    // 0001 leaves the amount to the user.
    values.set("ccodicargo", "0003");
    charges.chooseCharge(values);
    EXPECT_EQ(values.number("nmontocarg"), 15000);
    EXPECT_FALSE(charges.amountTyped(values));
    values.set("ccodicargo", "0001");
    EXPECT_TRUE(charges.amountTyped(values));

    // Another distribution keeps no centre, type or account.
    values.set("ctipodistr", "M");
    charges.chooseDistribution(values);
    // The centre is cleared to one blank, while the other three columns become empty strings.
    EXPECT_EQ(values.text("ccodcentro"), " ");
    for (const char* column : {"cconcgasto", "ccuentacon", "cdescuenta"})
        EXPECT_EQ(values.text(column), "") << column;
}

TEST_F(SubFormRules, AnInvoiceOfAnotherSupplierTakesItsDaysAndWhatItsTicksDecide) {
    OtherInvoicesEntry invoices(session, document);
    Row values = blank({"ccodprovee", "ccompania", "ccodmoneda", "cafectacos", "cpagaimpue", "cpartidaar", "lblnota"},
                       {"ntipocambi", "nmontotota", "nmtoimpues", "ntotaldias", "nfrecupago"});
    // The currency is set before startNew, which then gives the local currency its exchange rate
    // of 1.
    values.set("ccodmoneda", invoices.localCurrency());
    invoices.startNew(values);
    EXPECT_EQ(values.number("ntipocambi"), 1);
    EXPECT_EQ(values.text("lblnota"), OtherInvoicesEntry::note(false));

    // The typed code is padded to four digits before the search, so 3 finds 0003; 999 finds
    // nobody, and both code and name are emptied.
    values.set("ccodprovee", "3");
    invoices.enterSupplier(values, true, std::nullopt);
    EXPECT_EQ(values.text("ccodprovee"), "0003");
    EXPECT_EQ(values.text("ccompania"), "Importadora Hogar Feliz S.A.");
    values.set("ccodprovee", "999");
    invoices.enterSupplier(values, true, std::nullopt);
    EXPECT_EQ(values.text("ccodprovee"), "");
    EXPECT_EQ(values.text("ccompania"), "");

    values.set("cafectacos", "S");
    values.set("nmtoimpues", 5);
    invoices.tickCost(values);
    EXPECT_EQ(values.text("cpagaimpue"), "N");
    EXPECT_EQ(values.number("nmtoimpues"), 0);
    EXPECT_EQ(values.text("lblnota"), OtherInvoicesEntry::note(true));

    // Paying the tax to the supplier is in the local currency, and affects no cost.
    values.set("cpagaimpue", "S");
    // A foreign currency and an amount of 200 are put in first so that their reset by tickTax can
    // be seen; cafectacos is still S from the step above.
    values.set("ccodmoneda", "002");
    values.set("nmontotota", 200);
    invoices.tickTax(values);
    EXPECT_EQ(values.text("cafectacos"), "N");
    EXPECT_EQ(values.text("ccodmoneda"), invoices.localCurrency());
    EXPECT_EQ(values.number("nmontotota"), 0);
    EXPECT_EQ(values.number("ntipocambi"), 1);
}

} // namespace
} // namespace nivar
