#include "catalog/layouts/catalog_layouts.h"

namespace nivar {
namespace {

using namespace banded;

Layout units() {
    return {.names = {"inreunidad"},
            .title = "Unidades de medida",
            .columns = {column("cunimedida", "Código"), column("cnomunidad", "Descripción")},
            .footer = {rule(), paragraph("Unidades: {count}").muted()}};
}

} // namespace

std::vector<Layout> catalogLayouts() {
    return {
        units(),
    };
}

} // namespace nivar
