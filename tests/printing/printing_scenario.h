/*
 * Gives the printing tests a sale in the database and a print request that describes it. A test
 * picks the traits in SaleToPrint, calls saved() to write header, lines and payment, and passes
 * the identity it answers to requestFor(). The request is built from fixed values and the sale
 * given to that second call, not read back from the tables, so a trait left out there takes its
 * default.
 */
#pragma once

#include "printing/layouts/printing_layouts.h"
#include "printing/print_request.h"
#include "support/scenario.h"

namespace nivar {

/// A sale to print: the header, its lines and its payments are written as the posting leaves them.
struct SaleToPrint {
    /// "A" for associate 1001, "C" for client C001.
    QString customer = "A";
    // Each line is worth 1000 net plus 130 tax. The product number keeps three digits for the
    // line, so the count should stay within 999.
    int lines = 2;
    /// Paid in cash, with that much change; or on the loan, when one is named.
    Decimal change = 500;
    // Left empty, the sale is stored as kind "CO" with payment form "01"; with a loan it becomes
    // "CR" with form "99".
    QString loan;
    QString number = "000000000000123";
    // Table of the header. With "fahdocumen" the lines go to fahdetadoc and the payment to
    // fahpagodoc; other names keep fadetadocu and fapagodocu.
    QString header = "fadocument";
    QString notes = "Entregar en bodega";
};

class PrintingScenario : public Scenario {
protected:
    PrintingScenario() { session.devices->layouts.add(printingLayouts()); }

    /// Writes the sale and answers its identity.
    qint64 saved(const SaleToPrint& sale = {}) {
        const bool associate = sale.customer == "A";
        // The next identity is taken over both header tables, so a sale in one never shares its
        // number with a sale in the other. With both empty, coalesce makes the first one 1.
        const qint64 id = value("select coalesce(max(nconsdocum), 0) + 1 from (select nconsdocum from fadocument"
                                " union all select nconsdocum from fahdocumen) d")
                              .integer();
        const QString lines = sale.header == "fahdocumen" ? "fahdetadoc" : "fadetadocu";
        const QString payments = sale.header == "fahdocumen" ? "fahpagodoc" : "fapagodocu";
        const Decimal total = Decimal(1130) * sale.lines;
        given("insert into " + sale.header +
                  " (nconsdocum, cnumdocume, ccodigocaj, cidasociad, cidcliente, cnombrecli, cnotadocum, ccodvendor,"
                  " nmontoneto, nmontoimpu, nmontotota, ccodmoneda, dfechacrea, ctipdocume, ccodigousu, cnumoperac)"
                  " values (:id, :number, '0001', :associate, :client, :name, :notes, 'ADMIN', :net, :tax, :total,"
                  " '001', '2024-03-05 10:30', :kind, 'ADMIN', :loan)",
              {{"id", id},
               {"number", sale.number},
               {"associate", associate ? Value("1001") : Value()},
               {"client", associate ? Value() : Value("C001")},
               {"name", associate ? "ARAYA MONGE ANA LUCÍA" : "SODA LA ESQUINA S.A."},
               {"notes", sale.notes},
               {"net", Decimal(1000) * sale.lines},
               {"tax", Decimal(130) * sale.lines},
               {"total", total},
               {"kind", sale.loan.isEmpty() ? "CO" : "CR"},
               {"loan", sale.loan.isEmpty() ? Value() : Value(sale.loan)}});
        given("insert into " + lines +
                  " (nconsdocum, norden, cnumdocume, ccodigocaj, cnumproduc, cdescprodu, cunimedida, ncantidad,"
                  " npreciouni, nmtoimpues, npreciotot, ccodbodega)"
                  " select :id, n, :number, '0001', '000000000000' || lpad(cast(n as text), 3, '0'),"
                  " 'Artículo ' || n, '0001', 1, 1000, 130, 1130, '0001' from generate_series(1, :lines) n",
              {{"id", id}, {"number", sale.number}, {"lines", sale.lines}});
        // The amount received is the total plus the change: two lines make 2 x 1130 = 2260, and
        // with 500 change 2760 is received and 2260 applied.
        given("insert into " + payments +
                  " (nconsdocum, cnumdocume, ccodigocaj, ccodformpa, cdocumento, ccodmoneda, nmontoreci, nmontoapli)"
                  " values (:id, :number, '0001', :form, :loan, '001', :received, :total)",
              {{"id", id},
               {"number", sale.number},
               {"form", sale.loan.isEmpty() ? "01" : "99"},
               {"loan", sale.loan},
               {"received", total + sale.change},
               {"total", total}});
        return id;
    }

    /// What the invoice form hands its print for that sale.
    PrintRequest requestFor(qint64 id, const SaleToPrint& sale = {}) {
        // As in saved(), a customer other than "A" is taken as client C001.
        const bool associate = sale.customer == "A";
        PrintRequest request{.nconsdocum = id,
                             .ccodigocaj = "0001",
                             .cnombrecaj = "Caja principal ",
                             .ccodbodega = "0001",
                             .ctipoclien = associate ? "A" : "C",
                             .cidasociad = associate ? "1001" : "C001",
                             .cnombrecli = associate ? "ARAYA MONGE ANA LUCÍA" : "SODA LA ESQUINA S.A.",
                             .cnumdocume = sale.number,
                             .dfechacrea = QDate(2024, 3, 5),
                             .cnotadocum = sale.notes,
                             .ccodmoneda = "001"};
        for (int line = 1; line <= sale.lines; ++line)
            request.products += QString("000000000000%1").arg(line, 3, 10, QChar('0'));
        return request;
    }

    /// Gives register 0001 that print format.
    void registerPrintsWith(const QString& cconsforma) {
        // saved() and requestFor() both name register 0001, so the format reaches the sales built
        // here.
        given("update faparacaja set cconsforma = :format where ccodigocaj = '0001'", {{"format", cconsforma}});
    }
};

} // namespace nivar
