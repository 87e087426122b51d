/*
 * Drives one return from the loaded document to the printed voucher. The constructor loads the
 * document, the typed quantities are kept in its lines, and procesar sends those above zero to
 * guardar_devolucion. A balance backup brackets the posting: it is kept before, discarded by salir
 * after a success and restored by cerrar after a failure. prp_creverproc_ and prp_cllavedocuc_
 * carry that choice between the methods, so salir or cerrar has to follow procesar for the backup
 * to be settled.
 */
#include "purchasing/returns/return_entry.h"
#include "core/session_core.h"

namespace nivar {

ReturnEntry::ReturnEntry(Session& session, const QString& cllavedocu) : session_(session) {
    for (const Row& row : session.db.query("select ccodmoneda, cdescmoned from comoneda order by cdescmoned"))
        currencies_.emplace_back(row.text("ccodmoneda"), row.text("cdescmoned"));
    refuseIf(currencies_.empty(), Message("No existen monedas definidas"));
    std::optional<ReturnDocument> document = loadReturnDocument(session, cllavedocu);
    refuseIf(!document, stop("El número de la factura de compra es inválido."));
    document_ = std::move(*document);
}

QString ReturnEntry::entryShown() const {
    return document_.entry.isEmpty() ? QString() : document_.entry.ctipasient + "-" + document_.entry.cnumasient;
}

void ReturnEntry::enterQuantity(qsizetype line, Decimal typed) {
    ReturnLine& returned = document_.lines.at(line);
    // The typed figure is replaced by the bounded one, so procesar later reads a quantity that has
    // already passed the line's limit.
    returned.ndevolver = quantityToReturn(session_, returned, typed);
}

bool ReturnEntry::searchVisible() const {
    return session_.fnc_eselcliente(returnSearch);
}

bool ReturnEntry::procesar(const std::function<std::optional<Row>(const Lookup&)>& choose) {
    if (!validar(session_, document_))
        return false;
    // Cleared at each attempt, so that a failure of an earlier try does not make cerrar restore
    // balances after a later success.
    prp_creverproc_ = false;
    if (!document_.lines.empty()) {
        // The key stays in the member because salir and cerrar must name the same backup. A
        // document without lines keeps none.
        prp_cllavedocuc_ = document_.lines.front().cllavedocu.trimmed();
        respaldar_saldos(session_, prp_cllavedocuc_, "I");
    }
    // No bar opens the return: the purchase documents' form opens it, and the right of that form is the return's.
    ReturnRequest request{.cllavedocu = document_.cllavedocu, .right = PostingRight{"cpfpdocume", RightKind::Process}};
    for (const ReturnLine& line : document_.lines) {
        if (line.ndevolver > 0)
            request.quantities.emplace_back(line.cllavedeta, line.ndevolver);
    }
    try {
        // The payable that a paid document's return lowers is chosen before the posting's transaction opens.
        if (document_.paid()) {
            const std::optional<Row> picked = choose(payableLookup(document_));
            refuseIf(!picked, stop("El proceso no puede continuar, es necesario seleccionar una cuenta por pagar",
                                   "Mensaje del Sistema"));
            request.payable = ChosenPayable{.cllavedocuc = picked->text("cllavedocu"),
                                            .nsaldodocuc = picked->number("nsaldodocu"),
                                            .cnumdocumec = picked->text("cnumdocume")};
            checkChosenPayable(document_, *request.payable);
        }
        posted_ = guardar_devolucion(session_, request);
    } catch (...) {
        // The flag is set before the reload, so cerrar still restores the backup if refrescar
        // itself throws.
        prp_creverproc_ = true;
        refrescar();
        throw;
    }
    session_.user.tell({"La devolución se realizó con éxito.", Icon::Information});
    // The voucher and the logs need the keys that the posting returned, so they come after it. An
    // exception from here on leaves the flag false, and cerrar then restores nothing over a posted
    // return.
    imprimir(session_, {.ccodprovee = document_.ccodprovee,
                        .ccompania = document_.ccompania,
                        .entry = posted_.entry,
                        .movementKeys = posted_.movementKeys,
                        .format = format});
    met_salvarbitacora(session_, document_, posted_);
    salir();
    return true;
}

void ReturnEntry::salir() {
    if (!prp_creverproc_ && !prp_cllavedocuc_.isEmpty()) {
        respaldar_saldos(session_, prp_cllavedocuc_, "D");
        // Emptying the key keeps a following cerrar, or a second salir, from acting on the backup
        // again.
        prp_cllavedocuc_.clear();
    }
}

void ReturnEntry::cerrar() {
    if (prp_creverproc_ && !prp_cllavedocuc_.isEmpty())
        respaldar_saldos(session_, prp_cllavedocuc_, "R");
    prp_cllavedocuc_.clear();
}

void ReturnEntry::refrescar() {
    // A reload replaces the lines and with them the typed quantities. When the document can no
    // longer be loaded, the one shown stays.
    if (std::optional<ReturnDocument> document = loadReturnDocument(session_, document_.cllavedocu))
        document_ = std::move(*document);
    posted_ = {};
}

Lookup ReturnEntry::supplierDocuments() const {
    return {.title = "Documentos del proveedor",
            .source = "cpdocument",
            .columns = {{"cnumdocume", "Documento", 160},
                        {"dfechdocum", "Fecha", 100},
                        {"nmontotota", "Total", 120, "999,999,999,999.99"},
                        {"nsaldodocu", "Saldo", 120, "999,999,999,999.99"},
                        {"cstatdocum", "Estado", 60}},
            .filter = Sql("corigmovim = '01' and ccodprovee = :supplier and cstatdocum in ('V', 'P', 'C')",
                          {{"supplier", document_.ccodprovee}}),
            .initialOrder = 1};
}

bool ReturnEntry::choose(const QString& cnumdocume) {
    const std::optional<Row> found =
        session_.db.row("select nmontotota, ccodprovee from cpdocument where cnumdocume = :number and corigmovim = "
                        "'01' and ccodprovee = :supplier order by cllavedocu limit 1",
                        {{"number", cnumdocume.trimmed()}, {"supplier", document_.ccodprovee}});
    if (!found ||
        !met_compara_saldos_factura(session_, cnumdocume, found->text("ccodprovee"), found->number("nmontotota")))
        return false;
    std::optional<ReturnDocument> document = cargar_documento2(session_, cnumdocume, document_.ccodprovee);
    if (!document)
        return false;
    // The document is replaced only here, after both checks, so a number that is not accepted
    // leaves the form as it was.
    document_ = std::move(*document);
    return true;
}

} // namespace nivar
