// Every workbook that the program writes, read back by a spreadsheet library that is not ours.

#include "catalog/products.h"
#include "inventory/count_entry.h"
#include "inventory/count_print.h"
#include "output/files.h"
#include "output/workbook.h"
#include "printing/invoice_mail.h"
#include "purchasing/order_documents.h"
#include "purchasing/order_printing.h"
#include "purchasing/setup/suppliers.h"
#include "registers/register_family.h"
#include "reports/commissions/commission_report.h"
#include "reports/commissions/commission_workbooks.h"
#include "reports/credit/credit_workbooks.h"
#include "reports/inventory/movements_report.h"
#include "reports/inventory/movements_workbook.h"
#include "reports/payments/sales_payments_report.h"
#include "reports/profitability/profitability_report.h"
#include "reports/purchases/purchase_analysis.h"
#include "reports/sales/sales_report.h"
#include "reports/sales/sales_workbook.h"
#include "reports/tickets/ticket_reports.h"
#include "sales/saved_invoice.h"
#include "support/scenario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace nivar {
namespace {

/// Each sheet's cells as the library reads them: type ("n", "s", "b", or "d" for a date), number format and value as
/// text, and the widths that the file gives its columns.
constexpr auto reader = R"(
import datetime, json, sys, openpyxl
sheets = []
for sheet in openpyxl.load_workbook(sys.argv[1]).worksheets:
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = 'd' if isinstance(cell.value, (datetime.datetime, datetime.date)) else cell.data_type
            cells[cell.coordinate] = [kind, cell.number_format, str(cell.value)]
    widths = {letter: d.width for letter, d in sheet.column_dimensions.items() if d.customWidth}
    sheets.append({'cells': cells, 'widths': widths})
print(json.dumps(sheets))
)";

// All three fields are text, even for numbers and dates, because the script sends str(value). A
// formula cell has the library's own kind, "f", and its text is the formula, since the script
// loads the workbook without asking for computed values.
struct ReadCell {
    QString kind;
    QString format;
    QString text;
};

// Cells are keyed by their coordinate, such as "C6", and the map sorts these as text, so "B10"
// comes before "B2". A cell with no value has no entry at all, and a column appears in the widths
// only if the file marks its width as custom.
struct ReadSheet {
    std::map<QString, ReadCell> cells;
    std::map<QString, double> widths;

    // Answers 0 for a column without a width of its own, so a check that compares it with a
    // non-empty text fails instead of passing unnoticed.
    double width(int column) const {
        const auto found = widths.find(columnLetters(column));
        return found == widths.end() ? 0 : found->second;
    }
    // Turns a column number counted from 1 into its letters: 3 gives "C", 26 gives "Z" and 28
    // gives "AB".
    static QString columnLetters(int column) {
        QString letters;
        // The letters have no zero, hence the 1 taken off at both steps. For 28, 27 % 26 = 1 gives
        // 'B' and 27 / 26 = 1 goes round again; then 0 % 26 gives 'A' in front and 0 / 26 ends the
        // loop. For 26, 25 % 26 gives 'Z' and 25 / 26 ends it at once.
        for (; column > 0; column = (column - 1) / 26)
            letters.prepend(QChar('A' + (column - 1) % 26));
        return letters;
    }
};

/// The sheets of a saved file, as the library reads them.
std::vector<ReadSheet> readSaved(const QString& path) {
    QProcess process;
    // The script goes in as the argument of -c, so the path after it is what the script reads as
    // sys.argv[1]. UTF-8 mode keeps Python from depending on the locale of the machine.
    process.start("/usr/bin/python3", {"-X", "utf8", "-c", reader, path});
    // Waits up to a minute. The exit code is looked at only once the process has finished, and a
    // failure shows Python's own error text. The function still goes on: output that is not JSON
    // parses to an empty array, and the answer is then an empty list of sheets.
    EXPECT_TRUE(process.waitForFinished(60'000) && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
    std::vector<ReadSheet> sheets;
    // The script lists the sheets in workbook order, so sheet number n of the workbook is element
    // n - 1 of the answer.
    for (const QJsonValue& sheet : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        ReadSheet read;
        const QJsonObject cells = sheet["cells"].toObject();
        for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
            const QJsonArray parts = cell.value().toArray();
            // The order is that of the list which the script builds for each cell: kind, number
            // format, value. A change to one needs the same change to the other.
            read.cells[cell.key()] = {parts[0].toString(), parts[1].toString(), parts[2].toString()};
        }
        const QJsonObject widths = sheet["widths"].toObject();
        for (auto width = widths.begin(); width != widths.end(); ++width)
            read.widths[width.key()] = width.value().toDouble();
        sheets.push_back(read);
    }
    return sheets;
}

// Saves and reads at once, so reusing a path replaces a file that has already been read. The path
// has to end in an extension that the library accepts, such as the ".xlsx" that path() adds. Tests
// whose workbook holds live sums call this directly and check the chosen cells themselves.
std::vector<ReadSheet> readBack(const Workbook& workbook, const QString& path) {
    workbook.save(path);
    return readSaved(path);
}

// Takes the row first although the coordinate puts the column first: reference(6, 3) is "C6". Both
// count from 1.
QString reference(int row, int column) {
    return ReadSheet::columnLetters(column) + QString::number(row);
}

/// Every written cell reads back as what it holds: a number as a number with its format, a date as a date, a text
/// as that text, its lines broken by line feeds alone. Answers the sheets as read.
std::vector<ReadSheet> expectReadAsWritten(const Workbook& workbook, const QString& path) {
    const std::vector<ReadSheet> sheets = readBack(workbook, path);
    EXPECT_EQ(int(sheets.size()), workbook.sheetCount());
    // A wrong number of sheets is already reported above; the smaller of the two counts keeps the
    // loop from indexing a sheet that was not read.
    for (int number = 1; number <= std::min(workbook.sheetCount(), int(sheets.size())); ++number) {
        const Worksheet& written = workbook.sheet(number);
        const ReadSheet& read = sheets[number - 1];
        // The lines serve only to size the area to compare; the values come from value(). Cells
        // that the file holds outside this area are not looked at.
        const QStringList lines = written.lines();
        for (int row = 1; row <= lines.size(); ++row) {
            // One column more than there are separators: "a|b|c" has two bars and three columns.
            for (int column = 1; column <= lines[row - 1].count('|') + 1; ++column) {
                const Value value = written.value(row, column);
                const auto found = read.cells.find(reference(row, column));
                const std::string where = (path + " " + reference(row, column)).toStdString();
                // The script leaves out cells whose value is None, so a blank cell, even one that
                // carries a style, must be absent from what was read. An entry here means that
                // something was written where the sheet holds nothing.
                if (value.isNull() || (value.type() == Value::Type::Text && value.text().isEmpty())) {
                    EXPECT_TRUE(found == read.cells.end()) << where;
                    continue;
                }
                // Reported without ending the test, so the remaining cells are still compared; the
                // continue also keeps the end iterator from being dereferenced below.
                if (found == read.cells.end()) {
                    ADD_FAILURE() << where << " was not read back";
                    continue;
                }
                const ReadCell& cell = found->second;
                const QString format = written.styleAt(row, column).numberFormat;
                // The file format stores a date as a number, and the library answers a date only
                // when the cell's number format is a date's. Kind "d" therefore checks the format
                // as well as the value.
                if (value.isTemporal()) {
                    EXPECT_EQ(cell.kind, "d") << where;
                } else if (value.isNumeric()) {
                    EXPECT_EQ(cell.kind, "n") << where;
                    // A style without a number format is not compared, because the library reports
                    // such a cell under a name of its own, "General".
                    if (!format.isEmpty()) {
                        EXPECT_EQ(cell.format, format) << where;
                    }
                    // Compared as numbers and not as text, since Python's text of a number need
                    // not match the program's, as with "5" and "5.0". The tolerance is absolute.
                    EXPECT_NEAR(cell.text.toDouble(), value.number().toDouble(), 1e-9) << where;
                } else if (value.type() == Value::Type::Logical) {
                    // Only the kind is checked for a logical value, not whether it reads back as
                    // true or false.
                    EXPECT_EQ(cell.kind, "b") << where;
                } else {
                    // A code made of digits, such as "000000000000101", has to come back as a
                    // string; as a number it would lose its leading zeros.
                    EXPECT_EQ(cell.kind, "s") << where;
                    EXPECT_EQ(cell.text, value.text()) << where;
                    // The comparison above would pass if the program's text and the file both held
                    // a carriage return, so this is checked separately.
                    EXPECT_FALSE(cell.text.contains('\r')) << where << " breaks its lines with a carriage return";
                }
            }
        }
    }
    return sheets;
}

/// The column is at least as wide as the text of the cell, in the characters of its size.
void expectFits(const ReadSheet& sheet, const Workbook& workbook, int row, int column) {
    // The width needed grows with the font size, 10 being the size at which one character takes
    // one unit: 20 characters at size 12 need 24. An empty cell needs 0 and passes whatever the
    // width. The length is that of the value's plain text, not of the number as its format
    // displays it, so amounts are measured in a test of their own.
    const QString text = workbook.sheet().value(row, column).text();
    EXPECT_GE(sheet.width(column), text.size() * workbook.sheet().styleAt(row, column).size / 10.0)
        << "\"" << text.toStdString() << "\" is cut in " << reference(row, column).toStdString();
}

/// The detail rows, those whose invoice number in B is a number: their date in A is a date, their amounts in the two
/// columns from `amounts` carry "#,##0.00". Answers how many there were.
int expectDatedDetail(const ReadSheet& sheet, int amounts) {
    int details = 0;
    for (const auto& [place, cell] : sheet.cells) {
        // The digit after the B keeps out columns such as BA, and the kind keeps out headings and
        // other texts of column B.
        if (!place.startsWith('B') || !place[1].isDigit() || cell.kind != "n")
            continue;
        const int row = place.mid(1).toInt();
        ++details;
        // at() throws when the cell is missing, so a detail row without its date or one of its
        // amounts fails the test too.
        EXPECT_EQ(sheet.cells.at(reference(row, 1)).kind, "d") << row;
        for (const int column : {amounts, amounts + 1})
            EXPECT_EQ(sheet.cells.at(reference(row, column)).format, "#,##0.00") << row;
    }
    return details;
}

// Gives the tests a place in the company's folder for their files, and the last workbook that the
// program showed. Producers that return nothing to the test, such as the suppliers' and the
// products' exports, are checked through shown(), which has to be called after them.
class WorkbooksReadBack : public Scenario {
protected:
    QString path(const QString& name) const { return company.folder().filePath(name + ".xlsx"); }
    const Workbook& shown() {
        EXPECT_FALSE(output.workbooks.empty());
        return output.workbooks.back();
    }
};

TEST_F(WorkbooksReadBack, TheSuppliersFitTheirHeadingsAndKeepEveryCellAsText) {
    // Fills the address, telephone, mail and contact of one supplier, so that the cells compared
    // below hold texts of these kinds and not just blanks.
    given("update cpprovedor set cdireccion = 'Cartago', ctelefono = '2550-0000', cemail = 'ventas@cosecha.example', "
          "ccontacto = 'Rosa' where ccodprovee = '0001'");
    supplierWorkbook(session, "");
    const Workbook& workbook = shown();
    const ReadSheet sheet = expectReadAsWritten(workbook, path("proveedores")).front();
    // Row 5 holds the headings. Column 7 is left out of the width check, though its cells are
    // still compared like the others.
    for (int column = 2; column <= 12; ++column) {
        if (column != 7)
            expectFits(sheet, workbook, 5, column);
    }
    expectFits(sheet, workbook, 2, 9);
    // "@" is the spreadsheet's text format. With it a value made of digits stays a text, even when
    // the user edits the cell.
    EXPECT_EQ(sheet.cells.at("C6").kind, "s");
    EXPECT_EQ(sheet.cells.at("C6").format, "@");
}

TEST_F(WorkbooksReadBack, TheSalesPaymentsOfEachLayoutKeepDatesAmountsAndTheirTitleBlock) {
    givenScript("tests/reports/sales_month.sql");
    PaymentsFilter filter{.from = QDate(2026, 12, 1),
                          .to = QDate(2026, 12, 31),
                          .groupByForm = true,
                          .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}};
    // The filter is shared by the three rounds and only its view changes. The report's layout
    // names the saved file, so each view has its own.
    for (const PaymentsView view : {PaymentsView::Detailed, PaymentsView::ByRegisterAndForm, PaymentsView::ByForm}) {
        filter.view = view;
        const Report report = salesPayments(session, shopRegisters(), filter);
        SCOPED_TRACE(report.layout.toStdString());
        const Workbook workbook = salesPaymentsWorkbook(session, report);
        const ReadSheet sheet = expectReadAsWritten(workbook, path(report.layout)).front();
        expectFits(sheet, workbook, 2, 4);
        expectFits(sheet, workbook, 3, 4);
        // The listing has one row for each payment, with its date in A and its amounts in G and H;
        // the summaries have amounts from column B on. Both branches demand at least one match,
        // since a loop that finds no cell would otherwise pass.
        if (view == PaymentsView::Detailed) {
            EXPECT_GT(expectDatedDetail(sheet, 7), 0);
        } else {
            int amounts = 0;
            for (const auto& [place, cell] : sheet.cells) {
                if (place.startsWith('B') && cell.kind == "n") {
                    ++amounts;
                    EXPECT_EQ(cell.format, "#,##0.00") << place.toStdString();
                }
            }
            EXPECT_GT(amounts, 0);
        }
    }
    atInstallation("0008");
    // The loop left the filter on the summary by form. At this installation the listing's amounts
    // start one column earlier, in F, hence the 6 below where the other listing has 7.
    filter.view = PaymentsView::Detailed;
    const Report of0008 = salesPayments(session, shopRegisters(), filter);
    const Workbook workbook = salesPaymentsWorkbook(session, of0008);
    const ReadSheet sheet = expectReadAsWritten(workbook, path(of0008.layout)).front();
    EXPECT_GT(expectDatedDetail(sheet, 6), 0);
}

TEST_F(WorkbooksReadBack, TheSalesPaymentsShowTheirLargestAmountsWhole) {
    givenScript("tests/reports/sales_month.sql");
    // One payment of eight digits makes the received amount, and the change worked out from it,
    // wide enough to test the columns.
    given("update fapagodocu set nmontoreci = 16344550 where nconsdocum = 9104");
    PaymentsFilter filter{.from = QDate(2026, 12, 1),
                          .to = QDate(2026, 12, 31),
                          .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}};
    // The summaries' received amounts in B, the listing's change in H.
    for (const auto& [view, column] :
         {std::pair{PaymentsView::Detailed, 8}, {PaymentsView::ByRegisterAndForm, 2}, {PaymentsView::ByForm, 2}}) {
        filter.view = view;
        const Report report = salesPayments(session, shopRegisters(), filter);
        SCOPED_TRACE(report.layout.toStdString());
        const Workbook workbook = salesPaymentsWorkbook(session, report);
        const ReadSheet sheet = expectReadAsWritten(workbook, path(report.layout)).front();
        int amounts = 0;
        for (int row = 1; row <= workbook.sheet().lines().size(); ++row) {
            const Value value = workbook.sheet().value(row, column);
            // Headings and other texts in the same column are not amounts and are passed over.
            if (!value.isNumeric())
                continue;
            ++amounts;
            // As "#,##0.00" shows it.
            const QString digits = QString::number(qint64(value.number().abs().toDouble()));
            // Digits, one comma for every three digits after the first, three characters for the
            // decimals and one for a minus sign. For 16344550 this is 8 + 7 / 3 + 3 = 13, the
            // length of "16,344,550.00"; for 950 it is 3 + 0 + 3 = 6.
            const qsizetype shown = digits.size() + (digits.size() - 1) / 3 + 3 + (value.number() < Decimal() ? 1 : 0);
            // A text too long for its column can run on into an empty neighbour, but a spreadsheet
            // replaces a number that does not fit with a row of # signs.
            EXPECT_GE(sheet.width(column), shown * workbook.sheet().styleAt(row, column).size / 10.0)
                << reference(row, column).toStdString() << " shows as ########";
        }
        EXPECT_GT(amounts, 0);
    }
}

TEST_F(WorkbooksReadBack, TheInvoiceBreaksItsConditionsWithALineFeed) {
    givenScript("tests/reports/sales_month.sql");
    const Workbook workbook = invoiceWorkbook(session, loadSavedInvoice(session, 9101).value(), true);
    const ReadSheet sheet = expectReadAsWritten(workbook, path("factura")).front();
    // The conditions are looked for by their opening words and not at a fixed cell. The flag makes
    // the test fail when no cell has them, where the loop alone would pass.
    bool conditions = false;
    for (const auto& [place, cell] : sheet.cells) {
        if (cell.text.startsWith("Condiciones de Pago: ")) {
            conditions = true;
            EXPECT_FALSE(cell.text.contains('\r'));
        }
    }
    EXPECT_TRUE(conditions);
    EXPECT_EQ(sheet.cells.at("C8").kind, "n");
    EXPECT_EQ(sheet.cells.at("D8").format, "#,##0.00");
}

TEST_F(WorkbooksReadBack, TheSalesReportProductsOrderAndCountSheetsReadBack) {
    givenScript("tests/reports/sales_month.sql");
    // Four types with two groupings give eight workbooks, named by the numbers of both
    // enumerations so that none shares a file with another.
    for (const SalesType type : {SalesType::ByDate, SalesType::ByInvoice, SalesType::ByProduct, SalesType::Monthly}) {
        for (const SalesGrouping grouping : {SalesGrouping::None, SalesGrouping::ByRegister}) {
            const SalesOptions options{
                .from = QDate(2026, 12, 1),
                .to = QDate(2026, 12, 31),
                .type = type,
                .grouping = grouping,
                .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}};
            const QString name = QString("ventas%1-%2").arg(int(type)).arg(int(grouping));
            SCOPED_TRACE(name.toStdString());
            expectReadAsWritten(salesWorkbook(session, salesReport(session, options), options), path(name));
        }
    }
    // The installations' own workbooks, each written by its shape, and the standard ones that an installation's
    // columns or dates change.
    given("update fadocument set ccodvendor = 'ADMIN'");
    // Both document tables get the same seller before the reports by seller are made below.
    given("update fahdocumen set ccodvendor = 'ADMIN'");
    // Defines the function that gives an invoice its order number, from the invoice's number
    // without leading zeros and its register: '000000000009101' at '0001' gives 'PO-9101-0001'.
    given("create function usp_sel_fact_consultapoxfacturas_filter(numero varchar, caja varchar) returns table "
          "(orden varchar) language sql as $$ select cast('PO-' || ltrim(numero, '0') || '-' || caja as varchar) $$");
    // Options for December 2026 with the workbook asked for, which the loop above leaves at its
    // default. The four options below start from it and each change one setting.
    const auto with = [](SalesType type, SalesGrouping grouping = SalesGrouping::None) {
        return SalesOptions{.from = QDate(2026, 12, 1),
                            .to = QDate(2026, 12, 31),
                            .type = type,
                            .grouping = grouping,
                            .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)},
                            .workbook = true};
    };
    SalesOptions realStock = with(SalesType::ByProduct);
    realStock.realStock = true;
    SalesOptions bySupplier = with(SalesType::ByProduct);
    bySupplier.supplierFormat = Chosen{};
    SalesOptions invoiceOrders = with(SalesType::ByInvoice);
    invoiceOrders.orderNumbers = true;
    SalesOptions clientOrders = with(SalesType::ByClient);
    clientOrders.orderNumbers = true;
    // Each entry holds the installation, the options and the variant that salesWorkbookVariant
    // must answer; an empty variant stands for the standard workbook. The same type can lead to
    // different variants: the invoice detail has one at 0049, another at 0010 when grouped by
    // register and a third at 0307.
    const std::vector<std::tuple<QString, SalesOptions, QString>> installations{
        {"0049", with(SalesType::ByInvoice), "xlsfacturzimpar"},
        {"0049", with(SalesType::InvoiceDetail), "xlsdetallezimpar"},
        {"0049", with(SalesType::ByClient), "xlsclientezimpar"},
        {"0379", invoiceOrders, "xlsfactura1_po"},
        {"0379", clientOrders, "xlscliente1_po"},
        {"0229", realStock, "xlsproducesp"},
        {"0121", bySupplier, "xlsprodprove"},
        {"0010", with(SalesType::InvoiceDetail, SalesGrouping::ByRegister), "met_exceldetallezomblar"},
        {"0307", with(SalesType::InvoiceDetail), "xlsdetallegaspur"},
        {"0244", with(SalesType::BySeller), "xlsvendedor1"},
        {"0244", with(SalesType::BySeller, SalesGrouping::ByRegister), "xlsvendedor2"},
        {"E002", with(SalesType::ByDate), ""},
        {"E002", with(SalesType::Monthly), ""},
        {"0017", with(SalesType::ByInvoice), ""},
    };
    for (const auto& [installation, options, variant] : installations) {
        // Comes before the report is made, because the report, the choice of variant and the
        // workbook are all made for the session's current installation.
        atInstallation(installation);
        const QString name = QString("ventas%1-%2-%3").arg(int(options.type)).arg(installation, variant);
        SCOPED_TRACE(name.toStdString());
        const Report report = salesReport(session, options);
        // The read-back below compares a workbook with its own file, so it would pass for the
        // wrong variant as well. This is the check that the right one is chosen.
        EXPECT_EQ(salesWorkbookVariant(session, report, options), variant);
        expectReadAsWritten(salesWorkbook(session, report, options), path(name));
    }
    // The loop ends at 0017; the products, the order and the count sheets below are made at 0001.
    atInstallation("0001");

    exportProducts(session, false);
    const ReadSheet products = expectReadAsWritten(shown(), path("productos")).front();
    // At least one cell must be a number: a sheet whose amounts had all been written as texts
    // would still read back as written.
    EXPECT_TRUE(std::ranges::any_of(products.cells, [](const auto& cell) { return cell.second.kind == "n"; }));

    // The key that createDocument answers ties the parts together: the line is saved under it and
    // the workbook is then made from the saved order.
    const QString order = createDocument(
        session, orderKind(),
        {{"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDate(2027, 1, 15).startOfDay()}});
    DocumentLine line{.cnumproduc = "7441000000001",
                      .cdescprodu = "ARROZ",
                      .cunimedida = "0001",
                      .ncantidad = 3,
                      .npreciouni = 10,
                      .nimpuestos = 13};
    // Has to run before the line is saved, so that the amounts it sets on the line are saved too.
    priceFromPercentage(line);
    saveLine(session, orderKind(), order, line);
    expectReadAsWritten(orderWorkbook(session, order), path("orden"));

    // The books say 100 and the count says 98, so the sheet of books against count has a
    // difference to show. The same line serves for the count sheets.
    const Table counted = countLineTable({{.cnumproduc = "007441000000001",
                                           .cnomproduc = "ARROZ PRECOCIDO 1 KG EL VALLE",
                                           .nexistenci = 100,
                                           .nexistfisi = 98,
                                           .npreciouni = 800}});
    const ReadSheet books = expectReadAsWritten(booksAgainstCount(session, counted), path("libros")).front();
    EXPECT_TRUE(std::ranges::any_of(books.cells, [](const auto& cell) { return cell.second.kind == "n"; }));
    // The count sheet is made without and with the current stock, each under its own file name.
    for (const bool currentStock : {false, true})
        expectReadAsWritten(countSheetWorkbook(session, {}, counted, currentStock),
                            path(QString("conteo%1").arg(currentStock)));
}

TEST_F(WorkbooksReadBack, TheTicketSalesKeepTheirDatesAndAmounts) {
    given("insert into fpdocument (cnumdocume, ccodigocaj, cidruta, cidempresa, ctipoclien, cidasociad, cnombrecli, "
          "dfechacrea, nmontotota, ncostotota, npreciouni) values ('0000000001', '0005', 'CARSJO', 'TRANSVA', 'A', "
          "'1001', 'CLIENTE 1', '2026-12-25 10:00', 1300, 650, 650)");
    // The ticket's detail is tied to the document above by the same cnumdocume, and its date is
    // the one day that the report asks for.
    given("insert into fpdetadocu (cnumdocume, dfecha, cidhorario, centrada, csalida, dhoraentra) "
          "values ('0000000001', '2026-12-25', 'DIURNO', 'S', 'N', '2026-12-25 07:00')");
    const Report sales = ticketSalesReport(session, {.from = QDate(2026, 12, 25), .to = QDate(2026, 12, 25)});
    ASSERT_EQ(sales.rows.size(), 1);
    const ReadSheet sheet = expectReadAsWritten(ticketSalesWorkbook(session, sales.rows), path("tiquetes")).front();
    // The ticket's row is found by its number, so the test does not depend on how many heading
    // rows come first. The match also shows that the number kept its leading zeros.
    const auto ticket = std::ranges::find_if(
        sheet.cells, [](const auto& cell) { return cell.first.startsWith('A') && cell.second.text == u"0000000001"; });
    ASSERT_NE(ticket, sheet.cells.end());
    const int row = ticket->first.mid(1).toInt();
    EXPECT_EQ(sheet.cells.at(reference(row, 5)).kind, "d");
    EXPECT_EQ(sheet.cells.at(reference(row, 7)).kind, "n");
    EXPECT_EQ(sheet.cells.at(reference(row, 7)).format, "#,##0.00");
}

/// A saved workbook of the movements report: every number carries an amount's format, and every date is the date
/// text that its Part gives, in the text format.
void expectMovementsCells(const ReadSheet& sheet) {
    // Matches only when the whole cell is a date text such as "25/11/2026"; a longer text with a
    // date inside it is not counted as a day.
    static const QRegularExpression dayText("^\\d{2}/\\d{2}/\\d{4}$");
    int numbers = 0;
    int days = 0;
    for (const auto& [place, cell] : sheet.cells) {
        const std::string where = place.toStdString();
        // These workbooks write their days as texts, so even one real date cell is a failure.
        EXPECT_NE(cell.kind, "d") << where;
        if (cell.kind == "n") {
            ++numbers;
            EXPECT_TRUE(cell.format == u"#,##0.00" || cell.format == u"#,####0.0000")
                << where << " " << cell.format.toStdString();
        } else if (dayText.match(cell.text).hasMatch()) {
            ++days;
            EXPECT_EQ(cell.format, "@") << where;
        }
    }
    // Without these two counts a sheet with no amounts or no days would pass, since the checks
    // above run only on the cells that match.
    EXPECT_GT(numbers, 0);
    EXPECT_GT(days, 0);
}

TEST_F(WorkbooksReadBack, TheMovementsWorkbooksOfTheInstallationsWithTheirOwnKeepAmountsAndDateTexts) {
    givenScript("tests/reports/movements_month.sql");
    for (const QString installation : {"0004", "E039"}) {
        atInstallation(installation);
        for (const MovementsType type : {MovementsType::Detailed, MovementsType::Summary1, MovementsType::Summary2}) {
            MovementsOptions options{.from = QDate(2026, 11, 1), .to = QDate(2026, 11, 30)};
            options.warehouse = {"0001", "Tienda"};
            options.type = type;
            options.workbook = true;
            // The path has no extension: the program adds ".xlsx" when it saves. It saves the file
            // itself and hands back no Workbook, so the cells are checked with readSaved rather
            // than against what was written.
            options.path = company.folder().filePath(QString("movimientos-%1-%2").arg(installation).arg(int(type)));
            SCOPED_TRACE(options.path.toStdString());
            const Report report = movementsReport(session, options);
            // An assertion that ends the test, because reading a file that was not saved would
            // make no sense.
            ASSERT_TRUE(movementsWorkbook(session, report, options));
            expectMovementsCells(readSaved(options.path + ".xlsx").front());
            // This installation has a second workbook for the first summary, by service. It goes
            // to the same path, so it may be written only after the first one has been read.
            if (installation == u"E039" && type == MovementsType::Summary1) {
                ASSERT_TRUE(detailedWorkbookByService(session, report, options));
                expectMovementsCells(readSaved(options.path + ".xlsx").front());
            }
        }
    }
}

TEST_F(WorkbooksReadBack, TheMovementsCodesAndThePurchaseAnalysisHeadingsAreNotCut) {
    givenScript("tests/reports/movements_month.sql");
    for (const MovementsType type : {MovementsType::Detailed, MovementsType::Summary1, MovementsType::Summary2}) {
        MovementsOptions options{.from = QDate(2026, 11, 1), .to = QDate(2026, 11, 30), .type = type};
        options.workbook = true;
        options.path = company.folder().filePath(QString("movimientos-%1").arg(int(type)));
        SCOPED_TRACE(options.path.toStdString());
        ASSERT_TRUE(movementsWorkbook(session, movementsReport(session, options), options));
        const ReadSheet sheet = readSaved(options.path + ".xlsx").front();
        // Column A from "Preparado por:" and the headings down; the heading block's longer lines above run on into
        // empty cells.
        int texts = 0;
        for (const auto& [place, cell] : sheet.cells) {
            const int row = place.mid(1).toInt();
            // Row 3 and the rows from 8 on are measured. A coordinate such as "AA5" is dropped by
            // the digit test, before its row, which reads as 0, could matter.
            if (!place.startsWith('A') || !place[1].isDigit() || (row != 3 && row < 8))
                continue;
            ++texts;
            // Counts plain characters without the font size that expectFits takes into account.
            EXPECT_GE(sheet.width(1), cell.text.size())
                << place.toStdString() << " \"" << cell.text.toStdString() << "\" is cut";
        }
        // At least three texts must have been measured, so a sheet with little more than its
        // headings does not pass.
        EXPECT_GT(texts, 2);
    }

    const Workbook copy = purchaseAnalysisCopy(session, purchaseAnalysis(session, {.months = 3}).rows);
    const ReadSheet sheet = expectReadAsWritten(copy, path("analisis")).front();
    // The number of headings is taken from the first line's separators, as in expectReadAsWritten.
    // The lower bound below makes sure that the loop has real columns to measure.
    const int columns = copy.sheet().lines().front().count('|') + 1;
    EXPECT_GT(columns, 15);
    for (int column = 1; column <= columns; ++column)
        expectFits(sheet, copy, 1, column);
}

TEST_F(WorkbooksReadBack, TheProfitabilityOfEachGroupingKeepsItsAmountsAndTheWorkDate) {
    givenScript("tests/reports/sales_month.sql");
    for (const ProfitGrouping grouping :
         {ProfitGrouping::Total, ProfitGrouping::ByCategory, ProfitGrouping::ByProduct}) {
        SCOPED_TRACE(int(grouping));
        const Report report = profitabilityReport(
            session, {.from = QDate(2026, 12, 1),
                      .to = QDate(2026, 12, 31),
                      .grouping = grouping,
                      .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}});
        // The cells of row 5, the first below the headings, are read with at() further on and
        // exist only if the report has rows.
        ASSERT_FALSE(report.rows.empty());
        const ReadSheet sheet = expectReadAsWritten(profitabilityWorkbook(session, report.rows, grouping),
                                                    path("rentabilidad-" + QString::number(int(grouping))))
                                    .front();
        EXPECT_EQ(sheet.cells.at("E2").kind, "d");
        // The quantity of the first row and its sales are numbers with the amount's format.
        const int quantity = grouping == ProfitGrouping::Total ? 2 : 3;
        // The total by currency has one column before the quantity, which is then in B with the
        // sales in C. The other groupings have two, which moves them to C and D.
        EXPECT_EQ(sheet.cells.at(reference(5, quantity)).kind, "n");
        EXPECT_EQ(sheet.cells.at(reference(5, quantity + 1)).format, "#,##0.00");
        EXPECT_EQ(sheet.cells.at("A4").text, grouping == ProfitGrouping::Total ? "Moneda" : "Código");
    }
}

TEST_F(WorkbooksReadBack, TheCommissionsKeepTheirDatesAndAmountsInTheGeneralFormat) {
    const Table rows({"nidcomisio", "cnumdocume", "dfechapago", "nmontotalp", "nporcentaj"},
                     {{1, "000000000000101", QDate(2026, 12, 10), Decimal(150), Decimal(5)},
                      {2, "000000000000102", QDate(2026, 12, 11), Decimal(50), Decimal(5)}});
    const ReadSheet sheet =
        expectReadAsWritten(spreadsheetReport(session, rows, commissionLayout(session, "Filtro")), path("comisiones"))
            .front();
    EXPECT_EQ(sheet.cells.at("G8").kind, "d");
    EXPECT_EQ(sheet.cells.at("K8").kind, "n");
    EXPECT_EQ(sheet.cells.at("C12").kind, "n");
    // The total of the two commissions, 150 + 50. It reads as "200", without decimals, because the
    // layout gives it no amount format.
    EXPECT_EQ(sheet.cells.at("C12").text, "200");
}

TEST_F(WorkbooksReadBack, TheChargesKeepTheirDaysAndTheIndicatorsTheirAverages) {
    // The times of day are not midnight, so the test also covers a date that carries a time.
    Table charges({"cnumoperac", "dfetransac", "nmontocarg"},
                  {{"OP-1", QDateTime(QDate(2026, 12, 3), QTime(14, 30)), Decimal(10)},
                   {"OP-2", QDateTime(QDate(2026, 12, 4), QTime(9, 0)), Decimal(20)}});
    const SpreadsheetLayout layout = chargesLayout(charges);
    const ReadSheet sheet = expectReadAsWritten(spreadsheetReport(session, charges, layout), path("cargos")).front();
    EXPECT_EQ(sheet.cells.at("C11").kind, "d");
    EXPECT_EQ(sheet.cells.at("C15").kind, "n");
    EXPECT_EQ(sheet.cells.at("C15").format, "#,##0.00");

    const Table indicators({"relacion", "p_01_2026", "p_02_2026"}, {{"Liquidez", Decimal(10), Decimal(20)}});
    const ReadSheet read =
        expectReadAsWritten(spreadsheetReport(session, indicators, indicatorsLayout(indicators, "Indicadores")),
                            path("indicadores"))
            .front();
    EXPECT_EQ(read.cells.at("C11").kind, "n");
    // The average of the two months is a formula over their columns, C and D, and not the number
    // 15; the script reads formulas and not their results.
    EXPECT_EQ(read.cells.at("E11").text, "=AVERAGE(C11:D11)");
}

TEST_F(WorkbooksReadBack, TheCommissionsByClientThePlacementAndTheReserveKeepTheirAmountsAndLiveSums) {
    // Both commissions belong to one client but are in different currencies. The total checked in
    // I11 is therefore 150, that of the first currency alone, where a sum over both would give
    // 200.
    const Table commissions(
        {"nidcomisio", "cnumdocume", "cidcliente", "dfechapago", "nmontotalp", "ccodmoneda", "cdescmoned"},
        {{1, "000000000000101", "C001", QDate(2026, 12, 10), Decimal(150), "001", "Colones"},
         {2, "000000000000102", "C001", QDate(2026, 12, 11), Decimal(50), "002", "Dólares"}});
    const ReadSheet byClient =
        expectReadAsWritten(clientCommissionsWorkbook(session, commissions, false), path("comisiones-cliente")).front();
    EXPECT_EQ(byClient.cells.at("A9").format, "@");
    EXPECT_EQ(byClient.cells.at("G9").kind, "d");
    EXPECT_EQ(byClient.cells.at("I11").text, "150");
    EXPECT_EQ(byClient.cells.at("I11").format, "#,##0.00");
    EXPECT_NEAR(byClient.widths.at("A"), 17, 1);

    // One line of placement and one disbursement, so each sum below covers a single row: E12 adds
    // only E11, and D23 adds only D22.
    const Table lines({"cdetalleli", "Operaciones", "nprincapro"}, {{"Vivienda", 2, Decimal(1000)}});
    const CreditPlacement placement{.disbursements =
                                        Table({"ctipotrans", "numop", "solicitado"}, {{"CKS", 2, Decimal(1000)}})};
    // Live sums read back as their formulas.
    const ReadSheet placed =
        readBack(spreadsheetReport(session, lines, placementLayout(session, lines, placement)), path("colocaciones"))
            .front();
    EXPECT_EQ(placed.cells.at("E12").text, "=SUM(E11)");
    EXPECT_EQ(placed.cells.at("E22").format, "#,##0.00");
    EXPECT_EQ(placed.cells.at("D23").text, "=SUM(D22)");

    QStringList columns{"ccuentacon", "cnomcuenta"};
    // Account, name and then a balance of 1000 for each day from d1 to d31, in the order of the
    // columns. The same row serves as the data of the report and as the books of the reserve.
    std::vector<Value> balance{"2-01", "Depósitos"};
    for (int day = 1; day <= 31; ++day) {
        columns << "d" + QString::number(day);
        balance.push_back(Decimal(1000));
    }
    const LiquidityReserve reserve{
        .month = QDate(2025, 11, 1), .percentages = Table({"p3"}, {{"15%"}})[0], .books = Table(columns, {balance})};
    const ReadSheet reserved = readBack(spreadsheetReport(session, Table(columns, {balance}),
                                                          reserveLayout(session, reserve, ReserveBooks::One)),
                                        path("reserva"))
                                   .front();
    // D to W are 20 columns, as many as November 2025 has days from Monday to Friday, although the
    // balance row has 31 days.
    EXPECT_EQ(reserved.cells.at("X11").text, "=SUM(D11:W11)");
    // The reserve of the first day shown: 15% of its balance of 1000.
    EXPECT_EQ(reserved.cells.at("D15").text, "150");
    EXPECT_EQ(reserved.cells.at("D15").format, "#,##0.00");
}

} // namespace
} // namespace nivar
