#pragma once

#include "core/chosen.h"
#include "output/layout.h"
#include "output/report.h"
#include "output/workbook.h"

#include <optional>

class QDate;

/// The ticket office's reports: the trips sold by schedule or by day and hour, the payments received, and the tickets
/// sold. Each reads the open periods and the closings' history in one statement, and counts no voided ticket.
namespace nivar {

class Session;

/// The distribution report's choices: one carrier, and a route or all of them.
struct DistributionOptions {
    QDate from;
    QDate to;
    QString cidempresa;
    QString carrierName;
    /// Empty for every route.
    QString cidruta;
    QString routeName;
    /// 1 by schedule (`fpredistr1`), 2 by day and hour of the trips (`fpredistr2`).
    int type = 1;
};
/// Refuses a wrong range and no carrier; without rows the report is empty.
Report distributionReport(Session& session, const DistributionOptions& options);

enum class TicketPaymentsView {
    /// A row per payment line, `fprepagos1`.
    Detailed,
    /// Sums by register and payment form, `fprepagos2`.
    ByRegisterAndForm,
    /// Sums by payment form, `fprepagos3`.
    ByForm,
};

struct TicketPaymentsOptions {
    QDate from;
    QDate to;
    /// A part of the customer's name, or empty.
    QString customer;
    /// The first and last ticket, when "Rango de tiquetes" is ticked.
    std::optional<std::pair<QString, QString>> tickets;
    /// One register, when "Una caja" is ticked: its code and name.
    std::optional<Chosen> register_;
    /// Empty for every payment form.
    QString ccodformpa;
    TicketPaymentsView view = TicketPaymentsView::Detailed;
};
/// Refuses wrong dates and a register ticked without a code.
Report ticketPaymentsReport(Session& session, const TicketPaymentsOptions& options);

struct TicketSalesOptions {
    QDate from;
    QDate to;
    /// Empty for every carrier, route and schedule; the texts as the lists show them.
    QString cidempresa;
    QString carrierText = "TODAS LAS EMPRESAS";
    QString cidruta;
    QString routeName;
    QString cidhorario;
    QString scheduleName;
    /// "Clientes": all, members or others.
    enum class Customers { All, Members, Others };
    Customers customers = Customers::All;
    /// Ordered by the customer's name within carrier and route; else by ticket number.
    bool byCustomerName = false;
    /// The heading's dates in month/day/year, as the form shows them from its first run on.
    bool monthFirst = false;
};
/// `cur_datfact` over `fpreventas`, one row per ticket; refuses a wrong range.
Report ticketSalesReport(Session& session, const TicketSalesOptions& options);
/// The sales as the workbook "Venta de tiquetes" holds them: heading, each carrier's route with its tickets and
/// subtotal, the total, and the members' and others' counts.
Workbook ticketSalesWorkbook(Session& session, const Table& sales);

/// Their layouts: `fpredistr1`, `fpredistr2`, `fprepagos1` to `fprepagos3` and `fpreventas`.
std::vector<Layout> ticketReportLayouts();

} // namespace nivar
