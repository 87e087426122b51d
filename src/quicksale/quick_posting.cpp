#include "quicksale/quick_posting.h"

#include "base/texts.h"
#include "core/server_time.h"
#include "ledger/chart_of_accounts.h"
#include "payments/payment_forms.h"
#include "sales/invoice_number.h"
#include "sales/posting/posting_step.h"
#include "sales/posting/supplier_payables.h"
#include "stock/sale_issue.h"

namespace nivar {
namespace {

/// Installations whose quick sales are dated with the server's time, not only the work date.
NIVAR_QUIRK(quickSaleDatedToTheSecond, "0018");
/// Installations that may balance a quick sale's entry on a parameter account.
NIVAR_QUIRK(balancesEntries, "0087");
/// Installations that take cost and income accounts from the register.
NIVAR_QUIRK(registerAccounts, "0294");

/// The width of `codesgnoapli.cdetalleli`.
constexpr int lineTextWidth = 250;

/// The five accounts of a sale line.
struct LineAccounts {
    QString cost, returns, discount, income, tax;
};

class QuickPosting {
public:
    QuickPosting(Session& session, const QuickSale& sale, const InvoiceDraft& draft)
        : session_(session), sale_(sale), draft_(draft), totals_(draft.calcular_totales()) {}

    PostedQuickSale post() {
        lockPeriod(session_, sale_.till());
        moment_ = workMoment(session_);
        // The products before the counters, which the registers share, as every posting takes its locks.
        step("No fue posible guardar el detalle de la factura", [&] { stock_.emplace(session_, draft_.products()); });
        step("No fue posible obtener el número de asiento", [&] { getasiento(); });
        step("No fue posible guardar el encabezado de la factura", [&] { salvar_encabezado(); });
        entry_ = JournalLines({.reference = reference(), .associate = customer()});
        step("No fue posible guardar el detalle de la factura", [&] { salvar_detalle(); });
        step("No fue posible generar el asiento contable", [&] { generar_asiento(); });
        step("No fue posible guardar las formas de pago", [&] { salvar_pagos(); });
        return posted_;
    }

private:
    bool hasEntry() const { return !posted_.entry.isEmpty(); }
    QString customer() const { return draft_.customer.cidasociad.trimmed(); }
    /// The invoice's number without its leading zeros, as the entry and the payable refer to it.
    QString reference() const { return QuitaCero(posted_.cnumdocume); }

    void getasiento() {
        if (session_.onOlderSuite())
            return;
        const std::optional<EntryKey> key = takeEntryNumber(
            session_.db.orSay(stop("No se pudo actualizar el consecutivo de asientos")), sale_.ctipasient);
        refuseIf(!key, Message(QString(), Icon::Stop));
        posted_.entry = *key;
    }

    void salvar_encabezado() {
        // Without a known numbering every invoice would carry the same number.
        refuseIf(sale_.usaglobal == InvoiceNumbering::None,
                 stop("No está definido el tipo de consecutivo de facturas de la caja " + sale_.ccodigocaj()));
        SalesRegister till{.ccodigocaj = sale_.ccodigocaj(), .usaglobal = sale_.usaglobal};
        const InvoiceNumber number = getconsecutivo(session_, till, draft_);
        posted_.cnumdocume = number.cnumdocume;
        posted_.bodega = number.bodega;

        const Value none;
        const Row header =
            session_.db.orSay(stop(" No fue posible actualizar la factura."))
                .insertAndRead("fadocument", {{"cnumdocume", posted_.cnumdocume},
                                              {"ccodigocaj", sale_.ccodigocaj()},
                                              {"ccodbodega", posted_.bodega},
                                              {"cnumpedido", ""},
                                              {"ctipdocume", ""},
                                              {"cstatdocum", "N"},
                                              {"cnombrecli", draft_.customer.cnombrecli.trimmed().isEmpty()
                                                                 ? QString(cashSale)
                                                                 : draft_.customer.cnombrecli.trimmed()},
                                              {"cidasociad", customer().isEmpty() ? none : Value(customer())},
                                              {"ccodigousu", session_.vpbc_codusuario},
                                              {"cnotadocum", QString(cashSale)},
                                              {"dfechacrea", session_.fnc_eselcliente(quickSaleDatedToTheSecond)
                                                                 ? moment_
                                                                 : QDateTime(session_.workDate(), {})},
                                              {"nmontoneto", totals_.nmontoneto.rounded(2)},
                                              {"nmontoimpu", totals_.nmontoimpu.rounded(2)},
                                              {"nmontotota", totals_.nmontotota.rounded(2)},
                                              {"nmontodisp", 0},
                                              {"nfrecupago", 0},
                                              {"ccodigolin", ""},
                                              {"nnumepagos", 0},
                                              {"cnumoperac", ""},
                                              {"ctipasient", posted_.entry.ctipasient},
                                              {"cnumasient", posted_.entry.cnumasient},
                                              {"ccodtipcli", sale_.signOn.ccodtipcli},
                                              {"nmontodesc", totals_.nmontodesc.rounded(2)},
                                              // The void and the reports read the currency of every invoice.
                                              {"ccodmoneda", sale_.ccodmoneda}});
        posted_.nconsdocum = header.integer("nconsdocum");
        refuseIf(posted_.nconsdocum <= 0, stop(" No fue posible obtener el consecutivo de documentos."));
    }

    void salvar_detalle() {
        std::vector<Values> rows;
        for (const InvoiceLine& line : draft_.lines) {
            actualizar_inventarios(line);
            Values row = invoiceLineRow(
                line, {posted_.nconsdocum, posted_.cnumdocume, sale_.ccodigocaj(), int(rows.size()) + 1});
            row.insert(row.end(), {{"ndescuento", line.ndescuento.rounded(2)},
                                   {"clote", line.clote.trimmed()},
                                   {"ccodcentro", line.ccodcentro}});
            rows.push_back(std::move(row));
        }
        explaining(stop("Error actualizando movimientos de inventarios"), [&] { stock_->write(); });
        session_.db.orSay(stop("No fue posible insertar los datos del detalle de la factura"))
            .insertAll("fadetadocu", rows);
    }

    void actualizar_inventarios(const InvoiceLine& line) {
        const Row* product = stock_->product(line.cnumproduc);
        refuseIf(!product, Message(QString(), Icon::Stop));
        const bool keepsStock = product->yes("cmaneexist");
        const Decimal totalBefore = product->number("nexistenci");
        const StockPlace place{line.ccodbodega, line.cnumproduc, line.clote.trimmed()};
        const Message notIssued = stop("Error actualizando la existencia");
        // Another register may have sold the stock since the line was entered.
        if (keepsStock && !line.ccodbodega.isEmpty())
            refuseIf(stock_->onHand(place).value_or(Decimal()) < line.ncantidad, notIssued);
        const std::optional<Decimal> cost = stock_->move({.product = line.cnumproduc,
                                                          .quantity = line.ncantidad,
                                                          .warehouse = line.ccodbodega,
                                                          .lot = line.clote.trimmed(),
                                                          .valuation = product->text("ctipvaluac"),
                                                          .document = posted_.cnumdocume});
        refuseIf(!cost || *cost < 0, notIssued);
        if (!keepsStock || line.ccodbodega.isEmpty())
            return;
        recordSaleIssue(*stock_, {.place = place,
                                  .unit = line.cunimedida,
                                  .movementType = sale_.ccodmovinv,
                                  .cnumdocume = posted_.cnumdocume,
                                  .nconsdocum = posted_.nconsdocum,
                                  .moment = moment_,
                                  .quantity = line.ncantidad,
                                  .totalCost = *cost,
                                  .stockBefore = totalBefore,
                                  .entry = posted_.entry,
                                  .description = "Venta " + draft_.customer.cidasociad,
                                  .user = session_.vpbc_codusuario});
    }

    JournalLine& post(Side side, const QString& account, Decimal amount, const QString& text,
                      const QString& centre = {}) {
        JournalLine& line = entry_.post(side, account, amount.rounded(2), text.left(lineTextWidth));
        line.costCentre = centre;
        return line;
    }

    /// `fnc_cuentasbodega`: whether the warehouse carries accounts of its own.
    bool fnc_cuentasbodega(const QString& warehouse) const {
        return session_.db.value("select cuticuenbo from inbodegas where ccodbodega = :code", {{"code", warehouse}})
            .yes();
    }

    LineAccounts accountsOf(const InvoiceLine& line, const Row& product) {
        const Statements db = session_.db.orSay(stop("{error}"));
        LineAccounts accounts;
        const bool fromWarehouse = sale_.prp_cuentasinv && !line.ccodbodega.isEmpty() &&
                                   fnc_cuentasbodega(line.ccodbodega) && product.yes("cmaneexist");
        if (fromWarehouse) {
            const std::optional<Row> set =
                db.row("select b.ccuecospro, b.ccuedevpro, b.ccuedespro, b.ccueutipro, b.ccueimppro from inexistenc e "
                       "join inbodegas b on b.ccodbodega = e.ccodbodega where e.ccodbodega = :warehouse and "
                       "e.cnumproduc = :product order by e.clote",
                       {{"warehouse", line.ccodbodega}, {"product", line.cnumproduc}});
            refuseIf(!set, stop("No fue posible obtener las cuentas contables de la bodega."));
            accounts = {set->text("ccuecospro").trimmed(), set->text("ccuedevpro").trimmed(),
                        set->text("ccuedespro").trimmed(), set->text("ccueutipro").trimmed(),
                        set->text("ccueimppro").trimmed()};
            const bool complete = !accounts.cost.isEmpty() && !accounts.returns.isEmpty() &&
                                  !accounts.discount.isEmpty() && !accounts.income.isEmpty() && !accounts.tax.isEmpty();
            refuseIf(!complete, stop("La cuentas contables de registro de movimientos del inventario por bodega se "
                                     "deben parametrizar de forma correcta."));
        } else {
            const std::optional<Row> set = db.find("incateprod", {{"ccateprodu", product.text("ccateprodu")}});
            refuseIf(!set, stop("No fue posible obtener las cuentas contables del producto."));
            accounts = {set->text("ccuentacos").trimmed(), set->text("ccuentadev").trimmed(),
                        set->text("ccuentades").trimmed(), set->text("ccuentauti").trimmed(),
                        set->text("ccuentaimp").trimmed()};
        }
        if (session_.fnc_eselcliente(registerAccounts)) {
            const Row till = *db.find("facajas", {{"ccodigocaj", sale_.ccodigocaj()}});
            accounts.cost = till.text("cctacostos").trimmed();
            accounts.income = till.text("cctaingres").trimmed();
        }
        return accounts;
    }

    QString inventoryAccount(const QString& warehouse) {
        const std::optional<Row> row =
            session_.db.orSay(stop("{error}")).find("inbodegas", {{"ccodbodega", warehouse}});
        refuseIf(!row, stop("No fue posible obtener la cuenta contable de la bodega"));
        const QString account = row->text("ccuentacon").trimmed();
        refuseIf(account.isEmpty(), stop("Deben definirse la cuenta contable de la bodega"));
        return account;
    }

    static const QString& filled(const QString& account, const QString& missing) {
        refuseIf(account.isEmpty(), stop(missing));
        return account;
    }

    void generar_asiento() {
        if (!hasEntry())
            return;
        for (const InvoiceLine& line : draft_.lines) {
            const Row& product = *stock_->product(line.cnumproduc);
            const bool consignment = product.yes("cgeneracxp");
            const bool hasMargin = product.number("nmtoutilid") > 0;
            const QString text = line.cdescprodu.trimmed();
            const QString& centre = sale_.prp_centrocosto;
            const LineAccounts accounts = accountsOf(line, product);
            if (consignment) {
                const QString supplier = product.text("ccodprovee").trimmed();
                refuseIf(supplier.isEmpty(), stop("NO ESTÁ DEFINIDO EL PROVEEDOR DEL PRODUCTO " + line.cnumproduc));
                generar_cxp(line, product, supplier, hasMargin, accounts.tax);
            }
            const bool stocked = !line.ccodbodega.isEmpty() && product.yes("cmaneexist");
            const QString inventory = stocked ? inventoryAccount(line.ccodbodega) : QString();
            if (line.nmontodesc > 0) {
                post(Side::Debit, filled(accounts.discount, "Debe definir la cuenta contable de descuentos."),
                     line.nmontodesc, "Descuento " + text, centre);
            }
            // The cost as it stood when the line was entered.
            const Decimal cost = (line.nmontocost * line.ncantidad).rounded(2);
            if (stocked && line.nmontocost > 0) {
                post(Side::Debit, filled(accounts.cost, "La cuenta contable de costo de ventas es incorrecta."), cost,
                     "Costo de ventas " + text, centre);
                post(Side::Credit, inventory, cost, "Inventarios " + text, centre);
            }
            const Decimal income = line.npreciotot + line.nmontodesc - line.nmtoimpues;
            if (!consignment && income > 0) {
                post(Side::Credit, filled(accounts.income, "Debe definir la cuenta contable de ingresos por ventas."),
                     income, "Ventas de " + text, centre);
                if (line.nmtoimpues > 0) {
                    post(Side::Credit, filled(accounts.tax, "Debe definir la cuenta contable del impuesto de ventas."),
                         line.nmtoimpues, "Impuesto de ventas sobre " + text, centre);
                }
            } else if (consignment && hasMargin && income > 0) {
                const QString& account = filled(accounts.income, "Debe definir la cuenta de ingresos por ventas.");
                // Sold below cost, the shortfall is the store's loss, or the entry would not balance.
                const Decimal margin = income - cost;
                if (!margin.isZero())
                    post(margin > 0 ? Side::Credit : Side::Debit, account, margin.abs(), "Ventas de " + text, centre);
                if (line.nmtoimpues > 0) {
                    post(Side::Credit, filled(accounts.tax, "Debe definir la cuenta de impuesto de ventas."),
                         line.nmtoimpues, "Impuesto de ventas sobre " + text, centre);
                }
            }
        }
    }

    /// `generar_cxp`: what the store owes the supplier of consignment goods.
    void generar_cxp(const InvoiceLine& line, const Row& product, const QString& supplier, bool hasMargin,
                     const QString& taxAccount) {
        const Statements db = session_.db.orSay(stop("{error}"));
        const QString document = "VE" + QString::number(posted_.nconsdocum);
        const Decimal percent = product.number("nimpuestos");
        Decimal amount = hasMargin ? line.nmontocost * line.ncantidad : line.npreciotot + line.nmontodesc;
        amount = amount.rounded(2);
        const Decimal tax = percent > 0 ? (amount * percent / 100).rounded(2) : Decimal();
        amount += tax;

        const QString key = raisePayable(session_, db,
                                         {.ccodprovee = supplier,
                                          .cnumdocume = document,
                                          .ccodmoneda = sale_.ccodmoneda,
                                          .cnotadocum = "Documento creado por concepto de Factura " + reference(),
                                          .entry = posted_.entry,
                                          .nmontotota = amount,
                                          .nmontoimpu = tax});
        addPayableLine(db, key, line,
                       {.cmaneexist = line.cmaneexist,
                        .npreciouni = line.npreciouni.rounded(2),
                        .npreciotot = line.npreciotot,
                        .nmtoimpues = line.nmtoimpues});
        const std::optional<Row> supplierRow = db.find("cpprovedor", {{"ccodprovee", supplier}});
        const QString missing = "No está definida la cuenta contable del proveedor " + supplier;
        refuseIf(!supplierRow, stop(missing));
        const QString account = supplierRow->text("ccuentacon").trimmed();
        refuseIf(chart_.busca_cuenta(account).isEmpty(), stop(missing + ", o es incorrecta."));
        const QString text = "Facturación de " + line.cdescprodu.trimmed();
        post(Side::Credit, account, amount, text);
        if (tax > 0)
            post(Side::Debit, taxAccount, tax, text);
    }

    QString cashAccount() {
        const std::optional<Row> row = session_.db.orSay(stop("{error}")).find("faparacaja", sale_.till().key());
        refuseIf(!row, stop("No fue posible obtener la cuenta contable de la caja"));
        const QString account = row->text("ccuentacon").trimmed();
        refuseIf(account.isEmpty(), stop("Deben definirse la cuenta contable de la caja"));
        return account;
    }

    void salvar_pagos() {
        std::vector<Values> rows;
        Balances change;
        for (const PaymentLine& payment : draft_.payments) {
            change += paymentRule(session_, "01", {}).effect(payment);
            // Under the older suite the sale has no entry, and its cash no lines.
            if (hasEntry()) {
                const QString account = cashAccount();
                post(Side::Debit, account, payment.nmontoreci, "Efectivo. Factura No. " + reference());
                if (payment.nmontoreci > payment.nmontoapli)
                    post(Side::Credit, account, payment.nmontoreci - payment.nmontoapli,
                         "Vuelto Efectivo. Factura No. " + reference());
            }
            rows.push_back({{"nconsdocum", posted_.nconsdocum},
                            {"ccodigocaj", sale_.ccodigocaj()},
                            {"cnumdocume", posted_.cnumdocume},
                            {"ccodformpa", "01"},
                            {"ccodmoneda", sale_.ccodmoneda},
                            {"cdocumento", ""},
                            {"ccodigolin", ""},
                            {"ccodibanca", ""},
                            {"ccodtarjet", ""},
                            {"nmontoreci", payment.nmontoreci.rounded(2)},
                            {"nmontoapli", payment.nmontoapli.rounded(2)},
                            {"ntipocambi", 0},
                            {"nmontomone", payment.nmontomone.rounded(2)}});
        }
        explaining(stop("No fue posible actualizar el saldo de la caja."),
                   [&] { changeBalances(session_, sale_.till(), change); });
        if (hasEntry() && session_.fnc_eselcliente(balancesEntries))
            addBalancingLine();
        session_.db.insertAll("fapagodocu", rows);
        if (hasEntry()) {
            writeEntry(session_,
                       {.key = posted_.entry,
                        .description = "Ventas. Factura No. " + posted_.cnumdocume,
                        .date = moment_,
                        .created = moment_,
                        .modified = QDateTime(session_.workDate(), {})},
                       entry_);
        }
    }

    /// The line that balances the entry on the parameters' account, where that is switched on.
    void addBalancingLine() {
        const std::optional<Row> parameters =
            session_.db.orSay(stop("{error}")).row("select cajusteasi, ccuentacon from faparametr order by 1", {});
        refuseIf(!parameters, Message(QString(), Icon::Stop));
        if (!parameters->yes("cajusteasi"))
            return;
        const Decimal difference = entry_.total(Side::Debit) - entry_.total(Side::Credit);
        if (difference.isZero())
            return;
        entry_.post(difference > 0 ? Side::Credit : Side::Debit, parameters->text("ccuentacon").trimmed(),
                    difference.abs(), "AJUSTE DE DIFERENCIA EN ASIENTO");
    }

    Session& session_;
    const QuickSale& sale_;
    const InvoiceDraft& draft_;
    const InvoiceTotals totals_;
    QDateTime moment_;
    std::optional<StockPosting> stock_;
    JournalLines entry_;
    ChartOfAccounts chart_{session_};
    PostedQuickSale posted_;
};

} // namespace

void validar(const QuickSale& sale, const RegisterPeriod& period, InvoiceDraft& draft) {
    InvoiceCustomer& customer = draft.customer;
    if (customer.cnombrecli.trimmed().isEmpty())
        customer.cnombrecli = cashSale;
    const Decimal change = draft.payments.front().change();
    refuseIf(draft.lines.empty() || draft.calcular_totales().nmontotota.isZero(),
             Message("No se ha incluido ningún producto en la factura", Icon::Stop));
    refuseIf(sale.signOn.ccodtipcli.isEmpty(), Message("No se ha definido el tipo de cliente", Icon::Stop));
    refuseIf(period.balances.cash < change, Message("El monto del vuelto excede el saldo en efectivo", Icon::Stop));
    if (sale.usaglobal == InvoiceNumbering::Warehouse) {
        const bool oneWarehouse = std::ranges::all_of(
            draft.lines, [&](const InvoiceLine& line) { return line.ccodbodega == draft.lines.front().ccodbodega; });
        refuseIf(!oneWarehouse, Message("Solamente puede facturar productos de una bodega.", Icon::Stop));
    }
}

PostedQuickSale salvar(Session& session, const QuickSale& sale, const InvoiceDraft& draft) {
    Transaction transaction(session.db);
    const PostedQuickSale posted = QuickPosting(session, sale, draft).post();
    transaction.commit();
    return posted;
}

} // namespace nivar
