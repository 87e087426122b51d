/*
 * Reads what a receipt needs from the database through the session passed in, and hands it back as
 * plain values, keeping nothing between calls. Format reads form a chain: readReceiptFormat
 * narrows readFormat, which turns the empty answer of findFormat into a refusal. A DbError meets
 * one of three treatments: hasBackupCopy and readElectronicInvoice absorb it into a negative
 * answer, checkCompanyCode and instalmentsInTransit replace it with a Refusal of their own
 * wording, and the other reads let it travel on to the caller.
 */
#include "receipts/document.h"

#include "core/session.h"
#include "output/printer_command.h"
#include "receipts/texts.h"

namespace nivar::receipt {

RegisterArgument splitPrinterSuffix(const QString& argument) {
    // The split goes by position, not by where the asterisk stands: "0001*PRINTER" gives the first
    // four characters "0001" and, from the sixth on, "PRINTER". The code must therefore be exactly
    // four characters long. Without an asterisk the whole argument is the code.
    if (!argument.contains('*'))
        return {argument, {}};
    return {argument.left(4), argument.mid(5)};
}

bool hasBackupCopy(Session& session, qint64 nconsdocum, const QString& registerCode) {
    // The column check comes first so that a database without these tables answers false before a
    // statement names them.
    for (const char* table : {"fadetadori", "fadocumori", "fapagodori"}) {
        if (!session.catalogue.fnc_existecampotabla(table, "nconsdocum"))
            return false;
    }
    try {
        // The inner join asks for a header and at least one line of the same document and
        // register, so a header copied without lines does not count.
        return session.db.exists("select 1 from fadocumori h join fadetadori d on d.cnumdocume = h.cnumdocume"
                                 " and d.nconsdocum = h.nconsdocum and d.ccodigocaj = h.ccodigocaj"
                                 " where h.nconsdocum = :invoice and h.ccodigocaj = :register",
                                 {{"invoice", nconsdocum}, {"register", registerCode.trimmed()}});
    } catch (const DbError&) {
        return false;
    }
}

Company readCompany(Session& session) {
    // The order makes the choice of row repeatable when the table holds several. An empty table
    // gives a default Row rather than a refusal.
    const Row company =
        session.db
            .row("select ccedjurid, ctelefono1, cdireccion, cnumerofax, cemail, cdetalle, cnombrecom, crutalogo"
                 " from gecompania"
                 " order by ccodiclien",
                 {})
            .value_or(Row());
    return {.legalId = company.text("ccedjurid").trimmed(),
            .storedLegalId = company.text("ccedjurid"),
            .phone = company.text("ctelefono1"),
            .address = company.text("cdireccion"),
            .fax = company.text("cnumerofax"),
            .email = company.text("cemail"),
            .detail = company.text("cdetalle"),
            .tradeName = company.text("cnombrecom"),
            .logo = company.text("crutalogo")};
}

void checkCompanyCode(Session& session) {
    try {
        // The value itself is dropped; the statement runs only to see whether it fails.
        session.db.value("select ccodiclien from gecompania", {});
    } catch (const DbError&) {
        throw Refusal("No fue posible obtener el código de la compañía", Icon::Warning);
    }
}

std::optional<Format> findFormat(Session& session, const QString& numberingMode, const QString& warehouse,
                                 const QString& registerCode) {
    // A register can have a format per currency: the one with the lowest ccodmoneda is taken,
    // after skipping rows whose cconsforma is null.
    const QString formatOf = numberingMode.trimmed() == "B"
                                 ? "(select cconsforma from inbodegas where ccodbodega = :warehouse)"
                                 : "(select cconsforma from faparacaja where ccodigocaj = :register"
                                   " and cconsforma is not null order by ccodmoneda limit 1)";
    // The left join keeps a format that has no field positions, as one row whose position columns
    // are null. With an inner join it would look like a missing format and be refused.
    const Table rows =
        session.db.query("select f.*, d.cparametro, d.cnombparam, d.nrowparame, d.ncolparame, d.cusanegrit,"
                         " d.cusacompri from faencimpre f left join fadetimpre d on d.cconsforma = f.cconsforma"
                         " where f.cconsforma = " +
                             formatOf + " order by d.nrowparame, d.ncolparame",
                         {{"warehouse", warehouse}, {"register", registerCode}});
    if (rows.empty())
        return std::nullopt;
    // The format's own columns repeat on every row, so the first serves as header; the test above
    // guarantees that there is one.
    return Format{rows.front(), rows};
}

Format readFormat(Session& session, const QString& numberingMode, const QString& warehouse,
                  const QString& registerCode) {
    std::optional<Format> format = findFormat(session, numberingMode, warehouse, registerCode);
    if (!format)
        throw Refusal("No está definido el formato de impresión de la caja " + registerCode, Icon::Stop);
    return *format;
}

Format readReceiptFormat(Session& session, const ReceiptCall& call, const QString& registerCode,
                         const QStringList& kinds) {
    Format format = readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, registerCode);
    // Format::text trims, so a padded "C " still matches the kind "C". A blank kind is refused
    // too, unless the caller lists it.
    refuseIf(!kinds.contains(format.text("cformacons")),
             {"El formato de impresión de la caja " + registerCode + " no es de comprobante.", Icon::Stop});
    return format;
}

SavedInvoice readInvoice(Session& session, qint64 nconsdocum, InvoiceSource document, InvoiceSource payments) {
    std::optional<SavedInvoice> invoice = loadSavedInvoice(session, nconsdocum, document);
    if (!invoice)
        throw Refusal("No existe la factura que desea imprimir.", Icon::Warning);
    // Payments are loaded only once the header is known to exist, and from their own source, which
    // may differ from the document's.
    invoice->payments = loadSavedPayments(session, nconsdocum, payments);
    return *invoice;
}

ElectronicInvoice readElectronicInvoice(Session& session, qint64 nconsdocum, bool contingencyCountsAsElectronic) {
    if (!session.values().vpbc_cutilfactuelec || !session.catalogue.fnc_existecampotabla("faparametr", "cconecthac"))
        return {};
    ElectronicInvoice electronic;
    try {
        if (session.db.fun_traevalor("faparametr", Sql(), "cconecthac").text() != "S")
            return {};
        electronic.inUse = true;
        // A closed invoice is in the closings' tables, and its kind with it.
        const std::optional<Row> row =
            session.db.row("select cclavenume, ccontigenc, ctiquefact, cprodconsi, ccompropag from fadocument"
                           " where nconsdocum = :invoice union select cclavenume, ccontigenc, ctiquefact,"
                           " cprodconsi, ccompropag from fahdocumen where nconsdocum = :invoice",
                           {{"invoice", nconsdocum}});
        // Set before the row is tested, so that a document found in neither table still counts as
        // checked, unlike a failed read.
        electronic.checked = true;
        if (!row)
            return electronic;
        electronic.key = plain(row->text("cclavenume"));
        electronic.contingency = row->text("ccontigenc").trimmed();
        electronic.ticket = row->text("ctiquefact").startsWith("04");
        electronic.consignment = row->text("cprodconsi").trimmed();
        electronic.paymentVoucher = row->text("ccompropag").trimmed();
    } catch (const DbError&) {
        // Whatever was filled in before the failure is discarded. Only inUse survives, so a caller
        // can tell "in use but not read" from "not in use".
        return {.inUse = electronic.inUse};
    }
    // Contingency "N" with a key is accepted, and "N" without one is not. "S" is accepted only
    // when the caller asks for it, and then even with an empty key. A blank contingency is never
    // accepted.
    electronic.accepted = (electronic.contingency == "N" && !electronic.key.isEmpty()) ||
                          (contingencyCountsAsElectronic && electronic.contingency == "S");
    return electronic;
}

QString readFirstSupplier(Session& session, const SavedInvoice& invoice) {
    // Guards the front() below, which is undefined on an empty list.
    if (invoice.lines.empty())
        return {};
    return session.db
        .value("select v.ccompania from inproducto p join cpprovedor v"
               " on v.ccodprovee = p.ccodprovee where p.cnumproduc = :product",
               {{"product", invoice.lines.front().text("cnumproduc")}})
        .text()
        .trimmed();
}

QString readWarranty(Session& session, bool asStored, const QString& failureTitle) {
    const Sql read("select cgarantia from faparametr", {});
    // With a title, orSay shows the failure in a box of that title; without one, the plain read
    // leaves it to the session's usual error path.
    const QString warranty = failureTitle.isEmpty()
                                 ? session.db.value(read).text()
                                 : session.db.orSay({"{error}", Icon::Stop, failureTitle}).value(read).text();
    return asStored ? warranty : warranty.trimmed();
}

void requireWarranty(Session& session) {
    // The cast is needed because readWarranty is declared nodiscard.
    static_cast<void>(readWarranty(session));
}

RegisterCommands readRegisterCommands(Session& session, const QString& registerCode) {
    // An unknown register falls back to a default Row, so it does not stop the receipt here.
    const Row commands = session.db
                             .row("select cabrircaja, ccortarpap from facajas where ccodigocaj = :register",
                                  {{"register", registerCode.trimmed()}})
                             .value_or(Row());
    return {printerCommand(commands.text("cabrircaja")), printerCommand(commands.text("ccortarpap"))};
}

Value readAuthorisation(Session& session, const Value& registerCode) {
    // The code is bound as it comes, without the trim that readRegisterCommands applies. The Value
    // is returned unconverted so that the caller can still see a null.
    return session.db.value("select cdescautor from facajas where ccodigocaj = :register",
                            {{"register", registerCode}});
}

QString readUserName(Session& session, const Value& user, const QString& failureTitle) {
    const Sql read("select cnomusuari from geadminusu where ccodigousu = :user", {{"user", user}});
    return (failureTitle.isEmpty() ? session.db.value(read)
                                   : session.db.orSay({"{error}", Icon::Stop, failureTitle}).value(read))
        .text();
}

Decimal instalmentsInTransit(Session& session, const QString& associate, const QString& loan, const Message& failure) {
    try {
        // The coalesce turns the null sum of a loan without matching instalments into 0.
        return session.db
            .value("select coalesce(sum(ncuotareal), 0) from plenvitran where cidasociad = :associate"
                   " and cnumoperac = :loan and cstatuspla = 'T' and corigdeduc = 'CR'",
                   {{"associate", associate}, {"loan", loan}})
            .number();
    } catch (const DbError&) {
        // The caller's message replaces the database's own error text.
        throw Refusal(failure);
    }
}

void stop(const QString& text) {
    throw Refusal(text, Icon::Stop);
}

} // namespace nivar::receipt
