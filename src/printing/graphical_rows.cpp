/*
 * Builds the tables that invoice layouts read: one row per invoice line with the header repeated,
 * and the payment lines with their descriptions. The column lists at the top define the row's
 * shape, and graphicalRows fills it by position, so lists and values must keep the same order.
 * graphicalRowsOfRoutine gives the same shape from a stored procedure. graphicalPayments starts
 * from paymentsWithLines and adds the frequency text.
 */
#include "printing/graphical_rows.h"

#include "base/dates.h"
#include "core/session_core.h"
#include "printing/payment_conditions.h"
#include "printing/row_texts.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {

/// Installations whose invoice rows carry the expiry date of each line's lot.
NIVAR_QUIRK(lotExpiry, "0049");
/// Installations whose credit lines name the loan's frequency in words.
NIVAR_QUIRK(frequencyWords, "0010");

// These names serve twice, as the first columns of the table and as the keys read from the invoice
// header.
const QStringList headerColumns{"nconsdocum", "cnumdocume", "ccodigocaj", "cnumpedido", "ctipdocume", "cstatdocum",
                                "cnombrecli", "cidasociad", "cidcliente", "ccodigousu", "cnotadocum", "dfechacrea",
                                "nmontoneto", "nmontoimpu", "nmontotota", "nmontodisp", "nfrecupago", "ccodigolin",
                                "nnumepagos", "cnumoperac", "ctipasient", "cnumasient", "ccodtipcli", "nmontodesc"};
/// Line columns, under their own name or the one that the header's column of that name leaves them.
const std::vector<std::pair<QString, QString>> lineColumns{
    {"Expr1", "cnumdocume"},      {"cnumproduc", "cnumproduc"}, {"ccodbodega", "ccodbodega"},
    {"Expr2", "ccodigocaj"},      {"cunimedida", "cunimedida"}, {"npreciouni", "npreciouni"},
    {"ncantidad", "ncantidad"},   {"ndescuento", "ndescuento"}, {"npreciotot", "npreciotot"},
    {"nmtoimpues", "nmtoimpues"}, {"cmaneexist", "cmaneexist"}, {"cdescprodu", "cdescprodu"},
    {"nmontocost", "nmontocost"}, {"Expr3", "nmontodesc"},      {"nmontocomi", "nmontocomi"},
    {"ncantdevol", "ncantdevol"}, {"cnombcorto", "cnombcorto"}, {"cobserprod", "cobserprod"},
    {"ndescprove", "ndescprove"}, {"clote", "clote"},           {"norden", "norden"}};
// Filled by position from the value list in graphicalRows, so a name added here needs its value at
// the same place there.
const QStringList extraColumns{"cnombrecaj", "j",          "ccodvendor", "cguia",      "ccodmoneda", "crutacobro",
                               "cnumcontra", "cdesbodega", "cnomusuari", "cdescmoned", "csigmoneda", "ctipofactu",
                               "cnomcomerc", "descuento",  "cproyecto",  "ntipocambi", "dfechavenc"};
// Created as blank text here.
const QStringList walkInColumns{"direccion", "telefono", "vencimiento", "formapago",
                                "codenvase", "mes",      "vend",        "usuari"};

} // namespace

Table graphicalRows(Session& session, const SavedInvoice& invoice) {
    // The order is header, line, extra and then walk-in columns; the loop over the lines pushes
    // its values in that same order.
    QStringList columns = headerColumns;
    for (const auto& [name, source] : lineColumns)
        columns += name;
    columns += extraColumns;
    if (session.fnc_eselcliente(walkInCustomers))
        columns += walkInColumns;
    Table rows(columns);
    const Row& header = invoice.header;
    // The register, client, seller and currency belong to the header, so each is looked up once
    // and repeated on every row.
    const Row cashRegister = rowOr(session, "select cnombrecaj from facajas where ccodigocaj = :register",
                                   {{"register", header["ccodigocaj"]}});
    const Row client = rowOr(session, "select crutacobro, cnomcomerc from ccclientes where cidcliente = :client",
                             {{"client", header["cidcliente"]}});
    // Looked up by the header's ccodvendor, so cnomusuari on the row is the seller's name and not
    // that of the user in ccodigousu.
    const Row seller =
        rowOr(session, "select cnomusuari from geadminusu where ccodigousu = :user", {{"user", header["ccodvendor"]}});
    const Row currency = rowOr(session, "select cdescmoned, csigmoneda from comoneda where ccodmoneda = :currency",
                               {{"currency", header["ccodmoneda"]}});
    // Warehouse names already read, by code: ten lines from one warehouse cost one query. A code
    // that yields no name is remembered too.
    QHash<QString, Value> warehouses;
    for (const Row& line : invoice.lines) {
        std::vector<Value> values;
        for (const QString& column : headerColumns)
            values.push_back(header[column]);
        // Reads the line under the source name but stores it under the column name: the line's
        // cnumdocume lands in Expr1, since the header already holds that name.
        for (const auto& [name, source] : lineColumns)
            values.push_back(line.optional(source));
        const QString warehouse = line.text("ccodbodega");
        if (!warehouses.contains(warehouse)) {
            warehouses[warehouse] = session.db.value("select cdesbodega from inbodegas where ccodbodega = :warehouse",
                                                     {{"warehouse", warehouse}});
        }
        // Stays blank at other installations, and also when the lot has no valid date. The lot is
        // found by product, warehouse and lot code together, with one query per line.
        QString expiry;
        if (session.fnc_eselcliente(lotExpiry)) {
            const QDate date =
                session.db
                    .value("select dfechavenc from inexistenc where cnumproduc = :product"
                           " and ccodbodega = :warehouse and clote = :lot",
                           {{"product", line["cnumproduc"]}, {"warehouse", warehouse}, {"lot", line["clote"]}})
                    .date();
            expiry = date.isValid() ? dateText(date) : QString();
        }
        // Must match extraColumns one for one: the register's name goes to cnombrecaj, the printed
        // product code to j, and the line's nmontodesc to descuento. The exchange rate column
        // ntipocambi gets a default Decimal, and dfechavenc receives text rather than a date.
        for (const Value& value :
             {cashRegister.optional("cnombrecaj"), Value(printedProductCode(line.text("cnumproduc"))),
              header["ccodvendor"], header["cguia"], header["ccodmoneda"], client.optional("crutacobro"),
              header["cnumcontra"], warehouses[warehouse], seller.optional("cnomusuari"),
              currency.optional("cdescmoned"), currency.optional("csigmoneda"), header["ctipofactu"],
              client.optional("cnomcomerc"), line["nmontodesc"], header["cproyecto"], Value(Decimal()),
              Value(expiry)}) {
            values.push_back(value);
        }
        // Needs the same condition as the columns above, or the row would have more or fewer
        // values than the table has columns.
        if (session.fnc_eselcliente(walkInCustomers))
            values.insert(values.end(), walkInColumns.size(), Value(QString()));
        rows.add(std::move(values));
    }
    return rows;
}

/// The payment lines, with their receivable line's name and term: `cur_pagosgraf`.
Table graphicalRowsOfRoutine(Session& session, qint64 nconsdocum) {
    // The walk-in columns are included without testing the installation, unlike in graphicalRows.
    QStringList columns = headerColumns;
    for (const auto& [name, source] : lineColumns)
        columns += name;
    columns += extraColumns;
    columns += walkInColumns;
    Table rows(columns);
    // The procedure receives only the invoice's identity, so these rows come from the database and
    // not from a SavedInvoice already in memory.
    for (const Row& row : session.db.call("USP_Sel_datosFactura_Filter", {nconsdocum}))
        rows.append(row);
    // Runs after the rows are in, so that each of them gets blank text in these columns.
    for (const QString& column : walkInColumns)
        rows.compute(column, [](const Row&) { return Value(QString()); });
    return rows;
}

Table paymentsWithLines(Session& session, const SavedInvoice& invoice) {
    // Works on a copy, so the saved invoice keeps its payments without the added columns.
    Table payments = invoice.payments;
    // Both columns must exist before the loop can set them row by row.
    for (const char* column : {"cdelinea", "nplazomaxi"})
        payments.compute(column, [](const Row&) { return Value(); });
    for (qsizetype index = 0; index < payments.size(); ++index) {
        // The payment's ccodigolin is matched against cidlinea, the key of cclineas, with one
        // query per payment.
        const Row line = rowOr(session, "select cdelinea, nplazomaxi from cclineas where cidlinea = :line",
                               {{"line", payments[index]["ccodigolin"]}});
        payments.set(index, "cdelinea", line.optional("cdelinea"));
        payments.set(index, "nplazomaxi", line.optional("nplazomaxi"));
    }
    return payments;
}

Table graphicalPayments(Session& session, const SavedInvoice& invoice) {
    Table payments = paymentsWithLines(session, invoice);
    // The column is added at every installation, so layouts can count on it; outside the
    // frequencyWords installations it stays null.
    payments.compute("cfrecupago", [](const Row&) { return Value(); });
    for (qsizetype index = 0; index < payments.size(); ++index) {
        const Row& payment = payments[index];
        if (session.fnc_eselcliente(frequencyWords)) {
            // Keyed by nfrecupago, with the plural first and the singular second.
            static const QHash<int, std::pair<QString, QString>> words{{1, {"DIARIOS", "DIARIO"}},
                                                                       {7, {"SEMANAS", "SEMANA"}},
                                                                       {14, {"BISEMANAS", "BISEMANA"}},
                                                                       {15, {"QUINCENAS", "QUINCENA"}},
                                                                       {30, {"MENSUALES", "MENSUALIDAD"}}};
            const auto word = words.find(int(payment.optional("nfrecupago").integer()));
            const qint64 count = payment.optional("nnumcuotas").integer();
            // A frequency of 7 with three instalments gives SEMANAS, and with one gives SEMANA. A
            // count of zero, or a frequency absent from the table such as 10, leaves the text
            // blank.
            QString frequency;
            if (word != words.end() && count > 0)
                frequency = count > 1 ? word->first : word->second;
            payments.set(index, "cfrecupago", frequency);
        }
    }
    return payments;
}

} // namespace nivar
