#pragma once

#include "base/table.h"
#include "output/workbook.h"

/// The tax documents of purchases: each supplier's documents with their cost, discount and tax, and its totals.
namespace nivar {

class Session;

/// The name under which a run asks for the tax-document workbook of all its suppliers.
inline const QString taxDocumentSheet = QStringLiteral("met_tribuexcel1");

/// The name under which a run asks for each supplier's tax document by mail.
inline const QString taxDocumentMail = QStringLiteral("met_enviarcorreo");

/// How a tax document is laid out.
enum class TaxLayout {
    /// All suppliers, a section each with its subtotals and its total of purchases.
    AllSuppliers,
    /// The mail's attachment: one supplier's documents and their total cost.
    OneSupplier,
    /// All suppliers, each in purchases with tax and without, those at or below the minimum amount left out.
    WithMinimum,
    /// All suppliers in eleven columns with the taxed amounts, and a closing summary of them all.
    Taxed,
};

/// The name under which a run asks for the tax document of all its suppliers at each of the two installations that
/// have their own.
inline const QString taxDocumentWithMinimum = QStringLiteral("met_tribuexcel2");
inline const QString taxDocumentTaxed = QStringLiteral("met_tribuexcel3");

/// The rows of each document once, its first: a document of several departments or sources has a row of each.
Table eachDocumentOnce(const Table& rows);

/// The minimum amount of the purchases of a supplier, where the payables parameters consider one.
struct MinimumAmount {
    Decimal amount;
    /// The supplier chosen alone, by its name: falling under the minimum, it ends the workbook.
    std::optional<QString> oneSupplier;
};

/// The tax document of the rows, its sheet protected with the password where one is given. Refuses, at a supplier
/// chosen alone that falls under the minimum, with the message that says so.
Workbook taxDocument(const Session& session, const Table& rows, TaxLayout layout,
                     const std::optional<QString>& password, const std::optional<MinimumAmount>& minimum = {},
                     const std::function<void(const QString&)>& notice = {});

/// The password of locked attachments, from the installation's settings. Refuses, with its message, where locked and
/// the installation has none; empty where not locked.
std::optional<QString> taxDocumentPassword(const Session& session, bool locked);

/// Saves all the suppliers' tax document in the print folder, as "Documento Tributario_" and the work date, replacing
/// the file of an earlier run only by a whole new one, and tells where. False after the refusal's message.
/// The layout is that of the run's name: `taxDocumentSheet`, `taxDocumentWithMinimum` or `taxDocumentTaxed`; a name
/// given for one supplier chosen alone is that supplier's.
bool saveTaxDocument(Session& session, const Table& rows, bool locked, const QString& layout = taxDocumentSheet,
                     const std::optional<QString>& oneSupplier = {});

/// A supplier whose tax document was not sent, and why: it has no address, or its mail failed.
struct UnsentTaxDocument {
    QString ccodprovee;
    QString ccompania;
    bool noAddress;
};

/// Mails each supplier of the rows its own tax document, through the company's server (protocol 2) or the
/// workstation's mail program, from a private folder that is gone with the mail. Answers the suppliers not sent, after
/// the closing box that names them; refuses before the first supplier when the sender's data are incomplete or the
/// attachments are to be locked without a password.
std::vector<UnsentTaxDocument> mailTaxDocuments(Session& session, const Table& rows, int protocol, bool locked);

} // namespace nivar
