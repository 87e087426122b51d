#include "sales/posting/post_invoice.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "ledger/exchange_difference.h"
#include "ledger/journal.h"
#include "sales/invoice_number.h"
#include "sales/posting/sale_accounts.h"
#include "sales/posting/sale_posting.h"

namespace nivar {
namespace {

/// Installations whose invoices are checked against the sum of their products before they are committed.
NIVAR_QUIRK(checksProductAmounts, "1560");
/// Installations where an entry that does not balance is refused.
NIVAR_QUIRK(refusesUnbalancedEntries, "0441");

/// The serial number of each unit of the lines that ask them, as the notes keep them.
QString askSerialNumbers(Session& session, const InvoiceDraft& draft) {
    QString text;
    int asked = 0;
    for (const InvoiceLine& line : draft.lines) {
        if (!line.crequinums)
            continue;
        QStringList numbers;
        const qint64 units = line.ncantidad.truncated().toInteger();
        for (qint64 unit = 1; unit <= units; ++unit) {
            const Prompt prompt{.label = "Digite el número de serie del producto " + line.cnumproduc.trimmed() + " # " +
                                         QString::number(unit),
                                .title = "Número de serie"};
            QString number;
            while (number.isEmpty()) {
                const std::optional<QString> typed = session.user.input(prompt);
                if (!typed)
                    throw Refusal();
                number = typed->trimmed();
            }
            numbers += number;
        }
        text += " S/N" + QString::number(++asked) + ": " + numbers.join(" . ");
    }
    return text;
}

/// The rentals of the invoice that are current for the customer already.
std::set<std::size_t> askReinvoicing(Session& session, const InvoiceDraft& draft) {
    std::set<std::size_t> reinvoiced;
    for (std::size_t place = 0; place < draft.rentals.size(); ++place) {
        const RentalLine& rental = draft.rentals[place];
        const bool current = session.db.exists(
            "select 1 from alsegalqui where ccodproyec = :project and cnumproduc = :product and cnombprodu = :name "
            "and cidcliente = :customer and cestadoalq in ('A', 'T')",
            {{"project", rental.ccodproyec},
             {"product", rental.cnumproduc},
             {"name", rental.cnombprodu},
             {"customer", draft.customer.cidasociad}});
        if (!current)
            continue;
        refuseIf(!session.user.confirm("El Producto ya pertenece a el proyecto seleccionado. \n¿Desea Refacturar?",
                                       "Mensaje del Sistema"),
                 Message("No fue posible Facturar el producto", Icon::Stop));
        reinvoiced.insert(place);
    }
    return reinvoiced;
}

SaleAnswers askBeforePosting(Session& session, const SalesRegister& till, const InvoiceDraft& draft) {
    SaleAnswers answers{.serialNumbers = askSerialNumbers(session, draft)};
    for (std::size_t place = 0; place < draft.payments.size(); ++place) {
        const PaymentLine& payment = draft.payments[place];
        if (payment.isCredit() && draft.customer.ctipoclien == u"A")
            answers.extensions[place] = askLoanExtension(session, loanRequestOf(session, till, draft, payment));
    }
    answers.reinvoiced = askReinvoicing(session, draft);
    return answers;
}

/// `fnc_validamontosfactura`: whether the total is what the products add up to.
void validateProductAmounts(const SalePosting& sale) {
    Decimal products;
    for (const InvoiceLine& line : sale.draft.lines)
        products += (line.ncantidad * line.npreciouni).rounded(2) - line.nmontodesc + line.nmtoimpues;
    const Decimal total = sale.totals.linesTotal().rounded(2);
    refuseIf(products.rounded(2) != total,
             Message("El monto total de la factura no coincide con la suma de los montos de cada producto (" +
                         total.toString(2) + " <> " + products.rounded(2).toString(2) +
                         ").\n\nFavor contactar a Dornel Innovación",
                     Icon::Stop));
}

void addExchangeDifference(SalePosting& sale) {
    static const QString failed = "No fue posible incluir el detalle contable del diferencial cambiario.";
    static const Message explanation("{error}\n" + failed);
    try {
        explaining(explanation, [&] {
            addExchangeDifference(sale.session, sale.rates, sale.currency(), sale.entry, sale.reference());
        });
    } catch (const Refusal& refusal) {
        throw Refusal(refusal.message.text + "\n" + failed, Icon::Warning);
    }
}

/// The entry's number, and the invoice's with it in one request where a counter gives it.
void takeNumbers(SalePosting& sale) {
    Session& session = sale.session;
    if (session.onOlderSuite())
        return;
    std::vector<CounterTake> takes{{entryCounter(sale.till.ctipasient), std::nullopt}};
    const std::optional<CounterTake> invoice = invoiceCounterTake(session, sale.till, sale.draft);
    if (invoice)
        takes.push_back(*invoice);
    const std::vector<std::optional<qint64>> numbers =
        nivar::takeNumbers(session.db.orSay(Message("No se pudo actualizar el consecutivo de asientos", Icon::Stop)),
                           takes, {{"fadocument", "nconsdocum"}});
    if (invoice)
        sale.invoiceCounter = numbers[1];
    sale.drawnInvoice = numbers.back();
    sale.posted.entry = entryKeyOr(sale.till.ctipasient, numbers.front(), Message(QString(), Icon::Stop));
}

void writeEntry(SalePosting& sale) {
    if (!sale.hasEntry())
        return;
    addExchangeDifference(sale);
    const QString& till = sale.till.ccodigocaj;
    const JournalHeader header{
        .key = sale.posted.entry,
        .description = "Ventas. Factura No. " + sale.posted.cnumdocume + " Caja #" + till,
        .secondDescription = sale.secondDescription,
        .date = sale.moment,
        .branch = till.mid(1, 3),
    };
    JournalPolicy policy;
    if (sale.session.fnc_eselcliente(refusesUnbalancedEntries))
        policy.unbalanced = Message("Inconsistencia en la generación del asiento contable de la factura, asiento "
                                    "descuadrado, llamar a Dornel Tecnología",
                                    Icon::Stop);
    step("No fue posible generar el asiento contable", [&] {
        const Message failed(
            sale.till.prpresume ? "{error}\nSe produjo una inconsistencia al Incluir del Detalle del Asiento Contable."
                                : "{error}\nSe produjo una inconsistencia al incluir del detalle del asiento contable.",
            Icon::Stop);
        explaining(failed, [&] { nivar::writeEntry(sale.session, header, sale.entry, policy); });
    });
}

void post(SalePosting& sale) {
    Session& session = sale.session;
    sale.moment = lockPeriod(session, {sale.till.ccodigocaj, sale.currency()}).workMoment(session);
    sale.parameters = sale.till.parameters;
    // The products, their stock and the accounts come before the counters, which the registers share: from the
    // first counter taken to the commit, the sales of all the registers take turns.
    {
        // The stock's writes go with the accounts' read, which reads none of their tables, or before the counters.
        GatheredWrites stock(session.db, GatheredWrites::Carried::ByTheNextRead);
        step("No fue posible guardar el detalle de la factura", [&] {
            lockProducts(sale);
            // Unless a procedure of the database that keeps the stock by lot is told the invoice's number.
            if (!sale.stock->movesByProcedure())
                issueStock(sale);
        });
        if (!session.onOlderSuite())
            step("No fue posible generar el asiento contable", [&] { readAccounts(sale); });
        step("No fue posible guardar las formas de pago", [&] { prepareLoans(sale); });
    }

    step("No fue posible obtener el número de asiento", [&] { takeNumbers(sale); });
    {
        // The header, the lines and their stock, the entry and the payments wait to go with the register's balances,
        // whose update carries them as a statement the server has prepared, so that the commit goes alone; a read
        // that comes first sends them before it, as it would without the wait.
        GatheredWrites lines(session.db);
        step("No fue posible guardar el encabezado de la factura", [&] { salvar_encabezado(sale); });
        step("No fue posible guardar el detalle de la factura", [&] { salvar_detalle(sale); });
        step("No fue posible generar el asiento contable", [&] { generar_asiento(sale); });
        PaymentSettlement payments;
        step("No fue posible guardar las formas de pago", [&] { payments = salvar_pagos(sale); });
        // The entry, once the payments have added their side to it.
        writeEntry(sale);
        step("No fue posible guardar las formas de pago", [&] { settlePayments(sale, payments); });
    }
    if (session.fnc_eselcliente(checksProductAmounts) && !sale.draft.header.vendersinimpuesto)
        validateProductAmounts(sale);
}

} // namespace

SalePosting::SalePosting(Session& session, const SalesRegister& till, const InvoiceDraft& draft, SaleAnswers answers)
    : session(session), till(till), draft(draft), answers(std::move(answers)), totals(draft.calcular_totales()),
      ctipdocume(draft.ctipdocume()), rates(session), chart(session) {}

SalePosting::~SalePosting() = default;

QString SalePosting::reference() const {
    return QuitaCero(posted.cnumdocume);
}

Decimal SalePosting::rateFor(const QString& account, const RateRefusals& refusals) {
    return rates.requiredRate(currency(), account, refusals).rounded(2);
}

JournalLine SalePosting::lineDefaults() const {
    return {.reference = reference(), .associate = customer().trimmed()};
}

LoanRequest loanRequestOf(const Session& session, const SalesRegister& till, const InvoiceDraft& draft,
                          const PaymentLine& payment) {
    const InvoiceTotals totals = draft.calcular_totales();
    LoanRequest request{.invoice = {.number = draft.header.cnumdocume,
                                    .registerCode = till.ccodigocaj,
                                    .date = session.workDate(),
                                    .customerName = draft.customer.cnombrecli,
                                    .notes = draft.header.cnotadocum,
                                    .total = totals.nmontotota,
                                    .tax = totals.nmontoimpu},
                        .associate = draft.customer.cidasociad,
                        .payrollPlan = draft.customer.cfrecupago,
                        .periodDays = draft.customer.nfrecupago,
                        .line = payment.ccodigolin,
                        .amount = payment.nmontoapli,
                        .payments = payment.nnumepagos,
                        .nuevo_credito = payment.nuevo_credito,
                        .typedInstalment = payment.ncuota,
                        .graceInstalments = payment.cuotagracia,
                        .quoted = payment.quoted};
    if (till.charges.prp_calccargos && till.charges.prp_ccobracarg)
        request.charges = OpeningCharges{till.charges.prp_nmtorefcar, payment.nmtocargos};
    return request;
}

PostedInvoice salvar(Session& session, const SalesRegister& till, const InvoiceDraft& draft,
                     const std::optional<PostingRight>& right) {
    SalePosting sale(session, till, draft, askBeforePosting(session, till, draft));
    // Each credit after the first adds its loan's check, its note and its lines under the counters.
    const auto credits = std::ranges::count_if(draft.payments, std::mem_fn(&PaymentLine::isCredit));
    Transaction transaction(session.db, {.requestsUnderCounters = 29 + 3 * int(std::max<qint64>(credits - 1, 0))});
    requirePostingRight(session, right);
    post(sale);
    transaction.commit();
    return sale.posted;
}

} // namespace nivar
