/*
 * Shows the lines of an applied purchase, takes the quantity to send back on each and has the
 * return processed. The ReturnEntry owns the document and the rules; the heading's controls read
 * from it through getters, and the grid is filled with a copy of its lines. An edit or a search
 * changes the entry first and then calls refresh, which brings the screen back in step. The search
 * dialog works on the same entry, so a document chosen there is already in place when the dialog
 * closes.
 */
#include "core/session_core.h"
#include "forms/bound.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "purchasing/returns/return_entry.h"
#include "purchasing/ui/purchase_document_forms.h"

namespace nivar {
namespace {

const char* const amountMask = "999,999,999,999.99";
const char* const quantityMask = "999,999,999.99";

// Names and values are paired by position, so a column added to one list must be added at the same
// place in the other. Rows keep the order of document.lines, which lets the form use a grid row's
// index as the line's index.
Table gridRows(const ReturnDocument& document) {
    Table rows({"cnomproduc", "cdesbodega", "ncantidad", "ndevolver", "cnomunidad", "npreciouni", "ndescuento",
                "npreciotot", "nmtoimpues", "ccuentacon", "cmaneexist", "cunimedida", "ccodbodega", "nmontodesc"});
    // A line without a warehouse gets an empty Value, whatever its cdesbodega holds.
    for (const ReturnLine& line : document.lines)
        rows.add({line.cnomproduc, line.hasWarehouse ? Value(line.cdesbodega) : Value(), line.ncantidad, line.ndevolver,
                  line.cnomunidad, line.npreciouni, line.ndescuento, line.npreciotot, line.nmtoimpues, line.ccuentacon,
                  line.cmaneexist, line.cunimedida, line.ccodbodega, line.nmontodesc});
    return rows;
}

/// `cpfpdevbpr`: the supplier's applied documents, of which the return takes the one chosen.
class ReturnDocumentSearch : public Form {
public:
    // The entry is held by reference, so the dialog must not outlive it. The lookup supplies the
    // columns and the filter, and its columns serve both the grid and the query.
    ReturnDocumentSearch(Workspace& workspace, ReturnEntry& entry)
        : Form(workspace, "cpfpdevbpr", "Buscar documentos del proveedor"), entry_(entry) {
        const Lookup lookup = entry.supplierDocuments();
        std::vector<GridColumn> columns;
        for (const LookupColumn& column : lookup.columns)
            columns.push_back({column.expression, column.heading, column.width, column.mask});
        setBody(Down{Group("Proveedor " + entry.document().ccodprovee + " " + entry.document().ccompania.trimmed(),
                           cuadricula("grdDocumentos", columns, 10)),
                     Buttons{comando("cmdAceptar", "&Aceptar", [this] { accept(); })
                                 .icon("check2-circle")
                                 .tip("Cargar el documento seleccionado")
                                 .key(Qt::Key_F2)
                                 .primary(),
                             cancelar("&Salir")}});
        Grid& grid = control<Grid>("grdDocumentos");
        // The same expressions name the grid's columns and the selected fields, so the two agree.
        // They must include cnumdocume, which accept reads from the chosen row.
        QStringList names;
        for (const LookupColumn& column : lookup.columns)
            names += column.expression;
        // Expressions cnumdocume and dfechdocum, for instance, would give "select cnumdocume,
        // dfechdocum from cpdocument where", followed by the lookup's filter and the order. The
        // filter is joined as an Sql value, not pasted into the string.
        grid.setRows(session.db.query(Sql("select " + names.join(", ") + " from cpdocument where ") + lookup.filter +
                                      Sql(" order by cnumdocume")));
        grid.onActivate = [this] { accept(); };
        focus(grid);
    }

private:
    // Reached from the button and from activating a row. With no current row, or when the entry
    // turns the document down, the dialog stays open for another choice.
    void accept() {
        const Row* row = control<Grid>("grdDocumentos").current();
        if (row && entry_.choose(row->text("cnumdocume")))
            close();
    }

    ReturnEntry& entry_;
};

/// `cpfpdevolu`: goods of an applied purchase document back to its supplier, over a ReturnEntry.
class PurchaseReturnForm : public Form {
public:
    // The host gives only its key; the figures shown come from the entry. The body must exist
    // before show is called, because show looks up the grid by name. That first call is explicit,
    // since the registered handler waits for a refresh.
    PurchaseReturnForm(Workspace& workspace, const HostDocument& host)
        : Form(workspace, "cpfpdevolu", ReturnEntry::caption), entry_(session, host.cllavedocu) {
        onRefresh([this] { show(); });
        setBody(Down{header(), Group("Detalle de la compra", grid()), footer()});
        show();
        focus(control<Grid>("grdDetalle"));
    }

    // Leaving and a completed return both end in close, so the entry's cerrar is called here
    // instead of in each of them.
    void closing() override { entry_.cerrar(); }

private:
    Item header() {
        // The lambdas below refer to the member itself through this reference, so they remain
        // valid after header returns. The document is fetched anew at each reading, because a
        // search may have put another one in the entry.
        ReturnEntry& entry = entry_;
        const auto document = [&entry]() -> const ReturnDocument& { return entry.document(); };
        Choices currencies;
        // The entry lists code before name, while a choice takes the name first and the code
        // second.
        for (const auto& [code, name] : entry.currencies())
            currencies.push_back({name, code});
        Choices states;
        // The value behind each label stays the one-letter code, so it matches cstatdocum: "V" is
        // shown as "VIGENTE SIN PAGOS".
        for (const char* state : {"D", "V", "P", "C", "N"})
            states.push_back({documentStateLabel(state), state});
        return Across{
            Fields{bound(campo("cnumdocume", "Número de factura").maxLength(20).width(22).readOnly(),
                         [document] { return document().cnumdocume; }),
                   Across{bound(campo("ccodprovee", "Proveedor").maxLength(4).width(6).readOnly(),
                                [document] { return document().ccodprovee; }),
                          bound(campo("ccompania").readOnly().skipTab().wide(),
                                [document] { return document().ccompania; })},
                   bound(descripcion("cnotadocum", "Notas").maxLength(250).lines(2).width(50).readOnly(),
                         [document] { return document().cnotadocum; })},
            Fields{
                bound(fecha("dfechdocum", "Fecha documento").readOnly(), [document] { return document().dfechdocum; }),
                bound(fecha("dfechainic", "Fecha de Inicio").readOnly(), [document] { return document().dfechainic; }),
                bound(combos("cstatdocum", "Estado", states).width(24).readOnly(),
                      [document] { return document().cstatdocum; }),
                bound(combos("ccodmoneda", "Moneda", currencies).width(16).readOnly(),
                      [document] { return document().ccodmoneda; })},
            Fields{bound(campo("asiento", "No. Asiento").width(16).readOnly(), [&entry] { return entry.entryShown(); }),
                   bound(numero("nmontoneto", "Precio neto", amountMask).width(18).readOnly(),
                         [document] { return document().nmontoneto; }),
                   bound(numero("nmontotota", "Precio Total", amountMask).width(18).readOnly(),
                         [document] { return document().nmontotota; })}};
    }

    Item grid() {
        // Column names must match those of gridRows. The extra true marks ndevolver, the one
        // column whose edits show passes to the entry. Warehouse and unit appear twice, first by
        // name and further right by code.
        return cuadricula("grdDetalle",
                          {{"cnomproduc", "Producto", 260},
                           {"cdesbodega", "Bodega", 100},
                           {"ncantidad", "Cantidad", 70, quantityMask},
                           {"ndevolver", "Devolver", 70, quantityMask, true},
                           {"cnomunidad", "Unidad", 65},
                           {"npreciouni", "Precio unitario", 85, amountMask},
                           {"ndescuento", "Descuento", 60, quantityMask},
                           {"npreciotot", "Precio Neto", 85, amountMask},
                           {"nmtoimpues", "Impuesto", 75, amountMask},
                           {"ccuentacon", "Cuenta Contable", 90},
                           {"cmaneexist", "Maneja Existencia?", 50},
                           {"cunimedida", "Unidad", 45},
                           {"ccodbodega", "Bodega", 45},
                           {"nmontodesc", "Descuento", 70, amountMask}},
                          8);
    }

    // Searching and leaving skip validation, so a value still in error does not hold the user
    // back; processing does not skip it.
    Item footer() {
        ReturnEntry& entry = entry_;
        return Across{bound(
                          optgroup("opgreporte", "Tipo Reporte", {{"Formato 1 ", 1}, {"Formato 2", 2}}),
                          [&entry] { return entry.format == ReturnVoucherFormat::Second ? 2 : 1; },
                          [&entry](const Value& option) {
                              // Any option other than 2 becomes First, in line with the getter
                              // above, which gives 2 for Second and 1 otherwise.
                              entry.format =
                                  option.integer() == 2 ? ReturnVoucherFormat::Second : ReturnVoucherFormat::First;
                          }),
                      stretch(),
                      Buttons{comando("cmdBuscar", "", [this] { search(); })
                                  .icon("search")
                                  .tip("Buscar documentos del proveedor")
                                  .key(Qt::Key_F5)
                                  .skipsValidation()
                                  .shownIf([&entry](Form&) { return entry.searchVisible(); }),
                              comando("cmdProcesar", "", [this] { procesar(); })
                                  .icon("arrow-return-left")
                                  .tip("Procesar Información")
                                  .key(Qt::Key_F2)
                                  .primary(),
                              comando("cmdsalir", "", [this] { salir(); })
                                  .icon("box-arrow-right")
                                  .tip("Salir de la Aplicación")
                                  .key(Qt::Key_Escape)
                                  .skipsValidation()}};
    }

    // Runs from the constructor and again on every refresh. The flag makes sure that the edit
    // handler is installed once, on the first run.
    void show() {
        Grid& grid = control<Grid>("grdDetalle");
        if (!gridBound_) {
            gridBound_ = true;
            grid.onEdit = [this, &grid](qsizetype row, const QString& column) {
                // Typing 3 in the second row calls enterQuantity(1, 3), as rows count from zero.
                // The refresh then rebuilds the rows from the document, so the grid shows what the
                // entry kept, even if that differs from what was typed.
                if (column == "ndevolver") {
                    entry_.enterQuantity(row, grid.rows()[row].number("ndevolver"));
                    refresh();
                }
            };
        }
        // Rows equal to those on the screen are not set again, so a refresh that changes nothing
        // leaves the grid alone.
        if (Table rows = gridRows(entry_.document()); rows != grid.rows())
            grid.setRows(std::move(rows));
    }

    // The dialog lives inside this call, within the entry's lifetime. The refresh also runs after
    // a cancelled search, where show finds the same rows.
    void search() {
        ReturnDocumentSearch dialog(workspace, entry_);
        dialog.showModal();
        refresh();
    }

    // A quantity still in the cell's editor has to reach the entry first. If the user types 5 over
    // 0 and presses F2 at once, the return would otherwise be processed with 0.
    void procesar() {
        control<Grid>("grdDetalle").commitCell();
        // The entry asks for any choice it needs through this callback and so needs no access to
        // the workspace. An empty answer means that nothing was picked. When procesar gives false,
        // the form stays open with its quantities.
        const bool done =
            entry_.procesar([this](const Lookup& lookup) -> std::optional<Row> { return lookUp(workspace, lookup); });
        if (done)
            close();
    }

    // The entry is told before the form closes, so an exception from it leaves the form open.
    void salir() {
        entry_.salir();
        close();
    }

    ReturnEntry entry_;
    bool gridBound_ = false;
};

} // namespace

std::unique_ptr<Form> purchaseReturnForm(Workspace& workspace, const HostDocument& document) {
    return std::make_unique<PurchaseReturnForm>(workspace, document);
}

} // namespace nivar
