#pragma once

#include "quicksale/quick_lines.h"
#include "quicksale/quick_posting.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {

/// Quick sales at register 0001 of the sample company, from warehouse 0001 at the associates' prices. Sample product
/// n is 7441000000000 + n; the first eight have no tax and the rest 13%, and each has 100 units in warehouse 0001 at
/// four fifths of its price.
class QuickScenario : public Scenario {
protected:
    static QString product(int n) { return QString::number(7441000000000 + n).rightJustified(15, '0'); }

    QuickSignOn signOn{.ccodigocaj = "0001",
                       .cnombrecaj = "Caja principal",
                       .ccodbodega = "0001",
                       .cdesbodega = "Bodega central",
                       .ccodtipcli = "0001"};

    QuickSale& sale() {
        if (!sale_)
            sale_ = startQuickSale(session, signOn);
        return *sale_;
    }
    QuickLines lines() { return QuickLines(session, sale()); }

    /// Enters a line as the cashier types it: quantity, code, discount, then "Guardar Item".
    void sell(int n, Decimal quantity, Decimal discountPercent = 0) {
        QuickLineEntry line;
        const QuickLines entry = lines();
        entry.enterQuantity(line, quantity);
        entry.enterCode(line, QString::number(7441000000000 + n));
        entry.enterPercent(line, discountPercent);
        const std::optional<std::size_t> repeats = entry.validar_item(line, draft.lines);
        entry.salvar_item(line, draft.lines, repeats);
    }
    Decimal total() const { return draft.calcular_totales().nmontotota; }
    /// The one cash payment of the sale.
    void pay(Decimal received) { draft.payments = {PaymentLine{.nmontoreci = received, .nmontoapli = total()}}; }
    PostedQuickSale save() { return salvar(session, sale(), draft); }
    /// The entry's lines as "account|side|amount|text".
    QStringList entryLines(const QString& number = "0000000001") {
        return rows("select ccuentacon, ctipomovim, nmontomovi, cdetalleli from codesgnoapli where cnumasient = "
                    ":number order by nidlinea",
                    {{"number", number}});
    }
    QString name(int n) {
        return value("select cnomproduc from inproducto where cnumproduc = :p", {{"p", product(n)}}).text();
    }

    InvoiceDraft draft;

private:
    std::optional<QuickSale> sale_;
};

} // namespace nivar
