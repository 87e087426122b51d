#pragma once

#include "base/refusal.h"
#include "receipts/receipt_call.h"
#include "sales/saved_invoice.h"

/// The reads that a receipt routine makes before it writes a line. Each throws a Refusal with the message that
/// stops the routine; a failed statement stops it through the central error path.
namespace nivar::receipt {

/// The register-code argument of an installation that may name the printer after it, as "0001*PRINTER".
struct RegisterArgument {
    QString code;
    /// Empty when the argument names none.
    QString printer;
};
[[nodiscard]] RegisterArgument splitPrinterSuffix(const QString& argument);

/// Whether a void has kept a copy of the document as it was issued, with its lines.
[[nodiscard]] bool hasBackupCopy(Session& session, qint64 nconsdocum, const QString& registerCode);

struct Company {
    QString legalId;
    QString storedLegalId;
    QString phone;
    QString address;
    QString fax;
    QString email;
    /// The company's description `cdetalle` and trade name `cnombrecom`.
    QString detail;
    QString tradeName;
    /// The path of the company's logo `crutalogo`.
    QString logo;
};
/// The legal id both trimmed and as stored; the rest as stored.
[[nodiscard]] Company readCompany(Session& session);
/// Refused with "No fue posible obtener el código de la compañía" when the company's code cannot be read.
void checkCompanyCode(Session& session);

/// A print format with its field positions.
struct Format {
    /// The format's header, with the columns of its first field position.
    Row header;
    /// One row per field position, by row and column; one row without fields when it has none.
    Table fields;

    QString text(const QString& column) const { return header.text(column).trimmed(); }
    bool cuts() const { return text("ccortar") == "S"; }
    /// The page-length command goes before the receipt only for a format that says it has no cutter.
    bool wantsPageLength() const { return text("ccortar") == "N"; }
    bool marksTaxFree() const { return text("cidartimpu") == "S"; }
    bool signs() const { return text("cfirma") == "S"; }
    /// Whether it is a receipt or a matrix invoice, whose document is read.
    bool readsDocument() const { return text("cformacons") == "C" || text("cformacons") == "M"; }
};
/// The format of the warehouse, with numbering mode "B", or else of the register. Nothing when neither has one.
[[nodiscard]] std::optional<Format> findFormat(Session& session, const QString& numberingMode, const QString& warehouse,
                                               const QString& registerCode);
/// The same, refused with "No está definido el formato de impresión de la caja " and the register.
[[nodiscard]] Format readFormat(Session& session, const QString& numberingMode, const QString& warehouse,
                                const QString& registerCode);

/// The format of the call's register, refused as readFormat does, and also when its kind is none of those that the
/// routine takes: a receipt and a matrix invoice, whose documents the receipts read, and for some a report layout.
[[nodiscard]] Format readReceiptFormat(Session& session, const ReceiptCall& call, const QString& registerCode,
                                       const QStringList& kinds = {"C", "M"});

/// The invoice's header and lines from one place, and its payments from another; refused with "No existe la
/// factura que desea imprimir." when the header is not there.
[[nodiscard]] SavedInvoice readInvoice(Session& session, qint64 nconsdocum, InvoiceSource document,
                                       InvoiceSource payments);
/// The supplier of the invoice's first product, trimmed, for a page or a raw job, which blanks it as it writes it;
/// empty when the invoice has no lines.
[[nodiscard]] QString readFirstSupplier(Session& session, const SavedInvoice& invoice);

struct ElectronicInvoice {
    /// Whether electronic invoicing is in use and connected to the tax authority.
    bool inUse = false;
    QString key;
    QString contingency;
    /// Whether its key was read: invoicing is in use and connected, and the read answered, with a row or none.
    bool checked = false;
    /// Whether the tax authority accepted it: a key, outside contingency.
    bool accepted = false;
    /// An electronic ticket rather than an invoice.
    bool ticket = false;
    /// The document's consignment flag `cprodconsi`.
    QString consignment;
    /// The document's payment-voucher flag `ccompropag`.
    QString paymentVoucher = "N";
};
/// Empty, and not accepted, when electronic invoicing is off or the read fails. Where the routine says that a
/// document issued in contingency counts as electronic, it is taken as accepted too; its contingency tells the two
/// apart.
[[nodiscard]] ElectronicInvoice readElectronicInvoice(Session& session, qint64 nconsdocum,
                                                      bool contingencyCountsAsElectronic = false);

/// The invoicing parameters' warranty text, trimmed or as stored; empty without a parameter row. A failed read shows
/// its error under the title given, or the error path's own.
[[nodiscard]] QString readWarranty(Session& session, bool asStored = false, const QString& failureTitle = {});
/// Reads the warranty text only so that a failed read stops the routine, for the receipts that do not print it.
void requireWarranty(Session& session);

/// A register's printer commands, as bytes.
struct RegisterCommands {
    QByteArray drawer;
    QByteArray cut;
};
[[nodiscard]] RegisterCommands readRegisterCommands(Session& session, const QString& registerCode);
/// A register's authorisation legend `cdescautor`, as stored; null when there is no such register.
[[nodiscard]] Value readAuthorisation(Session& session, const Value& registerCode);
/// A user's name `cnomusuari`, as stored; empty when there is no such user. A failed read shows its error under the
/// title given, or the error path's own.
[[nodiscard]] QString readUserName(Session& session, const Value& user, const QString& failureTitle = {});

/// The payroll instalments of the associate's loan that are on their way to the employer.
[[nodiscard]] Decimal instalmentsInTransit(Session& session, const QString& associate, const QString& loan,
                                           const Message& failure);

/// Throws the stop that a failed read gives: the routine's own box with the error's text.
[[noreturn]] void stop(const QString& text);

} // namespace nivar::receipt
