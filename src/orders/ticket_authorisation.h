#pragma once

#include "base/decimal.h"
#include "core/form_rights.h"
#include "core/lookup.h"
#include "output/layout.h"
#include "output/report.h"

#include <QDate>

namespace nivar {

/// One ticket of an authorisation.
struct AuthorisedTicket {
    /// Upper case.
    QString cnombre;
    /// Null when empty.
    QDate dfechasali, dfecharegr;
    QString cruta;
    /// Above zero.
    Decimal ncantidad;
    /// Never typed here: empty for a new ticket, kept as loaded for one written again.
    QString cnumboleto;
};

/// A ticket authorisation, as the form `fafpautori` shows it.
struct TicketAuthorisation {
    /// Its own identity; 0 until it is saved.
    qint64 nidautor = 0;
    /// "Consecutivo Autorización": the invoice number's value.
    qint64 nconsautor = 0;
    qint64 nconsdocum = 0;
    QString cnumdocume;
    QString ccodprovee;
    QString ccompania;
    Decimal ntipocambi;
    Decimal nmontonaci;
    Decimal nmontoextr;
    Decimal nimpuestos, nimpuesato, nimpuesusa, nseguroato;
    Decimal nderechos;
    QString cobservaci;
    QString creservaci;
    /// "N", "I", "R" or "A".
    QString cestadauto = "N";
    QDate dfechautor;
    QDate dfechacrea;
    QString cperiodo;
    std::vector<AuthorisedTicket> tickets;
};

/// The local and the reference currencies, by code and description. Refuses when they are not set.
struct AuthorisationCurrencies {
    QString local, localName, reference, referenceName;
};
AuthorisationCurrencies cargar_monedas(Session& session);

/// "Buscar proveedor": the active suppliers.
Lookup authorisationSuppliers();
/// "Buscar facturas": the invoices of the open periods, or of the closed ones, paid with "05" to the supplier, not
/// voided, and without an authorisation that is not voided.
Lookup authorisableInvoices(const QString& ccodprovee, bool history);
/// "Buscar Autorizacion".
Lookup authorisationLookup();

/// `cargar_factura`: the invoice's number, date, total and rights, wherever it is, with the rate of its day. Refuses
/// an invoice that is in neither period: "La factura no existe.".
void cargar_factura(Session& session, TicketAuthorisation& authorisation, const AuthorisationCurrencies& currencies);
/// `cargar_tipocambio`: the reference currency's sell rate on that day; 0 when the day has none.
Decimal cargar_tipocambio(Session& session, const AuthorisationCurrencies& currencies, QDate day);

/// `validar_item`: whether one more ticket may be added.
void validar_item(const TicketAuthorisation& authorisation, const AuthorisedTicket& ticket);
/// `validar`: the checks before a save.
void validar(const TicketAuthorisation& authorisation);
/// `salvar`: the header and its tickets in one transaction; answers the identity. A new one is refused while the
/// invoice has an authorisation that is not voided. The form's right is read again first; none for a save made by
/// no form. So for the void and the print below.
qint64 salvar(Session& session, const TicketAuthorisation& authorisation,
              const std::optional<PostingRight>& right = {});
/// `cargar_autorizacion`: the authorisation of that identity with its tickets and supplier. Refuses when it is gone.
TicketAuthorisation cargar_autorizacion(Session& session, qint64 nidautor);
/// The void on this screen, after asking: any state but "A" becomes "A".
void anular(Session& session, const TicketAuthorisation& authorisation, const std::optional<PostingRight>& right = {});
/// The void's write, in its transaction.
void voidAuthorisation(Session& session, qint64 nidautor, const std::optional<PostingRight>& right = {});

/// The print's rows and values, and its heading by the state shown.
Report authorisationReport(Session& session, const TicketAuthorisation& authorisation);
/// After the print dialog: "N" becomes "I", "I" becomes "R", from the state stored, never over a void, in a
/// transaction that reads the form's right again first.
void advancePrintState(Session& session, qint64 nidautor, const std::optional<PostingRight>& right = {});
/// `cmdImprimir`: the right read again, the report in the print dialog, then the state's advance, which reads it once
/// more.
void imprimir(Session& session, const TicketAuthorisation& authorisation,
              const std::optional<PostingRight>& right = {});

std::vector<Layout> authorisationLayouts();

} // namespace nivar
