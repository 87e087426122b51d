/*
 * Lays out the breakdown of a cash count as a table that mixes rows of notes and coins with rows
 * of balances. The row's grupo tells the two apart, and the functions below choose from it what
 * each column shows.
 */
#include "forms/layouts/cash_count_layout.h"

#include "core/cash_count.h"

namespace nivar {
namespace {

using namespace banded;

bool isPiece(const Scope& row) {
    return row.number("grupo") == 1;
}

/// The column, on the rows of notes and coins alone.
Source ofPieces(const QString& name) {
    // Balance rows get an empty Value here, not a zero.
    return [name](const Scope& row) { return isPiece(row) ? row[name] : Value(); };
}

bool isWithheld(const Scope& row) {
    // The line "Saldo según arqueo" is kept even when vlcl_mostrarsald is off. The text must match
    // exactly, so another wording in the data would be withheld.
    return !isPiece(row) && !row.yes("vlcl_mostrarsald") && row.text("cdenominac") != "Saldo según arqueo";
}

Value description(const Scope& row) {
    return isWithheld(row) ? Value() : row["cdenominac"];
}

// A piece's amount is worked out, not read: 12 notes of 1000 give 12000 and 7 coins of 50 give
// 350. Other rows bring theirs in montos.
Value lineAmount(const Scope& row) {
    if (isPiece(row))
        return row.number("ncifradeno") * row.number("cantidad");
    return isWithheld(row) ? Value() : row["montos"];
}

Report sampleCount() {
    const Table count({"cdenominac", "ncifradeno", "cantidad"},
                      {{"Billete de 1000", 1000, 12}, {"Moneda de 50", 50, 7}});
    return cashCountReport({count, "001", "Colones", 12400, true, "0001", "CAJERA", "Arqueo de mediodía"});
}

} // namespace

Layout cashCountLayout() {
    return {.names = {"faredesgmo"},
            .title = "Desglose de monedas",
            .header = {facts({{"Caja", "{codcaja}"}, {"Cajero", "{codcajero}"}, {"Moneda", "{ccodmoneda}"}})},
            .columns = {column(description, "Denominación"), amount(ofPieces("ncifradeno"), "Valor"),
                        integer(ofPieces("cantidad"), "Cantidad"), amount(lineAmount, "Monto")},
            .emphasised = std::not_fn(isPiece),
            .total = {},
            .footer = {facts({{"Observaciones", "{vlcc_nota070315}"}}), signatures({"Cajero", "Supervisor"})},
            .sample = sampleCount};
}

} // namespace nivar
