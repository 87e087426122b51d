#pragma once

#include "core/report_currency.h"
#include "output/layout.h"
#include "output/report.h"
#include "output/workbook.h"
#include "registers/register_family.h"

/// How the invoices of a period were paid, open and closed periods alike, in a report currency.
namespace nivar {

enum class PaymentsView { Detailed = 1, ByRegisterAndForm = 2, ByForm = 3 };

struct PaymentsFilter {
    QDate from;
    QDate to;
    /// Each is left out when empty.
    QString customerText;
    std::optional<std::pair<QString, QString>> numbers;
    QString ccodigocaj;
    QString cnombrecaj;
    QString ccodformpa;
    QString ccodmoneda;
    QString cdescmoned;
    PaymentsView view = PaymentsView::Detailed;
    /// "Agrupar por Forma de Pago".
    bool groupByForm = false;
    ReportCurrency currency;
};

/// `cur_pagos` with its layout (`farepagos1` to `farepagos4`) and the values `vlcc_detfiltro` and `vlcc_agrforpag`.
Report salesPayments(Session& session, const RegisterFamily& family, const PaymentsFilter& filter);

/// The workbook of a sales-payments report, laid out as its layout's sheet.
Workbook salesPaymentsWorkbook(Session& session, const Report& report, const Progress& progress = {});

/// The report's layouts, `farepagos1` to `farepagos4`.
std::vector<Layout> salesPaymentsLayouts();

} // namespace nivar
