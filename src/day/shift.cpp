#include "day/shift.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/lookup.h"
#include "core/session_core.h"
#include "credit/availability.h"
#include "credit/loan_posting.h"
#include "credit/ticket_credit.h"
#include "day/cashier.h"
#include "day/day.h"
#include "day/day_log.h"
#include "inventory/adjustment_posting.h"
#include "inventory/cost_note_posting.h"
#include "inventory/count_posting.h"
#include "inventory/requisition_posting.h"
#include "inventory/transfer_posting.h"
#include "purchasing/consignment/consignment_void.h"
#include "purchasing/documents/purchase_application.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/returns/purchase_return.h"
#include "quicksale/quick_lines.h"
#include "quicksale/quick_posting.h"
#include "registers/register_family.h"
#include "registers/sign_on.h"
#include "restaurant/bill_builder.h"
#include "restaurant/restaurant_void.h"
#include "sales/line_amounts.h"
#include "sales/posting/post_invoice.h"
#include "tickets/ticket_posting.h"
#include "tickets/ticket_void.h"
#include "treasury/cash_movements.h"
#include "treasury/closing.h"
#include "treasury/deposits.h"
#include "voiding/invoice_void.h"

#include <QRandomGenerator>

namespace nivar {
namespace {

using namespace day;

/// A message as one line of the register's log.
QString oneLine(QString text) {
    return text.replace('\n', " / ").replace('\t', ' ').simplified();
}

/// The associates and clients that every register serves; the first two buy on credit at every register.
const QStringList associates = {"1001", "1002", "1003", "1004"};
const QStringList creditAssociates = {"1001", "1002"};
const QStringList clients = {"C001", "C002"};

/// Saves the deposit and says so in the log, with the table of the family's deposits and the deposit's identity, so
/// that the day's verdict finds each one. A deposit of the day takes the number of its operation as its voucher.
void saveLogged(Shift& shift, const RegisterFamily& family, const DepositModes& modes, const Deposit& deposit) {
    const qint64 identity = saveDeposit(shift.session(), family, modes, deposit);
    shift.log().write({"DEPOSITED", deposit.cnumdeposi, family.deposits.live, QString::number(identity)});
}

/// A card voucher names its bank and card type, as the payment dialog takes them.
void byCard(PaymentLine& line, Random& random, const QString& voucher) {
    const bool credit = line.ccodformpa == "04";
    const bool second = pick(random, 2) == 1;
    line.cdocumento = "V-" + voucher;
    line.ccodibanca = second ? "0002" : "0001";
    line.ccodtarjet = QString("000%1").arg((second ? 3 : 1) + (credit ? 1 : 0));
}

void forAssociate(InvoiceDraft& draft, const QString& code) {
    draft.customer = {
        .cidasociad = code, .cnombrecli = "ASOCIADO " + code, .ctipoclien = "A", .nfrecupago = 15, .cfrecupago = "01"};
}

void forClient(InvoiceDraft& draft, const QString& code) {
    draft.customer = {.cidasociad = code, .cnombrecli = "CLIENTE " + code, .ctipoclien = "C"};
}

/// A credit of an associate on line 01, held as the payment dialog holds it to what the associate has available
/// there; other registers may lend to the same associate before it posts.
void onCredit(Shift& shift, InvoiceDraft& draft, Random& random) {
    Session& session = shift.session();
    forAssociate(draft, anyOf(random, creditAssociates));
    const QString& associate = draft.customer.cidasociad;
    PaymentLine& credit = addPayment(shift, draft, "99");
    credit.ccodigolin = "01";
    credit.nnumepagos = 1 + pick(random, 12);
    credit.nuevo_credito = !session.db.exists(
        "select 1 from crprestamo where cidasociad = :associate and nsaldocred > 0", {{"associate", associate}});
    const HeldCredit held{.available = calcular_disponible(session, associate, credit.ccodigolin),
                          .owed = owedOnLoans(session.db, associate, credit.ccodigolin, false)};
    refuseIf(credit.nmontoapli > held.available, stop("El monto del crédito excede el disponible."));
    credit.held = held;
    // Line 01 keeps one loan: the dialog quotes the credit on it as it stands.
    credit.agrupalinea = true;
    credit.quoted = QuotedCredit{loanQuotedOn(session.db, {.associate = associate, .line = credit.ccodigolin})};
}

/// Pays what is due in one of the ways that the sample's registers offer.
void payTheSale(Shift& shift, InvoiceDraft& draft, Random& random, int n) {
    const QString voucher = QString("%1-%2").arg(shift.code()).arg(n);
    // Foreign currency is taken in cash or by card; the card vouchers go into deposits of their own currency.
    if (draft.header.ccodmoneda != "001") {
        if (pick(random, 3) == 0) {
            byCard(addPayment(shift, draft, anyOf(random, std::array{"03", "04"})), random, voucher);
            return;
        }
        const InvoiceTotals totals = draft.calcular_totales();
        addPayment(shift, draft, "01", totals.nmontotota + pick(random, 3) * 10);
        return;
    }
    switch (pick(random, 13)) {
    case 0:
        addPayment(shift, draft, "02").cdocumento = "CH-" + voucher;
        return;
    case 1:
        byCard(addPayment(shift, draft, anyOf(random, std::array{"03", "04"})), random, voucher);
        return;
    case 2:
        addPayment(shift, draft, "40");
        return;
    case 3:
        addPayment(shift, draft, "51");
        return;
    case 4:
        addPayment(shift, draft, "77").ccuentacon = "6-01-01-004";
        return;
    case 5: {
        forClient(draft, anyOf(random, clients));
        addPayment(shift, draft, "50");
        return;
    }
    case 6: {
        forAssociate(draft, anyOf(random, associates));
        PaymentLine& deduction = addPayment(shift, draft, "98");
        deduction.ccodigolin = "0002001";
        deduction.cdocumento = "0002";
        return;
    }
    case 7:
    case 8:
        onCredit(shift, draft, random);
        return;
    case 9: {
        forClient(draft, anyOf(random, clients));
        PaymentLine& credit = addPayment(shift, draft, "99");
        credit.ccodigolin = "01";
        credit.nnumepagos = 1 + pick(random, 3);
        credit.cfrecupago = "M";
        return;
    }
    case 10: {
        // Part by cheque, the rest in cash with change.
        const Decimal total = draft.calcular_totales().nmontotota;
        addPayment(shift, draft, "02", (total / 2).rounded(0)).cdocumento = "CH-" + voucher;
        [[fallthrough]];
    }
    default: {
        const InvoiceTotals totals = draft.calcular_totales();
        const Decimal due = totals.nmontotota - totals.nmontopaga;
        addPayment(shift, draft, "01", due + pick(random, 3) * 1000);
    }
    }
}

void sale(Shift& shift, Random& random, int n) {
    InvoiceDraft draft{
        .header = {.ccodmoneda = pick(random, 6) == 0 ? "002" : "001", .ccodtipcli = "0001", .ccodbodega = "0001"}};
    const int lines = 1 + pick(random, 5);
    for (int line = 0; line < lines; ++line) {
        const auto [code, quantity] = anyProduct(random);
        addLine(shift, draft, product(code), quantity);
    }
    payTheSale(shift, draft, random, n);
    const PostedInvoice posted = salvar(shift.session(), shift.till(), draft);
    shift.log().write({"SAVED", QString::number(n), QString::number(posted.nconsdocum), posted.cnumdocume,
                       QString::number(draft.lines.size()), QString::number(draft.payments.size())});
}

/// The quick sale's lines typed as on its form, then one cash payment, with change now and then.
void quickSale(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    const QuickSale& sale = shift.quickSale();
    const QuickLines entry(session, sale);
    InvoiceDraft draft;
    if (pick(random, 4) == 0) {
        draft.customer.cidasociad = anyOf(random, associates);
        draft.customer.cnombrecli = associateName(session, draft.customer.cidasociad);
    }
    const int lines = 1 + pick(random, 4);
    for (int typed = 0; typed < lines; ++typed) {
        const auto [code, quantity] = anyProduct(random);
        QuickLineEntry line;
        entry.enterQuantity(line, quantity);
        entry.enterCode(line, QString::number(7441000000000 + code));
        const std::optional<std::size_t> repeats = entry.validar_item(line, draft.lines);
        entry.salvar_item(line, draft.lines, repeats);
    }
    const Decimal total = draft.calcular_totales().nmontotota;
    draft.payments = {
        PaymentLine{.ccodformpa = "01", .nmontoreci = total + pick(random, 3) * 1000, .nmontoapli = total}};
    validar(sale, cargar_saldo(session, sale), draft);
    const PostedQuickSale posted = salvar(session, sale, draft);
    shift.log().write({"SAVED", QString::number(n), QString::number(posted.nconsdocum), posted.cnumdocume,
                       QString::number(draft.lines.size()), QString::number(draft.payments.size())});
}

/// Voids one of the register's latest invoices, chosen from the void form's search, newest first.
void voidInvoice(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    const LookupQuery search(session, searchOfInvoices(shift.code(), false));
    const Table found = search.run({.column = 4, .descending = true, .rows = 20});
    if (found.empty()) {
        shift.log().write({"DONE", QString::number(n)});
        return;
    }
    const Row& chosen = found[pick(random, int(found.size()))];
    const std::optional<InvoiceToVoid> invoice = cargar_factura(session, {.ccodigocaj = shift.code(),
                                                                          .cnumdocume = chosen.text("cnumdocume"),
                                                                          .nconsdocum = chosen.integer("nconsdocum")});
    if (!invoice) {
        // A closing of the register by the back office took the invoice to history after the search listed it; the
        // form tells the cashier so, and she looks for it again.
        refuseIf(session.db.exists("select 1 from fahdocumen where nconsdocum = :invoice",
                                   {{"invoice", chosen.integer("nconsdocum")}}),
                 stop("No se encontró el asiento contable de la factura."));
        throw std::runtime_error("La factura " + chosen.text("nconsdocum").toStdString() + " no se pudo cargar.");
    }
    if (invoice->problem)
        throw std::runtime_error(invoice->problem->text.toStdString());
    // The cashier hands the cash back from the drawer, and first puts in what the deposits have taken out. A void
    // leaves the register's cash as it is where the drawer cannot cover the cash paid, which no sale then explains.
    Decimal paidInCash;
    for (const Row& payment : invoice->saved.payments) {
        if (payment.text("ccodformpa") == u"01")
            paidInCash += payment.number("nmontoapli");
    }
    const QString currency = invoice->header().text("ccodmoneda");
    const Decimal drawer = fun_abrirsaldocaja(session, {shift.code(), currency}).balances.cash;
    if (drawer < paidInCash) {
        refuseIf(currency != "001", "La caja no tiene el efectivo que la factura devuelve.");
        saveCashMovement(session, shopRegisters(),
                         {.ccodigocaj = shift.code(),
                          .ctipomovim = cashEntry,
                          .cnumdeposi = QString::number(n),
                          .cdescripci = "Efectivo para una anulación",
                          .nmontotran = paidInCash - drawer,
                          .ccuentacon = "1-01-01-004"});
    }
    shift.log().write({"VOIDING", QString::number(n), QString::number(invoice->nconsdocum())});
    VoidRequest request{.observations = "Anulada en la jornada. ",
                        .ccodigocaj = shift.code(),
                        .date = invoice->header().date("dfechacrea")};
    if (!anularFactura(session, shift.voidSettings(), *invoice, request))
        throw Refusal("La anulación no se confirmó.");
    shift.log().write({"VOIDED", QString::number(n), QString::number(invoice->nconsdocum())});
}

/// The restaurant's register, which every cashier of the day serves and none closes.
const QString restaurantRegister = "0090";

/// Voids a bill of the restaurant's register, listed with its `nnumdocume`, `nconsfactu` and whether it was `closed`.
void voidRestaurantBillOf(Shift& shift, int n, const Row& chosen) {
    Session& session = shift.session();
    const qint64 number = chosen.integer("nnumdocume");
    const auto load = [&](bool history) {
        return loadRestaurantBill(session, {.ccodigocaj = restaurantRegister,
                                            .nnumdocume = number,
                                            .nconsfactu = chosen.integer("nconsfactu"),
                                            .history = history});
    };
    const bool closed = chosen.integer("closed") == 1;
    std::optional<InvoiceToVoid> bill = load(closed);
    // Another register's closing may have taken an open bill to history since it was listed.
    if (!bill && !closed)
        bill = load(true);
    if (!bill)
        throw std::runtime_error("La factura de restaurante " + std::to_string(number) + " no se pudo cargar.");
    const QString id = QString::number(bill->nconsdocum());
    shift.log().write({"SODAVOIDING", QString::number(n), id});
    const VoidedInvoice voided =
        voidRestaurantBill(session, shift.restaurantVoidSettings(), *bill, {.ccodigocaj = restaurantRegister});
    shift.log().write({"SODAVOIDED", QString::number(n), id, voided.consmovi});
}

/// A bill at the restaurant's register, as its bill builder writes it: one or two plates of the day's menu, at times
/// with a water, in cash.
void billPlates(Shift& shift, Random& random, int n) {
    RestaurantBill bill{.ccodigocaj = restaurantRegister,
                        .ccodbodega = "0001",
                        .cnombrecli = "CLIENTE DE LA JORNADA",
                        .nidmenu = 1,
                        .items = {{"PL01", 1 + pick(random, 2)}}};
    if (pick(random, 2) == 0)
        bill.items.push_back({"AGUA", 1});
    const WrittenBill written = writeRestaurantBill(shift.session(), bill);
    shift.log().write({"BILLED", QString::number(n), QString::number(written.nconsfactu)});
}

/// A bill at the restaurant's register. One time in three the cashier voids one of the register's normal bills
/// instead, of the open period on even operations and of a closed one on odd ones, whose void changes the open period;
/// either, where the other has none.
void restaurant(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    if (pick(random, 3) == 0) {
        // A closing moves the register's bills to history; a bill of a closed period is voided from there.
        const Table newest = session.db.query(
            "select nnumdocume, nconsfactu, closed from (select nnumdocume, nconsfactu, closed, row_number() over "
            "(partition by closed order by nconsfactu desc) as place from (select nnumdocume, nconsfactu, 0 as closed "
            "from fafactsoda where ccodigocaj = :register and cestado = 'N' union all select nnumdocume, nconsfactu, "
            "1 from fahfacsoda where ccodigocaj = :register and cestado = 'N') b) p where place <= 20 "
            "order by closed, nconsfactu desc",
            {{"register", restaurantRegister}});
        std::vector<Row> bills;
        for (const Row& bill : newest) {
            if (bill.integer("closed") == n % 2)
                bills.push_back(bill);
        }
        if (bills.empty())
            bills.assign(newest.begin(), newest.end());
        if (!bills.empty()) {
            voidRestaurantBillOf(shift, n, bills[pick(random, int(bills.size()))]);
            return;
        }
    }
    billPlates(shift, random, n);
}

void cashMovement(Shift& shift, Random& random, int n) {
    const bool in = pick(random, 2) == 0;
    saveCashMovement(shift.session(), shopRegisters(),
                     {.ccodigocaj = shift.code(),
                      .ctipomovim = in ? cashEntry : cashToAccount,
                      .cnumdeposi = QString::number(n),
                      .cdescripci = in ? "Fondo de cambio" : "Pago de servicios",
                      .nmontotran = (1 + pick(random, 5)) * (in ? 1000 : 300),
                      .ccuentacon = "1-01-01-004"});
    shift.log().write({"DONE", QString::number(n)});
}

/// Deposits every document of that type and currency that the register holds; false when it holds none. The
/// register is the shift's own unless another is named. The cash of another register stays in its drawer: its cashier
/// is at work and hands cash back from it on a void, after putting in what her own deposits took out, which holds only
/// while nobody else empties the drawer.
bool depositAll(Shift& shift, const QString& type, const QString& voucher, const QString& currency = "001",
                const QString& other = {}) {
    const QString code = other.isEmpty() ? shift.code() : other;
    const QString name =
        other.isEmpty() ? shift.till().cnombrecaj
                        : shift.session()
                              .db.value("select cnombrecaj from facajas where ccodigocaj = :code", {{"code", code}})
                              .text();
    Deposit deposit{
        .ccodigocaj = code, .cnombrecaj = name, .cnumdeposi = voucher, .ccodmoneda = currency, .ctipodepos = type};
    const DepositModes modes = depositModes(shift.session());
    // Outside the foreign-currency mode the form deposits only the local currency.
    if (currency != "001" && !(modes.databaseOffers && modes.foreignCurrency))
        return false;
    deposit.documents = offeredDocuments(shift.session(), shopRegisters(), modes, code, type, currency);
    // The cashier types the cash that the register holds, which cash movements have changed since the sales.
    if (type == cashAndCheques) {
        deposit.documents = withoutCash(deposit.documents);
        const Decimal cash = other.isEmpty()
                                 ? fun_abrirsaldocaja(shift.session(), localTill(shopRegisters(), code)).balances.cash
                                 : Decimal();
        if (cash > 0)
            includeCash(deposit.documents, cash);
    }
    for (qsizetype row = 0; row < deposit.documents.size(); ++row)
        deposit.documents.set(row, "seleccion", true);
    if (deposit.documents.empty() || depositTotal(deposit.documents) <= 0)
        return false;
    saveLogged(shift, shopRegisters(), modes, deposit);
    return true;
}

void deposit(Shift& shift, Random& random, int n) {
    if (pick(random, 4) == 0)
        depositAll(shift, cardVouchers, QString::number(n), "002");
    else
        depositAll(shift, pick(random, 2) == 0 ? cashAndCheques : cardVouchers, QString::number(n));
    shift.log().write({"DONE", QString::number(n)});
}

/// Closes the register, or now and then the one before it, as the back office does while that one goes on selling,
/// in dollars too. The sample closes a register with its cash in the drawer, so the back office deposits only the
/// other's documents.
void closing(Shift& shift, Random& random, int n) {
    const int own = shift.code().toInt();
    const QString closed =
        own > 1 && pick(random, 2) == 0 ? QString::number(own - 1).rightJustified(4, '0') : QString();
    const QString voucher = QString::number(n);
    depositAll(shift, cardVouchers, voucher, "001", closed);
    depositAll(shift, cardVouchers, voucher, "002", closed);
    depositAll(shift, cashAndCheques, voucher, "001", closed);
    closeRegister(shift.session(), shopRegisters(), closingSettings(shift.session()),
                  closed.isEmpty() ? shift.code() : closed);
    shift.log().write({"DONE", QString::number(n)});
}

/// How a ticket is paid: in any of the ways that the day draws, or in cash.
enum class TicketPayment { Drawn, Cash };

/// A ticket of one to three days on either route at the shift's ticket register: an associate's in cash, by cheque or
/// on credit line 01, held as the payment dialog holds it to what the associate has available, or a non-member's in
/// cash; in cash alone when told so.
void sellTicket(Shift& shift, Random& random, int n, TicketPayment paid) {
    Session& session = shift.session();
    const tickets::TicketSale& sale = shift.ticketSale();
    const bool member = pick(random, 4) != 0;
    const bool route = pick(random, 2) == 0;
    tickets::TicketDraft draft{.customer = member ? *tickets::cargar_cliente(session, "A", anyOf(random, associates))
                                                  : *tickets::cargar_cliente(session, "C", "C-2001"),
                               .cidruta = route ? "CARSJO" : "CARPAR",
                               .cidempresa = "TRANSVA",
                               .cdeempresa = "Transportes del Valle S.A.",
                               .npreciouni = route ? (member ? 650 : 900) : (member ? 400 : 550),
                               .ncostounit = route ? 500 : 300};
    const int days = 1 + pick(random, 3);
    for (int day = 0; day < days; ++day)
        draft.days.push_back({session.workDate().addDays(day), "DIURNO", {}, true, pick(random, 3) != 0});
    PaymentLine payment{.ccodformpa = "01",
                        .cdetformpa = "Efectivo",
                        .ccodigocaj = sale.ccodigocaj,
                        .ccodmoneda = sale.ccodmoneda,
                        .nmontoreci = draft.total(),
                        .nmontoapli = draft.total()};
    const int way = member && paid == TicketPayment::Drawn ? pick(random, 3) : 0;
    if (way == 1) {
        payment.ccodformpa = "02";
        payment.cdetformpa = "Cheque";
        payment.cdocumento = QString("CH-T%1-%2").arg(shift.code()).arg(n);
        payment.ccodibanca = "0001";
    } else if (way == 2) {
        draft.customer = *tickets::cargar_cliente(session, "A", anyOf(random, creditAssociates));
        payment.ccodformpa = "99";
        payment.cdetformpa = "Crédito";
        payment.ccodigolin = "01";
        payment.nnumepagos = 1 + pick(random, 12);
        if (const std::optional<CreditFigure> figure =
                getdisp(session, payment.ccodigolin, draft.customer.cidasociad, SellingContext::Tickets)) {
            const HeldCredit held{
                .available = availableAmount(session, *figure, draft.customer.cidasociad, payment.ccodigolin),
                .owed = owedOnLoans(session.db, draft.customer.cidasociad, payment.ccodigolin, false)};
            refuseIf(payment.nmontoapli > held.available, stop("El monto del crédito excede el disponible"));
            payment.held = held;
        }
        // Quoted on the line's one loan as it stands, within that loan's terms, as the dialog quotes it.
        payment.agrupalinea = true;
        payment.quoted = QuotedCredit{loanQuotedOn(
            session.db, {.associate = draft.customer.cidasociad, .line = payment.ccodigolin, .policy = ticketLoans()})};
    }
    draft.payments = {payment};
    tickets::validar(draft, tickets::cargar_saldo(session, sale));
    const tickets::PostedTicket posted = tickets::salvar(session, sale, draft);
    shift.log().write({"TICKET", QString::number(n), posted.cnumdocume, QString::number(draft.days.size()),
                       QString::number(draft.payments.size())});
}

void ticketSale(Shift& shift, Random& random, int n) {
    sellTicket(shift, random, n, TicketPayment::Drawn);
}

/// Voids one of the ticket register's latest tickets that are still open, newest first.
void ticketVoid(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    const tickets::TicketSale& sale = shift.ticketSale();
    const Table open = session.db.query("select cnumdocume from fpdocument where ccodigocaj = :code and cstatdocum = "
                                        "'N' order by cnumdocume desc limit 20",
                                        {{"code", sale.ccodigocaj}});
    if (open.empty()) {
        shift.log().write({"DONE", QString::number(n)});
        return;
    }
    const QString number = open[pick(random, int(open.size()))].text("cnumdocume");
    const std::optional<tickets::TicketToVoid> ticket = tickets::cargar_factura(session, sale.ccodigocaj, number);
    tickets::checkVoid(ticket);
    shift.log().write({"TICKETVOIDING", QString::number(n), number});
    tickets::anular(session, sale.till(), sale.ctipasient, *ticket);
    shift.log().write({"TICKETVOIDED", QString::number(n), number});
}

bool depositFamilyOnce(Shift& shift, const RegisterFamily& family, const QString& code, const QString& type,
                       const QString& voucher);

/// Deposits everything that the family's register holds, its cash typed, as its cashier does at the end of a stretch:
/// the documents listed, ticked, and the cash balance typed into the deposit's cash. Where another register took out
/// cash or a document between the listing and the saving, she is told so, lists them again and deposits once more.
bool depositFamily(Shift& shift, const RegisterFamily& family, const QString& code, const QString& type, int n) {
    try {
        return depositFamilyOnce(shift, family, code, type, QString::number(n));
    } catch (const Refusal& refusal) {
        const QString& text = refusal.message.text;
        if (!text.startsWith("El monto a depositar es mayor al saldo de la caja") &&
            !text.contains("ya no está pendiente de depósito"))
            throw;
        shift.log().write({"REFUSED", QString::number(n), oneLine(text)});
    }
    return depositFamilyOnce(shift, family, code, type, QString::number(n));
}

bool depositFamilyOnce(Shift& shift, const RegisterFamily& family, const QString& code, const QString& type,
                       const QString& voucher) {
    Session& session = shift.session();
    Deposit deposit{.ccodigocaj = code,
                    .cnombrecaj = "Caja " + code,
                    .cnumdeposi = voucher,
                    .ccodmoneda = "001",
                    .ctipodepos = type};
    deposit.documents = withoutCash(offeredDocuments(session, family, {}, code, type, "001"));
    for (qsizetype row = 0; row < deposit.documents.size(); ++row)
        deposit.documents.set(row, "seleccion", true);
    if (type == cashAndCheques) {
        const Decimal cash = fun_abrirsaldocaja(session, localTill(family, code)).balances.cash;
        if (cash > 0)
            includeCash(deposit.documents, cash);
    }
    if (deposit.documents.empty() || depositTotal(deposit.documents) <= 0)
        return false;
    saveLogged(shift, family, {}, deposit);
    return true;
}

/// A customer buys a ticket in cash and the cashier deposits the ticket register's cash: the deposit has the ticket's
/// cash to take whatever came before it at the register.
void ticketDeposit(Shift& shift, Random& random, int n) {
    sellTicket(shift, random, n, TicketPayment::Cash);
    depositFamily(shift, ticketRegisters(), shift.ticketSale().ccodigocaj, cashAndCheques, n);
    shift.log().write({"DONE", QString::number(n)});
}

/// Deposits the ticket register's cheques and closes it; its cash passes into the next period.
void ticketClosing(Shift& shift, Random&, int n) {
    const QString code = shift.ticketSale().ccodigocaj;
    Deposit cheques{
        .ccodigocaj = code, .cnumdeposi = QString::number(n), .ccodmoneda = "001", .ctipodepos = cashAndCheques};
    cheques.documents = offeredDocuments(shift.session(), ticketRegisters(), {}, code, cashAndCheques, "001");
    if (!cheques.documents.empty())
        saveLogged(shift, ticketRegisters(), {}, cheques);
    closeRegister(shift.session(), ticketRegisters(), closingSettings(shift.session()), code);
    shift.log().write({"DONE", QString::number(n)});
}

/// A customer pays a bill and the cashier deposits the restaurant register's cash, which the day's bills are paid in:
/// the deposit has the bill's cash to take however the other shifts have billed, voided, deposited and closed.
void restaurantDeposit(Shift& shift, Random& random, int n) {
    billPlates(shift, random, n);
    depositFamily(shift, restaurantRegisters(), restaurantRegister, cashAndCheques, n);
    shift.log().write({"DONE", QString::number(n)});
}

/// Deposits the restaurant register's cards and closes it, while the other shifts go on billing on it. A last
/// customer pays just before, so that the closing takes a bill however far the other shifts have come.
void restaurantClosing(Shift& shift, Random& random, int n) {
    billPlates(shift, random, n);
    depositFamily(shift, restaurantRegisters(), restaurantRegister, cardVouchers, n);
    ClosingSettings settings = closingSettings(shift.session());
    settings.logged = loggedClosingInForce(shift.session(), restaurantRegisters());
    closeRegister(shift.session(), restaurantRegisters(), settings, restaurantRegister);
    shift.log().write({"DONE", QString::number(n)});
    // The cashier then voids the newest bill that the closing took, from history, as a customer comes back with it;
    // the restaurant's other voids reach the closed periods only when a closing has come before them.
    const std::optional<Row> newest = shift.session().db.row(
        "select nnumdocume, nconsfactu, 1 as closed from fahfacsoda where ccodigocaj = :register and cestado = 'N' "
        "order by nconsfactu desc limit 1",
        {{"register", restaurantRegister}});
    if (newest)
        voidRestaurantBillOf(shift, n, *newest);
}

struct OperationKind {
    const char* name;
    /// How often it comes, against the others.
    int weight;
    void (*run)(Shift&, Random&, int n);
};

/// What a register does during the day. A kind of operation is one row here and one function above.
constexpr OperationKind operationKinds[] = {
    {"venta", 71, sale},
    // Beside the sales, so that adding it moved no other kind of a seeded day.
    {"aplicacion bancaria", 1, bankApplication},
    {"venta rapida", 10, quickSale},
    {"anulacion", 6, voidInvoice},
    {"movimiento", 8, cashMovement},
    {"deposito", 8, deposit},
    {"cierre", 2, closing},
    {"ajuste", 2, adjustment},
    {"nota de costo", 1, costNote},
    {"traslado", 2, transfer},
    {"toma fisica", 1, count},
    {"pasaje", 5, ticketSale},
    {"anulacion de pasaje", 2, ticketVoid},
    {"requisicion", 2, requisition},
    {"anulacion de requisicion", 1, requisitionVoid},
    {"consignacion", 2, consignment},
    {"anulacion de consignacion", 1, consignmentVoid},
    {"restaurante", 3, restaurant},
    {"deposito de pasajes", 1, ticketDeposit},
    {"cierre de pasajes", 1, ticketClosing},
    {"deposito de restaurante", 1, restaurantDeposit},
    {"cierre de restaurante", 1, restaurantClosing},
    {"compra", 2, purchase},
    {"devolucion de compra", 1, purchaseReturn},
    {"conversion de comisiones", 1, commissionConversion},
};

const OperationKind& chooseKind(Random& random) {
    int total = 0;
    for (const OperationKind& kind : operationKinds)
        total += kind.weight;
    int drawn = pick(random, total);
    for (const OperationKind& kind : operationKinds) {
        if ((drawn -= kind.weight) < 0)
            return kind;
    }
    return operationKinds[0];
}

bool lostConnection(const DbError& error) {
    // The driver reports a connection that the server dropped in the middle of a statement as a general error.
    static const QStringList dropped{"server closed the connection unexpectedly", "no connection to the server",
                                     "could not receive data from server", "could not send data to server"};
    return error.state.startsWith("08") || error.state == "57P01" || error.state == "57P02" || error.state == "57P03" ||
           error.state.isEmpty() ||
           std::ranges::any_of(dropped, [&](const QString& text) { return error.description.contains(text); });
}

} // namespace

int workShift(const RegisterShift& plan) {
    DayLog log(plan.log);
    try {
        Shift shift(plan, log);
        for (int n = plan.first; n <= plan.last; ++n) {
            Random random(std::array<quint32, 3>{plan.seed, quint32(plan.ccodigocaj.toUInt()), quint32(n)}.data(), 3);
            const OperationKind& kind = chooseKind(random);
            log.write({"OP", QString::number(n), kind.name});
            try {
                kind.run(shift, random, n);
            } catch (const Refusal& refusal) {
                log.write({"REFUSED", QString::number(n), oneLine(refusal.message.text)});
            } catch (const DbError& error) {
                if (lostConnection(error)) {
                    log.write({"LOST", QString::number(n), error.state, oneLine(error.description)});
                    return 3;
                }
                const QString finding = error.state == "40P01" ? "DEADLOCK" : "FAULT";
                log.write({finding, QString::number(n), error.state,
                           oneLine(error.description + " [" + error.statement + "]")});
            } catch (const std::exception& error) {
                log.write({"FAULT", QString::number(n), "", oneLine(QString::fromUtf8(error.what()))});
            }
            // The operation came to its end, whatever it met: no kill fell before this line.
            log.write({"END", QString::number(n)});
        }
    } catch (const Refusal& refusal) {
        // Without its register, or without a connection, the workstation starts again.
        log.write({"LOST", "0", "", oneLine(refusal.message.text)});
        return 3;
    } catch (const std::exception& error) {
        log.write({"LOST", "0", "", oneLine(QString::fromUtf8(error.what()))});
        return 3;
    }
    return 0;
}

} // namespace nivar
