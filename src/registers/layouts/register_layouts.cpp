#include "registers/layouts/register_layouts.h"

namespace nivar {
namespace {

using namespace banded;

Layout subsidyTypes() {
    return {.names = {"faresubven"},
            .title = "Tipos de subvención",
            .columns = {column("ccodsubven", "Código"), column("cdessubven", "Descripción"),
                        column("ctipoperac", "Aplicación").centered(), column("ccuentacon", "Cuenta contable"),
                        integer("nnumeveces", "Veces")},
            .footer = {rule(), paragraph("Aplicación: A acumulado, N número de veces, P porcentual.").muted()}};
}

Layout subsidyAssignments() {
    return {.names = {"faresubaso"},
            .title = "Asignación de subvenciones",
            .columns = {column("cidasociad", "Identificación"), column("cnombrecom", "Nombre"),
                        column("ccodsubven", "Código"), column("cdessubven", "Subvención"),
                        amount("nmtosubven", "Monto").total()}};
}

} // namespace

std::vector<Layout> registerLayouts() {
    return {
        subsidyTypes(),
        subsidyAssignments(),
    };
}

} // namespace nivar
