/*
 * Checks what happens before a void writes its reversal: reading the settings, listing the
 * registers open to the user, loading the invoice, copying it to the backup tables and judging the
 * date. Refusals come in different shapes, and the tests keep them apart: settings refuse with a
 * message, an invoice that is not found gives an empty result, and one with a broken entry still
 * loads but carries its problem. Scenes are set by direct updates of the sample database, made
 * just before the call that has to notice them.
 */
#include "void_scenario.h"

namespace nivar {
namespace {

class VoidLoad : public VoidScenario {
protected:
    PostedInvoice cashSale(int n = 9) {
        startNewInvoice();
        sell(n, 1);
        pay("01");
        return save();
    }
    static QStringList codesOf(const Table& registers) {
        QStringList codes;
        for (const Row& row : registers)
            codes += row.text("ccodigocaj");
        return codes;
    }
};

TEST_F(VoidLoad, TheFormDoesNotOpenWithoutItsParameters) {
    // An empty faparametr gives the same message as an empty movement type.
    const std::pair<const char*, const char*> cases[]{
        {"update faparametr set cmovidevol = ''", "No ha sido definido el tipo de movimiento para anulaciones"},
        {"update faparametr set ctipasifac = ''", "No está definido el tipo de asiento de facturación"},
        {"update faparametr set cusdbrepcr = 'S', cdbreplcre = '', cctarepcre = '1-01'",
         "No está definida la base de datos para replicar la anulación de los créditos en facturación"},
        {"update faparametr set cusdbrepcr = 'S', cdbreplcre = 'RPL', cctarepcre = ''",
         "No está definida la cuenta contable para replicar la anulación de los créditos en facturación"},
        {"delete from faparametr", "No ha sido definido el tipo de movimiento para anulaciones"},
    };
    // The two replication refusals depend on this installation, so it is set before the cases run.
    atInstallation("0450");
    for (const auto& [scene, refusal] : cases) {
        SCOPED_TRACE(scene);
        // Never committed, so the scene is rolled back at the end of the turn and the next case
        // starts from complete parameters again.
        Transaction undone(db);
        given(scene);
        EXPECT_EQ(refusalOf([&] { settings(); }), refusal);
    }
    // Elsewhere the replication is not read.
    atInstallation("0001");
    given("update faparametr set cusdbrepcr = 'S', cdbreplcre = '', cconecthac = 'S'");
    // The missing replication database stopped the form at 0450. Here the same gap is ignored, and
    // the setting reads as false although its column holds 'S'.
    const VoidSettings read = settings();
    EXPECT_EQ(read.cmovidevol, "0003");
    EXPECT_EQ(read.ctipasient, "FAC");
    EXPECT_FALSE(read.prp_cusdbrepcr);
    EXPECT_TRUE(read.prp_conectividadservice);
    EXPECT_TRUE(read.prp_respaldo);
}

TEST_F(VoidLoad, AUserVoidsOnlyAtTheRegistersHeIsGranted) {
    Workstation cashier(company, "CAJERA");
    // The administrator loses 0002 as well, which shows that the grants in faderanufa decide for
    // him too.
    given("delete from faderanufa where ccodigousu = 'ADMIN' and ccodigocaj = '0002'");
    EXPECT_EQ(codesOf(voidableRegisters(session)), QStringList{"0001"});
    // Keeping the register is no grant: the cashier of 0002 voids there only once someone grants it.
    EXPECT_THAT(codesOf(voidableRegisters(cashier.session)), IsEmpty());
    given("insert into faderanufa (ccodigocaj, ccodigousu) values ('0002', 'CAJERA')");
    EXPECT_EQ(codesOf(voidableRegisters(cashier.session)), QStringList{"0002"});
}

TEST_F(VoidLoad, ATypedNumberLoadsTheRegistersInvoiceAndAnIdentityLoadsItsOwn) {
    const PostedInvoice first = cashSale();
    forClient();
    given("update ccclientes set cutifacele = 'N' where cidcliente = 'C001'");
    const PostedInvoice second = cashSale(10);

    // The number is typed without its zeros, and the second sale of the register is found.
    std::optional<InvoiceToVoid> typed = cargar_factura(session, {.ccodigocaj = "0001", .cnumdocume = "2"});
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->nconsdocum(), second.nconsdocum);
    EXPECT_EQ(typed->ctipoclien, "C");
    EXPECT_EQ(typed->customer, "C001");
    EXPECT_FALSE(typed->electronic);
    EXPECT_FALSE(typed->problem);
    EXPECT_EQ(typed->saved.lines.size(), 1);
    EXPECT_FALSE(typed->entryLines.empty());

    EXPECT_FALSE(cargar_factura(session, {.ccodigocaj = "0002", .cnumdocume = "2"}));
    EXPECT_FALSE(cargar_factura(session, {.ccodigocaj = "0001", .cnumdocume = ""}));
    // The identity wins over the number: 2 is typed, but the identity of the first sale is given
    // and the first sale is loaded.
    const std::optional<InvoiceToVoid> picked =
        cargar_factura(session, {.ccodigocaj = "0001", .cnumdocume = "2", .nconsdocum = first.nconsdocum});
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->cnumdocume(), first.cnumdocume);
    EXPECT_EQ(picked->ctipoclien, "I");
    EXPECT_TRUE(picked->electronic);

    // Without its entry it still loads, with what stopped the rest.
    given("delete from coasientos where cnumasient = :entry", {{"entry", first.entry.cnumasient}});
    const std::optional<InvoiceToVoid> orphan =
        cargar_factura(session, {.ccodigocaj = "0001", .cnumdocume = first.cnumdocume});
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->problem->text, "No se encontró el asiento contable de la factura.");
    EXPECT_TRUE(orphan->entryLines.empty());
    EXPECT_TRUE(orphan->entry.isEmpty());
    // Here the entry's header stays and its lines are gone, which is reported as an inconsistency
    // and not as a missing entry.
    given("delete from codesgnoapli where cnumasient = :entry", {{"entry", second.entry.cnumasient}});
    EXPECT_THAT(cargar_factura(session, {.ccodigocaj = "0001", .cnumdocume = "2"})->problem->text,
                Mentions("Se produjo una inconsistencia al consultar el detalle del asiento."));
}

TEST_F(VoidLoad, TheBackupCopiesTheInvoiceOnceAndAsTheInstallationKeepsIt) {
    const PostedInvoice posted = cashSale();
    // A null here must arrive in the backup as 0.
    given("update fadocument set nnumconsec = null");
    given("update fadetadocu set ncanunisue = 3, nprecioxun = 5");
    // The same loaded invoice serves both installations below, so the difference between 0|0 and
    // 3|5 arises while copying.
    const InvoiceToVoid invoice = loaded(posted);
    // A header left by a copy whose lines failed is replaced.
    given("insert into fadocumori (nconsdocum, cnumdocume) values (:id, :number)",
          {{"id", posted.nconsdocum}, {"number", posted.cnumdocume}});
    atInstallation("0049");
    EXPECT_TRUE(met_respaldofactura(session, invoice));
    // The repeated call succeeds too, but adds no second header and no second set of lines.
    EXPECT_TRUE(met_respaldofactura(session, invoice));
    EXPECT_THAT(rows("select nnumconsec, nmontotota from fadocumori"), ElementsAre("0|3390"));
    EXPECT_THAT(rows("select ncanunisue, nprecioxun, ncantidad from fadetadori"), ElementsAre("0|0|1"));

    atInstallation("0001");
    // Both backup tables are emptied first, since an invoice already backed up would not be copied
    // again.
    given("delete from fadocumori");
    given("delete from fadetadori");
    EXPECT_TRUE(met_respaldofactura(session, invoice));
    EXPECT_THAT(rows("select ncanunisue, nprecioxun from fadetadori"), ElementsAre("3|5"));
}

TEST_F(VoidLoad, AFailedBackupKeepsNothingAndTellsTheUser) {
    const PostedInvoice posted = cashSale();
    const InvoiceToVoid invoice = loaded(posted);
    // The copy knows nothing of this mandatory column, so the header goes in and the insert of the
    // lines fails.
    given("alter table fadetadori add column nobligada integer not null");
    user.told();
    EXPECT_FALSE(met_respaldofactura(session, invoice));
    EXPECT_THAT(user.told(), Contains(Mentions("No se pudo respaldar la tabla Fadetadocu.")));
    // The header is undone together with the lines, so no half backup is left behind.
    EXPECT_EQ(value("select count(*) from fadocumori").integer(), 0);
}

TEST_F(VoidLoad, TheDateTestLetsThroughMovesOrRefusesAVoid) {
    // Today is fixed because it is the upper limit of the accepted dates and also the date to
    // which an old void is moved.
    session.vpbdfechahoy = QDateTime(QDate(2026, 5, 10), QTime(9, 0));
    given("update coparaespe set dfechainic = '2026-03-31'");
    struct Case {
        QDate date;
        // Empty where no question is expected. The field after holds the date once the call
        // returns, and an empty told means that no message may appear.
        std::optional<Answer> answer;
        bool passes;
        QDate after;
        const char* told;
    };
    // From 31/03 to 10/05 a date passes as it is, and a later one is refused without a question.
    // 11/03 lies before the start but not before 28/02, so a yes moves it to today, 10/05, and a
    // no leaves it alone. 20/01 lies before 28/02 as well, so even a yes ends in a refusal.
    const Case cases[]{
        {{2026, 4, 15}, {}, true, {2026, 4, 15}, ""},
        {{2026, 5, 11}, {}, false, {2026, 5, 11}, "entre el 31/03/2026 00:00:00 y el 10/05/2026."},
        {{2026, 3, 11}, Answer::Yes, true, {2026, 5, 10}, ""},
        {{2026, 3, 11}, Answer::No, false, {2026, 3, 11}, ""},
        {{2026, 1, 20}, Answer::Yes, false, {2026, 1, 20}, "entre el 28/02/2026 00:00:00 y el 10/05/2026."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.date.toString().toStdString());
        user.told();
        if (each.answer)
            user.willAnswer(*each.answer);
        // A copy, because met_evalfecha changes the date it is given when it moves the void.
        QDate date = each.date;
        EXPECT_EQ(met_evalfecha(session, date), each.passes);
        EXPECT_EQ(date, each.after);
        const QStringList told = user.told();
        if (QString(each.told).isEmpty())
            EXPECT_THAT(told, IsEmpty());
        else
            EXPECT_THAT(told, ElementsAre(Mentions(each.told)));
    }
    EXPECT_THAT(user.questions, Contains(Mentions("fecha mayor o igual a 28/02/2026 00:00:00.")));

    // Without the special parameters there is no start to compare with, so even the work date is
    // refused.
    given("delete from coparaespe");
    QDate date = session.workDate();
    EXPECT_FALSE(met_evalfecha(session, date));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Parámetros Especiales.\rProcedimiento:")));
}

} // namespace
} // namespace nivar
