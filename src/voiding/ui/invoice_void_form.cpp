/*
 * Shows a register's invoice and hands it to anularFactura with what the user entered. An invoice
 * is typed by number or picked in search(), and both ways end in load(), which fills the fields
 * and the grid from invoice_. process() then builds the request from the fields, and voids only
 * when load() has left an invoice there. The state between these steps is invoice_, identity_ and
 * history_, so a new path that changes the register or the number must keep them in step.
 */
#include "base/texts.h"
#include "core/session_core.h"
#include "forms/document_commands.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "voiding/invoice_void.h"
#include "voiding/ui/voiding_forms.h"
#include "voiding/void_quirks.h"

namespace nivar {
namespace {

/// Installations that can void an invoice of a closed register period.
NIVAR_QUIRK(voidsInHistory, "0272", "0450");

const QString amountMask = "999,999,999.99";

/// `fafpanulac`: a register's invoice is chosen, shown and voided.
class InvoiceVoidForm : public Form {
public:
    // The settings are read once, when the form opens; a later change to them reaches only a form
    // opened afterwards.
    explicit InvoiceVoidForm(Workspace& workspace)
        : Form(workspace, "fafpanulac", "Anulación de facturas"), settings_(readVoidSettings(session)),
          grid_(new Grid(*this, "grdDetalle",
                         {{"ncantidad", "Cantidad", 90, "99,999,999.9999"},
                          {"cnumproduc", "Producto", 120},
                          {"cdescprodu", "Descripción", 240},
                          {"cunimedida", "Unidad", 60},
                          {"npreciouni", "Precio Unitario", 110, amountMask},
                          {"ndescuento", "% Descuento", 80, "99.99"},
                          {"npreciotot", "Total", 110, amountMask},
                          {"cdesbodega", "Bodega", 120}},
                         8)) {
        // It captures the form and not a value, so the answer follows invoice_ as load() and
        // limpiar_datos() change it.
        const auto loaded = [this] { return invoice_.has_value(); };
        setBody(Down{
            Fields{combos("ccodigocaj", "Caja").width(40).alwaysEditable().onChange([this] {
                       // An identity picked under one register must not be used to look in
                       // another, so it is dropped before the reload. Typing a number drops it for
                       // the same reason.
                       identity_ = 0;
                       load();
                   }),
                   Across{campo("cnumdocume", "No. Factura")
                              .digits(15)
                              .width(19)
                              .alwaysEditable()
                              .onChange([this] { identity_ = 0; })
                              .onLeave([this] { load(); })
                              .search([this] { search(); }),
                          campo("cnumpedido", "Pedido").readOnly().width(12), fecha("dfechacrea", "Fecha").readOnly()},
                   Across{campo("cidasociad", "Cliente").readOnly().width(14), campo("cnombrecli").readOnly().wide()},
                   Across{combos("cstatdocum", "Estado", {{"Normal", "N"}, {"Anulada", "A"}}).readOnly(),
                          combos("ccodtipcli", "Tipo de cliente", [this] { return priceLists(); })
                              .readOnly()
                              .tip("Utilizado para determinar el precio de venta por cada tipo de cliente"),
                          campo("ctipasient1", "Asiento Contable").readOnly().width(4),
                          campo("cnumasient1").readOnly().width(12)},
                   descripcion("cnotadocum", "Notas").readOnly().lines(2),
                   voidObservations(loaded, [this] { cleanObservations(); }),
                   check_si_no("chkenvielect", "Enviar comprobante electrónico").alwaysEditable().shownIf([this] {
                       return settings_.electronicTick;
                   })},
            Group("Detalle", grid_),
            Fields{Across{numero("nmontoneto", "Monto Neto", amountMask).readOnly(),
                          numero("nmontodesc", "Descuento", amountMask).readOnly(),
                          numero("nmontoimpu", "Impuestos", amountMask).readOnly(),
                          numero("nmontotota", "Monto Total", amountMask).readOnly()}},
            voidCommands([this] { process(); }, "Anula la factura seleccionada")});
        cajas_ = voidableRegisters(session);
        showVoidRegisters((*this)["ccodigocaj"], cajas_);
        (*this)["dfechacrea"].set(session.workDate());
        // This comes after setBody because it writes to the fields. The date is set separately
        // above, since limpiar_datos() leaves it alone.
        limpiar_datos();
    }

private:
    Choices priceLists() const {
        return choicesOf(session.db.query("select cnomtipcli, ccodtipcli from intipclien order by ccodtipcli"));
    }

    void search() {
        const QString till = (*this)["ccodigocaj"].text();
        if (till.isEmpty()) {
            session.user.tell({"Se debe seleccionar la caja para iniciar el proceso de búsqueda.", Icon::Warning});
            return;
        }
        // This is the only place that can turn history_ on, so at other installations it stays
        // false and load() never asks for the history.
        if (session.fnc_eselcliente(voidsInHistory))
            history_ = session.user.confirm("¿Desea anular una factura en el histórico?", QString());
        // A cancelled search leaves the identity and the fields as they were, though the answer
        // about the history has already been kept.
        const std::optional<Row> picked = lookUp(workspace, searchOfInvoices(till, history_));
        if (!picked)
            return;
        identity_ = picked->integer("nconsdocum");
        // limpiar_datos() does not touch the date, so this one holds until load() finds the
        // invoice and writes the header's date.
        if (session.fnc_eselcliente(datesByInvoice))
            (*this)["dfechacrea"].set(picked->date("dfechacrea"));
        (*this)["cnumdocume"].set(picked->text("cnumdocume"));
        // Once the invoice is loaded, leaving the number field finds the same register and number
        // and does not load it a second time.
        load();
        focus("cnumdocume");
    }

    /// `cargar_factura`
    void load() {
        const QString number = (*this)["cnumdocume"].text().trimmed();
        if (number.isEmpty())
            return;
        // Leaving the number of the invoice shown does not load it again, so that the cashier can move on from it.
        if (invoice_ && invoice_->ccodigocaj() == (*this)["ccodigocaj"].text() &&
            invoice_->header().text("cnumdocume").trimmed() == zeroPadded(number, 15))
            return;
        // The number and the identity are both copied before the form is cleared, because
        // limpiar_datos() blanks the number field. The number is then put back padded: 4521 shows
        // as 000000000004521.
        const qint64 identity = identity_;
        limpiar_datos();
        (*this)["cnumdocume"].set(zeroPadded(number, 15));
        invoice_ = cargar_factura(session, {.ccodigocaj = (*this)["ccodigocaj"].text(),
                                            .cnumdocume = number,
                                            .nconsdocum = identity,
                                            .history = history_});
        // invoice_ is empty here, so process() refuses to run; the number stays in its field for
        // correction.
        if (!invoice_) {
            session.user.tell({"No se encontró el asiento contable de la factura.", Icon::Stop});
            return;
        }
        identity_ = invoice_->nconsdocum();
        const Row& header = invoice_->header();
        // This list takes only fields named like their header column. Those with another name,
        // such as ctipasient shown in ctipasient1, are set one by one below.
        for (const char* column : {"cnumpedido", "cnombrecli", "cstatdocum", "cnotadocum", "nmontoneto", "nmontodesc",
                                   "nmontoimpu", "nmontotota", "ccodtipcli"})
            (*this)[column].set(header[column]);
        (*this)["cidasociad"].set(invoice_->customer);
        (*this)["ctipasient1"].set(header["ctipasient"]);
        (*this)["cnumasient1"].set(header["cnumasient"]);
        (*this)["dfechacrea"].set(header.date("dfechacrea"));
        grid_->setRows(withWarehouseNames(invoice_->saved.lines));
        // An invoice with a problem is still shown in full, so that the user can see what the
        // message is about.
        if (invoice_->problem) {
            session.user.tell(*invoice_->problem);
            return;
        }
        (*this)["chkenvielect"].set(invoice_->electronic ? "S" : "N");
    }

    /// The lines keep their warehouse's code; the cashier reads its name, as on the invoice.
    Table withWarehouseNames(Table lines) const {
        // One query serves all the lines. The table of lines is taken by value, so the lines kept
        // in invoice_ for the void do not get the added column.
        const Table warehouses = session.db.query("select ccodbodega, cdesbodega from inbodegas order by ccodbodega");
        lines.compute("cdesbodega", [&](const Row& line) {
            // A code without a warehouse gives a null pointer, and the code itself is then shown
            // in place of the name.
            const Row* warehouse = warehouses.find("ccodbodega", line.text("ccodbodega"));
            return warehouse ? warehouse->text("cdesbodega") : line.text("ccodbodega");
        });
        return lines;
    }

    /// `limpiar_datos`: the register, the date and the identity stay for the next void.
    void limpiar_datos() {
        invoice_.reset();
        for (const char* column : {"cnumdocume", "cnumpedido", "cidasociad", "cnombrecli", "cstatdocum", "cnotadocum",
                                   "edtObservaciones", "ctipasient1", "cnumasient1"})
            (*this)[column].set("");
        for (const char* column : {"nmontoneto", "nmontodesc", "nmontoimpu", "nmontotota"})
            (*this)[column].set(0);
        // The empty table names the same eight columns as the grid in the constructor; a column
        // added there belongs here too.
        grid_->setRows(Table(QStringList{"ncantidad", "cnumproduc", "cdescprodu", "cunimedida", "npreciouni",
                                         "ndescuento", "npreciotot", "cdesbodega"}));
        focus("cnumdocume");
    }

    void cleanObservations() {
        QString text = (*this)["edtObservaciones"].text();
        // Each line-break character becomes one space, so a Windows line break leaves two, and
        // 'pan' in either kind of quotes becomes pan.
        text.replace('\r', ' ').replace('\n', ' ').remove('\'').remove('"');
        (*this)["edtObservaciones"].set(text);
    }

    void process() {
        if (!invoice_) {
            session.user.tell({"Debe seleccionar la factura que desea anular", Icon::Stop});
            return;
        }
        // Done here as well as in the field's own handler, so the request carries one line without
        // quotes however Process was reached.
        cleanObservations();
        // load() sets the electronic tick even where the setting hides it, so the setting is
        // tested again here. The loans to leave start empty and are not taken from the form.
        VoidRequest request{.observations = (*this)["edtObservaciones"].text(),
                            .ccodigocaj = (*this)["ccodigocaj"].text(),
                            .date = (*this)["dfechacrea"].value().date(),
                            .sendElectronic = settings_.electronicTick && (*this)["chkenvielect"].yes(),
                            .right = PostingRight{objectName(), RightKind::Process}};
        // The void works on its own copy, so nothing that changes invoice_ while it runs can alter
        // what is being voided.
        const InvoiceToVoid invoice = *invoice_;
        bool voided = false;
        try {
            // The request goes by reference and its date may come back moved, so the date is
            // written to the form on both the normal and the throwing path. After an exception the
            // invoice stays on screen, but the history choice is dropped.
            voided = anularFactura(session, settings_, invoice, request);
        } catch (...) {
            (*this)["dfechacrea"].set(request.date);
            history_ = false;
            throw;
        }
        (*this)["dfechacrea"].set(request.date);
        // A void that was not carried out keeps the invoice and the history choice, so that
        // Process can be tried again; a completed one clears both.
        if (voided) {
            history_ = false;
            limpiar_datos();
        } else {
            focus("cnumdocume");
        }
    }

    VoidSettings settings_;
    Grid* grid_;
    Table cajas_;
    // Empty until load() finds an invoice, and again after limpiar_datos(); process() relies on
    // this.
    std::optional<InvoiceToVoid> invoice_;
    // The nconsdocum picked in the search or taken from the loaded invoice; 0 while the number has
    // only been typed.
    qint64 identity_ = 0;
    bool history_ = false;
};

} // namespace

// The class is local to this file, so other code can create the form only through this function.
std::unique_ptr<Form> invoiceVoidForm(Workspace& workspace) {
    return std::make_unique<InvoiceVoidForm>(workspace);
}

} // namespace nivar
