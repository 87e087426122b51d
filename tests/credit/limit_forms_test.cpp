/*
 * Drives the credit limit forms by keyboard and buttons, and checks the messages they give and the
 * rows they leave. The three forms cover the limits of a line, the bands by days of membership and
 * the capacity bands. Some checks go past the forms and call addMembershipLimit or addCapacityBand
 * directly, to show that the rules hold there too.
 */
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
    // The 150 typed here is stored as 100.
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

    // Both ends belong to a band. Thus 0 to 91 and 365 to 400, which share a single day with a
    // kept band, are refused like the one that spans them and the one that lies inside.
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
    // Leaves the band that starts at 0 and ends at 365, so the next one starts at 366. Its
    // proposed end of 731 equals 366 + 365.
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

// The day boxes hold 999,999,999 days, and the proposal after the last band stays within them.
TEST_F(CreditLimitForms, NoCapacityBandPassesTheDaysItsBoxesHold) {
    given("delete from facapapago where ndiasminim > 0");
    given("update facapapago set ndiasmaxim = 600000000");
    // Counted now and compared at the end, because a refusal must come before any statement fails
    // and adds a row here.
    const qint64 errors = value("select count(*) from gecerrores").integer();
    Form& form = open("fafptabcap");
    type("{Ins}");
    EXPECT_EQ(form["ndiasminim"].number(), 600000001);
    EXPECT_EQ(form["ndiasmaxim"].number(), 999999999);
    // The saved band ends at the ceiling, so the day after it would be 1,000,000,000. The proposal
    // holds both days at 999,999,999 instead.
    type("{F2}{Ins}");
    EXPECT_EQ(form["ndiasminim"].number(), 999999999);
    EXPECT_EQ(form["ndiasmaxim"].number(), 999999999);
    type("{Esc}");

    // A band past them is refused before anything is sent, at the box that holds the day.
    type("{Ins}");
    form["ndiasmaxim"].set(Decimal(1999999999));
    type("{F2}");
    EXPECT_THAT(user.told(),
                ElementsAre("El rango final de los días de antiguedad debe ser menor o igual a 999,999,999"));
    EXPECT_EQ(focused(), "ndiasmaxim");
    EXPECT_EQ(form.mode(), Mode::New);
    // The limit holds without the form as well, whether only the last day or both days pass it.
    for (const auto& [first, last] : {std::pair{999999999, 1000000000}, {1000000000, 1000000000}})
        EXPECT_THAT(refusalOf([&, first = first, last = last] {
                        addCapacityBand(session, {first, last, 10});
                    }),
                    Mentions("menor o igual a 999,999,999"));
    EXPECT_THAT(rows("select * from facapapago order by 1"), ElementsAre("0|600000000|20", "600000001|999999999|0"));
    EXPECT_EQ(value("select count(*) from gecerrores").integer(), errors);
}

} // namespace
} // namespace nivar
