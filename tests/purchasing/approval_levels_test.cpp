#include "forms/grid.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class ApprovalLevels : public FormScenario {
protected:
    ApprovalLevels() { workspace.add(purchasingForms()); }

    MaintenanceForm& levels() { return dynamic_cast<MaintenanceForm&>(open("cpfpaprsol")); }

    /// Each listed user as "code|covered|modifies".
    QStringList listed(Form& form) {
        QStringList shown;
        for (const Row& row : form.control<Grid>("grdUsuarios").rows())
            shown += row.text("code") + "|" + row.text("seleccion") + "|" + row.text("cmodifica");
        return shown;
    }

    void tick(Form& form, const QString& code, const QString& column, bool ticked) {
        Grid& grid = form.control<Grid>("grdUsuarios");
        for (qsizetype row = 0; row < grid.rows().size(); ++row) {
            if (grid.rows()[row].text("code") == code)
                grid.setCell(row, column, yesNo(ticked));
        }
    }

    QStringList stored(const QString& approver) {
        return rows("select ccodigous1 || '|' || cmodiorden from cpaprosoli where ccodigousu = :a order by 1",
                    {{"a", approver}});
    }
};

TEST_F(ApprovalLevels, AnApproverIsShownWithTheActivePeopleHeMayCover) {
    given("insert into geadminusu (ccodigousu, cnomusuari, cstatususu, cesungrupo) values ('COMPRAS', 'Compras', 'A', "
          "'S')");
    MaintenanceForm& form = levels();
    photograph(form);
    EXPECT_EQ(form["ccodigousu"].text(), "ADMIN");
    EXPECT_EQ(form["cnomusuari"].text(), "Marta Solís Vega");
    // Neither the approver, nor the inactive user, nor the group; by name.
    EXPECT_THAT(listed(form), ElementsAre("BODEGA|S|S", "CAJERA|S|N"));
}

TEST_F(ApprovalLevels, ANewApproverKeepsOnlyTheTicksOfHisCoveredUsers) {
    MaintenanceForm& form = levels();
    type("{Ins}ANTIGUO{Enter}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No está definido el usuario seleccionado")));
    EXPECT_EQ(form["ccodigousu"].text(), "");
    EXPECT_THAT(listed(form), IsEmpty());
    type("CAJERA{Enter}-5{Enter}");
    EXPECT_EQ(form["cnomusuari"].text(), "Lucía Brenes Mora");
    EXPECT_EQ(form["nmontomaxi"].number(), 0);
    EXPECT_THAT(listed(form), ElementsAre("BODEGA|N|N", "ADMIN|N|N"));
    // The modify mark goes to covered users only, and a modify tick without "Sel" is not stored.
    tick(form, "ADMIN", "seleccion", true);
    click("cmdMarcarMod");
    EXPECT_THAT(listed(form), ElementsAre("BODEGA|N|N", "ADMIN|S|S"));
    tick(form, "BODEGA", "cmodifica", true);
    type("{F2}");
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_THAT(stored("CAJERA"), ElementsAre("ADMIN|S"));
    EXPECT_EQ(value("select nmontomaxi from cpaprorden where ccodigousu = 'CAJERA'"), 0);
    // A second level for one approver is refused.
    type("{Ins}ADMIN{Enter}{F2}");
    EXPECT_THAT(user.told(), Contains(Mentions("No se pueden incluir registros duplicados")));
}

TEST_F(ApprovalLevels, ASaveReplacesTheCoveredUsersInOneTransaction) {
    given("insert into cpaprorden values ('CAJERA', 100)");
    given("insert into cpaprosoli values ('CAJERA', 'BODEGA', 'S')");
    MaintenanceForm& form = levels();
    form.startModify();
    click("cmdDesmarcarSel");
    tick(form, "CAJERA", "seleccion", true);
    form["nmontomaxi"].enter(250000);
    sweepFailures(
        [&] {
            if (!form.isEditing()) {
                form.startModify();
                click("cmdDesmarcarSel");
                tick(form, "CAJERA", "seleccion", true);
                form["nmontomaxi"].enter(250000);
            }
            form.save();
        },
        // What the form reads to show the saved approver.
        {"u.cnomusuari from geadminusu", "cnomusuari as description"});
    EXPECT_THAT(stored("ADMIN"), ElementsAre("CAJERA|N"));
    EXPECT_EQ(value("select nmontomaxi from cpaprorden where ccodigousu = 'ADMIN'"), 250000);
    // Another approver's flag for the same user stays as it was.
    EXPECT_THAT(stored("CAJERA"), ElementsAre("BODEGA|S"));

    // A delete takes the approver's covered users with him, and no one else's.
    user.willAnswer(Answer::Yes);
    form.remove();
    EXPECT_EQ(value("select count(*) from cpaprorden where ccodigousu = 'ADMIN'"), 0);
    EXPECT_THAT(stored("ADMIN"), IsEmpty());
    EXPECT_THAT(stored("CAJERA"), ElementsAre("BODEGA|S"));
}

} // namespace
} // namespace nivar
