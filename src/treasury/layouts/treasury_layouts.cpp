#include "treasury/layouts/treasury_layouts.h"

namespace nivar {
namespace {

using namespace banded;

Layout cashMovementVoucher() {
    return {.names = {"faremovcaj"},
            .title = "Comprobante de {vlcc_ctipcompro}",
            .paper = halfSheet,
            .header = {facts({{"Caja", "{ccodigocaj} {cnombrecaj}"},
                              {"Comprobante", "{vlcc_cnumdeposi}"},
                              {"Fecha", "{vlcd_fechamovi}"},
                              {"Cuenta contable", "{vlcc_ccuentacon}"},
                              {"Estado", "{vlcc_estadocom}"},
                              {"Registrado por", "{vlcc_usuario}"},
                              {"Observaciones", "{vlcc_cobservaci}"}}),
                       totals({{"Saldo anterior", "{vlcn_nsaldoefec}"},
                               {"Movimiento ({vlcc_ctipomovim})", "{vlcn_nmontotran}"},
                               {"Saldo actual de la caja", "{nsaldoefec}"}})},
            .total = {},
            .footer = {gap(12), signatures({"Cajero", "Recibido por"})}};
}

Layout depositVoucher() {
    return {.names = {"faredepos0"},
            .title = "Depósito de documentos No. {cnumdeposi}",
            .header = {facts({{"Caja", "{ccodigocaj} {cnombrecaj}"},
                              {"Cajero", "{cnomusuari}"},
                              {"Moneda", "{cdescmoned}"},
                              {"Fecha", "{dfechacrea}"},
                              {"Asiento contable", "{ctipasient} {cnumasient}"}})},
            .columns = {column("cdetformpa", "Forma de pago"), column("cdocumento", "Documento"),
                        column("cnombbanca", "Institución emisora"), column("cnumdocume", "Factura"),
                        amount("nmontoreci", "Monto").total()},
            .total = "Total del depósito",
            .footer = {gap(12), signatures({"Cajero", "Recibido por"})}};
}

Layout applicationVoucher() {
    return {.names = {"faredepos1"},
            .title = "Depósito en bancos No. {deposito}",
            .header = {facts({{"Banco", "{cnombbanca}"}, {"Cuenta bancaria", "{cctabancar}"}})},
            .groups = {{.by = {"cnumdeposi"}, .title = "Depósito en tránsito {cnumdeposi}", .total = "Total"}},
            .columns = {column("cdetformpa", "Tipo de documento"), column("cdocumento", "Documento"),
                        column("cnumrecibo", "Referencia"), column("ccuentacon", "Cuenta contable"),
                        amount("nmontomovi", "Monto").total()},
            .total = "Total del depósito"};
}

/// A day's closing: what the sample shows.
Report closingSample() {
    Table lines({"cdescripci", "nmonto", "nmonto1", "grupo", "cgrupo"});
    const auto line = [&](const QString& text, int amount, int group, const QString& title) {
        lines.add({text, amount, group >= 2 ? amount : 0, group, title});
    };
    line("Caja :Caja principal", 0, 0, "");
    line("Fecha de cierre: 28/12/2026 05:30:00 PM", 0, 0, "");
    line("Cajero: ADMIN", 0, 0, "");
    line("Monto Efectivo al Cierre", 200, 1, "");
    line("Monto Documentos al Cierre", 0, 1, "");
    line("\tSaldo Inicial", 0, 2, "Entradas");
    line("\tIngresos Extraordinarios", 500, 2, "Entradas");
    line("    Efectivo", 12000, 2, "Entradas");
    line("    Cheque", 5000, 2, "Entradas");
    line("    Tarjeta de débito", 3000, 2, "Entradas");
    line("\tVuelto en Efectivo", -2000, 3, "Salidas");
    line("\tDepósitos en Cuenta Contable", -300, 3, "Salidas");
    line("\tDepósitos", -18000, 3, "Salidas");
    return {.rows = lines};
}

/// The lines of a closing's summary: headings, balances, and the money in and out by group. The net of the money
/// in and out is what the register held at the closing. Headings have no amount, balances no net; every other amount
/// shows, a zero too, as a closing is read line by line.
Layout closingSummary() {
    const auto from = [](int group) {
        return [group](const QString& column) {
            return [group, column](const Scope& row) {
                return row.number("grupo") >= group ? Value(row.number(column)) : Value();
            };
        };
    };
    const Text groupTitle = [](const Scope& rows) {
        return Value(rows.number("grupo") == 1 ? QString("Saldos al cierre") : rows.text("cgrupo"));
    };
    return {.names = {"fareciecaj", "farecieca2"},
            .title = "Cierre de caja",
            .groups = {{.by = {"grupo"}, .title = groupTitle}},
            .columns = {column([](const Scope& row) { return Value(row.text("cdescripci")); }, "Descripción"),
                        amount(from(1)("nmonto"), "Monto"), amount(from(2)("nmonto1"), "Neto").total()},
            .total = "Saldo al cierre según los movimientos",
            .sample = closingSample};
}

Layout compactClosingSummary() {
    return {.names = {"farecieca1"},
            .title = "Cierre de caja {lcnombrecaja}",
            .header = {facts({{"", "{lcdesccajero}"}, {"", "{lcdescmoneda}"}, {"", "{lcfechacierre}"}}),
                       totals({{"Saldo inicial", "{lnsaldoinicial}"}})},
            .groups = {{.by = {"grupo"}, .title = "{cgrupo}", .total = "Total"}},
            .columns = {column("cdescripci", "Descripción"), amount("nmonto", "Monto").total()},
            .total = "Neto del periodo"};
}

Layout consignmentSales() {
    return {.names = {"farevencon"},
            .title = "Ventas por consignación",
            .paper = landscape,
            .header = {paragraph("{vpbc_detcompra1}"), paragraph("{vpbc_detcompra2}")},
            .groups = {{.by = {"ccodprovee"}, .title = "Proveedor {ccodprovee} {ccompania}", .total = "Total"}},
            .columns = {column("cnumdocume", "Factura"), date("dfechacrea", "Fecha"), column("cnombrecaj", "Caja"),
                        column("cnumproduc", "Producto"), column("cnomproduc", "Descripción"),
                        column("cnombcorto", "Unidad"), quantity("ncantidad", "Cantidad").total(),
                        amount("npreciouni", "Precio"), amount("nmontodesc", "Descuento").total(),
                        amount("nmtoimpues", "Impuesto").total(), amount("npreciotot", "Total").total()}};
}

Layout consignmentByProduct() {
    return {.names = {"farevenco1"},
            .title = "Ventas por consignación, resumidas por producto",
            .header = {paragraph("{vpbc_detcompra1}"), paragraph("{vpbc_detcompra2}")},
            .groups = {{.by = {"ccodprovee"}, .title = "Proveedor {ccodprovee} {ccompania}", .total = "Total"}},
            .columns = {column("cnumproduc", "Producto"), column("cnomproduc", "Descripción"),
                        column("cnombcorto", "Unidad"), quantity("ncantidad", "Cantidad").total(),
                        amount("nmontodesc", "Descuento").total(), amount("nmtoimpues", "Impuesto").total(),
                        amount("npreciotot", "Total").total()}};
}

/// A payment's amount, or on a row of the period's totals by payment form that total.
Source periodTotalOr(const QString& amount, const QString& total) {
    return [amount, total](const Scope& row) { return Value(row.number(row.yes("vlcl_resumenpa") ? total : amount)); };
}

/// Every payment of the period by register, then the period's totals by payment form.
Layout paymentsInDetail() {
    return {.names = {"farepagos1"},
            .title = "Pagos de ventas",
            .paper = landscape,
            .header = {paragraph("{vlcc_detfiltro}")},
            .groups = {{.by = {"ccodigocaj"}, .title = "{cnombrecaj}"}},
            .columns = {date("dfechacrea", "Fecha"), column("cnumdocume", "Factura"), column("cnombrecli", "Cliente"),
                        column("cdetacorto", "Forma de pago"), column("cdocumento", "Documento"),
                        column("cnombbanca", "Institución emisora"),
                        amount(periodTotalOr("nmontoreci", "tonmontoreci"), "Recibido"),
                        amount(periodTotalOr("nmontoapli", "tonmontoapli"), "Aplicado")},
            .emphasised = [](const Scope& row) { return row.yes("vlcl_resumenpa"); },
            .total = {}};
}

Layout paymentsOf0008() {
    return {.names = {"farepagos4"},
            .title = "Pagos de ventas",
            .paper = landscape,
            .header = {paragraph("{vlcc_detfiltro}")},
            .groups = {{.by = {"cnombrecaj"}, .title = "{cnombrecaj}", .total = "Total de la caja"}},
            .columns = {date("dfechacrea", "Fecha"), column("cnumdocume", "Factura"), column("cnombrecli", "Cliente"),
                        column("cdetacorto", "Forma de pago"), column("cdocumento", "Documento"),
                        amount("nmontoreci", "Recibido").total(), amount("nmontoapli", "Aplicado").total()},
            .total = "Total del periodo"};
}

Layout paymentsByRegister() {
    return {.names = {"farepagos2"},
            .title = "Pagos de ventas por caja y forma de pago",
            .header = {paragraph("{vlcc_detfiltro}")},
            .groups = {{.by = {"cnombrecaj"}, .title = "{cnombrecaj}", .total = "Total de la caja"}},
            .columns = {column("cdetacorto", "Forma de pago"), amount("nmontoreci", "Recibido").total(),
                        amount("nmontoapli", "Aplicado").total()},
            .total = "Total percibido"};
}

Layout paymentsByForm() {
    return {.names = {"farepagos3"},
            .title = "Pagos de ventas por forma de pago",
            .header = {paragraph("{vlcc_detfiltro}")},
            .columns = {column("cdetacorto", "Forma de pago"), amount("nmontoreci", "Recibido").total(),
                        amount("nmontoapli", "Aplicado").total()},
            .total = "Total del periodo"};
}

} // namespace

std::vector<Layout> treasuryLayouts() {
    return {
        cashMovementVoucher(),   depositVoucher(),     applicationVoucher(),   closingSummary(),
        compactClosingSummary(), consignmentSales(),   consignmentByProduct(), paymentsInDetail(),
        paymentsOf0008(),        paymentsByRegister(), paymentsByForm(),
    };
}

} // namespace nivar
