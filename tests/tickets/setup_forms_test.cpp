/*
 * Drives the ticket setup forms with keystrokes, then checks what the user was told, which field
 * has the focus and what the tables hold. The tests share the TicketScenario fixture, which
 * supplies stored rows, forms, recorded messages and printed reports. To change data, {F4} or
 * {Ins} starts an entry, fill() or typed keys supply the values, {F2} saves and {Esc} backs out.
 * Query results are compared as text, one string per row with its columns joined by |, so an empty
 * column leaves nothing between two bars. The hour functions are tested without the fixture.
 */
#include "forms/grid.h"
#include "ticket_scenario.h"
#include "tickets/master_data.h"
#include "tickets/ticket_parameters.h"

namespace nivar {
namespace {

using TicketSetup = TicketScenario;

// Opening the form is enough to create the missing row: the first query runs before any key is
// typed. Read against the column list, its result gives nnumdocume 1, the three S flags, an empty
// cdesactweb, ncantpaque 0 and nmaxrutxas 1, with the last two columns empty.
TEST_F(TicketSetup, AnEmptyParameterTableGetsItsRowWithTheDefaults) {
    given("delete from fpparametr");
    Form& form = open("fpfpparame");
    EXPECT_THAT(rows("select nnumdocume, cvalidispo, cvalifecha, cimptiquet, cdesactweb, ncantpaque, nmaxrutxas, "
                     "ctipasient, ccodconcep from fpparametr"),
                ElementsAre("1|S|S|S||0|1||"));
    // The row has defaults for these two columns although the form has no such fields here, so the
    // defaults cannot come from the fields on display.
    EXPECT_FALSE(form.findField("nmaxrutxas"));
    EXPECT_FALSE(form.findField("cimptiquet"));
    type("{F4}");
    // The 0 entered for nnumdocume already reads back as 1 before {F2}, so the form corrects it
    // during entry rather than on saving.
    fill(form, {{"nnumdocume", 0}, {"ctipasient", "PAS"}, {"ccodconcep", "FACT"}});
    EXPECT_EQ(form["nnumdocume"].number(), 1);
    type("{F2}");
    // cdesactweb was empty in the new row and is N after the save, though nothing was entered for
    // it.
    EXPECT_THAT(rows("select nnumdocume, ctipasient, ccodconcep, cdesactweb from fpparametr"),
                ElementsAre("1|PAS|FACT|N"));
}

// The set of visible fields depends on the installation code. A hidden field may be missing from
// the form or present but not shown; the test accepts either.
TEST_F(TicketSetup, TheInstallationsSeeTheirOwnParameters) {
    struct Case {
        const char* installation;
        std::vector<const char*> shown, hidden;
    };
    const std::vector<Case> cases{
        {"0001", {"cvalidispo"}, {"cimptiquet", "ccodigolin", "nmaxrutxas", "ncanttiqbr"}},
        {"0135", {"cimptiquet"}, {"ccodigolin", "nmaxtiqsub"}},
        {"0094", {"ccodigolin", "cdesactweb", "ncantpaque", "cobservsms"}, {"nmaxrutxas"}},
        {"0379", {"nmaxrutxas", "nmaxtiqsub", "ncanttiqbr"}, {"ccodigolin"}},
        {"0400", {"nmaxrutxas", "nmaxtiqsub", "ncanttiqbr"}, {"cimptiquet"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.installation);
        // The code is set before the form is opened, and {Esc} ends the pass, so the next
        // installation is checked on a newly opened form.
        atInstallation(each.installation);
        Form& form = open("fpfpparame");
        for (const char* name : each.shown)
            EXPECT_TRUE(form.findField(name) && form[name].isShown()) << name;
        for (const char* name : each.hidden)
            EXPECT_FALSE(form.findField(name) && form[name].isShown()) << name;
        // The installation goes into the picture's name because the form is the same in all five
        // passes.
        photograph(form, QString("fpfpparame-") + each.installation);
        type("{Esc}");
    }
}

TEST_F(TicketSetup, TheParametersAreChecked) {
    atInstallation("0400");
    // Tickets 41 and 57 make 57 the highest number issued. The counter is therefore refused at 57
    // and accepted at 58 further down.
    givenTicket("0000000041");
    givenTicket("0000000057", true);
    struct Case {
        Values entered;
        const char* message;
        const char* field;
    };
    const std::vector<Case> cases{
        {{{"nmaxrutxas", -1}}, "máximo de rutas debe ser mayor o igual", "nmaxrutxas"},
        {{{"nmaxtiqsub", -1}}, "tiquetes subsidiados debe ser mayor o igual", "nmaxtiqsub"},
        {{{"nmaxtiqsub", 5}, {"ncanttiqbr", 7}}, "debe ser menor o igual", "ncanttiqbr"},
        // The counter cannot hand out a number that a ticket, live or closed, already has.
        {{{"nnumdocume", 57}}, "mayor al último tiquete emitido (57)", "nnumdocume"},
    };
    // One form serves all the cases: {F4} starts an edit and {Esc} drops the refused values, so an
    // entry such as nmaxtiqsub 5 does not reach the next case.
    Form& form = open("fpfpparame");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message);
        type("{F4}");
        fill(form, each.entered);
        type("{F2}");
        // ElementsAre demands exactly one message per pass, so this also fails if a refusal brings
        // a second message with it.
        EXPECT_THAT(user.told(), ElementsAre(Mentions(each.message)));
        EXPECT_EQ(focused(), each.field);
        type("{Esc}");
    }
    // The first {F2} does not save: it lowers ncanttiqbr from 7 to 5 and leaves the edit open. The
    // second {F2} stores the 5 and 5 that the final query finds.
    type("{F4}");
    fill(form, {{"nmaxtiqsub", 5}, {"ncanttiqbr", 7}});
    type("{F2}");
    EXPECT_EQ(form["ncanttiqbr"].number(), 5) << "the brigade limit is lowered to the subsidy limit";
    type("{F2}");
    type("{F4}");
    // These are the lowest values allowed: 58 is one above the last ticket, and 0 passes where -1
    // was refused.
    fill(form, {{"nnumdocume", 58}, {"nmaxrutxas", 0}});
    type("{F2}");
    EXPECT_THAT(rows("select nnumdocume, nmaxrutxas, nmaxtiqsub, ncanttiqbr from fpparametr"), ElementsAre("58|0|5|5"));
}

// Two saves meet a counter moved by another session. When the user typed a counter, the save is
// refused and 30 stays; when the user changed something else, the save succeeds without writing
// back the counter that the form had read.
TEST_F(TicketSetup, ACounterThatASaleMovedMeanwhileIsNotSetBack) {
    Form& form = open("fpfpparame");
    type("{F4}");
    fill(form, {{"nnumdocume", 20}});
    // The update has to fall between the start of the edit and {F2}; any earlier and the form
    // would read 30 from the start, leaving no conflict to detect.
    Workstation(company).session.db.run("update fpparametr set nnumdocume = 30");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Otra estación de trabajo avanzó el consecutivo")));
    EXPECT_EQ(value("select nnumdocume from fpparametr").integer(), 30);
    // {Esc} gives up the refused 20, and {F4} starts a new edit in which the counter is not
    // touched.
    type("{Esc}{F4}");
    fill(form, {{"cvalifecha", "N"}});
    Workstation(company).session.db.run("update fpparametr set nnumdocume = 31");
    type("{F2}");
    EXPECT_THAT(rows("select nnumdocume, cvalifecha from fpparametr"), ElementsAre("31|N"))
        << "a save that leaves the counter alone keeps the one that sales took";
}

TEST_F(TicketSetup, ATicketRegisterIsSetUpByKeys) {
    Form& registers = open("fpfpcajas");
    // {Enter} moves from code to name to cashier. The last {Enter} matters, since the cashier's
    // name is filled in on leaving that field.
    type("{Ins}7{Enter}Pasajes norte{Enter}cajera{Enter}");
    EXPECT_EQ(registers["cnombreusu"].text(), "Lucía Brenes Mora") << "the cashier's name shows as the field is left";
    type("{F2}");
    photograph(registers);
    type("{Esc}");
    // The typed 7 is stored as 0007 and cajera as CAJERA. The second user stays empty and
    // cestadoact gets D without being typed.
    EXPECT_THAT(rows("select ccodigocaj, cnombrecaj, ccodigousu, ccodigous1, cestadoact from fpcajas "
                     "where ccodigocaj = '0007'"),
                ElementsAre("0007|Pasajes norte|CAJERA||D"));

    Form& parameters = open("fpfpparcaj");
    type("{Ins}");
    // Neither the currency nor creimprime is entered; the row below shows them stored as 001 and
    // N.
    fill(parameters, {{"ccodigocaj", "0007"}, {"ccuentacon", "1-01-01-001"}, {"ccuentaefe", "1-01-01-003"}});
    photograph(parameters);
    type("{F2}{Esc}");
    EXPECT_THAT(rows("select ccodmoneda, ccuentacon, ccuentaefe, creimprime from fpparacaja where ccodigocaj = '0007'"),
                ElementsAre("001|1-01-01-001|1-01-01-003|N"));

    // Both assignment lists work alike: choose the register, start the edit, mark everything with
    // cmdTodos and save. The register made above must exist by now.
    for (const char* list : {"fpfppagxca", "fpfplincaj"}) {
        Form& form = open(list);
        fill(form, {{"ccodigocaj", "0007"}});
        type("{F4}");
        click("cmdTodos");
        photograph(form);
        type("{F2}{Esc}");
    }
    EXPECT_THAT(rows("select ccodformpa from fppagoxcaj where ccodigocaj = '0007' order by 1"), ElementsAre("01", "99"))
        << "ticket sales are paid in cash or on credit";
    EXPECT_THAT(rows("select ccodigolin from fplineaxca where ccodigocaj = '0007' order by 1"),
                ElementsAre("01", "02"));
    // The product lines must go to fplineaxca and leave the similarly named falineaxca without a
    // row for this register.
    EXPECT_FALSE(db.has("falineaxca", {{"ccodigocaj", "0007"}}));
    // The two messages come from the two list saves. Nothing read the messages earlier, so this
    // also shows that saving the register and its parameters told the user nothing.
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Datos procesados"), Mentions("Datos procesados")));
}

TEST_F(TicketSetup, ATicketRegisterIsChecked) {
    struct Case {
        const char* keys;
        const char* message;
        const char* field;
    };
    // A typed 5 collides with the existing register 0005, while 0 counts as no code at all. The
    // third case leaves the name empty by pressing {Enter} twice.
    const std::vector<Case> cases{
        {"{Ins}5{Enter}Otra{Enter}ADMIN{F2}", "Ya existe una caja", "ccodigocaj"},
        {"{Ins}0{Enter}Otra{Enter}ADMIN{F2}", "Debe incluir el código de la caja", "ccodigocaj"},
        {"{Ins}8{Enter}{Enter}ADMIN{F2}", "Debe incluir el nombre de la caja", "cnombrecaj"},
        // An inactive user is emptied on leaving the field.
        {"{Ins}8{Enter}Otra{Enter}ANTIGUO{Enter}{F2}", "El cajero es incorrecto", "ccodigousu"},
    };
    Form& form = open("fpfpcajas");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.keys);
        type(each.keys);
        // Contains allows further messages beside the expected one, unlike the exact match used in
        // most of the other tests.
        EXPECT_THAT(user.told(), Contains(Mentions(each.message)));
        EXPECT_EQ(focused(), each.field);
        type("{Esc}");
    }
    // The last case left the cashier empty, so ADMIN here shows that {Esc} restored the stored
    // register.
    EXPECT_EQ(form["ccodigousu"].text(), "ADMIN");
}

// A register is kept while a ticket, an open period or a closing refers to it, and one message
// covers the three. Once nothing refers to it, it can be deleted even though parameters and
// payment forms are assigned to it.
TEST_F(TicketSetup, ARegisterWithTicketsOrPeriodsIsNotDeleted) {
    const std::vector<std::pair<const char*, QString>> uses{
        {"a ticket", "insert into fpdocument (cnumdocume, ccodigocaj) values ('0000000001', '0005')"},
        {"an open period", "insert into fpsaldocaj (ccodigocaj, ccodmoneda) values ('0005', '001')"},
        {"a closing", "insert into fphsaldoca (ccodigocaj, ccodmoneda) values ('0005', '001')"},
    };
    for (const auto& [use, statement] : uses) {
        SCOPED_TRACE(use);
        given(statement);
        open("fpfpcajas");
        // The answer has to be queued before {Del}, because the confirmation is asked while the
        // key is being handled.
        user.willAnswer(Answer::Yes);
        type("{Del}");
        EXPECT_THAT(user.told(), ElementsAre(Mentions("No se puede eliminar la caja ya que existen facturas")));
        EXPECT_TRUE(db.has("fpcajas", {{"ccodigocaj", ticketRegister}}));
        type("{Esc}");
        // Clearing the three tables leaves the next case with its own use alone, and lets the
        // deletion after the loop succeed.
        given("delete from fpdocument; delete from fpsaldocaj; delete from fphsaldoca");
    }
    open("fpfpcajas");
    user.willAnswer(Answer::Yes);
    type("{Del}");
    EXPECT_FALSE(db.has("fpcajas", {{"ccodigocaj", ticketRegister}}));
    EXPECT_TRUE(db.has("fpparacaja", {{"ccodigocaj", ticketRegister}})) << "its parameters and assignments stay";
    EXPECT_TRUE(db.has("fppagoxcaj", {{"ccodigocaj", ticketRegister}}));
}

// Hours are filled on the left and minutes on the right: 8 becomes 08, but a minute of 3 becomes
// 30, not 03. Blanks are dropped. The check returns 1 for a valid hour, -1 when the hour is out of
// range and -2 when the minutes are.
TEST(TicketHours, AreMadeWholeAndChecked) {
    EXPECT_EQ(tickets::normalisedHour("8"), "08:00");
    EXPECT_EQ(tickets::normalisedHour("8 :3"), "08:30");
    EXPECT_EQ(tickets::normalisedHour("8:3"), "08:30");
    EXPECT_EQ(tickets::normalisedHour("8:"), "08:00");
    EXPECT_EQ(tickets::normalisedHour("07:45"), "07:45");
    EXPECT_EQ(tickets::horacorrecta("23:59"), 1);
    EXPECT_EQ(tickets::horacorrecta("24:00"), -1);
    EXPECT_EQ(tickets::horacorrecta("12:60"), -2);
}

TEST_F(TicketSetup, SchedulesAreKeptByKeys) {
    Form& form = open("fpfphorari");
    type("{Ins}tarde{Enter}Turno de tarde{Enter}8{Enter}17:30{F2}");
    photograph(form);
    EXPECT_THAT(rows("select cidhorario, choraentra, chorasale from fphorarios where cidhorario = 'TARDE'"),
                ElementsAre("TARDE|08:00|17:30"));
    // One {Tab} leads to the entry hour, so the edit begins on the description and not on the
    // code. 24:00 is the first hour past the valid range.
    type("{F4}{Tab}24:00{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("La hora de entrada es incorrecta")));
    type("{Esc}");
}

TEST_F(TicketSetup, RoutesAreChecked) {
    struct Case {
        Values entered;
        const char* message;
        const char* field;
    };
    // Each N1 case adds what the one before it lacked, so the list also fixes the order of the
    // checks: description, carrier, member price, other price, cost. The duplicate code is
    // reported first, although that entry has no carrier or prices either.
    const std::vector<Case> cases{
        {{{"cidruta", "CARSJO"}, {"cderuta", "X"}}, "No se pueden incluir registros duplicados", "cidruta"},
        {{{"cidruta", "N1"}}, "Debe incluir la descripción de la ruta", "cderuta"},
        {{{"cidruta", "N1"}, {"cderuta", "Norte"}}, "Debe seleccionar la empresa transportista.", "cidempresa"},
        {{{"cidruta", "N1"}, {"cderuta", "Norte"}, {"cidempresa", "TRANSVA"}},
         "para asociados debe ser mayor",
         "nprecioaso"},
        {{{"cidruta", "N1"}, {"cderuta", "Norte"}, {"cidempresa", "TRANSVA"}, {"nprecioaso", 500}},
         "para no asociados debe ser mayor",
         "npreciotro"},
        {{{"cidruta", "N1"},
          {"cderuta", "Norte"},
          {"cidempresa", "TRANSVA"},
          {"nprecioaso", 500},
          {"npreciotro", 600},
          {"npreciocos", -1}},
         "El precio de costo debe ser mayor o igual a cero.",
         "npreciocos"},
    };
    Form& form = open("fpfprutas");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message);
        type("{Ins}");
        fill(form, each.entered);
        type("{F2}");
        EXPECT_THAT(user.told(), ElementsAre(Mentions(each.message)));
        EXPECT_EQ(focused(), each.field);
        type("{Esc}");
    }
    type("{Ins}");
    // The code n-1 is stored as N1, without its dash and in capitals. That code is still free
    // because the refused cases saved nothing. A cost of 0 is accepted, where -1 was not.
    fill(form, {{"cidruta", "n-1"},
                {"cderuta", "Norte"},
                {"cidempresa", "TRANSVA"},
                {"nprecioaso", 500},
                {"npreciotro", 600},
                {"npreciocos", 0},
                {"ccuentacon", "9-99-99-999"}});
    EXPECT_EQ(form["ccuentacon"].text(), "") << "an account that is not in the chart is emptied";
    type("{F2}");
    EXPECT_THAT(rows("select cderuta, npreciocos, ccuentacon, crutahabil from fprutas where cidruta = 'N1'"),
                ElementsAre("NORTE|0||S"));
}

// Saving from a form that lacks some columns must leave them as stored. The first half changes a
// price where the details are absent; the second edits the details at an installation that shows
// them.
TEST_F(TicketSetup, ARouteKeepsItsStoredDetailsOutsideTheInstallationThatSeesThem) {
    given("update fprutas set crutahabil = 'S', npasajeros = 45, dfechavenc = '2027-06-30' where cidruta = 'CARSJO'");
    auto& form = dynamic_cast<MaintenanceForm&>(open("fpfprutas"));
    // Stops the test if the route is not found, since the edit would otherwise go to whatever
    // record is current.
    ASSERT_TRUE(form.goTo({{"cidruta", "CARSJO"}}));
    EXPECT_FALSE(form.findField("crutahabil"));
    type("{F4}");
    fill(form, {{"nprecioaso", 700}});
    type("{F2}");
    EXPECT_THAT(
        rows(
            "select nprecioaso, crutahabil, npasajeros, to_char(dfechavenc, 'YYYY-MM-DD') from fprutas where cidruta = 'CARSJO'"),
        ElementsAre("700|S|45|2027-06-30"));

    // The form already open was built for the former installation, so it is closed and opened
    // again to get the detail fields.
    atInstallation("0094");
    type("{Esc}");
    auto& details = dynamic_cast<MaintenanceForm&>(open("fpfprutas"));
    ASSERT_TRUE(details.goTo({{"cidruta", "CARSJO"}}));
    type("{F4}");
    // An empty Value clears the date to null, which the query turns into nula. In the remark the
    // quotes are dropped and the line break becomes a blank.
    fill(details, {{"crutahabil", "N"}, {"dfechavenc", Value()}, {"cobserruta", "Sale del \"mercado\"\nal centro"}});
    photograph(details, "fpfprutas-0094");
    type("{F2}");
    EXPECT_THAT(rows("select crutahabil, coalesce(to_char(dfechavenc, 'YYYY-MM-DD'), 'nula'), cobserruta from fprutas "
                     "where cidruta = 'CARSJO'"),
                ElementsAre("N|nula|Sale del mercado al centro"));
}

TEST_F(TicketSetup, WhatTicketsNameIsNotDeleted) {
    givenTicket("0000000001", true);
    // VACIA belongs to TRANSVA but no ticket names it, so it can be deleted at the end, while
    // CARSJO is refused.
    given("insert into fprutas (cidruta, cderuta, cidempresa) values ('VACIA', 'SIN USO', 'TRANSVA')");
    given("insert into fphorarios (cidhorario, cdehorario) values ('LIBRE', 'Sin uso')");
    struct Case {
        const char* form;
        Values key;
        const char* message;
    };
    const std::vector<Case> cases{
        {"fpfpemptra", {{"cidempresa", "TRANSVA"}}, "la empresa transportista ya que existen rutas o tiquetes"},
        {"fpfprutas", {{"cidruta", "CARSJO"}}, "la ruta ya que existen tiquetes"},
        {"fpfphorari", {{"cidhorario", "DIURNO"}}, "el horario ya que existen tiquetes"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.form);
        auto& form = dynamic_cast<MaintenanceForm&>(open(each.form));
        ASSERT_TRUE(form.goTo(each.key));
        user.willAnswer(Answer::Yes);
        type("{Del}");
        EXPECT_THAT(user.told(), ElementsAre(Mentions(each.message)));
        photograph(form);
        type("{Esc}");
    }
    auto& routes = dynamic_cast<MaintenanceForm&>(open("fpfprutas"));
    ASSERT_TRUE(routes.goTo({{"cidruta", "VACIA"}}));
    user.willAnswer(Answer::Yes);
    type("{Del}");
    EXPECT_FALSE(db.has("fprutas", {{"cidruta", "VACIA"}}));
}

TEST_F(TicketSetup, ACustomerNeedsADepartment) {
    given("delete from asdepartam");
    open("fpfpclient");
    type("{Ins}c-9{Enter}Rosa Mena{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Debe incluir el departamento a que pertenece el cliente.")));
    // The first {Esc} drops the refused customer and the second closes the form, which is then
    // opened afresh with departments in the table.
    type("{Esc}{Esc}");
    // 0009 is inserted before 0008, yet the customer gets 0008: the default is the lowest code,
    // not the first row inserted.
    given("insert into asdepartam (cinstdepto, cnombdepto) values ('0009', 'Ventas'), ('0008', 'Bodega')");
    Form& again = open("fpfpclient");
    type("{Ins}c-9{Enter}Rosa Mena{F2}");
    photograph(again);
    EXPECT_THAT(rows("select cidcliente, cdecliente, cinstdepto from fpclientes where cidcliente = 'C9'"),
                ElementsAre("C9|ROSA MENA|0008"));
}

TEST_F(TicketSetup, EachListingPrintsTheWholeTableOrSaysItIsEmpty) {
    for (const char* form : {"fpfpemptra", "fpfprutas", "fpfphorari", "fpfpclient"}) {
        open(form);
        type("{Ctrl+P}{Esc}");
    }
    // A fatal check, because the lines below index into the list. Reports are kept in the order
    // printed, so index 1 belongs to fpfprutas, the second form opened.
    ASSERT_THAT(output.reports, testing::SizeIs(4));
    EXPECT_EQ(output.reports[1].layout, "fprerutas");
    EXPECT_THAT(output.reports[1].rows(), testing::SizeIs(2));
    // The listing is called directly here, with no form, and must refuse an empty table instead of
    // printing a blank report.
    given("delete from fpclientes");
    EXPECT_EQ(refusalOf([&] { tickets::printTicketCustomers(session); }), "No existen datos para imprimir");
}

TEST_F(TicketSetup, WithoutAccountingParametersTheCarrierFormDoesNotOpen) {
    given("delete from coparametr");
    // The refusal arrives as an exception from open(). Catching it by hand allows its text to be
    // checked, and ADD_FAILURE reports the case where nothing was thrown.
    try {
        open("fpfpemptra");
        ADD_FAILURE() << "the form opened";
    } catch (const std::runtime_error& refused) {
        EXPECT_THAT(refused.what(), testing::HasSubstr("No están definidos los parámetros contables"));
    }
}

} // namespace
} // namespace nivar
