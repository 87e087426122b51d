#include "forms/grid.h"
#include "purchasing/commissions.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

/// The sample's cashier has earned six commissions on invoices 101 to 106: 101 to 104 pending, 105 and 106 paid,
/// each paid by the client five days ago at 23:59:30.
class Commissions : public FormScenario {
protected:
    Commissions() { workspace.add(purchasingForms()); }

    std::vector<qint64> ids(const QString& condition) {
        std::vector<qint64> found;
        for (const QString& id : rows("select nidcomisio from cppagocomi where " + condition + " order by 1"))
            found.push_back(id.toLongLong());
        return found;
    }
};

TEST_F(Commissions, TheFiltersListTheLinesOfTheirSupplierSellerInvoicesAndWholeDays) {
    struct Case {
        CommissionFilter filter;
        int lines;
    };
    const QDate paid = session.workDate().addDays(-5);
    const std::vector<Case> cases{
        {{}, 4},
        {{.supplier = "0001"}, 2},
        {{.seller = "ADMIN"}, 0},
        {{.invoices = std::pair{QString("000000000000102"), QString("000000000000103")}}, 2},
        // The last day of the range holds a payment in its last minute.
        {{.paid = std::pair{paid, paid}}, 4},
        {{.paid = std::pair{paid.addDays(-3), paid.addDays(-1)}}, 0},
        {{.state = "A"}, 2},
    };
    for (const Case& test : cases)
        EXPECT_EQ(commissionLines(session, test.filter).size(), test.lines);
    EXPECT_EQ(
        refusalOf([&] {
            commissionLines(session, {.invoices = std::pair{QString("000000000000009"), QString("000000000000001")}});
        }),
        "El rango de facturas es incorrecto.");
    EXPECT_EQ(refusalOf([&] {
                  commissionLines(session, {.paid = std::pair{paid, paid.addDays(-1)}});
              }),
              "El rango de fechas es incorrecto.");
}

TEST_F(Commissions, TickedLinesChangeStateAllTogetherOrNotAtAll) {
    changeCommissionStates(session, ids("cestadocom = 'P' and cnumdocume <= '000000000000102'"), "P", "A");
    EXPECT_EQ(value("select count(*) from cppagocomi where cestadocom = 'A'"), 4);
    // Listed as pending, one of them was paid meanwhile: it is named, and nothing is written.
    const std::vector<qint64> listed = ids("cnumdocume in ('000000000000102', '000000000000103')");
    EXPECT_EQ(refusalOf([&] { changeCommissionStates(session, listed, "P", "A"); }),
              "Las siguientes comisiones cambiaron de estado:\nFactura 102, producto 007441000000002");
    EXPECT_EQ(value("select cestadocom from cppagocomi where cnumdocume = '000000000000103'"), "P");
}

TEST_F(Commissions, OfTwoWorkstationsChangingTheSameLinesTheSecondIsRefused) {
    const std::vector<qint64> pending = ids("cestadocom = 'P'");
    const int changed = race(2, [&](Workstation& at, int) { changeCommissionStates(at.session, pending, "P", "A"); });
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(value("select count(*) from cppagocomi where cestadocom = 'A'"), 6);
}

TEST_F(Commissions, TheStateChangeSweepsItsFailures) {
    const std::vector<qint64> pending = ids("cestadocom = 'P'");
    sweepFailures([&] { changeCommissionStates(session, pending, "P", "A"); });
    EXPECT_EQ(value("select count(*) from cppagocomi where cestadocom = 'A'"), 6);
}

TEST_F(Commissions, TheFormMarksListsAndChangesByKeys) {
    // The form is not one of the suite's: the menu's right, which opened it, is its right.
    bool menuGrants = true;
    session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
    Form& form = open("cpfppagoco");
    photograph(form);
    click("chkmarcar");
    user.willAnswer(Answer::Yes);
    click("Comando1");
    EXPECT_EQ(value("select count(*) from cppagocomi where cestadocom = 'A'"), 6);
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Datos actualizados satisfactoriamente.")));
    // Listing the paid ones and sending two back.
    form["opestado"].set("A");
    click("cmdimprime");
    form["chkfactura"].set("S");
    form["factura1"].set("000000000000105");
    form["factura2"].set("000000000000106");
    click("cmdimprime");
    // A reload leaves every line unticked, whatever "Marcar" shows.
    click("chkmarcar");
    click("chkmarcar");
    user.willAnswer(Answer::Yes);
    click("Comando1");
    EXPECT_EQ(value("select count(*) from cppagocomi where cestadocom = 'P'"), 2);

    // The right taken while the form stands open: the change reads it again and writes nothing.
    form["opestado"].set("P");
    click("cmdimprime");
    form.control<Grid>("grdcomisiones").setCell(0, "seleccion", 1);
    menuGrants = false;
    const Table before = businessDigest(db);
    user.told();
    user.willAnswer(Answer::Yes);
    click("Comando1");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No posee derechos para usar esta opción.")));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
}

TEST_F(Commissions, TwoSchemesOfOneSellerAreKeptApart) {
    Form& form = open("cpfpcomisi");
    photograph(form);
    // The sample's cashier has schemes for suppliers 0001 and 0002; a third one for 0003. A new scheme starts at the
    // supplier.
    type("{Ins}");
    EXPECT_EQ(form["cnombreusu"].text(), "") << "a new scheme shows no seller's name until one is typed";
    type("0003{Enter}7{Enter}10");
    form["ccodigousu"].set("CAJERA");
    type("{F2}");
    EXPECT_THAT(rows("select ccodprovee, ncomision1, ndiasatra1 from cpcomision where ccodigousu = 'CAJERA' "
                     "order by ccodprovee"),
                ElementsAre("0001|5|0", "0002|4|0", "0003|7|10"));
    // Paging steps through every pair.
    type("{Home}");
    EXPECT_EQ(form["ccodprovee"].text(), "0001");
    type("{Right}");
    EXPECT_EQ(form["ccodprovee"].text(), "0002");
    // Moving a scheme onto another pair of the seller is refused; its own row is changed alone.
    type("{F4}0003{F2}");
    EXPECT_THAT(user.told(), Contains(Mentions("Registro ya existe en la base de datos.")));
    type("{Esc}");
    type("{Ins}0001");
    form["ccodigousu"].set("CAJERA");
    type("{F2}");
    EXPECT_THAT(user.told(), Contains(Mentions("Registro ya existe en la base de datos.")));
    type("{Esc}");
    type("{Ins}0001");
    form["ccodigousu"].set("NADIE");
    type("{F2}");
    EXPECT_THAT(user.told(), Contains(Mentions("El vendedor es incorrecto")));
    EXPECT_EQ(value("select count(*) from cpcomision"), 3);
}

} // namespace
} // namespace nivar
