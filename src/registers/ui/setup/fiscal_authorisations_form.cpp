#include "registers/ui/setup/parts.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {

/// The registers' fiscal authorisations: the code, the range of legal numbers and the last date of issue that the
/// fiscal receipts print. Register "9999" holds the one authorisation that all registers share.
Maintenance fiscalAuthorisationsForm(Session&) {
    return {
        .caption = "Autorizaciones fiscales de cajas",
        .tabla = "fainflegal",
        .body =
            Fields{
                Across{campo("ccodigcaja", "Caja").key().width(4), campo("cregistcai", "C.A.I.").key().width(50)},
                optgroup("cestadofac", "Estado", {{"Vigente", "A"}, {"Vencida", "V"}}).initially("A"),
                campo("crazonsoci", "Razón social").width(60).wide(),
                campo("ccrtnfactu", "R.T.N.").width(30),
                Across{campo("cfactuinic", "Factura inicial").width(20),
                       campo("cfactufina", "Factura final").width(20)},
                campo("cregistrof", "Prefijo de los números").width(20),
                fecha("dfechaemis", "Fecha límite de emisión"),
            },
        .mensaje_dups = "Ya existe esa autorización para la caja",
        .campos_buscar = {"ccodigcaja", "cregistcai", "crazonsoci"},
        .titulos_campos = {"Caja", "C.A.I.", "Razón social"},
    };
}

} // namespace nivar::setup
