#pragma once

#include "reports/kit/spreadsheet_report.h"

/// The layouts of the spreadsheet reports of credit and management whose rows their callers prepare: the approval
/// summary of credit applications, the charges applied to credit operations, the indicators by period, the placement
/// of credit by line and the liquidity reserve of a month.
namespace nivar {

/// "Resumen de Aprobación Créditos" over `cur_creditos`, in the default orientation.
SpreadsheetLayout creditSummaryLayout();

/// "Reporte de Cargos Aplicados por Operación. " over `curemicargos`, with the count of the charges and their total.
/// Each charge's `dfetransac` becomes its day at midnight, in the rows given.
SpreadsheetLayout chargesLayout(Table& rows);

/// The indicators of `curreportes` by period, named by the caller, with the average of the first two periods.
SpreadsheetLayout indicatorsLayout(const Table& rows, const QString& vlcc_tipoinforme);

/// What the caller of the placement report says besides its rows (`Cur_Resultado`, one per credit line).
struct CreditPlacement {
    /// `cur_resumformdes`: the disbursements by kind, `ctipotrans`, `numop`, `solicitado`, `monto_aprobado`,
    /// `desembolso` and `refundido`.
    Table disbursements;
    /// `vpbc_repexcelres`: the amounts disbursed to payees other than the borrower.
    bool toPayees = false;
    /// `vpbc_cusacentra`: the work centre of each line.
    bool workCentre = false;
    /// `cur_aplicaFiltro`: whether the caller applied its period filter; unknown where it does not say.
    std::optional<bool> filterApplied;
};
/// The three layouts of the placement report.
enum class PlacementLayout { Standard, ToPayees, Extended };
/// The payees' layout where asked; else, at the installation of the extended placement and with the caller's filter
/// applied, the extended one once the credit database has its three procedures; else the standard one.
PlacementLayout placementLayoutOf(Session& session, const CreditPlacement& placement);
/// "INFORME DE COLOCACIONES DE CREDITO": a row per credit line, "Total General" as live sums, the signatures and the
/// detail of the disbursements by kind, with one "Total:" under them.
SpreadsheetLayout placementLayout(Session& session, const Table& lines, const CreditPlacement& placement);

/// The month of the liquidity reserve and what the caller read for it.
struct LiquidityReserve {
    /// `vbpd_mesdeselec`: a day of the month; `vlc_filtro`: the caller's filter text.
    QDate month;
    QString filter;
    /// `cur_traesabado`: whether Saturdays and Sundays are reserve days.
    bool saturdays = false;
    bool sundays = false;
    /// `cur_diasnoavil`, and `vbpc_cincferres`: whether the holidays count as reserve days all the same.
    std::vector<QDate> holidays;
    bool holidaysCount = false;
    /// `cur_porcedias`: `ccuentacon`, `cnomcuenta` and each day's percentage `p1` to `p31`, such as "15%".
    Row percentages;
    /// `cur_saldodia3`: the reserve kept according to the books, in the balances' columns (`d1` to `d31`).
    Table books;
    /// `vlcc_titulos` and `curtitulos`: the securities that make up the reserve, of which those with `sel` 1 count.
    bool titlesWanted = false;
    Table titles;
};
/// `prgreserva` expects one book row; `prgreserva1` takes several and totals them.
enum class ReserveBooks { One, Several };
/// The month's reserve days, in order.
std::vector<QDate> reserveDays(const LiquidityReserve& reserve);
/// "RESERVA DE LIQUIDEZ.": a row per deposit account over its balances (`cur_saldodia2`), the day totals, the reserve
/// required on each day at its percentage, the reserve kept by the books and the excess or shortfall, each with its
/// total and average; and the selected securities where wanted, told when none is selected.
SpreadsheetLayout reserveLayout(Session& session, const LiquidityReserve& reserve, ReserveBooks books);

} // namespace nivar
