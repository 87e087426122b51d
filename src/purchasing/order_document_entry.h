#pragma once

#include "base/table.h"
#include "core/document_lines.h"
#include "core/lookup.h"
#include "purchasing/order_documents.h"

namespace nivar {

/// What tells the request screen from the order screen, beside the document's own table of differences.
struct OrderDocumentScreen {
    const DocumentKind* kind;
    QString caption;
    /// The search's title, source and columns.
    Lookup search;
    /// Lines carry prices, taxes and a warehouse.
    bool priced = false;
    /// Requests of the consignment kind, with a supplier and a warehouse.
    bool consignment = false;
};

/// The screens of purchase requests and orders without their window: the header's rules, the lines of the document
/// shown and the line under entry, with their checks, lookups and arithmetic.
///
/// A rule works on the screen's values as the form shows them, by column (`values`: the header's and the line's): it
/// reads them, sets what it decides, and refuses by throwing, keeping what it set before the refusal. The form shows
/// what changed.
class OrderDocumentEntry {
public:
    /// The reads of the opening: the parameters, and whether the order chooses the warehouse of its lines.
    OrderDocumentEntry(Session& session, OrderDocumentScreen screen);

    const OrderDocumentScreen& screen() const { return screen_; }
    const DocumentKind& kind() const { return *screen_.kind; }
    const DocumentLines<DocumentLine>& lines() const { return lines_; }
    /// The parameters read when the screen opened.
    const DocumentSettings& settings() const { return settings_; }
    /// Installation 0114: the order chooses a warehouse for its lines, and whether they are stock-keeping products.
    bool byOrderWarehouse() const { return byOrderWarehouse_; }

    /// The lists of the line: units, cost centres, a request's operation types and an order's warehouses, by
    /// description and code. Refuses where there are no units or no warehouses.
    Table units();
    Table centres();
    Table requestOperationTypes();
    Table warehouses();

    /// The stored lines as the grid shows them, and true once after they were read again, so that the grid shows
    /// them again from the first.
    const Table& lineRows() const { return rows_; }
    bool takeLineRows();
    /// The accounts that the line chooses from (description and account), and true once after they changed.
    const Table& accounts() const { return accounts_; }
    bool takeAccounts();

    /// The number of the document shown.
    QString numberOf(const Row& values) const;
    /// Whether a pending document is shown.
    bool pendingShown(bool shown, const Row& values) const;

    /// The line in the line fields.
    void showLine(Row& values, const DocumentLine& line);
    /// A stored line, with its product's stock and tax as they stand; a product that cannot be read shows none.
    void showStoredLine(Row& values, const DocumentLine& line);
    /// A row of the grid shown in the line fields, unless a line is under entry.
    void selectRow(Row& values, const Row& row);
    /// The stored lines, read again, and the first one shown.
    void load(Row& values);
    /// A new document: no lines, and the line fields empty.
    void clear(Row& values);

    /// A typed product: padded, looked up, and its description, unit, stock and tax shown.
    void enterProduct(Row& values);
    /// The product lookup: its columns and its fixed condition follow the installation.
    Lookup productSearch(const Row& values);
    /// The product chosen in the lookup; false when there is no such product.
    bool pickProduct(Row& values, const Row& picked);
    /// The line arithmetic after one of its four amounts is left; a wrong amount is mended with a warning first.
    void recompute(Row& values, const QString& field);
    /// A cost centre chosen: its accounts, none chosen.
    void chooseCentre(Row& values);
    /// A warehouse chosen on an order's line: where no cost centre distributes the costs, the line takes the
    /// warehouse's account.
    void chooseWarehouse(Row& values);

    /// The line commands: each asks first whether the user may change the document and whether it is pending.
    void nuevo(Row& values);
    /// Stores the line under entry, under the screen's right. The header is read again where it keeps totals, then
    /// the lines.
    void salvar(Row& values, const std::optional<PostingRight>& right = {});
    void modificar(Row& values, qsizetype row);
    /// Asks, then deletes the grid's line; false when nothing was deleted. The header is read again where it keeps
    /// totals, then the lines.
    bool borrar(Row& values, const Row* current, const std::optional<PostingRight>& right = {});

    /// The header's lists: currencies (refused where there are none), forwarders after an empty entry, the order's
    /// warehouses where it chooses one, and a consignment request's suppliers and warehouses; by description and code.
    Table currencies();
    Table forwarders();
    Table orderWarehouses();
    Table suppliers();
    Table consignmentWarehouses();
    /// An order's operation types, those that its supplier may take, and true once after they changed.
    const Table& operationTypes() const { return operationTypes_; }
    bool takeOperationTypes();

    /// A request's date: an invalid one becomes the working day, with a word to the user.
    void leaveRequestedDate(Row& values);
    /// The supplier of an order: padded, looked up, and its name, terms and currency shown; the order's lines must
    /// carry operation types that it allows.
    void enterSupplier(Row& values);
    /// Installation 0114: only stock-keeping products, from the first warehouse; or any, from none.
    void tickStockKeeping(Row& values);

    /// A document shown (`stored`, or none): its user, an order's supplier and operation types, and its lines.
    void show(Row& values, const std::optional<Row>& stored);
    /// A new document: no lines, the proposed number, pending.
    void startNew(Row& values);
    /// The document shown about to be modified: the user must be allowed, and it must be pending.
    void startModify(const Row& values);
    /// The header's checks, and what the save prepares: a new document's number, or the lock of a modified one.
    void check(const Row& header);
    void beforeSave(Row& header, bool isNew);
    /// The checks of a delete, asking where the document has lines; and the lines deleted with it.
    void checkDelete(const Row& header);
    void deleting(const Row& header);

    /// Prints the document shown.
    void print(const Row& values, bool shown);
    /// "Guardar Histórico": a copy of the order's lines, after asking.
    void backUp(const Row& values);
    /// "Cargar Solicitud" may start: an order is shown with its supplier, without lines, and may be changed.
    void requireRequestsLoadable(const Row& values, bool shown);
    /// The approved requests picked go into the order.
    void loadRequests(const QString& number, const QStringList& picked, const std::optional<PostingRight>& right = {});

private:
    QString moduleFlag() const;
    void showAccountsOf(Row& values, const QString& centre, const QString& account);
    DocumentLine typedLine(const Row& values) const;
    bool showProductData(Row& values, const QString& code, bool chosen);
    void askBeforeTheFirstLine(Row& values);
    void requireChangeable(const Row& values);
    void showSuppliersOperationTypes(const QString& supplier);

    Session& session_;
    OrderDocumentScreen screen_;
    DocumentLines<DocumentLine> lines_;
    DocumentSettings settings_;
    bool byOrderWarehouse_ = false;
    Table rows_;
    bool rowsRead_ = false;
    Table accounts_;
    bool accountsChanged_ = false;
    Table operationTypes_;
    bool operationTypesChanged_ = false;
    /// The first of the order's warehouses.
    QString firstWarehouse_;
    /// `vpbc_aceptaexo`: the answer to the exempt-purchase question, "" until it is asked.
    QString aceptaexo_;
    /// `vpbc_mostraralerta` and `vpbc_resulalert`: the supplier-products question, asked once per opening.
    bool mostraralerta_ = true;
    bool resulalert_ = false;
};

} // namespace nivar
