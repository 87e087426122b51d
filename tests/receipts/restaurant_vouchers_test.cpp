/*
 * Prints the restaurant's vouchers and a supplier's dispatch order, mostly as raw printer jobs,
 * and compares them with stored expectations or searches them for single passages. The first
 * fixture lets writeRestaurantBill create the bill, then overwrites its date and amounts so that
 * the output is repeatable; close() moves a bill to the closings' tables, and job() masks the
 * times of day. The second fixture inserts invoices directly. Jobs and reports collect in output,
 * so loops clear the jobs before the next voucher. Bill state, installation and session values
 * carry over from one step of a test to the next, which makes the order of steps matter.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"
#include "receipts/texts.h"
#include "restaurant/bill_builder.h"

namespace nivar {
namespace {

/// Bills of the restaurant's register as its sale writes them: a plate and two waters for associate 1010, part in
/// cash with change and part on the associate's loan.
class RestaurantVoucher : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        givenScript("schema/sample/restaurant_bills.sql");
        session.devices->layouts.add(receiptLayouts());
        session.vpbc_nomusuario = "Marta Solís";
        // One day after the bill's own date, so a voucher that prints the day of the reprint can
        // be told from one that prints the day of the sale.
        session.vpbdfechahoy = QDateTime(QDate(2026, 12, 29), QTime(12, 30));
        session.settings.set("receipts/restaurant_name", "SODA EL COMEDOR");
        session.settings.set("receipts/association_short_name", "ASOVALLE");
        given("update gecompania set cnombrecom = 'Asociación Solidarista de Empleados del Valle', cdireccion = "
              "'Avenida 2, San José'");
        // The cash payment fixes 2000 as applied; the loan payment has no amount, so write() gives
        // it the rest of what is due.
        bill = write({{.ccodformpa = "01", .nmontoreci = 5000, .nmontoapli = 2000},
                      {.ccodformpa = "99", .cdocumento = "REST000001"}});
        // What the sale stores besides: the subsidy, the savings before the sale, the change, the observations.
        given("update fafactsoda set dfechacrea = '2026-12-28 12:30:45', ndescuento = 250, nmontoahor = 5000,"
              " nmontovuel = 3000, cobservaci = 'Sin cebolla' where nconsfactu = :bill",
              {{"bill", bill}});
    }

    /// A lunch paid as given; the payment without an amount takes what the others leave.
    qint64 write(std::vector<BillPayment> payments) {
        // Each call writes another bill with the same plate and two waters, so bills made here
        // differ in their payments alone.
        RestaurantBill lunch{.ccodigocaj = "0090",
                             .ccodbodega = "0002",
                             .cidasociad = "1010",
                             .cnombrecli = "ASOCIADO 1010",
                             .ctipoclien = "1",
                             .nidmenu = 1,
                             .items = {{"PL01", 1}, {"AGUA", 2}}};
        // The amount due is asked for before the payments are attached, since the open payment is
        // worked out from it.
        const Decimal due = restaurantBillDue(session, lunch);
        Decimal paid;
        for (const BillPayment& payment : payments)
            paid += payment.nmontoapli;
        // The open payment receives exactly what it applies, so it adds no change; a sole open
        // payment takes the whole bill. paid does not grow in this loop, so pass at most one
        // payment without an amount, or each would take the full remainder.
        for (BillPayment& payment : payments)
            if (payment.nmontoapli.isZero())
                payment.nmontoapli = payment.nmontoreci = due - paid;
        lunch.payments = payments;
        return writeRestaurantBill(session, lunch).nconsfactu;
    }

    // Register and warehouse are those that write() puts on the lunch; void, reprint and historic
    // fields stay at their defaults until a test sets them.
    ReceiptCall call(qint64 nconsfactu) const {
        return {
            .plcc_ccaja = "0090", .plcc_nconsdocum = nconsfactu, .plcc_ccodigocaj = "0090", .plcc_ccodbodega = "0002"};
    }

    /// The bill moved to the closings' tables by closing 9.
    void close(qint64 nconsfactu) {
        // 'select 9, *' relies on the history table having the live table's columns in the same
        // order behind a leading closing number. A column added to one of them has to be added to
        // the other.
        for (const auto& [live, history] :
             {std::pair{"fafactsoda", "fahfacsoda"}, std::pair{"fapagosoda", "fahpagsoda"}}) {
            given(QString("insert into %1 select 9, * from %2 where nconsfactu = :bill").arg(history, live),
                  {{"bill", nconsfactu}});
        }
        // The lines need their columns named, because the tax is mntoimpues in the history table
        // and nmtoimpues in the live one.
        given("insert into fahdetsoda (nconscierr, nconsfactu, norden, cidventa, cdeproduct, ctipoprodu, creferenci,"
              " ncantidad, npreciouni, npreciotot, ncostounit, ncostotota, mntoimpues, nmtosubven) select 9,"
              " nconsfactu, norden, cidventa, cdeproduct, ctipoprodu, creferenci, ncantidad, npreciouni, npreciotot,"
              " ncostounit, ncostotota, nmtoimpues, nmtosubven from fadetasoda where nconsfactu = :bill",
              {{"bill", nconsfactu}});
        // Deletion comes after all three copies, which read from these tables; the header goes
        // last, after the payments and lines that carry its number.
        for (const char* table : {"fapagosoda", "fadetasoda", "fafactsoda"})
            given(QString("delete from %1 where nconsfactu = :bill").arg(table), {{"bill", nconsfactu}});
    }

    /// The job, with the time of day that the workstation or the server gives spelled <hora>.
    QByteArray job() {
        // The first two alternatives match the sale's date, 28/12/2026, so a time printed behind
        // another date stays in the comparison unless 'Hora  :' introduces it. The lookahead
        // accepts a bare date just when a time and 'Tel' follow. The AM or PM mark is swallowed
        // with the time: 'Fecha: 28/12/2026 12:30:45 PM' becomes 'Fecha: 28/12/2026 <hora>'.
        static const QRegularExpression time("(Fecha: 28/12/2026|28/12/2026(?= \\d\\d:\\d\\d:\\d\\d Tel)|Hora  :) +"
                                             "\\d\\d:\\d\\d:\\d\\d( [AP]M)?");
        // Latin-1 maps each byte to one character and back, so printer control bytes survive the
        // replacement unchanged.
        return QString::fromLatin1(printed()).replace(time, "\\1 <hora>").toLatin1();
    }

    // Number that the sale gave to the bill written in SetUp; it keys the updates and calls that
    // concern that bill.
    qint64 bill = 0;
};

TEST_F(RestaurantVoucher, EveryVoucherPrintsTheBillWhole) {
    for (const char* routine :
         {"COMPROSODA", "COMPROSODA3", "COMPROSODA2", "SODAPEKMUR", "COMPRORILPOND", "COMPROSODAHASKERL",
          "COMPROSODADROVINT", "SODAKURVEN", "COMPSODAWUK", "COMPFRUDELNUE", "COMPROSODAGULMIDE", "COMPROSODAFINTRO",
          "COMPROTROVIMELCA", "COMPROSODAKLANDORV", "SODAFINTRO", "SODAFINTRO1"}) {
        output.jobs.clear();
        // The messages to the user are streamed on failure, since the return value alone does not
        // say why a voucher was refused.
        EXPECT_TRUE(runReceipt(session, routine, call(bill))) << routine << user.told().join("\n").toStdString();
        EXPECT_TRUE(printsAsExpected(job(), QString("soda_") + routine)) << routine;
    }
}

TEST_F(RestaurantVoucher, AVoidsVoucherCarriesTheBannerAndAClosedBillPrintsFromHistory) {
    ReceiptCall voided = call(bill);
    voided.tlanula = 1;
    EXPECT_TRUE(runReceipt(session, "COMPROSODA", voided));
    EXPECT_EQ(QString::fromLatin1(printed()).count("*** F A C T U R A   A N U L A D A ***"), 2);

    // From here the bill exists in the closings' tables alone, so the unchanged call, which does
    // not ask for historic mode, must stop finding it.
    close(bill);
    output.jobs.clear();
    EXPECT_FALSE(runReceipt(session, "COMPROSODA", voided));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
    // The void's call of a closed bill names its closing; the reprint prints the day it was reprinted.
    voided.plcc_canufachis = true;
    // The number has to equal the 9 that close() writes; the last call below shows that 8 finds
    // nothing although historic mode stays on.
    voided.plcc_nconscierr = "9";
    voided.tbreimpresion = true;
    for (const char* routine : {"COMPROSODA", "COMPROSODA3", "COMPRORILPOND", "COMPROSODAGULMIDE", "COMPROSODAFINTRO",
                                "COMPROTROVIMELCA", "COMPROSODAKLANDORV"}) {
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, voided)) << routine;
        EXPECT_TRUE(printsAsExpected(job(), QString("soda_") + routine + "_closed_reprint")) << routine;
    }
    // Another closing's bill is not this one.
    voided.plcc_nconscierr = "8";
    EXPECT_FALSE(runReceipt(session, "COMPROSODA", voided));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
}

TEST_F(RestaurantVoucher, TheVoidedMarkIsTheCallersExceptWhereTheRoutineSaysOtherwise) {
    struct Case {
        const char* routine;
        int tlanula;
        const char* state;
        int banners;
    };
    // SODAKURVEN and COMPSODAWUK print the banner for the caller's tlanula even when the stored
    // state is N. SODAFINTRO goes by the stored state instead: tlanula 1 with N prints none,
    // tlanula 0 with A prints one. COMPROSODADROVINT prints none although both say voided.
    const std::vector<Case> cases{
        {"SODAKURVEN", 0, "N", 0},        {"SODAKURVEN", 1, "N", 1}, {"COMPROSODADROVINT", 1, "A", 0},
        {"SODAFINTRO", 1, "N", 0},        {"SODAFINTRO", 0, "A", 1}, {"COMPSODAWUK", 1, "N", 2},
        {"COMPROSODAGULMIDE", 0, "A", 0},
    };
    for (const Case& scene : cases) {
        given("update fafactsoda set cestado = :state", {{"state", scene.state}});
        output.jobs.clear();
        ReceiptCall marked = call(bill);
        marked.tlanula = scene.tlanula;
        EXPECT_TRUE(runReceipt(session, scene.routine, marked)) << scene.routine;
        const QString text = QString::fromLatin1(printed());
        // The banner has a spaced and a compact spelling. Neither contains the other, so adding
        // the two counts never counts one banner twice.
        EXPECT_EQ(text.count("*** F A C T U R A   A N U L A D A ***") + text.count("***FACTURA ANULADA***"),
                  scene.banners)
            << scene.routine << " " << scene.tlanula << " " << scene.state;
    }
}

TEST_F(RestaurantVoucher, ABillOnCreditIsSignedForWithTheClientsIdWhereTheInstallationAsks) {
    // The single payment has no amount, so the loan covers the whole bill and is also its first
    // payment.
    const qint64 credit = write({{.ccodformpa = "99", .cdocumento = "REST000001"}});
    struct Case {
        const char* routine;
        const char* installation;
        bool signature;
        bool id;
    };
    // The signature depends on the routine and the id on routine and installation together: at
    // 0419 COMPROSODA prints both, while COMPROSODA3 and COMPROSODAGULMIDE print the signature
    // without the id. COMPRORILPOND asks for neither at 0001.
    const std::vector<Case> cases{
        {"COMPROSODA", "0001", true, false},        {"COMPROSODA", "0419", true, true},
        {"COMPROSODA3", "0419", true, false},       {"COMPROSODAKLANDORV", "0443", true, false},
        {"COMPROSODAKLANDORV", "0419", true, true}, {"COMPRORILPOND", "0001", false, false},
        {"COMPROSODAGULMIDE", "0419", true, false},
    };
    for (const Case& scene : cases) {
        atInstallation(scene.installation);
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, scene.routine, call(credit))) << scene.routine;
        const QString text = QString::fromLatin1(printed());
        // The line breaks belong to the expectation: the name on its own line, one empty line,
        // then the line to sign on.
        EXPECT_EQ(text.contains("\r\nNombre: ASOCIADO 1010\r\n\r\nFirma: __________________________\r\n"),
                  scene.signature)
            << scene.routine << " " << scene.installation;
        EXPECT_EQ(text.contains("ID Cliente: 1010"), scene.id) << scene.routine << " " << scene.installation;
    }
    // A first payment in cash is signed for by nobody.
    output.jobs.clear();
    // The installation is still 0419 from the last row, where COMPROSODA does ask for a signature
    // on the credit bill. The difference here comes from the bill, whose cash payment precedes the
    // loan.
    EXPECT_TRUE(runReceipt(session, "COMPROSODA", call(bill)));
    EXPECT_FALSE(QString::fromLatin1(printed()).contains("Firma:"));
}

TEST_F(RestaurantVoucher, ARegisterCommandThatDoesNotParseStopsTheVoucher) {
    // Date() is neither a CHR() code nor a quoted text. One such term rejects the whole command,
    // and the voucher must fail before a job is sent.
    given("update facajas set ccortarpap = 'CHR(27) + Date()' where ccodigocaj = '0090'");
    EXPECT_FALSE(runReceipt(session, "COMPROSODA", call(bill)));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("El comando de impresora no es válido: CHR(27) + Date()")));
    EXPECT_THAT(output.jobs, IsEmpty());
    // CHR(29) + "V" + CHR(1) gives the bytes 1D 56 01. The second command is written in lower case
    // and without spaces, so the parser has to accept both styles.
    given("update facajas set ccortarpap = 'CHR(29) + \"V\" + CHR(1)', cabrircaja = 'chr(27)+\"p\"+chr(0)'"
          " where ccodigocaj = '0090'");
    EXPECT_TRUE(runReceipt(session, "COMPROSODA", call(bill)));
    // The expected text stops before the final chr(0) of the second command, because a C string
    // ends at a zero byte and could not carry it.
    EXPECT_TRUE(printed().contains("\r\n\x1dV\x01\r\n\x1bp"));
}

TEST_F(RestaurantVoucher, ASavingsPrepaymentShowsTheBalanceThatTheSaleStored) {
    const qint64 prepaid = write({{.ccodformpa = "01", .nmontoreci = 5000, .nmontoapli = 2000},
                                  {.ccodformpa = "98", .cdocumento = "0004", .ccodigolin = "0002001"}});
    // The form of payment is inserted just when absent, so the test does not depend on whether the
    // sample data already has it.
    given("insert into faformapag (ccodformpa, cdetacorto, cdetformpa) select '96', 'Prepago', 'Prepago con ahorro'"
          " where not exists (select 1 from faformapag where ccodformpa = '96')");
    // The sale is written with form 98 and turned into 96 afterwards; the amount worked out by
    // write() stays as it was and is read back below.
    given("update fapagosoda set ccodformpa = '96' where ccodformpa = '98' and nconsfactu = :bill",
          {{"bill", prepaid}});
    given("update fafactsoda set dfechacrea = '2026-12-28 12:30:45' where nconsfactu = :bill", {{"bill", prepaid}});
    // Selects the deduction whose balance the voucher shows; the query for today's balance below
    // has to use the same code.
    given("update faparasoda set ccoddeducc = '0002'");
    const Decimal paid =
        value("select nmontoreci from fapagosoda where ccodformpa = '96' and nconsfactu = :bill", {{"bill", prepaid}})
            .number();
    // The balance as it stands now, which the expectation treats as already reduced by the
    // prepayment.
    const Decimal today =
        value("select nmtoprinci from dededucaso where cidasociad = '1010' and ccoddeducc = '0002'").number();
    // Without the stored balance the day's balance stands for it; with it, the stored one, also on a reprint.
    for (const Decimal stored : {Decimal(), Decimal(9000)}) {
        given("update fafactsoda set nmontoahor = :stored where nconsfactu = :bill",
              {{"stored", stored}, {"bill", prepaid}});
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "COMPROSODAFINTRO", call(prepaid)));
        const QString text = QString::fromLatin1(printed());
        // With nothing stored, the previous balance is today's plus the amount paid, so the
        // current balance printed is today's. With 9000 stored, the lines show 9000 and 9000 less
        // the payment, whatever today's balance is.
        const Decimal before = stored > Decimal() ? stored : today + paid;
        EXPECT_TRUE(text.contains(receipt::padded("Saldo anterior del Ahorro", 26) + receipt::amount15(before)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(receipt::padded("Saldo actual del Ahorro", 26) + receipt::amount15(before - paid)))
            << text.toStdString();
    }
    output.jobs.clear();
    // The stored balance is still 9000 from the loop's second pass, and the expected voucher is
    // compared in that state.
    EXPECT_TRUE(runReceipt(session, "SODAFINTRO", call(prepaid)));
    EXPECT_TRUE(printsAsExpected(job(), "soda_SODAFINTRO_prepaid"));
}

TEST_F(RestaurantVoucher, TheSubsidyLeftIsNeverPrintedFromAFailedRead) {
    given("insert into fasubasoci (cidasociad, ccodsubven, nmtosubven) values ('1010', '01', 3000)");
    // The bill is moved to the session's present time; the balance expected below is the 3000
    // granted less the 250 stored on this bill, 2,750.00.
    given("update fafactsoda set dfechacrea = :now", {{"now", session.clock()}});
    EXPECT_TRUE(runReceipt(session, "COMPROTROVIMELCA", call(bill)));
    EXPECT_TRUE(QString::fromLatin1(printed()).contains("        Saldo subsidio:       2,750.00"));
    // Dropping the function makes the read of the subsidy fail. The voucher must then be refused
    // as a whole instead of printing a wrong or empty balance.
    given("drop function usp_carga_subsidio");
    // Needed for the last expectation: the voucher printed above would otherwise still be in the
    // list and hide whether the failed call sent one.
    output.jobs.clear();
    EXPECT_FALSE(runReceipt(session, "COMPROTROVIMELCA", call(bill)));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("estructura"), Mentions("usp_carga_subsidio")));
    EXPECT_THAT(output.jobs, IsEmpty());
}

TEST_F(RestaurantVoucher, AnElectronicBillPrintsItsKeyAsEachInstallationDoes) {
    session.values().vpbc_cutilfactuelec = true;
    session.values().vpbc_impresora = "Recibos";
    given("update faparametr set cconecthac = 'S', cconedorne = 'N'");
    // ccontigenc 'N' makes this an ordinary electronic bill; the table further down switches it to
    // 'S'.
    given("update fafactsoda set cclavenume = '50628122600310100000100001040000000771234567890123',"
          " ccontigenc = 'N', ctiquefact = '04'");
    for (const char* installation : {"0001", "0044", "0200"}) {
        atInstallation(installation);
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "COMPROSODA", call(bill))) << installation;
        EXPECT_TRUE(printsAsExpected(job(), QString("soda_COMPROSODA_electronic_") + installation)) << installation;
    }
    // The installation that prints on the program's receipt printer prints nothing without one, and asks nothing.
    session.values().vpbc_impresora.clear();
    output.jobs.clear();
    output.printerQuestions = 0;
    // The loop leaves installation 0200 in force, so that is the one tried without a printer name.
    // The call still reports success, with no job and no question.
    EXPECT_TRUE(runReceipt(session, "COMPROSODA", call(bill)));
    EXPECT_THAT(output.jobs, IsEmpty());
    EXPECT_EQ(output.printerQuestions, 0);

    struct Case {
        const char* routine;
        const char* contingency;
        const char* endorsed;
        bool replaced;
        const char* prints;
        const char* omits;
    };
    // The second and last rows have the same flags, yet COMPROSODA prints the endorsement while
    // SODAFINTRO stays provisional. The third row's omitted text is the beginning of the bill's
    // own key, so it proves that the key was replaced and not printed beside the new one.
    const std::vector<Case> cases{
        // In contingency a bill is provisional, unless the parameters endorse every bill.
        {"COMPROSODA", "S", "N", false, "(*)Comprobante provisional Sin Internet", "Factura electrónica No:"},
        {"COMPROSODA", "S", "S", false, "DGT-R-48-2016 DEL 07 DE OCTUBRE 2016", "Comprobante provisional"},
        // These count a bill in contingency as electronic, and the void's key replaces the bill's.
        {"COMPROTROVIMELCA", "S", "N", true, "REPLACED-KEY", "5062812260031010"},
        {"COMPROTROVIMELCA", "S", "N", false, "(*)Comprobante provisional Sin Internet", "Factura electrónica No:"},
        {"SODAFINTRO", "S", "S", false, "(*)Comprobante provisional Sin Internet", "DGT-R-48-2016"},
    };
    // Leaves 0200, which prints nothing while the printer name is empty, so that the cases below
    // produce jobs to search.
    atInstallation("0001");
    for (const Case& scene : cases) {
        given("update fafactsoda set ccontigenc = :contingency", {{"contingency", scene.contingency}});
        given("update faparametr set cconedorne = :endorsed", {{"endorsed", scene.endorsed}});
        ReceiptCall electronic = call(bill);
        // The record marked 'N' comes first on purpose of the check: the key must be taken from
        // the one marked 'S', not simply from the first.
        if (scene.replaced)
            electronic.cur_anulaFac = {{.canula = "N", .cclavenum = "OTHER"},
                                       {.canula = "S", .cclavenum = "REPLACED-KEY"}};
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, scene.routine, electronic)) << scene.routine;
        const QString text = QString::fromLatin1(printed());
        EXPECT_TRUE(text.contains(scene.prints)) << scene.routine << " " << scene.contingency << "\n"
                                                 << text.toStdString();
        EXPECT_FALSE(text.contains(scene.omits)) << scene.routine << " " << scene.contingency;
    }
}

// A page keeps every character of the client's name, which only a raw job prints as the printer's look-alikes.
TEST_F(RestaurantVoucher, TheLayoutsOfTheirOwnPrintTheBill) {
    // The euro sign, ũ and Œ do not exist in Latin-1, so a name that had passed through a raw
    // job's encoding would no longer compare equal at the end.
    given("update fafactsoda set cnombrecli = 'ANA €ũŒ' where nconsfactu = :bill", {{"bill", bill}});
    // The stored report name selects the layout without its .FRX extension; comparing in upper
    // case keeps the spelling of the layout's name out of the check.
    given("update faencimpre set creporte = 'COMSODREMO.FRX' where cconsforma = '0004'");
    atInstallation("0013");
    session.values().vpbc_impresora = "Recibos";
    EXPECT_TRUE(runReceipt(session, "COMPROSODA", call(bill)));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports.back().layout.toUpper(), "COMSODREMO");
    // Cash received 5000 and applied 2000; the loan payment received what it applied and adds
    // nothing.
    EXPECT_EQ(output.reports.back().values().number("vlcn_vuelto"), 3000_d);
    photograph(output.reports.back().document);

    session.values().vpbc_cutilfactuelec = true;
    // The session's printer name is emptied, yet this report still has to go to Recibos, so the
    // routine cannot depend on that value alone.
    session.values().vpbc_impresora.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROSODAHASKERL", call(bill)));
    ASSERT_EQ(output.reports.size(), 2u);
    EXPECT_EQ(output.reports.back().layout, "sodaumbrek");
    EXPECT_EQ(output.reports.back().destination, "Recibos");
    photograph(output.reports.back().document);

    given("update faencimpre set creporte = 'SODAREMOT6.FRX' where cconsforma = '0004'");
    EXPECT_TRUE(runReceipt(session, "COMPRORILPOND", call(bill))) << user.told().join("\n").toStdString();
    // Reports are not cleared in this test: the sizes 1, 2 and 3 show that each call added one
    // page, and the loop at the end needs all of them.
    ASSERT_EQ(output.reports.size(), 3u);
    EXPECT_EQ(output.reports.back().layout.toUpper(), "SODAREMOT6");
    EXPECT_THAT(output.jobs, IsEmpty());
    for (const CapturedOutput::Printed& page : output.reports) {
        // Not every layout has to carry the client as a value, so pages without it are passed
        // over.
        if (page.values().has("vlcc_cliente")) {
            EXPECT_EQ(page.values().text("vlcc_cliente"), "Cliente: ANA €ũŒ") << page.layout.toStdString();
        }
    }
}

/// Invoice 9101 of associate 1010: goods that its supplier delivers.
class DispatchOrder : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.vpbc_nomusuario = "Marta Solís";
        given("update gecompania set cnombrecom = 'Asociación Solidarista del Valle'");
        given("insert into cpprovedor (ccodprovee, ccompania) values ('0101', 'Muebles del Sur'),"
              " ('0102', 'Electro Hogar')");
        // Creates K001 to K030 at 1001 to 1030 each; the first belongs to supplier 0101 and the
        // others to 0102, so an order can mix suppliers.
        given("insert into inproducto (cnumproduc, cnomproduc, ccodprovee, npreciouni) select 'K' || lpad(n::text, 3,"
              " '0'), 'Artículo ' || n, case when n = 1 then '0101' else '0102' end, 1000 + n from"
              " generate_series(1, 30) n");
        // Both invoices carry the same document number, on registers 0002 and 0001. Goods looked
        // up by that number alone would mix them.
        given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cnombrecli, cidasociad, ccodmoneda,"
              " nmontotota, dfechacrea) values (9101, '000000000000200', '0002', 'Asociado 1010', '1010', '001',"
              " 12500.50, '2026-12-28 10:00:00'), (9102, '000000000000200', '0001', 'Luis Campos', '1010', '001',"
              " 10, '2026-12-28 10:00:00')");
        // The Abanico belongs to 9102 and must not show up on the order for 9101. The quantity of
        // 2.5 covers goods that are not sold in whole units.
        given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, norden, cnumproduc, cdescprodu,"
              " ncantidad) values (9101, '000000000000200', '0002', 1, 'K001', 'Armario', 1),"
              " (9101, '000000000000200', '0002', 2, 'K002', 'Cocina', 2.5), (9101, '000000000000200', '0002', 3,"
              " 'K003', 'Lavadora', 1), (9102, '000000000000200', '0001', 1, 'K004', 'Abanico', 1)");
    }
};

TEST_F(DispatchOrder, TheOrderListsTheInvoicesOwnGoods) {
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEKORBEL", callFor(9101)));
    EXPECT_TRUE(printsAsExpected(printed(), "dispatch_order"));
    output.jobs.clear();
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEKORBEL", callFor(9999)));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
    EXPECT_THAT(output.jobs, IsEmpty());
}

TEST_F(DispatchOrder, ThirtyGoodsPrintOnThreePagesOfThirteen) {
    // Adds orders 4 to 30 with products K004 to K030, named Zapato 01 to Zapato 27. With the three
    // from SetUp that makes 30 goods, or pages of 13, 13 and 4.
    given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, norden, cnumproduc, cdescprodu, ncantidad)"
          " select 9101, '000000000000200', '0002', 3 + n, 'K' || lpad((3 + n)::text, 3, '0'), 'Zapato ' ||"
          " lpad(n::text, 2, '0'), 1 from generate_series(1, 27) n");
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEKORBEL", callFor(9101)));
    const QByteArray job = printed();
    // The literal is split because C is a hexadecimal digit: written together, \x1bC would be read
    // as one escape. The last byte, 0x20, is 32, the page length in lines.
    EXPECT_TRUE(job.startsWith("\x1b"
                               "C"
                               "\x20"))
        << job.left(3).toHex().toStdString();
    const QString text = QString::fromLatin1(job);
    // The heading is repeated on each page, so its count is the number of pages, while 'Costo:'
    // appears once per good.
    EXPECT_EQ(text.count("Orden de Compra 000000000000200"), 3);
    EXPECT_EQ(text.count("Costo:"), 30);
    // Names are stored as 'Zapato' and printed in capitals; the search respects case. Finding the
    // last good once shows that the final page is neither cut short nor repeated.
    EXPECT_EQ(text.count("ZAPATO 27"), 1);
    // Each page is 32 lines and its filler; the last holds four goods and eleven empty lines less four.
    EXPECT_TRUE(text.contains("Hecho por: MARTA SOLÍS" + QString("\r\n").repeated(10)));
    // endsWith leaves no room for any command after the last page's line ends, which is why
    // ccortar was set to 'N' before printing.
    EXPECT_TRUE(text.endsWith("Hecho por: MARTA SOLÍS" + QString("\r\n").repeated(10)));
}

} // namespace
} // namespace nivar
