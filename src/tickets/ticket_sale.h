#pragma once

#include "core/form_rights.h"
#include "core/lookup.h"
#include "payments/payment_line.h"
#include "registers/period.h"
#include "registers/sign_on.h"

#include <QDate>

/// A bus ticket under entry at a ticket register: its register, its customer, route, travel days and payments.
namespace nivar::tickets {

/// What the sale form read for its register when it opened.
struct TicketSale {
    QString ccodigocaj;
    QString cnombrecaj;
    /// The local currency.
    QString ccodmoneda;
    /// The register's account, `fpparacaja.ccuentacon`.
    QString ccuentacon;
    /// The entry type of ticket sales.
    QString ctipasient;
    /// Whether credits are held to the associate's available credit.
    bool cvalidispo = false;
    /// Whether tickets print as vouchers on the tape.
    bool cimptiquet = false;
    /// Whether the cashier may print a ticket again.
    bool creimprime = false;
    /// The form's right, read again inside the sale's transaction; none for a sale made by no form.
    std::optional<PostingRight> right;

    Till till() const { return {ccodigocaj, ccodmoneda, &ticketRegisters()}; }
};

/// Whether the sale and the void hand over to their newer forms: always at one installation, and at another once its
/// database has the newer forms' columns.
bool newerTicketFormsTakeOver(Session& session);

/// The tickets of the register's open period, in every state, as the sale and the void search them.
Lookup registerTicketLookup(const QString& ccodigocaj);

/// `fpfpfactur`'s opening for the register signed on to: its period, its parameters and the ticket parameters. Refuses
/// with the form's messages.
TicketSale startTicketSale(Session& session, const OfferedRegister& signedOn);
/// `cargar_saldo`: the register's open period, opened from its latest closing where it is missing.
RegisterPeriod cargar_saldo(Session& session, const TicketSale& sale);

/// An associate ("A") or a customer who is not one ("C").
struct TicketCustomer {
    QString ctipoclien = "A";
    QString cidasociad;
    QString cnombrecli;
    /// The associate's state, empty for an active one and for a non-member; `txtestado`.
    QString cestasocio;
    /// The associate's condition, `tipo_cliente`.
    QString ccondasoci;
    /// The associate's payroll frequency.
    QString cfrecupago;

    bool operator==(const TicketCustomer&) const = default;
};

/// `cargar_cliente`: an associate of any state; for "C" a non-member customer, or else a former associate.
std::optional<TicketCustomer> cargar_cliente(Session& session, const QString& ctipoclien, const QString& id);

/// A travel day on one schedule: a row of `cur_fpdetadocu`.
struct TicketDay {
    QDate dfecha;
    QString cidhorario;
    QString cdehorario;
    bool centrada = true;
    bool csalida = true;

    int trips() const { return int(centrada) + int(csalida); }

    bool operator==(const TicketDay&) const = default;
};

struct TicketDraft {
    TicketCustomer customer;
    QString cidruta;
    QString cidempresa;
    /// The carrier's name, as the form lists it.
    QString cdeempresa;
    /// The price and the cost of one trip.
    Decimal npreciouni;
    Decimal ncostounit;
    QString cnotadocum;
    std::vector<TicketDay> days;
    PaymentLines payments;

    Decimal dayPrice(const TicketDay& day) const { return npreciouni * day.trips(); }
    Decimal dayCost(const TicketDay& day) const { return ncostounit * day.trips(); }
    Decimal total() const;
    Decimal cost() const;
    PaidTotals paid() const { return calcular_totalpagado(payments); }
    /// "CR" with a credit payment, else "CO".
    QString ctipdocume() const;
};

/// `validar`: the checks of a save against the register's period as last read.
void validar(const TicketDraft& draft, const RegisterPeriod& period);

} // namespace nivar::tickets
