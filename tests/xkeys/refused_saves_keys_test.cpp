#include "xkeys/real_program.h"

#include "support/row_waits.h"

#include <QElapsedTimer>

#include <thread>

namespace nivar::xkeys {
namespace {

// The cashier saves a credit sale and goes on to the next customer at once. Another register lends to the associate
// while the save waits for the associate, so the instalment quoted in the payment dialog no longer stands and the save
// is refused; the payment dialog comes back, and the cashier leaves it with Esc. The keys typed for the next customer
// were given back to the refused sale: 003 went on it, F9 F9 paid it in cash and F5 saved it.
TEST_F(RealProgramTest, TheKeysTypedBehindASaveRefusedForAStaleQuoteSaveNothing) {
    program.openRegister();
    display.key("F5");
    program.settle();
    display.keys("1001 Enter", 8ms);
    program.settle();
    display.key("F6");
    program.settle();
    scan("7441000000001");

    Connection holder(company.source());
    auto holding = std::make_unique<Transaction>(holder);
    holder.run("select 1 from asmaestras where cidasociad = '1001' for update");
    display.keys("F8 Enter F6 7441000000003 Enter F9 F9 F5", 8ms);
    // The guard only ends a wait that would never end.
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(awaitAWaitFor(db, holder, [&] {
        return !program.running() || waited.elapsed() > XDisplay::defaultGuard().count();
    })) << "the save never waited for the associate";
    holder.run("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, ncuotapres, nmontoapro, nsaldocred, "
               "nprincapro, nfrecupago, nnumcuotas, ccoditaint, dfechaform) values ('CRED900001', '1001', '01', "
               "1000, 10000, 10000, 10000, 15, 10, '0001', current_date - 30)");
    holding->commit();
    holding.reset();

    EXPECT_TRUE(readBox(refusalTitle).id);
    display.key("Return");
    EXPECT_TRUE(readBox(paymentTitle).id) << "the payment dialog did not come back on the refused credit";
    display.key("Escape");
    display.awaitActive(registerTitle);
    program.settle();
    std::this_thread::sleep_for(1s);
    program.settle();
    EXPECT_EQ(display.active().title, registerTitle);
    EXPECT_EQ(display.countTitled(paymentTitle), 0) << "a key typed for the next customer opened the payment";
    EXPECT_EQ(invoicesSaved(), 0) << "a key typed for the next customer saved the refused sale";
    EXPECT_THAT(program.printed(), IsEmpty());
    EXPECT_EQ(value("select count(*) from fapagodocu").integer(), 0);

    // The credit quoted again on the loan as it now stands saves the sale as the cashier entered it: one line and
    // one credit, nothing of what was typed for the next customer.
    display.key("F8");
    acceptUntilPrinted(registerTitle);
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1"));
    EXPECT_THAT(rows("select d.cidasociad || '|' || p.ccodformpa from fadocument d join fapagodocu p using "
                     "(nconsdocum)"),
                ElementsAre("1001|99"));
}

/// The register at installation 0336, whose sales take their orders from Pedidos.
class RegisterAt0336 : public RealProgramTest {
protected:
    RegisterAt0336() : RealProgramTest("0336") {}
};

// An order number refused in Pedido, the invoice dropped with Esc, and the next customer served as a cashier does:
// the refused number stayed in Pedido, the next F6 read it again and refused it, and the next customer's scans and
// cash went into Pedido.
TEST_F(RegisterAt0336, TheInvoiceDroppedWithEscAfterARefusedOrderTakesTheNextCustomerInCliente) {
    program.openRegister();
    display.key("F5");
    program.settle();
    // From Cliente, past Nombre, to Pedido.
    display.keys("Tab Tab 999 Enter", 8ms);
    EXPECT_TRUE(answerBox(refusalTitle, registerTitle));
    display.key("Escape");
    program.settle();

    display.key("F5");
    program.settle();
    display.keys("1001 Enter", 8ms);
    std::this_thread::sleep_for(200ms);
    display.key("F6");
    std::this_thread::sleep_for(200ms);
    display.keys("7441000000001 Enter", 8ms);
    std::this_thread::sleep_for(200ms);
    display.keys("7441000000002 Enter", 8ms);
    program.settle();
    EXPECT_EQ(display.active().title, registerTitle) << "a box stands over the next customer's sale";
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1", "7441000000002 x 1"));
    EXPECT_THAT(rows("select cidasociad || '|' || cnumpedido from fadocument"), ElementsAre("1001|"));
}

/// The ticket authorisation, with invoice 5001 of supplier 0001 ("05") to authorise: one right of rice.
class TicketAuthorisationKeys : public RealProgramTest {
protected:
    void SetUp() override {
        // One transaction, so that the invoice and its day's rate are of the same day.
        Transaction scene(db);
        db.run("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) values ('002', current_date, "
               "500, 512.345) on conflict (ccodmoneda, dfechatipo) do update set ntipocamve = 512.345");
        db.run("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cstatdocum, dfechacrea, nmontotota, "
               "cnombrecli) values (5001, '000000000000101', '0001', 'N', current_date, 1025, 'ANA')");
        db.run("insert into fadetadocu (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad) values "
               "(5001, 1, '007441000000001', 'ARROZ', 1)");
        db.run("insert into fapagodocu (nconsdocum, ccodformpa, ccodigolin) values (5001, '05', '0001')");
        scene.commit();
        program.openByName("fafpautori", authorisationTitle);
    }

    const QString authorisationTitle = "Autorización de Boletos";
    /// The title of the refusal of an invoice's search without a supplier ("Debe seleccionar el proveedor."); that of
    /// a supplier that is not defined is the system's message.
    const QString errorTitle = "Error";
};

// A supplier refused, the change reverted (F4) and a new authorisation begun (F5): Proveedor kept the refused 9999,
// and the invoices' search (F2) read it again and refused it again.
TEST_F(TicketAuthorisationKeys,
       TheAuthorisationBegunAfterARefusedSupplierAndRevertirReadsNoSupplierAndIsSavedWithTheOneTyped) {
    display.keys("F5 9999 Tab", 8ms);
    EXPECT_TRUE(answerBox(refusalTitle, authorisationTitle));
    display.key("F4");
    program.settle();
    display.key("F5");
    program.settle();
    // F2 looks for the supplier's invoices: no supplier is chosen yet, and none refused before is read again.
    display.key("F2");
    EXPECT_TRUE(answerBox(errorTitle, authorisationTitle)) << "not refused for the missing supplier";
    display.keys("0001 Tab F2", 8ms);
    EXPECT_TRUE(readBox("Buscar facturas").id) << "the supplier typed was not taken";
    display.key("F10");
    display.awaitActive(authorisationTitle);
    program.settle();
    // One ticket, and the reservation, six fields back from the ticket's name.
    display.keys("ANA Tab Tab Tab SJO Tab 1 F6", 8ms);
    program.settle();
    display.keys("Shift_L+Tab Shift_L+Tab Shift_L+Tab Shift_L+Tab Shift_L+Tab Shift_L+Tab R-77 F5", 8ms);
    program.settle();
    EXPECT_TRUE(XDisplay::waitFor([&] { return value("select count(*) from faencautor").integer() > 0; }))
        << "nothing saved; in front: " << display.active().title.toStdString();
    EXPECT_THAT(rows("select ccodprovee || '|' || nconsdocum || '|' || creservaci || '|' || ntiquetes from faencautor"),
                ElementsAre("0001|5001|R-77|1"));
}

} // namespace
} // namespace nivar::xkeys
