#pragma once

#include "base/table.h"
#include "core/chosen.h"
#include "core/form_rights.h"
#include "output/workbook.h"

#include <QDate>

/// The commissions that sellers earned on the products of paid invoices, listed or grouped for a workbook: the
/// standard report by supplier, the listing by client with its currencies, and the report by credit line of the
/// installations that pay commissions that way, in local currency where asked.
namespace nivar {

class Session;

/// "Estado de la Comisión".
enum class CommissionState { Pending = 1, Paid, All };
/// "Agrupación".
enum class CommissionGrouping { None = 1, ByInvoice, BySupplier, BySeller, ByProduct, ByCreditLine };

struct CommissionReportOptions {
    /// "Todos" in each list: a blank code.
    Chosen supplier{" ", "Todos"};
    Chosen creditLine{" ", "Todos"};
    Chosen seller{" ", "Todos"};
    /// "Por Cliente:" and the client; an empty client means every line that has one.
    bool byClient = false;
    QString client;
    QString clientName;
    /// Whether the client's box and its search are open: ticking "Por Cliente:" opens them, unticking closes them, and
    /// a supplier or credit line chosen unticks the box alone.
    bool clientBoxOpen = false;
    /// "Por  Moneda:" and the currency of the listing by client.
    bool byCurrency = false;
    Chosen currency;
    /// "Rango de facturas": the boxes hold the numbers zero-padded, or nothing.
    bool invoices = false;
    QString firstInvoice;
    QString lastInvoice;
    /// "Fecha en que pagó el cliente".
    bool paid = false;
    QDate from;
    QDate to;
    CommissionState state = CommissionState::Pending;
    CommissionGrouping grouping = CommissionGrouping::None;
    /// "Informe Moneda Local", of the report by credit line.
    bool localCurrency = false;
    /// The right of the form that the conversion of the rates writes under; none outside a form.
    std::optional<PostingRight> right;
};

/// The rows of `curcomisiones` and the filter's text that the workbook shows.
struct CommissionRows {
    Table rows;
    QString filter;
};

/// Whether the installation's report goes by credit line (`met_imprimirk`).
bool commissionsReportByCreditLine(const Session& session);

/// The standard report, or the report by credit line where the installation has it: the lines that meet the filters,
/// or their sums by the grouping. Refuses a range out of order before anything is read; by credit line and in local
/// currency, converts the lines' rates first (`convertCommissionRates`). A failed read refuses with "Error en la
/// consulta.".
CommissionRows commissionReport(Session& session, const CommissionReportOptions& options);

/// The listing by client (`met_imprimir2`): every line that meets the filters, with the client's and the currency's
/// names, by client and currency. Refuses a range out of order, and "Por  Moneda:" without a currency.
Table clientCommissions(Session& session, const CommissionReportOptions& options);

/// The workbook of the listing by client: a section per currency, each under its name unless one currency was asked
/// for, and each with its own total.
Workbook clientCommissionsWorkbook(Session& session, const Table& rows, bool oneCurrency);
/// That workbook shown, new and unsaved, under the notice "Exportando el reporte a Excel"; where it cannot be made, the
/// plain box that says so.
void showClientCommissions(Session& session, const Table& rows, bool oneCurrency);

/// The local currency's lines at rate 1.00, and the foreign currency's lines that hold no rate yet at the work day's
/// buy rate, rounded to two decimals: both in one transaction, after the rate is read. Refuses, writing nothing, when
/// the day has no rate, or when the user no longer holds the form's right (`requirePostingRight`, inside the
/// transaction).
void convertCommissionRates(Session& session, const std::optional<PostingRight>& right = {});

} // namespace nivar
