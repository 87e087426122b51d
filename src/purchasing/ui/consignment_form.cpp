/*
 * Shows and edits a consignment purchase, and imports its lines from an Excel sheet. The document
 * lives in one ConsignmentEntry held by the form: bound fields read it through getters and hand
 * typed values back through setters, and the buttons call its operations. The grid and the lists
 * of centres and accounts are brought up to date by show(), which runs on refresh and after
 * operations that change the lines. The import dialog works on the same entry by reference, so its
 * lines are there when the form shows itself again.
 */
#include "core/session_core.h"
#include "forms/bound.h"
#include "forms/document_commands.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "purchasing/consignment/consignment_entry.h"
#include "purchasing/consignment/consignment_quirks.h"
#include "purchasing/consignment/consignment_sheet.h"
#include "purchasing/ui/purchasing_forms.h"

#include <QFileDialog>

namespace nivar {
namespace {

// The price and total masks are shared by the entry fields and the grid, so a figure looks the
// same in both. The grid's quantity column has a wider mask of its own.
const char* const quantityMask = "999,999.9999";
const char* const priceMask = "999,999,999.99";
const char* const totalMask = "999,999,999,999.99";

Choices choicesOf(const std::vector<ConsignmentChoice>& list) {
    Choices choices;
    for (const ConsignmentChoice& choice : list)
        choices.push_back({choice.name, choice.code});
    return choices;
}

// Rows are filled by position, so the column names and the values added below must keep the same
// order. An empty list gives a table with columns and no rows, which empties the grid.
Table gridRows(const std::vector<ConsignmentLine>& lines) {
    Table rows({"ncantidad", "cnumproduc", "cdescprodu", "cunimedida", "npreciouni", "npreciotot", "cdesbodega",
                "ccodcentro", "ccuentacon"});
    for (const ConsignmentLine& line : lines)
        rows.add({line.ncantidad, line.cnumproduc, line.cdescprodu, line.cunimedida, line.npreciouni, line.npreciotot,
                  line.cdesbodega, line.ccodcentro, line.ccuentacon});
    return rows;
}

/// `cpfpconsie` and `cpfpconsi2`: a consignment read from a sheet into the lines of the form that opened it.
class ConsignmentSheetDialog : public Form {
public:
    // The host is kept by reference and must outlive the dialog; importSheet() keeps to this by
    // passing the form's own entry to a dialog on its stack. routineOrder picks the column layout
    // in importar().
    ConsignmentSheetDialog(Workspace& workspace, const QString& name, ConsignmentEntry& host, bool routineOrder)
        : Form(workspace, name, "Importar compra en consignación"), host_(host), routineOrder_(routineOrder) {
        setBody(Down{
            Group("Archivo",
                  Fields{bound(
                             campo("crutaarchi", "Archivo").width(50).search([this] { choose(); }),
                             [this] { return path_; }, [this](const Value& path) { path_ = path.text().trimmed(); }),
                         hint("Columnas: producto, bodega, cantidad y precio unitario; la primera fila "
                              "puede ser de títulos.")}),
            Buttons{DocumentCommands()(Command::Confirm, {.name = "cmdImportar",
                                                          .action = [this] { importar(); },
                                                          .tip = "Importar las líneas del archivo",
                                                          .caption = "&Importar",
                                                          .icon = "file-earmark-arrow-down"}),
                    DocumentCommands().exit("Salir", "cmdSalir", "&Salir")}});
    }

private:
    void choose() {
        const QString path =
            QFileDialog::getOpenFileName(this, "Archivo a Importar:", {}, "Libros de Excel (*.xls *.xlsx *.XLS)");
        // A cancelled file dialog returns an empty name, and the path chosen before then stays.
        if (!path.isEmpty())
            path_ = path;
    }

    void importar() {
        // Takes in a path still being typed, so that the check below sees it even when the field
        // has not been left.
        commitField();
        refuseIf(path_.isEmpty(), Message("Debe seleccionar el archivo a importar.", Icon::Warning), "crutaarchi");
        const Sheet sheet = readFirstSheet(path_);
        // With routineOrder_ the column layout comes from the session; otherwise a
        // default-constructed one is used. close() comes last, so it is not reached if reading or
        // importing throws.
        host_.importLines(
            consignmentSheetLines(sheet, routineOrder_ ? consignmentSheetColumns(session) : ConsignmentSheetColumns{}));
        close();
    }

    ConsignmentEntry& host_;
    bool routineOrder_;
    QString path_;
};

/// `cpfpconsig`: consignment purchases, over a ConsignmentEntry.
class ConsignmentForm : public Form {
public:
    // The entry needs the session of the base class, which is built first. The body comes after
    // both, since header(), lineEntry() and amounts() already read choices and references from the
    // entry while they build the fields.
    explicit ConsignmentForm(Workspace& workspace)
        : Form(workspace, "cpfpconsig", ConsignmentEntry::caption), entry_(session) {
        onRefresh([this] { show(); });
        setBody(Down{header(), lineEntry(),
                     cuadricula("grdDetalle",
                                {{"ncantidad", "Cantidad", 90, "99,999,999.9999"},
                                 {"cnumproduc", "Producto", 120},
                                 {"cdescprodu", "Descripción", 220},
                                 {"cunimedida", "Unidad", 60},
                                 {"npreciouni", "Precio Unitario", 100, priceMask},
                                 {"npreciotot", "Total", 110, totalMask},
                                 {"cdesbodega", "Bodega", 130},
                                 {"ccodcentro", "Centro de Costo", 90},
                                 {"ccuentacon", "Cuenta Contable", 110}},
                                6),
                     amounts(), buttons()});
        (*this)["ccodprovee"].nameSearchButton("cmdBuscaProv", "Buscar un proveedor");
        // The search button of the product field is a QAction that is a child of its editor.
        // findChild returns null when there is none, so the name and the tip are set only if it
        // exists.
        if (auto* search = (*this)["cnumproduc"].editor().findChild<QAction*>()) {
            search->setObjectName("cmdProducto");
            search->setToolTip("Buscar (F4)");
        }
        show();
        focus("cnumdocume");
    }

    ConsignmentEntry& entry() { return entry_; }

private:
    // Builds the invoice block. commissionScheme() splits it: without a scheme the currency and
    // the no-tax box show, with one the commission percentage takes their place. The tests are
    // lambdas, so the answer is not fixed when the fields are built.
    Item header() {
        // This refers to the member, so lambdas that capture it stay valid after the method
        // returns. A local copy captured by reference would not.
        ConsignmentEntry& entry = entry_;
        const auto plain = [&entry](Form&) { return !entry.commissionScheme(); };
        const auto on = [&entry](const QString& control) {
            // The control name is captured by value because the returned test outlives the string
            // passed in.
            return [&entry, control](Form&) { return entry.enabled(control); };
        };
        return Group(
            "Factura",
            Down{Fields{
                     bound(
                         campo("cnumdocume", "Número de factura").mask(QString(20, '9')).width(22),
                         [&entry] { return entry.number(); },
                         [&entry](const Value& number) { entry.enterNumber(number.text()); }),
                     Across{bound(
                                campo("ccodprovee", "Proveedor")
                                    .maxLength(4)
                                    .width(6)
                                    .search([this] { searchSupplier(); })
                                    .enabledIf(on("ccodprovee")),
                                [&entry] { return entry.supplier(); },
                                [&entry](const Value& code) { entry.enterSupplier(code.text()); }),
                            bound(campo("ccompania").readOnly().skipTab().wide(),
                                  [&entry] { return entry.supplierName(); })},
                     Across{bound(
                                fecha("dfechdocum", "Fecha de la Factura"), [&entry] { return entry.date(); },
                                [&entry](const Value& date) { entry.enterDate(date.date()); }),
                            bound(
                                combos("ccodmoneda", "Moneda", choicesOf(entry.currencies())).width(16).shownIf(plain),
                                [&entry] { return entry.currency(); },
                                [&entry](const Value& code) { entry.chooseCurrency(code.text()); }),
                            bound(
                                numero("nporcomisi", "Porcentaje comisión", "999.99").width(8).shownIf([&entry](Form&) {
                                    return entry.commissionScheme();
                                }),
                                [&entry] { return entry.commission(); },
                                [&entry](const Value& rate) { entry.enterCommission(rate.number()); }),
                            bound(
                                check_si_no("chkCobraImp", "No Cobrar el Impuesto de Venta.")
                                    .enabledIf(on("chkCobraImp"))
                                    .shownIf(plain),
                                [&entry] { return entry.noTax() ? "S" : "N"; },
                                [&entry](const Value& ticked) { entry.setNoTax(ticked.text() == u"S"); })},
                     bound(
                         descripcion("cnotadocum", "Observaciones").maxLength(250).lines(2).width(70),
                         [&entry] { return entry.observation(); },
                         [&entry](const Value& text) { entry.enterObservation(text.text()); })},
                 Buttons{comando("Command1", "&Cagar solicitudes", [this] { loadRequest(); })
                             .icon("file-earmark-text")
                             .tip("Cargar una solicitud de compra en consignación")
                             .shownIf([&entry](Form&) { return entry.loadsRequests(); }),
                         comando("cmdBuscar", "&Buscar", [this] { searchConsignment(); })
                             .icon("search")
                             .tip("Buscar")
                             .shownIf([&entry](Form&) { return entry.searchAndImport(); }),
                         comando("cmdNuevo", "&Nuevo", [this] { entry_.nuevo(); })
                             .icon("file-earmark-plus")
                             .tip("Nuevo")
                             .enabledIf(on("cmdNuevo"))
                             .shownIf([&entry](Form&) { return entry.searchAndImport(); }),
                         comando("cmdImprimir", "&Imprimir", [this] { entry_.imprimir(); })
                             .icon("printer")
                             .tip("Se utiliza para re-imprimir la compra en consignación que seleccione.")
                             .enabledIf(on("cmdImprimir"))
                             .shownIf([&entry](Form&) { return entry.searchAndImport(); }),
                         comando("btnImpCoExcel", "I&mportar", [this] { importSheet(); })
                             .icon("file-earmark-spreadsheet")
                             .tip("Importar compra en consignación desde Excel")
                             .shownIf([&entry](Form&) { return entry.searchAndImport(); })}});
    }

    // Builds the boxes for the line being typed. They show entry.line(), not a row of the grid;
    // addLine() turns their content into one. The cost centre and account combos are created
    // without choices and get their lists from show().
    Item lineEntry() {
        ConsignmentEntry& entry = entry_;
        // The getters keep this reference and read it later, so line() has to hand out the same
        // object for the whole life of the entry. With a copy, the fields would not follow what is
        // entered.
        const ConsignmentLineEntry& line = entry.line();
        const auto on = [&entry](const QString& control) {
            return [&entry, control](Form&) { return entry.enabled(control); };
        };
        const auto plain = [&entry](Form&) { return !entry.commissionScheme(); };
        return Group(
            "Producto",
            Down{Fields{
                     Across{bound(
                                numero("ncantidad", "Cantidad", quantityMask).width(14),
                                [&line] { return line.ncantidad; },
                                [&entry](const Value& quantity) { entry.enterQuantity(quantity.number()); }),
                            bound(
                                campo("cnumproduc", "Producto")
                                    .maxLength(15)
                                    .width(17)
                                    .upperCase()
                                    .search([this] { searchProduct(); }, Qt::Key_F4)
                                    .enabledIf(on("cnumproduc")),
                                [&line] { return line.cnumproduc; },
                                [&entry](const Value& code) { entry.enterProduct(code.text()); }),
                            bound(campo("cdescprodu", "Nombre").readOnly().skipTab().wide(),
                                  [&line] { return line.cdescprodu; })},
                     Across{
                         bound(
                             combos("cunimedida", "Unidad", choicesOf(entry.units())).width(14),
                             [&line] { return line.cunimedida; },
                             [&entry](const Value& code) { entry.chooseUnit(code.text()); }),
                         bound(
                             combos("ccodbodega", "Bodega", choicesOf(entry.warehouses())).width(22),
                             [&line] { return line.ccodbodega; },
                             [&entry](const Value& code) { entry.chooseWarehouse(code.text()); }),
                         bound(
                             numero("npreciouni", "Precio Unitario", priceMask).width(15),
                             [&line] { return line.npreciouni; },
                             [&entry](const Value& price) { entry.enterPrice(price.number()); }),
                         bound(
                             numero("nmtoimpues", "Impuestos", priceMask).readOnly().skipTab().width(13).shownIf(plain),
                             [&line] { return line.nmtoimpues; }),
                         bound(numero("npreciotot", "Total", totalMask).readOnly().skipTab().width(16),
                               [&line] { return line.npreciotot; })},
                     Across{bound(
                                combos("cmb_CentroCosto", "Centro de Costo")
                                    .width(22)
                                    .tip("Código de Centro de Costo, (toma en cuenta la moneda)")
                                    .enabledIf(on("cmb_CentroCosto"))
                                    .shownIf(plain),
                                [&line] { return line.ccodcentro; },
                                [&entry](const Value& code) { entry.chooseCentre(code.text()); }),
                            bound(
                                combos("cmd_ccuentacon", "Cuenta contable")
                                    .width(30)
                                    .tip("Asignación de Cuenta Contable.")
                                    .enabledIf(on("cmd_ccuentacon"))
                                    .shownIf(plain),
                                [&line] { return line.ccuentacon; },
                                [&entry](const Value& code) { entry.chooseAccount(code.text()); })}},
                 // The keys of a document's line commands elsewhere: F6 adds the line, F8 deletes it.
                 Buttons{comando("cmdguardar", "Agregar", [this] { addLine(); })
                             .icon("plus-lg")
                             .tip("Guardar Item")
                             .key(Qt::Key_F6)
                             .enabledIf(on("cmdguardar")),
                         // Supr deletes the selected line from the grid.
                         DocumentCommands([this](const QString& name) { return entry_.enabled(name); })
                             .following(Command::Delete, {.name = "cmdBorrar",
                                                          .action = [this] { borrar(); },
                                                          .tip = "Borrar Item",
                                                          .key = Qt::Key_F8,
                                                          .caption = "Borrar",
                                                          .keys = {{.key = Qt::Key_Delete, .focus = "grdDetalle"}}})}});
    }

    // The entry works out the totals; nothing is added up here. Net, discount and taxes are hidden
    // under a commission scheme, which leaves the total alone on the right.
    Item amounts() {
        ConsignmentEntry& entry = entry_;
        // As with the line being typed, the getters hold on to this reference, so totals() must
        // return the entry's own object and not a fresh value.
        const ConsignmentTotals& totals = entry.totals();
        const auto plain = [&entry](Form&) { return !entry.commissionScheme(); };
        return Across{stretch(),
                      bound(numero("nmontoneto", "Monto Neto", totalMask).readOnly().width(16).shownIf(plain),
                            [&totals] { return totals.nmontoneto; }),
                      bound(numero("nmontodesc", "Descuento", totalMask).readOnly().width(16).shownIf(plain),
                            [&totals] { return totals.nmontodesc; }),
                      bound(numero("nmontoimpu", "Impuestos", totalMask).readOnly().width(16).shownIf(plain),
                            [&totals] { return totals.nmontoimpu; }),
                      bound(numero("nmontotota", "Total", totalMask).readOnly().width(16),
                            [&totals] { return totals.nmontotota; })};
    }

    // The button asks the entry whether it is enabled, so the rule for when a purchase can be
    // processed stays there and not in the form.
    Item buttons() {
        const DocumentCommands bar;
        return Buttons{bar(Command::Confirm,
                           {"cmdProcesar", [this] { procesar(); }, "Procesar Información", Qt::Key_F9, "&Procesar"})
                           .enabledIf([this](Form&) { return entry_.enabled("cmdProcesar"); }),
                       bar.exit("Salir de la Aplicación", "cmdsalir", "&Salir")};
    }

    // Updates what the bound fields do not carry: the warehouse tip, the lists of centres and
    // accounts, and the grid. Since it runs on each refresh, it only reads the entry, and
    // repeating it with unchanged data leaves the rows alone.
    void show() {
        (*this)["ccodbodega"].editor().setToolTip(entry_.usesCostCentres()
                                                      ? "Se deshabilita la asignación de la cuenta contable\n"
                                                        "ya que tiene centro de costo asignado"
                                                      : QString());
        (*this)["cmb_CentroCosto"].keepChoices(choicesOf(entry_.centres()));
        (*this)["cmd_ccuentacon"].keepChoices(choicesOf(entry_.centreAccounts()));
        Grid& grid = control<Grid>("grdDetalle");
        // The rows are built anew each time but set only when they differ. Replacing equal rows on
        // each refresh could disturb the current row, by which borrar() picks the line to delete.
        if (Table rows = gridRows(entry_.lines()); rows != grid.rows())
            grid.setRows(std::move(rows));
    }

    void searchSupplier() {
        // A cancelled lookup gives no row and leaves the supplier as it was. A chosen code goes
        // through the same enterSupplier() as a typed one, so both follow the same rules; it must
        // be the first column of the lookup.
        if (const std::optional<Row> row = lookUp(workspace, entry_.supplierLookup())) {
            entry_.enterSupplier(row->at(0).text());
            focus("dfechdocum");
        }
    }

    void searchProduct() {
        if (const std::optional<Row> row = lookUp(workspace, entry_.productLookup())) {
            entry_.enterProduct(row->at(0).text());
            // The price is the next box to fill here, so the focus passes over unit and warehouse,
            // which stand before it.
            focus("npreciouni");
        }
    }

    // The order matters: the value still in the editor is taken first, then the line is added,
    // then the grid shows it. Without the first step, F6 pressed inside the price box could add
    // the line with the earlier price.
    void addLine() {
        commitField();
        entry_.addLine();
        show();
        focus("ncantidad");
    }

    void borrar() {
        entry_.deleteLine(control<Grid>("grdDetalle").currentRow());
        show();
        focus("ncantidad");
    }

    void procesar() {
        commitField();
        // The focus returns to the invoice number only when the entry reports success; otherwise
        // it is not moved.
        if (entry_.procesar())
            focus("cnumdocume");
    }

    // A cancelled lookup is not ignored here: the entry is still called, with an empty argument,
    // and the form is shown again in both cases.
    void loadRequest() {
        const std::optional<Row> row = lookUp(workspace, entry_.requestLookup());
        if (row)
            entry_.loadRequest(row->at(0).text());
        else
            entry_.loadRequest({});
        show();
        focus("grdDetalle");
    }

    void searchConsignment() {
        const std::optional<Row> row = lookUp(workspace, entry_.consignmentLookup());
        // A cancelled lookup becomes a call with 0, so 0 stands for no choice. The number is read
        // by column name, so the lookup's rows must carry nconsecuti.
        entry_.loadConsignment(row ? row->integer("nconsecuti") : 0);
        show();
        focus("grdDetalle");
    }

    // Two session tests choose the dialog. The second sheet wins when both hold, giving cpfpconsi2
    // with the session's column layout; the other test alone gives cpfpconsie with the default
    // layout. With neither, no dialog opens.
    void importSheet() {
        const bool second = session.fnc_eselcliente(consignmentSecondSheet);
        if (!second && !session.fnc_eselcliente(consignmentSearchAndImport))
            return;
        ConsignmentSheetDialog dialog(workspace, second ? "cpfpconsi2" : "cpfpconsie", entry_, second);
        // exec() returns only once the dialog is closed, so its reference to the entry holds while
        // it runs, and show() then picks up the imported lines. If none were imported, the rows
        // compare equal and the grid is not touched.
        dialog.exec();
        show();
    }

    // The fields' lambdas and the import dialog refer to this object, so it must stay in place for
    // as long as the form exists.
    ConsignmentEntry entry_;
};

} // namespace

std::unique_ptr<Form> consignmentForm(Workspace& workspace) {
    return std::make_unique<ConsignmentForm>(workspace);
}

} // namespace nivar
