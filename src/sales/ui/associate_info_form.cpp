/*
 * Opens a modal form on the contact data of one customer, kept either in asmaestras or in
 * ccclientes. The customer's type picks one of two form descriptions, each filtered to the single
 * record by its key. Both allow neither adding nor deleting, and both take their rights from the
 * form that opened them.
 */
#include "forms/maintenance_form.h"
#include "sales/ui/entry_dialogs.h"

namespace nivar {
namespace {

// The key, name, cédula and carné are shown read-only; the address, telephones, fax and e-mail
// stay editable.
Maintenance associateInformation(const QString& cidasociad, const QString& host) {
    return {.name = "FAFPINFOAS",
            .caption = "Información del asociado",
            .tabla = "asmaestras",
            .filtro = Sql("cidasociad = :id", {{"id", cidasociad}}),
            .body = Fields{campo("cidasociad", "Asociado").key().readOnly(),
                           campo("cnombrecom", "Nombre").readOnly().wide(), campo("ccedulasoc", "Cédula").readOnly(),
                           campo("ccarneaso", "Carné").readOnly(), campo("cdireccaso", "Dirección").wide(),
                           campo("cteledomic", "Teléfono de habitación"), campo("ctelecelul", "Teléfono celular"),
                           campo("ctelefofax", "Fax"), campo("cemailasoc", "Correo electrónico").wide()},
            .canAdd = false,
            .canDelete = false,
            .rightsForm = host};
}

// Carries the same form name as the associate's description, but has its own table and column
// names and a single telephone.
Maintenance clientInformation(const QString& cidcliente, const QString& host) {
    return {.name = "FAFPINFOAS",
            .caption = "Información del cliente",
            .tabla = "ccclientes",
            .filtro = Sql("cidcliente = :id", {{"id", cidcliente}}),
            .body = Fields{campo("cidcliente", "Cliente").key().readOnly(),
                           campo("cdecliente", "Nombre").readOnly().wide(), campo("cnumcedula", "Cédula").readOnly(),
                           campo("cdireccion", "Dirección").wide(), campo("ctelefono", "Teléfono"),
                           campo("cfax", "Fax"), campo("cemail", "Correo electrónico").wide()},
            .canAdd = false,
            .canDelete = false,
            .rightsForm = host};
}

} // namespace

void FAFPINFOAS(Workspace& workspace, const QString& cidasociad, const QString& ctipoclien, const QString& host) {
    const QString id = cidasociad.trimmed();
    // An identity of blanks only opens nothing.
    if (id.isEmpty())
        return;
    // A client of the receivables is not an associate; under the older suite every customer is one. No bar opens it:
    // the form that opens it grants what it grants.
    MaintenanceForm form(workspace, ctipoclien == u"C" ? clientInformation(id, host) : associateInformation(id, host));
    // The form is a local object, so it is destroyed as soon as this call returns.
    form.showModal();
}

} // namespace nivar
