#include "catalog/layouts/catalog_layouts.h"

namespace nivar {
namespace {

using namespace banded;

/// A list of codes and names, with their count at the foot.
Layout codesAndNames(const QString& name, const QString& title, const QString& code, const QString& description,
                     const QString& counted) {
    return {.names = {name},
            .title = title,
            .columns = {column(code, "Código"), column(description, "Descripción")},
            .footer = {rule(), paragraph(counted + ": {count}").muted()}};
}

Layout categoriesWithGeneral() {
    return {.names = {"inrecatprs"},
            .title = "Categorías de productos por categoría general",
            .groups = {{.by = {"ccodigocat"}, .title = "Categoría general {ccodigocat} {cdescripci}"}},
            .columns = {column("ccateprodu", "Código"), column("cdesccateg", "Descripción")},
            .footer = {rule(), paragraph("Categorías: {count}").muted()}};
}

Layout conversions() {
    return {.names = {"inreconvun"},
            .title = "Conversiones entre unidades",
            .columns = {column("cnomunidad", "Unidad mayor = factor  unidad menor")},
            .footer = {rule(), paragraph("Conversiones: {count}").muted()}};
}

Layout products(bool withCabys) {
    std::vector<Column> columns{column("cnumproduc", "Código"),       column("cnomproduc", "Nombre"),
                                column("cdesccateg", "Categoría"),    amount("npreciouni", "Costo"),
                                quantity("nexistenci", "Existencia"), quantity("nminexiste", "Mínimo"),
                                quantity("nmaxexiste", "Máximo"),     column("clocalizac", "Localización")};
    if (withCabys)
        columns.insert(columns.begin() + 1, column("ccodihacie", "CABYS"));
    return {.names = {withCabys ? "inreproduu" : "inreproduc"},
            .title = "Productos",
            .paper = landscape,
            .columns = columns,
            .footer = {rule(), paragraph("Productos: {count}").muted()}};
}

} // namespace

std::vector<Layout> catalogLayouts() {
    return {
        codesAndNames("inreunidad", "Unidades de medida", "cunimedida", "cnomunidad", "Unidades"),
        codesAndNames("inrecatpro", "Categorías de productos", "ccateprodu", "cdesccateg", "Categorías"),
        categoriesWithGeneral(),
        codesAndNames("inretipcli", "Listas de precios", "ccodtipcli", "cnomtipcli", "Listas"),
        conversions(),
        products(false),
        products(true),
    };
}

} // namespace nivar
