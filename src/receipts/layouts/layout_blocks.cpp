/*
 * Builds the blocks, facts and columns that several receipt layouts have in common, and the two
 * helpers that combine them. Every function returns a fresh value, so a layout may extend its copy
 * without changing another's. The placeholders are fixed here, and a routine whose layout uses a
 * piece has to prepare the names in it.
 */
#include "receipts/layouts/layout_blocks.h"

namespace nivar::receipt_layout {

using namespace banded;

Block numberedPayments() {
    std::vector<Fact> payments;
    // The first pass gives "{vlcc_detapa1}" beside "{vlcc_mtopa1}", the last the same pair with 5.
    for (const QString number : {"1", "2", "3", "4", "5"})
        payments.push_back({"{vlcc_detapa" + number + "}", "{vlcc_mtopa" + number + "}"});
    return stacked({facts(payments).right(), paragraph("{vlcc_detapacre1}"), paragraph("{vlcc_detapacre2}")});
}

std::vector<Fact> documentFacts() {
    return {{"Fecha", "{vlcc_fecha}"},
            {"Caja", "{vlcc_caja}"},
            {"Cliente", "{vlcc_cliente}"},
            {"Identificación", "{vlcc_idclien}"},
            {"Notas", "{vlcc_notas}"}};
}

std::vector<Fact> documentTotals() {
    return {{"Artículos", "{vpb_totalarticulos}"},
            {"Subtotal", "{vpb_subtotal}"},
            {"Descuento", "{vpb_descuento}"},
            {"Impuestos", "{vpb_impuestos}"},
            {"Total", "{vpb_total}"}};
}

std::vector<Fact> withOwn(std::vector<Fact> shared, const std::vector<Fact>& own) {
    // The shared list must not be empty, as end() - 1 needs a last element. Two own facts put
    // before "Total" keep their order.
    shared.insert(shared.end() - 1, own.begin(), own.end());
    return shared;
}

std::vector<Column> articleColumns(const QString& price) {
    return {column("cdescprodu", "Artículo"), quantity("ncantidad", "Cantidad"), amount(price, "Precio")};
}

Blocks reprintAndCompany() {
    return {paragraph("{vlcc_reimpresion}").bold().centered(), paragraph("{vpbc_nomempresa}").bold().centered()};
}

Blocks reprintAndAssociation() {
    return {paragraph("{vlcc_reimpresion}").bold().centered(), paragraph("{vlcc_nombre1}").bold().centered(),
            paragraph("{vlcc_nombre2}").bold().centered(), paragraph("{vlcc_sigla}").centered(),
            paragraph("C. Jurídica: {vlcc_cedjurid}  Tel. {vlcc_telefono}").centered()};
}

Blocks preparedTotals() {
    return {rule(),
            paragraph("{vpb_totalarticulos}"),
            paragraph("{vpb_subtotal}"),
            facts({{"Descuento", "{vpb_descuento}"}}).right(),
            paragraph("{vpb_impuestos}"),
            paragraph("{vpb_total}").bold()};
}

Blocks warrantyAndSignature(const QString& warranty) {
    return {paragraph(warranty).muted(), gap(6), signatures({"Recibe conforme", "Cédula"})};
}

// The first list is taken by value, so joining a list to itself is sound.
Blocks joined(Blocks first, const Blocks& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

} // namespace nivar::receipt_layout
