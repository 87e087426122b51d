#pragma once

#include "receipts/receipt_call.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace nivar {

/// Which of the invoice form's print routines runs. Each is the standard dispatch with some of its steps changed.
enum class PrintVariant {
    /// `imprimir`.
    Standard,
    /// `imprimire002`: its own 40-column receipt, no installation texts, no reprint flag.
    E002,
    /// `met_imprimirbexla`: a copy label, and the customer's name for the layout.
    LabelledCopy,
    /// `met_imprimir_kelvorina`: receipt or graphical invoice by customer, and a copy flag for the receipt.
    CustomerChoice,
};

/// What the invoice form hands its print: the saved invoice and the state of the form around it.
struct PrintRequest {
    /// The invoice's identity.
    qint64 nconsdocum = 0;
    /// The form's name, which the layouts may read.
    QString formName = QStringLiteral("fafpfactur");
    PrintVariant variant = PrintVariant::Standard;
    /// Whether this prints a saved invoice again.
    bool tbreimpresion = false;

    /// The register's code and name.
    QString ccodigocaj;
    QString cnombrecaj;
    /// The register's numbering mode: "G", "C" or "B".
    QString usaglobal = QStringLiteral("G");
    /// The warehouse of the first line of the form.
    QString ccodbodega;
    /// The products of the form's lines.
    QStringList products;

    /// "A" associate, otherwise client.
    QString ctipoclien;
    /// The customer's identifier as the form shows it.
    QString cidasociad;
    QString cnombrecli;
    QString cnumdocume;
    QDate dfechacrea;
    QString txtguiaobl;
    QString ccodvendor;
    QString cnotadocum;
    QString numorden;
    QString ccodmoneda;
    QString cnumpedido;
    QString cnumpedid1;
    QDate dfechaentr;
    /// The number of payments chosen in the payment dialog.
    QString ccplazo;
    /// A flag of the form that some receipt routines take.
    int bandera = 1;
    /// Whether the form shows product observations.
    bool prp_observacionproducto = false;
    /// "Envía Factura Electrónica": the graphical invoice also goes out as PDF.
    bool chkcenvfacpdf = false;
    /// "Formato Gráfico", at one installation.
    bool chkdesechos = false;
    /// "Factura Gráfica", at one installation.
    bool chkfactu = false;
    /// "S" when the invoices go by e-mail.
    QString cenvfactur = QStringLiteral("N");
    /// The requester chosen at one installation: a `famantfirm.nidpersona`, empty when none.
    QString cmbsolicitante;
    /// "N" right after the save, "S" on a reprint, at that installation.
    QString prp_imprimefactura;

    /// The kind of work invoiced: 1 "Mantenimiento", 2 "Hora Extraordinaria", 3 "Implementación", 4 "Desarrollo";
    /// 0 when none is chosen.
    int optctipofactu = 0;

    /// The copy label of the labelled-copy print: "ORIGINAL", "1" or "2".
    QString vlcc_copia;
    /// The payment form that the save left, or that the reprint read, for the labelled-copy print.
    QString vlcc_codpago;
    /// The copy flag of the receipt, in the print by customer.
    bool vlcc_imprimcopia = false;
    /// The original/copy mark and the printer that the save left for the receipt, where it prints twice; they pass
    /// through to the receipt untouched.
    QString prp_original;
    QString prp_nomimpre;

    /// The electronic key held by the caller, if any.
    std::optional<DocumentKey> key;
    /// The loan that the save produced; empty on a reprint.
    QString cnumoperac;
    /// The form's payment lines are still those of this invoice: false after an invoice was loaded for reprint.
    bool holdsPaymentLines = true;
};

} // namespace nivar
