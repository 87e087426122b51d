/*
 * Applies the rules behind two sub-forms of a purchase document while a row is edited: a choice
 * fills the columns that depend on it, and the final check hands the row to completeCharge or
 * completeOtherInvoice. The kinds of charge, the local currency and the term setting are read once
 * in the constructors, so later changes in the database do not reach an open form. For charges the
 * choices cascade from distribution to cost centre to expense type to account, and each step calls
 * the next. Reloaded expense types stay in the object behind a flag until the form collects them.
 */
#include "purchasing/documents/sub_form_entries.h"

#include "base/texts.h"
#include "core/currencies.h"
#include "core/session_core.h"
#include "db/db_error.h"
#include "ledger/chart_of_accounts.h"
#include "purchasing/documents/document_charges.h"
#include "purchasing/documents/other_invoices.h"
#include "purchasing/documents/purchase_lines.h"

namespace nivar {
namespace {

// The account belongs to the pair of centre and expense type, so one type can lead to different
// accounts in two centres. An assignment whose type is missing from cocongasto is left out by the
// join.
Table centreExpenses(Session& session, const QString& centre) {
    return session.db.orSay(stop("{error}"))
        .query("select c.cdescgasto, c.cconcgasto, g.ccuentacon from cocentxgas g join cocongasto c "
               "on c.cconcgasto = g.cconcgasto where g.ccodcentro = :centre order by c.cconcgasto",
               {{"centre", centre}});
}

} // namespace

Table subFormCurrencies(Session& session) {
    Table currencies = session.db.query("select cdescmoned, ccodmoneda from comoneda order by cdescmoned");
    refuseIf(currencies.empty(), Message("No existen monedas definidas"));
    return currencies;
}

// The charges.

DocumentChargesEntry::DocumentChargesEntry(Session& session, HostDocument document)
    : session_(session), document_(std::move(document)) {
    kinds_ = session.db.orSay(stop("{error}", "Error"))
                 .query("select cnombcargo, ccodicargo, ctipomonto, nmontocarg from cpotrocarg order by cnombcargo");
}

Table DocumentChargesEntry::centres() {
    return session_.db.orSay(stop("{error}"))
        .query("select cdescentro, ccodcentro from cocentcost order by ccodcentro");
}

bool DocumentChargesEntry::takeExpenseTypes() {
    // Returns the flag and clears it in one step: after a load the first call answers true, and
    // the next ones false until another load.
    return std::exchange(expenseTypesLoaded_, false);
}

bool DocumentChargesEntry::amountTyped(const Row& values) const {
    for (const Row& kind : kinds_) {
        if (same(kind.text("ccodicargo"), values.text("ccodicargo")))
            return kind.text("ctipomonto") == "V";
    }
    // A code that matches no kind counts as one whose amount is not typed.
    return false;
}

bool DocumentChargesEntry::accountTyped() const {
    return session_.onOlderSuite();
}

void DocumentChargesEntry::chooseCharge(Row& values) {
    for (const Row& kind : kinds_) {
        // The amount is copied for typed kinds too, as a starting value. A code that matches no
        // kind leaves the row's amount as it was.
        if (same(kind.text("ccodicargo"), values.text("ccodicargo")))
            values.set("nmontocarg", kind.number("nmontocarg"));
    }
}

void DocumentChargesEntry::chooseDistribution(Row& values) {
    if (values.text("ctipodistr") != "G") {
        // The centre becomes a single space and the other columns empty text. The method show
        // trims the centre before testing it, so the space counts there as no centre.
        for (const auto& [column, value] :
             {std::pair{"ccodcentro", " "}, {"cconcgasto", ""}, {"ccuentacon", ""}, {"cdescuenta", ""}})
            values.set(column, value);
        return;
    }
    // The lowest centre code is the default. With no centres defined the code is empty, and the
    // cascade below still runs to settle the type, account and description.
    const Table centres = session_.db.query("select ccodcentro from cocentcost order by ccodcentro limit 1");
    values.set("ccodcentro", centres.empty() ? QString() : centres.front().text("ccodcentro"));
    chooseCentre(values);
}

void DocumentChargesEntry::chooseCentre(Row& values) {
    expenseTypes_ = centreExpenses(session_, values.text("ccodcentro"));
    expenseTypesLoaded_ = true;
    // Must be set before chooseExpenseType, which finds the account by the expense type that it
    // reads from the row.
    values.set("cconcgasto", expenseTypes_.empty() ? QString() : expenseTypes_.front().text("cconcgasto"));
    chooseExpenseType(values);
}

void DocumentChargesEntry::chooseExpenseType(Row& values) {
    // Reads the centre's types again instead of using expenseTypes_, so the result depends on the
    // row alone. A matching type replaces the account in the row; without a match the account
    // already there, such as a typed one, goes on to the lookup below.
    for (const Row& row : centreExpenses(session_, values.text("ccodcentro"))) {
        if (same(row.text("cconcgasto"), values.text("cconcgasto")))
            values.set("ccuentacon", row.text("ccuentacon"));
    }
    const QString description = accountDescription(session_, values.text("ccuentacon"), "Error buscando cuenta");
    // An account without a description does not stay in the row: code and description are both
    // left empty.
    if (description.isEmpty())
        values.set("ccuentacon", "");
    values.set("cdescuenta", description);
}

void DocumentChargesEntry::show(Row& values) {
    // A charge without a centre keeps the list loaded before and does not raise the flag. The
    // stored expense type and account are not recalculated here; just the description is filled
    // in.
    if (!values.text("ccodcentro").trimmed().isEmpty()) {
        expenseTypes_ = centreExpenses(session_, values.text("ccodcentro"));
        expenseTypesLoaded_ = true;
    }
    ChartOfAccounts chart(session_);
    values.set("cdescuenta", chart.busca_cuenta(values.text("ccuentacon")));
}

void DocumentChargesEntry::startNew(Row& values) {
    values.set("ctipodistr", "G");
    if (!kinds_.empty())
        values.set("ccodicargo", kinds_.front().text("ccodicargo"));
    // Both calls read what was set above: the code gives the amount, and the distribution G starts
    // the cascade down to the account.
    chooseCharge(values);
    chooseDistribution(values);
}

void DocumentChargesEntry::check(Row& charge, bool isNew) {
    completeCharge(session_, document_.cllavedocu, charge, isNew);
}

// The other suppliers' invoices.

OtherInvoicesEntry::OtherInvoicesEntry(Session& session, HostDocument document)
    : session_(session), document_(std::move(document)) {
    local_ = getmoneda(session);
    // A value other than S leaves the terms off.
    terms_ = explaining(Message("No se pudo consultar la Base de Datos.", Icon::Information, "CONTROL"),
                        [&] { return session.db.fun_traevalor("cpparametr", Sql(), "cmodifotra").text() == "S"; });
}

Lookup OtherInvoicesEntry::supplierSearch() const {
    return {.title = "Buscar proveedor",
            .source = Sql("cpprovedor"),
            .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 350}},
            .filter = Sql("cactivopro = 'S'")};
}

void OtherInvoicesEntry::enterSupplier(Row& values, bool isNew, const std::optional<Row>& stored) {
    const QString typed = values.text("ccodprovee").trimmed();
    if (typed.isEmpty())
        return;
    const std::optional<OtherSupplier> supplier = busca_prov(session_, typed);
    // An unknown supplier empties code and name but leaves the days as they were.
    if (!supplier) {
        values.set("ccodprovee", "");
        values.set("ccompania", "");
        return;
    }
    values.set("ccodprovee", zeroPadded(typed, 4));
    values.set("ccompania", supplier->ccompania);
    // Codes are compared in padded form. With 0027 stored, typing 27 is the same supplier and
    // keeps the invoice's own days; typing 31 becomes 0031 and takes that supplier's days. A new
    // invoice takes them in either case.
    const bool sameSupplier = !isNew && stored && same(stored->text("ccodprovee"), zeroPadded(typed, 4));
    if (!sameSupplier) {
        values.set("ntotaldias", supplier->days);
        values.set("nfrecupago", supplier->days);
    }
}

void OtherInvoicesEntry::chooseCurrency(Row& values) {
    if (same(values.text("ccodmoneda"), local_)) {
        values.set("ntipocambi", 1);
        return;
    }
    // A rate above 1 is kept as typed. A rate of 0 or 1 counts as not yet set and is looked up.
    if (values.number("ntipocambi") > Decimal(1))
        return;
    const AmountResult rate = prgmtocamb(session_, {.amount = 1, .from = values.text("ccodmoneda"), .to = local_});
    // The rate keeps two decimals, so 530.127 becomes 530.13; a failed conversion gives 1.
    values.set("ntipocambi", rate.lok ? rate.nmonto.rounded(2) : Decimal(1));
}

// Affecting the cost and paying the tax exclude each other: ticking this one clears the tax and
// its amount, and tickTax clears this one in turn.
void OtherInvoicesEntry::tickCost(Row& values) {
    if (values.yes("cafectacos")) {
        values.set("cpagaimpue", "N");
        values.set("nmtoimpues", 0);
    } else {
        values.set("cpartidaar", "");
    }
    values.set("lblnota", note(values.yes("cafectacos")));
}

// A tax invoice is held in the local currency at rate 1, with its total at zero. Clearing the tick
// also zeroes both amounts, but leaves currency and rate alone.
void OtherInvoicesEntry::tickTax(Row& values) {
    if (values.yes("cpagaimpue")) {
        values.set("nmontotota", 0);
        values.set("cafectacos", "N");
        values.set("cpartidaar", "");
        values.set("ccodmoneda", local_);
        values.set("ntipocambi", 1);
    } else {
        values.set("cpartidaar", "");
        values.set("nmtoimpues", 0);
        values.set("nmontotota", 0);
    }
}

QString OtherInvoicesEntry::note(bool toCost) {
    return toCost ? " Nota: El monto de cada factura generará una cuenta por pagar al proveedor actual "
                    " y afectará el costo total de cada artículo , el monto del proveedor del producto "
                    " no se ve afectado."
                  : " Nota: El monto de cada factura generará una cuenta por pagar al proveedor actual "
                    " y rebajará la cuenta por pagar el proveedor original."
                    " Tome en cuenta que no afectará el costo del producto.";
}

void OtherInvoicesEntry::show(Row& values, bool stored) {
    const std::optional<OtherSupplier> supplier =
        stored ? busca_prov(session_, values.text("ccodprovee")) : std::nullopt;
    values.set("ccompania", supplier ? supplier->ccompania : QString());
    values.set("lblnota", note(values.yes("cafectacos")));
}

void OtherInvoicesEntry::startNew(Row& values) {
    values.set("cafectacos", "N");
    values.set("cpagaimpue", "N");
    // Zero makes chooseCurrency look the rate up for a foreign currency instead of keeping the
    // previous invoice's. The currency itself is not set here, so the row must already hold it.
    values.set("ntipocambi", 0);
    values.set("lblnota", note(false));
    chooseCurrency(values);
}

void OtherInvoicesEntry::check(Row& invoice, bool isNew, const std::optional<Row>& stored) {
    const OtherInvoiceContext context{.cllavedocu = document_.cllavedocu,
                                      .dfechainic = document_.dfechainic,
                                      .termsAllowed = terms_,
                                      .localCurrency = local_};
    // A new invoice is completed without a stored row, even if the caller passes one.
    completeOtherInvoice(session_, context, invoice, isNew ? std::nullopt : stored);
}

} // namespace nivar
