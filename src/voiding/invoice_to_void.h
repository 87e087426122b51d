#pragma once

#include "core/lookup.h"
#include "ledger/journal.h"
#include "registers/register_family.h"
#include "sales/saved_invoice.h"

#include <functional>

/// An invoice chosen to be voided: what the void form shows and what the void reverses, read once.
namespace nivar {

struct VoidPosting;
struct InvoiceToVoid;
class StockPosting;

/// How a line of the document is given back to stock: its columns, and what the lines that are no article do.
struct VoidLineShape {
    QString product = "cnumproduc";
    /// The column whose value "IN" marks the lines that are articles; empty where every line is one.
    QString kind;
    /// The line's own warehouse; empty where the document's is every line's.
    QString warehouse = "ccodbodega";
    QString lot = "clote";
    QString unit = "cunimedida";
    /// The line's unit cost at the sale, and its total; without a total it is the unit cost times the quantity.
    QString unitCost = "nmontocost";
    QString totalCost;
    /// Where a text is given, every movement carries it; else the store's texts, with the document's number.
    QString description;
    /// The movement's own unit cost is the line's, not the cost after the return.
    bool movementAtLineCost = false;
};

/// Where one family's void goes its own way. The steps are the store's; these are their parameters.
struct VoidVariant {
    /// The observations go before the document's notes.
    bool keepsObservations = true;
    /// Where the invoicing parameters say so, the register's entry type replaces the invoicing one.
    bool registerEntryType = true;
    /// The register's own cashier may void its documents without a grant.
    bool cashierMayVoid = false;
    /// The reversal entry is written under the older suite too.
    bool entryUnderAnySuite = false;
    /// The refusals of the movement type's counter, read and advanced, and of an entry type without its counter.
    QString movementCounterNotRead = "Inconsistencia cargando consecutivo de tipo de movimiento de inventario";
    QString movementCounterNotAdvanced = "Inconsistencia actualizando consecutivo de tipo de movimiento de inventario";
    QString entryNumberMissing;
    /// The refusals of the stock's layers that cannot be read, or of the stock that cannot be written.
    QString layersNotRead;
    QString stockNotWritten = "Se produjo una inconsistencia obteniendo la valuación del inventario";
    /// The reversed entry lines' text, before the document's number.
    QString lineText = "Anulación de factura ";
    /// The store's own documents: the client's balance in favour, the authorisations, the consolidated order, the
    /// contracts and the monthly purchases.
    bool storeDocuments = true;
    VoidLineShape lines;
    /// The products that the lines which are no articles give back, asked before the locks; and what such a line does.
    std::function<QStringList(VoidPosting&)> otherProducts;
    /// The line is the document's line of that place, counted from 0.
    std::function<void(VoidPosting&, StockPosting&, std::size_t line)> otherLine;
    /// The payable of a consignment article: once per document by default.
    std::function<void(VoidPosting&, const Row& line, const Row& product)> consignment;
    /// A credit note on a loan that lacks the sale's own movement gives back what the document's other live sales
    /// leave of the balance, and cancels the loan when none remain; a client's receivable is cancelled whole.
    bool liveSalesRoad = false;
    /// The documents whose loan movements count as live sales, by their entry: the family's open ones.
    QString liveSales;
    /// What the credit note's loan movement says made it (`corigmovim`).
    QString creditNoteOrigin = "14";
    /// The credit notes, run after the header is voided and before the payments; null where the payments' own
    /// reversal writes them.
    std::function<void(VoidPosting&)> creditNotes;
    /// Deposited payment lines are voided when the register's cash covers them, as a routine of the database tells;
    /// a deposited document then comes out of the cash, not out of the documents once more.
    bool depositsCoveredByCash = false;
    /// A void of a closed period changes the open period's balances, not the closing's.
    bool historyChangesOpenPeriod = false;
    /// Cash is taken from the register even beyond what it holds.
    bool cashBelowZero = false;
    /// What the variant does last, once the payments are reversed; null for nothing.
    std::function<void(VoidPosting&)> lastStep;
    /// Every form that is no cash, deduction, savings prepayment, credit or accounting account is a document.
    bool otherFormsAreDocuments = false;
    /// The refusal of a deduction product's balance that cannot be raised.
    QString productNotRaised = "Se produjo una inconsistencia actualizando el saldo del producto.\n{error}";
};

/// The store's void.
const VoidVariant& storeVoid();

/// What the void form reads when it opens.
struct VoidSettings {
    /// The movement type of sale voids.
    QString cmovidevol;
    /// The entry type of invoicing; the register's where the parameters say so.
    QString ctipasient;
    /// The deduction movement type that gives back a savings payment.
    QString ccodmovimi;
    /// Credit voids are written into a second database too.
    bool prp_cusdbrepcr = false;
    /// That database.
    QString prp_cbasedatre;
    /// The account of the replication.
    QString prp_ccuentarep;
    /// The e-invoice service is told of each void.
    bool prp_conectividadservice = false;
    /// The invoice is copied to the backup tables before it is voided.
    bool prp_respaldo = false;
    /// The check box of electronic vouchers is shown.
    bool electronicTick = false;
    /// The tables of the registers whose documents are voided.
    const RegisterFamily* family = &shopRegisters();
    const VoidVariant* variant = &storeVoid();
    /// The ingredients of the recipes sold go back to stock.
    bool ingredientsBack = false;
    /// A negative stock weighs the price before by its size in the weighted price of an article given back; the
    /// movement still shows the stock as it was.
    bool weighsAbsoluteStock = false;
};

/// The start-up of the void form; it throws what keeps the form from opening.
VoidSettings readVoidSettings(Session& session);
/// `cargar_cajas`: the registers whose invoices the user may void, `cnombrecaj` and `ccodigocaj`. The right is a row of
/// `faderanufa`, also for the register's own cashier, so that a void always takes a second person's grant; where the
/// cashier may void, the registers of which the user is the cashier come too.
Table voidableRegisters(Session& session, bool cashierMayVoid = false);
/// Inside the void's transaction: refuses unless the user holds the right to void that register's invoices, or, where
/// the register's own cashier may, is that cashier. The grant is read under a lock, so that its withdrawal waits for
/// the void.
void requireVoidRight(Session& session, const QString& ccodigocaj, bool cashierMayVoid = false);
/// Whether the certifier is told of the voids of that register.
bool certifiesVoids(Session& session, const QString& ccodigocaj);
/// The search of the invoices of a register that can still be voided.
Lookup searchOfInvoices(const QString& ccodigocaj, bool history);

/// Names the invoice to load: a search gives its identity, a typed number gives none.
struct InvoiceChoice {
    QString ccodigocaj;
    QString cnumdocume;
    qint64 nconsdocum = 0;
    bool history = false;
};

/// The columns of the invoice that cargar_factura reads, of those that the void, its form and its notices use: each
/// cell costs the driver a copy and a conversion. A step that reads another column of the invoice adds it here.
extern const SavedColumns voidedInvoiceColumns;

struct InvoiceToVoid {
    /// Read by cargar_factura, with voidedInvoiceColumns.
    SavedInvoice saved;
    /// The registers whose tables it comes from.
    const RegisterFamily* family = &shopRegisters();
    /// The invoice's journal entry; empty where it has none.
    EntryKey entry;
    /// The entry's lines, which the reversal mirrors.
    JournalLines entryLines = JournalLines();
    /// "A" associate, "C" client, "I" neither.
    QString ctipoclien;
    /// The associate, or the client where there is no associate.
    QString customer;
    /// The customer gets electronic vouchers.
    bool electronic = true;
    /// What stopped the load after the header and lines were read.
    std::optional<Message> problem;

    const Row& header() const { return saved.header; }
    qint64 nconsdocum() const;
    QString cnumdocume() const;
    QString ccodigocaj() const;
    bool history() const { return saved.fromHistory(); }
};

/// `cargar_factura`: nothing when the register has no invoice of that number or identity.
std::optional<InvoiceToVoid> cargar_factura(Session& session, const InvoiceChoice& choice);

/// `met_respaldofactura`: copies the invoice into the backup tables unless a whole copy is there already. False,
/// after telling the user, when the copy failed; then nothing of it is kept. The void makes it inside its own
/// transaction, so that a void refused or rolled back keeps no copy either.
bool met_respaldofactura(Session& session, const InvoiceToVoid& invoice);

} // namespace nivar
