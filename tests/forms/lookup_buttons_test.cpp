/*
 * Runs the lookups of accounts, customers and credit lines, and the dialogs in which a supervisor
 * authorises an action, against rows that each test inserts. A dialog's keys are handed to
 * inDialog before the call that opens it, because that call returns only once the dialog has
 * closed. What the user was told is read through user.told(), which also empties it, so one check
 * covers everything since the last.
 */
#include "core/passwords.h"
#include "forms/credentials_dialog.h"
#include "forms/lookup_buttons.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class StandardLookups : public FormScenario {
protected:
    StandardLookups() {
        given("update coparametr set cmascaraco = '9-99'");
        given("insert into cocatalogo (ccuentacon, cdescripci, cauxiliarc) "
              "values ('9-01', 'ZZ MAYOR', 'N'), ('9-02', 'ZZ VENTAS', 'S')");
    }

    Form form{workspace, "prueba", "Prueba"};
};

// Both inserted names match ZZ, yet the pick expected is 9-02, the account whose cauxiliarc is S.
TEST_F(StandardLookups, AnAccountShowsItsNameAndOnlyATypedUnknownOneIsErased) {
    form.setBody(Fields{accountField(campo("cuenta", "Cuenta"), {.nameField = "nombre"}), campo("otro")});
    show(form);
    form.focus("cuenta");
    inDialog("busquedas", "ZZ{Enter}{F10}");
    type("{F3}");
    EXPECT_EQ(form["cuenta"].text(), "9-02");
    EXPECT_EQ(form["nombre"].text(), "ZZ VENTAS");
    photograph(form, "cuenta");

    form.focus("cuenta");
    type("977{Enter}");
    EXPECT_EQ(form["cuenta"].text(), "");
    EXPECT_EQ(form["nombre"].text(), "");

    // An unknown code set by the program, as a stored record would bring it, survives Enter, where
    // the typed one was erased. The empty told() below covers both cases.
    form["cuenta"].set("9-88");
    form.focus("cuenta");
    type("{Enter}");
    EXPECT_EQ(form["cuenta"].text(), "9-88");
    EXPECT_THAT(user.told(), IsEmpty());

    // From here each statement that names cocatalogo fails. Setting the code reads its name, so
    // the failure is told once, and the code itself must stay.
    db.sabotage = [](const QString& statement) { return statement.contains("cocatalogo"); };
    form["cuenta"].set("9-02");
    EXPECT_EQ(form["cuenta"].text(), "9-02");
    EXPECT_THAT(user.told(), testing::SizeIs(1));
}

// The same customer comes back as Z1 or as CARNE9: installation 0379 takes the card for the code,
// the other two the customer's own code.
TEST_F(StandardLookups, CustomersGoByCodeOrByCard) {
    given("insert into asmaestras (cidasociad, cnombrecom, ccarneaso) values ('Z1', 'ZZZ PRUEBA', 'CARNE9')");
    given("create or replace view clientefacvarko as select cid, cnombre, ctipoclien, ccarneaso from clientefac");
    for (const auto& [installation, code] : {std::pair{"0001", "Z1"}, {"K001", "Z1"}, {"0379", "CARNE9"}}) {
        atInstallation(installation);
        inDialog("busquedas", "ZZZ P{Enter}{F10}");
        const PickedCustomer customer = buscasocio(workspace).value();
        EXPECT_EQ(customer.code, code);
        EXPECT_EQ(customer.name, "ZZZ PRUEBA");
        EXPECT_EQ(customer.ctipoclien, "A");
    }
}

TEST_F(StandardLookups, EachRunsUnderBothAccountingInterfaces) {
    for (const char* interface : {"RT80", "PM30"}) {
        // The interface is set before the lookups are built, since each takes its olderSuite from
        // the session at that moment. The run then has the database accept the statement of each
        // lookup.
        session.interfase = interface;
        for (const Lookup& lookup : {accountLookup(session), creditLineLookup(session), customerLookup(session)}) {
            EXPECT_EQ(lookup.olderSuite, session.onOlderSuite());
            EXPECT_NO_THROW(LookupQuery(session, lookup).run({}));
        }
    }
}

using SupervisorDialogs = FormScenario;

// The session belongs to ADMIN throughout, so ADMIN's own password cannot authorise. The refused
// dialogs need an Esc to close, while the accepted one closes by itself.
TEST_F(SupervisorDialogs, OnlyThisRegistersSupervisorAuthorisesAndEachAnswerIsAudited) {
    given("insert into geadminusu (ccodigousu, cstatususu) values ('JEFE', 'A')");
    setPassword(session, "JEFE", "secreto");
    setPassword(session, "ADMIN", "mía");
    const Supervision asked{.ccodigocaj = "0002", .invoice = "000000000000007", .what = "modificar un producto"};
    // JEFE supervises another register, and the register's own supervisor is the one signed on.
    given("update facajas set cusuasuper = 'JEFE' where ccodigocaj = '0001'");
    inDialog("fafpclaves", "JEFE{Enter}secreto{Enter}{Esc}");
    EXPECT_FALSE(FaFpClaves(workspace, asked));
    inDialog("fafpclaves", "ADMIN{Enter}mía{Enter}{Esc}");
    EXPECT_FALSE(FaFpClaves(workspace, asked));
    EXPECT_THAT(user.told(), ElementsAre("El usuario no es supervisor.",
                                         "La autorización debe darla un supervisor distinto del usuario que factura."));

    given("update facajas set cusuasuper = 'JEFE'");
    inDialog("fafplogper", "JEFE{Enter}otra{Enter}{Esc}");
    EXPECT_FALSE(fafplogper(workspace, asked));
    // fafpususup is given the supervisor's code, so only the password is typed.
    inDialog("fafpususup", [&](Form& dialog) {
        photograph(dialog);
        type("secreto{Enter}");
    });
    EXPECT_TRUE(fafpususup(workspace, "JEFE", asked));
    EXPECT_EQ(session.vpbc_codusuario, "ADMIN");
    const QString subject = ": modificar un producto, factura 000000000000007 de la caja 0002";
    // Each row names ADMIN, the user signed on, in ccodusuari and the supervisor only in the text;
    // a refusal is stored with 20 and an authorisation with 22.
    EXPECT_THAT(rows("select ccodusuari, caccioneje, cllaveactu from histo.gebitacora order by dfecharegi"),
                ElementsAre("ADMIN|20|Autorización rechazada a JEFE" + subject,
                            "ADMIN|20|Autorización rechazada a ADMIN" + subject,
                            "ADMIN|20|Autorización rechazada a JEFE" + subject,
                            "ADMIN|22|Autorizado por JEFE" + subject));
}

} // namespace
} // namespace nivar
