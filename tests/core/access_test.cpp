/*
 * Checks who may sign on, how the first administrator password is set, and how rights on a form
 * are decided and enforced. Sign-on and password tests work on the user table and read the log;
 * rights tests add rows for forms, users and groups step by step, so each expectation depends on
 * the rows given before it. The last test covers the settings file that holds the database
 * password.
 */
#include "core/form_rights.h"
#include "core/passwords.h"
#include "support/scenario.h"

#include <QFile>

namespace nivar {
namespace {

using Access = Scenario;

TEST_F(Access, EveryFailedSignOnGetsTheSameRefusal) {
    setPassword(session, "CAJERA", "año 1");
    setPassword(session, "ANTIGUO", "año 1");
    // Wrong capitals, an unknown user, an account refused despite its right password, and an empty
    // password. One shared text keeps the caller from learning which of these it was.
    const std::vector<std::pair<QString, QString>> attempts{
        {"CAJERA", "AÑO 1"}, {"NADIE", "año 1"}, {"ANTIGUO", "año 1"}, {"BODEGA", ""}};
    for (const auto& [code, password] : attempts)
        EXPECT_EQ(refusalOf([&] { signOn(session, code, password); }), "El usuario o la clave no son correctos.");
    // A refused attempt leaves the session with the user it had, which is also why the log rows
    // below stand under ADMIN.
    EXPECT_EQ(session.vpbc_codusuario, "ADMIN");

    // The user code ignores case, unlike the password.
    signOn(session, "cajera", "año 1");
    EXPECT_EQ(session.vpbc_codusuario, "CAJERA");
    EXPECT_FALSE(session.administrador);
    // The password is right here; it is refused because CAJERA is no administrator.
    EXPECT_THROW(requireAdministrator(session, "CAJERA", "año 1"), Refusal);
    EXPECT_THAT(value("select max(cclavehash) from geadminusu").text(), Mentions("$argon2id$"));
    EXPECT_THAT(rows("select ccodusuari, caccioneje, cllaveactu from histo.gebitacora where cformasist = 'ingreso' "
                     "order by dfecharegi"),
                ElementsAre("ADMIN|20|Ingreso rechazado del usuario CAJERA",
                            "ADMIN|20|Ingreso rechazado del usuario NADIE",
                            "ADMIN|20|Ingreso rechazado del usuario ANTIGUO",
                            "ADMIN|20|Ingreso rechazado del usuario BODEGA", "CAJERA|6|Ingreso al sistema"));
}

TEST_F(Access, OnlyOneWorkstationChoosesTheFirstPassword) {
    EXPECT_EQ(administratorWithoutPassword(session), "ADMIN");
    // Three workstations with sessions of their own try at once, and exactly one may succeed. The
    // check for a missing password and its storing must therefore act as one step.
    EXPECT_EQ(race(3, [](Workstation& own, int n) { setFirstPassword(own.session, QString::number(n)); }), 1);
    EXPECT_FALSE(administratorWithoutPassword(session));
}

TEST_F(Access, TheFirstStartStaysClosedOnceAnAdministratorHasHadAPassword) {
    // OTRO is an active administrator without a password, so a check of active accounts alone
    // would open the first start again. ADMIN's password still counts after ADMIN is made
    // inactive.
    given("insert into geadminusu (ccodigousu, cstatususu, ctipusario) values ('OTRO', 'A', 'A')");
    setPassword(session, "ADMIN", "clave");
    given("update geadminusu set cstatususu = 'I' where ccodigousu = 'ADMIN'");
    EXPECT_FALSE(administratorWithoutPassword(session));
    EXPECT_EQ(refusalOf([&] { setFirstPassword(session, "mía"); }),
              "La clave del administrador ya fue definida en otra estación.");
    EXPECT_EQ(value("select cclavehash from geadminusu where ccodigousu = 'OTRO'").text(), "");
}

TEST_F(Access, AFailedFirstPasswordChangesNothing) {
    sweepFailures([&] { setFirstPassword(session, "clave"); });
}

TEST_F(Access, FormRightsComeFromTheUserOrElseTheFirstGroup) {
    // A form that the suite does not know is decided by the menu's right, and without a menu it grants nothing.
    EXPECT_FALSE(derechos(session, "infpunidad").borrar);
    QStringList asked;
    session.menuGrants = [&](Session&, const QString& form) {
        asked += form;
        return session.vpbc_codusuario == "ADMIN";
    };
    // The menu is asked once in each of these two calls, and its answer depends on the user signed
    // on at that moment.
    EXPECT_TRUE(derechos(session, "infpunidad").borrar);
    session.vpbc_codusuario = "CAJERA";
    EXPECT_FALSE(derechos(session, "infpunidad").nuevo);
    EXPECT_EQ(asked, QStringList({"infpunidad", "infpunidad"}));
    session.vpbc_codusuario = "ADMIN";

    // Once the suite knows the form, the menu no longer decides: it would still grant ADMIN, but
    // without a rights row the answer is no. The stored name matches despite its capitals and
    // suffix.
    given("insert into gesistemas (cformasist, menugener) values ('INFPUNIDAD.X', '77')");
    EXPECT_FALSE(derechos(session, "infpunidad").nuevo);

    given("insert into geadminusu (ccodigousu, cesungrupo) values ('G1', 'S'), ('G2', 'S')");
    // The number ranks the groups, so G2 comes first although it is inserted second. Its row is
    // used whole: G1's right to delete is not merged in.
    given("insert into geuserxgro values ('ADMIN', 'G1', 2), ('ADMIN', 'G2', 1)");
    given("insert into gederechos (maestro, cidusuario, cingredato, cborrdatos) "
          "values ('77', 'G1', 'N', 'S'), ('77', 'G2', 'S', 'N')");
    EXPECT_TRUE(derechos(session, "infpunidad").nuevo);
    EXPECT_FALSE(derechos(session, "infpunidad").borrar);

    // The user's own row replaces the group's, even though it grants nothing.
    given("insert into gederechos (maestro, cidusuario) values ('77', 'ADMIN')");
    EXPECT_FALSE(derechos(session, "infpunidad").nuevo);
}

TEST_F(Access, APolicyNamesTheRowsThatGrantAndWhatAnUnknownFormGets) {
    session.menuGrants = [](Session&, const QString&) { return true; };
    // Unknown to the suite, once the sample's option and rows of the count are gone: the menu decides, unless the
    // policy grants nothing without a row.
    given("delete from gederechos where maestro = (select menugener from gesistemas where cformasist = 'INFPFISICO')");
    // Must follow the deletion above, which finds the menu number through this very row.
    given("delete from gesistemas where cformasist = 'INFPFISICO'");
    EXPECT_TRUE(derechos(session, "infpfisico").procesar);
    EXPECT_FALSE(derechos(session, "infpfisico", ownOrGroupRowOnly).procesar);
    EXPECT_FALSE(fun_validaopcn(session, "infpfisico", RightKind::Process, ownRowOnly));

    given("insert into gesistemas (cformasist, menugener) values ('INFPFISICO', '78')");
    given("insert into geadminusu (ccodigousu, cesungrupo) values ('G1', 'S')");
    given("insert into geuserxgro values ('ADMIN', 'G1', 1)");
    given("insert into gederechos (maestro, cidusuario, cprocdatos, cconsdatos) values ('78', 'G1', 'S', 'S')");
    // The group's row satisfies the first policy, but not the one that accepts only the user's
    // own.
    EXPECT_TRUE(derechos(session, "infpfisico", ownOrGroupRowOnly).procesar);
    EXPECT_FALSE(derechos(session, "infpfisico", ownRowOnly).procesar);

    // The user's own row comes first, and under either policy it is the one read.
    given("insert into gederechos (maestro, cidusuario, cprocdatos, cconsdatos) values ('78', 'ADMIN', 'N', 'S')");
    for (const RightsPolicy policy : {ownOrGroupRowOnly, ownRowOnly}) {
        const FormRights rights = derechos(session, "infpfisico", policy);
        // The own row's N stands although G1 has S; rights are not added together.
        EXPECT_FALSE(rights.procesar);
        EXPECT_TRUE(rights.consultar);
        EXPECT_FALSE(rights.nuevo);
    }
}

TEST_F(Access, APrintReadsItsRightAgainAndIsRefusedWithTheFormsCaption) {
    // Holds only what to check, not the answer: the same object passes first and is refused after
    // the row changes. A right withdrawn while a form is open thus takes effect at the next print.
    const PostingRight print = printRight("infpfisico", "Inventario Físico", ownRowOnly);
    EXPECT_NO_THROW(requirePostingRight(session, print));
    given("update gederechos set cimpredato = 'N' where cidusuario = 'ADMIN' and "
          "maestro = (select menugener from gesistemas where cformasist = 'INFPFISICO')");
    EXPECT_TRUE(fun_validaopcn(session, "infpfisico", RightKind::Process, ownRowOnly)) << "only the print is taken";
    // Caught by hand because title and icon are checked besides the text; the failure call reports
    // the case where nothing is thrown.
    try {
        requirePostingRight(session, print);
        ADD_FAILURE() << "printed without the right";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.message.text, "No posee derechos de imprimir Inventario Físico");
        EXPECT_EQ(refusal.message.title, "Mensaje de Derechos de Usuario");
        EXPECT_EQ(refusal.message.icon, Icon::Stop);
    }
}

TEST_F(Access, APasswordIsReadOnlyFromAPrivateFile) {
    QFile file(company.folder().filePath("nivar.ini"));
    file.open(QFile::WriteOnly);
    file.write("[database]\npassword = a,b;c=\\d\n");
    // Closed before loading, so that the text is on disk when the settings are read.
    file.close();
    // Reading by others is enough for a refusal, and the message names the command that cures it.
    file.setPermissions(QFile::ReadOwner | QFile::ReadOther);
    EXPECT_THAT(refusalOf([&] { Settings::load(file.fileName()); }), Mentions("chmod 600"));
    file.setPermissions(QFile::ReadOwner);
    // Comma, semicolon, equals sign and backslash must come through as written, rather than being
    // taken as list, comment or escape marks.
    EXPECT_EQ(Settings::load(file.fileName()).dataSource("rt80").clavedsn, "a,b;c=\\d");
}

} // namespace
} // namespace nivar
