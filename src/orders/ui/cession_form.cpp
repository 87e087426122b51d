/*
 * Cedes credit invoices: the user picks a register, ticks invoices, gives them a discount source
 * and processes them in one run. The grid's rows are the working state. The detail fields read the
 * current row, the source list writes into it, and procesar() collects the ticked rows and hands
 * them to cedeInvoices. Choosing another register reloads the rows.
 */
#include "orders/ui/cession_form.h"
#include "forms/document_commands.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "forms/bound.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "orders/invoice_cession.h"

namespace nivar {
namespace {

constexpr auto amountMask = "999,999,999,999.99";

/// `fafpcedfac`: the credit invoices of a register, ticked and given a discount source, ceded in one run.
class CessionForm : public Form {
public:
    // The registers and sources are read before the body is built, because the lists take their
    // choices at that point. Each read has its own message, so that a failure tells which list
    // could not be loaded.
    explicit CessionForm(Workspace& workspace)
        : Form(workspace, "fafpcedfac", "Cesión de facturas"), opened_(session.clock().date()),
          registers_(choicesOf(explaining(stop("{error}\nError cargando las cajas de las que puede ceder facturas. "
                                               "Favor revisar que tenga acceso a los datos.",
                                               "fafpcedfac.cargar_cajas"),
                                          [&] { return cessionRegisters(session); }))),
          sources_(choicesOf(explaining(stop("{error}\nError cargando las fuentes de decuentos. Favor verificar que "
                                             "tenga acceso a los datos.",
                                             "fafpcedfac.cargar_fuentes"),
                                        [&] { return discountSources(session); }))),
          grid_(new Grid(*this, "grdfacturas",
                         {{.column = "cceder", .title = "Cedida", .width = 60, .editable = true, .check = true},
                          {"cnumdocume", "Factura", 140},
                          {"nconsdocum", "Consecutivo", 100},
                          {"ccodvendor", "Vendedor", 110},
                          {"cfuentedescuento", "Fuente descuento", 120}},
                         10)) {
        // The detail fields read the current row, so they follow the cursor only if each move
        // refreshes the form.
        grid_->onMove = [this](Form& form) { form.refresh(); };
        // Makes a getter for one column of the current row, blank when there is none. It keeps the
        // pointer and not the text, so the column name has to be a literal.
        const auto shown = [this](const char* column) {
            return [this, column]() -> Value { return grid_->current() ? (*grid_->current())[column] : Value(); };
        };
        // Capturing by reference works here because this helper is called only while the
        // constructor runs. The getters it passes on come from shown, which captures by value.
        const auto readOnly = [&](FieldSpec spec, const char* column) { return bound(spec.readOnly(), shown(column)); };
        const DocumentCommands bar;
        setBody(Down{
            Across{
                combos("ccodigocaj", "Caja:", registers_).unbound().tip("Cajas disponibles").width(30).onChange([this] {
                    // The new rows replace the old ones, so ticks and sources not yet processed
                    // for the former register are lost.
                    cargarFacturas();
                }),
                stretch(), bound(fecha("dfechaces", "Fecha:").readOnly(), [this] { return Value(opened_); }),
                bound(campo("cusuario", "Usuario").readOnly().width(12),
                      [this] { return Value(session.vpbc_codusuario); })},
            Across{
                Down{grid_,
                     bound(combos("cfuentedescuento", "Fuente descuento", sources_).width(30).enabledIf([this](Form&) {
                         return grid_->current() != nullptr;
                     }),
                           shown("cfuentedescuento"),
                           [this](const Value& source) {
                               // The source is written into the grid's row alone and goes further
                               // only when procesar() reads it from there. The row is tested again
                               // because there may be no cell to write to.
                               if (grid_->current())
                                   grid_->setCell(grid_->currentRow(), "cfuentedescuento", source);
                           })},
                Group("Detalle de la factura",
                      Fields{readOnly(campo("cnumpedido", "Pedido").width(16), "cnumpedido"),
                             readOnly(fecha("dfechacrea", "Fecha"), "dfechacrea"),
                             bound(campo("casiento", "Asiento Contable").readOnly().width(20),
                                   [this]() -> Value {
                                       // Joins the type and the number of the entry with a space:
                                       // "AB" and "123" give "AB 123". Without a current row the
                                       // field is blank.
                                       const Row* invoice = grid_->current();
                                       return invoice ? invoice->text("ctipasient") + " " + invoice->text("cnumasient")
                                                      : QString();
                                   }),
                             Across{bound(campo("cidentific", "Cliente").readOnly().width(14),
                                          [this]() -> Value {
                                              const Row* invoice = grid_->current();
                                              if (!invoice)
                                                  return QString();
                                              // The associate's id takes precedence over the
                                              // customer's. It is trimmed before the test, so a
                                              // value made of spaces counts as missing and
                                              // cidcliente is shown.
                                              const QString associate = invoice->text("cidasociad").trimmed();
                                              return associate.isEmpty() ? invoice->text("cidcliente") : associate;
                                          }),
                                    readOnly(campo("cnombrecli").wide(), "cnombrecli")},
                             readOnly(combos("cstatdocum", "Estado", {{"Normal", "N"}, {"Anulada", "A"}}).width(12),
                                      "cstatdocum"),
                             readOnly(campo("ccodtipcli", "Tipo de cliente").width(6), "ccodtipcli"),
                             readOnly(campo("cnotadocum", "Notas").wide(), "cnotadocum"),
                             readOnly(numero("nmontoneto", "Monto Neto", amountMask), "nmontoneto"),
                             readOnly(numero("nmontodesc", "Descuento", amountMask), "nmontodesc"),
                             readOnly(numero("nmontoimpu", "Impuestos", amountMask), "nmontoimpu"),
                             readOnly(numero("nmontotota", "Monto Total", amountMask), "nmontotota")})},
            descripcion("canotaciones", "Observac.:").unbound().maxLength(500).onLeave([this] {
                (*this)["canotaciones"].set(cessionAnnotations((*this)["canotaciones"].text()));
            }),
            Buttons{
                bar(Command::Confirm, {"cmdProcesa", [this] { procesar(); }, "Procesar Información", {}, "&Procesar"}),
                bar.exit("Salir de la Aplicación", "cmdSalir", "&Salir")}});
        // The grid is made before the register's list; Tab goes from the list to it, as the screen reads.
        QWidget::setTabOrder(&control<QWidget>("ccodigocaj"), grid_);
        // The list shows its first register: its invoices are listed as if it had been chosen.
        if (!(*this)["ccodigocaj"].text().isEmpty())
            tolerate(session, [this] { cargarFacturas(); });
    }

private:
    // Lists the invoices of the chosen register and selects the first, so that the details have a
    // row to show.
    void cargarFacturas() {
        const QString chosen = (*this)["ccodigocaj"].text();
        grid_->setRows(explaining(stop("{error}", "fafpcedfac.cargar_facturas"),
                                  [&] { return cessionInvoices(session, chosen); }));
        // A register without invoices has no row to select. The refresh below still runs, so that
        // the details let go of the former invoice.
        if (!grid_->rows().empty())
            grid_->setCurrentRow(0);
        refresh();
    }

    void procesar() {
        // Two commits, since a pending value may sit in a form field or in a grid cell. Both come
        // before the rows are read, or a tick or source just entered could be left out.
        commitField();
        grid_->commitCell();
        // Any answer other than Yes ends here, with ticks and sources as they were.
        if (session.user.ask({{"¿Realmente desea realizar el proceso?", Icon::Question}}) != Answer::Yes)
            return;
        std::vector<InvoiceToCede> ticked;
        for (const Row& invoice : grid_->rows()) {
            // The tick column holds 1 for a chosen invoice. Other rows are skipped, whether or not
            // they were given a source.
            if (invoice.integer("cceder") == 1)
                ticked.push_back({.nconsdocum = invoice.integer("nconsdocum"),
                                  .cnumdocume = invoice.text("cnumdocume"),
                                  .source = invoice.text("cfuentedescuento")});
        }
        // The notes pass through cessionAnnotations here as well, because the field does so only
        // when the cursor leaves it. The success message below is reached only if this call does
        // not throw.
        cedeInvoices(session, ticked, opened_, cessionAnnotations((*this)["canotaciones"].text()),
                     PostingRight{objectName(), RightKind::Process});
        session.user.tell({"Proceso realizado satisfactoriamente.", Icon::Information});
    }

    // Read once from the session's clock when the form opens. The same value is shown and passed
    // to cedeInvoices, so a form left open past midnight still processes with the date the user
    // sees.
    QDate opened_;
    Choices registers_;
    Choices sources_;
    // Made in the initialiser list because the lambdas and the body use it straight away. Nothing
    // in this class deletes it.
    Grid* grid_;
};

} // namespace

// CessionForm sits in an unnamed namespace, so code elsewhere gets the form through this function.
std::unique_ptr<Form> cessionForm(Workspace& workspace) {
    return std::make_unique<CessionForm>(workspace);
}

} // namespace nivar
