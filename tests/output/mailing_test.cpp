/*
 * Sends mail through the program's various entry points and inspects the messages caught in
 * output.mails. The fixture stores the server settings and an associate's address in the database,
 * and the tests change those rows to switch channel or cause a failure. With output.mailFails set,
 * sending fails, and each entry point reports it in its own way: a refusal, a false result with a
 * message to the user, or an entry in a list of unsent mail.
 */
#include "core/session.h"
#include "core/user_mail.h"
#include "output/layout.h"
#include "support/scenario.h"

#include <QDir>
#include <QFile>

namespace nivar {
namespace {

using testing::AllOf;

class Mailing : public Scenario {
protected:
    Mailing() {
        given(
            "update geparamgen set cdireccip = 'correo.example', ntipopuert = 587, cusername = 'cuenta@valle.example', "
            "cpassword = 'secreto', cusamapi = 'N', cenviaxdll = 'N'");
        given(
            "update asmaestras set cemailasoc = 'socia@valle.example', cnombreaso = 'MORA ANA' where cidasociad = :id",
            {{"id", associate}});
    }
    // Set by its initialiser, which runs before the constructor's body, so the update there can
    // already use it.
    const QString associate = value("select min(cidasociad) from asmaestras").text();
    const QString attachment = company.folder().filePath("REGDB.INI");
    // The address is padded with blanks and the attachment does not exist: such a draft is still
    // sent, without any file.
    const MailDraft draft{" ana@valle.example ", "Factura", "/no/such/file.pdf"};
};

// The two reports are rendered and attached under numbered names, in place of the attachment
// given. Their contents are checked through the captured copy, because the file itself must be
// gone once the mail is sent.
TEST_F(Mailing, AnInvoiceCarriesItsOwnPagesAndLeavesNoFile) {
    session.devices->layouts.add({{.names = {"page"}, .title = "Página"}});
    fun_envemails2(session, {.to = "a@b.example", .attachments = {attachment}}, {{"page"}, {"page"}});
    const auto& mail = output.mails.at(0);
    EXPECT_THAT(mail.files.keys(), ElementsAre("FacturaDigital.pdf", "FacturaDigital2.pdf"));
    EXPECT_TRUE(mail.files.first().startsWith("%PDF"));
    EXPECT_FALSE(QFile::exists(mail.attachments.front()));

    output.mailFails = true;
    EXPECT_THAT(refusalOf([&] { fun_envemails(session, {"a@b.example"}); }), Mentions("No se pudo enviar el Correo."));
}

// Host and port come from the call, trimmed of blanks, while the password is the one stored in
// geparamgen.
TEST_F(Mailing, AGivenServerGetsTheCompanysCredentials) {
    EXPECT_TRUE(fun_envemailsmtp(session, {" a@b.example "}, " otro.example ", 2525));
    const SmtpServer server = output.mails.at(0).server.value();
    EXPECT_EQ(std::tie(server.host, server.port, server.password), std::tuple("otro.example", 2525, "secreto"));

    output.mailFails = true;
    EXPECT_FALSE(fun_envemailsmtp(session, {"a@b.example"}, "otro.example", 25));
    EXPECT_THAT(user.told(),
                ElementsAre(AllOf(Mentions("Error:         55\nLinea: "), Mentions("\nMensaje: El servidor"))));
    // Without the table the credentials cannot be read, which gives a false result and a message
    // of its own, not an exception.
    given("drop table geparamgen");
    EXPECT_FALSE(fun_envemailsmtp(session, {"a@b.example"}, "otro.example", 25));
    EXPECT_THAT(user.told(), Contains("No se pudo consultar el usuario y contraseña."));
}

// The copy address is dropped and empty attachment names are skipped, but a file given twice is
// sent twice.
TEST_F(Mailing, AnElectronicInvoiceGoesWithoutCopiesAndWithItsGivenFiles) {
    fun_envemailsFactElectron(
        session, {.to = "a@b.example", .attachments = {attachment, "", attachment}, .copies = "c@b.example"});
    EXPECT_EQ(output.mails.at(0).copies, "");
    EXPECT_EQ(output.mails.at(0).attachments, QStringList({attachment, attachment}));
    EXPECT_FALSE(output.mails.at(0).server);

    EXPECT_TRUE(fun_envemailsFactElectronSMTP(session, {.to = "a@b.example", .attachments = {"", attachment}},
                                              " otro.example ", 2525));
    const auto& sent = output.mails.at(1);
    EXPECT_EQ(std::tie(sent.server->host, sent.server->port, sent.server->user),
              std::tuple("otro.example", 2525, "cuenta@valle.example"));
    EXPECT_EQ(sent.attachments, QStringList({attachment}));
    output.mailFails = true;
    EXPECT_FALSE(fun_envemailsFactElectronSMTP(session, {"a@b.example"}, "otro.example", 25));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("\nMensaje: El servidor")));
}

// The expected answer is worked out from what Linux says about this machine's interfaces, so the
// test holds with or without a network.
TEST_F(Mailing, TheWorkstationIsConnectedWhenAnInterfaceBesidesItsOwnLoopIsUp) {
    bool up = false;
    for (const QFileInfo& each : QDir("/sys/class/net").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile flags(each.filePath() + "/flags"), state(each.filePath() + "/operstate");
        if (!flags.open(QFile::ReadOnly) || !state.open(QFile::ReadOnly))
            continue;
        // The flags are hexadecimal text, and bit 0x8 marks the loopback interface, which is up
        // even on a machine with no connection.
        const bool loopback = flags.readAll().trimmed().toUInt(nullptr, 16) & 0x8;
        up |= !loopback && state.readAll().trimmed() == "up";
    }
    EXPECT_EQ(ComprobarConexionInternet(), up);
}

TEST_F(Mailing, ReceiptsGoToAssociatesAndTheUnsentAreListed) {
    std::vector<UnsentMail> unsent;
    EXPECT_TRUE(enviaSMTP(session, associate, attachment, &unsent));
    // The installation number decides the subject: the first mail names the shop's consumption,
    // the second the receipt.
    atInstallation("0092");
    EXPECT_TRUE(enviaSMTP(session, associate, attachment, &unsent));
    EXPECT_EQ(output.mails.at(0).subject, "Información Consumo Tienda" + session.values().vpbc_nomempresa);
    EXPECT_THAT(output.mails.at(0).body, Mentions("Estimado Asociado  MORA ANA\n"));
    EXPECT_EQ(output.mails.at(1).subject, "Trámite electrónico de comprobante de soda");

    EXPECT_FALSE(enviaSMTP(session, "nadie", attachment, &unsent));
    output.mailFails = true;
    EXPECT_FALSE(enviaSMTP(session, associate, attachment, &unsent));
    ASSERT_EQ(unsent.size(), 2);
    // An associate that is not found is listed by the id asked for, with an empty name. One whose
    // mail failed is listed with the name from the table.
    EXPECT_EQ(unsent[0].cidasociad + '|' + unsent[0].cnombreaso + '|' + unsent[1].cnombreaso, "nadie||MORA ANA");
    // Failures go only to the list, so a run over many associates is not stopped by messages.
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(user.notices.back(), "");
}

TEST_F(Mailing, EachChannelHasItsSenderAndItsConfirmation) {
    met_enviarcorreo(session, draft, MailProtocol::Smtp);
    met_enviarcorreo(session, draft, MailProtocol::Mapi);
    EXPECT_THAT(user.told(), ElementsAre("Mensaje Enviado Exitosamente", "Mensaje Enviado Exitosamente"));
    EXPECT_EQ(output.mails.at(0).from, "msolis@valleazul.example");
    // The draft has no body, so the subject serves as one.
    EXPECT_EQ(output.mails.at(0).body, "Factura");
    EXPECT_THAT(output.mails.at(0).files, IsEmpty());
    EXPECT_FALSE(output.mails.at(1).server);

    given("update geparamgen set cenviaxdll = 'S'");
    atInstallation("0265");
    met_enviarcorreo(session, {"a@b.example", "Factura"}, MailProtocol::Smtp);
    met_enviarcorreo(session, {"a@b.example", "Factura"}, MailProtocol::Mapi);
    EXPECT_EQ(output.mails.at(2).from, "cuenta@valle.example");
    EXPECT_EQ(output.mails.size(), 4);
    // Reading told() also empties it, or the two confirmations read above would still be there.
    // Empty here means that the last two mails were sent without a confirmation.
    EXPECT_THAT(user.told(), IsEmpty());
}

// The changes pile up from case to case, so the cases also fix the order of the checks. By the
// last one the address, the user's name and the server are all blank, and the server is the one
// reported. The first changes nothing and shows the plain failure to send.
TEST_F(Mailing, NothingIsSentWithoutServerOrSender) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"select 1", "No se pudo enviar el Correo."},
        {"update geadminusu set cemailusua = ''", "Dirección de Correo Electrónico del Usuario."},
        {"update geadminusu set cnomusuari = ''", "No se ha definido el Nombre del Usuario"},
        {"update geparamgen set cdireccip = ''", "No se ha definido la Dirección del Servidor de Correos."}};
    output.mailFails = true;
    for (const auto& [change, message] : cases) {
        given(change);
        EXPECT_THAT(refusalOf([&] { met_enviarcorreo(session, draft, MailProtocol::Mapi); }), Mentions(message));
    }
}

TEST_F(Mailing, TheContainerKeepsItsFailuresAndNeedsNoServerForTheMailProgram) {
    EXPECT_TRUE(correomapismtp(session, {}).enviado);
    // A recipient without a subject is refused on construction, whereas an entirely empty draft is
    // accepted.
    EXPECT_THAT(refusalOf([&] { correomapismtp(session, {"a@b.example"}); }), Mentions("No se especificó el asunto"));

    given("update geparamgen set cdireccip = ''");
    correomapismtp bySmtp(session, draft);
    EXPECT_FALSE(bySmtp.met_enviarcorreo());
    // The failure shows in the returned false and in mensaje, while enviado keeps the true it had
    // from the start.
    EXPECT_TRUE(bySmtp.enviado);
    EXPECT_EQ(bySmtp.mensaje, "No se ha definido la Dirección del Servidor de Correos.");

    given("update geparamgen set cusamapi = 'S'");
    correomapismtp byProgram(session, draft);
    // Replaces the draft's recipient with the associate's stored address. The server is still
    // blank, which does not matter to the mail program.
    EXPECT_TRUE(byProgram.met_cargaremail(associate));
    EXPECT_TRUE(byProgram.met_enviarcorreo());
    EXPECT_EQ(output.mails.at(0).to, "socia@valle.example");
    EXPECT_THAT(user.told(), IsEmpty());
}

} // namespace
} // namespace nivar
