/*
 * Finds a restaurant bill by register and number, shows it and voids it. A bill comes in through a
 * typed number or the search dialog, and both end in load(), which fills bill_ and the fields from
 * its header. The other methods depend on bill_: while it is empty there is nothing to void or to
 * look up again. process() hands a copy of it to anularFacturaSoda and clears the screen once the
 * void succeeds. history_ tells the lookups whether to use the history tables, so it is settled
 * before load() runs.
 */
#include "core/session_core.h"
#include "forms/document_commands.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "restaurant/restaurant_void.h"
#include "restaurant/ui/restaurant_forms.h"

namespace nivar {
namespace {

const QString amountMask = "999,999,999.99";

/// `fafpanusod`: a restaurant bill of one of the user's registers is chosen, shown and voided.
class RestaurantVoidForm : public Form {
public:
    // The base Form is constructed first, so session is ready when the settings are read. They are
    // read once per form; a later change to them takes effect when the form is opened again.
    explicit RestaurantVoidForm(Workspace& workspace)
        : Form(workspace, "fafpanusod", "Anulación de facturas"), settings_(readRestaurantVoidSettings(session)),
          grid_(new Grid(*this, "grdDetalle",
                         {{"cidventa", "ID", 60},
                          {"cdeproduct", "Producto", 280},
                          {"ncantidad", "Cantidad", 90, amountMask},
                          {"npreciouni", "Precio/Unidad", 120, amountMask},
                          {"npreciotot", "Precio Total", 120, amountMask}},
                         8)) {
        const auto loaded = [this] { return bill_.has_value(); };
        setBody(Down{
            Fields{combos("ccodigocaj", "Caja").width(40).alwaysEditable().onChange([this] { reload(); }),
                   Across{campo("nnumdocume", "No. Factura")
                              .digits(15)
                              .width(17)
                              .alwaysEditable()
                              .onChange([this] { (*this)["nconsfactu"].set(""); })
                              .onLeave([this] { typed(); })
                              .search([this] { search(); }),
                          campo("nconsfactu").readOnly().width(17),
                          combos("cestado", "Estado", {{"Normal", "N"}, {"Anulada", "A"}}).readOnly()},
                   Across{campo("cidasociad", "Cliente").readOnly().width(14), campo("cnombrecli").readOnly().wide()},
                   Across{combos("ctipoclien", "Tipo de cliente", {{"FUNCIONARIO", "1"}, {"PUBLICO", "2"}})
                              .readOnly()
                              .tip("Utilizado para determinar el precio de venta por cada tipo de cliente"),
                          campo("ctipasient1", "Asiento Contable").readOnly().width(4),
                          campo("cnumasient1").readOnly().width(12)},
                   voidObservations(loaded, [this] { cleanObservations(); })},
            Group("Detalle", grid_),
            Fields{Across{numero("nmontotota", "Monto Total", amountMask).readOnly(),
                          numero("ndescuento", "Descuento", amountMask).readOnly(),
                          numero("nmontoneto", "Monto Neto", amountMask).readOnly()}},
            voidCommands([this] { process(); }, "Anula la factura seleccionada")});
        // The body has to exist by now, because these calls reach its fields by name.
        cajas_ = restaurantVoidRegisters(session);
        showVoidRegisters((*this)["ccodigocaj"], cajas_);
        limpiar_datos();
    }

private:
    /// A typed number asks, where history voids are offered, which tables it is looked for in.
    void typed() {
        // Nothing is loaded while no number is typed; the cleared screen shows 0.
        if ((*this)["nnumdocume"].text().trimmed().toLongLong() <= 0 || shows((*this)["nnumdocume"].text()))
            return;
        // The answer is taken afresh for each typed number. Where the setting is off, the question
        // is skipped and history_ becomes false.
        history_ = settings_.prp_canufachis && session.user.confirm("¿Desea anular una factura en el histórico?",
                                                                    "Mensaje del sistema", Answer::No);
        load();
    }
    // Numbers are compared as integers, so "00123" matches a loaded bill 123 and leaving the field
    // unchanged does not load it again. The register has to match as well.
    bool shows(const QString& number) const {
        return bill_ && bill_->header().integer("nnumdocume") == number.trimmed().toLongLong() &&
               bill_->header().text("ccodigocaj") == (*this)["ccodigocaj"].text();
    }

    /// Leaving the register list looks the loaded bill up again, in the register now chosen.
    void reload() {
        if (bill_)
            load();
    }

    // The number is written before the consecutive because the number's change handler empties
    // nconsfactu. Dismissing the dialog leaves the fields and the loaded bill as they were.
    void search() {
        const QString till = (*this)["ccodigocaj"].text();
        if (settings_.prp_canufachis)
            history_ =
                session.user.confirm("¿Desea anular una factura en el histórico?", "Mensaje del sistema", Answer::No);
        const std::optional<Row> picked = lookUp(workspace, searchOfBills(till, history_));
        if (!picked)
            return;
        (*this)["nnumdocume"].set(picked->text("nnumdocume"));
        (*this)["nconsfactu"].set(picked->text("nconsfactu"));
        load();
    }

    /// `cargar_factura`
    void load() {
        const QString number = (*this)["nnumdocume"].text().trimmed();
        if (number.toLongLong() <= 0)
            return;
        // A blank consecutive reads as 0, which is what a number typed by hand sends, since typing
        // empties that field.
        const qint64 consecutive = (*this)["nconsfactu"].text().trimmed().toLongLong();
        const std::optional<InvoiceToVoid> found =
            loadRestaurantBill(session, {.ccodigocaj = (*this)["ccodigocaj"].text(),
                                         .nnumdocume = number.toLongLong(),
                                         .nconsfactu = consecutive,
                                         .history = history_});
        // The screen is cleared before the message, so a failed lookup does not leave the previous
        // bill ready to be voided.
        if (!found) {
            limpiar_datos();
            session.user.tell(stop("No se encontró la factura con el consecutivo ingresado. Por favor verifique."));
            return;
        }
        bill_ = found;
        const Row& header = bill_->header();
        // These columns share their name with a field. The net amount and the accounting entry
        // have fields of their own names and are filled separately: a total of 10,000 with a
        // discount of 1,500 shows 8,500 net.
        for (const char* column : {"nnumdocume", "nconsfactu", "cidasociad", "cnombrecli", "cestado", "ctipoclien",
                                   "nmontotota", "ndescuento"})
            (*this)[column].set(header[column]);
        (*this)["nmontoneto"].set(header.number("nmontotota") - header.number("ndescuento"));
        (*this)["ctipasient1"].set(header["ctipasient"]);
        (*this)["cnumasient1"].set(header["cnumasient"]);
        grid_->setRows(bill_->saved.lines);
    }

    /// `limpiar_datos`: the register stays for the next void.
    void limpiar_datos() {
        // With bill_ empty, process() stops at its first check and reload() does nothing, whatever
        // the fields still hold.
        bill_.reset();
        for (const char* column : {"nconsfactu", "cidasociad", "cnombrecli", "cestado", "ctipoclien", "ctipasient1",
                                   "cnumasient1", "edtObservaciones"})
            (*this)[column].set("");
        (*this)["nnumdocume"].set(0);
        for (const char* column : {"nmontotota", "ndescuento", "nmontoneto"})
            (*this)[column].set(0);
        grid_->setRows(Table(QStringList{"cidventa", "cdeproduct", "ncantidad", "npreciouni", "npreciotot"}));
        focus("nnumdocume");
    }

    // A carriage return and line feed pair is removed without leaving a space, so two lines run
    // together; a lone line feed stays.
    void cleanObservations() {
        QString text = (*this)["edtObservaciones"].text();
        text.remove("\r\n").remove('\'').remove('"');
        (*this)["edtObservaciones"].set(text);
    }

    void process() {
        if (!bill_) {
            session.user.tell(stop("Debe seleccionar la factura que desea anular"));
            return;
        }
        // Repeated here so that the request carries the cleaned text even if the field's own
        // action has not run.
        cleanObservations();
        const VoidRequest request{.observations = (*this)["edtObservaciones"].text(),
                                  .ccodigocaj = (*this)["ccodigocaj"].text(),
                                  .right = PostingRight{"fafpanusod", RightKind::Process}};
        const InvoiceToVoid bill = *bill_;
        // A false result keeps the bill and the observations on screen, so the user can try again.
        if (!anularFacturaSoda(session, settings_, bill, request))
            return;
        // The next void starts outside the history tables until the user answers the question
        // again.
        history_ = false;
        limpiar_datos();
    }

    RestaurantVoidSettings settings_;
    Grid* grid_;
    Table cajas_;
    std::optional<InvoiceToVoid> bill_;
    bool history_ = false;
};

} // namespace

FormEntry restaurantVoidForm() {
    return formEntry<RestaurantVoidForm>("fafpanusod");
}

} // namespace nivar
