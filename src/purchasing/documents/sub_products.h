#pragma once

#include "db/connection.h"

/// Sub-product codes, where the installation uses them and its database has their three routines: a code typed on a
/// new purchase line stands for its parent product, which a document holds once.
namespace nivar {

class Session;

class SubProducts {
public:
    /// `prp_combossubs`, with `prp_tamallave` read when it holds; nothing where sub-products are not in use.
    static std::optional<SubProducts> probe(Session& session);

    /// `met_getproductopadre`: the parent of a typed code, or the code itself where it has none. A failed call or a
    /// refusal of the routine is refused with its text.
    QString parentOf(const QString& code) const;

    /// `met_cantidadprodpadre`: how much of the product the document already holds on its line, the key in the form
    /// that the database uses.
    Decimal quantityOnDocument(const QString& cnumdocume, const QString& ccodprovee, const QString& cnumproduc,
                               const QString& cdescprodu, const QString& clote) const;

    /// `prp_tamallave`: document keys take their 20-digit form.
    bool longKeys() const { return longKeys_; }

    /// The routines, for the tests that write small ones.
    static const char* const externalCode;
    static const char* const keyForm;
    static const char* const parentQuantity;

private:
    explicit SubProducts(Session& session) : session_(&session) {}
    Session* session_;
    bool longKeys_ = false;
};

/// The warning of a new line whose parent the document already holds.
QString parentAlreadyListed(const QString& parentName);

} // namespace nivar
