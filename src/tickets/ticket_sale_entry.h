#pragma once

#include "output/layout.h"
#include "payments/payment_request.h"
#include "tickets/ticket_posting.h"

namespace nivar::tickets {

/// The payment dialog, as the window opens it: it answers the sale's payments.
using TicketPaying = std::function<PaymentResult(const PaymentRequest& request)>;

/// The travel day under entry: from a start date to an end date, on a schedule.
struct DayEntry {
    QDate dfecha;
    QDate dfecha1;
    QString cidhorario;
    bool centrada = false;
    bool csalida = false;
};

/// The ticket sale `fpfpfactur` without its window: the register signed on to, the ticket under entry and its travel
/// day under entry, and every operation of the cashier on them. Operations refuse by throwing; a refusal names the
/// field to go back to. It holds its register from the start until `signOff`.
class TicketSaleEntry {
public:
    enum class Mode { Browse, New };
    enum class DayMode { None, Adding, Modifying };

    /// Takes the register, reads its period, its parameters and the lists. Refuses with the form's messages.
    TicketSaleEntry(Session& session, const OfferedRegister& signedOn, TicketPaying pay);
    TicketSaleEntry(const TicketSaleEntry&) = delete;
    TicketSaleEntry& operator=(const TicketSaleEntry&) = delete;

    const TicketSale& sale() const { return sale_; }
    const RegisterPeriod& period() const { return period_; }
    const TicketDraft& draft() const { return draft_; }
    const DayEntry& day() const { return day_; }
    Mode mode() const { return mode_; }
    DayMode dayMode() const { return dayMode_; }
    /// The number shown: the one a new ticket would take, or the found ticket's.
    const QString& cnumdocume() const { return cnumdocume_; }
    /// "N" or "A".
    const QString& cstatdocum() const { return cstatdocum_; }
    /// The price of the day under entry.
    Decimal dayPrice() const { return draft_.npreciouni * (int(day_.centrada) + int(day_.csalida)); }
    /// Routes, carriers and schedules: a description and a code each.
    const Table& routes() const { return routes_; }
    const Table& carriers() const { return carriers_; }
    const Table& schedules() const { return schedules_; }
    /// Whether the ticket's customer, route and days may change now.
    bool headerEditable() const { return mode_ == Mode::New && dayMode_ == DayMode::None; }
    bool mayPay() const { return mode_ == Mode::New && dayMode_ == DayMode::None; }

    /// `agregar_nuevo`: a new ticket, with the number it would take.
    void agregar_nuevo();
    /// Drops the ticket under entry; the number shown stays.
    void revertir();

    /// "A" associate or "C" non-member: the customer is cleared and every day repriced.
    void setType(const QString& ctipoclien);
    /// Leaving the identifier: the customer it names, or nobody.
    void enterCustomer(const QString& id);
    /// Whether the associates' lookup shows former associates too.
    bool lookupShowsEveryAssociate() const;
    /// A customer chosen in the lookup: read as when typed, except that an installation whose lookup shows every
    /// associate takes the one chosen as active and of condition "01".
    void chooseCustomer(const QString& id);
    void chooseRoute(const QString& cidruta);
    void setNotes(const QString& notes);

    /// Day-line "Nuevo": the day after the schedule of the latest day, both trips.
    void newDay();
    /// A Sunday moves to the Monday where the parameters say so.
    void enterStart(const QDate& date);
    void enterEnd(const QDate& date);
    void chooseSchedule(const QString& cidhorario);
    void setInbound(bool bought);
    void setOutbound(bool bought);
    /// Day-line "Salvar": one day per date of the range, or the day modified.
    void saveDay();
    /// Day-line "Modificar" on the day at that row, and "Revertir".
    void modifyDay(qsizetype row);
    void revertDay();
    /// Shows the day at that row in the entry.
    void showDay(qsizetype row);
    /// Day-line "Borrar", once the cashier has confirmed.
    void deleteDay(qsizetype row);

    /// The payment dialog; a credit with no customer asks the window to search for one.
    PaymentResult pagar();
    /// "Guardar": checks and posts the ticket, then starts another. Answers the ticket as it was posted.
    PostedTicket guardar();
    /// Whether the ticket is the one that a save readied, with nothing entered on it since: F5 there, which started
    /// it, keeps it open rather than refusing it.
    bool stillAsReadied() const;
    /// A ticket of the register found in the search, shown as it was saved.
    void cargar_factura(const QString& cnumdocume);
    /// The checks of a reprint, before the cashier is asked.
    void checkReprint() const;
    /// Prints the ticket shown.
    void imprimir();

    /// Frees the register.
    void signOff() { claim_.reset(); }

private:
    void clearDay();
    void reprice();
    QDate movedFromSunday(const QDate& date) const;

    Session& session_;
    TicketPaying pay_;
    std::optional<RegisterClaim> claim_;
    TicketSale sale_;
    RegisterPeriod period_;
    Table routes_, carriers_, schedules_;
    Mode mode_ = Mode::Browse;
    DayMode dayMode_ = DayMode::None;
    qsizetype modified_ = -1;
    QString cnumdocume_;
    QString cstatdocum_ = "N";
    TicketDraft draft_;
    /// The ticket as the last save readied it, until it is dropped or another is shown.
    std::optional<TicketDraft> readied_;
    DayEntry day_;
    /// The route's prices, by kind of customer.
    Decimal associatePrice_, otherPrice_;
};

/// Prints a saved ticket: its vouchers on the tape where the parameters say so, else its labels.
void printTicket(Session& session, const QString& cnumdocume, const QString& cnombrecli, const QString& id);
/// `fprepasaje` and `fprepasaj2`.
std::vector<Layout> ticketLabelLayouts();

} // namespace nivar::tickets
