#include "posting_scenario.h"

namespace nivar {
namespace {

using PostingInvoice = PostingScenario;

TEST_F(PostingInvoice, ACashSaleWritesItsInvoiceStockEntryAndMoney) {
    sell(5, 2);  // 2 × 400.00, no tax, at a cost of 320.00
    sell(17, 1); // 1,400.00 and 13%, at a cost of 1,120.00
    pay("01", 5000);
    const PostedInvoice posted = save();

    EXPECT_EQ(posted.cnumdocume, "000000000000001");
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    EXPECT_THAT(rows("select cnumdocume, ctipdocume, nmontotota, ctipasient, cnumasient from fadocument"),
                ElementsAre("000000000000001|CO|2382|FAC|0000000001"));
    EXPECT_THAT(rows("select norden, cnumproduc, ncantidad, npreciotot from fadetadocu order by norden"),
                ElementsAre("1|" + product(5) + "|2|800", "2|" + product(17) + "|1|1582"));
    EXPECT_THAT(rows("select cllavedocu, ctipodocum, ncantidad, nexistante, nexistdesp from inmovinven "
                     "where ctipodocum = 'VE' order by cnumproduc"),
                ElementsAre("VE000000000000001|VE|2|100|98", "VE000000000000001|VE|1|100|99"));
    EXPECT_EQ(value("select cdocusalid from inproducto where cnumproduc = :p", {{"p", product(5)}}).text(),
              "000000000000001");
    EXPECT_THAT(entryLines(), ElementsAre("5-01-01-001|DB|640|Costo de Mercaderia " + draft.lines[0].cdescprodu,
                                          "1-01-04-001|CR|640|Inventarios " + draft.lines[0].cdescprodu,
                                          "4-01-01-001|CR|800|Ventas de " + draft.lines[0].cdescprodu,
                                          "5-01-01-001|DB|1120|Costo de Mercaderia " + draft.lines[1].cdescprodu,
                                          "1-01-04-001|CR|1120|Inventarios " + draft.lines[1].cdescprodu,
                                          "4-01-01-001|CR|1400|Ventas de " + draft.lines[1].cdescprodu,
                                          "2-01-02-001|CR|182|Impuesto de ventas sobre " + draft.lines[1].cdescprodu,
                                          "1-01-01-001|DB|5000|Efectivo. Factura No. 1",
                                          "1-01-01-001|CR|2618|Vuelto Efectivo. Factura No. 1"));
    EXPECT_THAT(rows("select ccodformpa, nmontoreci, nmontoapli, cestadoact from fapagodocu"),
                ElementsAre("01|5000|2382|N"));
    EXPECT_THAT(rows("select nsaldoefec, nsaldodocu from fasaldocaj where ccodigocaj = '0001' and ccodmoneda = '001'"),
                ElementsAre("2382|0"));
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
