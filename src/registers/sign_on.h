#pragma once

#include "registers/register_family.h"

/// A cashier's sign-on to a register: for invoicing and the quick sale, and for the sale and void of tickets.
namespace nivar {

class Session;

struct OfferedRegister {
    QString code;
    QString name;
    /// Its next invoice number.
    qint64 counter = 0;
};

using OfferedRegisters = std::vector<OfferedRegister>;

/// The registers on which the user may invoice now. Refuses when there is none.
OfferedRegisters cargar_cajas(Session& session);
/// The free registers of which the user is a cashier, by code. Refuses when there is none.
OfferedRegisters freeRegistersOfCashier(Session& session);
/// The free registers of the family of which the user is the cashier, or with `orSecondUser` the second user, by
/// code. Refuses when there is none.
OfferedRegisters freeRegistersOf(Session& session, const RegisterFamily& family, bool orSecondUser = false);

/// On an offline copy, creates the views of customers and stock where they are missing.
void ensureOfflineViews(Session& session);
/// Refuses, with that text, a register whose data are out on an offline copy.
void refuseOfflineRegister(Session& session, const QString& ccodigocaj, const QString& text);
/// Warns, at the installation with authorised series, when most of the register's is used.
void warnOfSeriesRunningOut(Session& session, const OfferedRegister& chosen);

/// Holds a register as occupied for as long as it lives, or until the workstation's database session ends: the
/// register of a workstation that dies is free again for the others.
class RegisterClaim {
public:
    /// Refuses when another workstation has taken the register since it was offered, unless the installation shares
    /// registers.
    RegisterClaim(Session& session, const QString& ccodigocaj, const RegisterFamily& family = shopRegisters());
    /// Frees the register, where registers are shared only when no other workstation holds it.
    ~RegisterClaim();
    RegisterClaim(const RegisterClaim&) = delete;
    RegisterClaim& operator=(const RegisterClaim&) = delete;

private:
    void unlock();

    Session& session_;
    QString register_;
    const RegisterFamily& family_;
    bool shared_ = false;
};

} // namespace nivar
