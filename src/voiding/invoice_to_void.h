#pragma once

#include "core/lookup.h"
#include "ledger/journal.h"
#include "registers/register_family.h"
#include "sales/saved_invoice.h"

/// An invoice chosen to be voided: what the void form shows and what the void reverses, read once.
namespace nivar {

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
};

/// The start-up of the void form; it throws what keeps the form from opening.
VoidSettings readVoidSettings(Session& session);
/// `cargar_cajas`: the registers whose invoices the user may void, `cnombrecaj` and `ccodigocaj`. The right is a row of
/// `faderanufa`, also for the register's own cashier, so that a void always takes a second person's grant.
Table voidableRegisters(Session& session);
/// Inside the void's transaction: refuses unless the user holds the right to void that register's invoices. The
/// grant is read under a lock, so that its withdrawal waits for the void.
void requireVoidRight(Session& session, const QString& ccodigocaj);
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

struct InvoiceToVoid {
    SavedInvoice saved;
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
/// after telling the user, when the copy failed; then nothing of it is kept.
bool met_respaldofactura(Session& session, const InvoiceToVoid& invoice);

} // namespace nivar
