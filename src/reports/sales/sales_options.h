#pragma once

#include "base/decimal.h"
#include "core/chosen.h"
#include "core/report_currency.h"

#include <optional>

/// What the user asks of the sales report: the period, the kind of report and every filter of its form.
namespace nivar {

class Session;

/// "Tipo de Reporte".
enum class SalesType { ByDate = 1, ByInvoice, InvoiceDetail, ByProduct, ByClient, Monthly, BySeller };
/// "Subtotales".
enum class SalesGrouping { None = 1, ByRegister };
/// "Estado de la factura".
enum class InvoiceStates { Voided = 1, Normal, Both };
/// "Formas de Pago".
enum class PaymentChoice { Cash = 1, Credit, Card, All, Account };
/// "Otros movimientos:": the voids and returns of the period shown as negative rows.
enum class OtherMovements { Voids = 1, Returns, Both, None };

/// An hour typed as "hh:mm" with its "AM" or "PM".
struct ClockTime {
    QString typed;
    QString half;
};

struct SalesOptions {
    QDate from;
    QDate to;
    SalesType type = SalesType::ByDate;
    SalesGrouping grouping = SalesGrouping::None;
    ReportCurrency currency;
    InvoiceStates states = InvoiceStates::Both;
    PaymentChoice payment = PaymentChoice::All;
    OtherMovements others = OtherMovements::None;
    /// Part of the client's name, trimmed.
    QString clientText;
    /// The invoice numbers, 15 digits each, when "Rango  de facturas " is ticked.
    std::optional<std::pair<QString, QString>> numbers;
    /// The invoice totals, when "Rango  de Montos" is ticked.
    std::optional<std::pair<Decimal, Decimal>> amounts;
    /// "Una caja" ticked, with its code (empty when none was typed) and name.
    std::optional<Chosen> register_;
    /// "Un Producto" ticked, with its code and name.
    std::optional<Chosen> product;
    Chosen warehouse;
    Chosen category;
    Chosen invoiceCurrency;
    Chosen institution;
    Chosen position;
    Chosen priceList;
    /// The client or associate typed, and the name found for it.
    QString client;
    QString clientName;
    /// "Ventas Enviadas." ticked: true for "Sí", false for "No".
    std::optional<bool> sent;
    /// "Emitir Detalles de Envío.".
    bool shippingDetails = false;
    /// "Excel", with "Emitir encabezado" and "Desplegar Cód. del Cliente".
    bool workbook = false;
    bool workbookHeading = false;
    bool clientCode = false;
    /// "Resumido".
    bool summarised = false;
    /// "Emitir Utlización del Producto" and "Mostrar Unidades sin Subtotales".
    bool productUse = false;
    bool unitsWithoutSubtotals = false;
    /// "Ventas por Unidades de Peso".
    bool weights = false;
    /// "Tipo de Producto" ticked.
    bool categoryTicked = false;
    /// "Especial por producto" (shown at one installation).
    bool realStock = false;
    /// "Mostrar Datos Adicionales (Modelo,Serie,Garantía)".
    bool extraData = false;
    /// "Especial por forma de pago" (shown at one installation): the payments of each invoice of the detail.
    bool paymentDetail = false;
    /// "Rango de horas" ticked, with the two hours (shown at one installation).
    std::optional<std::pair<ClockTime, ClockTime>> hours;
    /// "Formato especial proveedores" ticked, with the supplier typed (shown at one installation).
    std::optional<Chosen> supplierFormat;
    /// "Especial cuadro forma de pago" (shown at one installation): the invoices with the totals of each form.
    bool paymentFormTable = false;
    /// "Emitir solo facturas generadas desde pedidos especial Premios APS", where orders can be special prizes.
    bool specialPrizes = false;
    /// "Incluir el número de P.O. en el reporte" (shown at one installation).
    bool orderNumbers = false;
    /// Where a workbook is saved on a cloud installation: the path without its extension.
    QString workbookPath;
};

/// What the installation changes in the report's statement, its columns and its layout, which the statement's table
/// of types asks at once (`salesVariant`). Each member is its quirk's answer.
struct SalesVariant {
    bool salesHourRange = false;
    bool noPurchaseDiscount = false;
    bool datesByProduct = false;
    bool chargesInTotals = false;
    bool monthlyWithTime = false;
    bool productsLaterVoidNegated = false;
    bool headerAmountsOfInvoices = false;
    bool productCategoryColumn = false;
    bool realStockColumn = false;
    bool invoiceLayoutsOf0049 = false;
    bool electronicNumberInWorkbook = false;
    bool invoiceLayoutOf0101 = false;
    bool flatDetailWorkbooks = false;
    bool ownSalesReport = false;
};

/// The sales report's variant at the session's installation.
SalesVariant salesVariant(Session& session);

} // namespace nivar
