#pragma once

#include "purchasing/returns/return_voucher.h"

#include <functional>

namespace nivar {

/// The return form's state and rules, without its window: the document shown with the quantities typed, the
/// balance backup around a posting and what the form does on its buttons.
class ReturnEntry {
public:
    static constexpr auto caption = "Devoluciones de Compras";

    /// Loads the document under the host's key. Refuses when no currency is defined: the form does not open then.
    ReturnEntry(Session& session, const QString& cllavedocu);

    /// `cargar_monedas`: code and description, by description.
    const std::vector<std::pair<QString, QString>>& currencies() const { return currencies_; }
    const ReturnDocument& document() const { return document_; }
    /// The entry field: type, "-", number.
    QString entryShown() const;

    /// A quantity typed in the "Devolver" cell of a line.
    void enterQuantity(qsizetype line, Decimal typed);
    ReturnVoucherFormat format = ReturnVoucherFormat::First;
    /// Whether the search button shows.
    bool searchVisible() const;

    /// The process button: the checks and the question, the backup, the choice of the payable of a paid document
    /// (`choose` shows the search and answers the row picked), the posting and, once it is committed, the voucher,
    /// the logs and the backup's discard. True when the form is to close; false when the user stopped at the
    /// question. A refused posting reloads the lines and passes the refusal on.
    bool procesar(const std::function<std::optional<Row>(const Lookup&)>& choose);
    /// The exit button, before the form closes: the backup is discarded after a successful posting.
    void salir();
    /// The form's closing: the backup is restored after a failed posting.
    void cerrar();

    /// `cpfpdevbpr`: the supplier's applied documents.
    Lookup supplierDocuments() const;
    /// The document of that number, once the database's balance comparison has no objection. False when it is not
    /// loaded.
    bool choose(const QString& cnumdocume);

    /// `prp_creverproc`.
    bool failedLastPosting() const { return prp_creverproc_; }
    /// What the last posting wrote.
    const PostedReturn& posted() const { return posted_; }

private:
    /// `refrescar`.
    void refrescar();

    Session& session_;
    std::vector<std::pair<QString, QString>> currencies_;
    ReturnDocument document_;
    bool prp_creverproc_ = false;
    QString prp_cllavedocuc_;
    PostedReturn posted_;
};

} // namespace nivar
