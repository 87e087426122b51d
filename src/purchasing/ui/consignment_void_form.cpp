/*
 * Finds a consignment purchase by supplier and invoice number, shows it read-only and voids it. A
 * ConsignmentVoidEntry holds the state: its loaded() is empty while there is no consignment to
 * show, and the grid, the amounts, the date, the currency, the notes and the void button depend on
 * it. The user gives the supplier, then types or looks up the number, and anular() acts through
 * the entry. The grid is refilled by show() after a refresh, a search or a successful void.
 */
#include "forms/bound.h"
#include "forms/document_commands.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "purchasing/consignment/consignment_void_entry.h"
#include "purchasing/ui/purchasing_forms.h"

namespace nivar {
namespace {

const char* const amountMask = "99,999,999,999.99";

// With nothing loaded the table still has its columns but no rows, so the grid is emptied and does
// not keep the previous lines.
Table gridRows(const std::optional<LoadedConsignment>& loaded) {
    Table rows({"ncantidad", "cnumproduc", "cdescprodu", "cunimedida", "npreciouni", "npreciotot", "cdesbodega",
                "ccodcentro", "ccuentacon"});
    if (loaded) {
        for (const ConsignmentLine& line : loaded->lines)
            rows.add({line.ncantidad, line.cnumproduc, line.cdescprodu, line.cunimedida, line.npreciouni,
                      line.npreciotot, line.cdesbodega, line.ccodcentro, line.ccuentacon});
    }
    return rows;
}

/// `cpfpanucon`: the void of a consignment purchase, over a ConsignmentVoidEntry.
class ConsignmentVoidForm : public Form {
public:
    explicit ConsignmentVoidForm(Workspace& workspace)
        : Form(workspace, "cpfpanucon", ConsignmentVoidEntry::caption), entry_(session) {
        onRefresh([this] { show(); });
        setBody(Down{header(),
                     cuadricula("grdDetalle",
                                {{"ncantidad", "Cantidad", 90, "99,999,999.9999"},
                                 {"cnumproduc", "Producto", 120},
                                 {"cdescprodu", "Descripción", 220},
                                 {"cunimedida", "Unidad", 60},
                                 {"npreciouni", "Precio Unitario", 100, "999,999,999.99"},
                                 {"npreciotot", "Total", 110, "999,999,999,999.99"},
                                 {"cdesbodega", "Bodega", 130},
                                 {"ccodcentro", "Centro de Costo", 90},
                                 {"ccuentacon", "Cuenta Contable", 110}},
                                8),
                     amounts(), buttons()});
        show();
        focus("ccodprovee");
    }

private:
    Item header() {
        ConsignmentVoidEntry& entry = entry_;
        // The getters below capture this lambda by value because it is a local. It reads the entry
        // through a reference to the member, so each call sees the current state.
        const auto loaded = [&entry] { return entry.loaded().has_value(); };
        Choices currencies;
        // The entry lists a currency as code and name, while a choice takes the name first.
        for (const auto& [code, name] : entry.currencies())
            currencies.push_back({name, code});
        return Group(
            "Compra en consignación",
            Fields{
                Across{
                    bound(
                        campo("ccodprovee", "Proveedor").maxLength(4).width(6).search([this] { searchSupplier(); }),
                        [&entry] { return entry.supplier(); },
                        [&entry](const Value& code) { entry.enterSupplier(code.text()); }),
                    bound(campo("ccompania").readOnly().skipTab().wide(), [&entry] { return entry.supplierName(); })},
                bound(
                    campo("cnumdocume", "Número de factura")
                        .maxLength(20)
                        .width(22)
                        .search([this] { searchConsignment(); })
                        .enabledIf([&entry](Form&) { return entry.numberEnabled(); }),
                    [&entry] { return entry.number(); },
                    [&entry](const Value& number) { entry.enterNumber(number.text()); }),
                Across{
                    bound(fecha("dfechdocum", "Fecha de la Factura").readOnly(),
                          [&entry, loaded] { return loaded() ? Value(entry.loaded()->dfechdocum.date()) : Value(); }),
                    bound(combos("ccodmoneda", "Moneda", currencies).width(16).readOnly(),
                          [&entry, loaded] {
                              // With nothing loaded the box shows the first currency of the list,
                              // so currencies() must hold at least one.
                              return loaded() ? Value(entry.loaded()->ccodmoneda)
                                              : Value(entry.currencies().front().first);
                          })},
                bound(descripcion("cnotadocum", "Observaciones").maxLength(250).lines(2).width(70).readOnly(),
                      [&entry, loaded] { return loaded() ? entry.loaded()->cnotadocum : QString(); })});
    }

    Item amounts() {
        ConsignmentVoidEntry& entry = entry_;
        // Makes a getter from a pointer to member, so the amounts share one rule: the field of the
        // loaded consignment, or zero when none is loaded. The dereference binds before the member
        // access, so the expression reads as (*entry.loaded()).*field.
        const auto amount = [&entry](Decimal LoadedConsignment::*field) {
            return [&entry, field] { return entry.loaded() ? Value(*entry.loaded().*field) : Value(Decimal()); };
        };
        return Across{stretch(),
                      bound(numero("nmontoneto", "Monto Neto", amountMask).readOnly().width(16),
                            amount(&LoadedConsignment::nmontoneto)),
                      bound(numero("nmontodesc", "Descuento", amountMask).readOnly().width(16),
                            amount(&LoadedConsignment::nmontodesc)),
                      bound(numero("nmontoimpu", "Impuestos", amountMask).readOnly().width(16),
                            amount(&LoadedConsignment::nmontoimpu)),
                      bound(numero("nmontotota", "Total", amountMask).readOnly().width(16),
                            amount(&LoadedConsignment::nmontotota))};
    }

    // The void button is enabled only while a consignment is loaded, so a click on it has one to
    // work on.
    Item buttons() {
        const DocumentCommands bar;
        return Buttons{bar(Command::Void, {.name = "cmdAnular",
                                           .action = [this] { anular(); },
                                           .tip = "Generar Proceso de Anulación",
                                           .caption = "&Anular",
                                           .icon = "x-octagon"})
                           .primary()
                           .enabledIf([this](Form&) { return entry_.loaded().has_value(); }),
                       bar.exit("Salir de la Aplicación", "cmdsalir", "&Salir")};
    }

    void show() {
        Grid& grid = control<Grid>("grdDetalle");
        // Setting the rows only when they differ means that a refresh that changes nothing leaves
        // the grid alone.
        if (Table rows = gridRows(entry_.loaded()); rows != grid.rows())
            grid.setRows(std::move(rows));
    }

    void searchSupplier() {
        // A cancelled lookup changes nothing. After a choice the focus goes to the invoice number,
        // which is needed next.
        if (const std::optional<Row> row = lookUp(workspace, entry_.supplierLookup())) {
            entry_.enterSupplier(row->at(0).text());
            focus("cnumdocume");
        }
    }

    void searchConsignment() {
        // A chosen row passes both nconsecuti and the invoice number, so the lookup's rows must
        // carry both columns. A typed number goes through enterNumber() instead, with the number
        // alone.
        if (const std::optional<Row> row = lookUp(workspace, entry_.consignmentLookup()))
            entry_.choose(row->integer("nconsecuti"), row->text("cnumdocume"));
        show();
    }

    void anular() {
        commitField();
        // Only a void that reports success refreshes the form and returns the focus to the
        // supplier, ready for the next one. Otherwise the grid and the focus are left as they are.
        if (entry_.anular()) {
            show();
            focus("ccodprovee");
        }
    }

    ConsignmentVoidEntry entry_;
};

} // namespace

std::unique_ptr<Form> consignmentVoidForm(Workspace& workspace) {
    return std::make_unique<ConsignmentVoidForm>(workspace);
}

} // namespace nivar
