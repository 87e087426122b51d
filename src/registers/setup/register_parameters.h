#pragma once

#include "core/lookup.h"

/// The parameters of a register in one currency, `faparacaja`.
namespace nivar::setup {

/// Which of the optional columns this installation keeps.
struct RegisterParameterSwitches {
    explicit RegisterParameterSwitches(Session& session);

    /// The cash fund.
    bool prp_combossubs;
    /// The Guatemalan certifier.
    bool prp_feinfile;
    /// The economic activity.
    bool prp_ccodactivi;
    bool showsDocumentType;
};

Lookup registerParametersLookup();
/// Every currency, by name; refuses when there is none.
Table cargar_monedas(Session& session);
/// The print formats, after an entry for none.
Table cargar_formatos(Session& session);
/// The economic activities.
Table met_cargar_actividadeconomia(Session& session);
/// The cash fund stored for the register in that currency, 0 without a row.
Decimal met_cargarfondocaja(Session& session, const QString& ccodigocaj, const QString& ccodmoneda);

/// A list left blank is stored as NULL.
void completeRegisterParameters(Row& parameters);
void checkRegisterParameters(const RegisterParameterSwitches& switches, const Row& parameters);

} // namespace nivar::setup
