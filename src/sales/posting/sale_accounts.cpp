/*
 * Chooses the ledger accounts that a sale's lines post to: cost, returns, discount, income, tax
 * and inventory. The constructor reads the categories and warehouses of all the draft's lines in
 * one request, and with it the chart rows where the company has its own chart; later lookups go to
 * those maps. For a normal line, forLine gathers the accounts, takeWarehouseAccount adds the
 * inventory account and the consignment mark, and costAccount, salesIncomeAccount and
 * marginAccount then settle the final account. costAccount needs that mark, so
 * takeWarehouseAccount has to run before it. Quick lines go through forQuickLine and
 * quickInventoryAccount instead.
 */
#include "sales/posting/sale_accounts.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "sales/client_accounts.h"
#include "stock/warehouse_accounts.h"

namespace nivar {
namespace {

/// Installations whose accounts follow the client, and the product's supplier for the cost.
NIVAR_QUIRK(accountsByClient, "E002");
/// Installations that take the cost and income accounts from the register.
NIVAR_QUIRK(accountsByRegister, "0294");
/// Installations that take the cost and income accounts from the line's warehouse.
NIVAR_QUIRK(accountsByLineWarehouse, "0008");
/// Installations that take the cost account from the warehouse chosen on the invoice, where it has its own.
NIVAR_QUIRK(costBySelectedWarehouse, "0040");
/// Installations that cost consignment goods on the supplier's consignment account.
NIVAR_QUIRK(consignmentCosting, "0031");
/// The procedure whose presence turns that costing on anywhere.
constexpr auto consignmentCostingProcedure = "USP_Sel_Raziz_GetCtaConsigPro_Filter";

// Codes are folded alike when rows are stored and when they are looked up; the two maps find
// nothing if one side skips it.
QString upper(const QString& code) {
    return foldedCode(code);
}

/// Those of the columns that the database keeps.
QStringList present(Catalogue& catalogue, const QString& table, const QStringList& columns) {
    // The order of the given columns is kept, since a column's place in the list later decides
    // which of c0, c1 and so on carries it.
    QStringList kept;
    for (const QString& column : columns) {
        if (catalogue.fnc_existecampotabla(table, column))
            kept += column;
    }
    return kept;
}

/// The accounts that a category names, which the chart is read for.
const QStringList categoryAccounts{"ccuentacos", "ccuentades", "ccuentauti", "ccuentaimp"};

/// What the sale's accounts read, as the company's columns allow: the same for each of its sales.
struct AccountsShape {
    /// The columns that the choices of accounts read.
    QStringList categoryColumns;
    QStringList warehouseColumns;
    /// One set of columns for the rows of each kind.
    std::shared_ptr<const Columns> local, categories, warehouses, accounts;
    /// The statement's shape, but for the select of the local currency.
    QString statement;
    /// Its rows are each a text of the kind and as many texts as the widest kind has.
    qsizetype width = 0;
};

// Depends only on the company's columns and on which chart is used, not on the sale, which is what
// lets the constructor share one shape between sales.
AccountsShape shapeOf(Catalogue& catalogue, bool ownChart) {
    AccountsShape shape;
    shape.categoryColumns = present(catalogue, "incateprod",
                                    {"ccateprodu", "ccuentacos", "ccuentadev", "ccuentades", "ccuentauti", "ccuentaimp",
                                     "ctipoctaco", "ctipoctain"});
    shape.warehouseColumns = present(
        catalogue, "inbodegas", {"ccodbodega", "ccuentacon", "cmanconsig", "ccuentacos", "ccuentauti", "cuticuenbo"});
    const auto columnsOf = [](const QStringList& names) { return std::make_shared<const Columns>(names); };
    shape.local = columnsOf({"cmonelocal", "ccodmoneda"});
    shape.categories = columnsOf(shape.categoryColumns);
    shape.warehouses = columnsOf(shape.warehouseColumns);
    shape.accounts = columnsOf(ChartOfAccounts::columns);
    // The 2 covers the two columns of the local currency. With all eight category columns present
    // the width is at least 8, and the six warehouse columns are filled up with nulls.
    shape.width = std::max(
        {shape.categoryColumns.size(), shape.warehouseColumns.size(), ChartOfAccounts::columns.size(), qsizetype(2)});
    // The separator is a control character, so the lists cannot run into each other. Whatever
    // changes the SQL text, such as the columns kept or the kind of chart, has to appear in this
    // key, or two different texts would share one key.
    const QChar separator(0x1f);
    shape.statement = "sale accounts" + QString(separator) + shape.categoryColumns.join(',') + separator +
                      shape.warehouseColumns.join(',') + separator + (ownChart ? "own" : "older") + separator;
    return shape;
}

} // namespace

// Passing the sale's rates makes the constructor read the local currency in the same request. The
// sale's stock must already be set, because it is dereferenced here.
SaleAccounts::SaleAccounts(SalePosting& sale)
    : SaleAccounts(SaleAccountsOf{.session = sale.session,
                                  .chart = sale.chart,
                                  .stock = *sale.stock,
                                  .draft = sale.draft,
                                  .ccodigocaj = sale.till.ccodigocaj,
                                  .prp_cuentasinv = sale.till.prp_cuentasinv,
                                  .parameters = sale.parameters,
                                  .rates = &sale.rates}) {}

SaleAccounts::SaleAccounts(SaleAccountsOf of) : of_(std::move(of)) {
    QStringList categories, warehouses;
    // A line whose product the stock does not know adds no category; its warehouse is still read.
    for (const InvoiceLine& line : of_.draft.lines) {
        if (const Row* product = of_.stock.product(line.cnumproduc))
            categories += product->text("ccateprodu");
        warehouses += line.ccodbodega;
    }
    // Ten lines from one warehouse ask for it once.
    categories.removeDuplicates();
    warehouses.removeDuplicates();
    const Connection& db = of_.session.db;
    // The categories, the warehouses and the accounts that they name come in one request, each row marked by its
    // kind, in columns as wide as the widest kind's. The older suite's chart is read apart, in its own database.
    const bool ownChart = !of_.session.onOlderSuite();
    // The two kinds of chart need separate names, since their statements differ in the branch that
    // reads the chart.
    const std::shared_ptr<const AccountsShape> shape = of_.session.catalogue.derived<AccountsShape>(
        ownChart ? QStringLiteral("sale accounts, own chart") : QStringLiteral("sale accounts, older chart"),
        [&] { return shapeOf(of_.session.catalogue, ownChart); });
    const QStringList& categoryColumns = shape->categoryColumns;
    const QStringList& warehouseColumns = shape->warehouseColumns;
    const QStringList& accountColumns = ChartOfAccounts::columns;
    QStringList accounts;
    const qsizetype width = shape->width;
    // The branches of a union must agree in the number and type of their columns, so each value is
    // cast to text and the missing places are filled with nulls.
    const auto selected = [&](const char* kind, const QString& alias, const QStringList& columns) {
        // Every value a text.
        QStringList list{QString("cast('%1' as varchar(1)) as cclase").arg(kind)};
        for (qsizetype place = 0; place < width; ++place) {
            list += (place < columns.size() ? "cast(" + alias + "." + columns[place] + " as varchar)"
                                            : QString("cast(null as varchar)")) +
                    QString(" as c%1").arg(place);
        }
        return "select " + list.join(", ");
    };
    // The text is the same from one sale to the next: the codes travel as one value each.
    const QString localCurrency = of_.rates ? of_.rates->localCurrencySelect() : QString();
    const auto build = [&] {
        // The chart branch finds its accounts through subselects on c and w, so they need not be
        // known before the request is sent.
        QStringList named;
        for (const QString& column : categoryAccounts)
            named += "select " + column + " from c";
        named += "select ccuentacon from w";
        QStringList read{"u.cclase"};
        for (qsizetype place = 0; place < width; ++place)
            read += QString("u.c%1").arg(place);
        // The first code list filters the categories and the second the warehouses; the values
        // given to db.shaped below must follow the same order.
        return Sql("select " + read.join(", ") + " from (with c as (select " + categoryColumns.join(", ") +
                   " from incateprod where ") +
               dialect::isOneOf("ccateprodu", categories) +
               Sql("), w as (select " + warehouseColumns.join(", ") + " from inbodegas where ") +
               dialect::isOneOf("ccodbodega", warehouses) +
               Sql(") " + selected("c", "c", categoryColumns) + " from c union all " +
                   selected("w", "w", warehouseColumns) + " from w" +
                   (ownChart ? " union all " + selected("a", "a", accountColumns) +
                                   " from cocatalogo a where a.ccuentacon in (" + named.join(" union ") + ")"
                             : QString()) +
                   (of_.rates ? " union all " + selected("l", "l", {"cmonelocal", "ccodmoneda"}) + " from (" +
                                    localCurrency + ") l"
                              : QString()) +
                   ") u");
    };
    const QChar separator(0x1f);
    // The local currency's select is the one part of the text that the shared shape leaves out, so
    // it is added to the key here.
    const Sql select =
        db.shaped(shape->statement + localCurrency, build, {categories.join(separator), warehouses.join(separator)});
    // A read row holds its kind, then the kind's columns.
    const auto valuesOf = [](const Row& read, qsizetype count) {
        std::vector<Value> values;
        values.reserve(std::size_t(count));
        // Place 0 holds the kind, so a kind's first column is at place 1.
        for (qsizetype place = 0; place < count; ++place)
            values.push_back(read.at(place + 1));
        return values;
    };
    // The number of names cuts off the nulls that padded the row to the common width.
    const auto rowOf = [&](const Row& read, const std::shared_ptr<const Columns>& columns) {
        return Row(columns, valuesOf(read, columns->names().size()));
    };
    Table found(shape->accounts);
    std::optional<Row> local;
    // The rows come in no promised order, so each is sorted by its kind alone. What is neither
    // currency, category nor warehouse is a chart row.
    for (const Row& read : of_.session.db.query(select)) {
        const QString kind = read.text("cclase");
        if (kind == u"l") {
            local = rowOf(read, shape->local);
        } else if (kind == u"c") {
            const Row row = rowOf(read, shape->categories);
            categories_[upper(row.text("ccateprodu"))] = row;
            // Collects the accounts named, for the chart to take or load below. ccuentadev is not
            // among them.
            for (const QString& column : categoryAccounts)
                accounts += row.text(column);
        } else if (kind == u"w") {
            const Row row = rowOf(read, shape->warehouses);
            warehouses_[upper(row.text("ccodbodega"))] = row;
            accounts += row.text("ccuentacon");
        } else {
            found.add(valuesOf(read, accountColumns.size()));
        }
    }
    // The rates are told even when no currency row came back; local is then empty.
    if (of_.rates)
        of_.rates->take(local);
    // Accounts left null or empty in a category or warehouse say nothing to the chart.
    accounts.removeAll(QString());
    // With its own chart the company's rows have just been read and are handed over; otherwise the
    // accounts are only named, and the chart loads them itself.
    if (ownChart)
        of_.chart.take(accounts, found);
    else
        of_.chart.load(accounts);
}

// Answers null when the category was not read. The pointer leads into the map that the constructor
// fills, so it must not outlive this object.
const Row* SaleAccounts::category(const Row& product) const {
    const auto found = categories_.find(upper(product.text("ccateprodu")));
    return found == categories_.end() ? nullptr : &found->second;
}

const Row* SaleAccounts::warehouse(const QString& code) const {
    const auto found = warehouses_.find(upper(code));
    return found == warehouses_.end() ? nullptr : &found->second;
}

// Read on first use and kept, as all lines of the draft share one client.
std::optional<Row> SaleAccounts::client() {
    if (!client_)
        client_ = of_.session.db.find("ccclientes", {{"cidcliente", customer()}});
    return *client_;
}

// Only "S" turns the client's accounts on; an empty parameter leaves them off.
bool SaleAccounts::clientAccounts() const {
    return of_.parameters.text("ccuentclie").trimmed() == u"S";
}

// A blank account answers empty without asking the chart. Callers treat an empty answer as an
// account that cannot be posted to.
QString SaleAccounts::busca_cuenta(const QString& account) {
    return account.trimmed().isEmpty() ? QString() : of_.chart.busca_cuenta(account);
}

QString SaleAccounts::clientAccount(const QString& usual, bool income) {
    return getcta_costo_mercaderia(of_.session, of_.draft.customer, usual,
                                   income ? ClientAccount::Income : ClientAccount::Expense);
}

// The order matters: source builds the whole set, including supplierCost, and takeCostAndIncome
// then replaces cost and income in it. The inventory account is still empty afterwards.
LineAccounts SaleAccounts::forLine(const InvoiceLine& line, const Row& product) {
    LineAccounts accounts = source(line, product);
    takeCostAndIncome(line, product, accounts);
    return accounts;
}

LineAccounts SaleAccounts::source(const InvoiceLine& line, const Row& product) {
    Session& session = of_.session;
    const bool managesStock = product.yes("cmaneexist");
    const Row* categoryRow = category(product);
    const QString noCategory = "No fue posible obtener las cuentas contables de la categoría del producto.";
    LineAccounts accounts;
    // The category is demanded only when its accounts are used, so a line on its warehouse's own
    // accounts passes without one.
    const auto fromCategory = [&] {
        refuseIf(!categoryRow, stop(noCategory));
        accounts.cost = categoryRow->text("ccuentacos");
        accounts.returns = categoryRow->text("ccuentadev");
        accounts.discount = categoryRow->text("ccuentades");
        accounts.income = categoryRow->text("ccuentauti");
        accounts.tax = categoryRow->text("ccuentaimp");
    };

    const bool byClient = session.fnc_eselcliente(accountsByClient);
    if (byClient) {
        // Anything but "N" reads the supplier here, while takeCostAndIncome uses supplierCost only
        // for "S".
        if (of_.parameters.text("ccuentclie") != u"N" && managesStock) {
            const QString supplier = product.text("ccodprovee");
            const bool taxed = product.number("nimpuestos") > 0;
            // Only a taxed product must name a supplier. For an untaxed one without a supplier
            // row, supplierCost simply stays empty.
            refuseIf(taxed && supplier.trimmed().isEmpty(), stop("El producto: " + line.cnumproduc +
                                                                 " no posee proveedor asignado, no se pueden "
                                                                 "consultar las cuentas"));
            if (const auto row = session.db.find("cpprovedor", {{"ccodprovee", supplier}})) {
                const auto either = [&](const char* first, const char* second) {
                    return row->text(first).isEmpty() ? row->text(second) : row->text(first);
                };
                // Each case has a first choice and a fallback: a product with tax 13 and an empty
                // ccuentcmgi takes ccuentcmgn, and one with tax 0 takes ccuentcmen before
                // ccuentcmei.
                accounts.supplierCost = taxed ? either("ccuentcmgi", "ccuentcmgn") : either("ccuentcmen", "ccuentcmei");
            }
        }
        fromCategory();
    } else {
        // The warehouse's own accounts, where the installation and the warehouse use them.
        bool byWarehouse = false;
        if (of_.prp_cuentasinv && managesStock) {
            const Row* row = warehouse(line.ccodbodega);
            refuseIf(!row, stop("No fue posible obtener las cuentas contables de la bodega."));
            byWarehouse = row->optional("cuticuenbo").yes();
        }
        if (byWarehouse) {
            accounts = warehouseAccounts(line);
        } else {
            fromCategory();
        }
    }
    // These marks come from the category even when the accounts come from the warehouse. Without a
    // category they stay empty, which is not "C", so costAccount and marginAccount then ask for
    // the client's account.
    if (categoryRow) {
        accounts.ctipoctaco = categoryRow->text("ctipoctaco");
        accounts.ctipoctain = categoryRow->text("ctipoctain");
    }
    return accounts;
}

// The first case that applies wins: the register, then the line's warehouse, then the supplier's
// cost account. The client's income account is set after them and replaces even the register's.
void SaleAccounts::takeCostAndIncome(const InvoiceLine& line, const Row& product, LineAccounts& accounts) {
    Session& session = of_.session;
    const bool byClient = session.fnc_eselcliente(accountsByClient);
    if (takeRegisterAccounts(accounts)) {
        // The register's accounts stand.
    } else if (session.fnc_eselcliente(accountsByLineWarehouse)) {
        // A warehouse that was not read empties both accounts instead of leaving the category's in
        // place.
        const Row* row = warehouse(line.ccodbodega);
        accounts.cost = row ? row->text("ccuentacos") : QString();
        accounts.income = row ? row->text("ccuentauti") : QString();
    } else if (byClient && of_.parameters.text("ccuentclie") == u"S" && product.yes("cmaneexist")) {
        accounts.cost = accounts.supplierCost;
    }
    if (byClient && clientAccounts()) {
        // The service account's column is optional, and serviceIncome is set nowhere else.
        // salesIncomeAccount falls back on it for products that keep no stock.
        const std::optional<Row> row = client();
        accounts.income = row ? row->text("ccuentauti") : QString();
        accounts.serviceIncome = row ? row->optional("ccuentasrv").text() : QString();
    }
}

// Answers whether the register decides the accounts, so that takeCostAndIncome skips its other
// sources. Only cost and income change; returns, discount and tax keep what they had.
bool SaleAccounts::takeRegisterAccounts(LineAccounts& accounts) {
    if (!of_.session.fnc_eselcliente(accountsByRegister))
        return false;
    // One register serves the whole sale, so its row is read once and kept for the remaining
    // lines.
    if (!register_) {
        const std::optional<Row> row = of_.session.db.find("facajas", {{"ccodigocaj", of_.ccodigocaj}});
        refuseIf(!row, stop("No fue posible obtener las cuentas contables de la caja " + of_.ccodigocaj + "."));
        register_ = *row;
    }
    accounts.cost = register_->text("cctacostos");
    accounts.income = register_->text("cctaingres");
    return true;
}

// The product must have a stock row in the warehouse, or the join finds nothing and the line is
// refused. Several lots give several rows, but the accounts belong to the warehouse, so each row
// holds the same ones.
LineAccounts SaleAccounts::warehouseAccounts(const InvoiceLine& line) {
    const std::optional<Row> row = of_.session.db.row(
        "select b.ccuecospro, b.ccuedevpro, b.ccuedespro, b.ccueutipro, b.ccueimppro from inexistenc e "
        "join inbodegas b on b.ccodbodega = e.ccodbodega where e.ccodbodega = :warehouse and e.cnumproduc = :product "
        "order by e.clote",
        {{"warehouse", line.ccodbodega}, {"product", line.cnumproduc}});
    refuseIf(!row, stop("No fue posible obtener las cuentas contables de la bodega."));
    LineAccounts accounts{.cost = row->text("ccuecospro"),
                          .returns = row->text("ccuedevpro"),
                          .discount = row->text("ccuedespro"),
                          .income = row->text("ccueutipro"),
                          .tax = row->text("ccueimppro")};
    // One blank account refuses the whole set: there is no falling back on the category for a
    // single missing one.
    for (const QString* account :
         {&accounts.cost, &accounts.returns, &accounts.discount, &accounts.income, &accounts.tax})
        refuseIf(account->trimmed().isEmpty(),
                 stop("La cuentas contables de registro de movimientos del inventario por "
                      "bodega se deben parametrizar de forma correcta."));
    return accounts;
}

// The short way for quick lines: no client or supplier accounts, and no look at the chart. The
// marks ctipoctaco and ctipoctain stay unset.
LineAccounts SaleAccounts::forQuickLine(const InvoiceLine& line, const Row& product) {
    WarehouseAccountsUse use;
    if (of_.prp_cuentasinv && !line.ccodbodega.isEmpty())
        use = fnc_cuentasbodega(line.ccodbodega, warehouse(line.ccodbodega));
    LineAccounts accounts;
    if (use.own && product.yes("cmaneexist")) {
        accounts = warehouseAccounts(line);
    } else {
        // An inconsistency in the warehouse's set-up stops the line only when the warehouse's own
        // accounts are not the ones taken.
        if (use.inconsistency)
            throw Refusal(*use.inconsistency);
        const Row* row = category(product);
        refuseIf(!row, stop("No fue posible obtener las cuentas contables del producto."));
        accounts = {.cost = row->text("ccuentacos"),
                    .returns = row->text("ccuentadev"),
                    .discount = row->text("ccuentades"),
                    .income = row->text("ccuentauti"),
                    .tax = row->text("ccuentaimp")};
    }
    // The answer is not needed here: with or without the register's accounts, what follows is the
    // same.
    takeRegisterAccounts(accounts);
    // Trimming turns an account of blanks into an empty one, so a caller can test it with isEmpty.
    for (QString* account : {&accounts.cost, &accounts.returns, &accounts.discount, &accounts.income, &accounts.tax})
        *account = account->trimmed();
    return accounts;
}

// Demands only that the warehouse names an account; takeWarehouseAccount also requires the chart
// to accept it.
QString SaleAccounts::quickInventoryAccount(const QString& code) const {
    const Row* row = warehouse(code);
    refuseIf(!row, stop("No fue posible obtener la cuenta contable de la bodega"));
    const QString account = row->text("ccuentacon").trimmed();
    refuseIf(account.isEmpty(), stop("Deben definirse la cuenta contable de la bodega"));
    return account;
}

void SaleAccounts::takeWarehouseAccount(const InvoiceLine& line, LineAccounts& accounts) {
    const Row* row = warehouse(line.ccodbodega);
    refuseIf(!row, stop("No fue posible obtener la cuenta contable de la bodega (generar_asiento)"));
    // Both fields are filled from the line's own warehouse; costAccount later reads the
    // consignment mark from here.
    accounts.inventory = row->text("ccuentacon");
    accounts.consignmentWarehouse = row->yes("cmanconsig");
    refuseIf(busca_cuenta(accounts.inventory).isEmpty(),
             stop("Deben definirse la cuenta contable de la bodega (generar_asiento)"));
}

// Each step may replace the account of the one before, and the last that applies wins. If the
// category gives 5101, the chosen warehouse 5102 and the consignment supplier 2105, the cost goes
// to 2105. Only the final account is checked against the chart.
QString SaleAccounts::costAccount(const Row& product, const LineAccounts& accounts) {
    Session& session = of_.session;
    QString account = accounts.cost;
    // A mark of "C" keeps the account already chosen; any other value, empty included, lets the
    // client's expense account replace it.
    if (accounts.ctipoctaco != u"C")
        account = clientAccount(account, false);
    if (session.fnc_eselcliente(costBySelectedWarehouse)) {
        // The warehouse chosen on the invoice may be on none of its lines, so it is read from the
        // database and not from warehouses_.
        const std::optional<Row> selected = session.db.find("inbodegas", {{"ccodbodega", of_.draft.header.ccodbodega}});
        refuseIf(!selected, stop("No fue posible obtener la centa de costo de salida"));
        if (selected->yes("cusacucobo"))
            account = selected->text("ccuentacos");
    }
    const bool byConsignment =
        session.fnc_eselcliente(consignmentCosting) || session.catalogue.fnc_existeusp(consignmentCostingProcedure);
    // All three must hold: the costing is on, the product is marked for it, and the line's
    // warehouse handles consignment.
    if (byConsignment && product.yes("cgeneracxp") && accounts.consignmentWarehouse) {
        const std::optional<Row> supplier = session.db.find("cpprovedor", {{"ccodprovee", product.text("ccodprovee")}});
        refuseIf(!supplier, stop("No fue posible obtener la cuenta contable de cosignación (generar_asiento)"));
        account = supplier->text("cctaconsig");
    }
    refuseIf(busca_cuenta(account).isEmpty(),
             stop("La cuenta contable de Costo de Mercaderia es incorrecta para esa categoría. (generar_asiento)"));
    return account;
}

// Starts from the line's income account, lets the client's activity replace it, and then decides
// between income from goods and from services.
QString SaleAccounts::salesIncomeAccount(const Row& product, const LineAccounts& accounts) {
    QString account = accounts.income;
    if (of_.draft.customer.ctipoclien == u"C") {
        // The left join still gives a row for a client whose activity has no account; that account
        // is then empty and the usual one stays.
        const std::optional<Row> row = of_.session.db.row(
            "select a.ccuentacon from ccclientes c left join coingxacti a on a.cidactivid = c.cidactivid and "
            "a.cidingreso = c.cidingreso where c.cidcliente = :client order by 1",
            {{"client", customer()}});
        refuseIf(!row, stop(QString()));
        if (!row->text("ccuentacon").isEmpty())
            account = row->text("ccuentacon");
    }
    const Message missing("Debe definir la cuenta contable de ingresos por ventas para la categoría del artículo. "
                          "(generar_asiento)",
                          Icon::Stop);
    // Without client accounts every product takes this branch. With them, a product that keeps
    // stock does too, with the client's income account unless the mark is "C", and a product
    // without stock goes on to the service account below.
    if (!clientAccounts() || product.yes("cmaneexist")) {
        if (clientAccounts() && accounts.ctipoctain != u"C")
            account = clientAccount(account, true);
        // Income is never credited to an account that cannot take it.
        refuseIf(busca_cuenta(account).isEmpty(), missing);
        return account;
    }
    refuseIf(accounts.serviceIncome.trimmed().isEmpty(),
             stop("Debe definir la cuenta contable de ingresos por servicios para la categoría del artículo. "
                  "(generar_asiento)"));
    return accounts.serviceIncome;
}

// Asks for the client's income account unless the mark is "C", whether or not the client accounts
// are turned on, and leaves the client's activity aside. This is where it parts from
// salesIncomeAccount.
QString SaleAccounts::marginAccount(const LineAccounts& accounts) {
    QString account = accounts.income;
    if (accounts.ctipoctain != u"C")
        account = clientAccount(account, true);
    refuseIf(busca_cuenta(account).isEmpty(),
             stop("Debe definir la cuenta de ingresos por ventas. Verifique la categoria o tipo de producto."));
    return account;
}

} // namespace nivar
