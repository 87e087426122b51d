/*
 * Turns an invoice into the sale's side of its journal entry: for each line a discount, cost and
 * inventory, income or consignment margin, and tax, then a customer bonus and an administrative
 * charge. The lines gather in a private list and join the sale's entry only at the end, either as
 * posted or summed by account, so whatever the payables add to the entry during the walk stands
 * before them. Accounts come from `SaleAccounts`, which `readAccounts` must have created before
 * `generar_asiento` runs. A missing account or rate stops the posting through a refusal.
 */
#include "core/session_core.h"
#include "sales/posting/sale_accounts.h"

namespace nivar {
namespace {

/// Installations whose consignment goods bear no inventory line and no tax from a supplier who charges none.
NIVAR_QUIRK(consignmentWithoutStock, "0345");
/// Installations that collect the tax of consignment goods whatever their margin.
NIVAR_QUIRK(consignmentTaxCollected, "0031");
/// Installations that give associates a bonus on each purchase.
NIVAR_QUIRK(bonusOnPurchases, "0033");

constexpr int textWidth = 120;

const RateRefusals entryRates{"No fue posible obtener el tipo de cambio. (generar_asiento)",
                              "Debe definir el tipo de cambio para el día de hoy. (generar_asiento)"};

// Lives for one call of `generar_asiento`. It holds references to the sale and its accounts, so
// both must outlast it, and `walk` is meant to run once because the gathered lines are not
// cleared.
class SaleEntry {
public:
    explicit SaleEntry(SalePosting& sale)
        : sale_(sale), accounts_(*sale.accounts), lines_(sale.lineDefaults()),
          foreign_(!sale.rates.isLocal(sale.currency())),
          suppliersHaveCurrency_(sale.session.catalogue.fnc_existecampotabla("cpprovedor", "ccodmoneda")) {}

    void walk() {
        for (const InvoiceLine& line : sale_.draft.lines)
            addLine(line);
        // The bonus records the rate of the last line posted, so it goes before the charge, whose
        // account may bring another rate.
        addBonus();
        addCharges();
        // `summary` reads the last line's rate, hence the test for an empty list before it is
        // called.
        sale_.entry.append(sale_.till.prpresume && !lines_.empty() ? summary() : lines_);
    }

private:
    /// The lines, or standard income and tax.
    enum class Kind { Other, Standard };

    JournalLine& post(Side side, const QString& account, Decimal amount, const QString& text, Kind kind = Kind::Other) {
        // One flag per journal line, in the same order. `summary` walks both lists together, so a
        // line added to `lines_` by any other way than `post` would shift the flags that follow.
        standard_.push_back(kind == Kind::Standard);
        return lines_.post(side, account, amount, text.left(textWidth));
    }
    /// A line in the invoice's currency, converted at its account's rate.
    void converted(Side side, const QString& account, Decimal amount, const QString& text, Kind kind = Kind::Other) {
        post(side, account, amount, text, kind).convertAt(sale_.rateFor(account, entryRates));
    }

    /// A debit and a credit per account, in the order of the accounts, with standard income and tax apart; every row
    /// records the rate of the last line.
    JournalLines summary() const {
        JournalLines other, standard;
        auto kind = standard_.begin();
        for (const JournalLine& line : lines_)
            (*kind++ ? standard : other).add(line);
        std::vector<JournalLine> rows;
        for (const JournalLines* part : {&other, &standard}) {
            if (part->empty())
                continue;
            const JournalLines sums = part->summarised();
            rows.insert(rows.end(), sums.begin(), sums.end());
        }
        // Being stable, the sort keeps the order of insertion within an account: if 4101 has both
        // other and standard rows, the other rows come first.
        std::ranges::stable_sort(rows, {}, &JournalLine::account);
        JournalLines summary(sale_.lineDefaults());
        for (const JournalLine& row : rows)
            summary.post(row.side, row.account, row.amount).rate = lines_.back().rate;
        return summary;
    }
    // Hands the account back unchanged when it takes postings, and otherwise refuses with the
    // caller's message. Used as an argument of `converted`, it refuses before a rate is sought for
    // that account.
    QString checked(const QString& account, const char* missing) {
        refuseIf(accounts_.busca_cuenta(account).isEmpty(), stop(missing));
        return account;
    }

    void addLine(const InvoiceLine& drafted) {
        Session& session = sale_.session;
        // The payable may restate the tax that the sale collects.
        InvoiceLine line = drafted;
        // The products must be locked by now, and this line's product among them: both the stock
        // and the row found in it are dereferenced directly.
        const Row& product = *sale_.stock->product(line.cnumproduc);
        const bool payable = product.yes("cgeneracxp");
        const bool hasMargin = product.number("nmtoutilid") > 0;
        const bool stocked = !line.ccodbodega.isEmpty() && product.yes("cmaneexist") && !product.yes("cutilalqui");
        const bool foreignPriced = suppliersHaveCurrency_ && product.yes("ccalcpreci") && foreign_;
        const QString text = line.cdescprodu.trimmed();

        LineAccounts accounts = accounts_.forLine(line, product);
        if (payable) {
            refuseIf(product.text("ccodprovee").trimmed().isEmpty(),
                     stop("NO ESTÁ DEFINIDO EL PROVEEDOR DEL PRODUCTO " + line.cnumproduc +
                          " Es necesario para generar la cuenta por pagar.(generar_asiento)"));
            // Comes before any amount is posted, because the call may change `line` and the tax
            // and income below are read from it afterwards. The draft's own line stays as it was.
            generar_cxp(sale_, drafted, line, product, accounts.tax, foreignPriced);
        }
        if (stocked)
            accounts_.takeWarehouseAccount(line, accounts);

        if (line.nmontodesc > 0) {
            converted(Side::Debit,
                      checked(accounts.discount, "Debe definir la cuenta contable de descuentos para esa categoría del "
                                                 "artículo. (generar_asiento)"),
                      line.nmontodesc, QStringLiteral("Descuento ") + text);
        }
        // Rounded once for the whole quantity, not per unit: 3 units at 1.254 give 3.762, posted
        // as 3.76. The margin below subtracts this same figure.
        const Decimal cost = (line.nmontocost * line.ncantidad).rounded(2);
        if (stocked && line.nmontocost > 0) {
            const QString account = accounts_.costAccount(product, accounts);
            // In local currency already: the line records the rate, and keeps the amount.
            const Decimal rate = foreign_ ? sale_.rateFor(account, entryRates) : Decimal(1);
            post(Side::Debit, account, cost, QStringLiteral("Costo de Mercaderia ") + text).rate = rate;
            if (!session.fnc_eselcliente(consignmentWithoutStock))
                post(Side::Credit, accounts.inventory, cost, QStringLiteral("Inventarios ") + text).rate = rate;
            else if (!payable)
                post(Side::Credit, accounts.inventory, cost, QStringLiteral("Inventarios ") + text).rate = 1;
        }

        // Income before discount and without tax. With a total of 1,130, a discount of 100 and a
        // tax of 130, it is 1,100: credits of 1,100 and 130 less the debit of 100 leave the 1,130
        // charged. Payable goods with no margin post no income here.
        const Decimal income = line.npreciotot + line.nmontodesc - line.nmtoimpues;
        if (income > 0 && !payable)
            converted(Side::Credit, accounts_.salesIncomeAccount(product, accounts), income,
                      QStringLiteral("Ventas de ") + text, Kind::Standard);
        else if (income > 0 && hasMargin)
            addMargin(income, cost, accounts, foreignPriced, text);

        if (line.nmtoimpues > 0) {
            refuseIf(line.cnocobrimp && session.fnc_eselcliente(consignmentWithoutStock),
                     stop("El proveedor en compras en consignación no cobra impuestos de ventas pero el producto "
                          "maneja impuestos. Inconsistencia de datos."));
            // Where the supplier charges no tax, the payable has credited it already, unless the store keeps a
            // margin on the goods.
            const bool collects = !line.cnocobrimp || hasMargin || session.fnc_eselcliente(consignmentTaxCollected);
            // With a supplier who charges no tax, no margin and an installation outside
            // `consignmentTaxCollected`, no tax line is posted here, as a second credit would
            // repeat the payable's.
            if (collects) {
                converted(Side::Credit,
                          checked(accounts.tax, "Debe definir la cuenta contable del impuesto de ventas para la "
                                                "categoría del producto. (generar_asiento)"),
                          line.nmtoimpues, QStringLiteral("Impuesto de ventas sobre ") + text, Kind::Standard);
            }
        }
    }

    /// What the store keeps of a consignment sale.
    void addMargin(Decimal income, Decimal cost, const LineAccounts& accounts, bool foreignPriced,
                   const QString& text) {
        const RateRefusals plain;
        // Income of 1,000 against a cost of 700 leaves a credit of 300; against 1,200 it leaves
        // -200, posted as a debit of 200. Installations in `consignmentWithoutStock` keep the
        // whole income as the amount, unless the goods are priced in foreign currency.
        Decimal amount = sale_.session.fnc_eselcliente(consignmentWithoutStock) ? income : income - cost;
        // The cost is already in local currency, so the income is converted before subtracting: 10
        // at a rate of 500 less 4,000 leaves 1,000.
        if (foreignPriced)
            amount = income * sale_.rates.requiredRate(sale_.currency(), accounts.income, plain) - cost;
        if (amount.isZero())
            return;
        const QString account = accounts_.marginAccount(accounts);
        const Decimal rate = sale_.rateFor(account, plain);
        JournalLine& line =
            post(amount > 0 ? Side::Credit : Side::Debit, account, amount.abs(), QStringLiteral("Ventas de ") + text);
        // A foreign-priced margin was converted above, so its line only records the rate;
        // converting again would multiply it twice.
        if (foreignPriced)
            line.rate = rate;
        else
            line.convertAt(rate);
    }

    void addBonus() {
        Session& session = sale_.session;
        if (!session.fnc_eselcliente(bonusOnPurchases) || sale_.customer().isEmpty())
            return;
        const std::optional<Row> associate = session.db.find("asmaestras", {{"cidasociad", sale_.customer()}});
        // The bonus is given only to a customer found in `asmaestras` whose `cestasocio` is blank.
        if (!associate || !associate->text("cestasocio").trimmed().isEmpty())
            return;
        // `nporcentaj` is a percentage of the invoice's total: 5 on 20,000 gives 1,000.00. A
        // result of zero or less posts nothing.
        const Decimal bonus = (sale_.parameters.number("nporcentaj") / 100 * sale_.totals.nmontotota).rounded(2);
        const std::optional<Row> form = session.db.find("faformapag", {{"ccodformpa", "95"}});
        if (bonus <= 0 || !form)
            return;
        const Decimal rate = lines_.empty() ? Decimal(1) : lines_.back().rate;
        // Debit and credit carry the same amount and rate, so the bonus leaves the entry's balance
        // unchanged. The rate is recorded without converting the amount.
        post(Side::Debit, form->text("ccuentacon"), bonus, form->text("cdetformpa")).rate = rate;
        post(Side::Credit, form->text("ccuentapro"), bonus, "Provision Por Bonificacion").rate = rate;
    }

    void addCharges() {
        const InvoiceChargeSettings& charges = sale_.till.charges;
        if (!charges.prp_calccargos)
            return;
        converted(Side::Credit,
                  checked(charges.prp_cctacarcxc,
                          "Debe definir la cuenta contable del cargo en parámetros de facturación. (Generar_asiento)"),
                  sale_.totals.nmontocarg, "Carg. Adm. " + sale_.reference());
    }

    SalePosting& sale_;
    SaleAccounts& accounts_;
    JournalLines lines_;
    // For each of `lines_`, whether it is standard income or tax, which `summary` keeps in rows of
    // their own.
    std::vector<bool> standard_;
    const bool foreign_;
    const bool suppliersHaveCurrency_;
};

} // namespace

void readAccounts(SalePosting& sale) {
    sale.accounts = std::make_unique<SaleAccounts>(sale);
    // The entry converts at the rates of a currency that is not the local one; which is local is read once.
    sale.rates.isLocal(sale.currency());
}

void generar_asiento(SalePosting& sale) {
    // Under the older suite the sale has no entry.
    if (!sale.hasEntry())
        return;
    // Reads `sale.accounts` at once on construction, so `readAccounts` has to come first.
    SaleEntry(sale).walk();
}

} // namespace nivar
