/*
 * Keeps the state of the void screen and leads it from the supplier to the number and then to the
 * void. A number loads nothing until a supplier has been accepted, and the void needs a loaded
 * consignment. Entering another supplier, or a number, drops what was loaded before. Refusals are
 * thrown for the form to show, and most of the clearing is done before they leave.
 */
#include "purchasing/consignment/consignment_void_entry.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "purchasing/consignment/consignment_print.h"

namespace nivar {

const QString ConsignmentVoidEntry::caption = "Anular Compras en Consignación";

ConsignmentVoidEntry::ConsignmentVoidEntry(Session& session) : session_(session) {
    const Statements db = session.db.orSay(stop("{error}"));
    ccodmovinv_ = db.value("select ccodmovanu from inparametr order by 1").text().trimmed();
    // Settled once here, so anular passes the type on without testing it again.
    refuseIf(
        ccodmovinv_.isEmpty(),
        stop("No ha sido definido el tipo de movimiento de inventario para anular compra a proveedores.", "Error"));
    for (const Row& row : db.query("select ccodmoneda, cdescmoned from comoneda order by cdescmoned"))
        currencies_.emplace_back(row.text("ccodmoneda"), row.text("cdescmoned").trimmed());
    refuseIf(currencies_.empty(), Message("No existen monedas definidas", Icon::Warning));
}

// With `keep` only the loaded consignment goes. Otherwise the supplier and the number go too, and
// prov_actu_ with them, so the next supplier typed counts as a new one.
void ConsignmentVoidEntry::clear(bool keep) {
    loaded_.reset();
    if (!keep) {
        ccodprovee_.clear();
        prov_actu_.clear();
        ccompania_.clear();
        cnumdocume_.clear();
    }
}

void ConsignmentVoidEntry::enterSupplier(const QString& typed) {
    // "12" becomes "0012"; an empty text is not padded, or it would be looked up as a supplier
    // "0000".
    const QString code = typed.trimmed().isEmpty() ? QString() : zeroPadded(typed.trimmed(), 4);
    ccodprovee_ = code;
    // prov_actu_ holds the last code accepted, so entering the same one again keeps the loaded
    // consignment.
    if (code != prov_actu_)
        clear(true);
    prov_actu_ = code;
    if (code.isEmpty()) {
        ccompania_.clear();
        return;
    }
    const Value name =
        session_.db.orSay(stop("{error}"))
            .value("select ccompania from cpprovedor where ccodprovee = :code and cactivopro = 'S'", {{"code", code}});
    if (name.isNull()) {
        ccodprovee_.clear();
        prov_actu_.clear();
        ccompania_.clear();
        throw Refusal(Message("El proveedor no esta definido o está inhabilitado.", Icon::Warning)).at("ccodprovee");
    }
    ccompania_ = name.text().trimmed();
}

Lookup ConsignmentVoidEntry::supplierLookup() const {
    return {.title = "Buscar proveedor",
            .source = "cpprovedor",
            .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 350}},
            .filter = Sql("cactivopro = 'S'")};
}

Lookup ConsignmentVoidEntry::consignmentLookup() const {
    return {.title = "Buscar Compra en Consignación.",
            .source = "cpconsigna",
            .columns = {{"cnumdocume", "Factura", 130},
                        {"dfechacrea", "Creación", 70},
                        {"dfechdocum", "Fecha Factura", 70},
                        {"nmontoneto", "Neto", 70},
                        {"nmontotota", "Total", 70},
                        {"nconsecuti", "Consecutivo", 70}},
            .filter = Sql("cstatdocum = 'N' and ccodprovee = :supplier", {{"supplier", ccodprovee_}}),
            .initialOrder = 1};
}

void ConsignmentVoidEntry::enterNumber(const QString& typed) {
    cnumdocume_ = typed.trimmed();
    // Dropped ahead of the checks below, so an empty number or a missing supplier leaves nothing
    // loaded to void.
    loaded_.reset();
    if (cnumdocume_.isEmpty() || ccodprovee_.isEmpty())
        return;
    try {
        loaded_ = cargar_compra(session_, ccodprovee_, cnumdocume_);
    } catch (Refusal& refusal) {
        // An Information refusal means already voided: the supplier and the number stay on the
        // screen, and the message takes the form's title. Other refusals empty the screen.
        if (refusal.message.icon == Icon::Information) {
            refusal.message.title = caption;
            throw;
        }
        clear(false);
        throw;
    } catch (const DbError&) {
        clear(false);
        throw;
    }
}

void ConsignmentVoidEntry::choose(qint64 nconsecuti, const QString& number) {
    // An identity of 0 leaves the screen untouched.
    if (nconsecuti == 0)
        return;
    enterNumber(number);
}

bool ConsignmentVoidEntry::anular() {
    refuseIf(!loaded_, Message("Debe seleccionar la compra en consignación que desea anular.", Icon::Warning),
             "cnumdocume");
    if (!session_.user.confirm("¿Realmente desea anular la compra?", caption))
        return false;
    const qint64 id = loaded_->nconsecuti;
    try {
        voidConsignment(session_, id, ccodmovinv_, PostingRight{"cpfpanucon", RightKind::Process});
    } catch (Refusal& refusal) {
        // The stock's failures are first told with the line that names them.
        if (refusal.message.text.endsWith("No fue posible actualizar el inventario"))
            session_.user.tell({refusal.message.text, Icon::Warning});
        // The refusal goes on under this title. The loaded consignment is kept, since only a
        // completed void clears the screen.
        refusal.message = stop(refusal.message.text, "Mensaje del Sistema");
        throw;
    }
    session_.user.tell({"La compra fue anulada satisfactoriamente...", Icon::Information, caption});
    // Runs after the commit, so the voucher shows the status "A". If the voucher cannot be read,
    // printConsignment tells the user and returns, and the screen is still cleared.
    printConsignment(session_, id);
    clear(false);
    return true;
}

} // namespace nivar
