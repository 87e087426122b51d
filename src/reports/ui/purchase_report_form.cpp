#include "base/texts.h"
#include "core/reports.h"
#include "core/session.h"
#include "forms/lookup_dialog.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "output/devices.h"
#include "output/layout.h"
#include "output/workbook.h"
#include "reports/kit/layout_sheet.h"
#include "reports/purchases/purchase_report.h"
#include "reports/purchases/purchase_rules.h"
#include "reports/ui/report_forms.h"

#include <QDir>

namespace nivar {
namespace {

using Options = PurchaseOptions;
using Rule = void (PurchaseRules::*)();

/// The installation as the rules see it, read once when the form opens.
PurchaseInstallation installationOf(Session& session) {
    PurchaseInstallation at{.specialFormat = session.fnc_eselcliente(purchasesSpecialFormat),
                            .taxFirst = session.fnc_eselcliente(purchasesTaxFirst),
                            .workbookWithoutLines = session.fnc_eselcliente(purchasesWorkbookWithoutLines),
                            .taxedTotals = session.fnc_eselcliente(purchasesTaxedTotals),
                            .byStartDate = session.fnc_eselcliente(purchasesByStartDate),
                            .supplierKind = session.fnc_eselcliente(purchasesSupplierKind)};
    at.costCentres = !session.db.orSay({"{error}", Icon::Stop})
                          .query("select ccodcentro, cdescentro from vr_modulos_ccostoxdepto where cmodiffact = 'S'")
                          .empty();
    const std::optional<Row> protocol =
        session.db.orSay({"Error al seleccionar el Protocolo de Correo", Icon::Stop, "Mensaje"})
            .row("select cusamapi from geparamgen limit 1");
    at.protocol = protocol && protocol->text("cusamapi").trimmed() == "S" ? 1 : 2;
    if (session.catalogue.fnc_existecampotabla("geparamgen", "ceslanubec")) {
        const std::optional<Row> cloud = session.db.row("select ceslanubec from geparamgen limit 1");
        at.cloud = cloud && cloud->text("ceslanubec").trimmed() == "S";
    }
    return at;
}

/// The default folder of the workbooks, "c:\didori\" when the parameters give none.
QString defaultFolder(Session& session) {
    const QString folder = session.db.value("select crutaimpre from geparamgen limit 1").text().trimmed();
    return folder.isEmpty() ? "c:\\didori\\" : folder;
}

Action ruled(const PurchaseInstallation& at, Rule rule) {
    return changing<Options>([at, rule](Options& options) { (PurchaseRules(options, at).*rule)(); });
}

/// A tick box of the options, with its rule.
FieldSpec box(bool Options::*member, const QString& name, const QString& caption, const PurchaseInstallation& at,
              Rule rule = nullptr) {
    FieldSpec spec = check(name, caption);
    if (rule)
        spec = spec.onChange(ruled(at, rule));
    return filter(member, spec);
}

/// A code box padded with zeros when left and looked up by its search; an unknown code is told and emptied with its
/// name.
Item codeBox(QString Options::*code, QString Options::*name, const QString& field, const QString& nameField, int digits,
             const Lookup& lookup, const QString& table, const QString& nameColumn, const Message& unknown,
             Condition enabled) {
    const auto check = [code, name, digits, table, field, nameColumn, unknown](Form& form) {
        Options& options = reportOptions<Options>(form);
        const QString typed = (options.*code).trimmed();
        if (typed.isEmpty())
            return;
        const QString padded = zeroPadded(typed, digits);
        const std::optional<QString> found = nameIn(table, field, nameColumn)(form.session, padded);
        options.*code = found ? padded : QString();
        options.*name = found ? *found : QString();
        if (!found)
            form.session.user.tell(unknown);
    };
    return Across{
        filter(
            code,
            entry(field).width(digits + 2).enabledIf(enabled).onLeave(check).search([code, lookup, check](Form& form) {
                if (const std::optional<Row> picked = lookUp(form.workspace, lookup)) {
                    reportOptions<Options>(form).*code = picked->at(0).text();
                    check(form);
                    form.refresh();
                }
            })),
        filter(name, entry(nameField).width(30).readOnly())};
}

const Lookup supplierLookup{
    .title = "Buscar proveedor",
    .source = Sql("cpprovedor"),
    .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 350}}};
const Lookup centreLookup{
    .title = "Buscar Centros de Costo",
    .source = Sql("vr_modulos_ccostoxdepto"),
    .columns = {{"ccodcentro", "Código", 120}, {"cdescentro", "Descripción Centro de Costo", 350}},
    .filter = Sql("cmodiffact = 'S'")};

/// A date filter: its box and its two dates.
Item dateFilter(DateFilter Options::*member, const QString& box, const QString& caption, const QString& first,
                const QString& second) {
    const Condition enabled =
        when<Options>([member](const Options& options) { return (options.*member).on && !options.rebuild; });
    const auto dateBox = [&](const QString& name, QDate DateFilter::*end) {
        return boundFilter(
            fecha(name).alwaysEditable().enabledIf(enabled),
            [member, end](Form& form, const Field&) { return Value((reportOptions<Options>(form).*member).*end); },
            [member, end](Form& form, const Field& field) {
                if (!field.date().isValid())
                    form.session.user.tell("Fecha incorrecta");
                (reportOptions<Options>(form).*member).*end =
                    field.date().isValid() ? field.date() : form.session.workDate();
            });
    };
    return Across{
        boundFilter(
            check(box, caption).enabledIf(when<Options>([](const Options& o) { return !o.rebuild; })),
            [member](Form& form, const Field&) {
                return FilterValue<bool>::shown((reportOptions<Options>(form).*member).on);
            },
            [member](Form& form, const Field& field) { (reportOptions<Options>(form).*member).on = field.yes(); }),
        dateBox(first, &DateFilter::from), etiqueta("hasta"), dateBox(second, &DateFilter::to)};
}

/// A filter by amount: its box, operator and amount, the operator back at ">=" on each change of the box.
Item amountFilter(AmountFilter Options::*member, const QString& box, const QString& caption, const QString& operation,
                  const QString& amount, const PurchaseInstallation& at, Rule rule) {
    const Condition enabled = when<Options>([member](const Options& options) { return (options.*member).on; });
    return Across{
        boundFilter(
            check(box, caption).onChange(ruled(at, rule)),
            [member](Form& form, const Field&) {
                return FilterValue<bool>::shown((reportOptions<Options>(form).*member).on);
            },
            [member](Form& form, const Field& field) { (reportOptions<Options>(form).*member).on = field.yes(); }),
        boundFilter(
            pick(operation, {}, {{">=", ">="}, {"<=", "<="}, {"=", "="}}).enabledIf(enabled),
            [member](Form& form, const Field&) { return Value((reportOptions<Options>(form).*member).operation); },
            [member](Form& form, const Field& field) {
                (reportOptions<Options>(form).*member).operation = field.text();
            }),
        boundFilter(
            numero(amount, {}, "999,999,999,999.99").alwaysEditable().unbound().enabledIf(enabled),
            [member](Form& form, const Field&) { return Value((reportOptions<Options>(form).*member).amount); },
            [member](Form& form, const Field& field) {
                (reportOptions<Options>(form).*member).amount = PurchaseRules::amountLeft(field.number());
            })};
}

/// "Estado actual": one box per state, "TODOS" standing for every one.
Item stateBoxes() {
    const std::vector<std::pair<QString, QString>> states{
        {"TODOS", ""},      {"DIGITADA", "D"}, {"VIGENTE SIN PAGOS", "V"}, {"VIGENTE PAGOS PARCIALES", "P"},
        {"CANCELADA", "C"}, {"ANULADA", "N"}};
    Items boxes;
    int index = 0;
    for (const auto& [caption, code] : states)
        boxes.push_back(boundFilter(
            check("lstStatus" + QString::number(++index), caption),
            [code](Form& form, const Field&) {
                return FilterValue<bool>::shown(reportOptions<Options>(form).states.contains(code));
            },
            [code](Form& form, const Field& field) {
                QStringList& chosen = reportOptions<Options>(form).states;
                chosen.removeAll(code);
                if (field.yes())
                    chosen.append(code);
            }));
    return Down{etiqueta("Estado actual"), Fields(boxes, 3)};
}

/// The layout's columns written to a workbook, shown or saved where the installation saves them.
void writeLayoutSheet(Session& session, const Report& report, const QString& cloudPath) {
    LayoutSheet sheet = layoutSheet(session.devices->layouts[report.layout], report);
    Workbook workbook;
    SheetWriter(workbook.sheet(), std::move(sheet.shape)).write(sheet.rows);
    deliverWorkbook(session, workbook, "Compras", cloudPath.isEmpty() ? std::nullopt : std::optional(cloudPath));
}

} // namespace

std::unique_ptr<Form> purchaseReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    const Choices currencies = listOf(session, "select cdescmoned, ccodmoneda from comoneda order by cdescmoned",
                                      std::nullopt, {"No existen monedas definidas", Icon::Warning});
    refuseIf(currencies.empty(), Message());
    Choices types = listOf(session, "select trim(cdescripci), ctipoprove from cptipoprov", std::nullopt, {},
                           {"{error}", Icon::Stop, "Error"});
    types.push_back({"Todas las categorias", everySupplierType});
    const Choices origins =
        listOf(session, "select cdescmovim, corigmovim from georigmovi where ctipomovim = 'CP' order by corigmovim",
               std::nullopt, {}, {"{error}", Icon::Stop, "Error"});
    const Choices warehouses =
        listOf(session, "select cdesbodega || ' ' || ccodbodega, ccodbodega from inbodegas",
               Choice{"Todos", everyEntry}, {"No han sido definidas las bodegas", Icon::Warning});
    const Choices departments = listOf(session, "select cdescdepto || ' ' || ccodigodep, ccodigodep from indeptosdp",
                                       Choice{"Todos", everyEntry}, {}, {"{error}", Icon::Stop});
    const Choices sources = listOf(session, "select cdescfuent || ' ' || ccodigofue, ccodigofue from infuentesd",
                                   std::nullopt, {}, {"{error}", Icon::Stop});
    const PurchaseInstallation at = installationOf(session);
    const QString firstOrigin = origins.empty() ? QString() : origins.front().value.text();

    Options start{.currency = currencies.front().value.text()};
    PurchaseRules(start, at).open(session.workDate());

    const auto on = [](bool Options::*member) { return when(member); };
    const auto enabled = [](bool Options::*member) { return when(member); };
    const Condition notRebuilt = when<Options>([](const Options& o) { return !o.rebuild; });
    const Condition shownWithDepartments = when(&Options::departmentsAndSources);

    ReportScreen<Options> screen{
        .name = "cpredocume",
        .caption = "Reporte de Compras",
        .options = start,
        .filters =
            Across{Down{
                       Fields{filter(&Options::currency, pick("ccodmoneda", "Moneda", currencies))},
                       stateBoxes(),
                       Group("Proveedores",
                             Down{Across{box(&Options::oneSupplier, "chkProveedor", "Un proveedor", at,
                                             &PurchaseRules::oneSupplierChanged)
                                             .enabledIf(enabled(&Options::oneSupplierEnabled)),
                                         box(&Options::supplierRange, "chkRangProved", "Rango  proveedores", at,
                                             &PurchaseRules::supplierRangeChanged)
                                             .enabledIf(enabled(&Options::supplierRangeEnabled)),
                                         box(&Options::bySupplierType, "chkCategoria", "Categoría proveedor", at,
                                             &PurchaseRules::supplierTypeChanged)
                                             .enabledIf(enabled(&Options::supplierTypeBoxEnabled)),
                                         filter(&Options::supplierType, pick("cmbcategorias", {}, types))
                                             .enabledIf(enabled(&Options::supplierTypesEnabled))},
                                  Across{codeBox(&Options::supplier, &Options::supplierName, "ccodprovee", "ccompania",
                                                 4, supplierLookup, "cpprovedor", "ccompania",
                                                 {"El proveedor no esta definido", Icon::Warning},
                                                 enabled(&Options::firstSupplierEnabled)),
                                         etiqueta("hasta"),
                                         codeBox(&Options::lastSupplier, &Options::lastSupplierName, "txtccodprovee",
                                                 "txtccompania", 4, supplierLookup, "cpprovedor", "ccompania",
                                                 {"El proveedor no esta definido", Icon::Warning},
                                                 enabled(&Options::lastSupplierEnabled))}}),
                       Group("Fechas", Down{dateFilter(&Options::documentDate, "chkfechadocum", "Fecha del documento",
                                                       "dfechdocum1", "dfechdocum2"),
                                            dateFilter(&Options::startDate, "chkfechaInicio", "Fecha de inicio",
                                                       "dfechainic1", "dfechainic2"),
                                            dateFilter(&Options::cancelDate, "chkFechaCance", "Fecha de cancelación",
                                                       "dfechafina1", "dfechafina2"),
                                            dateFilter(&Options::nextPayment, "chkProxpago", "Fecha próximo pago",
                                                       "dfechapago1", "dfechapago2"),
                                            dateFilter(&Options::lastPayment, "chkFechaUlt", "Fecha de último pago",
                                                       "dfechaulti1", "dfechaulti2")}),
                       Group("Montos y documentos",
                             Down{amountFilter(&Options::total, "chkMonto", "Monto", "cmbOperaMonto", "nmontotota", at,
                                               &PurchaseRules::totalChanged),
                                  amountFilter(&Options::balance, "chkSaldo", "Saldo", "cmbOperaSaldo", "nsaldodocu",
                                               at, &PurchaseRules::balanceChanged),
                                  Across{box(&Options::documentRange, "chkDocumentos", "Rango  facturas", at,
                                             &PurchaseRules::documentRangeChanged),
                                         filter(&Options::firstDocument,
                                                entry("txtDocumentoIncial")
                                                    .width(20)
                                                    .enabledIf(on(&Options::documentRange))
                                                    .onLeave(changing<Options>([](Options& o) {
                                                        o.firstDocument =
                                                            PurchaseRules::documentNumberLeft(o.firstDocument);
                                                    }))),
                                         etiqueta("hasta"),
                                         filter(&Options::lastDocument,
                                                entry("txtDocumentoFinal")
                                                    .width(20)
                                                    .enabledIf(on(&Options::documentRange))
                                                    .onLeave(changing<Options>([](Options& o) {
                                                        o.lastDocument =
                                                            PurchaseRules::documentNumberLeft(o.lastDocument);
                                                    })))}}),
                   },
                   Down{Group(
                            "Productos y líneas", Down{                                  Across{filter(&Options::byOrigin,
                                                check("chkcorigmovim", "Origen del documento")
                                                    .onChange(changing<Options>([at, firstOrigin](Options& o) {
                                                        PurchaseRules(o, at).originChanged(firstOrigin);
                                                    }))),
                                         filter(&Options::origin, pick("corigmovim", {}, origins))
                                             .enabledIf(on(&Options::byOrigin))},
                                  Across{box(&Options::byAssociate, "chkcliente", "Un Cliente/asociado", at,
                                             &PurchaseRules::associateChanged),
                                         filter(&Options::associate,
                                                entry("cidasociad").width(20).enabledIf(on(&Options::byAssociate))),
                                         filter(&Options::associateName, entry("cnombreaso").width(30).readOnly())},
Across{box(&Options::containsProduct, "chkItem",
                                                                  "¿Que contenga?", at),
                                                              filter(&Options::product, entry("cnumproduc")
                                                                                            .width(17)
                                                                                            .enabledIf(on(
                                                                                                &Options::containsProduct))
                                                                                            .onLeave(
                                                                                                [](Form& form) {
                                                                                                    Options& o =
                                                                                                        reportOptions<
                                                                                                            Options>(
                                                                                                            form);
                                                                                                    o.product = zeroPadded(
                                                                                                        o.product
                                                                                                            .trimmed(),
                                                                                                        15);
                                                                                                    const std::optional<Row> found =
                                                                                                        form.session.db
                                                                                                            .orSay(
                                                                                                                {"No se pudieron obtener los datos del producto",
                                                                                                                 Icon::
                                                                                                                     Warning})
                                                                                                            .row(
                                                                                                                "select cnomproduc from inproducto where "
                                                                                                                "cnumproduc = :p",
                                                                                                                {{"p",
                                                                                                                  o.product}});
                                                                                                    o.productName =
                                                                                                        found
                                                                                                            ? found->text(
                                                                                                                  "cnomproduc")
                                                                                                            : QString();
                                                                                                    if (!found) {
                                                                                                        o.product
                                                                                                            .clear();
                                                                                                        form.session
                                                                                                            .user.tell(
                                                                                                                {"El producto seleccionado no existe",
                                                                                                                 Icon::
                                                                                                                     Warning});
                                                                                                    }
                                                                                                })),
                                                              filter(
                                                                  &Options::productName, entry("cdescprodu").width(40).readOnly())},
                                                       Across{box(&Options::productRange, "chkProducto",
                                                                  "Rango  productos", at, &PurchaseRules::productRangeChanged),
                                                              filter(
                                                                  &Options::firstProduct, entry("cnumproduc1").width(17).enabledIf(on(&Options::productRange))),
                                                              etiqueta("hasta"),
                                                              filter(
                                                                  &Options::lastProduct, entry("cnumproduc2").width(17).enabledIf(on(&Options::productRange)))},
                                                       Across{box(&Options::byWarehouse, "Chkbodega",
                                                                  "Bodega", at, &PurchaseRules::warehouseChanged),
                                                              filter(&Options::warehouse,
                                                                     pick("ccodbodega", {}, warehouses))
                                                                  .enabledIf(on(&Options::byWarehouse))},
                                                       filterIf(at.costCentres, Across{box(&Options::byCostCentre, "chkinclCost", "Incluir Centro Costo", at, &PurchaseRules::costCentreChanged)
                                                                                           .tip(
                                                                                               "Incluye el rango de centro de costo inicial y final en "
                                                                                               "el informe"),
                                                                                       filter(&Options::firstCentre, entry(
                                                                                                                         "txt_ccostoInicio")
                                                                                                                         .width(
                                                                                                                             6)
                                                                                                                         .enabledIf(on(
                                                                                                                             &Options::
                                                                                                                                 byCostCentre))),
                                                                                       etiqueta("hasta"),
                                                                                       filter(
                                                                                           &Options::lastCentre, entry(
                                                                                                                     "txt_ccostofinal")
                                                                                                                     .width(
                                                                                                                         6)
                                                                                                                     .enabledIf(on(
                                                                                                                         &Options::
                                                                                                                             byCostCentre)))}),
                                                       Across{box(&Options::byDepartments, "chkbuscdepfue",
                                                                  "Buscar por Fuentes y/o Departamentos", at,
                                                                  &PurchaseRules::departmentsChanged)
                                                                  .shownIf(shownWithDepartments),
                                                              filterNamed(
                                                                  &Options::source,
                                                                  &Options::sourceName, pick("cmdccodigofue", "Fuentes:", sources))
                                                                  .shownIf(on(&Options::byDepartments)),
                                                              filterNamed(
                                                                  &Options::department, &Options::departmentName,
                                                                  pick("cmdccodigodep", "Departamentos:", departments))
                                                                  .shownIf(on(&Options::byDepartments))},
                                                       filter(&Options::familyName,
                                                              entry("txtcdesccateg", "Nombre de la Familia o Categoría")
                                                                  .width(40)
                                                                  .readOnly()
                                                                  .search(
                                                                      [](Form& form) {
                                                                          const Lookup families{
                                                                              .title = "Buscar Familia",
                                                                              .source = Sql("incateprod"),
                                                                              .columns = {
                                                                                  {"ccateprodu",
                                                                                   "Código de la Familia ", 120},
                                                                                  {"cdesccateg",
                                                                                   "Descripción de la Familia", 350}}};
                                                                          if (const std::optional<Row> picked =
                                                                                  lookUp(form.workspace, families)) {
                                                                              Options& o = reportOptions<Options>(form);
                                                                              o.family = picked->at(0).text();
                                                                              o.familyName = picked->at(1).text();
                                                                              form.refresh();
                                                                          }
                                                                      }))
                                                           .shownIf(shownWithDepartments)}),
                        Group(
                            "Tipo de reporte",
                            Fields(Items{box(&Options::detailed, "chkDetallado", "Incluir items del documento",
                                             at, &PurchaseRules::detailedChanged)
                                             .enabledIf(notRebuilt),
                                         box(&Options::costsAndPrices, "chkCostosPrecios", "Mostrar costos y precios",
                                             at, &PurchaseRules::costsAndPricesChanged)
                                             .enabledIf(enabled(&Options::costsEnabled)),
                                         box(&Options::payments, "ChkPagos", "Emitir transacciones del documento",
                                             at, &PurchaseRules::paymentsChanged)
                                             .enabledIf(notRebuilt),
                                         box(&Options::summarised, "chkResumido", "Resumido", at, &PurchaseRules::summarisedChanged)
                                             .enabledIf(notRebuilt),
                                         box(&Options::expenseType, "Chkinclgast", "Incluir tipo de Gasto",
                                             at, &PurchaseRules::expenseTypeChanged)
                                             .enabledIf(notRebuilt),
                                         filter(&Options::taxDocument,
                                                check_si_no("chkDocumento", "Documento tributario", qint64(1), qint64(0))
                                                    .alwaysEditable()
                                                    .unbound()
                                                    .onChange(ruled(at, &PurchaseRules::taxDocumentChanged)))
                                             .enabledIf(notRebuilt),
                                         box(&Options::departmentsAndSources, "chkdepfuen",
                                             "Mostrar Fuentes y Departamentos",
                                             at, &PurchaseRules::departmentsAndSourcesChanged)
                                             .enabledIf(notRebuilt),
                                         box(&Options::productLines, "chkproductos", "Detallado", at, &PurchaseRules::productLinesChanged)
                                             .shownIf(
                                                 when<Options>([](const Options& o) {
                                                     return o.departmentsAndSources && o.productLinesShown;
                                                 })),
                                         box(&Options::departmentSummary, "chkresu", "Resumen", at,
                                             &PurchaseRules::departmentSummaryChanged)
                                             .shownIf(shownWithDepartments),
                                         filterIf(at.supplierKind, Fields{box(&Options::supplierKind, "check_espe", "Tipo de Proveedor", at, &PurchaseRules::supplierKindChanged),
                                                                          filter(&Options::nationality, pick("cmb_Nacionalidad", {}, {{"Todos", "T"}, {"Nacional", "N"}, {"Extranjero", "E"}}))
                                                                              .enabledIf(
                                                                                  enabled(&Options::nationalityEnabled))}),
                                         filterIf(at.specialFormat, box(&Options::specialFormat, "chkFormatoEspecial",
                                                                        "Emitir formato especial", at)),
                                         box(&Options::mail, "chkEnvio", "Enviar por Correo Electrónico", at,
                                             &PurchaseRules::mailChanged)
                                             .shownIf(enabled(&Options::mailShown)),
                                         filter(&Options::protocol,
                                                option("opgProtocolo", "Protocolo Correo", {{"MAPI", 1}, {"SMTP", 2}}))
                                             .shownIf(enabled(&Options::protocolShown)),
                                         filter(&Options::paganet,
                                                check("chkformatolafise",
                                                      "Formato Especial Sistema Paganet Banco Lafise")
                                                    .tip("Formato Especial para el Sistema Paganet del Banco Lafise"))
                                             .shownIf(enabled(&Options::paganetShown))},
                                   2)),
                        Across{filter(&Options::rebuild,
                                      check("chkrecons", "Reconstrucción de Saldos")
                                          .onChange([at](Form& form) {
                                              PurchaseRules(reportOptions<Options>(form), at).rebuildChanged([&form] {
                                                  return defaultFolder(form.session);
                                              });
                                          })),
                               filter(&Options::rebuildDate,
                                      fecha("txtfecharecons").alwaysEditable().enabledIf(on(&Options::rebuild))),
                        boundFilter(
                                   check("chkExcel", "Excel").tip("Generar reporte a Excel"),
                                   [](Form& form, const Field&) {
                                       return FilterValue<bool>::shown(reportOptions<Options>(form).workbook);
                                   },
                                   [at](Form& form, const Field& field) {
                                       Options& o = reportOptions<Options>(form);
                                       o.workbook = field.yes();
                                       PurchaseRules(o, at).workbookChanged(
                                           [&form] { return defaultFolder(form.session); });
                                   })
                                   .enabledIf(notRebuilt),
                               filter(&Options::path,
                                      entry("txtArchivoExc", "Ruta y Nombre")
                                          .width(50)
                                          .tip("Ingrese la ruta y el nombre del archivo a generar en Excel")
                                          .search([](Form& form) {
                                              const QString start = defaultFolder(form.session);
                                              const QString chosen = form.session.devices->dialogs->chooseFolder(
                                                  start, "Buscar un subdirectorio");
                                              if (!chosen.isEmpty()) {
                                                  reportOptions<Options>(form).path =
                                                      QDir(chosen).filePath("SaldosExcel");
                                                  form.refresh();
                                              }
                                          }))
                                   .shownIf(enabled(&Options::fileShown))},
                        filter(&Options::order, option("optorden", {},
                                                       {{"Ordenado por proveedor", 1},
                                                        {"Ordenado por cliente", 2},
                                                        {"Ordenado fecha del documento", 3}}))
                            .enabledIf(enabled(&Options::orderEnabled))
                            .shownIf(enabled(&Options::orderShown))
}},
        .outputs = [at](Session& session, const Options& options) {
            std::vector<ScreenOutput> outputs;
            for (PurchaseOutput& output : purchaseReport(session, options)) {
                ScreenOutput shown{.report = std::move(output.report), .refusesEmpty = output.refusesEmpty};
                if (output.workbook)
                    shown.write = [path = at.cloud ? options.path : QString()](Session& s, const Report& report) {
                        writeLayoutSheet(s, report, path);
                    };
                outputs.push_back(std::move(shown));
            }
            return outputs;
        }};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
