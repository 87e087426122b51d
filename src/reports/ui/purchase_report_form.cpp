/*
 * Builds the purchase report's screen, from its filters to the outputs of a run. The form function
 * reads the lists, takes the installation's variant, lets PurchaseRules prepare the starting
 * options and then joins the groups built by the functions above it. While the form is open, a
 * change in a box writes the one PurchaseOptions and may run a rule over it; conditions read flags
 * from those same options to enable or show other boxes. On a run, outputsOf turns what
 * purchaseReport returns into screen outputs and picks how each workbook is saved, mailed or
 * delivered.
 */
#include "base/texts.h"
#include "core/output_files.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/lookup_dialog.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "output/devices.h"
#include "output/layout.h"
#include "output/workbook.h"
#include "reports/kit/layout_sheet.h"
#include "reports/purchases/purchase_report.h"
#include "reports/purchases/purchase_rules.h"
#include "reports/purchases/purchase_workbook.h"
#include "reports/purchases/tax_document.h"
#include "reports/ui/report_forms.h"

#include <QDir>

namespace nivar {
namespace {

using Options = PurchaseOptions;
using Rule = void (PurchaseRules::*)();

// Turns a rule without arguments into a change action. A PurchaseRules is made over the form's
// live options for that one call, so it keeps nothing between calls and whatever a rule decides
// has to be written in the options. The variant is copied into the action, which outlives the
// caller's variable.
Action ruled(const PurchaseVariant& at, Rule rule) {
    return changing<Options>([at, rule](Options& options) { (PurchaseRules(options, at).*rule)(); });
}

/// A tick box of the options, with its rule.
FieldSpec box(bool Options::*member, const QString& name, const QString& caption, const PurchaseVariant& at,
              Rule rule = nullptr) {
    FieldSpec spec = check(name, caption);
    // Without a rule the box still sets its option but gets no change action; ruled would
    // otherwise call through a null member pointer.
    if (rule)
        spec = spec.onChange(ruled(at, rule));
    return filter(member, spec);
}

/// The search of a table by code and name, as every search of the screen shows it.
Lookup lookupOf(const QString& title, const QString& table, const std::pair<QString, QString>& code,
                const std::pair<QString, QString>& name, const QString& condition = {}) {
    // The code is the first column and the name the second, an order that the search actions rely
    // on when they read positions 0 and 1 of the picked row. A condition left out gives an empty
    // Sql as filter.
    return {.title = title,
            .source = Sql(table),
            .columns = {{code.first, code.second, 120}, {name.first, name.second, 350}},
            .filter = condition.isEmpty() ? Sql() : Sql(condition)};
}

/// The search of a code that puts the code chosen in the option, then checks it as when it is left.
Action searchThenCheck(const Lookup& lookup, QString Options::*code, Action check) {
    // The lookup, the member and the check are copied, since the search runs after the function
    // that built the box has returned. A search closed without a choice changes nothing.
    return [lookup, code, check](Form& form) {
        if (const std::optional<Row> picked = lookUp(form.workspace, lookup)) {
            // The check reads the code from the options and not from the row, so it has to be
            // stored first. The refresh comes last because the check can pad the code, or empty
            // it, and the boxes have to show the result.
            reportOptions<Options>(form).*code = picked->at(0).text();
            check(form);
            form.refresh();
        }
    };
}

/// A code box padded with zeros when left and looked up by its search; an unknown code is told and emptied with its
/// name.
Item codeBox(QString Options::*code, QString Options::*name, const QString& field, const QString& nameField, int digits,
             const Lookup& lookup, const QString& table, const QString& nameColumn, const Message& unknown,
             Condition enabled) {
    // One check serves both ways of entering a code, leaving the box and choosing from the search,
    // so both go through the same padding and the same query for the name.
    const auto check = [code, name, digits, table, field, nameColumn, unknown](Form& form) {
        Options& options = reportOptions<Options>(form);
        const QString typed = (options.*code).trimmed();
        // A blank box returns before padding and query, so clearing a code is not reported as
        // unknown.
        if (typed.isEmpty())
            return;
        // With 4 digits, a typed 12 is looked for and stored as 0012.
        const QString padded = zeroPadded(typed, digits);
        const std::optional<QString> found = nameIn(table, field, nameColumn)(form.session, padded);
        // Code and name are written together from the same result, so no name is left beside a
        // code that was refused.
        options.*code = found ? padded : QString();
        options.*name = found ? *found : QString();
        if (!found)
            form.session.user.tell(unknown);
    };
    return Across{filter(code, entry(field)
                                   .width(digits + 2)
                                   .enabledIf(enabled)
                                   .onLeave(check)
                                   .search(searchThenCheck(lookup, code, check))),
                  filter(name, entry(nameField).width(30).readOnly())};
}

const Lookup supplierLookup = lookupOf("Buscar proveedor", "cpprovedor", {"ccodprovee", "Código del proveedor"},
                                       {"ccompania", "Descripción del proveedor"});
// The condition on cmodiffact is the same one that centre() tests, so a centre picked here passes
// the check that follows; change the two together.
const Lookup centreLookup = lookupOf("Buscar Centros de Costo", "vr_modulos_ccostoxdepto", {"ccodcentro", "Código"},
                                     {"cdescentro", "Descripción Centro de Costo"}, "cmodiffact = 'S'");

/// A date filter: its box and its two dates.
Item dateFilter(DateFilter Options::*member, const QString& box, const QString& caption, const QString& first,
                const QString& second) {
    // The dates need their own box ticked, and a balance rebuild disables them even then.
    const Condition enabled =
        when<Options>([member](const Options& options) { return (options.*member).on && !options.rebuild; });
    // Captures by reference and is used only while this function runs; the two lambdas inside it
    // copy member and end, because the form calls them later.
    const auto dateBox = [&](const QString& name, QDate DateFilter::*end) {
        return boundFilter(
            fecha(name).alwaysEditable().enabledIf(enabled),
            [member, end](Form& form, const Field&) { return Value((reportOptions<Options>(form).*member).*end); },
            [member, end](Form& form, const Field& field) {
                // An invalid date is told and replaced with the session's work date, so what was
                // typed does not reach the filter.
                if (!field.date().isValid())
                    form.session.user.tell("Fecha incorrecta");
                (reportOptions<Options>(form).*member).*end =
                    field.date().isValid() ? field.date() : form.session.workDate();
            });
    };
    // These values lie one level down, inside a DateFilter, where a plain member pointer of the
    // options cannot reach. The boxes therefore use boundFilter with a reader and a writer of
    // their own.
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
                  const QString& amount, const PurchaseVariant& at, Rule rule) {
    const Condition enabled = when<Options>([member](const Options& options) { return (options.*member).on; });
    // The rule runs through the box's change action, while the operator and amount are plain
    // writes, the amount first passing through PurchaseRules::amountLeft. The operator is stored
    // as its text, such as >=, not as a number.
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
    // The index grows before use, so the boxes are named lstStatus1 to lstStatus6: DIGITADA,
    // second in the list, is lstStatus2. An entry put in the middle renames the ones after it.
    for (const auto& [caption, code] : states)
        boxes.push_back(boundFilter(
            check("lstStatus" + QString::number(++index), caption),
            [code](Form& form, const Field&) {
                return FilterValue<bool>::shown(reportOptions<Options>(form).states.contains(code));
            },
            [code](Form& form, const Field& field) {
                QStringList& chosen = reportOptions<Options>(form).states;
                // Removing the code first keeps it in the list at most once, and also does the
                // whole work of unticking. With D and V chosen, unticking D leaves V, and ticking
                // it again gives V, D.
                chosen.removeAll(code);
                if (field.yes())
                    chosen.append(code);
            }));
    return Across{etiqueta("Estado actual"), Fields(boxes, 3)};
}

/// The lists that the form reads when it opens.
struct PurchaseLists {
    // Filled once by listsOf and then passed by const reference to the functions that build the
    // groups; what has to live on in an action is copied from it.
    Choices currencies, types, origins, warehouses, departments, sources;
};

// Currencies and warehouses carry a message for an empty table; types, origins, departments and
// sources pass an empty one there, and a message with room for the error if the query fails.
PurchaseLists listsOf(Session& session) {
    PurchaseLists lists{
        .currencies = listOf(session, "select cdescmoned, ccodmoneda from comoneda order by cdescmoned", std::nullopt,
                             {"No existen monedas definidas", Icon::Warning}),
        .types = listOf(session, "select trim(cdescripci), ctipoprove from cptipoprov", std::nullopt, {},
                        {"{error}", Icon::Stop, "Error"}),
        .origins =
            listOf(session, "select cdescmovim, corigmovim from georigmovi where ctipomovim = 'CP' order by corigmovim",
                   std::nullopt, {}, {"{error}", Icon::Stop, "Error"}),
        .warehouses = warehouseList(session, {.order = WarehouseList::Order::None,
                                              .withCode = true,
                                              .first = Choice{"Todos", everyEntry},
                                              .none = noWarehouses}),
        .departments = listOf(session, "select cdescdepto || ' ' || ccodigodep, ccodigodep from indeptosdp",
                              Choice{"Todos", everyEntry}, {}, {"{error}", Icon::Stop}),
        .sources = listOf(session, "select cdescfuent || ' ' || ccodigofue, ccodigofue from infuentesd", std::nullopt,
                          {}, {"{error}", Icon::Stop})};
    // The form takes the first currency as its starting one, and front() on an empty list is
    // undefined, so opening stops here. The message is empty because the currency query above has
    // already been given the one about missing currencies.
    refuseIf(lists.currencies.empty(), Message());
    // Added after the rows of the table, so it stands last, and the list has an entry even when
    // cptipoprov is empty.
    lists.types.push_back({"Todas las categorias", everySupplierType});
    return lists;
}

/// "Un proveedor", "Rango  proveedores", "Categoría proveedor" and the two codes.
Item suppliers(const PurchaseVariant& at, const Choices& types) {
    const Message unknown{"El proveedor no esta definido", Icon::Warning};
    // Each tick box follows its own enabled flag in the options, so which ways of choosing
    // suppliers exclude one another is settled by those flags and not by the layout here.
    return Group(
        "Proveedores",
        Down{Across{box(&Options::oneSupplier, "chkProveedor", "Un proveedor", at, &PurchaseRules::oneSupplierChanged)
                        .enabledIf(when(&Options::oneSupplierEnabled)),
                    box(&Options::supplierRange, "chkRangProved", "Rango  proveedores", at,
                        &PurchaseRules::supplierRangeChanged)
                        .enabledIf(when(&Options::supplierRangeEnabled)),
                    box(&Options::bySupplierType, "chkCategoria", "Categoría proveedor", at,
                        &PurchaseRules::supplierTypeChanged)
                        .enabledIf(when(&Options::supplierTypeBoxEnabled)),
                    filter(&Options::supplierType, pick("cmbcategorias", {}, types))
                        .enabledIf(when(&Options::supplierTypesEnabled))},
             Across{codeBox(&Options::supplier, &Options::supplierName, "ccodprovee", "ccompania", 4, supplierLookup,
                            "cpprovedor", "ccompania", unknown, when(&Options::firstSupplierEnabled)),
                    etiqueta("hasta"),
                    codeBox(&Options::lastSupplier, &Options::lastSupplierName, "txtccodprovee", "txtccompania", 4,
                            supplierLookup, "cpprovedor", "ccompania", unknown, when(&Options::lastSupplierEnabled))}});
}

// All five rows go through dateFilter, so a balance rebuild disables the whole group at once.
Item dates() {
    return Group(
        "Fechas",
        Down{dateFilter(&Options::documentDate, "chkfechadocum", "Fecha del documento", "dfechdocum1", "dfechdocum2"),
             dateFilter(&Options::startDate, "chkfechaInicio", "Fecha de inicio", "dfechainic1", "dfechainic2"),
             dateFilter(&Options::cancelDate, "chkFechaCance", "Fecha de cancelación", "dfechafina1", "dfechafina2"),
             dateFilter(&Options::nextPayment, "chkProxpago", "Fecha próximo pago", "dfechapago1", "dfechapago2"),
             dateFilter(&Options::lastPayment, "chkFechaUlt", "Fecha de último pago", "dfechaulti1", "dfechaulti2")});
}

/// A document number box, padded on the right when left.
FieldSpec documentNumber(QString Options::*member, const QString& name) {
    return filter(
        member,
        entry(name).width(20).enabledIf(when(&Options::documentRange)).onLeave(changing<Options>([member](Options& o) {
            o.*member = PurchaseRules::documentNumberLeft(o.*member);
        })));
}

Item amounts(const PurchaseVariant& at) {
    return Group("Montos y documentos",
                 Down{amountFilter(&Options::total, "chkMonto", "Monto", "cmbOperaMonto", "nmontotota", at,
                                   &PurchaseRules::totalChanged),
                      amountFilter(&Options::balance, "chkSaldo", "Saldo", "cmbOperaSaldo", "nsaldodocu", at,
                                   &PurchaseRules::balanceChanged),
                      Across{box(&Options::documentRange, "chkDocumentos", "Rango  facturas", at,
                                 &PurchaseRules::documentRangeChanged),
                             documentNumber(&Options::firstDocument, "txtDocumentoIncial"), etiqueta("hasta"),
                             documentNumber(&Options::lastDocument, "txtDocumentoFinal")}});
}

/// The product of "¿Que contenga?", looked up when left, an empty code too.
void productLeft(Form& form) {
    Options& o = reportOptions<Options>(form);
    // Padding comes before the query because the code is compared whole with cnumproduc. Nothing
    // skips a blank box here, unlike in codeBox and centre, so leaving it empty also runs the
    // query.
    o.product = zeroPadded(o.product.trimmed(), 15);
    const std::optional<Row> found =
        form.session.db.orSay({"No se pudieron obtener los datos del producto", Icon::Warning})
            .row("select cnomproduc from inproducto where cnumproduc = :producto", {{"producto", o.product}});
    o.productName = found ? found->text("cnomproduc") : QString();
    if (!found) {
        o.product.clear();
        form.session.user.tell({"El producto seleccionado no existe", Icon::Warning});
    }
}

/// A cost centre open to invoicing, padded when left; an unknown one is told and emptied.
FieldSpec centre(QString Options::*member, const QString& name) {
    const auto check = [member](Form& form) {
        Options& o = reportOptions<Options>(form);
        // Blank is accepted and left unpadded, with no query and no message.
        if ((o.*member).trimmed().isEmpty())
            return;
        o.*member = zeroPadded((o.*member).trimmed(), 4);
        // Tests cmodiffact as well as the code, so a centre that exists but is not marked 'S' is
        // told as not defined.
        const bool known = form.session.db.exists(
            "select 1 from vr_modulos_ccostoxdepto where cmodiffact = 'S' and ccodcentro = :centro",
            {{"centro", o.*member}});
        if (!known) {
            o.*member = QString();
            form.session.user.tell({"El Centro de Costo no esta definido", Icon::Warning});
        }
    };
    return filter(member, entry(name)
                              .width(6)
                              .enabledIf(when(&Options::byCostCentre))
                              .onLeave(check)
                              .search(searchThenCheck(centreLookup, member, check)));
}

/// The search of a code and its name in a lookup, with no check after it.
Action pickInto(const Lookup& lookup, QString Options::*code, QString Options::*name) {
    // Takes code and name straight from the picked row, at the positions lookupOf gives its
    // columns, so no query is needed to find the name. The product box uses it too: there
    // productLeft belongs to leaving the box and is not part of the search.
    return [lookup, code, name](Form& form) {
        if (const std::optional<Row> picked = lookUp(form.workspace, lookup)) {
            Options& o = reportOptions<Options>(form);
            o.*code = picked->at(0).text();
            o.*name = picked->at(1).text();
            form.refresh();
        }
    };
}

const Lookup productLookup = lookupOf("Buscar producto", "inproducto", {"cnumproduc", "Código del producto"},
                                      {"cnomproduc", "Descripción del producto"});
const Lookup associateLookup =
    lookupOf("Buscar Cliente/Asociado", "asmaestras", {"cidasociad", "Código del Cliente/Asociado"},
             {"cnombreaso", "Nombre Cliente/Asociado"});
const Lookup familyLookup = lookupOf("Buscar Familia", "incateprod", {"ccateprodu", "Código de la Familia "},
                                     {"cdesccateg", "Descripción de la Familia"});

Item lines(const PurchaseVariant& at, const PurchaseLists& lists) {
    // The query on georigmovi may give no rows, and front() on an empty list is undefined, so an
    // empty text stands in for the first origin then.
    const QString firstOrigin = lists.origins.empty() ? QString() : lists.origins.front().value.text();
    const Condition withDepartments = when(&Options::departmentsAndSources);
    const ClientFields associate = clientFields(&Options::associate, &Options::associateName,
                                                {.name = "cnombreaso",
                                                 .nameWidth = 30,
                                                 .key = Qt::Key_F3,
                                                 .enabledIf = when(&Options::byAssociate),
                                                 .lookup = associateLookup});
    return Group(
        "Productos y líneas",
        Down{
            Across{filter(&Options::byOrigin, check("chkcorigmovim", "Origen del documento")
                                                  .onChange(changing<Options>([at, firstOrigin](Options& o) {
                                                      // This rule takes an argument, the first origin,
                                                      // which a Rule pointer cannot carry, so the action
                                                      // is written out instead of going through box(). The
                                                      // origin is copied, as the lists are gone when the
                                                      // box is ticked.
                                                      PurchaseRules(o, at).originChanged(firstOrigin);
                                                  }))),
                   filter(&Options::origin, pick("corigmovim", {}, lists.origins)).enabledIf(when(&Options::byOrigin))},
            Across{
                box(&Options::byAssociate, "chkcliente", "Un Cliente/asociado", at, &PurchaseRules::associateChanged),
                associate.code, associate.name},
            Across{box(&Options::containsProduct, "chkItem", "¿Que contenga?", at),
                   filter(&Options::product,
                          entry("cnumproduc")
                              .width(17)
                              .enabledIf(when(&Options::containsProduct))
                              .onLeave(productLeft)
                              .search(pickInto(productLookup, &Options::product, &Options::productName))),
                   filter(&Options::productName, entry("cdescprodu").width(28).readOnly())},
            Across{
                box(&Options::productRange, "chkProducto", "Rango  productos", at, &PurchaseRules::productRangeChanged),
                filter(&Options::firstProduct, entry("cnumproduc1").width(17).enabledIf(when(&Options::productRange))),
                etiqueta("hasta"),
                filter(&Options::lastProduct, entry("cnumproduc2").width(17).enabledIf(when(&Options::productRange)))},
            Across{box(&Options::byWarehouse, "Chkbodega", "Bodega", at, &PurchaseRules::warehouseChanged),
                   filter(&Options::warehouse, pick("ccodbodega", {}, lists.warehouses))
                       .enabledIf(when(&Options::byWarehouse))},
            filterIf(at.costCentres,
                     Across{box(&Options::byCostCentre, "chkinclCost", "Incluir Centro Costo", at,
                                &PurchaseRules::costCentreChanged)
                                .tip("Incluye el rango de centro de costo inicial y final en el informe"),
                            centre(&Options::firstCentre, "txt_ccostoInicio"), etiqueta("hasta"),
                            centre(&Options::lastCentre, "txt_ccostofinal")}),
            Across{box(&Options::byDepartments, "chkbuscdepfue", "Buscar por Fuentes y/o Departamentos", at,
                       &PurchaseRules::departmentsChanged)
                       .shownIf(withDepartments),
                   filterNamed(&Options::source, &Options::sourceName, pick("cmdccodigofue", "Fuentes:", lists.sources))
                       .shownIf(when(&Options::byDepartments)),
                   filterNamed(&Options::department, &Options::departmentName,
                               pick("cmdccodigodep", "Departamentos:", lists.departments)
                                   .onChange(changing<Options>([departments = lists.departments](Options& o) {
                                       // Keeps the position of the chosen department, counted from
                                       // 1, with 0 for a value not found in the list: the entry at
                                       // index 2 gives 3. The list is copied into the action
                                       // because the one passed in does not outlive the opening of
                                       // the form.
                                       o.departmentRow = 0;
                                       // There is no early exit, so of two entries with the same
                                       // code the later one gives the row.
                                       for (std::size_t row = 0; row < departments.size(); ++row)
                                           if (departments[row].value.text() == o.department)
                                               o.departmentRow = int(row) + 1;
                                   })))
                       .shownIf(when(&Options::byDepartments))},
            filter(&Options::familyName, entry("txtcdesccateg", "Nombre de la Familia o Categoría")
                                             .width(40)
                                             .readOnly()
                                             .search(pickInto(familyLookup, &Options::family, &Options::familyName)))
                .shownIf(withDepartments)});
}

// Three mechanisms are at work: filterIf leaves out what the installation's variant lacks, shownIf
// hides by the options as they stand, and enabledIf disables a box that stays in sight. The first
// is settled when the form is built; the other two follow the options while it is open.
Item kinds(const PurchaseVariant& at) {
    const Condition notRebuilt = when<Options>([](const Options& o) { return !o.rebuild; });
    const Condition withDepartments = when(&Options::departmentsAndSources);
    // Four boxes in the first column, so that the rows that the departments show find room in the second and the
    // form stays on the screen.
    return Group(
        "Tipo de reporte",
        Across{
            Fields{box(&Options::detailed, "chkDetallado", "Incluir items del documento", at,
                       &PurchaseRules::detailedChanged)
                       .enabledIf(notRebuilt),
                   box(&Options::costsAndPrices, "chkCostosPrecios", "Mostrar costos y precios", at,
                       &PurchaseRules::costsAndPricesChanged)
                       .enabledIf(when(&Options::costsEnabled)),
                   box(&Options::payments, "ChkPagos", "Emitir transacciones del documento", at,
                       &PurchaseRules::paymentsChanged)
                       .enabledIf(notRebuilt),
                   box(&Options::summarised, "chkResumido", "Resumido", at, &PurchaseRules::summarisedChanged)
                       .enabledIf(notRebuilt)},
            Fields{
                box(&Options::expenseType, "Chkinclgast", "Incluir tipo de Gasto", at,
                    &PurchaseRules::expenseTypeChanged)
                    .enabledIf(notRebuilt),
                filter(&Options::taxDocument, check_si_no("chkDocumento", "Documento tributario", qint64(1), qint64(0))
                                                  .alwaysEditable()
                                                  .unbound()
                                                  .onChange(ruled(at, &PurchaseRules::taxDocumentChanged)))
                    .enabledIf(notRebuilt),
                box(&Options::departmentsAndSources, "chkdepfuen", "Mostrar Fuentes y Departamentos", at,
                    &PurchaseRules::departmentsAndSourcesChanged)
                    .enabledIf(notRebuilt),
                box(&Options::productLines, "chkproductos", "Detallado", at, &PurchaseRules::productLinesChanged)
                    .shownIf(
                        when<Options>([](const Options& o) { return o.departmentsAndSources && o.productLinesShown; })),
                box(&Options::departmentSummary, "chkresu", "Resumen", at, &PurchaseRules::departmentSummaryChanged)
                    .shownIf(withDepartments),
                filterIf(at.supplierKind, Fields{box(&Options::supplierKind, "check_espe", "Tipo de Proveedor", at,
                                                     &PurchaseRules::supplierKindChanged),
                                                 filter(&Options::nationality,
                                                        pick("cmb_Nacionalidad", {},
                                                             {{"Todos", "T"}, {"Nacional", "N"}, {"Extranjero", "E"}}))
                                                     .enabledIf(when(&Options::nationalityEnabled))}),
                filterIf(at.specialFormat,
                         box(&Options::specialFormat, "chkFormatoEspecial", "Emitir formato especial", at)),
                box(&Options::mail, "chkEnvio", "Enviar por Correo Electrónico", at, &PurchaseRules::mailChanged)
                    .shownIf(when(&Options::mailShown)),
                filter(&Options::protocol, option("opgProtocolo", "Protocolo Correo", {{"MAPI", 1}, {"SMTP", 2}}))
                    .shownIf(when(&Options::protocolShown)),
                filter(&Options::lockAttachment,
                       check_si_no("chkbloquearch", "Bloquear archivo adjunto", qint64(1), qint64(0))
                           .alwaysEditable()
                           .unbound())
                    .shownIf(when(&Options::lockShown)),
                filter(&Options::paganet, check("chkformatolafise", "Formato Especial Sistema Paganet Banco Lafise")
                                              .tip("Formato Especial para el Sistema Paganet del Banco Lafise"))
                    .shownIf(when(&Options::paganetShown))}});
}

/// The date of the balances, and the spreadsheet toggle with its file.
Item output(const PurchaseVariant& at) {
    const Condition notRebuilt = when<Options>([](const Options& o) { return !o.rebuild; });
    // Gives the rule a function instead of a folder, so keptFolder is asked only if the rule calls
    // it. That function holds a reference to the form and is therefore made anew inside each
    // action, for use during that call.
    const auto folderOf = [](Form& form) { return [&form] { return keptFolder(form.session).orDefault(); }; };
    return Across{
        filter(&Options::rebuild, check("chkrecons", "Reconstrucción de Saldos").onChange([at, folderOf](Form& form) {
            PurchaseRules(reportOptions<Options>(form), at).rebuildChanged(folderOf(form));
        })),
        boundFilter(
            fecha("txtfecharecons").alwaysEditable().enabledIf(when(&Options::rebuild)),
            [](Form& form, const Field&) { return Value(reportOptions<Options>(form).rebuildDate); },
            [](Form& form, const Field& field) {
                if (!field.date().isValid())
                    form.session.user.tell("Fecha incorrecta");
                reportOptions<Options>(form).rebuildDate =
                    field.date().isValid() ? field.date() : form.session.workDate();
            }),
        boundFilter(
            check("chkExcel", "Excel").tip("Generar reporte a Excel").enabledIf(notRebuilt),
            [](Form& form, const Field&) { return FilterValue<bool>::shown(reportOptions<Options>(form).workbook); },
            [at, folderOf](Form& form, const Field& field) {
                Options& o = reportOptions<Options>(form);
                // The rule runs from the writer here and not from a change action, so the option
                // has to be set before workbookChanged works on the options.
                o.workbook = field.yes();
                PurchaseRules(o, at).workbookChanged(folderOf(form));
            }),
        filter(&Options::path, entry("txtArchivoExc", "Ruta y Nombre")
                                   .width(30)
                                   .tip("Ingrese la ruta y el nombre del archivo a generar en Excel")
                                   .search([](Form& form) {
                                       const QString chosen = form.session.devices->dialogs->chooseFolder(
                                           keptFolder(form.session).orDefault(), "Buscar un subdirectorio");
                                       // An empty answer means that no folder was chosen, and the
                                       // path already entered stays.
                                       if (!chosen.isEmpty()) {
                                           // Only the folder is asked for; the file name is fixed.
                                           // Choosing /datos gives /datos/SaldosExcel, without an
                                           // extension.
                                           reportOptions<Options>(form).path = QDir(chosen).filePath("SaldosExcel");
                                           form.refresh();
                                       }
                                   }))
            .shownIf(when(&Options::fileShown))};
}

/// "Ordenado por proveedor", "Ordenado por cliente", "Ordenado fecha del documento".
Item order() {
    // One option with three values, so two orders cannot hold at once. Enabling and showing follow
    // separate flags: the choice can be in sight and yet locked.
    return filter(&Options::order, option("optorden", {},
                                          {{"Ordenado por proveedor", 1},
                                           {"Ordenado por cliente", 2},
                                           {"Ordenado fecha del documento", 3}}))
        .enabledIf(when(&Options::orderEnabled))
        .shownIf(when(&Options::orderShown));
}

/// The run's outputs, a workbook written of the layout's columns where the run writes one.
std::vector<ScreenOutput> outputsOf(Session& session, const Options& options, bool cloud) {
    std::vector<ScreenOutput> outputs;
    // The loop takes its elements by non-const reference so that each report can be moved out; the
    // list returned by purchaseReport lives until the loop ends.
    for (PurchaseOutput& output : purchaseReport(session, options)) {
        ScreenOutput shown{.report = std::move(output.report), .refusesEmpty = output.refusesEmpty};
        // Without a workbook, write stays unset. With one, the path, lock and protocol are copied
        // now, so the workbook is written with the options of this run even if the screen changes
        // before then, and no reference to options is kept.
        if (output.workbook)
            shown.write = [cloud, path = options.path, locked = options.lockAttachment == 1,
                           protocol = options.protocol](Session& s, const Report& report) {
                // The layout of the report decides the way out: the mail layout is sent by the
                // chosen protocol, the three tax document sheets are saved, and the rest go to
                // deliverPurchaseWorkbook. A new tax layout has to be added to the list below, or
                // it is delivered as an ordinary workbook. The supplier goes along only if the
                // report has the taxOneSupplier value; otherwise nullopt is passed.
                if (report.layout == taxDocumentMail)
                    mailTaxDocuments(s, report.rows, protocol, locked);
                else if (QStringList{taxDocumentSheet, taxDocumentWithMinimum, taxDocumentTaxed}.contains(
                             report.layout))
                    saveTaxDocument(s, report.rows, locked, report.layout,
                                    report.values.has("taxOneSupplier")
                                        ? std::optional(report.values.text("taxOneSupplier"))
                                        : std::nullopt);
                else
                    deliverPurchaseWorkbook(s, report, cloud, path);
            };
        outputs.push_back(std::move(shown));
    }
    return outputs;
}

} // namespace

std::unique_ptr<Form> purchaseReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    // Comes first because it can refuse to open the form and because the starting currency is
    // taken from it.
    const PurchaseLists lists = listsOf(session);
    // The cloud answer is passed as a function, so workbookFolder is asked only if purchaseVariant
    // calls it. The lambda captures the session by reference and is meant for use during this
    // call.
    const PurchaseVariant at = purchaseVariant(session, [&] { return workbookFolder(session).cloud; });
    Options start{.currency = lists.currencies.front().value.text()};
    // Has to run before the screen is built: the screen copies start, so later changes to it would
    // not reach the form.
    PurchaseRules(start, at).open(session.workDate());
    ReportScreen<Options> screen{
        .name = "cpredocume",
        .caption = "Reporte de Compras",
        .options = start,
        .filters =
            Across{Down{Across{Fields{filter(&Options::currency, pick("ccodmoneda", "Moneda", lists.currencies))},
                               stateBoxes()},
                        suppliers(at, lists.types), dates(), amounts(at), output(at)},
                   Down{lines(at, lists), kinds(at), order()}},
        .outputs = [cloud = at.cloud](Session& session, const Options& options) {
            // Only the cloud flag of the variant is needed at run time, and it is copied, since
            // the variant itself is gone by then.
            return outputsOf(session, options, cloud);
        }};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
