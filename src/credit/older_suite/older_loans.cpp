/*
 * Posts an invoice's credit to the loans of the older suite. The association number, read from
 * param01, selects a Keeping, and that choice drives the account key, the instalment and whether
 * credit accumulates. post either adds to the loan found under the key, recording a movement, or
 * opens a new one. The parameter row is locked before anything else is read, so construction and
 * posting belong in the same transaction.
 */
#include "base/texts.h"
#include "core/session_core.h"
#include "credit/loans/loan_writers.h"
#include "credit/older_suite/older_arithmetic.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// How an association of the older suite keeps the credit of its shop.
enum class Keeping {
    // Nothing is written, and post returns an empty result.
    Nothing,
    /// One loan per associate, without the tax, at one of two fixed instalments.
    NetOfTax,
    /// One loan per associate, in even shares.
    EvenShares,
    /// One loan per associate, whose instalment is set elsewhere.
    NoInstalment,
    // A new loan for each credit, in even shares over the requested payments.
    PerInvoice,
    // A new loan for each credit, keyed by invoice and line, with the instalment from calcuo50.
    PerInvoiceAndLine,
    /// One loan per associate and line, under a key made of digits alone.
    CompactKey,
    // One loan per associate and line, keyed by both with a hyphen between them. Associations
    // without an entry in keepingOf fall here.
    PerLine,
};

/// The association whose loans keep their instalment when they grow.
constexpr int instalmentKept = 106;

Keeping keepingOf(int association) {
    const QMap<int, Keeping> own{{1, Keeping::Nothing},
                                 {97, Keeping::Nothing},
                                 {143, Keeping::Nothing},
                                 {2, Keeping::NetOfTax},
                                 {42, Keeping::EvenShares},
                                 {59, Keeping::NoInstalment},
                                 {38, Keeping::PerInvoice},
                                 {43, Keeping::PerInvoice},
                                 {112, Keeping::PerInvoiceAndLine},
                                 {120, Keeping::PerInvoiceAndLine},
                                 {141, Keeping::CompactKey},
                                 {142, Keeping::CompactKey}};
    return own.value(association, Keeping::PerLine);
}

// A balance of 15,499.99 pays 1,000 and one of 15,500 pays 2,000.
Decimal fixedInstalment(Decimal balance) {
    return balance >= 15500 ? 2000 : 1000;
}

// One posting of one request. The constructor reads the association, the line and the associate;
// the methods then work from that state without changing it. It keeps references to the session
// and the request, so both must outlive it.
class OlderLoanPosting {
public:
    OlderLoanPosting(Session& session, const LoanRequest& request)
        : session_(session), db_(session.db), request_(request), invoice_(QuitaCero(request.invoice.number)) {
        // Loans have no key to collide on, so the parameter row is what keeps two registers from opening the same one.
        association_ =
            int(db_.value(dialect::locked("select asociacion from " + session.olderSuite("param01"))).integer());
        keeping_ = keepingOf(association_);
        // A line or associate that is not found becomes an empty Row instead of an error. That is
        // why the columns of both are read through optional.
        line_ = db_.find(session.olderSuite("mlinea01"), {{"codigo", request.line}}).value_or(Row());
        associate_ = db_.find(session.olderSuite("masoc01"), {{"cta", request.associate}}).value_or(Row());
    }

    LoanResult post() const {
        if (keeping_ == Keeping::Nothing)
            return {};
        // Credit kept per invoice goes straight to open, without a search for an earlier loan
        // under the same key.
        const bool perInvoice = keeping_ == Keeping::PerInvoice || keeping_ == Keeping::PerInvoiceAndLine;
        // This call both tests and acts: when it returns true the loan has already been updated,
        // and only false leads on to open.
        if (!perInvoice && agregacxc50(account()))
            return {.cnumoperac = account()};
        open(account());
        return {.cnumoperac = account(), .nuevo_credito = true};
    }

private:
    /// The lines whose credit is kept apart from the associate's running loan.
    bool onSeparateLine() const { return request_.line.startsWith(keeping_ == Keeping::NetOfTax ? "14" : "15"); }

    // The key under which the loan is searched for and opened, so both paths of post have to use
    // it. On its separate line, EvenShares goes by invoice instead of by associate.
    QString account() const {
        const QString& associate = request_.associate;
        switch (keeping_) {
        case Keeping::NetOfTax:
            return onSeparateLine() ? associate + "-14" : associate;
        case Keeping::EvenShares:
            return onSeparateLine() ? invoice_ + "-ME" : associate + "-T";
        case Keeping::NoInstalment:
            return associate;
        case Keeping::PerInvoice:
            return invoice_;
        case Keeping::PerInvoiceAndLine:
            return invoice_ + "-" + request_.line;
        case Keeping::CompactKey:
            // The first two characters of the associate are kept only when they read as 1. With a
            // line ending in 07, "0100012345" gives "010001234507" and "0200012345" gives
            // "0001234507". The limit of ten applies to the part after that prefix.
            return (associate.left(2).toInt() == 1 ? associate.left(2) : QString()) +
                   (associate.mid(2) + request_.line.right(2)).left(10);
        default:
            // Cut to ten characters: "12345" and "1501" just fit as "12345-1501".
            return (associate + "-" + request_.line).left(10);
        }
    }

    /// What the balance grows by.
    Decimal charged() const {
        // Under NetOfTax the invoice's tax is taken out in proportion: 590 of an invoice of 1,180
        // with 180 of tax adds 500. An invoice total of 0 leaves the amount whole.
        const CreditInvoice& invoice = request_.invoice;
        return olderSuiteCharge(keeping_ == Keeping::NetOfTax ? 2 : association_, request_.amount, invoice.tax,
                                invoice.total);
    }

    OlderLine lineRate() const {
        return {line_.optional("taza").number(), line_.optional("tipotasa").text(), line_.optional("tinte").yes()};
    }

    // The term is the number of payments requested, and the frequency comes from the associate's
    // "in" column.
    Decimal computedInstalment(Decimal amount) const {
        return calcuo50(amount, request_.payments, association_, lineRate(), associate_.optional("in").text());
    }

    Decimal firstInstalment() const {
        // Spread over the line's own plazo, not over the payments requested. Once the loan grows,
        // nextInstalment goes by the requested payments instead.
        const Decimal overStandardTerm = evenInstalment(request_.amount, int(line_.optional("plazo").integer()));
        switch (keeping_) {
        case Keeping::NetOfTax:
            return onSeparateLine() ? overStandardTerm : fixedInstalment(charged());
        case Keeping::EvenShares:
            return overStandardTerm;
        case Keeping::NoInstalment:
            return 0;
        case Keeping::PerInvoice:
            return evenInstalment(request_.amount, request_.payments);
        default:
            return computedInstalment(request_.amount);
        }
    }

    // Takes the balance with the new credit already in it, and the instalment the loan has now.
    Decimal nextInstalment(Decimal balance, Decimal present) const {
        switch (keeping_) {
        case Keeping::NetOfTax:
            // The fixed instalment can rise but not fall: a loan that pays 2,000 keeps that even
            // if its new balance is 9,000, for which fixedInstalment gives 1,000.
            return onSeparateLine() ? evenInstalment(balance, request_.payments)
                                    : std::max(present, fixedInstalment(balance));
        case Keeping::EvenShares:
            return evenInstalment(balance, request_.payments);
        case Keeping::NoInstalment:
            return present;
        default:
            // Reached by loans kept per line or under a compact key, since credit kept per invoice
            // is not added to an earlier loan.
            return association_ == instalmentKept ? present : computedInstalment(balance);
        }
    }

    void open(const QString& account) const {
        // These two ways of keeping are the ones stored with en_linea off.
        const bool offline = keeping_ == Keeping::NoInstalment || keeping_ == Keeping::PerInvoiceAndLine;
        db_.orSay({"Se produjo una inconsistencia agregando nuevo préstamos de MIRVOL 30", Icon::Stop})
            .insert(session_.olderSuite("mcobra01"), {{"cta", account},
                                                      {"codigo", line_.optional("codigo").text()},
                                                      {"nombre", request_.invoice.customerName.trimmed()},
                                                      {"direccion", associate_.optional("direccion").text().trimmed()},
                                                      {"monto", charged()},
                                                      {"saldo", charged()},
                                                      {"princ", request_.amount},
                                                      {"cuota", firstInstalment().rounded(2)},
                                                      {"fecha", request_.invoice.date},
                                                      {"plazo", request_.payments},
                                                      {"taza", caltasa50(lineRate())},
                                                      {"cedula", request_.associate},
                                                      {"tipotasa", lineRate().ratePeriod},
                                                      {"en_linea", yesNo(!offline)},
                                                      {"usu", session_.vpbc_codusuario.trimmed()},
                                                      {"aplico", "S"},
                                                      {"tinte", line_.optional("tinte").text()},
                                                      {"tip_gar", 3},
                                                      {"prioridad", line_.optional("prioridad").text()},
                                                      {"niv", associate_.optional("nivel").integer()}});
    }

    /// Adds the credit to the loan with that account; false when there is none.
    bool agregacxc50(const QString& account) const {
        const QString loans = session_.olderSuite("mcobra01");
        // The row is locked because the new balance is computed here from the one just read;
        // another posting in between would be overwritten. If several loans share the account, the
        // one with the earliest date is taken.
        const auto loan = db_.row(dialect::locked(
            Sql("select * from " + loans + " where cta = :account order by fecha, codigo", {{"account", account}})));
        if (!loan)
            return false;
        const bool perLine = keeping_ == Keeping::CompactKey || keeping_ == Keeping::PerLine;
        const Decimal balance = loan->number("saldo") + charged();
        // The movement stores the balance before the credit for loans kept per line or under a
        // compact key, and the balance after it for the others: 3,000 plus 500 is recorded as
        // 3,000 or 3,500. Under EvenShares it goes to the associate's "-T" account, also when the
        // loan itself is keyed by invoice.
        recordMovement(keeping_ == Keeping::EvenShares ? request_.associate + "-T" : account,
                       perLine ? loan->number("saldo") : balance);
        // The loan is found again by the cta, codigo and cedula just read. The term becomes the
        // requested one where perLine holds and otherwise stays.
        db_.orSay({"Se produjo una inconsistencia actualizando préstamos de MIRVOL 30", Icon::Stop})
            .update(loans,
                    {{"monto", loan->number("monto") + charged()},
                     {"princ", loan->number("princ") + charged()},
                     {"saldo", balance},
                     {"cuota", nextInstalment(balance, loan->number("cuota")).rounded(2)},
                     {"plazo", perLine ? request_.payments : loan->integer("plazo")}},
                    loan->values({"cta", "codigo", "cedula"}));
        return true;
    }

    // Written only when an existing loan grows; open leaves no movement. The amount is stored
    // negative, so a credit of 500 goes in as -500.
    void recordMovement(const QString& account, Decimal balance) const {
        db_.orSay({"Se produjo una inconsistencia actualizando transacción de crédito de MIRVOL 30", Icon::Stop})
            .insert(session_.olderSuite("mrecxc01"), {{"ccta", account},
                                                      {"cced", request_.associate},
                                                      {"csal", balance},
                                                      {"ctip", keeping_ == Keeping::NoInstalment ? 3 : 1},
                                                      {"cfepa", request_.invoice.date},
                                                      {"usu", session_.vpbc_codusuario.trimmed()},
                                                      {"crecibo", Value(invoice_).number()},
                                                      {"status", 4},
                                                      {"camo", -charged()},
                                                      {"clinea", line_.optional("codigo").text()}});
    }

    // db_ refers to the session's own statements, so the writes here share the connection that
    // took the lock.
    Session& session_;
    const Statements& db_;
    const LoanRequest& request_;
    const QString invoice_;
    // Set in the constructor's body, the association first because the way of keeping is derived
    // from it.
    int association_ = 0;
    Keeping keeping_ = Keeping::PerLine;
    /// Without columns when the older suite does not know them.
    Row line_, associate_;
};

} // namespace

LoanResult credito_50(Session& session, const LoanRequest& request) {
    return OlderLoanPosting(session, request).post();
}

} // namespace nivar
