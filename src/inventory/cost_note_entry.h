#pragma once

#include "core/form_rights.h"
#include "core/lookup.h"
#include "inventory/cost_note_posting.h"

namespace nivar {

/// A movement type that a cost note may take: those that enter stock for a debit note, those that take it out for a
/// credit note.
struct CostNoteMovementType {
    QString ccodmovinv;
    QString cdesmovimi;
    /// The counter account it proposes.
    QString ccuentacon;
    /// `cmodicuent`: whether the note may take another account.
    bool accountEditable = false;
};

/// The product of a note, as the form shows it.
struct CostNoteProduct {
    QString cnumproduc;
    QString cnomproduc;
    /// The unit cost, `npreciouni`.
    Decimal cost;
    /// The stock over every warehouse, `ntotal`.
    Decimal stock;

    /// Stock times unit cost.
    Decimal totalCost() const { return stock * cost; }
};

/// `infpndbncr` without its window: the kind of note, its movement type and account, the product with its stock and
/// cost, the amount and the observations, and the process that checks, asks, posts and prints one note. Operations
/// refuse by throwing; a refusal names the field to go back to.
class CostNoteEntry {
public:
    /// The form's caption, which its messages take as their title.
    static const QString caption;

    /// Reads the account mask and the process right, and loads the movement types of a debit note. Refuses when the
    /// accounting parameters cannot be read.
    explicit CostNoteEntry(Session& session);

    const QString& accountMask() const { return mask_; }
    /// Whether the user may post notes: the own row's process right on this form, read at the opening.
    bool mayProcess() const { return rights_.procesar; }

    CostNoteKind kind() const { return kind_; }
    /// Reloads the movement types of that kind and takes the first.
    void chooseKind(CostNoteKind kind);

    const std::vector<CostNoteMovementType>& movementTypes() const { return types_; }
    /// Counts the loads of the movement types, so that a window knows when to show the list again.
    int movementTypeLoads() const { return typeLoads_; }
    const QString& movementType() const { return ccodmovinv_; }
    /// Takes the type's account, which is then looked up. An unknown code leaves no type chosen.
    void chooseMovementType(const QString& ccodmovinv);

    /// Whether the account may be typed or searched: the chosen type says so.
    bool accountEditable() const;
    const QString& account() const { return ccuentacon_; }
    const QString& accountName() const { return cdescripci_; }
    /// Looks the account up among the detail accounts; one that is not found is erased.
    void enterAccount(const QString& account);

    const CostNoteProduct& product() const { return product_; }
    /// Leaving the product's code: an empty one clears the product, any other is zero-padded and read. A product
    /// that is not there, does not keep stock or is valued by layers is refused and cleared.
    void enterProduct(const QString& typed);
    /// The search of products that take notes, as the product's button offers it.
    Lookup productLookup() const;

    Decimal amount() const { return amount_; }
    void enterAmount(Decimal amount) { amount_ = amount; }
    const QString& observations() const { return cobservaci_; }
    /// In upper case, on one line, without quotes, at most 250 characters.
    void enterObservations(const QString& text);

    /// The checks before the question. Each refusal names its field.
    void validar();
    /// The process button: the checks, the question, the posting, the print and the message, after which the
    /// product, the amount and the observations are cleared. False when the user says no.
    bool procesar();

private:
    void loadMovementTypes();
    void clearProduct();

    Session& session_;
    QString mask_;
    FormRights rights_;
    CostNoteKind kind_ = CostNoteKind::Debit;
    std::vector<CostNoteMovementType> types_;
    int typeLoads_ = 0;
    QString ccodmovinv_;
    QString ccuentacon_;
    QString cdescripci_;
    CostNoteProduct product_;
    Decimal amount_;
    QString cobservaci_;
};

} // namespace nivar
