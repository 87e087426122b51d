/*
 * Checks the print layouts in two passes, first over their built-in samples and an empty table,
 * then over reports that the program's own queries fill from a sample company. For the second pass
 * a fixture sells for a day, deposits, closes the register, and then lists trials, each pairing a
 * layout's name with a function that returns a filled report. The trials run in list order on one
 * session and one database, so what one writes is there for those after it. Helpers that need a
 * document therefore either save it once and find it again or rebuild it, and those that switch
 * the installation or the user put the former one back. At the end each registered layout must
 * have been tried or belong to the groups that are filled from saved documents.
 */
#include "app/all_layouts.h"
#include "catalog/categories.h"
#include "catalog/price_lists.h"
#include "catalog/products.h"
#include "catalog/unit_conversions.h"
#include "catalog/units.h"
#include "core/cash_count.h"
#include "inventory/adjustment_posting.h"
#include "inventory/adjustment_print.h"
#include "inventory/cost_note_posting.h"
#include "inventory/cost_note_print.h"
#include "inventory/count_print.h"
#include "inventory/requisition_print.h"
#include "inventory/transfer_posting.h"
#include "inventory/transfer_print.h"
#include "orders/order_print.h"
#include "orders/ticket_authorisation.h"
#include "output/engine/samples.h"
#include "output/layout.h"
#include "printing/layouts/printing_layouts.h"
#include "purchasing/approvals.h"
#include "purchasing/consignment/consignment_posting.h"
#include "purchasing/consignment/consignment_print.h"
#include "purchasing/documents/purchase_application.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/order_documents.h"
#include "purchasing/order_printing.h"
#include "purchasing/returns/return_voucher.h"
#include "purchasing/setup/supplier_types.h"
#include "purchasing/setup/suppliers.h"
#include "receipts/layouts/receipt_layouts.h"
#include "registers/register_family.h"
#include "registers/setup/subsidies.h"
#include "reports/consignment/consignment_report.h"
#include "reports/discounts/discounts_report.h"
#include "reports/inventory/movements_report.h"
#include "reports/payments/sales_payments_report.h"
#include "reports/profitability/profitability_report.h"
#include "reports/purchases/purchase_report.h"
#include "reports/purchases/purchases_by_product.h"
#include "reports/sales/sales_report.h"
#include "reports/stock/price_list_report.h"
#include "reports/stock/stock_report.h"
#include "reports/stock/valuation_report.h"
#include "reports/taxes/tax_report.h"
#include "reports/tickets/ticket_reports.h"
#include "restaurant/recipe_costing.h"
#include "restaurant/restaurant_masters.h"
#include "restaurant/sale_codes.h"
#include "stock/setup/assortment.h"
#include "stock/setup/movement_types.h"
#include "stock/setup/warehouses.h"
#include "support/scenario.h"
#include "tickets/master_data.h"
#include "tickets/ticket_sale_entry.h"
#include "tickets/ticket_void.h"
#include "treasury/bank_application.h"
#include "treasury/cash_movements.h"
#include "treasury/closing.h"
#include "treasury/closing_summary.h"
#include "treasury/deposits.h"
#include "voiding/layouts/voiding_layouts.h"

namespace nivar {
namespace {

// Needs no database: the layouts are registered and printed by themselves. The trace names the
// layout at work, and since the checks are EXPECTs a failing layout does not keep the rest from
// being tried.
TEST(AllLayouts, EachPrintsItsSampleAndAnEmptyTable) {
    LayoutRegistry layouts;
    addAllLayouts(layouts);
    for (const QString& name : layouts.names()) {
        SCOPED_TRACE(name.toStdString());
        const Layout layout = renamed(layouts[name], {name});
        // Two expectations are nested here: the inner one wants a picture that is not empty, and
        // the outer one turns an exception from the drawing into a failure of this layout instead
        // of the end of the loop.
        EXPECT_NO_THROW(EXPECT_FALSE(photographLayout(layout).isEmpty()));
        // No rows are given, just the layout's name and the sample flag, so this is the empty
        // table of the test's name. The document is thrown away at once; what counts is that
        // building it does not throw.
        EXPECT_NO_THROW(Document(layout, {.layout = name, .isSample = true}));
    }
}

/// The layouts that receipt, invoice and void routines fill from a saved invoice or bill: the tests of those routines
/// print them over the documents they read.
QStringList filledFromSavedDocuments() {
    // The names come from a registry that holds these three groups alone, so there is no list to
    // keep by hand. A layout added to one of the groups is thereby excused from having a trial in
    // this test; one added anywhere else needs a trial.
    LayoutRegistry layouts;
    layouts.add(printingLayouts());
    layouts.add(receiptLayouts());
    layouts.add(voidingLayouts());
    return layouts.names();
}

/// What fills a layout: the program's own query or reader, run on the company.
struct Trial {
    // Compared with the filled report's own layout without regard to case. Two trials may carry
    // the same name when two routines print the same layout, as with cpreordene.
    QString layout;
    // Called once, when its trial's turn comes, and not while the list is being built. It may
    // write to the company, so moving a trial within the list can change what later ones read.
    std::function<Report()> fill;
};

/// The sample company after a day of sales at register 0001, its documents deposited, and the register closed.
class RealLayouts : public Scenario {
protected:
    // The work date is fixed because the filters, documents and scripts below are all written
    // around 28 December 2026; with another day the reports of the day would find no rows. The
    // layouts also go into the session's devices, for the routines that print through the session,
    // while the test itself draws from a registry of its own.
    RealLayouts() {
        session.vpbdfechahoy = QDateTime(QDate(2026, 12, 28), QTime(17, 0));
        addAllLayouts(session.devices->layouts);
    }

    // Must run before any trial is filled: the deposit trials read `deposits`, some with front(),
    // which needs an element, and the closing summaries read `closing`. The order inside matters
    // too, since the deposits are made from documents that the sales script left and the register
    // is closed after them.
    void sellDepositAndClose() {
        givenScript("tests/treasury/day_of_sales.sql");
        given("update inproducto set cgeneracxp = 'S', ccodprovee = '0001' where cnumproduc = '000000000000001'");
        // The day's lines name no unit, which the consignment report reads.
        given("update fadetadocu set cunimedida = (select cunimedida from inproducto p where p.cnumproduc = "
              "fadetadocu.cnumproduc)");
        // Saves two deposits at register 0001, both with number 5 and told apart by their type.
        // The ids are kept in this order, so deposits.front() is the one of cash and cheques and
        // the second is the one of card vouchers.
        for (const QString& type : {cashAndCheques, cardVouchers}) {
            Deposit documents{.ccodigocaj = "0001", .cnumdeposi = "5", .ccodmoneda = "001", .ctipodepos = type};
            documents.documents = withoutCash(offeredDocuments(session, shop, {}, "0001", type, "001"));
            // Marks the first offered document as chosen and leaves the others as offered. The
            // script must therefore leave at least one document of each type to deposit, or there
            // is no row 0 to mark.
            documents.documents.set(0, "seleccion", true);
            deposits.push_back(saveDeposit(session, shop, {}, documents));
        }
        // Register 0001 stays closed from here on. The id is what the closing summaries
        // fareciecaj, farecieca1 and farecieca2 are printed from.
        closing = closeRegister(session, shop, closingSettings(session), "0001");
    }

    /// An order of two lines, one discounted and taxed, saved once.
    QString givenOrder() {
        // Several proforma trials share this order. The first call saves it and the later ones
        // find number 1 in the table and skip to the return.
        if (!db.has("faencapedi", {{"cnumpedido", orderNumberText(1)}})) {
            // The counter is set so that the order about to be saved takes number 1, the number
            // that the check above looks for and that the function returns.
            given("update faparametr set nnumpedido = 1");
            // The amounts agree with each other. Line two costs 2000 less 10 %, which is 200,
            // leaving 1800; 13 % tax on that is 234, so its total is 2034. With line one at 1000
            // the header has 1000 + 1800 = 2800 net, 200 discount, 234 tax and 2800 + 234 = 3034
            // in total. Change one figure and the others have to follow.
            salvar(session, OrderSave{.header = {.ccodtipcli = "0001",
                                                 .cnombrecli = "ARAYA MONGE ANA LUCÍA",
                                                 .cidasociad = "1001",
                                                 .ccodvendor = "ADMIN",
                                                 .catencion = "Compras",
                                                 .dfechacrea = QDate(2026, 12, 28),
                                                 .nmontoneto = 2800,
                                                 .nmontodesc = 200,
                                                 .nmontoimpu = 234,
                                                 .nmontotota = 3034},
                                      .lines = {{.cnumproduc = "007441000000001",
                                                 .ccodbodega = "0001",
                                                 .cunimedida = "0001",
                                                 .cdescprodu = "ARROZ PRECOCIDO 1 KG",
                                                 .ncantidad = 1,
                                                 .npreciouni = 1000,
                                                 .npreciotot = 1000},
                                                {.cnumproduc = "000000000000002",
                                                 .cunimedida = "0001",
                                                 .cdescprodu = "ENTREGA A DOMICILIO",
                                                 .ncantidad = 1,
                                                 .npreciouni = 2000,
                                                 .ndescuento = 10,
                                                 .nmontodesc = 200,
                                                 .nmtoimpues = 234,
                                                 .npreciotot = 2034}}});
        }
        return orderNumberText(1);
    }

    /// A ticket of the work date on both schedules, paid in cash, once.
    QDate givenTicketOfTheDay() {
        // This ticket has its own number, apart from 0000000001 of givenTicket, so either helper
        // can run first without finding the other's ticket and taking it for its own.
        if (!db.has("fpdocument", {{"cnumdocume", "0000000901"}})) {
            // The price of 1300 is two days at 650 each, matching the two detail rows that follow.
            given("insert into fpdocument (cnumdocume, ccodigocaj, cidruta, cidempresa, ctipoclien, cidasociad, "
                  "cnombrecli, dfechacrea, nmontotota, ncostotota, npreciouni) values ('0000000901', '0005', "
                  "'CARSJO', 'TRANSVA', 'A', '1001', 'ARAYA MONGE ANA LUCÍA', '2026-12-28 09:00', 1300, 1000, 650)");
            // One row for each day of travel, with different cases: on the 28th, schedule DIURNO,
            // both entry and exit; on the 29th, schedule NOCHE, the entry alone, with a null exit
            // hour. The second day lies after the day of creation, so a report by travel date
            // needs a range that reaches the 29th.
            given("insert into fpdetadocu (cnumdocume, dfecha, cidhorario, centrada, csalida, dhoraentra, dhorasalid) "
                  "values ('0000000901', '2026-12-28', 'DIURNO', 'S', 'S', '2026-12-28 07:00', '2026-12-28 16:00'), "
                  "('0000000901', '2026-12-29', 'NOCHE', 'S', 'N', '2026-12-29 22:00', null)");
            // Paid in full by a single payment, 1300 received and 1300 applied, so the payment
            // reports have one row that accounts for the whole ticket.
            given("insert into fppagodocu (cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli) "
                  "values ('0000000901', '0005', '001', '01', 1300, 1300)");
        }
        // The day the ticket was created, from which the callers build their date ranges. It is
        // also the day of its payment reports and the first of its two days of travel.
        return QDate(2026, 12, 28);
    }

    // The order is asked for after the switch, so the first call also saves it under the
    // installation being printed; later calls merely read it. Which proforma comes out depends on
    // the installation alone, the order being the same each time.
    Report orderPrint(const QString& installation) {
        const QString own = session.vpbc_codiclient;
        atInstallation(installation);
        Report report = orderReport(session, {.cnumpedido = givenOrder()});
        atInstallation(own);
        return report;
    }

    /// A consignment of two lines from supplier 0001, saved once.
    qint64 givenConsignment() {
        // An aggregate without grouping answers one row even over an empty table, so a null here
        // means that no consignment exists yet. Otherwise the lowest id is taken, which is this
        // helper's own as long as nothing stores a consignment before it.
        if (const Value id = value("select min(nconsecuti) from cpconsigna"); !id.isNull())
            return id.integer();
        // The total of a line is worked out here, so that it cannot disagree with quantity and
        // price: 12 at 780 make 9360, and 6 at 1250 make 7500. The unit, warehouse and account are
        // the same for both lines.
        const auto line = [](const QString& product, const QString& name, Decimal quantity, Decimal price) {
            return ConsignmentLine{.ncantidad = quantity,
                                   .cnumproduc = product,
                                   .cdescprodu = name,
                                   .cunimedida = "0001",
                                   .npreciouni = price,
                                   .npreciotot = quantity * price,
                                   .cdesbodega = "Tienda",
                                   .ccodbodega = "0001",
                                   .ccuentacon = "1-01-04-001"};
        };
        // The document is dated the day before the work date. The time is left null, which
        // QDateTime takes as midnight when the date is valid. The saved id is returned just as the
        // lookup above returns it on later calls.
        return saveConsignment(session, {.cnumdocume = "000123",
                                         .ccodprovee = "0001",
                                         .ccompania = "Distribuidora La Cosecha S.A.",
                                         .cnotadocum = "Temporada navideña",
                                         .dfechdocum = QDateTime(QDate(2026, 12, 27), {}),
                                         .ccodmoneda = "001",
                                         .ctipasient = "CXP",
                                         .ccodmovinv = "0001",
                                         .cctaconsig = "2-01-01-002",
                                         .selectedWarehouse = "0001",
                                         .lines = {line("007441000000001", "ARROZ PRECOCIDO 1 KG", 12, 780),
                                                   line("007441000000003", "AZÚCAR BLANCA 2 KG", 6, 1250)}})
            .nconsecuti;
    }

    // The same consignment is printed three ways: plain at 0001 as cpreconsig, with the commission
    // scheme at 0001 as cpreconsi3, and plain at 0345 as cpreconsi1. The percentage of 12.5 is
    // passed in each case, also when the scheme is off.
    Report consignmentPrint(const QString& installation, bool commission) {
        const QString own = session.vpbc_codiclient;
        atInstallation(installation);
        Report report =
            consignmentVoucher(session, givenConsignment(), {.commissionScheme = commission, .nporcomisi = 12.5_d});
        atInstallation(own);
        return report;
    }

    /// A return of two lines of an applied purchase, posted once.
    const PostedReturn& givenReturn() {
        // Kept in a member and not looked up in the database, because the voucher needs the entry
        // and the movement keys that the posting returned. The reference handed out points into
        // that member and lives as long as the fixture.
        if (purchaseReturn_)
            return *purchaseReturn_;
        // Everything about this purchase hangs on this key. The lines carry it, each line's own
        // key is this key followed by the product number, and the return further down names its
        // lines by that same joined text.
        const QString key = purchaseDocumentKey("8801", "0001");
        Row header({{"cnumdocume", "8801"}, {"ccodprovee", "0001"}, {"ccodmoneda", "001"}});
        // The header goes through this call before it is inserted, and what is stored is the row
        // as the call leaves it, not just the three values given above.
        prepareNewPurchaseDocument(session, header);
        db.insert("cpdocument", header.values());
        // Both lines are alike apart from the product: 12 at 750 make 9000, and 13 % tax on that
        // is 1170.
        for (const auto& [product, warehouse] : {std::pair{"007441000000001", "0001"}, {"007441000000003", "0001"}})
            db.insert("cpdetadocu", {{"cllavedocu", key},
                                     {"cllavedeta", key + product},
                                     {"cnumproduc", product},
                                     {"ccodbodega", warehouse},
                                     {"cunimedida", "0001"},
                                     {"cmaneexist", "S"},
                                     {"ncantidad", 12},
                                     {"npreciouni", 750},
                                     {"npreciotot", 9000},
                                     {"nmtoimpues", 1170},
                                     {"ccuentacon", "1-01-04-001"}});
        // The totals are asked for by key alone, so the header and its lines must already be
        // stored. They are written before the document is applied, and the document is applied
        // before anything of it is returned.
        writeDocumentTotals(session, key);
        applyPurchaseDocument(session, key);
        // Returns 2 of the 12 of the first line and 1 of the 12 of the second, so both stay partly
        // returned. The map's keys must equal the cllavedeta values inserted above, letter for
        // letter.
        purchaseReturn_ = guardar_devolucion(
            session, {.cllavedocu = key, .quantities = {{key + "007441000000001", 2}, {key + "007441000000003", 1}}});
        return *purchaseReturn_;
    }
    Report returnPrint(const QString& installation, ReturnVoucherFormat format) {
        // The purchase and its return are posted before the installation is switched, so they are
        // made under the company's own installation whichever trial comes first. The other
        // installation applies to the building of the voucher alone.
        const PostedReturn& posted = givenReturn();
        const QString own = session.vpbc_codiclient;
        atInstallation(installation);
        Report report = returnVoucher(session, {.ccodprovee = "0001",
                                                .ccompania = "Distribuidora La Cosecha S.A.",
                                                .entry = posted.entry,
                                                .movementKeys = posted.movementKeys,
                                                .format = format});
        atInstallation(own);
        return report;
    }
    // Empty until givenReturn has posted the return; from then on each return voucher is printed
    // from this one posting.
    std::optional<PostedReturn> purchaseReturn_;

    /// The tickets of an invoice charged to a supplier.
    qint64 givenAuthorisation() {
        // Unlike the helpers that save once, this one can run again over what it left: the invoice
        // is kept if it exists, and its line and the authorisations are deleted and written anew.
        given(
            "insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cstatdocum, dfechacrea, nmontotota, ccodmoneda) "
            "values (9101, '000000000009101', '0001', 'N', '2026-12-28', 10200, '001') on conflict do nothing");
        given("delete from fadetadocu where nconsdocum = 9101");
        given("insert into fadetadocu (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad) values "
              "(9101, 1, '007441000000001', 'TEMPORADA ALTA', 2)");
        // These two deletes have no condition and clear every authorisation in the company, lines
        // first and then headers, so the one saved next is the only one left.
        given("delete from fadetautor");
        given("delete from faencautor");
        // The figures match the invoice above: 20 in foreign money at a rate of 510 are 10200, the
        // invoice's total, and the 2 rights are the 2 units of its line and of the single ticket.
        // The period repeats the text of the invoice line. The returned id is what the report's
        // trial loads the authorisation by.
        return salvar(session, TicketAuthorisation{.nconsdocum = 9101,
                                                   .cnumdocume = "000000000009101",
                                                   .ccodprovee = "0001",
                                                   .ntipocambi = 510,
                                                   .nmontonaci = 10200,
                                                   .nmontoextr = 20,
                                                   .nderechos = 2,
                                                   .creservaci = "R-1",
                                                   .dfechacrea = QDate(2026, 12, 28),
                                                   .cperiodo = "TEMPORADA ALTA",
                                                   .tickets = {{.cnombre = "ANA MORA",
                                                                .dfechasali = QDate(2027, 1, 5),
                                                                .cruta = "SJO-LIR",
                                                                .ncantidad = 2}}});
    }

    /// A bus ticket of one day at the sample's ticket register.
    QString givenTicket() {
        // Shared by the label trials and the void voucher: the first call inserts the ticket and
        // the others find it by its number.
        if (!db.has("fpdocument", {{"cnumdocume", "0000000001"}})) {
            given("insert into fpdocument (cnumdocume, ccodigocaj, cidruta, cidempresa, cidasociad, cnombrecli, "
                  "ccodigousu, nmontotota, dfechacrea) values ('0000000001', '0005', 'CARSJO', 'TRANSVA', '1001', "
                  "'ARAYA MONGE ANA LUCÍA', 'ADMIN', 1300, '2026-12-28')");
            // A single day with both entry and exit, which makes two trips. The label trial at
            // installation 0135 counts on that when it expects two reports.
            given("insert into fpdetadocu (cnumdocume, dfecha, cidhorario, centrada, csalida, dhoraentra, dhorasalid, "
                  "npreciotot) values ('0000000001', '2026-12-29', 'DIURNO', 'S', 'S', '2026-12-29 07:00', "
                  "'2026-12-29 16:00', 1300)");
        }
        return "0000000001";
    }

    /// A purchase request or order of two lines, of the storekeeper.
    QString givenDocument(const DocumentKind& kind) {
        // The document is created and its lines are saved as user BODEGA, so that it belongs to
        // the storekeeper; the former user comes back before the number is returned, and the
        // printing is then done as that user. Nothing is reused here, so each call leaves one more
        // document.
        const QString before = session.vpbc_codusuario;
        session.vpbc_codusuario = "BODEGA";
        const QString number = createDocument(
            session, kind,
            {{"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDate(2027, 1, 15).startOfDay()}});
        for (const char* product : {"7441000000001", "7441000000002"}) {
            DocumentLine line{.cnumproduc = product,
                              .cdescprodu = "Producto de la solicitud",
                              .cunimedida = "0001",
                              .ncantidad = 2,
                              .npreciouni = 1500,
                              .nimpuestos = 13};
            // The line is given a quantity, a unit price and the figure 13 in nimpuestos, but no
            // amounts. This call works on the line itself, so it has to come before the line is
            // saved.
            priceFromPercentage(line);
            saveLine(session, kind, number, line);
        }
        session.vpbc_codusuario = before;
        return number;
    }

    /// The labels of that ticket, as an installation that does not print tickets on the tape has them.
    void printTicketLabels(const QString& installation) {
        // This setting is not put back, so it holds for the trials that follow as well. The
        // installation is restored below, since it is what picks between fprepasaje, fprepasaj2
        // and fprepasaj4 for the same ticket.
        given("update fpparametr set cimptiquet = 'N'");
        const QString before = session.vpbc_codiclient;
        atInstallation(installation);
        tickets::printTicket(session, givenTicket(), "ARAYA MONGE ANA LUCÍA", "1001");
        atInstallation(before);
    }

    /// A sales report that needs the invoices' sellers, once the day's invoices name theirs.
    Report bySeller(const std::function<Report()>& fill) {
        // Names the seller on every invoice, in both fadocument and fahdocumen, before the report
        // is filled. It stays that way afterwards, so later reports of the same invoices find a
        // seller too.
        given("update fadocument set ccodvendor = 'ADMIN'");
        given("update fahdocumen set ccodvendor = 'ADMIN'");
        return fill();
    }

    /// The report that a print of the program sends.
    Report printed(const std::function<void()>& print) {
        // Reports caught from earlier trials are dropped first, so the count below is that of this
        // print alone.
        output.reports.clear();
        print();
        // A wrong count is noted and the work goes on. With no report at all an empty one is
        // returned, whose layout cannot equal the trial's name, so the test stops there and back()
        // is not called on an empty list.
        EXPECT_EQ(output.reports.size(), 1u);
        return output.reports.empty() ? Report() : output.reports.back().document.report();
    }

    /// What fills each layout: the program's own query or reader, run on this company.
    std::vector<Trial> trials() {
        // Nothing is queried while this list is built; each trial holds a function that runs
        // later, after this method has returned. That is why the helpers below capture each other
        // and their arguments by value: a reference to a local or a parameter of this method would
        // be dangling by then.
        const ConsignmentFilter day{.from = QDate(2026, 12, 28), .to = QDate(2026, 12, 28)};
        // Each of these helpers takes the options that tell one layout from another and returns a
        // function still to be run. The range here is the whole year, where most others look at
        // the single day of sales.
        const auto discounts = [this](DiscountGrouping grouping) {
            return [this, grouping] {
                return discountsReport(session,
                                       {.from = QDate(2026, 1, 1), .to = QDate(2026, 12, 31), .grouping = grouping});
            };
        };
        const auto profitability = [this](ProfitGrouping grouping) {
            return [this, grouping] {
                return profitabilityReport(
                    session, {.from = QDate(2026, 12, 28),
                              .to = QDate(2026, 12, 28),
                              .grouping = grouping,
                              .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}});
            };
        };
        // This one queries as soon as it is called and returns the report itself. Its trials
        // therefore wrap it in a lambda; written bare in the list it would yield a report where a
        // function is expected.
        const auto payments = [this](PaymentsView view) {
            return salesPayments(session, shop,
                                 {.from = QDate(2026, 12, 28),
                                  .to = QDate(2026, 12, 28),
                                  .view = view,
                                  .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}});
        };
        // Wraps any filling function so that it runs as the given installation and then returns to
        // the one before. The name is kept as a bare pointer, which holds good because the callers
        // pass string literals; a temporary string's characters would be gone when the trial runs.
        const auto at = [this](const char* installation, const std::function<Report()>& fill) {
            return [this, installation, fill] {
                const QString before = session.vpbc_codiclient;
                atInstallation(installation);
                Report report = fill();
                atInstallation(before);
                return report;
            };
        };
        // The movements of the day, by each report type as each installation prints it.
        const auto movements = [this, at](const char* installation, MovementsType type,
                                          MovementDirection direction = MovementDirection::All) {
            // The range is all of December, so movements that earlier trials posted during the
            // month can show up here too. Installation and type together decide the layout:
            // Detailed prints inremovinv at 0001, inremovin4 at E039 and inremovpdr at 0004.
            return at(installation, [this, type, direction] {
                return movementsReport(session, {.from = QDate(2026, 12, 1),
                                                 .to = QDate(2026, 12, 31),
                                                 .direction = direction,
                                                 .type = type,
                                                 .invoiceNumbers = true});
            });
        };
        // The sample's stock, as each installation prints it.
        const auto stock = [this, at](const char* installation, const StockOptions& options) {
            // The options are copied into the inner function, since the caller's are temporaries
            // that end with the expression in the list.
            return at(installation, [this, options] { return stockReport(session, options); });
        };
        // November's payables, each kind of the purchase report as the installation prints it.
        const auto purchases = [this, at](const char* installation, std::function<void(PurchaseOptions&)> ask) {
            return at(installation, [this, ask] {
                // The script is loaded by the first purchase trial that runs, and one of its
                // documents serves as the sign that it has been. Trials placed before that one do
                // not see these purchases.
                if (!session.db.exists("select 1 from cpdocument where cllavedocu = 'FA0001F-100'", {}))
                    givenScript("tests/reports/purchases_month.sql");
                // Each trial starts from options that set the currency alone, and `ask` switches
                // on what it needs, so no trial inherits a choice from another.
                PurchaseOptions options{.currency = "001"};
                ask(options);
                // The call returns a list, of which the first report is the one checked. At least
                // one must come back, as front() on an empty list is undefined.
                return purchaseReport(session, options).front().report;
            });
        };
        // The day's taxes, per document or in the fiscal grouping.
        const auto taxes = [this](TaxDocument document, TaxType type, TaxSide side = TaxSide::All) {
            return [this, document, type, side] {
                // The purchases side brings two more settings along: the order by client and the
                // supplier totals. The other sides are ordered by document and have no such
                // totals.
                TaxOptions options{.from = QDate(2026, 12, 28),
                                   .to = QDate(2026, 12, 28),
                                   .type = type,
                                   .side = side,
                                   .document = document,
                                   .order = side == TaxSide::Purchases ? TaxOrder::Client : TaxOrder::Document,
                                   .supplierTotals = side == TaxSide::Purchases};
                // Read from the session when the trial runs, so the variant is that of the
                // installation in force at that moment.
                options.variant = taxVariant(session);
                return taxReport(session, options);
            };
        };
        // Shared by the five transfer trials and by the request that is saved and then voided.
        // Each captures its own copy.
        const TransferRequest twoRice{
            .ccodmovinv = "0006",
            .ccodbodego = "0001",
            .ccodbodega = "0002",
            .ctipasient = "INV",
            .lines = {{.cnumproduc = "007441000000001", .cunimedida = "0001", .ncantidad = 2}}};
        const auto transfer = [this, twoRice](const QString& layout, bool atSalePrices) {
            return [this, twoRice, layout, atSalePrices] {
                const TransferHeading heading{.ccodmovinv = "0006",
                                              .cdesmovimi = "Traslado entre bodegas",
                                              .ccodbodego = "0001",
                                              .cdesbodego = "Tienda",
                                              .ccodbodega = "0002",
                                              .cdesbodega = "Bodega central",
                                              .cobservaci = "REPOSICION"};
                // A new transfer is posted for each trial, so the five of them together take 5 × 2
                // = 10 units of rice through the posting, and the stock reports further down the
                // list read what that leaves.
                const PostedTransfer posted = postTransfer(session, twoRice);
                Report report = transferVoucher(session, posted.entry, heading);
                // Changes the rows of the report in place after the voucher has been read; the
                // posted transfer is not touched. Two of the five trials, inreintbo2 and
                // inreintbo3, ask for it.
                if (atSalePrices)
                    repriceAtSale(session, report.rows, "0001");
                // The layout is set by hand, so the test's comparison of names says nothing about
                // which layout the program would choose here. What these trials prove is that the
                // layout finds its columns in the voucher's rows.
                report.layout = layout;
                return report;
            };
        };
        const auto sales = [this, at](const char* installation, SalesType type,
                                      const std::function<void(SalesOptions&)>& change, const QString& relabel = {}) {
            // The filling function is built first and wrapped afterwards if an installation was
            // named, so both cases share the same query.
            const std::function<Report()> fill = [this, type, change, relabel] {
                SalesOptions options{.from = QDate(2026, 12, 28),
                                     .to = QDate(2026, 12, 28),
                                     .type = type,
                                     .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}};
                // Trials that need no more than the plain report pass {}, which makes an empty
                // std::function; calling that would throw, hence the test.
                if (change)
                    change(options);
                Report report = salesReport(session, options);
                // Used for farevefaor, farevenfa6 and farevenp11, which are printed over the rows
                // of another report of the same type. For all the others the layout stays as the
                // report chose it and the test compares it.
                if (!relabel.isEmpty())
                    report.layout = relabel;
                return report;
            };
            // An empty name means staying at the installation already in force: the test looks at
            // the first character, which is the closing null for "". The pointer itself must not
            // be null.
            return *installation ? std::function<Report()>(at(installation, fill)) : fill;
        };
        const auto byRegister = [](SalesOptions& options) { options.grouping = SalesGrouping::ByRegister; };
        const auto productUse = [](SalesOptions& options) { options.productUse = true; };
        // Limits the report to sales between eight in the morning and six in the evening, each
        // bound given as a clock time with its half of the day.
        const auto hours = [](SalesOptions& options) { options.hours = {{{"08:00", "AM"}, {"06:00", "PM"}}}; };
        // The options build on each other to pick the layout. By product, for example, the plain
        // report is farevenpro; grouping by register gives farevenpr1, product use gives
        // farevenpr4, and both together give farevenpr5. A trial that drops or adds one option
        // would come back under a neighbour's name.
        std::vector<Trial> salesTrials{
            {"farevenfec", sales("", SalesType::ByDate, {})},
            {"farevenfe1", sales("", SalesType::ByDate, byRegister)},
            {"farevenfac", sales("", SalesType::ByInvoice, {})},
            {"farevenfa9", [this, sales] { return bySeller(sales("0049", SalesType::ByInvoice, {})); }},
            {"farevenf11", sales("0101", SalesType::ByInvoice, {})},
            {"farevehora", sales("0025", SalesType::ByClient, hours)},
            {"farevefaor", sales("", SalesType::ByInvoice, {}, "farevefaor")},
            {"farevenfa6", sales("", SalesType::ByInvoice, {}, "farevenfa6")},
            {"farevenven", [this, sales] { return bySeller(sales("0244", SalesType::BySeller, {})); }},
            {"farevenfa1", sales("", SalesType::ByClient, byRegister)},
            {"farevenve1",
             [this, sales, byRegister] { return bySeller(sales("0244", SalesType::BySeller, byRegister)); }},
            {"farevenfde", sales("", SalesType::InvoiceDetail, {})},
            {"farevenfd5", sales("", SalesType::InvoiceDetail, productUse)},
            {"farevenfho", sales("0025", SalesType::InvoiceDetail, hours)},
            {"farevenf10", [this, sales] { return bySeller(sales("0049", SalesType::InvoiceDetail, {})); }},
            {"farevenfd1", sales("", SalesType::InvoiceDetail, byRegister)},
            {"farevenfd4", sales("", SalesType::InvoiceDetail,
                                 [](SalesOptions& options) {
                                     // Both options at once: by register alone the detail is
                                     // farevenfd1, with product use alone it is farevenfd5.
                                     options.grouping = SalesGrouping::ByRegister;
                                     options.productUse = true;
                                 })},
            {"farevenpro", sales("", SalesType::ByProduct, {})},
            {"farevenpr4", sales("", SalesType::ByProduct, productUse)},
            {"farevenpr6", sales("", SalesType::ByProduct,
                                 [](SalesOptions& options) {
                                     options.productUse = true;
                                     options.unitsWithoutSubtotals = true;
                                 })},
            {"farevenp10",
             sales("0229", SalesType::ByProduct, [](SalesOptions& options) { options.realStock = true; })},
            {"farevenp11", sales("", SalesType::ByProduct, {}, "farevenp11")},
            {"farevenpr1", sales("", SalesType::ByProduct, byRegister)},
            {"farevenpr5", sales("", SalesType::ByProduct,
                                 [](SalesOptions& options) {
                                     options.grouping = SalesGrouping::ByRegister;
                                     options.productUse = true;
                                 })},
            {"farevenpr7", sales("", SalesType::ByProduct,
                                 [](SalesOptions& options) {
                                     // All three options together. Without the grouping the same
                                     // choice prints farevenpr6, and without unitsWithoutSubtotals
                                     // it prints farevenpr5.
                                     options.grouping = SalesGrouping::ByRegister;
                                     options.productUse = true;
                                     options.unitsWithoutSubtotals = true;
                                 })},
            {"farevenpr0", sales("", SalesType::ByProduct, [](SalesOptions& options) { options.weights = true; })},
            {"farevenmes", sales("", SalesType::Monthly, {})},
            {"farevenme1", sales("", SalesType::Monthly, byRegister)},
            {"farevenpag",
             sales("0114", SalesType::InvoiceDetail, [](SalesOptions& options) { options.paymentDetail = true; })},
            // The installation with its own report.
            {"farevenfa8", sales("0258", SalesType::ByInvoice, {})},
            {"farevenfd8", sales("0258", SalesType::InvoiceDetail, {})},
            {"farevenfd9", sales("0258", SalesType::InvoiceDetail, byRegister)},
            {"farevenpr9", sales("0258", SalesType::ByProduct, {})},
        };
        // The order of this list is the order of running, and several entries rely on it, because
        // they leave documents, settings or closings behind for those after them.
        std::vector<Trial> all{
            {"inreintbod", transfer("inreintbod", false)},
            {"inreintbo2", transfer("inreintbo2", true)},
            {"inreintbo3", transfer("inreintbo3", true)},
            {"inreintbo4", transfer("inreintbo4", false)},
            {"inreintbo5", transfer("inreintbo5", false)},
            {"inreintpre",
             [this] {
                 // The voucher is asked for with an empty entry number, to get a report to start
                 // from; its layout and its rows are then replaced. This trial thus checks the
                 // layout against the columns written out here and not against those of a query.
                 Report report = transferVoucher(session, {"INV", ""}, {});
                 report.layout = "inreintpre";
                 report.rows = Table(
                     {"cnumproduc", "cdescprodu", "clote", "cnommedida", "ncantidad", "npreciouni", "npreciotot"});
                 // One line whose amounts agree: 2 at 800 make 1600.
                 report.rows.add({"007441000000001", "ARROZ", "", "Unidad", 2_d, 800_d, 1600_d});
                 return report;
             }},
            {"inresolbod",
             [this, twoRice] {
                 // The request has to be saved and then voided before its voucher is read, and all
                 // three steps name the same request: the key from the saving, with movement 0006
                 // and warehouse 0001 as in the shared transfer.
                 const QString key = saveTransferRequest(session, twoRice);
                 voidTransferRequest(session, key, "0006", "0001");
                 return requestVoidVoucher(session, key, "0006", "0001");
             }},
            {"inreunidad", [this] { return printed([this] { printUnits(session); }); }},
            {"fpreempres", [this] { return printed([this] { tickets::printCarriers(session); }); }},
            {"fprerutas", [this] { return printed([this] { tickets::printRoutes(session); }); }},
            {"fprehorari", [this] { return printed([this] { tickets::printSchedules(session); }); }},
            {"fpreclient", [this] { return printed([this] { tickets::printTicketCustomers(session); }); }},
            {"fprepasaje", [this] { return printed([this] { printTicketLabels("0001"); }); }},
            {"fprepasaj2", [this] { return printed([this] { printTicketLabels("0042"); }); }},
            {"fprepasaj4",
             [this] {
                 // One label for each trip of the ticket's day.
                 output.reports.clear();
                 // At this installation the ticket's entry and exit come out as separate reports,
                 // two for its single day. `printed` cannot be used here because it insists on
                 // exactly one, so its steps are repeated with the other count and the last report
                 // is handed on.
                 printTicketLabels("0135");
                 EXPECT_EQ(output.reports.size(), 2u);
                 return output.reports.empty() ? Report() : output.reports.back().document.report();
             }},
            {"fpreanufac", [this] { return printed([this] { tickets::printVoidVoucher(session, givenTicket()); }); }},
            {"inrecatpro", [this] { return printed([this] { printCategories(session); }); }},
            {"inretipcli", [this] { return printed([this] { printPriceLists(session); }); }},
            {"inreconvun", [this] { return printed([this] { printConversions(session); }); }},
            {"cpretipprv", [this] { return printed([this] { printSupplierTypes(session); }); }},
            {"cpreprovee", [this] { return printed([this] { printSuppliers(session); }); }},
            {"cpresolici", [this] { return printed([this] { printRequest(session, givenDocument(requestKind())); }); }},
            {"cpreaprcom",
             [this] {
                 // The printout of an approval is a table that has no company heading yet; the
                 // wrapper adds it and turns the pair of name and rows into a report.
                 return withCompanyHeading(session, {"cpreaprcom", approvalPrintout(session, requestApproval(),
                                                                                    givenDocument(requestKind()))});
             }},
            {"cpreordene", [this] { return printed([this] { printOrder(session, givenDocument(orderKind()), ""); }); }},
            {"cpreordene",
             [this] {
                 // The second trial of cpreordene. The one above prints the order through
                 // printOrder, this one through the approval's printout, and the same layout must
                 // find its columns in both.
                 return withCompanyHeading(
                     session, {"cpreordene", approvalPrintout(session, orderApproval(), givenDocument(orderKind()))});
             }},
            {"cpreorden3", at("E002",
                              [this] {
                                  // The answer is laid ready before the print begins, because the
                                  // question comes up in the middle of it.
                                  user.willAnswer(Answer::Yes);
                                  return printed([this] { printOrder(session, givenDocument(orderKind()), "0001"); });
                              })},
            {"cpreorden6",
             at("0475", [this] { return printed([this] { printOrder(session, givenDocument(orderKind()), ""); }); })},
            {"cprealprov", [this] { return printed([this] { printSupplierAlerts(session); }); }},
            {"inreproduc", [this] { return printed([this] { printProducts(session, false); }); }},
            {"inreproduu", [this] { return printed([this] { printProducts(session, true); }); }},
            {"inrebodega", [this] { return printed([this] { printWarehouses(session); }); }},
            {"inretipmov", [this] { return printed([this] { printMovementTypes(session); }); }},
            {"inreinvent",
             [this] {
                 // The report is put together here from the assortment of warehouse 0001, so the
                 // layout's name is given and not chosen by the program.
                 return Report{.layout = "inreinvent", .rows = Assortment(session, "0001").rows(false, "cnumproduc")};
             }},
            {"faresubven", [this] { return setup::subsidyTypesReport(session); }},
            {"faresubaso", [this] { return setup::subsidyAssignmentsReport(session); }},
            {"faredesgmo",
             [this] {
                 // The same 12 345 is shared out over the denominations of currency 001 and given
                 // as the balance, so the count and the balance agree.
                 return cashCountReport({.count = distribuir_monedas(12'345, denominations(session, "001")),
                                         .currency = "001",
                                         .currencyName = "Colones",
                                         .balance = 12'345,
                                         .registerCode = "0001",
                                         .cashier = "ADMIN"});
             }},
            {"farevencon", [this, day] { return consignmentSales(session, shop, day); }},
            {"inreimptot", taxes(TaxDocument::Normal, TaxType::Summary)},
            {"inreimpdet", taxes(TaxDocument::Normal, TaxType::Detailed)},
            {"inreimpues", taxes(TaxDocument::Fiscal, TaxType::Detailed)},
            {"inreimppro", taxes(TaxDocument::Fiscal, TaxType::Detailed, TaxSide::Purchases)},
            {"inremovinv", movements("0001", MovementsType::Detailed)},
            {"inreexiste", stock("0001", {})},
            {"inreexist1", stock("E039", {.warehouse = "0001", .allBudgets = true})},
            {"inreexist2", stock("0001", {.kind = StockKind::Summary, .order = StockOrder::ByCategory})},
            {"inreexist3", stock("0232", {.kind = StockKind::Summary, .order = StockOrder::ByWarehouse})},
            {"inreexist4", stock("0381", {.physical = true})},
            {"inreexists", stock("E048", {.atClosing = false})},
            {"inreprecio",
             [this] {
                 return priceListReport(session, {.lists = {{"0001", "Asociados"}, {"0002", "Público general"}}});
             }},
            {"inrepreci2",
             [this] {
                 return priceListReport(session, {.lists = {{"0001", "Asociados"}}, .format = 2});
             }},
            {"inrepreci3",
             [this] {
                 // Format 0 with the brand switched on gives the third price list; the one above
                 // gets its layout from format 2, and the first keeps the default format with two
                 // lists.
                 return priceListReport(session, {.lists = {{"0001", "Asociados"}}, .format = 0, .brand = true});
             }},
            {"inrevaluac", [this] { return valuationReport(session, {.allWarehouses = true}); }},
            {"inrerotaci",
             [this] {
                 // The day's invoices, closed, and a movement of rice archived on that day.
                 const QDate day = session.db.value("select max(dfechacrea) from fahdocumen").date();
                 // The movement is put on that same day because the report below covers a single
                 // day. The stock goes from 100 to 95, which is an exit of 5.
                 given("insert into inhmovinve (cnumproduc, ccodbodega, dfechamovi, nexistante, nexistdesp) values "
                       "('007441000000001', '0001', :day, 100, 95)",
                       {{"day", day}});
                 return rotationReport(session, {.from = day, .to = day});
             }},
            {"inremovind", movements("0008", MovementsType::Summary1)},
            {"inremovin2", movements("0001", MovementsType::Summary2)},
            {"inremovin3", movements("0001", MovementsType::Detailed2)},
            {"inremovin4", movements("E039", MovementsType::Detailed)},
            {"cpredocum1", purchases("0001", [](PurchaseOptions& o) { o.detailed = true; })},
            {"cpredocum3", purchases("0001", [](PurchaseOptions& o) { o.detailed = o.costsAndPrices = true; })},
            {"cpredocum5", purchases("0001", [](PurchaseOptions& o) { o.detailed = o.departmentsAndSources = true; })},
            {"cpredocumg", purchases("0001", [](PurchaseOptions& o) { o.expenseType = true; })},
            {"cpredocum2", purchases("0001", [](PurchaseOptions& o) { o.payments = true; })},
            {"inredepfuen", purchases("0001", [](PurchaseOptions& o) { o.productLines = true; })},
            {"inredepfue1", purchases("0017", [](PurchaseOptions& o) { o.departmentSummary = true; })},
            {"inredepfue2", purchases("0001",
                                      [](PurchaseOptions& o) {
                                          o.departmentSummary = true;
                                          o.departmentRow = 1;
                                      })},
            {"cprerecons", purchases("0001",
                                     [](PurchaseOptions& o) {
                                         o.rebuild = true;
                                         // The date falls inside November, the month of the
                                         // purchases that the script loads.
                                         o.rebuildDate = QDate(2026, 11, 15);
                                     })},
            {"cpredocum6", purchases("0001", [](PurchaseOptions& o) { o.supplierKind = true; })},
            {"cpredocuma", purchases("0001", [](PurchaseOptions& o) { o.taxDocument = 1; })},
            {"cpredocumb", purchases("0313", [](PurchaseOptions& o) { o.taxDocument = 1; })},
            {"cpredocum7", purchases("1530", [](PurchaseOptions& o) { o.taxDocument = 1; })},
            {"cpredocum4", purchases("0001",
                                     [](PurchaseOptions& o) {
                                         // With taxDocument alone, installation 0001 prints
                                         // cpredocuma, 0313 cpredocumb and 1530 cpredocum7; adding
                                         // the departments and sources at 0001 is what leads to
                                         // this fourth layout.
                                         o.taxDocument = 1;
                                         o.departmentsAndSources = true;
                                     })},
            {"cpredocumE", purchases("0001", [](PurchaseOptions&) {})},
            {"cpredocumS", purchases("0226", [](PurchaseOptions&) {})},
            {"inremovinc", movements("E039", MovementsType::Summary1, MovementDirection::Exits)},
            {"inremovpdr", movements("0004", MovementsType::Detailed)},
            {"inremopdr2", movements("0004", MovementsType::Summary2)},
            {"inremopdr3", movements("0004", MovementsType::Detailed2)},
            {"inrerentot", profitability(ProfitGrouping::Total)},
            {"inrerencat", profitability(ProfitGrouping::ByCategory)},
            {"inrerenpro", profitability(ProfitGrouping::ByProduct)},
            {"inrecompra",
             [this] { return purchasesByProduct(session, {.from = QDate(2026, 1, 1), .to = QDate(2026, 12, 31)}); }},
            {"inredestot", discounts(DiscountGrouping::Total)},
            {"inredescat", discounts(DiscountGrouping::ByCategory)},
            {"inredespro", discounts(DiscountGrouping::ByProduct)},
            {"farevenco1",
             [this, day] {
                 // Works on a copy, as the captured filter is constant inside the lambda and the
                 // other consignment trial has its own.
                 ConsignmentFilter byProduct = day;
                 byProduct.byProduct = true;
                 return consignmentSales(session, shop, byProduct);
             }},
            {"farepagos1", [=] { return payments(PaymentsView::Detailed); }},
            {"farepagos2", [=] { return payments(PaymentsView::ByRegisterAndForm); }},
            {"farepagos3", [=] { return payments(PaymentsView::ByForm); }},
            {"farepagos4", at("0008", [=] { return payments(PaymentsView::Detailed); })},
            {"fareciecaj", [this] { return closingSummary(session, shop, summaryAtClosing(), closing, "0001"); }},
            {"farecieca2",
             at("0017", [this] { return closingSummary(session, shop, summaryAtClosing(), closing, "0001"); })},
            {"farecieca1",
             at("0114", [this] { return closingSummary(session, shop, summaryAtClosing(), closing, "0001"); })},
            {"faredepos0", [this] { return depositVoucher(session, shop, "0001", "5"); }},
            {"faredepos1",
             [this] {
                 // The application covers both deposits of the day, while the lines passed to the
                 // voucher are those of the first one, of cash and cheques.
                 const BankApplication application{
                     .ccodibanca = "001", .cctabancar = "100-01-000-000001-1", .deposits = deposits};
                 return applicationVoucher(application, applicationLines(session, shop, deposits.front()), "77");
             }},
            {"faredeposi", [this] { return depositVoucher(session, restaurantRegisters(), "0001", "5"); }},
            {"fpredeposi", [this] { return depositVoucher(session, ticketRegisters(), "0005", "5"); }},
            {"fpredepos1",
             [this] {
                 const BankApplication application{
                     .ccodibanca = "001", .cctabancar = "100-01-000-000001-1", .deposits = deposits};
                 // The voucher is made for the ticket registers, but the deposits and their lines
                 // are the shop's. The check is therefore of the ticket layout over the columns of
                 // applicationLines, not over ticket deposits.
                 return applicationVoucher(ticketRegisters(), application,
                                           applicationLines(session, shop, deposits.front()), "77");
             }},
            {"fpreciecaj",
             [this] {
                 // Closes the ticket register for good, in the middle of the list. The ticket of
                 // givenTicketOfTheDay is first inserted by the next trials, so it comes too late
                 // for this closing, whereas the one used for the labels is already there.
                 const qint64 ticketClosing =
                     closeRegister(session, ticketRegisters(), closingSettings(session), "0005");
                 return closingSummary(session, ticketRegisters(), summaryReprinted(), ticketClosing, "0005");
             }},
            {"fpredistr1",
             [this] {
                 const QDate day = givenTicketOfTheDay();
                 // The range ends a day after the ticket was made, so that both of its travel
                 // days, the 28th and the 29th, are inside it.
                 return distributionReport(session, {.from = day,
                                                     .to = day.addDays(1),
                                                     .cidempresa = "TRANSVA",
                                                     .carrierName = "Transportes del Valle S.A."});
             }},
            {"fpredistr2",
             [this] {
                 const QDate day = givenTicketOfTheDay();
                 // The same ticket and range as the trial above; type 2 alone makes the difference
                 // between fpredistr1 and fpredistr2.
                 return distributionReport(session, {.from = day,
                                                     .to = day.addDays(1),
                                                     .cidempresa = "TRANSVA",
                                                     .carrierName = "Transportes del Valle S.A.",
                                                     .type = 2});
             }},
            {"fprepagos1",
             [this] {
                 const QDate day = givenTicketOfTheDay();
                 // A single day is enough here, since the ticket was made and paid on it. The two
                 // trials that follow change just the view.
                 return ticketPaymentsReport(session, {.from = day, .to = day});
             }},
            {"fprepagos2",
             [this] {
                 const QDate day = givenTicketOfTheDay();
                 return ticketPaymentsReport(session,
                                             {.from = day, .to = day, .view = TicketPaymentsView::ByRegisterAndForm});
             }},
            {"fprepagos3",
             [this] {
                 const QDate day = givenTicketOfTheDay();
                 return ticketPaymentsReport(session, {.from = day, .to = day, .view = TicketPaymentsView::ByForm});
             }},
            {"fpreventas",
             [this] {
                 const QDate day = givenTicketOfTheDay();
                 return ticketSalesReport(session, {.from = day, .to = day});
             }},
            {"farecatrec", [this] { return printed([this] { printRecipeCategories(session); }); }},
            {"faretipmen", [this] { return printed([this] { printMenuTypes(session); }); }},
            {"farecodven", [this] { return printed([this] { printSaleCodes(session, articleSaleCodes(session)); }); }},
            {"farereceta", [this] { return printed([this] { RecipeCosting(session).ImpRecetas({}); }); }},
            {"faremenus", [this] { return printed([this] { MenuListing(session).ImpMenus(); }); }},
            {"inrecatprs",
             [this] {
                 // The same print as inrecatpro, which comes out as inrecatprs once this quirk is
                 // on. It is not switched off again here, so the trial of inrecatpro has to stay
                 // earlier in the list.
                 withQuirk("keepsGeneralCategories");
                 return printed([this] { printCategories(session); });
             }},
            {"inrefisico", [this] { return countPrint(1, "0001"); }},
            {"inrefisic1", [this] { return countPrint(2, "0001"); }},
            {"inrefisic2", [this] { return countPrint(4, "0001"); }},
            {"inrefisic3", [this] { return countPrint(1, "0014"); }},
            {"inrefisic5", [this] { return countPrint(1, "1530"); }},
            {"inrefisic6", [this] { return countPrint(4, "0008"); }},
            {"inrefisic7", [this] { return countPrint(0, "0313", true); }},
            {"inrerequis",
             [this] {
                 // Request 1 must exist in the sample company; value() fails the trial if it does
                 // not. The request's own header and lines are passed on to the processing, so
                 // what is printed afterwards is the request as it was stored, with the movement
                 // and entry type filled in here.
                 LoadedRequisition request = cargar_solicitud(session, 1).value();
                 processRequest(session,
                                {.dfecharequ = request.header.dfecharequ,
                                 .ccodcentro = request.header.ccodcentro,
                                 .cdescentro = "Administración",
                                 .cnotarequi = request.header.cnotarequi,
                                 .cnomretira = request.header.cnomretira,
                                 .ctipasient = "INV",
                                 .cmovirequi = "0007",
                                 .lines = request.lines},
                                1, false);
                 // Prints by number after the processing has finished, so the requisition is read
                 // back from the database and not from the values above.
                 return printed([this] { printRequisition(session, 1, false); });
             }},
            {"fareprofor", [this] { return orderPrint("0001"); }},
            {"proforma_vereruv", [this] { return orderPrint("E002"); }},
            {"cotizacion_marquio", [this] { return orderPrint("E003"); }},
            {"cotizacion_lomira", [this] { return orderPrint("0057"); }},
            {"fareponvel", [this] { return orderPrint("0182"); }},
            {"fareprofo6", [this] { return orderPrint("0200"); }},
            {"fareprofo7", [this] { return orderPrint("0171"); }},
            {"fareprofo1", [this] { return supplierProformaReport(session, {.cnumpedido = givenOrder()}); }},
            {"fareautori",
             [this] { return authorisationReport(session, cargar_autorizacion(session, givenAuthorisation())); }},
            {"inreajulot", [this] { return adjustmentPrint(1); }},
            {"cpreconsig", [this] { return consignmentPrint("0001", false); }},
            {"cpreconsi3", [this] { return consignmentPrint("0001", true); }},
            {"cpreconsi1", [this] { return consignmentPrint("0345", false); }},
            {"cpredevolu", [this] { return returnPrint("0001", ReturnVoucherFormat::First); }},
            {"cpredevol1", [this] { return returnPrint("0118", ReturnVoucherFormat::First); }},
            {"cpredevol2", [this] { return returnPrint("0001", ReturnVoucherFormat::Second); }},
            {"inreajulot1", [this] { return adjustmentPrint(2); }},
            {"inreajuste",
             [this] {
                 // Posts a debit note of 1500 on the rice first, because the voucher is read by
                 // the entry that the posting returns.
                 const PostedCostNote note = postCostNote(session, {.kind = CostNoteKind::Debit,
                                                                    .ccodmovinv = "0004",
                                                                    .ccuentacon = "4-02-01-003",
                                                                    .cnumproduc = "007441000000001",
                                                                    .amount = 1'500,
                                                                    .cobservaci = "REVALUACIÓN DE FIN DE MES"});
                 return costNoteVoucher(session, note.entry);
             }},
            {"faremovcaj",
             [this] {
                 // The movement goes to register 0002; register 0001 was already closed before the
                 // first trial. The voucher is built from what the saving returned.
                 const StoredMovement stored = saveCashMovement(session, shop,
                                                                {.ccodigocaj = "0002",
                                                                 .ctipomovim = "E",
                                                                 .cnumdeposi = "41",
                                                                 .cdescripci = "Fondo de caja",
                                                                 .nmontotran = 5'000,
                                                                 .ccuentacon = "1-01-01-004"});
                 return cashMovementVoucher(session, shop, stored);
             }},
        };
        // The sales trials go to the end of the list and run last. The seller that bySeller writes
        // on all invoices is therefore seen by sales trials alone, as no trial outside that group
        // calls it.
        std::ranges::move(salesTrials, std::back_inserter(all));
        return all;
    }

    /// The print of an exit of two products, as the posting left it.
    Report adjustmentPrint(int reportType) {
        // Builds the product's number by adding to a base and putting two zeros in front: 3 gives
        // 007441000000003. The arithmetic is in 64 bits, as the base does not fit in 32.
        const auto line = [](int number, Decimal quantity) {
            return AdjustmentLine{.cnumproduc = "00" + QString::number(7441000000000 + number),
                                  .cunimedida = "0001",
                                  .ncantidad = quantity,
                                  .npreciouni = 1};
        };
        // Each call posts its own exit from warehouse 0002, of 2 units of one product and 1 of
        // another. The two trials that use it, with report types 1 and 2, thus take the goods out
        // twice.
        const PostedAdjustment posted = postAdjustment(session, {.ccodbodega = "0002",
                                                                 .direction = StockDirection::Exit,
                                                                 .ccodmovinv = "0005",
                                                                 .ccuentacon = "6-01-01-003",
                                                                 .cdescripci = "MERMA",
                                                                 .ctipasient = "INV",
                                                                 .lines = {line(3, 2), line(4, 1)}});
        // The report is optional, and value() throws when there is none, so a print that finds
        // nothing ends the test here and does not pass as an empty report.
        return adjustmentReport(session, {.entry = posted.entry, .reportType = reportType}).value();
    }

    /// A listing of a count with a surplus and a shortfall, as that installation prints the option.
    Report countPrint(int option, const QString& installation, bool done = false) {
        // Saving, loading and reporting all happen as the given installation. Option and
        // installation pick the layout together: option 1 prints inrefisico at 0001, inrefisic3 at
        // 0014 and inrefisic5 at 1530.
        const QString before = session.vpbc_codiclient;
        atInstallation(installation);
        const auto line = [](int number, Decimal counted) {
            return CountLine{
                .cnumproduc = "00" + QString::number(7441000000000 + number), .nexistenci = 100, .nexistfisi = counted};
        };
        // Against a stock of 100 for each product, 97 counted is a shortfall of 3, 104 is a
        // surplus of 4, and 100 agrees, so the listing has all three cases. Each call saves a new
        // sheet, whose number is used to load it back.
        const qint64 sheet = saveNewCount(session, {.ccodbodega = "0001",
                                                    .dfechacrea = QDateTime(QDate(2026, 12, 28), QTime(9, 0)),
                                                    .cobservaci = "CONTEO DE CIERRE",
                                                    .lines = {line(1, 97), line(2, 104), line(3, 100)}});
        // The count is read back from the database, so the listing gets the lines as stored and
        // not the few fields filled in above.
        auto [header, lines] = loadCount(session, sheet, CountSource::Current).value();
        const CountPrintRequest request{.header = header,
                                        .cdesbodega = "Tienda",
                                        .lines = lines,
                                        .choice = {.opgImp = option, .tomaRealizada = done}};
        // Just this option gets an answer laid ready, and it must be there before countReport
        // runs. Queuing one for the other options could leave it waiting for a question of a later
        // trial.
        if (option == 1)
            user.willAnswer(Answer::Yes);
        Report report = countReport(session, request).value();
        atInstallation(before);
        return report;
    }

    // The family of registers that the deposits, the closing and most treasury trials work on; the
    // restaurant's and the tickets' are passed by name where a trial needs them.
    const RegisterFamily& shop = shopRegisters();
    // Ids of the day's deposits in the order saved, cash and cheques first. Filled by
    // sellDepositAndClose, and read when a trial runs.
    std::vector<qint64> deposits;
    // Id of the closing of register 0001; 0 until sellDepositAndClose has closed it.
    qint64 closing = 0;
};

/// A report whose query answered no row still prints one made up over the columns that the query answered, and no
/// other: a layout that reads a column its query lacks fails here.
Table oneRowOver(const Table& answered) {
    // Works on a copy, so the caller decides whether to replace its rows. A table that has rows
    // comes back unchanged and real data is never mixed with made-up values.
    Table rows = answered;
    if (rows.empty()) {
        Row row;
        // Relies on an empty answer still knowing its columns. Each gets a sample value for its
        // name, as row 0 of a sample would.
        for (const QString& column : answered.columns())
            row.set(column, banded::sampleValue(column, 0));
        rows.append(row);
    }
    return rows;
}

// A new trial needs the layout's registered name and a function that fills a report by that name;
// a new layout without one makes the last loop fail.
TEST_F(RealLayouts, EachPrintsOverTheColumnsThatItsQueryAnswers) {
    sellDepositAndClose();
    LayoutRegistry layouts;
    addAllLayouts(layouts);
    QStringList tried;
    const QStringList fromDocuments = filledFromSavedDocuments();
    for (const auto& [name, fill] : trials()) {
        SCOPED_TRACE(name.toStdString());
        // Names are kept in lower case because the list mixes cases, as in cpredocumE, and the
        // coverage check below must match them with the registry whatever the case on either side.
        tried << name.toLower();
        Report report = fill();
        // Stops the whole test, unlike the checks around it: a report meant for another layout
        // says nothing about this one. The trials after it and the coverage check do not run then,
        // so one wrong name can hide further failures.
        ASSERT_EQ(report.layout.toLower(), name.toLower());
        // Done after the name is checked and before the drawing, so that a query without rows on
        // this company still puts the layout's columns to the test.
        report.rows = oneRowOver(report.rows);
        const Layout layout = renamed(layouts[name], {name});
        EXPECT_NO_THROW(EXPECT_FALSE(photographLayout(layout, report).isEmpty()));
    }
    // Goes through the registry and not the list of trials, which is how a layout that nobody
    // wrote a trial for is noticed.
    for (const QString& name : layouts.names()) {
        const bool elsewhere = fromDocuments.contains(name, Qt::CaseInsensitive);
        EXPECT_TRUE(elsewhere || tried.contains(name.toLower()))
            << name.toStdString() << " has no trial over real rows";
    }
}

} // namespace
} // namespace nivar
