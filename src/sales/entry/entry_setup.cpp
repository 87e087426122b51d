/*
 * Reads what the invoicing form needs before its first invoice, then occupies the register.
 * startInvoicing calls the loaders in a fixed order: missing currencies or a missing print format
 * stop the start-up before the register is taken, while price lists, units and uses that fail to
 * load only give a message and stay empty. Sellers and contract types are read once the register
 * is claimed. The loaders keep nothing between calls; startInvoicing gathers their results in one
 * EntryStart, which also owns the claim.
 */
#include "sales/entry/entry_setup.h"
#include "sales/sales_quirks.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "sales/entry/invoice_extras.h"

namespace nivar {
namespace {

WarehouseChoices choicesOf(const Table& rows) {
    WarehouseChoices choices;
    for (const Row& row : rows)
        choices.push_back({row.text("cdesbodega"), row.text("ccodbodega"), row.text("ccuentacon")});
    return choices;
}

// A failed read counts as no: the error that attempt hands back is dropped and the answer stays
// false, so the lists simply lack "NO APLICA".
bool sellsWithoutWarehouse(Session& session, const QString& ccodigocaj) {
    bool yes = false;
    session.db.attempt([&] {
        yes = session.db.value("select csinexiste from facajas where ccodigocaj = :caja", {{"caja", ccodigocaj}}).yes();
    });
    return yes;
}

// The inner join leaves just the warehouses linked to the register in fabodexcaj. A register
// without links gives an empty table, not a refusal.
Table registerWarehouses(Session& session, const QString& ccodigocaj) {
    return session.db.query("select b.cdesbodega, b.ccodbodega, b.ccuentacon from inbodegas b "
                            "join fabodexcaj x on x.ccodbodega = b.ccodbodega where x.ccodigocaj = :caja "
                            "order by b.ccodbodega",
                            {{"caja", ccodigocaj}});
}

// When the query fails, the user sees the error with the caller's text below it, and the caller
// gets an empty table. The start-up goes on, so users of these lists must cope with an empty one.
Table optionalList(Session& session, const Sql& select, const Message& failure) {
    Table rows;
    if (const auto error = session.db.attempt([&] { rows = session.db.query(select); }))
        session.user.tell({toldFailure(session, *error) + '\n' + failure.text, Icon::Stop});
    return rows;
}

} // namespace

// The order by currency code matters: startInvoicing opens the period in the first row's currency,
// and InvoiceEntry starts in it too. Both call front() unchecked and rely on the refusal of an
// empty table here.
Table cargar_monedas(Session& session, const QString& ccodigocaj, const QString& caption) {
    const Table rows = session.db.orSay({"Se produjo una inconsistencia cargando las monedas.", Icon::Stop, caption})
                           .query("select m.cdescmoned, m.ccodmoneda from faparacaja p "
                                  "join comoneda m on m.ccodmoneda = p.ccodmoneda where p.ccodigocaj = :caja "
                                  "order by p.ccodmoneda",
                                  {{"caja", ccodigocaj}});
    refuseIf(rows.empty(), {"No se han definido los parámetros de las cajas.", Icon::Warning, caption});
    return rows;
}

WarehouseChoices cargar_bodegas(Session& session, const QString& ccodigocaj, const QString& pbodega) {
    WarehouseChoices choices;
    // Added before the filter, so it stays whatever pbodega says. With warehouses 01 and 02 on a
    // register that may sell without one, the default gives "NO APLICA", 01 and 02, and pbodega 02
    // gives "NO APLICA" and 02.
    if (sellsWithoutWarehouse(session, ccodigocaj))
        choices.push_back({"NO APLICA", {}, {}});
    for (const WarehouseChoice& choice : choicesOf(registerWarehouses(session, ccodigocaj))) {
        if (pbodega == u"0000" || same(choice.ccodbodega, pbodega))
            choices.push_back(choice);
    }
    return choices;
}

std::pair<WarehouseChoices, QString> cargar_preferidas(Session& session, const QString& ccodigocaj) {
    WarehouseChoices choices;
    if (sellsWithoutWarehouse(session, ccodigocaj))
        choices.push_back({"NO APLICA", {}, {}});
    // This entry is added on every call, so the starting code "0000" returned below has an entry
    // to stand on even when the register has no warehouse.
    choices.push_back({"Sin Filtro", "0000", {}});
    for (const WarehouseChoice& choice : choicesOf(registerWarehouses(session, ccodigocaj)))
        choices.push_back(choice);
    // A register with one warehouse starts on it.
    return {choices, choices.size() == 2 ? choices[1].ccodbodega : QString("0000")};
}

// Both selects sort by name, and InvoiceEntry gives a new invoice the first row's code, so the
// sorting also decides the default price list.
Table cargar_tipocliente(Session& session) {
    const Sql select = session.fnc_eselcliente(listsPerUser)
                           ? Sql("select t.cnomtipcli, t.ccodtipcli from intipclien t join gelistprus g "
                                 "on g.ccodlistpr = t.ccodtipcli where g.ccodigousu = :user order by t.cnomtipcli",
                                 {{"user", session.vpbc_codusuario}})
                           : Sql("select cnomtipcli, ccodtipcli from intipclien order by cnomtipcli");
    return optionalList(session, select, "No fue posible cargar el tipo de cliente");
}

Table cargar_vendedores(Session& session, const QString& caption) {
    const Table rows =
        session.db.orSay({"Se produjo una inconsistencia trayendo información de los vendedores.", Icon::Stop, caption})
            .query("select cnomusuari, ccodigousu from geadminusu where cstatususu = 'A' and cesungrupo = 'N' "
                   "and cusuavende = 'S' order by ccodigousu");
    refuseIf(rows.empty(), {"No se han definido los vendedores.", Icon::Stop, caption});
    return rows;
}

RegisterPeriod cargar_saldo(Session& session, const QString& ccodigocaj, const QString& ccodmoneda) {
    return explaining({"{error}\nNo fue posible obtener el saldo de la caja", Icon::Stop}, [&] {
        return fun_abrirsaldocaja(session, {ccodigocaj, ccodmoneda});
    });
}

// The left join keeps a format without field rows as one row with empty field columns, so the
// refusal means that no currency of the register has an existing format. Rows come per currency:
// two currencies sharing a format of 10 fields give 20 rows.
Table verifica_formato(Session& session, const QString& ccodigocaj) {
    const Table format =
        session.db.orSay({"{error}", Icon::Stop})
            .query("select e.cconsforma, e.cdetaforma, e.ntotalines, e.ndetalines, e.cpredeterm, d.cparametro, "
                   "d.cnombparam, d.nrowparame, d.ncolparame, d.cusanegrit, d.cusacompri from faparacaja p "
                   "join faencimpre e on e.cconsforma = p.cconsforma "
                   "left join fadetimpre d on d.cconsforma = e.cconsforma "
                   "where p.ccodigocaj = :caja order by p.ccodmoneda, d.cparametro",
                   {{"caja", ccodigocaj}});
    refuseIf(format.empty(), {"No está definido el formato de impresión de la caja " + ccodigocaj +
                                  ".\nVerifique los parámetros de las cajas.",
                              Icon::Stop});
    return format;
}

EntryStart startInvoicing(Session& session, const OfferedRegister& chosen, const QString& caption) {
    EntryStart start;
    start.lists.monedas = cargar_monedas(session, chosen.code, caption);
    start.till = loadSalesRegister(session, chosen.code);
    start.till.cnombrecaj = chosen.name.trimmed();
    start.formato = verifica_formato(session, chosen.code);
    // Needs the currencies read above, whose first row exists because cargar_monedas refuses an
    // empty list.
    start.period = cargar_saldo(session, chosen.code, start.lists.monedas.front().text("ccodmoneda"));

    start.lists.bodegas = cargar_bodegas(session, chosen.code);
    std::tie(start.lists.preferidas, start.lists.preferida) = cargar_preferidas(session, chosen.code);
    start.lists.tiposCliente = cargar_tipocliente(session);
    start.lists.unidades = optionalList(session, "select cnomunidad, cunimedida from inunidades order by cnomunidad",
                                        "No fue posible cargar las unidades de medida");
    start.lists.usos = optionalList(session, "select cdescdesch, ccodigodes from inusodesch order by cdescdesch",
                                    "No fue posible cargar las utilizaciones de los productos");

    // From here on a refusal frees the register again.
    start.claim = std::make_unique<RegisterClaim>(session, chosen.code);
    // One closing message for both ways in which the sellers can fail, by refusal or by database
    // error.
    const Message noSellers{"No fue posible traer los vendedores o no existen. Por favor verificar.", Icon::Information,
                            "Mensaje del sistema."};
    try {
        start.lists.vendedores = cargar_vendedores(session, caption);
    } catch (const Refusal& refusal) {
        // The precise reason is told here, because the refusal thrown next carries only the
        // general text.
        session.user.tell(refusal.message);
        throw Refusal(noSellers);
    } catch (const DbError&) {
        throw Refusal(noSellers);
    }
    try {
        start.lists.contratos = cargar_contratos(session, caption);
    } catch (const DbError& error) {
        erroress(session, error);
        // Throwing here destroys start, and with it the claim, which is how the register becomes
        // free again.
        throw Refusal(Message{"No fue posible traer los tipos de contrato. Por favor verificar.", Icon::Information,
                              "Mensaje del sistema."});
    }
    if (session.fnc_eselcliente(requesters))
        start.lists.solicitantes = met_cargarsolicitantes(session);
    return start;
}

} // namespace nivar
