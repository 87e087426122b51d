#include "credit/credit_limits.h"
#include "credit/ui/credit_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class CreditLimitForms : public FormScenario {
protected:
    CreditLimitForms() {
        session.interfase = "PM30";
        workspace.add(creditForms());
    }
};

TEST_F(CreditLimitForms, ALineHasOneRowOfLimits) {
    given("insert into pm30.mlinea01 (codigo, tipo, nivar) values ('02', 'Ferretería', 'S')");
    Form& form = open("fafplineas");
    photograph(form);
    type("{Ins}");
    form["ccodigolin"].enter("01");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Ya están definidos los parámetros de la línea seleccionada"));
    form["ccodigolin"].enter("02");
    form.focus("nmtoaporte");
    type("150{Enter}{F2}");
    EXPECT_THAT(rows("select nmtoaporte, cparamodif from fagrupolin where ccodigolin = '02'"), ElementsAre("100|C"));
}

TEST_F(CreditLimitForms, MembershipBandsAreAddedChangedAndRemoved) {
    Form& form = open("fafpmontos");
    photograph(form);
    type("{Ins}181{Enter}365{Enter}80000{F2}{Down}");
    click("cmdModificar");
    type("55000{F2}");
    user.willAnswer(Answer::Yes);
    click("cmdBorrar");
    EXPECT_THAT(rows("select * from faperixlin order by nlimitemin"),
                ElementsAre("01|91|180|55000", "01|181|365|80000"));

    for (const auto& [first, last] : {std::pair{0, 91}, {0, 999}, {365, 400}, {100, 101}})
        EXPECT_THAT(refusalOf([&, first = first, last = last] {
                        addMembershipLimit(session, {"01", first, last});
                    }),
                    Mentions("Ya existe un"));
    type("{Ins}60{Enter}30{F2}{Esc}");
    EXPECT_THAT(user.told(), ElementsAre("El perídodo inicial debe ser menor o igual al final"));
    EXPECT_EQ(form["nlimitemin"].number(), 91);
}

TEST_F(CreditLimitForms, EachCapacityBandFollowsTheLast) {
    given("delete from facapapago where ndiasminim > 0");
    Form& form = open("fafptabcap");
    type("{Ins}");
    photograph(form);
    EXPECT_EQ(form["ndiasmaxim"].number(), 731);
    type("300{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("mayor o igual al inicial")));
    type("900{Enter}120{F2}");
    // A band goes without a question, so only the button deletes it.
    type("{Del}");
    EXPECT_EQ(value("select count(*) from facapapago").integer(), 2);
    click("cmdBorrar");
    EXPECT_THAT(rows("select * from facapapago"), ElementsAre("366|900|120"));
}

} // namespace
} // namespace nivar
