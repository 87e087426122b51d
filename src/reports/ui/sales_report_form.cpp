/*
 * Builds the sales report screen as two tabs of fields bound to SalesOptions, with an Offered
 * record beside them for what depends on the order of the user's clicks. Change rules such as
 * typePicked and productUseChanged take both records and keep them in step, and the enabled and
 * shown conditions read whichever holds the answer. The callbacks share one Offered through a
 * shared_ptr, so each sees what the others changed. On opening, the workbook folder is read first,
 * then the rules for the type and the workbook run once, so that the first display agrees with the
 * options.
 */
#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "core/suite_lookups.h"
#include "db/catalogue.h"
#include "forms/lookup_buttons.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "output/devices.h"
#include "reports/sales/sales_filters.h"
#include "reports/sales/sales_quirks.h"
#include "reports/sales/sales_report.h"
#include "reports/sales/sales_workbook.h"
#include "reports/ui/report_forms.h"

#include <QDir>

namespace nivar {
namespace {

/// Installation with the report by seller.
NIVAR_QUIRK(salesBySeller, "0244");
/// Installations that offer the fifth payment choice.
NIVAR_QUIRK(fifthPaymentChoice, "0307", "0345", "0017", "0101", "0126", "0226", "0263", "0344", "0379");
/// Installation that shows the model, series and guarantee of each line.
NIVAR_QUIRK(lineExtraData, "0017");

Choices priceLists(Session& session) {
    return choicesOf(
        session.db.orSay({"No fue posible cargar el tipo de cliente", Icon::Stop})
            .query("select cnomtipcli, ccodtipcli from intipclien union all select 'Todos', '' order by 2"));
}

// The numbers matter beyond this list: reportPage compares them with 3 to decide which types stay
// open with a product. Types 1 to 3 close and 4 to 7 stay open, "Vendedor" included, so a new type
// falls on one side by its number alone.
Choices typesOf(Session& session) {
    Choices types{{"Por Fecha", 1},    {"Por Factura", 2},     {"Detalle de Factura", 3},
                  {"Por Producto", 4}, {"Cliente Factura", 5}, {"Mensual", 6}};
    if (session.fnc_eselcliente(salesBySeller))
        types.push_back({"Vendedor", 7});
    return types;
}

Choices paymentChoicesOf(Session& session) {
    const bool payable = session.fnc_eselcliente(payableBalanceForm);
    // Only the label of choice 3 varies. The options hold 3 for both "C x P" and "Tarjeta", so
    // code that has to tell them apart must ask payableBalanceForm again. Choice 5 works the same
    // way with productWithdrawalForm.
    Choices choices{{"Efectivo", 1}, {"Crédito", 2}, {payable ? "C x P" : "Tarjeta", 3}, {"Todas", 4}};
    if (session.fnc_eselcliente(fifthPaymentChoice))
        choices.push_back(
            {session.fnc_eselcliente(productWithdrawalForm) ? "Retiro de producto" : "Cuenta Contable", 5});
    return choices;
}

/// What the form offers that follows from the order of the user's choices rather than from the options alone.
struct Offered {
    /// "Resumido", "Emitir Utlización del Producto", "Mostrar Datos Adicionales (Modelo,Serie,Garantía)" and "Excel"
    /// enabled, and "Especial por producto" shown.
    bool summary = false;
    bool productUse = false;
    bool extraData = false;
    // Starts as offered and is changed only by noWorkbook. It says whether the box can be used;
    // whether it is ticked is in the options.
    bool workbook = true;
    bool realStock = false;
    /// The type that the user last picked: what a type offers follows it, not a type that the form set itself (for a
    /// product, the weights or the payment table).
    SalesType picked = SalesType::ByDate;
    /// "Ventas Enviadas.": the answer, kept while the box is not ticked.
    int sentAnswer = 1;
    /// "Rango de horas": the hours typed, kept while the box is not ticked.
    std::pair<ClockTime, ClockTime> hours;
    /// The folder read when the form opened; before that, or when that read failed, none and no saving.
    WorkbookFolder folder;
};
using Shared = std::shared_ptr<Offered>;
using Rule = void (*)(SalesOptions&, Offered&, Session&);

// Gives the form's own options by reference. The callbacks look them up at each call instead of
// capturing them, so they work on the current values.
SalesOptions& optionsIn(Form& form) {
    return reportOptions<SalesOptions>(form);
}

Condition on(std::function<bool(const SalesOptions&)> condition) {
    return when<SalesOptions>(std::move(condition));
}

/// A rule over the options and what the form offers, as an action of the form.
Action ruled(const Shared& offered, Rule change) {
    // The shared_ptr is captured by copy, which keeps Offered alive as long as the action. A Rule
    // is a plain function pointer, which is why the rules have the same three parameters even
    // where one is unused, and why they cannot capture anything.
    return [offered, change](Form& form) { change(optionsIn(form), *offered, form.session); };
}

/// The reports by date, by invoice and by seller.
/// Whether the type last picked is one of these.
Condition picked(const Shared& offered, std::initializer_list<SalesType> types) {
    // The types are copied into a vector because the array behind an initializer_list is gone once
    // the caller's expression ends, while this condition is evaluated again and again later. It
    // reads offered->picked at each evaluation, not when it is built.
    return [offered, types = std::vector(types)] { return std::ranges::find(types, offered->picked) != types.end(); };
}

// The types that offer neither the summary nor the product's use. typePicked withdraws both for
// them and drops the workbook tick.
bool ofDatesOrInvoices(SalesType type) {
    return type == SalesType::ByDate || type == SalesType::ByInvoice || type == SalesType::BySeller;
}

// The types that can keep the answer about sent sales. They have to match the list that enables
// the box in sentSales, or a disabled box could leave its filter in force.
bool ofInvoices(SalesType type) {
    return type == SalesType::ByInvoice || type == SalesType::ByClient || type == SalesType::BySeller;
}

/// "Excel" and the two boxes that follow it.
void workbookChanged(SalesOptions& options, Offered& offered, Session&) {
    // Both boxes take the value of the tick, so unticking the workbook loses what the user set in
    // them.
    options.workbookHeading = options.workbook;
    options.clientCode = options.workbook;
    // Only an empty path is filled, so a path already entered survives unticking and ticking
    // again. The name is appended as it stands, so the folder has to end in its own separator:
    // "D:/ventas/" gives "D:/ventas/VentasExcel".
    if (offered.folder.cloud && options.workbook && options.workbookPath.isEmpty())
        options.workbookPath = offered.folder.folder + "VentasExcel";
}

// Unticks the workbook whatever offeredNow says; the flag only decides whether the user may tick
// it again. As the tick is changed in code, workbookChanged is called directly to clear the two
// boxes that depend on it.
void noWorkbook(SalesOptions& options, Offered& offered, Session& session, bool offeredNow) {
    options.workbook = false;
    offered.workbook = offeredNow;
    workbookChanged(options, offered, session);
}

/// "Emitir Utlización del Producto", clicked or set: it takes the workbook away while it is ticked.
void productUseChanged(SalesOptions& options, Offered& offered, Session& session) {
    // Cleared on ticking and on unticking, because its box is enabled only while the product's use
    // is ticked.
    options.unitsWithoutSubtotals = false;
    // Ticked, the workbook is unticked and withdrawn; unticked, it is offered again but stays
    // unticked, so the user has to ask for it anew.
    noWorkbook(options, offered, session, !options.productUse);
    // The product's use and the weights exclude each other. This half clears the weights and
    // weightsChanged clears the product's use. Doing it only when ticked lets weightsChanged pass
    // false through here without losing its own tick.
    if (options.productUse)
        options.weights = false;
}

// For rules that set the box in code: it goes through the same steps as a click, so the units, the
// workbook and the weights follow.
void setProductUse(SalesOptions& options, Offered& offered, Session& session, bool ticked) {
    options.productUse = ticked;
    productUseChanged(options, offered, session);
}

/// "Un Producto": the report by product; the invoice types are offered again once it is unticked.
void productChanged(SalesOptions& options, Offered&, Session&) {
    // Sets the type without touching offered.picked. If the user had picked "Detalle de Factura"
    // and then ticks a product, the report becomes ByProduct while the fields offered are still
    // those of the detail. Unticking leaves ByProduct in place and only reopens types 1 to 3.
    if (options.product)
        options.type = SalesType::ByProduct;
}

/// What each report type offers, as the user picks it.
void typePicked(SalesOptions& options, Offered& offered, Session& session) {
    // ByClient has no branch of its own below, so it inherits much of what the previous type
    // offered. That makes the result depend on the path and not on the type alone, which is why
    // these flags live in Offered.
    const SalesType type = options.type;
    offered.picked = type;
    if (ofDatesOrInvoices(type)) {
        options.summarised = false;
        offered.summary = false;
        // Besides the box itself, this unticks the workbook and offers it again, through
        // productUseChanged and noWorkbook.
        setProductUse(options, offered, session, false);
        offered.productUse = false;
    } else if (type == SalesType::Monthly) {
        // Stays enabled until a type by date, invoice or seller is picked. After "Mensual" and
        // then "Por Producto" the summary can still be ticked.
        offered.summary = true;
    } else if (type == SalesType::InvoiceDetail) {
        offered.productUse = true;
    } else if (type == SalesType::ByProduct) {
        // Closes the box; the tick itself is cleared only where realStockColumn holds.
        offered.productUse = false;
        if (session.fnc_eselcliente(realStockColumn))
            setProductUse(options, offered, session, false);
    }
    options.extraData = false;
    // The tick is dropped at every pick, but the offer passes on to ByClient. Picking 3 and then 5
    // leaves the box enabled; picking 3, 2 and then 5 leaves it disabled, because type 2 has put
    // the flag back to false.
    offered.extraData = type == SalesType::InvoiceDetail || (type == SalesType::ByClient && offered.extraData);
    offered.realStock = type == SalesType::ByProduct || (type == SalesType::ByClient && offered.realStock);
    // Picking ByProduct ticks the column by itself, and ByClient keeps what it finds. From 4 to 5
    // the user's tick stays as it was; from 2 to 5 it is false, since type 2 cleared it.
    if (type != SalesType::ByClient)
        options.realStock = type == SalesType::ByProduct;
    // These two types are the ones that show the hours box in hourRange, and both lists have to
    // change together: otherwise a box out of sight would go on filtering. The hours typed remain
    // in Offered and return with the next tick.
    if (type != SalesType::InvoiceDetail && type != SalesType::ByClient)
        options.hours.reset();
    if (!ofInvoices(type))
        options.sent.reset();
    if (type != SalesType::ByProduct)
        options.weights = false;
    options.orderNumbers = false;
    if (ofDatesOrInvoices(type))
        noWorkbook(options, offered, session, offered.workbook);
}

/// "Especial cuadro forma de pago": the table of payment forms over the invoices.
void paymentTableChanged(SalesOptions& options, Offered&, Session&) {
    // Unticking restores nothing: the filters cleared below stay empty and the type stays by
    // invoice until the user changes them.
    if (!options.paymentFormTable)
        return;
    // The fields bound to these values are disabled while the table is ticked, so anything left in
    // them would filter the report with no way for the user to remove it.
    options.warehouse = {};
    options.category = {};
    options.categoryTicked = false;
    options.product.reset();
    // The product has to go before this type makes sense, since a product closes types 1 to 3. As
    // offered.picked is not changed, the other boxes go on following the type that the user
    // picked.
    options.type = SalesType::ByInvoice;
    options.payment = PaymentChoice::All;
}

/// "Ventas por Unidades de Peso": the report by product without subtotals.
void weightsChanged(SalesOptions& options, Offered& offered, Session& session) {
    if (!options.weights)
        return;
    options.type = SalesType::ByProduct;
    // This also unticks the workbook through noWorkbook and offers it again, so a workbook by
    // weights is asked for after ticking the weights.
    setProductUse(options, offered, session, false);
    // Subtotals and weights exclude each other: here the weights remove the subtotals, and
    // choosing "Subtotal por Caja" on the report page removes the weights.
    options.grouping = SalesGrouping::None;
}

/// "Rango de horas": the box, and each hour with its half of the day, checked as it is left.
Item hourRange(const Shared& offered) {
    const Choices halves{{"AM", "AM"}, {"PM", "PM"}};
    // The fields write to Offered, and this copies the whole pair into the options only while the
    // box is ticked. Without the test, editing an hour could turn the filter on by itself.
    const auto synced = [offered](Form& form) {
        SalesOptions& options = optionsIn(form);
        if (options.hours)
            options.hours = offered->hours;
    };
    // The member pointer says which end of the range a field edits, so one lambda builds both the
    // first and the second hour.
    const auto hour = [offered, synced](ClockTime std::pair<ClockTime, ClockTime>::*end, const FieldSpec& spec) {
        return boundFilter(
            spec.mask("99:99").width(6),
            [offered, end](Form&, const Field&) { return Value((offered->hours.*end).typed); },
            [offered, end, synced](Form& form, const Field& field) {
                (offered->hours.*end).typed = field.text();
                // The check comes before the copy: if it throws, the options keep the previous
                // range, although the text typed is already in Offered.
                met_validahora(form.session, offered->hours.*end);
                synced(form);
            });
    };
    const auto half = [offered, synced, halves](ClockTime std::pair<ClockTime, ClockTime>::*end, const QString& name) {
        return boundFilter(
            pick(name, {}, halves), [offered, end](Form&, const Field&) { return Value((offered->hours.*end).half); },
            [offered, end, synced](Form& form, const Field& field) {
                (offered->hours.*end).half = field.text();
                synced(form);
            });
    };
    using Hours = std::pair<ClockTime, ClockTime>;
    return Across{
        boundFilter(
            check("chkhoras", "Rango de horas")
                .tip("Permite filtrar por rango de horas el reporte")
                .shownIf(picked(offered, {SalesType::InvoiceDetail, SalesType::ByClient})),
            [](Form& form, const Field&) { return FilterValue<bool>::shown(optionsIn(form).hours.has_value()); },
            [offered](Form& form, const Field& field) {
                // Ticking brings back the hours kept in Offered. Unticking removes them only from
                // the options, which also hides the hour fields, as those are shown while the
                // optional has a value.
                optionsIn(form).hours = field.yes() ? std::optional(offered->hours) : std::nullopt;
            }),
        shownIf(on([](const SalesOptions& options) { return options.hours.has_value(); }),
                Across{etiqueta("De:", "lblde"), hour(&Hours::first, entry("txthora1")),
                       half(&Hours::first, "cmbhora1"), etiqueta("Hasta:", "lblhasta"),
                       hour(&Hours::second, entry("txthora2")), half(&Hours::second, "cmbhora2")})};
}

/// "Rango  de Montos": unticked, both amounts are zero again.
Item amountRange() {
    using Amounts = std::pair<Decimal, Decimal>;
    const auto amount = [](Decimal Amounts::*end, const QString& name) {
        // Each field is bound to one half of the pair inside the optional. Without the tick there
        // is no pair to hold an amount, so both fields are enabled by the presence of the
        // optional.
        return filterPart(
            &SalesOptions::amounts, end,
            numero(name, {}, "999,999,999.99").alwaysEditable().enabledIf(on([](const SalesOptions& options) {
                return options.amounts.has_value();
            })));
    };
    return Across{filterTicked(&SalesOptions::amounts, check("chkmontos", "Rango  de Montos")),
                  amount(&Amounts::first, "nmontoini"), etiqueta("hasta"), amount(&Amounts::second, "nmontofin")};
}

/// "Ventas Enviadas.", and whether they were sent.
Item sentSales(Session& session, const Shared& offered) {
    return Across{
        boundFilter(
            check("chkVentasEnvi", "Ventas Enviadas.")
                .enabledIf(picked(offered, {SalesType::ByInvoice, SalesType::ByClient, SalesType::BySeller})),
            [](Form& form, const Field&) { return FilterValue<bool>::shown(optionsIn(form).sent.has_value()); },
            [offered](Form& form, const Field& field) {
                // The option has three states: no value for no filter, true for sent and false for
                // not sent. With "No" chosen, sentAnswer is 2; unticking gives no value, and
                // ticking again gives false, not the initial "Sí".
                optionsIn(form).sent = field.yes() ? std::optional(offered->sentAnswer == 1) : std::nullopt;
            }),
        shownIf(on([](const SalesOptions& options) { return options.sent.has_value(); }),
                boundFilter(
                    option("optVentasEnvi", {}, {{"Sí", 1}, {"No", 2}})
                        .tip("Indica si las Ventas han sido enviadas" +
                             QString(session.fnc_eselcliente(salesSentToCollection) ? " a Crédito y Cobro." : ".")),
                    [offered](Form&, const Field&) { return Value(offered->sentAnswer); },
                    [offered](Form& form, const Field& field) {
                        offered->sentAnswer = int(field.number().toInteger());
                        // The condition tests whether the optional holds a value, not the bool
                        // inside it, so a stored false is also updated when the answer changes to
                        // "Sí".
                        if (std::optional<bool>& sent = optionsIn(form).sent)
                            sent = offered->sentAnswer == 1;
                    }))};
}

/// The invoices' currencies, read with the report's own message.
Choices currenciesOf(Session& session) {
    Choices choices{{"TODAS LAS MONEDAS", ""}};
    for (const Row& row : session.db.orSay({"Error cargando las monedas.", Icon::Stop, "Reporte de Ventas"})
                              .query("select cdescmoned, ccodmoneda from comoneda order by ccodmoneda"))
        choices.push_back({row.text("cdescmoned"), row["ccodmoneda"]});
    return choices;
}

Item reportPage(Session& session, const Shared& offered) {
    const Condition noPaymentTable = on([](const SalesOptions& options) { return !options.paymentFormTable; });
    // Two conditions act together: the payment table disables the whole group, while a product
    // closes single choices. With a product, "Detalle de Factura" (3) is closed because 3 is not
    // above 3, and "Por Producto" (4) stays open.
    const Item types = choicesEnabledIf<SalesOptions>(
        filter(&SalesOptions::type,
               option("opgTipo", "Tipo de Reporte", typesOf(session)).onChange(ruled(offered, typePicked)))
            .vertical()
            .enabledIf(noPaymentTable),
        [](const SalesOptions& options, const Value& type) { return !options.product || type.number() > Decimal(3); });
    return Group(
        "Reporte",
        Fields(joined(
            {dateRange(&SalesOptions::from, &SalesOptions::to), types,
             filter(&SalesOptions::grouping,
                    option("opgGrupo", "Subtotales", {{"Sin Subtotal", 1}, {"Subtotal por Caja", 2}})
                        .onChange(changing<SalesOptions>([](SalesOptions& options) {
                            if (options.grouping == SalesGrouping::ByRegister)
                                options.weights = false;
                        })))},
            joined(reportCurrencyFilter(&SalesOptions::currency),
                   {filter(&SalesOptions::states, option("cestadoact", "Estado de la factura",
                                                         {{"Anuladas", 1}, {"Normales", 2}, {"Ambas", 3}})),
                    filter(&SalesOptions::payment, option("cformapag", "Formas de Pago", paymentChoicesOf(session)))
                        .enabledIf(noPaymentTable),
                    filter(&SalesOptions::others,
                           option("optgrpOtrosMov", "Otros movimientos:",
                                  {{"Anulaciones", 1}, {"Devoluciones", 2}, {"Ambas", 3}, {"Ninguna", 4}}))}))));
}

Item filtersPage(Session& session, const Shared& offered) {
    const Condition noPaymentTable = on([](const SalesOptions& options) { return !options.paymentFormTable; });
    OneOf product = oneProduct();
    // Runs productChanged when the product filter changes, which moves the report to ByProduct as
    // its types 1 to 3 close.
    product.changed = ruled(offered, productChanged);
    product.enabledIf = noPaymentTable;
    // The special payment table takes the product back with its code and name.
    product.emptiedIf = when(&SalesOptions::paymentFormTable);
    // Starts from the common supplier filter and replaces its control names and texts, so that
    // this box stands for a format of the report and fills supplierFormat.
    OneOf supplier = oneSupplier();
    supplier.check = "chkcProveedor";
    supplier.caption = "Formato especial proveedores";
    supplier.tip = "Nuevo formato especial de proveedores";
    supplier.code = "txtccodprovee";
    supplier.name = "txtcdescprove";
    // Follows the type that the user picked. A ByProduct type set by the product box or by the
    // weights does not enable it.
    supplier.enabledIf = picked(offered, {SalesType::ByProduct});
    // Captures by reference, which is enough because the lists are read while this page is being
    // built and the lambda is not kept.
    const auto listed = [&](const Sql& select) { return listOf(session, select, Choice{"TODOS", ""}); };
    return Group(
        "Filtros",
        Fields(Items{
            clientName(&SalesOptions::clientText, 30), invoiceRange(&SalesOptions::numbers), amountRange(),
            oneOf(&SalesOptions::register_, oneRegister()), oneOf(&SalesOptions::product, product),
            warehouse(&SalesOptions::warehouse, session).enabledIf(noPaymentTable),
            Across{
                filter(&SalesOptions::categoryTicked, check("chkTipo", "Tipo de Producto")).enabledIf(noPaymentTable),
                filter(&SalesOptions::category,
                       pick("tipoproducto", {},
                            categoryChoices(session, "No están definidas las categorías de productos.")))
                    .enabledIf(when(&SalesOptions::categoryTicked))},
            // The report currency's box has the currency's column for its name; the invoices' currency has one of its
            // own.
            invoiceCurrency(&SalesOptions::invoiceCurrency, currenciesOf(session)),
            filter(&SalesOptions::institution,
                   pick("cinstasoc", "Institución",
                        listed("select cnombinsti, cinstasoc from asinttrab order by cnombinsti"))),
            filter(&SalesOptions::position,
                   pick("cdepartame", "Departamento",
                        listed("select cdetalle, ccodigo from gecodigosv where ctipo = '04' order by cdetalle"))),
            filter(&SalesOptions::priceList, pick("ccodtipcli", "Lista de Precios", priceLists(session))),
            clientFilter(&SalesOptions::client, &SalesOptions::clientName, {.caption = "Cliente", .nameWidth = 30}),
            filterIf(salesHourRange, hourRange(offered)),
            filterIf(supplierSalesFormat, oneOf(&SalesOptions::supplierFormat, supplier))}));
}

Item outputPage(Session& session, const Shared& offered) {
    const auto specialTip = "Reporte especial el cual muestra el detallado de las formas de pagos de la facturas";
    // The reference to offered is used only during this function; picked makes its own copy of the
    // pointer for the condition that stays in the form.
    const auto type = [&offered](std::initializer_list<SalesType> types) { return picked(offered, types); };
    const bool orders = session.catalogue.fnc_existecampotabla("faencapedi", "ctipodispo");
    // The order matters: when the column does not exist, && stops there and the select that names
    // it is not run.
    const bool newReport =
        session.catalogue.fnc_existecampotabla("faparamet2", "cinsdevolu") &&
        session.db.value("select cinsdevolu from faparamet2 order by cinsdevolu").text().trimmed() == "S";
    // A second owner of the same Offered for the path field. Its folder is still unset while the
    // page is built and is filled when the form opens, so the callbacks must read it through the
    // pointer instead of copying its value now.
    const Shared folder = offered;
    return Group(
        "Salida",
        Down(Items{
            filter(&SalesOptions::workbook, check("chkExcel", "Excel").onChange(ruled(offered, workbookChanged)))
                .tip("Seleccione para emitir el reporte en Excel")
                .enabledIf([offered] { return offered->workbook; }),
            filter(&SalesOptions::workbookHeading, check("chkEmiteEncab", "Emitir encabezado"))
                .tip("Indica si se va a emitir el encabezado del reporte a Excel")
                .enabledIf(when(&SalesOptions::workbook)),
            filter(&SalesOptions::clientCode, check("chkcodcliente", "Desplegar Cód. del Cliente"))
                .enabledIf(when(&SalesOptions::workbook)),
            filter(&SalesOptions::summarised, check("chkresumido", "Resumido")).enabledIf([offered] {
                return offered->summary;
            }),
            filter(&SalesOptions::productUse,
                   check("chkcusodescho", "Emitir Utlización del Producto").onChange(ruled(offered, productUseChanged)))
                .tip("En el Reporte de Detalle de Factura, mostrar la tulización del producto")
                .enabledIf([offered] { return offered->productUse; }),
            filter(&SalesOptions::unitsWithoutSubtotals, check("chkunidad", "Mostrar Unidades sin Subtotales"))
                .enabledIf(when(&SalesOptions::productUse)),
            filter(&SalesOptions::weights,
                   check("chkPesos", "Ventas por Unidades de Peso").onChange(ruled(offered, weightsChanged))),
            sentSales(session, offered),
            filter(&SalesOptions::shippingDetails, check("chkEmiteInfVe", "Emitir Detalles de Envío."))
                .tip("Muestra información acerca del envío de la factura.")
                .enabledIf(type({SalesType::ByInvoice, SalesType::ByClient, SalesType::BySeller})),
            filterIf(paymentFormTable, filter(&SalesOptions::paymentFormTable,
                                              check("chkespecial_cuadro", "Especial cuadro forma de pago")
                                                  .onChange(ruled(offered, paymentTableChanged)))
                                           .tip(specialTip)),
            filterIf(paymentsOfDetail,
                     filter(&SalesOptions::paymentDetail, check("chkformpag", "Especial por forma de pago"))
                         .tip(specialTip)
                         .enabledIf(type({SalesType::InvoiceDetail}))),
            filterIf(lineExtraData, filter(&SalesOptions::extraData,
                                           check("ChkcMuestraDat", "Mostrar Datos Adicionales (Modelo,Serie,Garantía)"))
                                        .enabledIf([offered] { return offered->extraData; })),
            filterIf(realStockColumn,
                     filter(&SalesOptions::realStock, check("chkEspeProduc", "Especial por producto"))
                         .tip("Muestra en el reporte una nueva columna con la existencia real del producto")
                         .shownIf([offered] { return offered->realStock; })),
            filterIf(orders,
                     filter(&SalesOptions::specialPrizes,
                            check("chkAPS", "Emitir solo facturas generadas desde pedidos especial Premios APS"))
                         .enabledIf(type({SalesType::ByInvoice}))),
            filterIf(session.fnc_eselcliente(purchaseOrderOfInvoice) &&
                         session.catalogue.fnc_existeusp("Usp_Sel_Fact_ConsultaPOxFacturas_Filter"),
                     filter(&SalesOptions::orderNumbers, check("chkPO", "Incluir el número de P.O. en el reporte"))
                         .enabledIf(type({SalesType::ByInvoice, SalesType::ByClient}))),
            filterIf(session.catalogue.fnc_existecampotabla("geparamgen", "ceslanubec"),
                     Fields{filter(&SalesOptions::workbookPath, entry("txtArchivoExc", "Ruta y Nombre"))
                                .width(40)
                                .tip("Ingrese la ruta y el nombre del archivo a generar en Excel")
                                .shownIf(on([folder](const SalesOptions& options) {
                                    return folder->folder.cloud && options.workbook;
                                }))
                                .search([folder](Form& form) {
                                    const QString chosen = form.session.devices->dialogs->chooseFolder(
                                        folder->folder.folder, "Buscar un subdirectorio");
                                    // An empty answer leaves the path as it was. QDir adds the
                                    // separator when needed, so "D:/ventas" gives
                                    // "D:/ventas/VentasExcel".
                                    if (!chosen.isEmpty())
                                        optionsIn(form).workbookPath = QDir(chosen).filePath("VentasExcel");
                                })}),
            filterIf(newReport, Buttons{comando("btnNuevoReporte", "Generar información original de facturas",
                                                [](Form& form) { form.workspace.doform("fareventa6"); })})}));
}

} // namespace

std::unique_ptr<Form> salesReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    // Made before the pages because their callbacks keep copies of this pointer. The form's
    // opening action has to fill the same object that they read.
    const Shared offered = std::make_shared<Offered>();
    ReportScreen<SalesOptions> screen{
        .name = "fareventas",
        .caption = "Reporte de Ventas",
        .report = salesReport,
        .workbook = {.ticked = &SalesOptions::workbook,
                     .write =
                         [](Session& session, const Report& report, const SalesOptions& options) {
                             // The weights have a workbook of their own, so this test has to come
                             // before the general export.
                             if (options.weights)
                                 enviaraexcelpesos(session, report, options);
                             else
                                 enviaraexcel(session, report, options);
                         }},
        .opened = [offered](Form& form, SalesOptions& options) {
            // A failed read of the default folder is told, and the form opens without it.
            guarded(form.session, [&] { offered->folder = workbookFolder(form.session); });
            // For a type by date, invoice or seller this drops a workbook tick present in the
            // initial options. It also sets offered.picked from the options, on which the
            // conditions of the output page depend.
            typePicked(options, *offered, form.session);
            // Needed for the types where typePicked does not touch the workbook, such as
            // "Mensual". It comes after the folder is read, since the default path is made from
            // it.
            workbookChanged(options, *offered, form.session);
        }};
    screen.filters = Tabs{{"Reporte", Across{reportPage(session, offered), outputPage(session, offered)}},
                          {"Filtros", filtersPage(session, offered)}};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
