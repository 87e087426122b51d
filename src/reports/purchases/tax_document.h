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
};

/// The rows of each document once, its first: a document of several departments or sources has a row of each.
Table eachDocumentOnce(const Table& rows);

/// The tax document of the rows, its sheet protected with the password where one is given.
Workbook taxDocument(const Session& session, const Table& rows, TaxLayout layout,
                     const std::optional<QString>& password);

/// The password of locked attachments, from the installation's settings. Refuses, with its message, where locked and
/// the installation has none; empty where not locked.
std::optional<QString> taxDocumentPassword(const Session& session, bool locked);

/// Saves all the suppliers' tax document in the print folder, as "Documento Tributario_" and the work date, replacing
/// the file of an earlier run only by a whole new one, and tells where. False after the refusal's message.
bool saveTaxDocument(Session& session, const Table& rows, bool locked);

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
