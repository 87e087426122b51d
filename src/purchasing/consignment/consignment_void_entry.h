#pragma once

#include "core/lookup.h"
#include "purchasing/consignment/consignment_void.h"

namespace nivar {

/// `cpfpanucon` without its window: the supplier, the consignment in force of that supplier and number, and its
/// void. Operations refuse by throwing; a refusal names the field to go back to.
class ConsignmentVoidEntry {
public:
    static const QString caption;

    /// The movement type of voids and the currencies; refuses, so that the form does not open, without either.
    explicit ConsignmentVoidEntry(Session& session);

    const std::vector<std::pair<QString, QString>>& currencies() const { return currencies_; }

    const QString& supplier() const { return ccodprovee_; }
    const QString& supplierName() const { return ccompania_; }
    /// Zero-padded to four, an active supplier; another supplier clears what was loaded, keeping the typed number.
    void enterSupplier(const QString& typed);
    Lookup supplierLookup() const;

    const QString& number() const { return cnumdocume_; }
    /// Loads the consignment of that number (`cargar_compra`); one that cannot be loaded clears the screen.
    void enterNumber(const QString& typed);
    Lookup consignmentLookup() const;
    /// A choice of the lookup, by identity.
    void choose(qint64 nconsecuti, const QString& number);

    /// The consignment shown; nothing when none is loaded.
    const std::optional<LoadedConsignment>& loaded() const { return loaded_; }

    /// The void button: the question, the void, the message, the voucher and a clear screen. False when the user
    /// says no.
    bool anular();

    bool numberEnabled() const { return !ccodprovee_.isEmpty(); }

private:
    void clear(bool keep);

    Session& session_;
    QString ccodmovinv_;
    std::vector<std::pair<QString, QString>> currencies_;
    QString ccodprovee_;
    QString prov_actu_;
    QString ccompania_;
    QString cnumdocume_;
    std::optional<LoadedConsignment> loaded_;
};

} // namespace nivar
