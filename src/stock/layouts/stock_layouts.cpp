#include "stock/layouts/stock_layouts.h"

namespace nivar {
namespace {

using namespace banded;

Layout warehouses() {
    return {.names = {"inrebodega"},
            .title = "Bodegas",
            .columns = {column("ccodbodega", "Código"), column("cdesbodega", "Descripción"),
                        column("ccuentacon", "Cuenta del inventario"), column("ccuentagas", "Gastos toma física"),
                        column("ccuentaing", "Ingresos toma física"), column("ccodcentro", "Centro de costo")}};
}

Layout assortment() {
    return {.names = {"inreinvent"},
            .title = "Inventario por bodega",
            .paper = landscape,
            .columns = {column("cnumproduc", "Código"), column("clote", "Lote"), column("cnomproduc", "Nombre"),
                        column("ccateprodu", "Tipo"), column("clocalizac", "Localización"),
                        quantity("nexistenci", "Existencia"), quantity("nmaxexiste", "Máximo"),
                        quantity("nminexiste", "Mínimo")},
            .footer = {rule(), paragraph("Productos: {count}").muted()}};
}

Layout movementTypes() {
    return {.names = {"inretipmov"},
            .title = "Tipos de movimientos de inventario",
            .columns = {column("ccodmovinv", "Código"), column("cdesmovimi", "Descripción"),
                        column("ctipoperad", "Tipo").centered(), column("ccuentacon", "Cuenta contable"),
                        integer("nconmovinv", "Consecutivo")},
            .footer = {rule(), paragraph("E: entrada    S: salida    I: interbodegas").muted()}};
}

} // namespace

std::vector<Layout> stockLayouts() {
    return {warehouses(), assortment(), movementTypes()};
}

} // namespace nivar
