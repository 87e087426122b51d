/*
 * Gives the cash office's operations their common ground: one written form for voucher numbers,
 * the list of registers a user may work with, and the type under which their journal entries are
 * numbered. The tables and columns come from the register family, so the same queries serve each
 * family.
 */
#include "treasury/cash_office.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose registers carry the entry type of their deposits and cash movements.
NIVAR_QUIRK(entryTypeByRegister, "0121");

} // namespace

// Turns " 42 " into "0000000042". Blank text stays empty instead of becoming ten zeros, so a
// caller can still tell that nothing was typed.
QString voucherNumber(const QString& typed) {
    const QString digits = typed.trimmed();
    return digits.isEmpty() ? QString() : zeroPadded(digits, 10);
}

std::vector<CashRegister> cashRegisters(Session& session, const RegisterFamily& family, Cashiers whose,
                                        const QString& currency) {
    // The inner join leaves out registers without parameters in the requested currency.
    Sql select("select c.ccodigocaj, c.cnombrecaj, p.ccuentacon, p.ccuentaefe from " + family.registers + " c join " +
                   family.parameters + " p on p.ccodigocaj = c.ccodigocaj and p.ccodmoneda = :moneda",
               {{"moneda", currency}});
    const QString user = session.vpbc_codusuario.trimmed();
    Sql cashier = whose == Cashiers::Any ? Sql() : Sql("c.ccodigousu = :usuario", {{"usuario", user}});
    // A family without a table of further cashiers falls back to the assigned cashier alone. The
    // `exists` keeps a register from being listed twice, as a join could.
    if (whose == Cashiers::OwnOrExtra && !family.extraCashiers.isEmpty())
        cashier = cashier || Sql("exists (select 1 from " + family.extraCashiers +
                                     " x where x.ccodigocaj = c.ccodigocaj and x.ccodigousu = :extra)",
                                 {{"extra", user}});
    select += where(cashier);
    std::vector<CashRegister> registers;
    for (const Row& row : session.db.query(select + " order by c.ccodigocaj"))
        registers.push_back(
            {row.text("ccodigocaj"), row.text("cnombrecaj"), row.text("ccuentacon"), row.text("ccuentaefe")});
    return registers;
}

Table registerChoices(const std::vector<CashRegister>& registers) {
    Table choices({"cnombrecaj", "ccodigocaj"});
    for (const CashRegister& cashRegister : registers)
        choices.add({cashRegister.cnombrecaj + " (" + cashRegister.ccodigocaj + ")", cashRegister.ccodigocaj});
    return choices;
}

QString cashOfficeEntryType(Session& session, const RegisterFamily& family, const QString& ccodigocaj,
                            const Message& missing) {
    if (session.fnc_eselcliente(entryTypeByRegister) &&
        session.catalogue.fnc_existecampotabla(family.parameters, "ctiasidepo")) {
        // Parameters are kept per currency, so the first one by currency code decides. A null type
        // is refused by naming the register, an empty one with the caller's message.
        const Value type =
            session.db.value(dialect::firstRows(Sql("select ctiasidepo from " + family.parameters) +
                                                where(equal({{"ccodigocaj", ccodigocaj}})) + " order by ccodmoneda"));
        refuseIf(type.isNull(), {"No se ha parametrizado el tipo de asiento para la caja " + ccodigocaj +
                                     ". Por favor verifique e intente de nuevo.",
                                 Icon::Stop});
        refuseIf(type.text().isEmpty(), missing);
        return type.text();
    }
    // Reached when the register's own type does not apply; the type then holds for the whole
    // family.
    const QString& column = family.entryTypeColumn;
    const QString type =
        session.db.value(Sql("select " + column + " from " + family.entryTypeParameters + " order by " + column))
            .text();
    refuseIf(type.isEmpty(), missing);
    return type;
}

} // namespace nivar
