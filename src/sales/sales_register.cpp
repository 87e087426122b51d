/*
 * Loads the settings of one sales register into a single SalesRegister. loadSalesRegister reads
 * the register's row, the invoicing parameters, the settings per currency, the inventory
 * parameters and the user's row, in that order, and then asks the catalogue which optional
 * features the database can carry. Rows that a sale cannot do without go through required, which
 * stops the load with a message; the user's row may be missing. Many flags need both an
 * installation quirk and a database setting.
 */
#include "sales/sales_register.h"
#include "core/session.h"
#include "registers/register_quirks.h"
#include "sales/sales_quirks.h"

#include "core/errors.h"

namespace nivar {
namespace {

// Not enough by itself: probeDatabase also wants the column in the live and the history table.
NIVAR_QUIRK(showsBreakdown, "0139");
NIVAR_QUIRK(customerDecidesPriceList, "0209");
/// Installations whose invoice lines keep a product's observation, where both line tables have the column.
NIVAR_QUIRK(keepsProductObservations, "0263");
// Tested with startsAs, unlike the other quirks here, which go through fnc_eselcliente.
NIVAR_QUIRK(accountsByWarehouse, "0446");
NIVAR_QUIRK(showsStoredCredit, "0134");
// Elsewhere chargeSettings reads nothing and gives its defaults.
NIVAR_QUIRK(chargesLoans, "0027");
/// Installations whose principal register (`cconsolidp`) lowers the stock in transit by what an invoiced order
/// delivers.
NIVAR_QUIRK(consolidates, "E002");

/// A failed read and a missing row say the same.
Row required(Session& session, const Sql& select, const Message& missing) {
    const std::optional<Row> row = session.db.orSay(missing).row(select);
    refuseIf(!row, missing);
    return *row;
}

// Either case is accepted, so "g" and "G" both number by company. Any other text, the empty one
// included, means no numbering mode.
InvoiceNumbering numberingOf(const QString& cconsgener) {
    static const QMap<QString, InvoiceNumbering> modes{
        {"G", InvoiceNumbering::Company}, {"C", InvoiceNumbering::Register}, {"B", InvoiceNumbering::Warehouse}};
    return modes.value(cconsgener.toUpper(), InvoiceNumbering::None);
}

void takeRegisterFlags(Session& session, SalesRegister& till, const Row& row) {
    till.cnombrecaj = row.text("cnombrecaj").trimmed();
    till.autoguardar = row.yes("cautosave");
    till.prp_cguardcant = row.yes("cguardcant");
    till.descuentogeneral = row.yes("cdescgener");
    // A general discount rules out discounts by line. This reads the flag set just above, so the
    // two must stay in this order.
    till.cpermidesc = row.yes("cpermidesc") && !till.descuentogeneral;
    till.cusuariosupervisor = row.text("cusuasuper").trimmed();
    till.prpresume = row.yes("cresumeasi");
    till.impuestos = row.yes("cimpuestos");
    till.cusodesch = row.yes("cusodescho");
    till.csinexiste = row.yes("csinexiste");
    till.chabitgrid = session.fnc_eselcliente(typesQuantitiesInGrid) && row.yes("chabitgrid");
    // Kept in the session's values and not in the till, so loading another register replaces it
    // for the whole session.
    session.values().vplc_solobarra = session.fnc_eselcliente(readsCustomerBarCodes) && row.yes("csolobarra");
}

void takeInvoicingParameters(Session& session, SalesRegister& till, const Row& row, const Row& registerRow) {
    // The entry type comes from the register's own row when cmantipoas is on, and from the general
    // parameters otherwise. An empty one is refused and does not fall back on the other row.
    till.ctipasient = (row.yes("cmantipoas") ? registerRow : row).text("ctipasifac");
    refuseIf(till.ctipasient.isEmpty(), "No está definido el tipo de asiento de facturación");
    till.ccodmovinv = row.text("cmoviventa");
    refuseIf(till.ccodmovinv.isEmpty(), "No está definido el tipo de movimiento de productos para facturación");

    till.cvalidispo = row.yes("cvalidispo");
    till.comitedisp = row.yes("comitedisp");
    till.cmostdispo = row.yes("cmostdispo");
    till.prp_cmodinumfa = row.yes("cmodinumfa");
    till.cenvfactur = row.yes("cenvfactur");
    till.crefinannd = row.yes("crefinannd");
    till.prp_boleta = row.yes("csolboleta");
    till.prp_pidetipope = row.yes("cpidetipop");
    till.prp_ccreasolic = row.yes("ccreasolic");
    till.prp_validadescuento = row.yes("capldesaso");
    till.cvaldcarne = row.yes("cvaldcarne");
    till.vpbc_cutisuperv = row.yes("cutisuperv");
    // The column is read only for the installations of the quirk, since the test before it ends
    // the expression.
    till.prp_esprincipal = session.fnc_eselcliente(consolidates) && row.yes("cconsolidp");
}

InvoiceChargeSettings chargeSettings(Session& session) {
    // Comes before the query because the query names the column, and would fail on a table that
    // lacks it.
    if (!session.fnc_eselcliente(chargesLoans) || !session.catalogue.fnc_existecampotabla("faparametr", "ccobcarcxc"))
        return {};
    const Row row = required(session, "select ccobcarcxc, cctacarcxc, nmtorefcar, ccobracarg from faparametr",
                             "No fue posible cargar los parametros de cargos de facturación");
    // Charging also needs the stored procedure that calculates it; without it the flag is off even
    // if the parameter says yes. The values are given by position, so their order must follow the
    // fields of InvoiceChargeSettings.
    return {row.yes("ccobcarcxc") && session.catalogue.fnc_existeusp("USP_Sel_Raziz_CalcuCargosFact_Filter"),
            row.yes("ccobracarg"), row.text("cctacarcxc"), row.number("nmtorefcar")};
}

void probeDatabase(Session& session, SalesRegister& till) {
    Catalogue& catalogue = session.catalogue;
    // One table with the column is not enough: a feature whose data only the live or only the
    // history table could hold stays off.
    const auto bothHave = [&](const char* live, const char* history, const char* column) {
        return catalogue.fnc_existecampotabla(live, column) && catalogue.fnc_existecampotabla(history, column);
    };
    till.prp_desgloce = session.fnc_eselcliente(showsBreakdown) && bothHave("fadocument", "fahdocumen", "cdesglofac");
    till.prp_observacionproducto =
        session.fnc_eselcliente(keepsProductObservations) && bothHave("fadetadocu", "fahdetadoc", "cobserprod");
    till.prp_clisprecon = session.fnc_eselcliente(customerDecidesPriceList) &&
                          catalogue.fnc_existeusp("Usp_SEL_Fact_ListadoPrecios_Filter");
    till.prp_cuentasinv = session.startsAs(accountsByWarehouse) &&
                          catalogue.fnc_existecampostabla("inbodegas", {"cuticuenbo", "ccueutipro", "ccuecospro",
                                                                        "ccueimppro", "ccuedevpro", "ccuedespro",
                                                                        "ccuegaspro", "ccueingpro", "ccuedeppro"});
}

} // namespace

// Gives a complete till or none, as a missing required row ends the load. The register's row is
// read first because the invoicing parameters may take the entry type from it.
SalesRegister loadSalesRegister(Session& session, const QString& ccodigocaj) {
    SalesRegister till{.ccodigocaj = ccodigocaj};
    const Sql ofRegister = where(equal({{"ccodigocaj", ccodigocaj}}));

    const Row registerRow =
        required(session, "select * from facajas" + ofRegister, "No están definidos los parámetros de cajas");
    takeRegisterFlags(session, till, registerRow);
    const Row invoicing =
        required(session, "select * from faparametr", "No fue posible cargar los parametros de facturación");
    takeInvoicingParameters(session, till, invoicing, registerRow);
    Values parameters;
    // These columns may be absent. The row was read with an asterisk, so a missing one is skipped
    // here instead of failing the query.
    for (const char* column : {"ccuentclie", "cmaxiprodu", "nporcentaj"}) {
        if (invoicing.has(column))
            parameters.push_back({column, invoicing[column]});
    }
    till.parameters = Row(parameters);

    const Message noSettings("No fue posible cargar los parametros de las cajas");
    const Table currencies = session.db.orSay(noSettings)
                                 .query("select ccodmoneda, cconsgener, cutibascul, ccuentacon from faparacaja" +
                                        ofRegister + " order by ccodmoneda");
    // A register with no currency gives the same message as a failed read. Taking the first row
    // below needs at least one.
    refuseIf(currencies.empty(), noSettings);
    for (const Row& currency : currencies)
        till.cashAccounts.insert(currency.text("ccodmoneda"), currency.text("ccuentacon").trimmed());
    // Cash accounts are kept per currency, but numbering and the scale flag come from one row: the
    // first by currency code. With rows for "A" and "B", those of "A" count, and the query's order
    // keeps that choice stable.
    const Row& settings = currencies.front();
    till.usaglobal = numberingOf(settings.text("cconsgener"));
    till.cutibascul = settings.yes("cutibascul");

    const Row inventory = required(session, "select cdecimales, credoprecu, cvalminimo from inparametr",
                                   "No fue posible cargar los parametros de inventarios");
    till.credondeo = inventory.text("cdecimales");
    till.bredondeapreciounitario = inventory.yes("credoprecu");
    till.cvalminimo = inventory.yes("cvalminimo");

    // A user without a row keeps the defaults of SalesRegister. These two flags are on unless the
    // column says "N", so a blank value counts as yes.
    if (const auto cashier = session.db.find("geadminusu", {{"ccodigousu", session.vpbc_codusuario}})) {
        till.cversaldos = cashier->text("cversaldos") != "N";
        till.prp_cautingcar = cashier->text("cautingcar") != "N";
    }
    till.prp_lmostdispo = session.fnc_eselcliente(showsStoredCredit);
    till.charges = chargeSettings(session);
    probeDatabase(session, till);
    return till;
}

} // namespace nivar
