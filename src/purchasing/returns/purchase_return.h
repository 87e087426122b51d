#pragma once

#include "core/form_rights.h"
#include "core/installations.h"
#include "core/lookup.h"
#include "ledger/journal.h"

/// Goods of an applied purchase document going back to its supplier: the document as the return form loads it, the
/// spread of its charges over its lines, and the posting of the quantities returned.
namespace nivar {

class Session;

/// Installations that look a document up among the supplier's documents from the return form.
NIVAR_QUIRK(returnSearch, "0381");
/// Installations whose purchase lines may carry a tax percentage of their own, registered with the line.
NIVAR_QUIRK(returnLineTaxes, "0040", "0336");
/// Installations whose returns may take their accounts from the line's warehouse.
NIVAR_QUIRK(returnWarehouseAccounts, "0446", "0340");
/// Installations whose returns always take the tax and discount accounts of the product's category.
NIVAR_QUIRK(returnCategoryAccounts, "0450", "0478", "0498");
/// Installations where the product keeps its cost when all its stock goes back.
NIVAR_QUIRK(returnKeepsCostWhenAllLeave, "0336");
/// Installations whose return movement shows the tax of one unit, and whose first voucher is their own.
NIVAR_QUIRK(returnUnitTax, "0118");
/// Installations where a routine of the database sets the product's cost after a return.
NIVAR_QUIRK(returnCostByRoutine, "E039");
/// Installations where a return leaves the product's unit cost alone.
NIVAR_QUIRK(returnKeepsProductCost, "E048");

/// The routine that sets the product's cost for those installations.
constexpr auto returnCostRoutine = "USP_GEN_CXP_ActuPrecCostRe_Filter";

/// `cur_detalles`: one line of the purchase document as the return shows it.
struct ReturnLine {
    QString cnomproduc;
    /// Empty when the warehouse is not in `inbodegas`; `hasWarehouse` tells it apart from an empty name.
    QString cdesbodega;
    bool hasWarehouse = false;
    /// The quantity still on the line, after earlier returns.
    Decimal ncantidad;
    /// The quantity to return, typed by the user.
    Decimal ndevolver;
    QString cnomunidad;
    Decimal npreciouni, ndescuento, npreciotot, nmtoimpues, nmontodesc;
    QString cllavedocu, cunimedida, ccuentacon, cmaneexist, ccodbodega, cnumproduc, clote;
    /// The line's share of the document's own charges, in its currency.
    Decimal nmontocarg;
    /// The tax percentage.
    Decimal nimpuestos;
    QString cllavedeta;
    /// The share of the charges that an earlier return of this line already gave back.
    Decimal ncargodevu;
};

/// `cur_cargos`: one of the document's own charges.
struct ReturnCharge {
    QString ccodicargo, cnombcargo;
    /// In the charge's currency.
    Decimal nmontocarg;
    QString ccuentacon, distrib, cdescmoned, ccodmoneda, ctipodistr;
    /// In the document's currency; 0 when it cannot be converted.
    Decimal nmontomone;
};

/// The purchase document that goods go back from.
struct ReturnDocument {
    /// The key as the host gives it: 21 characters for a document numbered in 15 digits, 26 for 20.
    QString cllavedocu;
    QString cnumdocume, ccodprovee, ccompania, cnotadocum, ccodmoneda, cstatdocum;
    QDate dfechdocum, dfechainic;
    Decimal nmontoneto, nmontotota, nsaldodocu;
    EntryKey entry;
    std::vector<ReturnLine> lines;
    std::vector<ReturnCharge> charges;

    /// The digits of the number in every key the return builds for this document.
    int keyWidth() const { return cllavedocu.size() == 21 ? 15 : 20; }
    /// A document paid in full: the return lowers another payable of the supplier.
    bool paid() const { return cstatdocum == "C"; }
};

/// The text of a quantity typed above what the line holds, and of a line emptied meanwhile.
extern const QString moreThanBought;

/// `cargar_detalle`: the document's lines, with their products' and units' names (a line without them is left out)
/// and their warehouses' (none for a warehouse that is gone).
std::vector<ReturnLine> cargar_detalle(Session& session, const QString& cllavedocu);
/// `cargar_cargos`: the document's own charges, with their names and currencies, each converted to `currency`.
std::vector<ReturnCharge> cargar_cargos(Session& session, const QString& cllavedocu, const QString& currency);
/// `distribuir_cargos`: every line's share of the charges; a spread that cannot be made refuses.
void distribuir_cargos(std::vector<ReturnLine>& lines, const std::vector<ReturnCharge>& charges);
/// The header of the document under that key, with its lines and charges spread; nothing when there is none.
std::optional<ReturnDocument> loadReturnDocument(Session& session, const QString& cllavedocu);
/// `cargar_documento2`: the supplier's document of that number; nothing when there is none.
std::optional<ReturnDocument> cargar_documento2(Session& session, const QString& cnumdocume, const QString& ccodprovee);

/// What a quantity typed on a line becomes: its absolute value, at most the line's quantity. A quantity above it
/// tells `moreThanBought` in passing where the line still holds some.
Decimal quantityToReturn(Session& session, const ReturnLine& line, Decimal typed);

/// `validar`: the checks before posting, then the question. False when the user did not answer yes.
bool validar(Session& session, const ReturnDocument& document);

/// The other payable that takes the return of a paid document.
struct ChosenPayable {
    QString cllavedocuc;
    Decimal nsaldodocuc;
    QString cnumdocumec;
};

/// `buscarcxp`'s search: the supplier's other payables in force in the document's currency with a balance.
Lookup payableLookup(const ReturnDocument& document);
/// The rows that it offers.
Table payableCandidates(Session& session, const ReturnDocument& document);
/// What the returned lines add up to against a chosen payable: q × p × (1 + t / 100). Refuses a balance below it.
void checkChosenPayable(const ReturnDocument& document, const ChosenPayable& payable);

/// `met_compara_saldos_factura`: true when the database has no objection to returning that document.
bool met_compara_saldos_factura(Session& session, const QString& cnumdocume, const QString& ccodprovee,
                                Decimal nmontotota);

/// What the clerk asks to post.
struct ReturnRequest {
    /// The key that the form holds.
    QString cllavedocu;
    /// The quantity to return of each line, by `cllavedeta`; lines not named return nothing.
    std::vector<std::pair<QString, Decimal>> quantities;
    /// For a paid document, the payable chosen before the posting.
    std::optional<ChosenPayable> payable;
    /// The form's right, read again inside the posting's transaction; none for a posting made by no form.
    std::optional<PostingRight> right;
};

/// What a posted return wrote.
struct PostedReturn {
    /// `cdocumentos`: the keys of its movements, in the order of the lines.
    QStringList movementKeys;
    /// The entry of the last line posted.
    EntryKey entry;
    /// `montodevolu`: the payable amount returned, in the document's currency.
    Decimal montodevolu;
    /// `prp_montocanc`: the movements' totals with tax, in local currency.
    Decimal prp_montocanc;
    /// The payable that the return lowered.
    QString prp_facturaapli;
};

/// `guardar_devolucion`: posts the return in one transaction. Each returned line leaves the purchase's own layer with
/// a "DE" movement and an entry of its own, and lowers its purchase line; the document's totals and balance, or for a
/// paid document the chosen payable's balance, follow in the same transaction. Refuses wholly with "El proceso de
/// devolución no se realizó. " and the reason.
PostedReturn guardar_devolucion(Session& session, const ReturnRequest& request);

/// `met_salvarbitacora`: the return's logs, after the commit; their failures are told and change nothing.
void met_salvarbitacora(Session& session, const ReturnDocument& document, const PostedReturn& posted);

/// `USP_Gen_CxP_RecSaldComprPro_Filter`: keeps ("I"), discards ("D") or restores ("R") the supplier's balances
/// around a return, where the database has it. Its failures are not reported.
void respaldar_saldos(Session& session, const QString& cllavedocu, const QString& action);
/// Whether the database keeps that backup.
bool keepsBalanceBackup(Session& session);

} // namespace nivar
