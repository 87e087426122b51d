#pragma once

#include "registers/period.h"
#include "registers/sign_on.h"
#include "sales/sales_register.h"

namespace nivar {

/// An entry of a list of warehouses.
struct WarehouseChoice {
    QString cdesbodega;
    /// Empty for "NO APLICA"; "0000" for "Sin Filtro".
    QString ccodbodega;
    QString ccuentacon;
};
using WarehouseChoices = std::vector<WarehouseChoice>;

/// The lists that the invoicing form fills at its start, each as name and code.
struct EntryLists {
    /// The register's currencies.
    Table monedas;
    /// The warehouses of a line.
    WarehouseChoices bodegas;
    /// `cmbbodega`, and the entry it starts on.
    WarehouseChoices preferidas;
    QString preferida = "0000";
    /// The price lists.
    Table tiposCliente;
    /// The units.
    Table unidades;
    /// The uses of a product.
    Table usos;
    /// The sellers.
    Table vendedores;
    /// The contract types, "NO APLICA" first.
    Table contratos;
    /// The persons who request invoices (installation 0101).
    Table solicitantes;
};

/// `cargar_monedas`: the register's currencies; refuses when there is none.
Table cargar_monedas(Session& session, const QString& ccodigocaj, const QString& caption);
/// `cargar_bodegas`: the register's warehouses, after "NO APLICA" where it may sell without one; with a code other
/// than "0000", only that warehouse.
WarehouseChoices cargar_bodegas(Session& session, const QString& ccodigocaj, const QString& pbodega = "0000");
/// `cargar_preferidas`: "Sin Filtro" and the register's warehouses by code, and the entry to start on.
std::pair<WarehouseChoices, QString> cargar_preferidas(Session& session, const QString& ccodigocaj);
/// `cargar_tipocliente`: the price lists, those granted to the user at the installation that grants them.
Table cargar_tipocliente(Session& session);
/// `cargar_vendedores`: the active users who sell; refuses when there is none.
Table cargar_vendedores(Session& session, const QString& caption);
/// `cargar_saldo`: the register's open period in the currency, opened when missing.
RegisterPeriod cargar_saldo(Session& session, const QString& ccodigocaj, const QString& ccodmoneda);

/// `verifica_formato`: the register's print format with its field rows, as `cur_formato`; refuses a register
/// without one, which cannot invoice.
Table verifica_formato(Session& session, const QString& ccodigocaj);

/// All that the invoicing form holds from its start to its end.
struct EntryStart {
    SalesRegister till;
    EntryLists lists;
    RegisterPeriod period;
    /// `cur_formato`: the register's print format.
    Table formato;
    /// The register stays occupied while this lives.
    std::unique_ptr<RegisterClaim> claim;
};

/// The start-up of the invoicing form once the cashier has chosen a register: reads the settings and the lists and
/// takes the register. Refuses with the message of the step that stops it; a register already taken is freed again.
EntryStart startInvoicing(Session& session, const OfferedRegister& chosen, const QString& caption);

} // namespace nivar
