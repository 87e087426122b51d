#pragma once

#include "credit/loan_posting.h"
#include "sales/line_amounts.h"
#include "sales/posting/post_invoice.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {

/// Sales at register 0001 of the sample company. Sample product n is 7441000000000 + n; the first eight have no tax
/// and the rest 13%, and each has 100 units in warehouse 0001 at four fifths of its price. Associate 1001 may buy up
/// to 200,000 on credit line 01; client C001 on receivable line 01.
class PostingScenario : public Scenario {
protected:
    static QString product(int n) { return QString::number(7441000000000 + n).rightJustified(15, '0'); }

    /// Adds a line of the product at its price, with the discount percentage.
    InvoiceLine& sell(int n, Decimal quantity, Decimal discountPercent = 0, const QString& warehouse = "0001") {
        const Row row = *db.find("inproducto", {{"cnumproduc", product(n)}});
        const LineAmounts amounts = total_linea({.quantity = quantity,
                                                 .price = row.number("nprecioven"),
                                                 .discountPercent = discountPercent,
                                                 .taxPercent = row.number("nimpuestos")},
                                                {});
        draft.lines.push_back({.cnumproduc = product(n),
                               .cdescprodu = row.text("cnomproduc"),
                               .cunimedida = row.text("cunimedida"),
                               .ncantidad = quantity,
                               .npreciouni = amounts.price,
                               .ndescuento = amounts.discountPercent,
                               .nmontodesc = amounts.discount,
                               .nmtoimpues = amounts.tax,
                               .npreciotot = amounts.total,
                               .nmontocost = row.number("npreciouni"),
                               .ccodbodega = warehouse,
                               .cmaneexist = row.yes("cmaneexist")});
        return draft.lines.back();
    }

    /// A line of the product at a price, tax and unit cost of the test's own, without discount.
    InvoiceLine& sellAt(int n, Decimal quantity, Decimal price, Decimal tax, Decimal cost) {
        InvoiceLine& line = sell(n, quantity);
        line.npreciouni = price;
        line.nmtoimpues = tax;
        line.npreciotot = (quantity * price + tax).rounded(2);
        line.nmontocost = cost;
        return line;
    }

    Decimal total() const { return draft.calcular_totales().nmontotota; }

    /// A payment of the form; the whole of what is still due unless an amount is given.
    PaymentLine& pay(const QString& form, std::optional<Decimal> received = {}, std::optional<Decimal> applied = {}) {
        const Decimal due = total() - draft.calcular_totales().nmontopaga;
        PaymentLine line{.ccodformpa = form,
                         .cdetformpa = "Forma " + form,
                         .ccodigocaj = till.ccodigocaj,
                         .ccodmoneda = draft.header.ccodmoneda};
        line.nmontoreci = received.value_or(due);
        line.nmontoapli = applied.value_or(std::min(line.nmontoreci, due));
        draft.payments.push_back(line);
        return draft.payments.back();
    }

    void forAssociate(const QString& code = "1001") {
        draft.customer = {.cidasociad = code,
                          .cnombrecli = "ASOCIADO " + code,
                          .ctipoclien = "A",
                          .nfrecupago = 15,
                          .cfrecupago = "01"};
    }
    void forClient(const QString& code = "C001") {
        draft.customer = {.cidasociad = code, .cnombrecli = "CLIENTE " + code, .ctipoclien = "C"};
    }
    /// A credit of an associate on that line. On a line that keeps one loan, as line 01 does, it is quoted as the
    /// payment dialog quotes it.
    PaymentLine& payOnCredit(std::optional<Decimal> amount = {}, int payments = 12, const QString& code = "01") {
        PaymentLine& line = pay("99", amount);
        line.ccodigolin = code;
        line.nnumepagos = payments;
        line.nuevo_credito = !db.exists("select 1 from crprestamo where cidasociad = :associate and nsaldocred > 0",
                                        {{"associate", draft.customer.cidasociad}});
        requoteCredits();
        return line;
    }
    /// Quotes the invoice's credits on lines that keep one loan again, on the loans as they now stand, as the payment
    /// dialog does when it opens on them.
    void requoteCredits() {
        std::map<QString, Decimal> earlier;
        for (PaymentLine& payment : draft.payments) {
            if (!payment.isCredit())
                continue;
            payment.agrupalinea =
                db.value("select nnumcreaut from crcodlinea where ccodigolin = :line", {{"line", payment.ccodigolin}})
                    .integer() == 1;
            payment.quoted.reset();
            if (payment.agrupalinea) {
                const LoanRequest request{.associate = draft.customer.cidasociad, .line = payment.ccodigolin};
                payment.quoted = QuotedCredit{loanQuotedOn(db, request), earlier[payment.ccodigolin]};
            }
            earlier[payment.ccodigolin] += payment.nmontoapli;
        }
    }

    PostedInvoice save() { return salvar(session, till, draft); }
    /// The entry's lines as "account|side|amount|text".
    QStringList entryLines(const QString& number = "0000000001") {
        return rows("select ccuentacon, ctipomovim, nmontomovi, cdetalleli from codesgnoapli where cnumasient = "
                    ":number order by nidlinea",
                    {{"number", number}});
    }
    void startNewInvoice() {
        draft.lines.clear();
        draft.payments.clear();
    }

    SalesRegister till = loadSalesRegister(session, "0001");
    InvoiceDraft draft{.header = {.ccodmoneda = "001", .ccodtipcli = "0001", .ccodbodega = "0001"}};
};

} // namespace nivar
