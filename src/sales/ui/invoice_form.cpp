#include "sales/ui/invoice_form.h"

#include "base/dates.h"
#include "base/texts.h"
#include "core/errors.h"
#include "forms/cash_count_dialog.h"
#include "forms/credentials_dialog.h"
#include "forms/grid.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "forms/style.h"
#include "payments/ui/payment_dialog.h"
#include "registers/ui/sign_on_dialog.h"
#include "sales/entry/customer_selection.h"
#include "sales/entry/line_pricing.h"
#include "sales/entry/product_search.h"
#include "sales/ui/rental_dialog.h"

#include <QFocusEvent>
#include <QLabel>
#include <QTimer>

namespace nivar {
namespace {

/// Invoices from a spreadsheet on a form of their own, at registers so marked.
constexpr Installations invoicesFromSpreadsheet{"0232"};
constexpr Installations paysWithGeneralDiscount{"0445"};
constexpr Installations recordsParticipants{"K001"};
constexpr Installations noOrders{"0008"};
constexpr Installations listsPerUser{"0381"};
constexpr Installations customersByBarCode{"0428"};
constexpr Installations searchesByCard{"0263"};
constexpr Installations filtersByRegister{"0495"};
constexpr Installations goesToPriceList{"0146", "0186", "0360"};
/// Customers are taken from a card reader: what is typed by hand is emptied every second.
constexpr Installations readsCardsOnly{"0121"};
constexpr Installations opensMaximumsForm{"0336"};
constexpr Installations noCreditKey{"0143", "0082"};
constexpr Installations searchesOrdersByCustomer{"K001"};
constexpr Installations ordersOnly{"E002"};

const char* const quantityMask = "99,999,999.9999";
const char* const amountMask = "999,999,999.99";
const char* const percentMask = "99.9999";

Choices warehouseChoices(const WarehouseChoices& warehouses) {
    Choices choices;
    for (const WarehouseChoice& choice : warehouses)
        choices.push_back({choice.cdesbodega, choice.ccodbodega});
    return choices;
}

Table gridRows(const std::vector<InvoiceLine>& lines) {
    Table rows({"ncantidad", "cnumproduc", "cdescprodu", "cunimedida", "npreciouni", "ndescuento", "npreciotot",
                "cdesbodega", "clote", "cdescdesch"});
    for (const InvoiceLine& line : lines) {
        rows.add({line.ncantidad, line.cnumproduc, line.cdescprodu, line.cunimedida, line.npreciouni, line.ndescuento,
                  line.npreciotot, line.cdesbodega, line.clote, line.cdescdesch});
    }
    return rows;
}

/// `fafpbservi`: the service ticket that the invoice settles, among those that no invoice has settled yet.
std::optional<QString> fafpbservi(Workspace& workspace) {
    const Lookup tickets{.title = "Boletas de servicio",
                         .source = "bsboleserv",
                         .columns = {{"cnumboleta", "Número de boleta", 160}},
                         .filter = "nconsdocum = 0",
                         .initialOrder = 1};
    const std::optional<Row> chosen = lookUp(workspace, tickets);
    return chosen ? std::optional(chosen->text("cnumboleta")) : std::nullopt;
}

EntryStart signedOn(Workspace& workspace) {
    Session& session = workspace.session;
    const std::optional<OfferedRegister> chosen = fafplogcaj(workspace);
    if (!chosen)
        throw Refusal();
    if (session.fnc_eselcliente(invoicesFromSpreadsheet) &&
        session.db.value("select chckexcel from facajas where ccodigocaj = :caja", {{"caja", chosen->code}}).yes())
        workspace.handOverTo("FAFPFACTURLOT");
    return startInvoicing(session, *chosen, "Facturación");
}

} // namespace

InvoiceForm::InvoiceForm(Workspace& workspace, std::function<PostedInvoice(const InvoiceDraft&)> save)
    : Form(workspace, "fafpfactur", "Facturación") {
    EntryStart start = signedOn(workspace);
    const SalesRegister till = start.till;
    setWindowTitle("Facturación (Caja -> " + till.ccodigocaj + "-" + till.cnombrecaj + ")" +
                   (till.autoguardar ? " (Autoguardando)" : ""));
    EntryServices services{
        .save = save ? save : [this](const InvoiceDraft& draft) { return salvar(session, entry_->till(), draft); },
        .pay =
            [this](const PaymentRequest& request) { return fafppagos(this->workspace, request, &control("cmdPagar")); },
        .authorise =
            [this](Authorisation kind, const QString& supervisor) {
                switch (kind) {
                case Authorisation::ChangeLine:
                case Authorisation::DeleteLine:
                    return FaFpClaves(this->workspace);
                case Authorisation::Permission:
                    return fafplogper(this->workspace);
                case Authorisation::Discount:
                    return fafpususup(this->workspace, supervisor);
                }
                return false;
            },
        .rent =
            [this](const QString& product, const QString& name, const QString& state, const QString& customer) {
                return fafpalquil(this->workspace, {product, name, state, customer});
            },
        .chooseTicket = [this](const QString&) { return fafpbservi(this->workspace); }};
    entry_ = std::make_unique<InvoiceEntry>(session, std::move(start), std::move(services));

    onRefresh([this] { showState(); });
    setBody(Down{Across{header(), totals()}, installationFields(*this), lineEntry(), lines(), commands()});
    bindKeys();
    prepareGrid();
    (*this)["ncantidad"].editor().installEventFilter(this);
    prepareTimers();
    (*this)["cnombrecli"].editor().installEventFilter(this);
    if (session.fnc_eselcliente(listsPerUser)) {
        (*this)["ccodtipcli"].editor().setAttribute(Qt::WA_Hover);
        (*this)["ccodtipcli"].editor().installEventFilter(this);
    }
    // The search buttons in the boxes go by the names and tips that the cashiers know.
    if (auto* search = (*this)["cidasociad"].editor().findChild<QAction*>()) {
        search->setObjectName("Buscasocio1");
        search->setToolTip("Busca el cliente (F2)");
    }
    if (auto* search = (*this)["cnumproduc"].editor().findChild<QAction*>())
        search->setObjectName("cmdProducto");
    focus("cmdNuevo");
}

InvoiceForm::~InvoiceForm() = default;

Action InvoiceForm::does(std::function<void()> work) {
    return [this, work] {
        changed_ = true;
        work();
    };
}

Item InvoiceForm::header() {
    const auto entering = [this] { return entry_->entering(); };
    const auto noLineUnderEdit = [this] { return entry_->entering() && entry_->lineState() == LineState::None; };
    const SalesRegister& till = entry_->till();
    const EntryLists& lists = entry_->lists();
    const Item invoice = Fields{
        campo("cnumdocume", "Número")
            .width(16)
            .enabledIf([this, &till] { return entry_->entering() && till.prp_cmodinumfa; })
            .onLeave(does([this] { entry_->header().cnumdocume = (*this)["cnumdocume"].text(); })),
        fecha("dfechacrea", "Fecha").readOnly(),
        combos("ccodmoneda", "Moneda", choicesOf(lists.monedas)).width(16).enabledIf(entering).onChange(does([this] {
            entry_->setCurrency((*this)["ccodmoneda"].text());
        })),
        combos("ccodtipcli", "Lista de Precios", choicesOf(lists.tiposCliente))
            .width(20)
            .tip("Utilizado para determinar el precio de venta por cada tipo de cliente")
            .enabledIf([this] {
                return entry_->entering() && entry_->lineState() == LineState::None && entry_->priceListEditable();
            })
            .onChange(does([this] { entry_->setPriceList((*this)["ccodtipcli"].text()); })),
        combos("ccodvendor", "Vendedor", choicesOf(lists.vendedores))
            .width(22)
            .tip("Utilizado para determinar el vendedor de la factura")
            .enabledIf(noLineUnderEdit)
            .onChange(does([this] { entry_->setSeller((*this)["ccodvendor"].text()); })),
        combos("cmbbodega", "Bodega preferida", warehouseChoices(lists.preferidas))
            .width(20)
            .tip("Indica la bodega de donde deben salir los productos")
            .enabledIf(entering)
            .onChange(does([this] { entry_->setPreferredWarehouse((*this)["cmbbodega"].text()); }))};
    const Item customer = Fields{
        campo("cidasociad", "Cliente (F2)")
            .width(14)
            .upperCase()
            .enabledIf(entering)
            .search(does([this] { searchCustomer(); }), Qt::Key_F2)
            .onLeave(does([this] { entry_->enterCustomer((*this)["cidasociad"].text()); })),
        campo("cnombrecli", "Nombre").wide().upperCase().maxLength(200).enabledIf(entering).onLeave(does([this] {
            entry_->setCustomerName((*this)["cnombrecli"].text());
        })),
        Across{campo("cnumpedido", "Pedido")
                   .width(16)
                   .digits(15)
                   .enabledIf([this] { return entry_->entering() && !session.fnc_eselcliente(noOrders); })
                   .search(does([this] { searchOrder(); }))
                   .onLeave(does([this] { entry_->enterOrder((*this)["cnumpedido"].text()); })),
               combos("cstatdocum", "Estado", {{"Normal", "N"}, {"Anulada", "A"}}).initially("N").readOnly()},
        Across{numero("nfrecupago", "Frecuencia de pago", "999999").readOnly().suffix("días"),
               check_si_no("chkaplicadesc", "Aplicar descuento.", true, false)
                   .tip("Indica si se le va a aplicar descuento al Cliente.")
                   .enabledIf([this] { return entry_->entering() && entry_->draft().customer.cidasociad.isEmpty(); })
                   .onChange(does([this] { entry_->setApplyDiscount((*this)["chkaplicadesc"].yes()); }))},
        numero("nmontodisp", "Disponible", amountMask).readOnly().tip("Utiliza Disponible Global").shownIf([&till] {
            return till.cmostdispo || till.prp_lmostdispo;
        }),
        check_si_no("chkcenvfacpdf", "Envía Factura Electrónica", true, false)
            .tip("Envía Factura Electrónica en formato PDF")
            .onChange(does([this] { entry_->header().chkcenvfacpdf = (*this)["chkcenvfacpdf"].yes(); }))
            .shownIf([this] { return entry_->customerDetails().sendsPdf; }),
        etiqueta("Estado del Socio: ", "lblstatus"),
        campo("cproyecto", "Proyecto:").maxLength(35).wide().enabledIf(entering).onLeave(does([this] {
            entry_->header().references.cproyecto = (*this)["cproyecto"].text();
        })),
        campo("cnotadocum", "Notas").wide().maxLength(500).enabledIf(entering).onLeave(does([this] {
            entry_->setNotes((*this)["cnotadocum"].text());
        }))};
    return Group("Factura", Across{invoice, customer});
}

Item InvoiceForm::lineEntry() {
    const auto editing = [this] { return entry_->lineState() != LineState::None; };
    const SalesRegister& till = entry_->till();
    const EntryLists& lists = entry_->lists();
    const auto typed = [this](const QString& name, std::function<void(const Value&)> rule) {
        return [this, name, rule] { rule((*this)[name].value()); };
    };
    return Group(
        "Producto",
        Down{Strip{
                 numero("ncantidad", "Cantidad", quantityMask)
                     .width(12)
                     .enabledIf(editing)
                     .onLeave(does(typed("ncantidad", [this](const Value& v) { entry_->enterQuantity(v.number()); }))),
                 campo("cnumproduc", "Producto (F4)")
                     .width(18)
                     .upperCase()
                     .maxLength(23)
                     .enabledIf(editing)
                     .search(does([this] { searchProduct(); }), Qt::Key_F4)
                     .onLeave(does(typed("cnumproduc", [this](const Value& v) { entry_->enterCode(v.text()); }))),
                 campo("cdescprodu", "Descripción")
                     .wide()
                     .maxLength(200)
                     .enabledIf([this] {
                         // Only a product without stock that is not rented is described by the cashier.
                         const LineEntry& line = entry_->line();
                         return entry_->lineState() != LineState::None && !line.cnumproduc.isEmpty() &&
                                !line.cmaneexist && !line.cutilalqui;
                     })
                     .onLeave(does([this] { entry_->line().cdescprodu = (*this)["cdescprodu"].text(); })),
                 combos("ccodbodega", "Bodega del producto", warehouseChoices(lists.bodegas))
                     .width(18)
                     .enabledIf(editing)
                     .skipTab()
                     .onChange(does(typed("ccodbodega", [this](const Value& v) { entry_->enterWarehouse(v.text()); }))),
                 comando("cmdBodegas", "...", does([this] { searchWarehouse(); }))
                     .tip("Buscar bodega")
                     .skipsValidation()
                     .enabledIf(editing),
                 campo("clote", "Lote")
                     .width(12)
                     .mask("XXXXXXXXXXXXXXX")
                     .enabledIf([this] { return entry_->lineState() != LineState::None && entry_->line().cexistlote; })
                     .onLeave(does(typed("clote", [this](const Value& v) { entry_->enterLot(v.text()); }))),
                 numero("nexistenci", "Existencia", quantityMask).width(11).readOnly(),
                 fecha("dfechavenc", "Fecha de Vencimiento:").readOnly()},
             Strip{numero("npreciouni", "Precio Unitario", amountMask)
                       .width(13)
                       .enabledIf(
                           [this] { return entry_->lineState() != LineState::None && entry_->line().priceEditable; })
                       .onLeave(does(typed("npreciouni", [this](const Value& v) { entry_->enterPrice(v.number()); }))),
                   numero("ndescuento", "% Descuento", percentMask)
                       .width(8)
                       .enabledIf(
                           [this, &till] { return entry_->lineState() != LineState::None && discountEditable(till); })
                       .onLeave(does(
                           typed("ndescuento", [this](const Value& v) { entry_->enterDiscountPercent(v.number()); }))),
                   numero("nmontodes", "Monto Descuento", amountMask)
                       .width(12)
                       .enabledIf(
                           [this, &till] { return entry_->lineState() != LineState::None && discountEditable(till); })
                       .onLeave(does(
                           typed("nmontodes", [this](const Value& v) { entry_->enterDiscountAmount(v.number()); }))),
                   numero("nimpuestos", "% Imp.", "999.99").width(7).readOnly(),
                   numero("nmtoimpues", "Monto Impuestos", amountMask).width(12).readOnly(),
                   numero("npreciotot", "Total", amountMask).width(13).readOnly(),
                   shownIf([&till] { return till.prp_observacionproducto; },
                           campo("txtcobserprod", "Observación del producto:")
                               .maxLength(60)
                               .width(24)
                               .tip("Observacion del producto")
                               .enabledIf(editing)
                               .onLeave(does([this] { entry_->line().cobserprod = (*this)["txtcobserprod"].text(); }))),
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
                                   if (const auto line = currentLine())
                                       entry_->pressDeleteLine(*line);
                               }))
                           .icon("trash")
                           .tip("Borrar")
                           .enabledIf(
                               [this] { return entry_->entering() && entry_->lineState() == LineState::None; })}}});
}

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
    return Across{
        hint("F2 Cliente · F4 Producto · F5 Nuevo o facturar · F6 Línea · F8 Crédito · F9 Pago · Ins, Supr y M en las "
             "líneas",
             "lblteclas"),
        stretch(),
        Buttons{comando("cmdNuevo", "Nuevo (F5)", does([this] { entry_->pressNewOrSave(); }))
                    .icon("file-earmark-plus")
                    .tip("Agregar nuevo pedido")
                    .primary(),
                comando("cmdPagar", "Forma de &Pago (F9)", does([this] { entry_->pressPay(); }))
                    .icon("cash-coin")
                    .tip("Forma de Pago (F9)")
                    .enabledIf([this] { return entry_->mayPay(); }),
                comando("cmd_partvent", "Participantes en venta", [this](Form&) { workspace.doform("fafpfavend"); })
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
                comando("cmdModificar", "Revertir", does([this] { entry_->revertir(); }))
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
                comando("cmdSalir", "Salir", [this](Form&) { close(); })
                    .icon("box-arrow-right")
                    .tip("Salir de la Aplicación")
                    .skipsValidation()
                    .enabledIf([this] { return !entry_->entering(); })}};
}

void InvoiceForm::bindKeys() {
    const auto entering = [this](Form&) { return entry_->entering(); };
    const auto noLineUnderEdit = [this](Form&) {
        const LineState state = entry_->lineState();
        // Under automatic storing an empty line waits for the next scan and is no line under edit.
        return state == LineState::None ||
               (state == LineState::New && entry_->till().autoguardar && entry_->line().cnumproduc.isEmpty());
    };
    const auto onGrid = [this](Form&) { return focusWidget() == &control<Grid>("grdDetalle") && entry_->entering(); };
    bind({Qt::Key_F5, does([this] { entry_->pressNewOrSave(); }), noLineUnderEdit});
    // While an invoice is entered, Esc drops it, as the revert button does.
    bind({Qt::Key_Escape, does([this] { entry_->revertir(); }), entering, false});
    bind({Qt::Key_F6, does([this] { entry_->pressNewLine(); }), entering});
    bind({Qt::Key_F9, does([this] { entry_->pressPay(); }), [this](Form&) {
              return entry_->entering() &&
                     (!entry_->till().descuentogeneral || session.fnc_eselcliente(paysWithGeneralDiscount));
          }});
    bind({Qt::Key_F7, does([this] { entry_->pressScale(); }),
          [this](Form&) { return entry_->till().cutibascul && entry_->lineState() != LineState::None; }, false});
    bind({Qt::Key_F8, does([this] { entry_->creditSale(); }), entering});
    // A card reader in use leaves the customer searches aside.
    bind({Qt::Key_F2, does([this] { searchCustomer(); }),
          [this](Form&) {
              return entry_->entering() && entry_->lineState() == LineState::None && !entry_->cardReader() &&
                     !(session.fnc_eselcliente(customersByBarCode) && session.vplc_solobarra);
          },
          false});
    bind({Qt::Key_F4, does([this] { searchProduct(); }), entering, false});
    bind({Qt::Key_Insert, does([this] { entry_->pressNewLine(); }), onGrid});
    bind({Qt::Key_Delete, does([this] {
              if (const auto line = currentLine())
                  entry_->pressDeleteLine(*line);
          }),
          onGrid});
    bind({Qt::Key_M, does([this] { entry_->pressChangeLine(currentLine()); }), onGrid});
}

void InvoiceForm::prepareGrid() {
    Grid& grid = control<Grid>("grdDetalle");
    grid.onMove = does([this] {
        if (entry_->lineState() == LineState::None) {
            if (const auto line = currentLine())
                entry_->showLine(*line);
        }
    });
    if (!entry_->till().chabitgrid)
        return;
    // The quantities are typed in the grid itself.
    std::vector<GridColumn> columns = gridColumns();
    columns.front().editable = true;
    grid.setColumns(columns);
    grid.setEditable(true);
    grid.onEdit = [this, &grid](qsizetype row, const QString& column) {
        changed_ = true;
        if (same(column, "ncantidad"))
            entry_->typeGridQuantity(std::size_t(row), grid.rows()[row].number("ncantidad"));
    };
}

void InvoiceForm::prepareTimers() {
    // The change flashes while there is change to give.
    auto* flash = new QTimer(this);
    flash->setInterval(1000);
    connect(flash, &QTimer::timeout, this, [this] { flashChange(); });
    flash->start();
    flashChange();
    if (!session.fnc_eselcliente(readsCardsOnly) || entry_->till().prp_cautingcar)
        return;
    cardTimer_ = new QTimer(this);
    cardTimer_->setInterval(1000);
    connect(cardTimer_, &QTimer::timeout, this, [this] {
        if (cardReading_.size() >= 7)
            cardTimer_->stop();
        else
            (*this)["cidasociad"].set("");
    });
    cardTimer_->start();
    QWidget& customer = (*this)["cidasociad"].editor();
    customer.installEventFilter(this);
    customer.setAttribute(Qt::WA_Hover);
}

void InvoiceForm::armCardTimer() {
    (*this)["cidasociad"].set("");
    cardReading_.clear();
    cardTimer_->start();
}

void InvoiceForm::flashChange() {
    static const QRgb cycle[] = {0x0000a0, 0x008000, 0xff0000, 0xff8000, 0x8080ff};
    QWidget& change = (*this)["nmontovuel"].editor();
    if ((*this)["nmontovuel"].number().isZero())
        changeColour_ = 0;
    else
        changeColour_ = (changeColour_ + 1) % int(std::size(cycle));
    change.setStyleSheet(QString("background: #%1; color: white;").arg(cycle[changeColour_], 6, 16, QChar('0')));
}

bool InvoiceForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && entry_ && watched == &(*this)["cnombrecli"].editor() &&
        entry_->entering()) {
        QMetaObject::invokeMethod(
            this, [this] { act(does([this] { entry_->nameCashSale(); })); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::MouseButtonDblClick && entry_ && watched == &(*this)["cnombrecli"].editor()) {
        act(does([this] { searchSupplierName(); }));
        return true;
    }
    if (event->type() == QEvent::HoverEnter && entry_ && watched == &(*this)["ccodtipcli"].editor() &&
        (*this)["ccodtipcli"].isEditable()) {
        // Each user has lists of their own, which may have changed.
        act(does([this] {
            entry_->reloadPriceLists();
            (*this)["ccodtipcli"].setChoices(choicesOf(entry_->lists().tiposCliente));
        }));
    }
    if (cardTimer_ && entry_ && watched == &(*this)["cidasociad"].editor()) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::HoverEnter)
            armCardTimer();
        else if (event->type() == QEvent::FocusOut)
            cardReading_ = (*this)["cidasociad"].text().trimmed();
    }
    // Arriving at the quantity reloads the product and clamps the quantity before the cashier types, unless the line
    // is stored on the quantity.
    if (event->type() == QEvent::FocusIn && entry_ && watched == &(*this)["ncantidad"].editor() &&
        !entry_->till().prp_cguardcant && entry_->lineState() != LineState::None &&
        !entry_->line().cnumproduc.isEmpty()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) {
            QMetaObject::invokeMethod(
                this, [this] { act(does([this] { entry_->enterQuantity(entry_->line().ncantidad); })); },
                Qt::QueuedConnection);
        }
    }
    return Form::eventFilter(watched, event);
}

std::optional<std::size_t> InvoiceForm::currentLine() const {
    const qsizetype row = control<Grid>("grdDetalle").currentRow();
    return row < 0 ? std::nullopt : std::optional(std::size_t(row));
}

void InvoiceForm::searchCustomer() {
    if (entry_->cardReader() || (session.fnc_eselcliente(customersByBarCode) && session.vplc_solobarra))
        return;
    std::optional<PickedCustomer> customer;
    if (session.fnc_eselcliente(searchesByCard)) {
        // The cards' own view when the database has one; else the customers with their associates' cards.
        const bool ownView = session.catalogue.hasView("clientefactu");
        const Lookup lookup{.title = "Buscar Clientes",
                            .source = ownView ? Sql("clientefactu")
                                              : Sql("clientefac v left join asmaestras a "
                                                    "on a.cidasociad = v.cid"),
                            .columns = {{ownView ? "cid" : "a.ccarneaso", "Carné", 100},
                                        {ownView ? "cnombre" : "v.cnombre", "Nombre", 300},
                                        {ownView ? "ctipoclien" : "v.ctipoclien", "Tipo", 80},
                                        {ownView ? "cid as cidcliente" : "v.cid as cidcliente", {}}}};
        if (const std::optional<Row> row = lookUp(workspace, lookup))
            customer = PickedCustomer{row->text("cidcliente"), row->at(1).text(), row->at(2).text()};
    } else if (fnc_activocnombasoci(session) != u"N" || session.fnc_eselcliente(filtersByRegister)) {
        Lookup lookup{
            .title = "Buscar Clientes",
            .source = fnc_activocnombasoci(session) != u"N" ? "clientefan" : "clientefac",
            .columns = {{"cid", "Identificador", 100}, {"cnombre", "Nombre", 300}, {"ctipoclien", "Tipo", 80}}};
        if (fnc_activocnombasoci(session) == u"N") {
            const QString kind =
                session.db
                    .fun_traevalor("facajas", Sql("ccodigocaj = :caja", {{"caja", entry_->till().ccodigocaj}}),
                                   "ctipoclien")
                    .text();
            if (kind == u"A" || kind == u"C")
                lookup.filter = Sql("ctipoclien = :kind", {{"kind", kind}});
        }
        if (const std::optional<Row> row = lookUp(workspace, lookup))
            customer = PickedCustomer{row->at(0).text(), row->at(1).text(), row->at(2).text()};
    } else {
        customer = buscasocio(workspace);
    }
    if (!customer)
        return;
    (*this)["cidasociad"].set(customer->code);
    entry_->enterCustomer(customer->code);
    focus(goesToPriceList.containsPrefixOf(session.installation()) ? "ccodtipcli" : "cnombrecli");
}

void InvoiceForm::searchSupplierName() {
    if (!(*this)["cnombrecli"].isEditable())
        return;
    const Lookup suppliers{
        .title = "Buscar proveedor",
        .source = "cpprovedor",
        .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 300}},
        .filter = "cactivopro = 'S'"};
    if (const std::optional<Row> row = lookUp(workspace, suppliers))
        entry_->setCustomerName(row->text("ccompania"));
}

void InvoiceForm::searchSaved() {
    const Lookup invoices{.title = "Buscar facturas",
                          .source = "fadocument",
                          .columns = {{"cnumdocume", "No. factura", 100},
                                      {"ccodigocaj", "Caja", 60},
                                      {"cnombrecli", "Nombre del Cliente", 220},
                                      {"cidasociad", "ID del Cliente", 105},
                                      {"dfechacrea", "Fecha", 65},
                                      {"nconsdocum", "Consecutivo", 40}},
                          .filter = Sql("ccodigocaj = :caja", {{"caja", entry_->till().ccodigocaj}}),
                          .initialOrder = 1};
    if (const std::optional<Row> row = lookUp(workspace, invoices))
        entry_->showSaved(row->integer("nconsdocum"));
}

void InvoiceForm::countCash() {
    Table balances({"ccodmoneda", "nsaldoefec"});
    balances.add({entry_->draft().header.ccodmoneda, entry_->period().balances.cash});
    hide();
    frmdesgmoneda(workspace, {.ccodigocaj = entry_->till().ccodigocaj, .cur_saldos = balances});
    show();
}

void InvoiceForm::showKeys() {
    QStringList lines{"F5 = Habilita la confección de una nueva factura. ",
                      "F2 = Permite buscar o seleccionar un cliente o asociado. ",
                      "F6 = Habilita el registro de productos a la factura. ",
                      "F4 = Búsqueda o selección de productos a facturar. ",
                      "F8 = Genera registro con forma de pago cuenta por cobrar y automáticamente salva la factura. ",
                      "F9 = Habilita el formulario para el registro de formas de pago."};
    if (session.fnc_eselcliente(noCreditKey))
        lines.removeAt(4);
    session.user.tell({lines.join('\r'), Icon::Information, "Teclas rápidas del proceso"});
}

void InvoiceForm::searchOrder() {
    const bool byCustomer = session.fnc_eselcliente(searchesOrdersByCustomer);
    std::vector<LookupColumn> columns{{"cnumpedido", "No. Pedido", 100},
                                      {"cnombrecli", "Nombre del Cliente", 220},
                                      {"cidasociad", "ID del Cliente", 105},
                                      {"dfechacrea", "Fecha", 65}};
    if (byCustomer)
        columns = {columns[2], columns[1], columns[0], columns[3]};
    const Lookup orders{.title = "Buscar pedidos",
                        .source = "faencapedi",
                        .columns = columns,
                        .filter = session.fnc_eselcliente(ordersOnly) ? Sql("cstatdocum = 'P' and cestadoped = 'PED'")
                                                                      : Sql("cstatdocum = 'P'"),
                        .initialOrder = byCustomer ? 1 : 2};
    if (const std::optional<Row> row = lookUp(workspace, orders)) {
        (*this)["cnumpedido"].set(row->text("cnumpedido"));
        entry_->enterOrder(row->text("cnumpedido"));
    }
}

void InvoiceForm::searchWarehouse() {
    const Lookup warehouses{
        .title = "Buscar Bodega",
        .source = "inbodegas",
        .columns = {{"ccodbodega", "Código Bodega", 120}, {"cdesbodega", "Descripción de la Bodega", 350}},
        .initialOrder = 1};
    if (const std::optional<Row> row = lookUp(workspace, warehouses))
        entry_->enterWarehouse(row->text("ccodbodega"));
}

void InvoiceForm::searchProduct() {
    if (entry_->lineState() == LineState::None)
        return;
    const Lookup lookup = productLookup(session, entry_->till().ccodigocaj, (*this)["cmbbodega"].text());
    if (const std::optional<Row> row = lookUp(workspace, lookup)) {
        entry_->line().quantityRuleApplied = false;
        entry_->enterCode(row->at(0).text());
        if (!entry_->line().cnumproduc.isEmpty())
            focus("ncantidad");
    }
}

void InvoiceForm::showLineFields() {
    const LineEntry& line = entry_->line();
    const auto show = [this](const QString& name, const Value& value) {
        if (Field& field = (*this)[name]; field.value() != value)
            field.set(value);
    };
    show("ncantidad", line.ncantidad);
    show("cnumproduc", line.cnumproduc);
    show("cdescprodu", line.cdescprodu);
    show("ccodbodega", line.ccodbodega);
    show("clote", line.clote);
    show("nexistenci", line.nexistenci);
    show("dfechavenc", line.dfechavenc);
    if (entry_->till().prp_observacionproducto)
        show("txtcobserprod", line.cobserprod);
    show("npreciouni", line.npreciouni);
    show("ndescuento", line.ndescuento);
    show("nmontodes", line.nmontodes);
    show("nimpuestos", line.nimpuestos);
    show("nmtoimpues", line.nmtoimpues);
    show("npreciotot", line.npreciotot);
    if (entry_->till().cusodesch)
        show("cmbusodesecho", line.ccodigodes);
    if (entry_->till().prp_pidetipope) {
        Choices operations;
        for (qsizetype index = 0; index < line.operations.size(); ++index)
            operations.push_back({line.operationNames.value(index), line.operations[index]});
        (*this)["ccodoperac"].setChoices(operations);
        show("ccodoperac", line.ccodoperac);
    }
}

void InvoiceForm::showState() {
    if (!entry_)
        return;
    showButtons();
    // While the cashier types, the fields hold what is typed.
    if (!std::exchange(changed_, false))
        return;
    const InvoiceDraft& draft = entry_->draft();
    const InvoiceTotals totals = entry_->totals();
    const auto show = [this](const QString& name, const Value& value) {
        if (Field& field = (*this)[name]; field.value() != value)
            field.set(value);
    };
    show("cnumdocume", draft.header.cnumdocume);
    show("cnumpedido", draft.order ? draft.order->cnumpedido : QString());
    const std::optional<SavedInvoice>& saved = entry_->saved();
    show("dfechacrea", saved ? saved->dfechacrea.date() : session.workDate());
    show("cstatdocum", saved ? saved->cstatdocum : QString("N"));
    show("ccodtipcli", draft.header.ccodtipcli);
    show("ccodvendor", draft.header.ccodvendor);
    show("cidasociad", draft.customer.cidasociad);
    show("cnombrecli", draft.customer.cnombrecli);
    show("nfrecupago", draft.customer.nfrecupago);
    const auto remaining = entry_->remainingCredit();
    show("nmontodisp", remaining && remaining->amount ? *remaining->amount : draft.customer.nmontodisp);
    if (remaining)
        (*this)["nmontodisp"].editor().setStyleSheet(remaining->red ? "color: #b3362b" : QString());
    show("cnotadocum", draft.header.cnotadocum);
    show("cproyecto", draft.header.references.cproyecto);
    if (Field* contract = findField("codcontrat"))
        contract->set(draft.header.codcontrat);
    show("chkaplicadesc", entry_->applyDiscount());
    show("chkcenvfacpdf", draft.header.chkcenvfacpdf);
    const CustomerSelection& details = entry_->customerDetails();
    if (Field* bonus = findField("nmontoboni"))
        bonus->set(draft.customer.nmontoboni);
    if (Field* maximum = findField("nmontomaxi"))
        maximum->set(details.maximumCredit);
    if (Field* condition = findField("txtcondlabor"))
        condition->set(details.labourCondition);
    auto& status = control<QLabel>("lblstatus");
    status.setText(details.status);
    status.setVisible(!details.status.isEmpty());
    showLineFields();
    for (const auto& also : shows_)
        also();
    show("nmontoneto", totals.nmontoneto.rounded(2));
    show("nmontodesc", totals.nmontodesc);
    show("nmontoimpu", totals.nmontoimpu);
    show("nmontotota", totals.nmontotota);
    show("nmontoreci", totals.nmontoreci);
    show("nmontopaga", totals.nmontopaga);
    show("nmontovuel", totals.nmontovuel);
    show("nsaldoefec", entry_->period().balances.cash);
    show("nsaldodocu", entry_->period().balances.documents);

    Grid& grid = control<Grid>("grdDetalle");
    if (Table rows = gridRows(draft.lines); rows != grid.rows()) {
        grid.setRows(std::move(rows));
        if (!draft.lines.empty())
            grid.setCurrentRow(qsizetype(draft.lines.size()) - 1);
    }
    if (const QString target = entry_->takeFocusRequest(); !target.isEmpty())
        focus(target);
}

void InvoiceForm::showButtons() {
    const auto caption = [this](const QString& name, const QString& text, const QString& tip = {}) {
        auto& button = control<QPushButton>(name);
        if (button.text() != text)
            button.setText(text);
        if (!tip.isEmpty() && button.toolTip() != tip)
            button.setToolTip(tip);
    };
    const bool entering = entry_->entering();
    const bool noLine = entry_->lineState() == LineState::None;
    caption("cmdNuevo", entering ? "Facturar (F5)" : "Nuevo (F5)",
            entering ? "Facturar los productos." : "Agregar nuevo pedido");
    caption("cmdNuevoItem", noLine ? "Nuevo (F6)" : "Salvar (F6)", noLine ? "Nuevo (F6)" : "Salvar (F6)");
    caption("cmdModificaItem", noLine ? "Modificar" : "Revertir", noLine ? "Modificar" : "Revertir");
}

} // namespace nivar
