#pragma once

#include "base/row.h"

namespace nivar {

class Session;

/// What the restaurant parameters form offers on this database, decided when it opens.
struct RestaurantParameterSwitches {
    explicit RestaurantParameterSwitches(Session& session);

    /// `faparasoda.cCodTipDoc` is there: the service charge has a document type.
    bool prp_ccodtipdoc = false;
    /// `facuentsub.cseparasub` is there: the subsidy accounts' button is shown.
    bool prp_mostrarboton = false;
    bool prp_prodinvbot = false;
    bool prp_cutisuperv = false;
    bool prp_cexivtarec = false;
    bool prp_cctarepcre = false;
    /// The credit-replication database, when replication is on.
    QString prp_cdbreplcre;
    bool prp_cimpurecet = false;
    /// The database keeps a sales tax per recipe.
    bool prp_cimpuxrece = false;
};

/// The default row of `faparasoda`, written when the table is empty. True when it was.
bool ensureRestaurantParameters(Session& session);

/// The checks of the save, in their order, on the row as the form would write it; and the values that the save
/// writes whatever the screen shows: the card reader's defaults while its settings are not chosen, and the credit
/// rule as one of the two that the form offers.
void checkRestaurantParameters(Session& session, const RestaurantParameterSwitches& switches, const Row& row);
void completeRestaurantParameters(Session& session, Row& row);

/// The fourth option of the sales tax: "Según Producto y receta" where the database keeps a tax per recipe and no
/// general recipe rate is set, else "Según Producto".
QString byProductCaption(const RestaurantParameterSwitches& switches, const Decimal& nimpurecet);

} // namespace nivar
