#include "core/errors.h"
#include "core/reports.h"
#include "core/session.h"
#include "db/catalogue.h"
#include "forms/currency_selector.h"
#include "forms/lookup_buttons.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/sales/sales_filters.h"
#include "reports/sales/sales_quirks.h"
#include "reports/sales/sales_report.h"
#include "reports/sales/sales_workbook.h"
#include "reports/ui/report_forms.h"

#include <QDir>
#include <QFileDialog>

namespace nivar {
namespace {

/// Installation with the report by seller.
NIVAR_QUIRK(salesBySeller, "0244");
/// Installations that offer the fifth payment choice.
NIVAR_QUIRK(fifthPaymentChoice, "0307", "0345", "0017", "0101", "0126", "0226", "0263", "0344", "0379");
/// Installation that shows the model, series and guarantee of each line.
NIVAR_QUIRK(lineExtraData, "0017");

bool hasField(Form& form, const QString& name) {
    return form.findField(name) != nullptr;
}

Choices listOf(Session& session, const QString& select, const Choice& first, const Message& none,
               const Message& failure = {"{error}", Icon::Stop}) {
    Choices choices{first};
    try {
        const Table rows = session.db.orSay(failure).query(select);
        if (rows.empty() && !none.text.isEmpty())
            session.user.tell(none);
        std::ranges::move(choicesOf(rows), std::back_inserter(choices));
    } catch (const Refusal&) {
    }
    return choices;
}

Choices priceLists(Session& session) {
    return choicesOf(
        session.db.orSay({"No fue posible cargar el tipo de cliente", Icon::Stop})
            .query("select cnomtipcli, ccodtipcli from intipclien union all select 'Todos', '' order by 2"));
}

Choices typesOf(Session& session) {
    Choices types{{"Por Fecha", 1},    {"Por Factura", 2},     {"Detalle de Factura", 3},
                  {"Por Producto", 4}, {"Cliente Factura", 5}, {"Mensual", 6}};
    if (session.fnc_eselcliente(salesBySeller))
        types.push_back({"Vendedor", 7});
    return types;
}

Choices paymentChoicesOf(Session& session) {
    const bool payable = session.fnc_eselcliente(payableBalanceForm);
    Choices choices{{"Efectivo", 1}, {"Crédito", 2}, {payable ? "C x P" : "Tarjeta", 3}, {"Todas", 4}};
    if (session.fnc_eselcliente(fifthPaymentChoice))
        choices.push_back(
            {session.fnc_eselcliente(productWithdrawalForm) ? "Retiro de producto" : "Cuenta Contable", 5});
    return choices;
}

void tick(Form& form, const QString& name, bool ticked) {
    form[name].set(ticked ? "S" : "N");
}

/// `prp_ceslanube` and `prp_crutaimpre`: whether the workbook is saved where the user says, and the folder it starts
/// from ("c:\didori\" when none is set). A failed read is refused with its message.
struct ExcelFolder {
    bool cloud = false;
    QString folder;
};
ExcelFolder excelFolder(Session& session) {
    const bool withFlag = session.catalogue.fnc_existecampotabla("geparamgen", "ceslanubec");
    const std::optional<Row> row =
        session.db
            .orSay({"Se produjo una inconsistencia al evaluar la ruta por defecto para emitir los reportes a Excel.",
                    Icon::Stop})
            .row(withFlag ? "select ceslanubec, crutaimpre from geparamgen order by ceslanubec desc"
                          : "select crutaimpre from geparamgen order by crutaimpre");
    const QString folder = row ? row->text("crutaimpre").trimmed() : QString();
    return {.cloud = withFlag && row && row->yes("ceslanubec"), .folder = folder.isEmpty() ? "c:\\didori\\" : folder};
}

/// The folder that the form read when it opened; before that, or when that read failed, none and no saving.
ExcelFolder openedFolder(const Form& form) {
    return {.cloud = form.property("prp_ceslanube").toBool(), .folder = form.property("prp_crutaimpre").toString()};
}

/// "Excel" and the two boxes that follow it.
void excelChanged(Form& form) {
    const bool ticked = form["chkExcel"].yes();
    for (const char* name : {"chkEmiteEncab", "chkcodcliente"}) {
        tick(form, name, ticked);
        form[name].setEnabled(ticked);
    }
    if (!hasField(form, "txtArchivoExc"))
        return;
    const ExcelFolder defaults = openedFolder(form);
    form["txtArchivoExc"].setShown(defaults.cloud && ticked);
    if (defaults.cloud && ticked && form["txtArchivoExc"].isEmpty())
        form["txtArchivoExc"].set(defaults.folder + "VentasExcel");
}

void setExcel(Form& form, bool ticked, bool enabled) {
    tick(form, "chkExcel", ticked);
    form["chkExcel"].setEnabled(enabled);
    excelChanged(form);
}

/// "Emitir Utlización del Producto", clicked or set.
void productUseChanged(Form& form) {
    const bool ticked = form["chkcusodescho"].yes();
    tick(form, "chkunidad", false);
    form["chkunidad"].setEnabled(ticked);
    setExcel(form, false, !ticked);
    if (ticked)
        tick(form, "chkPesos", false);
}

void setProductUse(Form& form, bool ticked) {
    tick(form, "chkcusodescho", ticked);
    productUseChanged(form);
}

/// "Un Producto": the report by product, the invoice types offered again once unticked.
void productChanged(Form& form) {
    const bool ticked = form["chkProducto"].yes();
    for (int type : {1, 2, 3})
        form["opgTipo"].setChoiceEnabled(type, !ticked);
    if (ticked)
        form["opgTipo"].set(4);
}

/// What each report type offers, as the user picks it.
void typePicked(Form& form) {
    Session& session = form.session;
    const int type = int(form["opgTipo"].number().toInteger());
    const auto set = [&](const char* name, std::optional<bool> ticked, std::optional<bool> enabled) {
        if (!hasField(form, name))
            return;
        if (ticked)
            tick(form, name, *ticked);
        if (enabled)
            form[name].setEnabled(*enabled);
    };
    const std::optional<bool> kept;
    set("chkcProveedor", std::nullopt, type == 4);
    if (type == 1 || type == 2 || type == 7)
        set("chkresumido", false, false);
    else if (type == 6)
        set("chkresumido", kept, true);
    if (type == 1 || type == 2 || type == 7) {
        setProductUse(form, false);
        form["chkcusodescho"].setEnabled(false);
    } else if (type == 3) {
        form["chkcusodescho"].setEnabled(true);
    } else if (type == 4) {
        form["chkcusodescho"].setEnabled(false);
        if (session.fnc_eselcliente(realStockColumn))
            setProductUse(form, false);
    }
    // Shown at one installation only: asked for its state only where it stands.
    if (hasField(form, "ChkcMuestraDat"))
        set("ChkcMuestraDat", false, type == 3 || (type == 5 && form["ChkcMuestraDat"].isEditable()));
    if (session.fnc_eselcliente(realStockColumn)) {
        form["chkEspeProduc"].setShown(type == 4 || (type == 5 && form["chkEspeProduc"].isShown()));
        if (type != 5)
            tick(form, "chkEspeProduc", type == 4);
    }
    if (session.fnc_eselcliente(salesHourRange)) {
        const bool offered = type == 3 || type == 5;
        form["chkhoras"].setShown(offered);
        if (!offered)
            tick(form, "chkhoras", false);
    }
    const bool invoices = type == 2 || type == 5 || type == 7;
    set("chkEmiteInfVe", kept, invoices);
    if (invoices)
        set("chkVentasEnvi", kept, true);
    else
        set("chkVentasEnvi", false, false);
    if (type != 4)
        set("chkPesos", false, kept);
    set("chkformpag", kept, type == 3);
    set("chkAPS", kept, type == 2);
    set("chkPO", false, type == 2 || type == 5);
    if (type == 1 || type == 2 || type == 7)
        setExcel(form, false, form["chkExcel"].isEditable());
}

/// "Especial cuadro forma de pago": the table of payment forms over the invoices.
void paymentTableChanged(Form& form) {
    const bool ticked = form["chkespecial_cuadro"].yes();
    for (const char* name : {"opgTipo", "cformapag", "ccodbodega", "chkTipo", "chkProducto"})
        form[name].setEnabled(!ticked);
    if (!ticked)
        return;
    form["ccodbodega"].set("");
    form["tipoproducto"].set("");
    tick(form, "chkTipo", false);
    tick(form, "chkProducto", false);
    productChanged(form);
    form["cnumproduc"].set("");
    form["cdescprodu"].set("");
    form["opgTipo"].set(2);
    form["cformapag"].set(4);
}

/// Finds the client or associate typed; one not found is emptied.
void clientLeft(Form& form) {
    Session& session = form.session;
    const QString typed = form["cidasociad"].text().trimmed();
    if (typed.isEmpty()) {
        form["cnombrecl2"].set("");
        return;
    }
    const Statements db = session.db.orSay({"{error}", Icon::Stop});
    const Value name =
        session.onOlderSuite()
            ? db.value("select nombre from " + session.olderSuite("masoc01") + " where cta = :id", {{"id", typed}})
            : db.value("select cnombre from clientefac where cid = :id order by cid", {{"id", typed}});
    if (!name.isNull()) {
        form["cnombrecl2"].set(name.text());
        return;
    }
    form["cidasociad"].set("");
    form["cnombrecl2"].set("");
}

/// The folder where a cloud installation saves the workbook.
void chooseFolder(Form& form) {
    const QString folder =
        QFileDialog::getExistingDirectory(&form, "Buscar un subdirectorio", openedFolder(form).folder);
    if (!folder.isEmpty())
        form["txtArchivoExc"].set(QDir(folder).filePath("VentasExcel"));
}

Item hourRange() {
    const Choices halves{{"AM", "AM"}, {"PM", "PM"}};
    const auto shown = [](Form& form) { return form["chkhoras"].yes(); };
    const auto checked = [](const char* hour, const char* half) {
        return [hour, half](Form& form) { met_validahora(form.session, {form[hour].text(), form[half].text()}); };
    };
    return Across{check_si_no("chkhoras", "Rango de horas")
                      .alwaysEditable()
                      .unbound()
                      .initially("N")
                      .tip("Permite filtrar por rango de horas el reporte"),
                  shownIf(shown, Across{etiqueta("De:", "lblde"),
                                        campo("txthora1")
                                            .mask("99:99")
                                            .width(6)
                                            .alwaysEditable()
                                            .unbound()
                                            .onLeave(checked("txthora1", "cmbhora1")),
                                        combos("cmbhora1", {}, halves).alwaysEditable().unbound().initially(""),
                                        etiqueta("Hasta:", "lblhasta"),
                                        campo("txthora2")
                                            .mask("99:99")
                                            .width(6)
                                            .alwaysEditable()
                                            .unbound()
                                            .onLeave(checked("txthora2", "cmbhora2")),
                                        combos("cmbhora2", {}, halves).alwaysEditable().unbound().initially("")})};
}

Chosen chosenIn(Form& form, const QString& name) {
    return {form[name].text().trimmed(), form[name].caption()};
}

/// What the user asked for, read from the controls.
SalesOptions optionsOf(Form& form) {
    Session& session = form.session;
    SalesOptions options{.from = form["dfechainic"].date(),
                         .to = form["dfechafina"].date(),
                         .type = SalesType(form["opgTipo"].number().toInteger()),
                         .grouping = SalesGrouping(form["opgGrupo"].number().toInteger()),
                         .currency = reportCurrency(form),
                         .states = InvoiceStates(form["cestadoact"].number().toInteger()),
                         .payment = PaymentChoice(form["cformapag"].number().toInteger()),
                         .others = OtherMovements(form["optgrpOtrosMov"].number().toInteger())};
    options.clientText = form["cnombrecli"].text().trimmed();
    options.numbers = chosenInvoiceRange(form);
    if (form["chkmontos"].yes())
        options.amounts = {{form["nmontoini"].number(), form["nmontofin"].number()}};
    if (form["chkCaja"].yes())
        options.register_ = Chosen{form["ccodigocaj"].text(), form["cnombrecaj"].text()};
    if (form["chkProducto"].yes())
        options.product = Chosen{form["cnumproduc"].text(), form["cdescprodu"].text()};
    options.warehouse = chosenIn(form, "ccodbodega");
    options.category = chosenIn(form, "tipoproducto");
    options.categoryTicked = form["chkTipo"].yes();
    options.invoiceCurrency = chosenIn(form, "cmonedafac");
    options.institution = chosenIn(form, "cinstasoc");
    options.position = chosenIn(form, "cdepartame");
    options.priceList = chosenIn(form, "ccodtipcli");
    options.client = form["cidasociad"].text().trimmed();
    if (form["chkVentasEnvi"].yes())
        options.sent = form["optVentasEnvi"].number() == Decimal(1);
    options.shippingDetails = form["chkEmiteInfVe"].yes();
    options.workbook = form["chkExcel"].yes();
    options.workbookHeading = form["chkEmiteEncab"].yes();
    options.clientCode = form["chkcodcliente"].yes();
    options.summarised = form["chkresumido"].yes();
    options.productUse = form["chkcusodescho"].yes();
    options.unitsWithoutSubtotals = form["chkunidad"].yes();
    options.weights = form["chkPesos"].yes();
    options.orderNumbers = hasField(form, "chkPO") && form["chkPO"].yes();
    options.paymentFormTable = hasField(form, "chkespecial_cuadro") && form["chkespecial_cuadro"].yes();
    options.specialPrizes = hasField(form, "chkAPS") && form["chkAPS"].yes();
    options.paymentDetail = hasField(form, "chkformpag") && form["chkformpag"].yes();
    options.realStock = hasField(form, "chkEspeProduc") && form["chkEspeProduc"].yes();
    options.extraData = hasField(form, "ChkcMuestraDat") && form["ChkcMuestraDat"].yes();
    if (session.fnc_eselcliente(salesHourRange) && form["chkhoras"].yes())
        options.hours = {
            {{form["txthora1"].text(), form["cmbhora1"].text()}, {form["txthora2"].text(), form["cmbhora2"].text()}}};
    if (session.fnc_eselcliente(supplierSalesFormat) && form["chkcProveedor"].yes())
        options.supplierFormat = Chosen{form["txtccodprovee"].text(), form["txtcdescprove"].text()};
    if (hasField(form, "txtArchivoExc"))
        options.workbookPath = form["txtArchivoExc"].text().trimmed();
    return options;
}

} // namespace

std::unique_ptr<Form> salesReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    const Choices currencies = [&] {
        Choices choices{{"TODAS LAS MONEDAS", ""}};
        for (const Row& row : session.db.orSay({"Error cargando las monedas.", Icon::Stop, "Reporte de Ventas"})
                                  .query("select cdescmoned, ccodmoneda from comoneda order by ccodmoneda"))
            choices.push_back({row.text("cdescmoned"), row["ccodmoneda"]});
        return choices;
    }();
    const Choices lists = priceLists(session);
    const bool cloud = session.catalogue.fnc_existecampotabla("geparamgen", "ceslanubec");
    const bool orders = session.catalogue.fnc_existecampotabla("faencapedi", "ctipodispo");
    const bool newReport =
        session.catalogue.fnc_existecampotabla("faparamet2", "cinsdevolu") &&
        session.db.value("select cinsdevolu from faparamet2 order by cinsdevolu").text().trimmed() == "S";
    const auto any = [](std::initializer_list<QString> names) {
        return [names = QStringList(names)](Form& form) {
            return std::ranges::any_of(names, [&](const QString& name) { return form[name].yes(); });
        };
    };
    const auto off = [](FieldSpec spec) { return spec.alwaysEditable().unbound().initially("N"); };

    OneOf supplier = oneSupplier();
    supplier.check = "chkcProveedor";
    supplier.caption = "Formato especial proveedores";
    supplier.tip = "Nuevo formato especial de proveedores";
    supplier.code = "txtccodprovee";
    supplier.name = "txtcdescprove";
    OneOf product = oneProduct();
    product.changed = productChanged;

    const Item report = Group(
        "Reporte",
        Fields(joined(
            {dateRange(),
             optgroup("opgTipo", "Tipo de Reporte", typesOf(session))
                 .alwaysEditable()
                 .unbound()
                 .initially(1)
                 .vertical()
                 .onChange(typePicked),
             optgroup("opgGrupo", "Subtotales", {{"Sin Subtotal", 1}, {"Subtotal por Caja", 2}})
                 .alwaysEditable()
                 .unbound()
                 .initially(1)
                 .onChange([](Form& form) {
                     if (form["opgGrupo"].number() == Decimal(2))
                         tick(form, "chkPesos", false);
                 })},
            joined(reportCurrencyFields(),
                   {optgroup("cestadoact", "Estado de la factura", {{"Anuladas", 1}, {"Normales", 2}, {"Ambas", 3}})
                        .alwaysEditable()
                        .unbound()
                        .initially(3),
                    optgroup("cformapag", "Formas de Pago", paymentChoicesOf(session))
                        .alwaysEditable()
                        .unbound()
                        .initially(4),
                    optgroup("optgrpOtrosMov", "Otros movimientos:",
                             {{"Anulaciones", 1}, {"Devoluciones", 2}, {"Ambas", 3}, {"Ninguna", 4}})
                        .alwaysEditable()
                        .unbound()
                        .initially(4)}))));

    Items filterItems{
        campo("cnombrecli", "Nombre del cliente (que contenga)")
            .alwaysEditable()
            .unbound()
            .width(30)
            .onLeave([](Form& form) { form["cnombrecli"].set(form["cnombrecli"].text().trimmed()); }),
        invoiceRange(),
        Across{off(check_si_no("chkmontos", "Rango  de Montos")).onChange([](Form& form) {
                   if (!form["chkmontos"].yes()) {
                       form["nmontoini"].set(Decimal());
                       form["nmontofin"].set(Decimal());
                   }
               }),
               numero("nmontoini", {}, "999,999,999.99")
                   .alwaysEditable()
                   .unbound()
                   .initially(Decimal())
                   .enabledIf(any({"chkmontos"})),
               etiqueta("hasta"),
               numero("nmontofin", {}, "999,999,999.99")
                   .alwaysEditable()
                   .unbound()
                   .initially(Decimal())
                   .enabledIf(any({"chkmontos"}))},
        oneOf(oneRegister()),
        oneOf(product),
        combos("ccodbodega", "Bodega", warehouseChoices(session)).alwaysEditable().unbound().initially(""),
        Across{off(check_si_no("chkTipo", "Tipo de Producto")),
               combos("tipoproducto", {},
                      listOf(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg",
                             {"Todos", ""}, {"No están definidas las categorías de productos.", Icon::Warning}))
                   .alwaysEditable()
                   .unbound()
                   .initially("")
                   .enabledIf(any({"chkTipo"}))},
        // The report currency's box holds "ccodmoneda"; the invoices' currency has a name of its own.
        combos("cmonedafac", "Moneda Facturación", currencies).alwaysEditable().unbound().initially(""),
        combos("cinstasoc", "Institución",
               listOf(session, "select cnombinsti, cinstasoc from asinttrab order by cnombinsti", {"TODOS", ""}, {}))
            .alwaysEditable()
            .unbound()
            .initially(""),
        combos("cdepartame", "Departamento",
               listOf(session, "select cdetalle, ccodigo from gecodigosv where ctipo = '04' order by cdetalle",
                      {"TODOS", ""}, {}))
            .alwaysEditable()
            .unbound()
            .initially(""),
        combos("ccodtipcli", "Lista de Precios", lists).alwaysEditable().unbound().initially(""),
        Across{campo("cidasociad", "Cliente")
                   .alwaysEditable()
                   .unbound()
                   .width(20)
                   .onLeave(clientLeft)
                   .search(buscasocio("cidasociad", "cnombrecl2"), Qt::Key_F2),
               campo("cnombrecl2").readOnly().unbound().width(30)},
    };
    if (session.fnc_eselcliente(salesHourRange))
        filterItems.push_back(hourRange());
    if (session.fnc_eselcliente(supplierSalesFormat))
        filterItems.push_back(oneOf(supplier));

    Items outputItems{
        off(check_si_no("chkExcel", "Excel")).tip("Seleccione para emitir el reporte en Excel").onChange(excelChanged),
        off(check_si_no("chkEmiteEncab", "Emitir encabezado"))
            .tip("Indica si se va a emitir el encabezado del reporte a Excel"),
        off(check_si_no("chkcodcliente", "Desplegar Cód. del Cliente")),
        off(check_si_no("chkresumido", "Resumido")),
        off(check_si_no("chkcusodescho", "Emitir Utlización del Producto"))
            .tip("En el Reporte de Detalle de Factura, mostrar la tulización del producto")
            .onChange(productUseChanged),
        off(check_si_no("chkunidad", "Mostrar Unidades sin Subtotales")),
        off(check_si_no("chkPesos", "Ventas por Unidades de Peso")).onChange([](Form& form) {
            if (!form["chkPesos"].yes())
                return;
            form["opgTipo"].set(4);
            setProductUse(form, false);
            form["opgGrupo"].set(1);
        }),
        Across{
            off(check_si_no("chkVentasEnvi", "Ventas Enviadas.")),
            shownIf(any({"chkVentasEnvi"}),
                    optgroup("optVentasEnvi", {}, {{"Sí", 1}, {"No", 2}})
                        .alwaysEditable()
                        .unbound()
                        .initially(1)
                        .tip("Indica si las Ventas han sido enviadas" +
                             QString(session.fnc_eselcliente(salesSentToCollection) ? " a Crédito y Cobro." : ".")))},
        off(check_si_no("chkEmiteInfVe", "Emitir Detalles de Envío."))
            .tip("Muestra información acerca del envío de la factura."),
    };
    if (session.fnc_eselcliente(paymentFormTable))
        outputItems.push_back(off(check_si_no("chkespecial_cuadro", "Especial cuadro forma de pago"))
                                  .tip("Reporte especial el cual muestra el detallado de las formas de pagos de la "
                                       "facturas")
                                  .onChange(paymentTableChanged));
    if (session.fnc_eselcliente(paymentsOfDetail))
        outputItems.push_back(off(check_si_no("chkformpag", "Especial por forma de pago"))
                                  .tip("Reporte especial el cual muestra el detallado de las formas de pagos de la "
                                       "facturas"));
    if (session.fnc_eselcliente(lineExtraData))
        outputItems.push_back(off(check_si_no("ChkcMuestraDat", "Mostrar Datos Adicionales (Modelo,Serie,Garantía)")));
    if (session.fnc_eselcliente(realStockColumn))
        outputItems.push_back(off(check_si_no("chkEspeProduc", "Especial por producto"))
                                  .tip("Muestra en el reporte una nueva columna con la existencia real del producto"));
    if (orders)
        outputItems.push_back(
            off(check_si_no("chkAPS", "Emitir solo facturas generadas desde pedidos especial Premios APS")));
    if (session.fnc_eselcliente(purchaseOrderOfInvoice) &&
        session.catalogue.fnc_existeusp("Usp_Sel_Fact_ConsultaPOxFacturas_Filter"))
        outputItems.push_back(off(check_si_no("chkPO", "Incluir el número de P.O. en el reporte")));
    if (cloud)
        outputItems.push_back(Fields{campo("txtArchivoExc", "Ruta y Nombre")
                                         .alwaysEditable()
                                         .unbound()
                                         .width(40)
                                         .tip("Ingrese la ruta y el nombre del archivo a generar en Excel")
                                         .search(chooseFolder)});
    if (newReport)
        outputItems.push_back(Buttons{comando("btnNuevoReporte", "Generar información original de facturas",
                                              [](Form& form) { form.workspace.doform("fareventa6"); })});

    ReportScreen screen{.name = "fareventas",
                        .caption = "Reporte de Ventas",
                        .filters = Tabs{{"Reporte", Across{report, Group("Salida", Down(outputItems))}},
                                        {"Filtros", Group("Filtros", Fields(filterItems))}},
                        .report = [](Form& form) { return salesReport(form.session, optionsOf(form)); },
                        .beforePrinting =
                            [](Form& form, const Report& report) {
                                const SalesOptions options = optionsOf(form);
                                if (!options.workbook)
                                    return true;
                                if (options.weights)
                                    enviaraexcelpesos(form.session, report, options);
                                else
                                    enviaraexcel(form.session, report, options);
                                return false;
                            },
                        .opened =
                            [](Form& form) {
                                // A failed read of the default folder is told, and the form opens without it.
                                guarded(form.session, [&] {
                                    const ExcelFolder folder = excelFolder(form.session);
                                    form.setProperty("prp_ceslanube", folder.cloud);
                                    form.setProperty("prp_crutaimpre", folder.folder);
                                });
                                typePicked(form);
                                excelChanged(form);
                                form["chkTipo"].set("N");
                            }};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
