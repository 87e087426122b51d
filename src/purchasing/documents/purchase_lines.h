#pragma once

#include "db/connection.h"

/// The product lines of a typed purchase document (`cpdetadocu`): their checks and what a save or a delete of one
/// line does besides its row, all inside the one transaction of that save or delete.
namespace nivar {

class Session;

/// The key of a document's line of a product.
QString purchaseLineKey(const QString& cllavedocu, const QString& cnumproduc);

/// What the checks of a line need to know of the document and the parameters.
struct PurchaseLineChecks {
    QString cllavedocu;
    /// The document's lines come from its order.
    bool fromOrders = false;
    /// `cpparametr.cpidetipop`: every line needs an operation type other than "00".
    bool operationTypeRequired = false;
    /// The product keeps stock by lot.
    bool lotProduct = false;
};

/// `cpparametr.cpidetipop` and the products of the document's order, read once when the lines open.
PurchaseLineChecks readLineChecks(Session& session, const QString& cllavedocu, bool fromOrders);

/// `validar` and the checks of a new line, first failure first; the field that fails is named. Its quantity, unit
/// price and amounts must fit their columns, and the document's totals, and those of the order it received, with it.
void checkNewPurchaseLine(Session& session, const PurchaseLineChecks& checks, const Row& line);
/// The checks of a line that the document loads from its order, those of a typed new line but the duplicate's (the
/// load refuses those itself); a refusal names the product's line and the order.
void checkLoadedPurchaseLine(Session& session, const PurchaseLineChecks& checks, const Row& line,
                             const QString& cnumeorden);
/// The checks of a modified line: its quantity against the order, then those of a new line but the duplicate's.
void checkModifiedPurchaseLine(Session& session, const PurchaseLineChecks& checks, const Row& line);
/// What the document's totals come to with `lines` in place of its stored lines of the same keys (`cllavedeta`), and,
/// with `movesOrder`, the totals of the order it received moved by their difference, each against its column
/// (numeric(15,2)): refused before anything is written.
void checkPurchaseTotals(Session& session, const QString& cllavedocu, const std::vector<Row>& lines, bool movesOrder);

/// `busca_cuenta` for a screen: the description of a posting account, empty for another; where the older suite keeps
/// the accounts, a failed read is reported and answers `failure`.
QString accountDescription(Session& session, const QString& account, const QString& failure);

/// `met_validarcaracteres`: whether the text holds a character other than letters, digits, the accented vowels, "ü",
/// "ñ", "&", "-" and the blank.
bool met_validarcaracteres(const QString& text);

/// `prp_mantipimp`: the installation's lines take their tax percentage from the supplier's tax type, by the
/// document's invoice kind.
bool takesSupplierTaxTypes(Session& session);
/// The tax percentage of the supplier's tax type for the document's kind ("FE" takes type "01", any other "03"),
/// where the installation takes it from there; nothing where it does not, or the supplier has no such type.
std::optional<Decimal> supplierTaxPercentage(Session& session, const QString& ccodprovee, const QString& kind);

/// `cur_deptos2`: every department of `indeptosdp` (`ccodigodep`, `cdescdepto`) with the quantity that the stored
/// line gives it (`ncantidad`, 0 where none is stored or for a new line).
Table departmentQuantities(Session& session, const QString& cllavedeta, const QString& cnumproduc);
/// The distribution's positive quantities must add up to the line's; without one, the line must be distributed.
void checkDistribution(const std::optional<Table>& distribution, Decimal quantity);
/// Replaces the line's stored distribution by its departments of a quantity above 0.
void saveDistribution(Session& session, const QString& cllavedeta, const QString& cnumproduc,
                      const std::optional<Table>& distribution);

/// `prp_creffiscal`: the database logs the difference between a line's tax percentage and its product's.
bool logsTaxDifferences(Session& session);

/// `modificar_orden`: moves the totals of the order that the document received by a line's net and tax, which
/// may be negative; nothing when it received none.
void modificar_orden(Session& session, const QString& cllavedocu, Decimal npreciotot, Decimal nmtoimpues);

/// Inside a line's save, once its row is written: the order moves by the difference from the line as it was
/// (nothing for a new line), and the tax percentage's log follows where the installation keeps it.
void purchaseLineSaved(Session& session, const QString& cllavedocu, const Row& saved, const std::optional<Row>& before,
                       Decimal nimpuestos);
/// Inside a line's delete, before its row goes: its tax-credit data (whose failure is tolerated), its departments,
/// its log of tax percentages, and the order less its amounts.
void purchaseLineDeleting(Session& session, const QString& cllavedocu, const Row& line);

} // namespace nivar
