#include "db/connection.h"
#include "orders/layouts/orders_layouts.h"
#include "orders/ticket_authorisation.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The report dialog, during which something happens elsewhere before the user closes it.
class StandingDialog : public OutputDialogs {
public:
    explicit StandingDialog(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}

    // The callback runs before this returns, so whatever it does has already happened when the
    // printing code regains control.
    void offerReport(const Layout&, Report, ReportOutput) override {
        ++offered;
        meanwhile_();
    }
    std::optional<PrinterChoice> choosePrinter(const QString&, bool) override { return std::nullopt; }
    void composeMail(const MailDraft&) override {}
    QString chooseSavePath(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

    int offered = 0;

private:
    std::function<void()> meanwhile_;
};

/// Invoice 5001, charged to supplier 0001 ("05"), bought 3 rights of rice and 1 of milk; invoice 5002, in history,
/// of the same number at another register, 2 rights.
class TicketAuthorisations : public Scenario {
protected:
    TicketAuthorisations() {
        // The rate has three decimals so that the rounding shows on loading. The conflict clause
        // makes it hold even if the day already has a rate.
        given(
            "insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) values "
            "('002', '2026-12-20', 500, 512.345) on conflict (ccodmoneda, dfechatipo) do update set ntipocamve = 512.345");
        const QString header = " (nconsdocum, cnumdocume, ccodigocaj, cstatdocum, dfechacrea, nmontotota, cnombrecli) ";
        // Both invoices carry the same cnumdocume and differ in nconsdocum and ccodigocaj, so a
        // lookup by number alone would mix them up.
        given("insert into fadocument" + header +
              "values (5001, '000000000000101', '0001', 'N', '2026-12-20 10:00', 10246.90, 'Ana')");
        given("insert into fahdocumen" + header +
              "values (5002, '000000000000101', '0002', 'N', '2026-12-20 11:00', 5000, 'Eva')");
        // Rice is split over two lines, so its rights have to be summed and its name listed once.
        // ENTREGA adds no right: the units come to 5, but the tests expect 2 + 1 + 1 = 4.
        given("insert into fadetadocu (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad) values "
              "(5001, 1, '007441000000001', 'ARROZ', 2), (5001, 2, '007441000000001', 'ARROZ', 1), "
              "(5001, 3, '007441000000004', 'LECHE', 1), (5001, 4, '000000000000002', 'ENTREGA', 1)");
        given("insert into fahdetadoc (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad) values "
              "(5002, 1, '007441000000001', 'ARROZ', 2)");
        given("insert into fapagodocu (nconsdocum, ccodformpa, ccodigolin) values (5001, '05', '0001')");
        given("insert into fahpagodoc (nconsdocum, ccodformpa, ccodigolin) values (5002, '05', '0001')");
        currencies = cargar_monedas(session);
    }

    // Starts with the invoice, a supplier matching the seeded payment lines, and a reservation,
    // and lets cargar_factura fill in the rest. A refusal from it passes on to the caller.
    TicketAuthorisation loaded(qint64 invoice) {
        TicketAuthorisation a{.nconsdocum = invoice, .ccodprovee = "0001", .creservaci = "R-77"};
        cargar_factura(session, a, currencies);
        return a;
    }

    // The route is in lower case on purpose: the saved rows are expected in capitals.
    static AuthorisedTicket ticket(const QString& name, Decimal rights) {
        return {.cnombre = name, .dfechasali = {2027, 1, 5}, .cruta = "sjo-lir", .ncantidad = rights};
    }

    QString stateOf(qint64 id) {
        return value("select cestadauto from faencautor where nidautor = :id", {{"id", id}}).text();
    }

    AuthorisationCurrencies currencies;
};

TEST_F(TicketAuthorisations, AnInvoiceGivesItsRightsRateAndAmountsWhereverItIs) {
    const TicketAuthorisation current = loaded(5001);
    EXPECT_EQ(current.cnumdocume, "000000000000101");
    EXPECT_EQ(current.nderechos, 4);
    EXPECT_EQ(current.cperiodo, "ARROZ");
    // The seeded 512.345 comes back as 512.35, so a half cent is rounded up. The amount is rounded
    // too: 10246.90 / 512.35 is about 19.9998, and 20 is expected.
    EXPECT_EQ(current.ntipocambi, 512.35_d);
    EXPECT_EQ(current.nmontoextr, 20_d); // 10246.90 / 512.35
    EXPECT_EQ(loaded(5002).nderechos, 2);
    EXPECT_EQ(refusalOf([&] { loaded(9999); }), "La factura no existe.");
    EXPECT_EQ(currencies.referenceName, "Dólares");
}

// validar_item judges one candidate against the tickets already in the authorisation, while
// validar judges the authorisation as a whole, including its rate and reservation.
TEST_F(TicketAuthorisations, TicketsMustAddUpToTheRightsBought) {
    TicketAuthorisation a = loaded(5001);
    EXPECT_EQ(refusalOf([&] { validar_item(a, ticket("", 1)); }), "Debe incluir el nombre del beficiario del boleto.");
    EXPECT_EQ(refusalOf([&] { validar_item(a, {.cnombre = "x", .ncantidad = 1}); }), "Debe incluir la ruta");
    EXPECT_EQ(refusalOf([&] { validar_item(a, ticket("x", 0)); }), "Debe seleccionar la cantidad de derechos.");
    // The first ticket may exceed the rights; the save then refuses.
    EXPECT_NO_THROW(validar_item(a, ticket("x", 5)));
    a.tickets = {ticket("x", 5)};
    EXPECT_EQ(refusalOf([&] { validar(a); }), "La cantidad de derechso de los boletos no coincide con la facturada.");
    // With 3 rights already given out, 2 more make 5, over the 4 bought. The same excess passed
    // above because the list was still empty.
    a.tickets = {ticket("x", 3)};
    EXPECT_EQ(refusalOf([&] { validar_item(a, ticket("y", 2)); }),
              "El número de derechos no puede exceder lo facturado");
    // The rights are raised to 100 so that the sixteenth ticket meets the limit on tickets and not
    // the one on rights, which 15 + 1 would otherwise break first.
    a.nderechos = 100;
    a.tickets = std::vector<AuthorisedTicket>(15, ticket("x", 1));
    EXPECT_EQ(refusalOf([&] { validar_item(a, ticket("y", 1)); }),
              "El número máximo de boletos por autorizacion es 15");
    // Loading afresh brings back the 4 rights, and one ticket of 4 matches them, so the rate is
    // the only thing left to refuse.
    a = loaded(5001);
    a.tickets = {ticket("x", 4)};
    a.ntipocambi = 0;
    EXPECT_EQ(refusalOf([&] { validar(a); }), "El tipo de cambio es incorrecto.");
    a.ntipocambi = 1;
    // A reservation made of blanks counts as none.
    a.creservaci = " ";
    EXPECT_EQ(refusalOf([&] { validar(a); }), "Debe incluir la reservación.");
}

TEST_F(TicketAuthorisations, AnAuthorisationIsSavedPrintedTwiceModifiedAndVoided) {
    TicketAuthorisation a = loaded(5001);
    a.tickets = {ticket("ana mora", 3), ticket("luis mora", 1)};
    // Counts the requests one save makes, so that a query added for each ticket or check shows up
    // as a failure here.
    const qint64 before = db.requests();
    const qint64 id = salvar(session, a);
    EXPECT_LE(db.requests() - before, 7);
    // ntiquetes counts the tickets, 2, while nderechos adds up their rights, 3 + 1 = 4.
    EXPECT_EQ(rows("select nconsautor, cestadauto, ntiquetes, nderechos, ccodigousu from faencautor"),
              QStringList{"101|N|2|4|ADMIN"});
    EXPECT_EQ(rows("select cnombre, cruta, ncantidad from fadetautor order by nlinea"),
              (QStringList{"ANA MORA|SJO-LIR|3", "LUIS MORA|SJO-LIR|1"}));

    // Composing a report does not advance the state: after two of them, a single advancePrintState
    // still leads from N to I.
    TicketAuthorisation shown = cargar_autorizacion(session, id);
    EXPECT_EQ(authorisationReport(session, shown).values.text("vlcc_imp"), "PRIMERA IMPRESIÓN");
    EXPECT_EQ(authorisationReport(session, shown).values.text("vlcc_periodo"), "ARROZ, LECHE");
    advancePrintState(session, id);
    EXPECT_EQ(stateOf(id), "I");
    shown = cargar_autorizacion(session, id);
    EXPECT_EQ(authorisationReport(session, shown).values.text("vlcc_imp"), "REIMPRESION");
    advancePrintState(session, id);
    advancePrintState(session, id);
    EXPECT_EQ(stateOf(id), "R");

    // A modification rewrites the tickets, keeping the number a ticket was loaded with.
    given("update fadetautor set cnumboleto = 'B-1' where cnombre = 'ANA MORA'");
    // Loaded again after the update, so that the ticket carries B-1 into the save that rewrites
    // the rows.
    shown = cargar_autorizacion(session, id);
    shown.tickets.pop_back();
    // Dropping the ticket of 1 and raising the other from 3 to 4 keeps the total at the 4 rights
    // validar asks for.
    shown.tickets.front().ncantidad = 4;
    salvar(session, shown);
    EXPECT_EQ(rows("select cnombre, ncantidad, cnumboleto from fadetautor"), QStringList{"ANA MORA|4|B-1"});
    EXPECT_EQ(rows("select ntiquetes, cestadauto from faencautor"), QStringList{"1|R"});

    user.willAnswer(Answer::Yes);
    anular(session, cargar_autorizacion(session, id));
    EXPECT_EQ(stateOf(id), "A");
    // Advancing a voided authorisation is not refused. It simply leaves A in place, so a late
    // print cannot bring the authorisation back.
    advancePrintState(session, id);
    EXPECT_EQ(stateOf(id), "A");
    EXPECT_EQ(refusalOf([&] { anular(session, cargar_autorizacion(session, id)); }), "La autorización ya está anulada");
    EXPECT_EQ(authorisationReport(session, cargar_autorizacion(session, id)).values.text("vlcc_imp"), "ANULADA");
}

TEST_F(TicketAuthorisations, AnInvoiceHasOneAuthorisationNotVoidedAndEqualNumbersStayApart) {
    TicketAuthorisation a = loaded(5001);
    a.tickets = {ticket("ana", 4)};
    const qint64 first = salvar(session, a);
    // The id went only into first, so saving the same value again counts as a new authorisation
    // for the invoice and not as a modification.
    EXPECT_EQ(refusalOf([&] { salvar(session, a); }), "La factura ya tiene una autorización de boletos.");
    EXPECT_EQ(value("select count(*) from faencautor"), 1);

    // The history invoice of the same number has an authorisation of its own, with its own tickets.
    TicketAuthorisation other = loaded(5002);
    other.tickets = {ticket("eva", 2)};
    const qint64 second = salvar(session, other);
    EXPECT_NE(first, second);
    EXPECT_EQ(cargar_autorizacion(session, first).tickets.size(), 1u);
    EXPECT_EQ(cargar_autorizacion(session, second).tickets.front().cnombre, "EVA");

    // Voided, the invoice may be authorised again.
    given("update faencautor set cestadauto = 'A' where nidautor = :id", {{"id", first}});
    EXPECT_NE(salvar(session, a), first);
}

// Both workstations save the same authorisation, and one of the two must be turned away. The
// single row in fadetautor shows that the loser left no ticket behind either.
TEST_F(TicketAuthorisations, TwoWorkstationsAuthorisingOneInvoiceSaveOnce) {
    TicketAuthorisation a = loaded(5001);
    a.tickets = {ticket("ana", 4)};
    const int saved = race(2, [&](Workstation& at, int) { salvar(at.session, a); });
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(value("select count(*) from faencautor"), 1);
    EXPECT_EQ(value("select count(*) from fadetautor"), 1);
}

// The right is granted for the save and withdrawn by the dialog's callback. The refusal must
// therefore come from a check made after the dialog; offered being 1 proves that the dialog was
// reached, and the state stays N.
TEST_F(TicketAuthorisations, ThePrintsAdvanceReadsTheRightSoThatOneTakenDuringTheDialogKeepsTheState) {
    session.menuGrants = [](Session&, const QString&) { return true; };
    const PostingRight right{"fafpautori", RightKind::Process};
    TicketAuthorisation a = loaded(5001);
    a.tickets = {ticket("ana", 4)};
    const qint64 id = salvar(session, a, right);
    session.devices->layouts.add(ordersLayouts());
    const auto dialog = std::make_shared<StandingDialog>([this] { takeEveryRight(); });
    session.devices->dialogs = dialog;
    EXPECT_EQ(refusalOf([&] { imprimir(session, cargar_autorizacion(session, id), right); }),
              "No posee derechos para usar esta opción.");
    EXPECT_EQ(dialog->offered, 1);
    EXPECT_EQ(stateOf(id), "N");

    // With the right, each print advances the state in a transaction of its own.
    session.menuGrants = [](Session&, const QString&) { return true; };
    session.devices->dialogs = std::make_shared<StandingDialog>([] {});
    // The state ends at I, not R: had a failed attempt kept its advance, the attempt that
    // succeeded would have moved it one step further.
    sweepFailures([&] { imprimir(session, cargar_autorizacion(session, id), right); });
    EXPECT_EQ(stateOf(id), "I");
    sweepFailures([&] { advancePrintState(session, id, right); });
    EXPECT_EQ(stateOf(id), "R");
    expectBooksBalance(db);
}

// Either order ends in A: a print that comes first is overwritten by the void, and one that comes
// second finds A and leaves it. Neither side is refused, hence the 2.
TEST_F(TicketAuthorisations, APrintThatMeetsAVoidLeavesTheAuthorisationVoided) {
    TicketAuthorisation a = loaded(5001);
    a.tickets = {ticket("ana", 4)};
    const qint64 id = salvar(session, a);
    EXPECT_EQ(race(2,
                   [&](Workstation& at, int number) {
                       if (number == 0)
                           voidAuthorisation(at.session, id);
                       else
                           advancePrintState(at.session, id);
                   }),
              2);
    EXPECT_EQ(stateOf(id), "A");
}

TEST_F(TicketAuthorisations, TheSaveSweepsItsFailures) {
    TicketAuthorisation a = loaded(5001);
    a.tickets = {ticket("ana", 3), ticket("luis", 1)};
    // The id is assigned inside the swept action, so it comes from the attempt that returned, and
    // the reload below needs it.
    sweepFailures([&] { a.nidautor = salvar(session, a); });
    a = cargar_autorizacion(session, a.nidautor);
    a.tickets.pop_back();
    sweepFailures([&] { salvar(session, a); });
    EXPECT_EQ(value("select count(*) from fadetautor"), 1);
}

} // namespace
} // namespace nivar
