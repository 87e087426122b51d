/*
 * Checks the values and rows that the COMPROBANTEREMOT3 routine hands to its layout, which is sent
 * as a report and not as text. The fixture names the layout in format '0002' and turns the first
 * line of the cash sale into a mixture of packages and loose units. The tests print and then read
 * the captured report, either its rows through rowsOf() or its single values by name.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

class PackagesReceipt : public ReceiptScenario {
protected:
    // Joins five columns of each row into one text, so that a whole table can be compared in order
    // and a mismatch shows the complete row.
    static QStringList rowsOf(const Table& rows) {
        QStringList texts;
        for (const Row& row : rows)
            texts += QStringList{row.text("cdescprodu"), row.number("ncantidad").toString(),
                                 row.number("npreciouni").toString(), row.number("nmtoimpues").toString(),
                                 row.number("nmontodesc").toString()}
                         .join('|');
        return texts;
    }

    void SetUp() override {
        ReceiptScenario::SetUp();
        session.devices->layouts.add(receiptLayouts());
        session.values().vpbc_impresora = "Recibos";
        given("update faencimpre set creporte = 'REMOTE9' where cconsforma = '0002'");
        // Three packages at 120 and four loose units at 10.5, with a discount of 2 on the line as
        // a whole.
        given("update fadetadocu set ncanunipaq = 3, ncanunisue = 4, npreciouni = 120, nprecioxun = 10.5,"
              " nmontodesc = 2 where nconsdocum = 9001 and norden = 1");
        given("update fadocument set dfechacrea = '2026-12-28 09:05:00', cnumdocume = '000000000012345'"
              " where nconsdocum = 9001");
    }
};

TEST_F(PackagesReceipt, ALineOfPackagesAndLooseUnitsIsTwoRows) {
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOT3", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.reports.size(), 1u);
    const CapturedOutput::Printed& receipt = output.reports[0];
    // Tax and discount belong to the line, so only the package row carries the 130 and the 2; the
    // row of loose units has zeros, or both would be counted twice.
    EXPECT_THAT(rowsOf(receipt.rows()), ElementsAre("Arroz blanco 2 kg premium (Paq.) *|3|120|130|2",
                                                    "Arroz blanco 2 kg premium (Uni.) *|4|10.5|0|0",
                                                    "Frijoles *|1|500|65|0", "Pan|1.5|2000|0|0"));
    // The loose units count as articles beside the packages: 3 + 4 + 1 + 1.5 = 9.5.
    EXPECT_EQ(receipt.values().text("vpb_totalarticulos"), "9.5000");
    // 3 x 120 + 4 x 10.5 + 1 x 500 + 1.5 x 2000 = 3,902, before the discount of 2 and the taxes.
    EXPECT_EQ(receipt.values().text("vpb_subtotal"), "3,902.00");
    // Printed without the zeros that fill the stored number up to fifteen digits.
    EXPECT_EQ(receipt.values().text("vlcc_factura"), "12345");
    EXPECT_EQ(receipt.values().text("vlcc_fecha"), "28/12/2026 09:05 AM");
    EXPECT_EQ(receipt.values().text("vlcc_detapa1"), "Efectivo");
    EXPECT_EQ(receipt.values().text("vlcc_operacion1"), "");
    photograph(receipt.document);
}

TEST_F(PackagesReceipt, TextsTypedWithTheirAccentsApartAreCutAsTheSameTextsComposed) {
    // Accents at odd and even places, so that a cut by code units parts one from its letter or keeps fewer letters.
    const QString description = "CAFÉ MOLIDO ÉXTRA ÑANDÚ ÉÉÉÉÉÉ GRANO";
    const QString legalId = "3-101-ÉÑ-ÁÉÍÓÚ-ÉÉ-9";
    const QString legend = "Autorización de la Dirección Géneral de Tributación número ÉÉÉÉÉ, según la resolución "
                           "publicada en La Gaceta oficial";
    // Splits each accented letter into the letter and a combining mark, two code units in place of
    // one.
    const auto apart = [](const QString& text) { return text.normalized(QString::NormalizationForm_D); };
    given("update fadetadocu set cdescprodu = :name where nconsdocum = 9001 and norden = 2",
          {{"name", apart(description)}});
    given("update gecompania set ccedjurid = :id", {{"id", apart(legalId)}});
    given("update facajas set cdescautor = :legend", {{"legend", apart(legend)}});
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOT3", callFor(cashSale)));
    ASSERT_EQ(output.reports.size(), 1u);
    const CapturedOutput::Printed& receipt = output.reports[0];
    // Row 2 holds the second line of the invoice, because the first takes rows 0 and 1. Cut at 25
    // code units, the split text would stop after "ÑAND", which is only 22 characters.
    EXPECT_EQ(receipt.rows()[2].text("cdescprodu"), description.left(25) + " *");
    EXPECT_EQ(receipt.values().text("vlcc_cedjurid"), legalId.left(18));
    // The legend fills two values of 40 characters each, so the second starts at the 41st. Both
    // are trimmed, as a cut may fall beside a blank.
    EXPECT_EQ(receipt.values().text("vlcc_autoriz1"), legend.left(40).trimmed());
    EXPECT_EQ(receipt.values().text("vlcc_autoriz2"), legend.mid(40, 40).trimmed());
}

TEST_F(PackagesReceipt, CreditOperationsFillInOrderAndOtherLayoutsPrintNothing) {
    given("insert into crprestamo (cnumoperac, ncuotapres, nnumcuotas, nsaldocred) values ('P-2', 1000, 12, 11000)");
    // Turns the cash part of the loan sale into credit, so that the invoice has two credit
    // payments and both numbered operations are filled.
    given("update fapagodocu set ccodformpa = '99', cdocumento = 'P-2' where nconsdocum = 9002 and ccodformpa = '01'");
    ReceiptCall reprint = callFor(loanSale);
    reprint.tbreimpresion = true;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOT3", reprint));
    ASSERT_EQ(output.reports.size(), 1u);
    const Row& values = output.reports[0].values();
    EXPECT_EQ(values.text("vlcc_operacion1"), "P-2");
    EXPECT_EQ(values.text("vlcc_operacion2"), "P-2026-77");
    EXPECT_EQ(values.text("vlcc_saldo1"), "11,000.00");
    EXPECT_EQ(values.text("vlcc_plazo1"), "12");
    EXPECT_EQ(values.text("vlcc_detapacre1"), "  P-2026-77 Cuota 12,500.00");
    EXPECT_EQ(values.text("vlcc_piereimp"), "**Reimpresión**");

    // The layout's name is matched with its capitals. Written in small letters it gives neither a
    // report nor a message, and the routine still answers true; the one report counted is that of
    // the first call.
    given("update faencimpre set creporte = 'remote9' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOT3", reprint));
    EXPECT_EQ(output.reports.size(), 1u);
    EXPECT_THAT(user.told(), IsEmpty());
}

} // namespace
} // namespace nivar
