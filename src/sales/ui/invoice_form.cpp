/*
 * Puts the invoicing screen over an InvoiceEntry, which holds the draft, the line under edit and
 * the totals. The constructor signs on to a register, builds the entry with callbacks into
 * dialogs, posting and printing, and only then builds the fields, keys and grid, because these
 * read the entry. A cashier's action runs through `does` or `bound`, which set `changed_` and call
 * the entry; the bound fields take their values back from it. Whether a field, button or key is
 * usable is mostly a predicate on the entry's state, chiefly `entering()` and `lineState()`,
 * rather than a flag kept in the form.
 */
#include "sales/ui/invoice_form.h"
#include "core/session.h"
#include "registers/register_quirks.h"
#include "sales/sales_quirks.h"

#include "base/dates.h"
#include "base/texts.h"
#include "core/errors.h"
#include "forms/bound.h"
#include "forms/cash_count_dialog.h"
#include "forms/credentials_dialog.h"
#include "forms/grid.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "forms/style.h"
#include "payments/ui/payment_dialog.h"
#include "printing/invoice_mail.h"
#include "printing/invoice_print.h"
#include "registers/ui/sign_on_dialog.h"
#include "sales/entry/customer_selection.h"
#include "sales/entry/line_pricing.h"
#include "sales/entry/product_search.h"
#include "sales/ui/entry_dialogs.h"
#include "sales/ui/invoice_printing.h"
#include "sales/ui/rental_dialog.h"

#include <QFocusEvent>
#include <QLabel>
#include <QTimer>

namespace nivar {
namespace {

/// Installations whose invoice keeps the order field closed.
NIVAR_QUIRK(noOrders, "0008");
/// Installations whose invoice has a button that opens the maximums per product ("Máximos por producto").
NIVAR_QUIRK(opensMaximumsForm, "0336");

// Quantities carry four decimals and amounts two. The entry fields and the grid columns share
// these two masks, so a quantity or price reads the same in both places.
const char* const quantityMask = "99,999,999.9999";
const char* const amountMask = "999,999,999.99";
// For the discount field of the line entry only; the grid's discount column has a mask of its own
// with two decimals, so 12.3456 cannot be shown there in full.
const char* const percentMask = "99.9999";

/// The register's warehouses, as the invoice's start read them, shown by name.
Choices registerWarehouses(const WarehouseChoices& warehouses) {
    Choices choices;
    // The shown text goes first and the code second, as in the pair "Normal", "N" of the state
    // field. Swapping them would hand warehouse names to the entry where it expects codes.
    for (const WarehouseChoice& choice : warehouses)
        choices.push_back({choice.cdesbodega, choice.ccodbodega});
    return choices;
}

/// `fafpbservi`: the service ticket that the invoice settles, among those that no invoice has settled yet.
std::optional<QString> fafpbservi(Workspace& workspace) {
    // The filter keeps the list to tickets whose `nconsdocum` is still 0, so a ticket that already
    // carries another value there cannot be picked.
    const Lookup tickets{.title = "Boletas de servicio",
                         .source = "bsboleserv",
                         .columns = {{"cnumboleta", "Número de boleta", 160}},
                         .filter = "nconsdocum = 0",
                         .initialOrder = 1};
    const std::optional<Row> chosen = lookUp(workspace, tickets);
    // Leaving the lookup without a choice gives an empty optional, which the caller can tell from
    // a ticket with an empty number.
    return chosen ? std::optional(chosen->text("cnumboleta")) : std::nullopt;
}

/// What the supervisor is asked, for the audit row: the register and the number of the invoice under entry.
Supervision supervisionOf(const InvoiceEntry& entry, Authorisation kind) {
    // `at` below throws for a kind that is not in this map. A new Authorisation therefore needs a
    // text here as well as a case in the constructor's `authorise` callback.
    const std::map<Authorisation, QString> what{{Authorisation::ChangeLine, "modificar un producto"},
                                                {Authorisation::DeleteLine, "eliminar un producto"},
                                                {Authorisation::Permission, "continuar con la operación"},
                                                {Authorisation::Discount, "descuento mayor al de la categoría"}};
    return {.ccodigocaj = entry.till().ccodigocaj, .invoice = entry.draft().header.cnumdocume, .what = what.at(kind)};
}

// Lets the cashier choose a register and starts the invoicing on it. It runs before the entry
// exists, so it works from the workspace and its session alone.
EntryStart signedOn(Workspace& workspace) {
    Session& session = workspace.session;
    const std::optional<OfferedRegister> chosen = fafplogcaj(workspace);
    // Nothing has been built on a register yet at this point, so throwing abandons the constructor
    // and no half-made form is left behind.
    if (!chosen)
        throw Refusal();
    // The query on the register's row runs only where the installation quirk holds, because `&&`
    // stops at the first false. Both must say yes before the work is handed over to the other
    // form.
    if (session.fnc_eselcliente(invoicesFromSpreadsheet) &&
        session.db.value("select chckexcel from facajas where ccodigocaj = :caja", {{"caja", chosen->code}}).yes())
        workspace.handOverTo("FAFPFACTURLOT");
    return startInvoicing(session, *chosen, "Facturación");
}

} // namespace

// The order of the steps matters: the entry needs the register from the sign-on, the body needs
// the entry, and the keys, grid and event filters need the controls that the body creates. An
// empty `save` or `print` is replaced by the form's own callback.
InvoiceForm::InvoiceForm(Workspace& workspace, std::function<PostedInvoice(const InvoiceDraft&)> save,
                         std::function<void(const PostedInvoice&, const PrintRun&)> print)
    : Form(workspace, "fafpfactur", "Facturación"), payments_(std::make_unique<PaymentWindow>(workspace)) {
    // The window is the cashier's all day: its lines take the height that the screen has.
    fillsTheScreensHeight = true;
    EntryStart start = signedOn(workspace);
    // A copy, because `start` is moved into the entry further down.
    const SalesRegister till = start.till;
    // Register 01 named Norte gives "Facturación (Caja -> 01-Norte)", followed by "
    // (Autoguardando)" when the register saves by itself.
    setWindowTitle("Facturación (Caja -> " + till.ccodigocaj + "-" + till.cnombrecaj + ")" +
                   (till.autoguardar ? " (Autoguardando)" : ""));
    // `entry_` is still null while these callbacks are made. Those that dereference it do so when
    // they are called, so none of them may run before the assignment to `entry_` below has
    // finished.
    EntryServices services{
        .save = save ? save
                     : [this](const InvoiceDraft& draft) {
                           // The right is named by the form's object name, so renaming the form's
                           // object also changes which right the posting is given.
                           return salvar(session, entry_->till(), draft, PostingRight{objectName(), RightKind::Process});
                       },
        .pay = [this](const PaymentRequest& request) { return payments_->collect(request); },
        .authorise =
            [this](Authorisation kind, const QString& supervisor) {
                // Built at the moment of asking, so it carries the invoice number that the draft
                // has then and not the one it had when the form opened.
                const Supervision asked = supervisionOf(*entry_, kind);
                // Changing and deleting a line share one dialog and differ only in the text of the
                // audit data. The `supervisor` argument is used for discounts alone.
                switch (kind) {
                case Authorisation::ChangeLine:
                case Authorisation::DeleteLine:
                    return FaFpClaves(this->workspace, asked);
                case Authorisation::Permission:
                    return fafplogper(this->workspace, asked);
                case Authorisation::Discount:
                    return fafpususup(this->workspace, supervisor, asked);
                }
                // Reached only by a kind that has a text in `supervisionOf` but no case above: it
                // counts as not authorised. A kind without a text has already thrown.
                return false;
            },
        .print = print ? print
                       : [this](const PostedInvoice& saved,
                                const PrintRun& run) { printSaved(session, *entry_, saved, run); },
        .mail = [this](const PostedInvoice& saved) { factucorreo(session, printRequestFor(*entry_, saved, {})); },
        .rent =
            [this](const QString& product, const QString& name, const QString& state, const QString& customer) {
                return fafpalquil(this->workspace, {product, name, state, customer});
            },
        .chooseTicket = [this](const QString&) { return fafpbservi(this->workspace); },
        .showLaboratoryOrder = [this](const QString& code) { fafplabord(this->workspace, code); }};
    // Takes over `start` and `services`; neither may be used after this line.
    entry_ = std::make_unique<InvoiceEntry>(session, std::move(start), std::move(services));

    onRefresh([this] { showState(); });
    // The builders read the register and the lists at once, and their conditions keep references
    // into the entry for later. `entry_` must therefore be set before this call and not be
    // replaced while the form lives.
    setBody(Down{Across{header(), totals()}, installationFields(*this), lineEntry(), lines(), commands()});
    bindKeys();
    // Looks the grid up by its name, so it has to follow `setBody`, which creates it.
    prepareGrid();
    (*this)["ncantidad"].editor().installEventFilter(this);
    prepareTimers();
    (*this)["cnombrecli"].editor().installEventFilter(this);
    // An invoice opened, dropped, saved or looked up shows as the entry holds it.
    followDocument([this] { return QString(entry_->entering() ? "E" : "") + entry_->draft().header.cnumdocume; });
    // Qt sends hover events to a widget that has WA_Hover set, and the event filter lets
    // `eventFilter` see them before the editor does. Other installations are spared both.
    if (session.fnc_eselcliente(listsPerUser)) {
        (*this)["ccodtipcli"].editor().setAttribute(Qt::WA_Hover);
        (*this)["ccodtipcli"].editor().installEventFilter(this);
    }
    // The search buttons in the boxes go by the names and tips that the cashiers know.
    if (auto* search = (*this)["cidasociad"].editor().findChild<QAction*>()) {
        search->setObjectName("Buscasocio1");
        search->setToolTip("Busca el cliente (F2)");
    }
    // `findChild` gives null when the editor has no action, in which case the name is simply not
    // set.
    if (auto* search = (*this)["cnumproduc"].editor().findChild<QAction*>())
        search->setObjectName("cmdProducto");
    focus("cmdNuevo");
}

// Defined here because the header only declares PaymentWindow, and destroying a `unique_ptr` to it
// needs the complete type, which comes from the payment dialog's include.
InvoiceForm::~InvoiceForm() = default;

// `revertir` runs only when the entry says that it may not close yet, and its result then decides:
// if it returns false, the window stays open with the invoice. `changed_` is set first because the
// revert alters what the fields should show.
bool InvoiceForm::mayClose() {
    changed_ = true;
    return entry_->mayClose() || entry_->revertir();
}

// Wraps work so that it marks the form as changed. Commands that leave the entry's fields alone,
// such as the key help or the exit button, are plain lambdas instead.
Action InvoiceForm::does(std::function<void()> work) {
    // `work` is captured by value because the action outlives this call. The flag goes up before
    // the work runs, so it stays up even when the work ends in an exception after altering part of
    // the entry.
    return [this, work] {
        changed_ = true;
        work();
    };
}

// Only the setter is wrapped. The getter must stay free of the flag, since it is read to show the
// field and would otherwise mark the form as changed by being displayed.
FieldSpec InvoiceForm::bound(const FieldSpec& spec, std::function<Value()> get, std::function<void(const Value&)> set) {
    // The namespace is needed: inside the class the plain name finds this member and not the free
    // function.
    return nivar::bound(spec, std::move(get), [this, set = std::move(set)](const Value& entered) {
        changed_ = true;
        set(entered);
    });
}

Item InvoiceForm::header() {
    // The predicates capture the form and not a value, so they give the entry's state at the
    // moment they are asked. A state read here once would freeze the fields as they were when the
    // form opened.
    const auto entering = [this] { return entry_->entering(); };
    const auto noLineUnderEdit = [this] { return entry_->entering() && entry_->lineState() == LineState::None; };
    // Conditions below capture `till` by reference and run long after this function has returned,
    // so the register must stay at the same place inside the entry.
    const SalesRegister& till = entry_->till();
    const EntryLists& lists = entry_->lists();
    const Item invoice = Fields{
        bound(
            campo("cnumdocume", "Número").width(16).enabledIf([this, &till] {
                // The number is typed by hand only on registers that allow it; elsewhere the field
                // just shows the draft's number.
                return entry_->entering() && till.prp_cmodinumfa;
            }),
            [this] { return entry_->draft().header.cnumdocume; },
            [this](const Value& number) { entry_->header().cnumdocume = number.text(); }),
        fecha("dfechacrea", "Fecha").readOnly(),
        combos("ccodmoneda", "Moneda", choicesOf(lists.monedas)).width(16).enabledIf(entering).onChange(does([this] {
            // Combos are not bound through a getter: the handler reads the new code back from the
            // field by its name, so the name here must match the one given to the combo.
            entry_->setCurrency((*this)["ccodmoneda"].text());
        })),
        combos("ccodtipcli", "Lista de Precios", choicesOf(lists.tiposCliente))
            .width(20)
            .tip("Utilizado para determinar el precio de venta por cada tipo de cliente")
            .enabledIf([this] {
                // Three conditions together: an invoice is open, no line is under edit, and the
                // entry lets the list be changed. The entry's own answer can thus lock the list
                // even between lines.
                return entry_->entering() && entry_->lineState() == LineState::None && entry_->priceListEditable();
            })
            .onChange(does([this] { entry_->setPriceList((*this)["ccodtipcli"].text()); })),
        combos("ccodvendor", "Vendedor", choicesOf(lists.vendedores))
            .width(22)
            .tip("Utilizado para determinar el vendedor de la factura")
            .enabledIf(noLineUnderEdit)
            .onChange(does([this] { entry_->setSeller((*this)["ccodvendor"].text()); })),
        combos("cmbbodega", "Bodega preferida", registerWarehouses(lists.preferidas))
            .width(20)
            .tip("Indica la bodega de donde deben salir los productos")
            .enabledIf(entering)
            .onChange(does([this] { entry_->setPreferredWarehouse((*this)["cmbbodega"].text()); }))};
    const Item customer = Fields{
        bound(
            campo("cidasociad", "Cliente (F2)")
                .width(14)
                .upperCase()
                .enabledIf(entering)
                .search(does([this] { searchCustomer(); }), Qt::Key_F2),
            [this] { return entry_->draft().customer.cidasociad; },
            [this](const Value& customer) { entry_->enterCustomer(customer.text()); }),
        bound(
            campo("cnombrecli", "Nombre").wide().upperCase().maxLength(200).enabledIf(entering),
            [this] { return entry_->draft().customer.cnombrecli; },
            [this](const Value& name) { entry_->setCustomerName(name.text()); }),
        Across{bound(
                   campo("cnumpedido", "Pedido")
                       .width(16)
                       .digits(15)
                       .enabledIf([this] { return entry_->entering() && !session.fnc_eselcliente(noOrders); })
                       .search(does([this] { searchOrder(); })),
                   [this] {
                       // The draft's order is optional. An invoice without one shows an empty box
                       // instead of dereferencing nothing.
                       const auto& order = entry_->draft().order;
                       return order ? order->cnumpedido : QString();
                   },
                   [this](const Value& order) { entry_->enterOrder(order.text()); }),
               combos("cstatdocum", "Estado", {{"Normal", "N"}, {"Anulada", "A"}}).initially("N").readOnly()},
        Across{numero("nfrecupago", "Frecuencia de pago", "999999").readOnly().suffix("días"),
               check_si_no("chkaplicadesc", "Aplicar descuento.", true, false)
                   .tip("Indica si se le va a aplicar descuento al Cliente.")
                   .enabledIf([this] { return entry_->entering() && entry_->draft().customer.cidasociad.isEmpty(); })
                   .onChange(does([this] { entry_->setApplyDiscount((*this)["chkaplicadesc"].yes()); }))},
        numero("nmontodisp", "Disponible", amountMask).readOnly().tip("Utiliza Disponible Global").shownIf([&till] {
            // Either of the two register settings is enough to show the available amount; it is
            // hidden only when both are off.
            return till.cmostdispo || till.prp_lmostdispo;
        }),
        check_si_no("chkcenvfacpdf", "Envía Factura Electrónica", true, false)
            .tip("Envía Factura Electrónica en formato PDF")
            .onChange(does([this] { entry_->header().chkcenvfacpdf = (*this)["chkcenvfacpdf"].yes(); }))
            .shownIf([this] { return entry_->customerDetails().sendsPdf; }),
        etiqueta("Estado del Socio: ", "lblstatus"),
        bound(
            campo("cproyecto", "Proyecto:").maxLength(35).wide().enabledIf(entering),
            [this] { return entry_->draft().header.references.cproyecto; },
            [this](const Value& project) { entry_->header().references.cproyecto = project.text(); }),
        bound(
            campo("cnotadocum", "Notas").wide().maxLength(500).enabledIf(entering),
            [this] { return entry_->draft().header.cnotadocum; },
            [this](const Value& notes) { entry_->setNotes(notes.text()); })};
    return Group("Factura", Across{invoice, customer});
}

// Fields for the one line under edit. They open while `lineState()` is something other than None,
// and several narrow that further by the product or the register. The line buttons go by
// `entering()` instead, except the scale, and deleting also requires that no line is under edit.
Item InvoiceForm::lineEntry() {
    const auto editing = [this] { return entry_->lineState() != LineState::None; };
    const SalesRegister& till = entry_->till();
    const EntryLists& lists = entry_->lists();
    // The getters hold this reference and read the fields through it later. The entry must go on
    // using the same LineEntry object for successive lines, changing its contents in place.
    const LineEntry& line = entry_->line();
    return Group(
        "Producto",
        Down{Strip{bound(
                       numero("ncantidad", "Cantidad", quantityMask).width(12).enabledIf(editing),
                       [&line] { return line.ncantidad; },
                       [this](const Value& quantity) { entry_->enterQuantity(quantity.number()); }),
                   bound(
                       campo("cnumproduc", "Producto (F4)")
                           .width(18)
                           .upperCase()
                           .maxLength(23)
                           .enabledIf(editing)
                           .emptiedWhenRefused()
                           .staysOnEnterWhileEmpty()
                           .search(does([this] { searchProduct(); }), Qt::Key_F4),
                       [&line] { return line.cnumproduc; },
                       [this](const Value& code) { entry_->enterCode(code.text()); }),
                   bound(
                       campo("cdescprodu", "Descripción").wide().maxLength(200).enabledIf([this, &line] {
                           // Only a product without stock that is not rented is described by the cashier.
                           return entry_->lineState() != LineState::None && !line.cnumproduc.isEmpty() &&
                                  !line.cmaneexist && !line.cutilalqui;
                       }),
                       [&line] { return line.cdescprodu; },
                       [this](const Value& description) { entry_->line().cdescprodu = description.text(); }),
                   combos("ccodbodega", "Bodega del producto", registerWarehouses(lists.bodegas))
                       .width(18)
                       .enabledIf(editing)
                       .skipTab()
                       .onChange(does([this] { entry_->enterWarehouse((*this)["ccodbodega"].text()); })),
                   comando("cmdBodegas", "...", does([this] { searchWarehouse(); }))
                       .icon("search")
                       .tip("Buscar bodega")
                       .skipsValidation()
                       .enabledIf(editing),
                   bound(
                       campo("clote", "Lote").width(12).mask("XXXXXXXXXXXXXXX").enabledIf([this, &line] {
                           // The lot opens only once the product on the line is one that has lots;
                           // before a product is entered the flag comes from the line as it
                           // stands.
                           return entry_->lineState() != LineState::None && line.cexistlote;
                       }),
                       [&line] { return line.clote; }, [this](const Value& lot) { entry_->enterLot(lot.text()); }),
                   numero("nexistenci", "Existencia", quantityMask).width(11).readOnly(),
                   fecha("dfechavenc", "Fecha de Vencimiento:").readOnly()},
             Strip{bound(
                       numero("npreciouni", "Precio Unitario", amountMask).width(13).enabledIf([this, &line] {
                           return entry_->lineState() != LineState::None && line.priceEditable;
                       }),
                       [&line] { return line.npreciouni; },
                       [this](const Value& price) { entry_->enterPrice(price.number()); }),
                   bound(
                       numero("ndescuento", "% Descuento", percentMask).width(8).enabledIf([this, &till] {
                           // Percentage and amount open under the same register condition, and
                           // each goes to its own method of the entry. After either is typed, both
                           // boxes are read again from the line, so the entry is what keeps the
                           // two in step.
                           return entry_->lineState() != LineState::None && discountEditable(till);
                       }),
                       [&line] { return line.ndescuento; },
                       [this](const Value& percent) { entry_->enterDiscountPercent(percent.number()); }),
                   bound(
                       numero("nmontodes", "Monto Descuento", amountMask).width(12).enabledIf([this, &till] {
                           return entry_->lineState() != LineState::None && discountEditable(till);
                       }),
                       [&line] { return line.nmontodes; },
                       [this](const Value& amount) { entry_->enterDiscountAmount(amount.number()); }),
                   numero("nimpuestos", "% Imp.", "999.99").width(7).readOnly(),
                   numero("nmtoimpues", "Monto Impuestos", amountMask).width(12).readOnly(),
                   numero("npreciotot", "Total", amountMask).width(13).readOnly(),
                   shownIf([&till] { return till.prp_observacionproducto; },
                           bound(
                               campo("txtcobserprod", "Observación del producto:")
                                   .maxLength(60)
                                   .width(24)
                                   .tip("Observacion del producto")
                                   .enabledIf(editing),
                               [&line] { return line.cobserprod; },
                               [this](const Value& remark) { entry_->line().cobserprod = remark.text(); })),
                   shownIf([&till] { return till.cusodesch; },
                           combos("cmbusodesecho", "Utilización del Producto", choicesOf(lists.usos))
                               .width(18)
                               .enabledIf(editing)
                               .onChange(does([this] { entry_->setUse((*this)["cmbusodesecho"].text()); }))),
                   shownIf([&till] { return till.prp_pidetipope; },
                           combos("ccodoperac", "Tipo de operación").width(10).enabledIf(editing).onChange(does([this] {
                               entry_->setOperation((*this)["ccodoperac"].text());
                           }))),
                   stretch(),
                   Buttons{
                       comando("cmdCantidad", "F7", does([this] { entry_->pressScale(); }))
                           .icon("speedometer2")
                           .tip("Leer la báscula (F7)")
                           .shownIf([&till] { return till.cutibascul; })
                           .enabledIf([this] { return entry_->lineState() != LineState::None; }),
                       comando("cmdNuevoItem", "Nuevo (F6)", does([this] { entry_->pressNewLine(); }))
                           .icon("plus-lg")
                           .tip("Nuevo (F6)")
                           .enabledIf([this] { return entry_->entering(); }),
                       comando("cmdModificaItem", "Modificar", does([this] { entry_->pressChangeLine(currentLine()); }))
                           .icon("pencil")
                           .tip("Modificar")
                           .skipsValidation()
                           .enabledIf([this] { return entry_->entering(); }),
                       comando("cmdBorraItem", "Borrar", does([this] {
                                   // With no row selected, deleting does nothing. The change
                                   // button passes the empty optional on, leaving that case to the
                                   // entry.
                                   if (const auto line = currentLine())
                                       entry_->pressDeleteLine(*line);
                               }))
                           .icon("trash")
                           .tip("Borrar")
                           .enabledIf(
                               [this] { return entry_->entering() && entry_->lineState() == LineState::None; })}}});
}

// Used twice, for building the grid and again by `prepareGrid` for registers that type in it. The
// quantity must stay the first column, because `prepareGrid` makes the front column editable
// without looking at its name.
std::vector<GridColumn> InvoiceForm::gridColumns() {
    return {{"ncantidad", "Cantidad", 90, quantityMask},
            {"cnumproduc", "Producto", 130},
            {"cdescprodu", "Descripción", 280},
            {"cunimedida", "Unidad", 60},
            {"npreciouni", "Precio Unitario", 110, amountMask},
            {"ndescuento", "% Descuento", 80, "99.99"},
            {"npreciotot", "Total", 110, amountMask},
            {"cdesbodega", "Bodega", 120},
            {"clote", "Lote", 80},
            {"cdescdesch", "Utilización", 100}};
}

Item InvoiceForm::lines() {
    return cuadricula("grdDetalle", gridColumns(), 6);
}

Item InvoiceForm::totals() {
    const auto amount = [](const QString& name, const QString& label) {
        return numero(name, label, amountMask).readOnly().width(12);
    };
    const auto large = [](const QString& name, const QString& label) {
        return numero(name, label, amountMask).readOnly().large(22).width(9);
    };
    const SalesRegister& till = entry_->till();
    // The two balances appear only on registers with `cversaldos`, the same setting that enables
    // the cash count button.
    return Group("Totales",
                 Down{Fields({amount("nmontoneto", "Monto Bruto"), amount("nmontodesc", "Descuento"),
                              amount("nmontoimpu", "Impuestos"), amount("nmontoreci", "Monto Recibido"),
                              amount("nmontopaga", "Monto a Aplicar"),
                              shownIf([&till] { return till.cversaldos; }, amount("nsaldoefec", "Saldo efectivo")),
                              shownIf([&till] { return till.cversaldos; }, amount("nsaldodocu", "Saldo documentos"))},
                             2),
                      Fields({large("nmontotota", "Monto Total"), large("nmontovuel", "Vuelto ")}, 2)});
}

Item InvoiceForm::commands() {
    // The new button has no condition, as it serves both states: it opens an invoice on an idle
    // register and saves the one being entered. Revert and exit both name Esc on their labels but
    // have opposite conditions, so exactly one of them is enabled at a time.
    return Across{
        hint("F2 Cliente · F4 Producto · F5 Nuevo o facturar · F6 Línea\n"
             "F8 Crédito · F9 Pago · Ins, Supr y M en las líneas",
             "lblteclas"),
        Buttons{comando("cmdNuevo", "Nuevo (F5)", does([this] { entry_->pressNewOrSave(); }))
                    .icon("file-earmark-plus")
                    .tip("Agregar nuevo pedido")
                    .primary(),
                comando("cmdPagar", "Forma de &Pago (F9)", does([this] { entry_->pressPay(); }))
                    .icon("cash-coin")
                    .tip("Forma de Pago (F9)")
                    .enabledIf([this] { return entry_->mayPay(); }),
                comando("cmd_partvent", "Participantes en venta",
                        [this](Form&) { fafpfavend(*this, entry_->draft().header, entry_->lists().vendedores); })
                    .icon("people")
                    .tip("Participantes en venta")
                    .shownIf([this] { return session.fnc_eselcliente(recordsParticipants); })
                    .enabledIf([this] { return entry_->entering() && entry_->totals().nmontotota > 0; }),
                comando("cmdDesglose", "", does([this] { countCash(); }))
                    .icon("calculator")
                    .tip("Desglose de monedas")
                    .skipsValidation()
                    .enabledIf([this] { return entry_->till().cversaldos; }),
                comando("Comando1", "", [this](Form&) { showKeys(); })
                    .icon("keyboard")
                    .tip("Muestra cuales son las teclas rápidas usadas en el proceso y para que se utilizan")
                    .skipsValidation(),
                comando("cmdform", "", [this](Form&) { workspace.doform("fafpmaxpro"); })
                    .icon("list-check")
                    .tip("Máximos por producto")
                    .shownIf([this] { return session.fnc_eselcliente(opensMaximumsForm); }),
                comando("cmdModificar", "Revertir (Esc)", does([this] { entry_->revertir(); }))
                    .icon("arrow-counterclockwise")
                    .tip("Revertir la factura")
                    .skipsValidation()
                    .enabledIf([this] { return entry_->entering(); }),
                comando("cmdBuscar", "", does([this] { searchSaved(); }))
                    .icon("search")
                    .tip("Buscar")
                    .skipsValidation()
                    .enabledIf([this] { return !entry_->entering(); }),
                comando("cmdImprimir", "", does([this] { entry_->reprint(); }))
                    .icon("printer")
                    .tip("Imprimir")
                    .skipsValidation()
                    .enabledIf([this] { return !entry_->entering(); }),
                comando("cmdSalir", "Salir (Esc)", [this](Form&) { close(); })
                    .icon("box-arrow-right")
                    .tip("Salir de la Aplicación")
                    .skipsValidation()
                    .enabledIf([this] { return !entry_->entering(); })}};
}

// Keys and buttons lead to the same methods of the entry, but the conditions are written
// separately. When a button's condition changes, its key has to be changed here too.
void InvoiceForm::bindKeys() {
    const auto entering = [this](Form&) { return entry_->entering(); };
    // Without the focus test, an M typed in a name or product box would be taken as the command to
    // change a line, and Insert and Delete would act on lines while text is being edited.
    const auto onGrid = [this](Form&) { return focusWidget() == &control<Grid>("grdDetalle") && entry_->entering(); };
    // With a line under edit, the save closes the line that holds nothing to keep or says why it cannot.
    bind({Qt::Key_F5, does([this] { entry_->pressNewOrSave(); })});
    // While an invoice is entered, Esc drops it, as the revert button does.
    bind({Qt::Key_Escape, does([this] { entry_->revertir(); }), entering, false});
    // On the idle register F6 opens the invoice and its line, as a key typed for the customer opens the invoice.
    bind({Qt::Key_F6, does([this] {
              if (!entry_->entering())
                  entry_->pressNewOrSave();
              // Asked again because the call above may leave the invoice unopened. From idle, a
              // successful opening makes this true and the same key press starts the line; with an
              // invoice already open, only this second step runs.
              if (entry_->entering())
                  entry_->pressNewLine();
          })});
    // F9 pays only when the payment button may.
    bind({Qt::Key_F9, does([this] { entry_->pressPay(); }), [this](Form&) { return entry_->mayPay(); }});
    // The same two conditions as the scale button: the register uses a scale and there is a line
    // to receive the weight.
    bind({Qt::Key_F7, does([this] { entry_->pressScale(); }),
          [this](Form&) { return entry_->till().cutibascul && entry_->lineState() != LineState::None; }, false});
    bind({Qt::Key_F8, does([this] { entry_->creditSale(); }), entering});
    // A card reader in use leaves the customer searches aside.
    bind({Qt::Key_F2, does([this] { searchCustomer(); }),
          [this](Form&) {
              // The session value is read only on installations that read customer bar codes.
              // There the search stays off while that value is set; elsewhere the bracket is true
              // and only the first three conditions count.
              return entry_->entering() && entry_->lineState() == LineState::None && !entry_->cardReader() &&
                     !(session.fnc_eselcliente(readsCustomerBarCodes) && session.values().vplc_solobarra);
          },
          false});
    // Needs only an open invoice, whereas the product box, which names the same key for its
    // search, also needs a line under edit.
    bind({Qt::Key_F4, does([this] { searchProduct(); }), entering, false});
    bind({Qt::Key_Insert, does([this] { entry_->pressNewLine(); }), onGrid});
    bind({Qt::Key_Delete, does([this] {
              if (const auto line = currentLine())
                  entry_->pressDeleteLine(*line);
          }),
          onGrid});
    bind({Qt::Key_M, does([this] { entry_->pressChangeLine(currentLine()); }), onGrid});
}

// Adds to the grid what its construction could not give it: the reaction to moving between rows
// and, on registers that allow it, typing of quantities.
void InvoiceForm::prepareGrid() {
    Grid& grid = control<Grid>("grdDetalle");
    grid.onMove = does([this] {
        // Moving through the grid fills the line fields with the row reached. While a line is
        // under edit this is skipped, otherwise a click on another row would replace what the
        // cashier is typing.
        if (entry_->lineState() == LineState::None) {
            if (const auto line = currentLine())
                entry_->showLine(*line);
        }
    });
    // The row movement above applies to both kinds of register; what follows is for those that
    // type in the grid, and the others keep the columns as first built.
    if (!entry_->till().chabitgrid)
        return;
    // The quantities are typed in the grid itself.
    std::vector<GridColumn> columns = gridColumns();
    columns.front().editable = true;
    grid.setColumns(columns);
    grid.setEditable(true);
    // `grid` is the form's own control, captured by reference. This handler does not pass through
    // `does`, so it sets `changed_` itself. The row number is used as the line's position in the
    // entry, and the quantity is read from the row already edited.
    grid.onEdit = [this, &grid](qsizetype row, const QString& column) {
        changed_ = true;
        // Only the quantity column is passed on to the entry; an edit reported for another column
        // alters nothing there.
        if (same(column, "ncantidad"))
            entry_->typeGridQuantity(std::size_t(row), grid.rows()[row].number("ncantidad"));
    };
}

// Turns the grid's row into a position among the entry's lines: row 0 is the first line, and a
// negative row, meaning none is selected, gives an empty optional. This holds only while the grid
// shows the lines in the entry's order, without sorting or filtering.
std::optional<std::size_t> InvoiceForm::currentLine() const {
    const qsizetype row = control<Grid>("grdDetalle").currentRow();
    // The test must come before the cast, since -1 as a `size_t` would become a huge index.
    return row < 0 ? std::nullopt : std::optional(std::size_t(row));
}

} // namespace nivar
