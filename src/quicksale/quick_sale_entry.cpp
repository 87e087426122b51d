#include "quicksale/quick_sale_entry.h"

#include "core/session_core.h"
#include "quicksale/quick_print.h"

namespace nivar {

QuickSaleEntry::QuickSaleEntry(Session& session, const QuickSignOn& signOn, CashReceiving receive)
    : session_(session), receive_(std::move(receive)), sale_(startQuickSale(session, signOn)),
      // Taken only once every setting is read; a register that another workstation took meanwhile is refused.
      claim_(std::in_place, session, signOn.ccodigocaj), period_(cargar_saldo(session, sale_)), lines_(session, sale_) {
    sale_.right = PostingRight{"fafpfacrap", RightKind::Process};
    line_.ncantidad = 0;
    draft_.customer.cnombrecli = cashSale;
}

void QuickSaleEntry::enterCustomer(const QString& typed) {
    InvoiceCustomer& customer = draft_.customer;
    customer.cidasociad = typed.trimmed();
    if (customer.cidasociad.isEmpty()) {
        if (customer.cnombrecli.trimmed().isEmpty())
            customer.cnombrecli = cashSale;
        return;
    }
    const QString name = associateName(session_, customer.cidasociad);
    if (name.isEmpty())
        customer = {};
    else
        customer.cnombrecli = name;
}

void QuickSaleEntry::setCustomerName(const QString& name) {
    draft_.customer.cnombrecli = name;
}

void QuickSaleEntry::pickCustomer(const QString& code, const QString& name) {
    draft_.customer.cidasociad = code;
    draft_.customer.cnombrecli = name;
}

void QuickSaleEntry::enterQuantity(Decimal quantity) {
    lines_.enterQuantity(line_, quantity);
}

void QuickSaleEntry::enterCode(const QString& typed) {
    try {
        lines_.enterCode(line_, typed);
    } catch (Refusal& refusal) {
        // The keys typed behind a refused code are the next item's, which begins at the quantity of a new line.
        if (refusal.message.refusesALine)
            beginTheNextItem(refusal);
        throw;
    }
}

void QuickSaleEntry::enterPrice(Decimal price) {
    lines_.enterPrice(line_, price);
}

void QuickSaleEntry::enterPercent(Decimal percent) {
    lines_.enterPercent(line_, percent);
}

void QuickSaleEntry::enterAmount(Decimal amount) {
    lines_.enterAmount(line_, amount);
}

void QuickSaleEntry::pickProduct(const Row& row) {
    if (line_.ncantidad.isZero())
        line_.ncantidad = 1;
    if (!sale_.signOn.ccodbodega.isEmpty()) {
        line_.clote = row.text("clote");
        line_.dfechavenc = row.date("dfechavenc");
    }
    lines_.enterCode(line_, row.at(0).text());
}

void QuickSaleEntry::storeLine() {
    std::optional<std::size_t> repeats;
    try {
        repeats = lines_.validar_item(line_, draft_.lines);
    } catch (Refusal& refusal) {
        // The keys typed behind a refused line are the next item's, which begins at the quantity of a new line.
        if (refusal.message.refusesALine)
            beginTheNextItem(refusal);
        throw;
    }
    lines_.salvar_item(line_, draft_.lines, repeats);
    line_.clear();
}

void QuickSaleEntry::beginTheNextItem(Refusal& refusal) {
    line_.clear();
    refusal.field = "ncantidad";
}

bool QuickSaleEntry::deleteLine(qsizetype row) {
    if (row < 0 || row >= qsizetype(draft_.lines.size()))
        return false;
    draft_.lines.erase(draft_.lines.begin() + row);
    line_.clear();
    return true;
}

bool QuickSaleEntry::facturar() {
    // Always the sum of the lines: a rounded total shown after a failed save is never what is charged.
    const std::optional<CashReceipt> receipt = receive_(draft_.calcular_totales().nmontotota);
    if (!receipt)
        return false;
    PostedQuickSale posted;
    draft_.payments = {
        PaymentLine{.ccodformpa = "01", .nmontoreci = receipt->nmontoreci, .nmontoapli = receipt->nmontoapli}};
    try {
        validar(sale_, period_, draft_);
        posted = salvar(session_, sale_, draft_);
    } catch (...) {
        draft_.payments.clear();
        throw;
    }
    // The print's own notice, where a copy saved to a file went, follows the sale's rather than give way to it. A
    // failed print has told the cashier, and the sale stays saved.
    session_.user.notice("Factura salvada satisfactoriamente... ");
    imprimir(session_, sale_, posted, draft_.lines.front().ccodbodega);
    draft_ = {};
    draft_.customer.cnombrecli = cashSale;
    line_ = {};
    period_ = cargar_saldo(session_, sale_);
    return true;
}

} // namespace nivar
