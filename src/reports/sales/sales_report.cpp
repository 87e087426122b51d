/*
 * Builds a sales report by running one main query, or an installation's own routine in its place,
 * and then reworking the rows in memory. The filters and the statement are made first, because the
 * statement also supplies the layout, the title and whether invoice numbers lose their zeros, even
 * where a routine gives the rows. Installation checks then decide which steps change the row
 * table, and several of them rely on what an earlier step left there. Optional extras replace the
 * layout, the title or the rows themselves, the last one chosen winning. Totals are added at the
 * end as named values and side tables of the finished report.
 */
#include "reports/sales/sales_report.h"
#include "core/session.h"
#include "reports/sales/sales_quirks.h"

#include "base/texts.h"

#include "core/report_query.h"
#include "db/catalogue.h"
#include "db/dialect.h"
#include "registers/register_family.h"
#include "reports/sales/sales_statements.h"
#include <set>

namespace nivar {
namespace {

/// Installation whose rows stand once when they repeat.
NIVAR_QUIRK(distinctSalesRows, "K001");

/// The open payment lines of the normal invoices of the detail, of the forms that the payment choice names: one row
/// per line, both periods in one statement.
Table paymentsOf(Session& session, const SalesOptions& options, const Table& detail) {
    // Each key joins number and register, as the statement below does with its columns. The
    // detail's numbers have lost their leading zeros by now, so they are padded back to 15
    // characters: invoice 1234 of register 0002 becomes "000000000001234|0002". Without the
    // padding the key would not equal the stored number.
    QStringList invoices;
    for (const Row& row : detail)
        invoices += zeroPadded(row.text("cnumdocume"), 15) + "|" + row.text("ccodigocaj");
    // The detail has a row per invoice line, so an invoice of five lines gives its key five times.
    invoices.removeDuplicates();
    // Credit is told by the type of the document, cash and card by the form of the payment line.
    // Any other choice leaves the condition empty, so no form is singled out.
    Sql forms;
    if (options.payment == PaymentChoice::Cash)
        forms = "p.ccodformpa = '01'";
    else if (options.payment == PaymentChoice::Credit)
        forms = "d.ctipdocume = 'CR'";
    else if (options.payment == PaymentChoice::Card)
        forms = "p.ccodformpa in ('03', '04')";
    const RegisterFamily& shop = shopRegisters();
    // The function is run for the tables of each period, and the order by invoice number applies
    // to the joined result. The list of invoices must not be empty; the caller has already
    // returned when the report has no rows.
    return session.db.query(overBothPeriods(
        [&](const PeriodTables& in) {
            return "select d.cnumdocume, f.cdetacorto as cdetformpa, p.nmontoapli as nmonto, " +
                   dialect::dayMonthYear("d.dfechacrea") + " as dfechacrea from " + in(shop.payments) + " p join " +
                   in(shop.documents) +
                   " d on d.nconsdocum = p.nconsdocum join faformapag f on f.ccodformpa = p.ccodformpa" +
                   where(Sql("d.cnumdocume || '|' || d.ccodigocaj in (:facturas)", {{"facturas", invoices}}) &&
                         "p.cestadoact = 'N' and d.cstatdocum = 'N'" && forms);
        },
        "cnumdocume"));
}

/// Installations whose report by date shows the day without its time.
NIVAR_QUIRK(daysWithoutTime, "0008", "0232", "0064", "0025");
/// Installations whose voided invoices are listed with their amounts at zero when both states are asked for.
NIVAR_QUIRK(voidedAtZero, "0476", "0483");

/// The voided invoices' amounts at zero.
void zeroVoided(Table& rows, SalesType type) {
    // Rows by invoice carry sums, cost among them, while detail rows carry the prices, discounts
    // and taxes of a line beside the invoice's totals. The quantity is in neither list, so a
    // voided line still shows how many units it had. A column added to the report's amounts must
    // be added here too, or voided invoices will show it.
    const QStringList columns =
        type == SalesType::ByInvoice
            ? QStringList{"nmontoimpu", "nmontodesc", "nmontotota", "nmontocost", "nmontoexce", "nmontograb"}
            : QStringList{"nmontoimpu", "nmontotota", "nmontodesc",  "npreciouni", "ndescuento",
                          "nmtoimpues", "npreciotot", "nmontodesc1", "nmontoexce", "nmontograb"};
    for (qsizetype index = 0; index < rows.size(); ++index)
        if (rows[index].text("cstatdocum") == "A")
            for (const QString& column : columns)
                rows.set(index, column, Decimal());
}

/// `met_cuadro_pago`: the amounts applied by each payment form to the invoices of the report, both periods together.
Table paymentFormTotals(Session& session, const SalesFilters& filters) {
    const RegisterFamily& shop = shopRegisters();
    // The lines and products are only tested with "exists", not joined, because the filters may
    // speak of them. A join would repeat each payment once per matching line: an invoice of three
    // lines with one payment of 100 would add 300 to its form in place of 100.
    const Sql select = overBothPeriods([&](const PeriodTables& in) {
        return "select p.ccodformpa, f.cdetformpa, p.nmontoapli from " + in(shop.payments) + " p join " +
               in(shop.documents) +
               " d on d.nconsdocum = p.nconsdocum join faformapag f on f.ccodformpa = "
               "p.ccodformpa where exists (select 1 from " +
               in(shop.documentLines) +
               " l join inproducto i on i.cnumproduc = l.cnumproduc where l.nconsdocum = d.nconsdocum and " +
               (filters.condition(in) && filters.sent()) + ")";
    });
    // The sum stands outside the two periods, so that a form used in both gives one row with one
    // total.
    return session.db.orSay({"{error}", Icon::Stop})
        .query("select ccodformpa, max(cdetformpa) as cdetformpa, sum(nmontoapli) as nmontoapli from (" + select +
               ") s group by ccodformpa order by ccodformpa");
}

/// Only the invoices made from orders of special prizes, in the state that may still be invoiced or was.
Table ofSpecialPrizes(Session& session, const Table& rows) {
    // Rows without an order cannot come from one of special prizes, so they are left out of the
    // list and drop out at the end.
    QStringList orders;
    for (const Row& row : rows)
        if (!row.text("cnumpedido").isEmpty())
            orders += row.text("cnumpedido");
    // Without orders nothing can qualify, and the database is not asked with an empty list.
    if (orders.isEmpty())
        return rows.filtered([](const Row&) { return false; });
    // An order qualifies when it has a row in faforpacar, its state is P or F and its ctipodispo
    // is S. That last column does not exist in every database, so the caller checks for it before
    // calling.
    const QStringList prizes = session.db
                                   .query(Sql("select distinct p.cnumpedido from faforpacar f join faencapedi p on "
                                              "p.cnumpedido = f.cnumpedido where p.cnumpedido in (:pedidos) and "
                                              "p.cstatdocum in ('P', 'F') and p.ctipodispo = 'S' order by 1",
                                              {{"pedidos", orders}}))
                                   .texts("cnumpedido");
    return rows.filtered([&](const Row& row) { return prizes.contains(row.text("cnumpedido")); });
}

/// Installation whose report of register 0007 comes from the register's own routine.
NIVAR_QUIRK(registerSalesRoutine, "0114");
/// Installation whose report by invoice with its voids may come from its own routine.
NIVAR_QUIRK(invoiceSalesRoutine, "0121");

/// Whether the installation's routine gives the report by invoice with the voids in place of the statement.
bool fromInvoiceRoutine(Session& session, const SalesOptions& options) {
    // The routine's existence is asked last, after the cheaper tests on the options. Where it is
    // absent the report falls back to the ordinary statement.
    return session.fnc_eselcliente(invoiceSalesRoutine) && options.others == OtherMovements::Voids &&
           options.type == SalesType::ByInvoice &&
           session.catalogue.fnc_existeusp("Usp_cw_Sel_Facturacion_Reporte_Ventas");
}

// The arguments of the routine, which takes its dates, flags and most numbers as text or as 0 and
// 1 in its own formats.
Sql invoiceRoutine(Session& session, const SalesOptions& options) {
    // The fifth of March 2024 goes as "05/03/2024".
    const auto day = [](QDate date) { return date.toString("dd/MM/yyyy"); };
    const auto flag = [](bool on) { return on ? 1 : 0; };
    // Right-aligned in 18 characters: 1500.00 takes seven, so eleven blanks go before it.
    const auto amount = [](Decimal value) { return QString("%1").arg(value.toString(2), 18); };
    // A range counts only with both ends filled. With one end empty the flag goes as 0 and neither
    // number is sent.
    const bool numbers = options.numbers && !options.numbers->first.isEmpty() && !options.numbers->second.isEmpty();
    // Both ends must be above zero for the flag to be 1, so a range from 0 to 5000 counts as none.
    // The two amounts are sent even then, and it is the flag that tells them apart from a real
    // range.
    const bool amounts = options.amounts && options.amounts->first > Decimal() && options.amounts->second > Decimal();
    const QString none, all = "Todos";
    // Arguments are matched by name, so the spelling of each key matters and not its place. The
    // states and the payment choice travel as the numbers of their enumerators: reordering either
    // enum would change what the routine is asked without any error here.
    return dialect::callNamed("usp_cw_sel_facturacion_reporte_ventas",
                              {{"basdeDatos", session.values().pbasedato.trimmed()},
                               {"vlcc_dfechainic", day(options.from)},
                               {"vlcc_dfechafina", day(options.to)},
                               {"vlcc_cnombrecli", options.clientText},
                               {"vlcc_cestadoact", QString::number(int(options.states))},
                               {"chkdocume", flag(numbers)},
                               {"cformapag", QString::number(int(options.payment))},
                               {"vlcc_cnumdocume1", numbers ? QuitaCero(options.numbers->first) : none},
                               {"vlcc_cnumdocume2", numbers ? QuitaCero(options.numbers->second) : none},
                               {"chkcaja", flag(options.register_.has_value())},
                               {"vlcc_ccodigocaj", options.register_ ? options.register_->code : none},
                               {"chkmontos", flag(amounts)},
                               {"vlcn_nmtos1", amount(options.amounts ? options.amounts->first : Decimal())},
                               {"vlcn_nmtos2", amount(options.amounts ? options.amounts->second : Decimal())},
                               {"vlcc_ccodmoneda", options.invoiceCurrency.code},
                               {"vlcc_fechacambio", day(options.currency.day)},
                               {"vlcc_cdescmoneda", "Todas las Monedas"},
                               {"vlcc_ccodmonedareporte", "001"},
                               {"ntipo", "1"},
                               {"vlcc_cdescmonedareporte", "Colones"},
                               {"vlcc_cnombrecaj", options.register_ ? options.register_->name.trimmed() : none},
                               {"chkproducto", 0},
                               {"chktipoproduc", 0},
                               {"chkventasenvi", 0},
                               {"vlcc_cnumproduc", none},
                               {"vlcc_cdescprodu", none},
                               {"vlcc_ccodtipoproduc", none},
                               {"vlcc_cinstasoc", none},
                               {"vlcc_cdepartame", none},
                               {"vlcc_ccodtiplista", none},
                               {"vlcc_cidasociad", none},
                               {"vlcc_ccodbodega", options.warehouse.code},
                               {"vlcc_cdescbodega", session.settings.text("receipts/store_name")},
                               {"vlcc_cdesctipoproduc", all},
                               {"vlcc_cnombinsti", all},
                               {"vlcc_cdescdepartame", all},
                               {"vlcc_cnomtiplista", all},
                               {"vlcc_valorventasenvi", "1"},
                               {"vlcc_otrosmov", "1"},
                               {"lnresp", "1"},
                               {"vlcc_tiporeporte", "2"},
                               {"lnresp1", "0"},
                               {"opggrupo", "1"},
                               {"chkcusodescho", "False"}});
}

/// Installation whose detail lists each invoice's charges as lines.
NIVAR_QUIRK(chargesAsLines, "0101");

/// Whether the register's routine gives the report in place of the statement.
bool fromRegisterRoutine(Session& session, const SalesOptions& options) {
    // Each test must hold: the installation, register 0007, normal invoices only, and a report by
    // invoice or by client. Anything else, such as the same register with voids included, takes
    // the statement.
    return session.fnc_eselcliente(registerSalesRoutine) && options.register_ && options.register_->code == "0007" &&
           options.states == InvoiceStates::Normal &&
           (options.type == SalesType::ByInvoice || options.type == SalesType::ByClient);
}

// Arguments are matched by position here, so their order is part of the contract. The type goes as
// its enumerator's number, which ties the order of SalesType to the routine. The caller must have
// checked that a register is chosen, since it is read without a test.
Sql registerRoutine(const SalesOptions& options) {
    const auto day = [](QDate date) { return date.toString("dd/MM/yyyy"); };
    return dialect::call("usp_sel_ventasporcaja_filter",
                         {day(options.from), day(options.to), options.currency.code, day(options.currency.day),
                          QString::number(int(options.type)), options.register_->code});
}

/// Each invoice's charges as lines of its own, from the invoices' routine: one statement for every invoice.
void addCharges(Session& session, Table& rows) {
    // Grows into a list such as "(:numero, :caja), (:numero, :caja)", one pair per invoice, each
    // fragment bringing its own values.
    Sql invoices;
    QStringList seen;
    for (const Row& row : rows) {
        // The register is part of the key, as an invoice is told by its number together with its
        // register. The detail repeats both on every line; sending a pair twice would fetch, and
        // then add, its charges twice.
        const QString key = row.text("cnumdocume") + "|" + row.text("ccodigocaj");
        if (seen.contains(key))
            continue;
        seen += key;
        invoices += Sql(invoices.isEmpty() ? "(:numero, :caja)" : ", (:numero, :caja)",
                        {{"numero", row.text("cnumdocume")}, {"caja", row.text("ccodigocaj")}});
    }
    // A "values" list with no pairs is not valid SQL.
    if (invoices.isEmpty())
        return;
    // The lateral join runs the routine once per pair, and an invoice for which it returns nothing
    // drops out. The pair is selected back beside each charge so that the charge can be matched to
    // its invoice.
    const Table charges =
        session.db
            .orSay({"{error}\nSe produjo una inconsistencia consultando los cargos de las facturas.", Icon::Stop,
                    "cmdimprimir.click"})
            .query("select x.numero, x.caja, c.nhaycargos, c.nmontocarg, c.cdescripci from (values " + invoices +
                   ") as x(numero, caja) cross join lateral usp_raziz_sel_consultacargosfactura_reportventas_filter("
                   "x.numero, x.caja) c order by x.numero, x.caja");
    for (const Row& charge : charges) {
        // The routine may answer with a row that only says there are no charges.
        if (charge.number("nhaycargos") <= Decimal())
            continue;
        // Number and register come back as they were sent from these same rows, so a row is found.
        // Charge lines go to the end of the table, so the search meets an original line of the
        // invoice first.
        const auto invoice = std::ranges::find_if(rows, [&](const Row& row) {
            return row.text("cnumdocume") == charge.text("numero") && row.text("ccodigocaj") == charge.text("caja");
        });
        // A copy, so that the invoice's own line stays as it was. It keeps the client, the date
        // and the invoice's total and tax, which every detail row repeats; what belongs to the
        // product line is cleared below.
        Row line = *invoice;
        for (const char* zero : {"nmontodesc", "ncantidad", "ndescuento", "nmtoimpues", "nmontodesc1", "nmontoexce",
                                 "nmontograb", "ncantdevol"})
            line.set(zero, Decimal());
        for (const char* empty : {"cnumoperac", "cnombcorto", "cnumproduc", "cdescdesch", "cmodelodes", "cseriesdes",
                                  "cdanosdess", "cgarantias", "cdescprodu"})
            line.set(empty, "");
        // A charge of 500 shows 500 both as unit price and as line total, while its quantity stays
        // at zero.
        line.set("npreciouni", charge.number("nmontocarg"));
        line.set("npreciotot", charge.number("nmontocarg"));
        line.set("cnomproduc", charge.text("cdescripci"));
        rows.append(line);
    }
    rows = rows.sorted({"cnumdocume"});
}

/// Each invoice's purchase orders, from the installation's routine: one statement for every invoice.
void addPurchaseOrders(Session& session, Table& rows) {
    // The caller has made sure there are rows, so the list holds at least one pair. Numbers are
    // padded again because the zeros were removed from the rows earlier.
    Sql invoices;
    for (const Row& row : rows)
        invoices += Sql(invoices.isEmpty() ? "(:numero, :caja)" : ", (:numero, :caja)",
                        {{"numero", zeroPadded(row.text("cnumdocume"), 15)}, {"caja", row.text("ccodigocaj")}});
    const Table orders =
        session.db.query("select x.numero, x.caja, o.orden from (values " + invoices +
                         ") as x(numero, caja) cross join lateral usp_sel_fact_consultapoxfacturas_filter(x.numero, "
                         "x.caja) o");
    // The pairs come back padded, so the row's number must be padded the same way to match: a bare
    // 1234 would never equal 000000000001234. The first match is taken, and an invoice without one
    // gets an empty text.
    rows.compute("ordenespo", [&](const Row& row) {
        const QString number = zeroPadded(row.text("cnumdocume"), 15);
        for (const Row& order : orders)
            if (order.text("numero") == number && order.text("caja") == row.text("ccodigocaj"))
                return Value(order.text("orden").trimmed());
        return Value(QString());
    });
}

/// The amounts of an invoice's row in the report by seller.
const char* const invoiceAmounts[] = {"nmontoimpu", "nmontodesc", "nmontotota",
                                      "nmontocost", "nmontoexce", "nmontograb"};

/// The report by seller's totals: each seller's invoices, each once, and each payment form's applied amounts, as the
/// layouts read them (`vendedor1` to `vendedor30`, `vlcn_ntotefec` and the others) and as side tables.
void addSellerTotals(Report& report) {
    Table& rows = report.rows;
    // Three codes get fixed names; the others keep the name that the query joined. The code itself
    // is unchanged, and the sums below go by it.
    rows.compute("cdetformpa", [](const Row& row) {
        const QString form = row.text("ccodformpa");
        return Value(form == "01"   ? "Contado"
                     : form == "99" ? "Crédito"
                     : form == "98" ? "Ahorro"
                                    : row.text("cdetformpa"));
    });
    // The maps keep their keys sorted, so sellers and forms come out in the order of their codes
    // and not of their amounts.
    std::map<QString, Decimal> sellers;
    std::set<std::pair<QString, QString>> counted;
    std::map<QString, Decimal> forms;
    std::set<QString> shown;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        // An invoice of 100 paid 60 in form 01 and 40 in form 99 has two rows, both with a total
        // of 100. Its seller gets 100 once, the forms get 60 and 40, and the second row's invoice
        // amounts become zero. The piece is part of the key, so a return of the same invoice is
        // counted beside the sale and not taken for a repeat.
        const Row& row = rows[index];
        // An invoice paid in two forms stands in two rows; its seller counts it once, each form its own part.
        const QString invoice = row.text("nconsdocum") + "|" + row.text("npieza");
        // This must read the total before the zeroing further down, which changes the same row.
        if (counted.insert({row.text("ccodvendor"), invoice}).second)
            sellers[row.text("ccodvendor")] += row.number("nmontotota");
        forms[row.text("ccodformpa")] += row.number("nmontoapli");
        // The invoice's amounts stand on its first row only, so that the totals of the period, of each register and
        // of the workbook count it once; its other rows carry their forms' applied amounts.
        if (!shown.insert(invoice).second)
            for (const char* column : invoiceAmounts)
                rows.set(index, column, Decimal());
    }
    Table bySeller({"ccodvendor", "nmontotota"});
    Decimal all;
    // Counts every seller, while only the first 30 get numbered values. With 32 sellers the last
    // two are still in the side table and in the overall total.
    int position = 0;
    for (const auto& [seller, total] : sellers) {
        bySeller.add({seller, total});
        all += total;
        if (++position <= 30) {
            report.values.set("vendedor" + QString::number(position), seller);
            report.values.set("totvendedor" + QString::number(position), total);
        }
    }
    // Fills the places left over, so that each of the 30 names exists: with two sellers, places 3
    // to 30 get an empty code and a zero. With 30 or more the loop does nothing.
    for (; position < 30; ++position) {
        report.values.set("vendedor" + QString::number(position + 1), "");
        report.values.set("totvendedor" + QString::number(position + 1), Decimal());
    }
    report.values.set("totalvendedor", all);
    Table byForm({"ccodformpa", "nmontotota"});
    for (const auto& [form, total] : forms)
        byForm.add({form, total});
    // The code is looked for first because operator[] on the map would insert a missing one.
    const auto formTotal = [&](const char* form) { return forms.contains(form) ? forms[form] : Decimal(); };
    report.values.set("vlcn_ntotefec", formTotal("01"));
    report.values.set("vlcn_ntotcred", formTotal("99"));
    report.values.set("vlcn_totahorr", formTotal("98"));
    report.values.set("vlcn_tottarje", Decimal());
    // The words depend on a total above zero, so a form whose returns equal or exceed its sales
    // shows none.
    report.values.set("vlcc_contado", formTotal("01") > Decimal() ? "CONTADO" : "");
    report.values.set("vlcc_credito", formTotal("99") > Decimal() ? "CRÉDITO" : "");
    report.values.set("vlcc_ahorro", formTotal("98") > Decimal() ? "AHORRO" : "");
    report.tables["total_Vendedor"] = bySeller;
    report.tables["curforpag"] = byForm;
}

} // namespace

// Runs the steps in a fixed order: fetch, reduce and correct the rows, return if none are left,
// then apply the extras that change the layout, and finally add totals to the finished report.
Report salesReport(Session& session, const SalesOptions& options) {
    const SalesFilters filters(session, options);
    const SalesStatement statement = salesStatement(session, filters);
    // Shared by each way out of the function, so that an empty report or one from a routine
    // carries the same heading values as a full one. The heading is the title, the text of the
    // filters and, by register, the words on grouping.
    const auto reportOf = [&](Table rows, const QString& layout, const QString& title) {
        const QString heading =
            title + filters.caption() + (options.grouping == SalesGrouping::ByRegister ? "Agrupado por cajas. " : "");
        return Report{.layout = layout,
                      .rows = std::move(rows),
                      .values = Row({{"vlcc_detfiltro", heading},
                                     {"vlcc_initit", title},
                                     {"lbresumen", options.summarised},
                                     {"vlcl_muestrinfo", options.shippingDetails},
                                     {"vpbl_nomuestra", options.extraData}}),
                      .filter = heading};
    };
    if (fromInvoiceRoutine(session, options)) {
        // The routine's rows are the report as they come: printed or written at once.
        return reportOf(session.db.orSay({"Se produjo una inconsistencia al ejecutar consulta.", Icon::Stop})
                            .query(invoiceRoutine(session, options)),
                        statement.layout, statement.title);
    }
    // Whichever source is used, the rows go through the same steps below, so the register's
    // routine must name its columns as the statement does.
    Table rows = session.db.orSay({"Se produjo una inconsistencia al ejecutar consulta.", Icon::Stop})
                     .query(fromRegisterRoutine(session, options) ? registerRoutine(options) : statement.select);
    if (session.fnc_eselcliente(distinctSalesRows))
        rows = rows.distinct();
    if (session.fnc_eselcliente(registerSalesRoutine) && options.type == SalesType::ByClient &&
        options.grouping == SalesGrouping::None) {
        // The client report stands without payment forms, each row once; its rows are one per invoice and piece
        // already, so the re-selection loses none.
        rows.compute("ccodformpa", [](const Row&) { return Value("  "); });
        rows = rows.distinct();
    }
    // Runs before the charges are added, since those lines copy a row of their invoice and take
    // its totals as they stand.
    if (session.fnc_eselcliente(voidedAtZero) && options.states == InvoiceStates::Both &&
        (options.type == SalesType::ByInvoice || options.type == SalesType::InvoiceDetail))
        zeroVoided(rows, options.type);
    if (options.type == SalesType::ByDate && session.fnc_eselcliente(daysWithoutTime))
        rows.compute("dfechacrea", [](const Row& row) { return Value(row.date("dfechacrea")); });
    // From here on the numbers have no leading zeros. The steps that compare them with stored
    // numbers, paymentsOf and addPurchaseOrders, pad them again; addCharges sends and matches them
    // as they are.
    if (statement.plainNumbers)
        rows.compute("cnumdocume", [](const Row& row) { return Value(QuitaCero(row.text("cnumdocume"))); });
    if (options.type == SalesType::InvoiceDetail && session.fnc_eselcliente(chargesAsLines))
        addCharges(session, rows);
    // The query behind this names ctipodispo, so a database without that column skips the filter.
    if (options.specialPrizes && options.type == SalesType::ByInvoice &&
        session.catalogue.fnc_existecampotabla("faencapedi", "ctipodispo"))
        rows = ofSpecialPrizes(session, rows);
    // The extras below build lists from the rows and cannot work with none. An empty report
    // therefore has the statement's own layout and title, with no seller totals or side tables.
    if (rows.empty())
        return reportOf(std::move(rows), statement.layout, statement.title);
    // Start as the statement's and may be replaced below, the later choice winning. A detail
    // report with both payment options ticked, where the installation has both, ends with
    // farevenpag and not farevenfa6, though it keeps the title set for the latter.
    QString layout = statement.layout;
    QString title = statement.title;
    if (options.orderNumbers && session.fnc_eselcliente(purchaseOrderOfInvoice) &&
        (options.type == SalesType::ByInvoice || options.type == SalesType::ByClient) &&
        session.catalogue.fnc_existeusp("Usp_Sel_Fact_ConsultaPOxFacturas_Filter")) {
        addPurchaseOrders(session, rows);
        layout = "farevefaor";
    }
    // Kept until the report exists, because the totals go into its values.
    Table forms;
    if (options.paymentFormTable && session.fnc_eselcliente(paymentFormTable)) {
        title = "Ventas Totales por Factura ";
        forms = paymentFormTotals(session, filters);
        layout = "farevenfa6";
    }
    if (options.paymentDetail && options.type == SalesType::InvoiceDetail &&
        session.fnc_eselcliente(paymentsOfDetail)) {
        // The payment lines take the place of the detail rows, which serve only to name the
        // invoices. It must come after the steps that work on detail lines.
        rows = paymentsOf(session, options, rows);
        layout = "farevenpag";
    }
    Report report = reportOf(rows, layout, title);
    // Works on the finished report, as it changes its rows as well as its values and tables.
    if (options.type == SalesType::BySeller)
        addSellerTotals(report);
    // Asks for the layout and not the option, so nothing is added when another layout has replaced
    // this one. It follows the seller totals because it sets some of the same names, and here its
    // figures must stand.
    if (layout == "farevenfa6") {
        const auto applied = [&](const QStringList& codes) {
            return forms.filtered([&](const Row& row) { return codes.contains(row.text("ccodformpa")); })
                .sum("nmontoapli");
        };
        report.values.set("vlcn_ntotefec", applied({"01"}));
        report.values.set("vlcn_ntotcred", applied({"99"}));
        report.values.set("vlcn_totahorr", applied({"98"}));
        // Card takes two codes together: 200 in 03 and 50 in 04 give 250.
        report.values.set("vlcn_tottarje", applied({"03", "04"}));
        report.tables["curforpag"] = forms;
    }
    return report;
}

} // namespace nivar
