#pragma once

#include "core/lookup.h"
#include "purchasing/consignment/consignment_posting.h"

namespace nivar {

/// An entry of one of the form's lists: its code, what it shows and, for a warehouse, its inventory account.
struct ConsignmentChoice {
    QString code;
    QString name;
    QString account;
};

/// The line under entry.
struct ConsignmentLineEntry {
    Decimal ncantidad;
    QString cnumproduc;
    QString cdescprodu;
    QString cunimedida;
    QString ccodbodega;
    Decimal npreciouni;
    Decimal nmtoimpues;
    Decimal npreciotot;
    QString ccodcentro;
    QString ccuentacon;
    /// The product's tax rate, in percent.
    Decimal nimpuestos;
};

/// `cpfpconsig` without its window: the supplier's invoice, its lines by product and warehouse, the checks and the
/// save of a consignment purchase, and the installations' roads of requests, earlier consignments and sheets. Its
/// operations refuse by throwing; a refusal names the field to go back to.
class ConsignmentEntry {
public:
    static const QString caption;

    /// The opening: parameters, currencies, warehouses, units and cost centres. Refuses, so that the form does not
    /// open, without a movement type of purchases or without currencies.
    explicit ConsignmentEntry(Session& session);

    /// The commission scheme (`prp_activalogica`).
    bool commissionScheme() const { return prp_activalogica_; }
    /// The search, reprint and import of earlier consignments (`prp_actualizado`).
    bool searchAndImport() const { return prp_actualizado_; }
    /// Whether the document may be loaded from a consignment purchase request.
    bool loadsRequests() const { return fromRequests_; }
    /// Whether the user decides on the sales tax of the lines.
    bool choosesTax() const { return choosesTax_; }

    const std::vector<ConsignmentChoice>& currencies() const { return currencies_; }
    const std::vector<ConsignmentChoice>& warehouses() const { return warehouses_; }
    const std::vector<ConsignmentChoice>& units() const { return units_; }
    const std::vector<ConsignmentChoice>& centres() const { return centres_; }
    const std::vector<ConsignmentChoice>& centreAccounts() const { return accounts_; }
    /// Whether the currency's cost centres give the lines their accounts, in place of the warehouse's.
    bool usesCostCentres() const { return prp_centrocosto_; }
    /// Counts the changes of the cost-centre lists, so that the window knows when to show them again.
    int listChanges() const { return listChanges_; }

    const QString& number() const { return cnumdocume_; }
    /// Digits only, at most 20.
    void enterNumber(const QString& typed);
    const QString& supplier() const { return ccodprovee_; }
    const QString& supplierName() const { return ccompania_; }
    /// Zero-padded to four; a different supplier empties the lines, and one that takes no consignment is refused.
    void enterSupplier(const QString& typed);
    Lookup supplierLookup() const;
    QDate date() const { return dfechdocum_; }
    void enterDate(QDate date) { dfechdocum_ = date; }
    const QString& observation() const { return cnotadocum_; }
    /// On one line, without quotes, at most 250 characters.
    void enterObservation(const QString& text);
    const QString& currency() const { return ccodmoneda_; }
    /// Validates the currency's rate ("Validar tipo de cambio") and reloads the cost centres.
    void chooseCurrency(const QString& code);
    bool noTax() const { return noTax_; }
    void setNoTax(bool ticked);
    Decimal commission() const { return nporcomisi_; }
    void enterCommission(Decimal percentage);

    const ConsignmentLineEntry& line() const { return line_; }
    void enterQuantity(Decimal quantity);
    /// Zero-padded to 15, the form's supplier's consignment product; a refused one clears the line but its quantity.
    void enterProduct(const QString& typed);
    Lookup productLookup() const;
    void chooseUnit(const QString& code) { line_.cunimedida = code; }
    /// The warehouse's cost centre becomes the line's.
    void chooseWarehouse(const QString& code);
    void enterPrice(Decimal price);
    void chooseCentre(const QString& code);
    void chooseAccount(const QString& code) { line_.ccuentacon = code; }

    const std::vector<ConsignmentLine>& lines() const { return lines_; }
    const ConsignmentTotals& totals() const { return totals_; }
    /// `validar_item` and `salvar_item`.
    void addLine();
    void deleteLine(qsizetype index);

    /// The document check.
    void validar();
    /// The save button: the question, the check, the save, the message, the voucher and a new document. False when
    /// the user says no.
    bool procesar();
    /// The consignment just saved, or shown for reprinting.
    qint64 shownConsignment() const { return nconsdocum_; }

    Lookup requestLookup() const;
    /// `cargar_solici`: the request's lines whose unit is their product's, at the product's cost.
    void loadRequest(const QString& number);
    Lookup consignmentLookup() const;
    /// `cargar_consigna`: an earlier consignment, shown for reprinting and not to be saved again.
    void loadConsignment(qint64 nconsecuti);
    /// The voucher of the consignment shown.
    void imprimir();
    /// Back to typing a new document after a reprint.
    void nuevo();
    /// Lines read from a sheet, each checked as a typed line; a refused one is told and left out.
    void importLines(const std::vector<ConsignmentLine>& lines);

    /// Whether a command or field is enabled now.
    bool enabled(const QString& control) const;

private:
    void loadCentres();
    void recalc();
    void computeLine();
    void clearLine(bool keepQuantity);
    void clearDocument(bool keepHeader);
    QString met_tipocambio(const QString& currency);
    void appendLoaded(const Row& row, const QString& warehouse, const QString& centre, const QString& account,
                      const QString& warehouseName);

    Session& session_;
    bool prp_activalogica_ = false;
    bool prp_actualizado_ = false;
    bool fromRequests_ = false;
    bool choosesTax_ = false;
    QString ctipasient_;
    QString ccodmovinv_;
    std::vector<ConsignmentChoice> currencies_;
    std::vector<ConsignmentChoice> warehouses_;
    std::vector<ConsignmentChoice> units_;
    std::vector<ConsignmentChoice> centres_;
    std::vector<ConsignmentChoice> accounts_;
    int listChanges_ = 0;
    bool prp_centrocosto_ = false;

    QString cnumdocume_;
    QString ccodprovee_;
    QString prov_actu_;
    QString ccompania_;
    QString cctaconsig_;
    QDate dfechdocum_;
    QString cnotadocum_;
    QString ccodmoneda_;
    bool noTax_ = true;
    Decimal nporcomisi_;
    ConsignmentLineEntry line_;
    std::vector<ConsignmentLine> lines_;
    ConsignmentTotals totals_;
    qint64 nconsdocum_ = 0;
    /// Loaded from a request: its lines are fixed and the save applies it.
    bool fromRequest_ = false;
    /// Shown for reprinting: it is not saved again.
    bool reprinting_ = false;
    /// A save has posted sales tax: the no-tax box stays unticked from then on.
    bool taxPosted_ = false;
};

} // namespace nivar
