/*
 * Describes the searches for accounts, credit lines and customers, and resolves codes that were
 * typed rather than picked. The session's `onOlderSuite` decides whether the older suite's tables
 * or this program's own are read. A row chosen through `customerLookup` is meant for
 * `pickedCustomer`, which reads code and name by position, so the two must change together.
 */
#include "core/suite_lookups.h"

#include "core/account_mask.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Installations that also search customers by their trade name.
NIVAR_QUIRK(searchesTradeNames, "K001");
/// Installations that identify an associate by the card number.
NIVAR_QUIRK(picksCardNumbers, "0379");

} // namespace

// The same flag picks the table, its column names and the filter; they must switch together, or
// the search would name columns of the other suite's table.
Lookup accountLookup(Session& session) {
    const bool older = session.onOlderSuite();
    return {.title = "Buscar Cuentas Contables",
            .source = older ? session.olderSuite("ezco0101") : "cocatalogo",
            .columns = {{older ? "cuenta" : "ccuentacon", "Cuenta Contable", 120, getmascara(session)},
                        {older ? "descrip" : "cdescripci", "Descripción de la Cuenta", 250, QString(50, 'X')},
                        {older ? "tipo" : "crangocont", "Rango Contable", 100, "XXX"}},
            .filter = older ? "nivelmov = 'S'" : "cauxiliarc = 'S'",
            .olderSuite = older};
}

Lookup creditLineLookup(Session& session) {
    const bool older = session.onOlderSuite();
    return {.title = "Buscar Línea de Crédito",
            .source = older ? session.olderSuite("mlinea01") : "crcodlinea",
            .columns = {{older ? "codigo" : "ccodigolin", "Código", 120},
                        {older ? "tipo" : "cdetalleli", "Línea de Crédito", 350}},
            .filter = older ? "nivar = 'S'" : "cligafactu = 'S'",
            .olderSuite = older};
}

Lookup customerLookup(Session& session) {
    if (session.onOlderSuite()) {
        return {.title = "Buscar Clientes ",
                .source = session.olderSuite("masoc01"),
                .columns = {{"cta", "ID del Cliente", 120}, {"nombre", "Nombre", 250}, {"codigo", "Cédula", 100}},
                .olderSuite = true};
    }
    Lookup lookup{.title = "Buscar Clientes",
                  .source = "clientefac",
                  .columns = {{"cid", "Identificador", 100}, {"cnombre", "Nombre", 300}, {"ctipoclien", "Tipo", 80}}};
    // Trade names are tested first, so an installation with both quirks gets no card column. The
    // card view also has to exist in the catalogue; without it the plain `clientefac` search
    // stands.
    if (session.fnc_eselcliente(searchesTradeNames)) {
        lookup.source = "clientefacko";
        lookup.columns.push_back({"cnomcomerc", "Nombre comercial", 300});
    } else if (session.fnc_eselcliente(picksCardNumbers) && session.catalogue.hasView("clientefacvarko")) {
        lookup.source = "clientefacvarko";
        lookup.columns.push_back({"ccarneaso", "Carné", 100});
    }
    return lookup;
}

// A card number, where the row has that column, replaces the first column as the code: cid 15 with
// ccarneaso 900 gives code 900. The name is read from the second position, so extra lookup columns
// belong after the first two.
PickedCustomer pickedCustomer(const Row& row) {
    return {.code = row.has("ccarneaso") ? row.text("ccarneaso") : row.at(0).text(),
            .name = row.at(1).text(),
            .ctipoclien = row.optional("ctipoclien").text()};
}

// Tries the trimmed text as a customer code first. Failing that, and only when the caller asks and
// the older suite is not in use, it is tried as the identity number of an associate whose
// cestasocio is neither R nor L. Blank input gives nothing without a query.
std::optional<PickedCustomer> clientTyped(Session& session, const QString& typed, bool byIdentityNumber) {
    const QString id = typed.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const Statements db = session.db.orSay({"{error}", Icon::Stop, "Mensaje del sistema"});
    const Bindings wanted{{"id", id}};
    const Value name =
        session.onOlderSuite()
            ? db.value("select nombre from " + session.olderSuite("masoc01") + " where cta = :id", wanted)
            : db.value("select cnombre from clientefac where cid = :id order by cid", wanted);
    if (!name.isNull())
        return PickedCustomer{.code = id, .name = name.text()};
    if (session.onOlderSuite() || !byIdentityNumber)
        return std::nullopt;
    const std::optional<Row> associate =
        db.row("select cidasociad, cnombrecom from asmaestras where ccedulasoc = :id and cestasocio not in ('R', 'L') "
               "order by cidasociad",
               wanted);
    if (!associate)
        return std::nullopt;
    // The code handed back is the associate's own, not the identity number that was typed.
    return PickedCustomer{.code = associate->text("cidasociad").trimmed(), .name = associate->text("cnombrecom")};
}

QString buscar_cuenta(Session& session, const QString& account) {
    if (account.isEmpty() || account.startsWith(' '))
        return {};
    const Bindings wanted{{"account", account}};
    // This program's own catalogue is asked first even on the older suite, whose table serves only
    // when no description came back from here.
    Value name = session.db.value("select cdescripci from cocatalogo where ccuentacon = :account", wanted);
    if (name.isNull() && session.onOlderSuite())
        name = session.db.value("select descrip from " + session.olderSuite("ezco0101") + " where cuenta = :account",
                                wanted);
    return name.text().trimmed();
}

// On the older suite the answer is yes without reading `coparametr`, so the refusal over missing
// parameters can arise only outside it.
bool habilita_cuenta(Session& session) {
    if (session.onOlderSuite())
        return true;
    const std::optional<Row> parameters = session.db.row("select cmodctacon from coparametr");
    refuseIf(!parameters, "No están definidos los parámetros contables");
    return parameters->yes("cmodctacon");
}

} // namespace nivar
