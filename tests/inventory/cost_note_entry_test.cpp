/*
 * Drives a debit or credit cost note from opening to printed voucher without a window, against a
 * sample database. A test changes rows with given(), starts the entry, calls the enter and choose
 * methods as a user would, and reads back the entry, the tables, the messages and the printed
 * reports. Opening reads the accounting parameters, the rights and the movement types, so what a
 * test wants seen at opening is set before start(). procesar() joins the steps: rights, checks,
 * question, posting, voucher, closing message. Failures come back either as a thrown Refusal or
 * DbError, or as a message told to the user, and the tests tell these apart.
 */
#include "core/session_core.h"
#include "inventory/cost_note_entry.h"
#include "inventory/layouts/inventory_layouts.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// Sample product n: valued "P", "C", "F" and "L" in turn, 150 units at 0.8 of its price, 100 of them in the shop.
QString product(int n) {
    // Gives the thirteen digits as typed, without the padding: product(1) is "7441000000001",
    // which the entry stores as "007441000000001". The literal is too large for a 32-bit int, so
    // the sum is made in a 64-bit type.
    return QString::number(7441000000000 + n);
}

// Holds at most one entry at a time, on top of the session, database, user and output that
// Scenario supplies.
class CostNoteEntryTest : public Scenario {
protected:
    // Runs once Scenario is built, so the session exists, and before any entry does, so the
    // layouts are in place by the time procesar() prints its voucher.
    CostNoteEntryTest() { session.devices->layouts.add(inventoryLayouts()); }

    // Builds a new entry in the same storage and destroys the one before, so a reference from an
    // earlier start() must not be used after a second call.
    CostNoteEntry& start() { return entry_.emplace(session); }

    /// The movement types offered, as "code account".
    static QStringList offered(const CostNoteEntry& entry) {
        // Keeps the order of the entry's list, so a comparison with ElementsAre checks the sorting
        // too. A type without an account ends in a blank, as in "0001 ".
        QStringList types;
        for (const CostNoteMovementType& type : entry.movementTypes())
            types << type.ccodmovinv + ' ' + type.ccuentacon;
        return types;
    }

    // Empty until start(), because the constructor already reads the database and would miss rows
    // that a test changes first.
    std::optional<CostNoteEntry> entry_;
};

TEST_F(CostNoteEntryTest, OpensWithTheMaskAndTheTypesOfADebitNoteAndReloadsThemForEachKind) {
    CostNoteEntry& entry = start();
    EXPECT_EQ(entry.accountMask(), "9-99-99-999");
    EXPECT_TRUE(entry.mayProcess());
    EXPECT_EQ(entry.kind(), CostNoteKind::Debit);
    // Entry types by their description: "Ajuste de entrada", "Compra", "Devolución de venta"; the first is taken.
    EXPECT_THAT(offered(entry), ElementsAre("0004 4-02-01-003", "0001 ", "0003 "));
    EXPECT_EQ(entry.movementType(), "0004");
    EXPECT_EQ(entry.account(), "4-02-01-003");
    EXPECT_EQ(entry.accountName(), "Sobrantes de inventario");

    entry.chooseKind(CostNoteKind::Credit);
    // The codes are out of numeric order, 0005, 0008, 0007, 0002, because the list goes by
    // description; 0005 is preselected for being first, not for its number.
    EXPECT_THAT(offered(entry), ElementsAre("0005 6-01-01-003", "0008 ", "0007 6-01-01-001", "0002 "));
    EXPECT_EQ(entry.movementType(), "0005");
    EXPECT_EQ(entry.accountName(), "Faltantes de inventario");
    // A type without an account leaves none.
    entry.chooseMovementType("0008");
    EXPECT_EQ(entry.account(), "");
    EXPECT_EQ(entry.accountName(), "");
    EXPECT_THAT(user.told(), IsEmpty());

    // The types are taken away while the form is open. chooseKind() reads them again, tells the
    // user of the empty list instead of throwing, and leaves no type chosen from the list before.
    given("delete from intipmovin where ctipoperad = 'E'");
    entry.chooseKind(CostNoteKind::Debit);
    EXPECT_THAT(user.told(), ElementsAre("Error cagando los tipos de movimientos."));
    EXPECT_TRUE(entry.movementTypes().empty());
    EXPECT_EQ(entry.movementType(), "");
}

TEST_F(CostNoteEntryTest, WithoutTheAccountingParametersTheFormDoesNotOpen) {
    // The predicate gets the text of a statement, and returning true makes that statement fail. It
    // is set before start(), since the parameters are read while the entry is being built.
    db.sabotage = [](const QString& statement) { return statement.contains("coparametr"); };
    try {
        start();
        // Without this line the test would pass unnoticed if nothing were thrown, as the other
        // expectations stand in the catch block.
        ADD_FAILURE() << "The entry started.";
    } catch (const DbError& error) {
        // An assertion rather than an expectation, because the explanation is dereferenced just
        // below.
        ASSERT_TRUE(error.explanation);
        EXPECT_EQ(error.explanation->text, "No fue posible cargar los parametros de contabilidad.");
        EXPECT_EQ(error.explanation->title, CostNoteEntry::caption);
    }
}

TEST_F(CostNoteEntryTest, TheAccountIsEditableWhereTheTypeSaysSoAndOnlyDetailAccountsStay) {
    // Only 0004 is opened for editing, so the change to 0001 below shows that the flag follows the
    // type chosen and not the form.
    given("update intipmovin set cmodicuent = 'S' where ccodmovinv = '0004'");
    CostNoteEntry& entry = start();
    EXPECT_TRUE(entry.accountEditable());
    entry.chooseMovementType("0001");
    EXPECT_FALSE(entry.accountEditable());

    // Pairs of the account typed and the name expected. An empty name also means that the account
    // itself must be gone afterwards.
    const std::vector<std::pair<QString, QString>> cases{
        {"1-01-04-001", "Inventario de la tienda"},
        // A heading of the chart takes no postings, and an unknown account is erased.
        {"1-00-00-000", ""},
        {"9-99-99-999", ""},
        {"", ""},
    };
    for (const auto& [account, name] : cases) {
        SCOPED_TRACE(account.toStdString());
        entry.enterAccount(account);
        // For "1-00-00-000" the name is empty, so an empty account is expected; for "1-01-04-001"
        // the account stays as typed.
        EXPECT_EQ(entry.account(), name.isEmpty() ? QString() : account);
        EXPECT_EQ(entry.accountName(), name);
    }

    // Under the older suite every account is taken, and described as "A"; an empty one is still no account.
    session.interfase = "PM30";
    // The entry was started before the suite changed, so the setting is looked at when an account
    // is entered, not at opening. "7-77" would not even fill the mask 9-99-99-999.
    entry.enterAccount("7-77");
    EXPECT_EQ(entry.account(), "7-77");
    EXPECT_EQ(entry.accountName(), "A");
    entry.enterAccount("");
    EXPECT_EQ(entry.account(), "");
}

TEST_F(CostNoteEntryTest, OnlyProductsThatKeepStockAndAreValuedByAverageOrLastCostAreTaken) {
    // Product 000000000000001 is left with no units and is still accepted below: what counts is
    // that a product is kept in stock, not that there is any.
    given("update inproducto set nexistenci = 0 where cnumproduc = '000000000000001'");
    CostNoteEntry& entry = start();
    struct Case {
        QString typed;
        QString refusal;
        QString code;
    };
    // Products 1 to 4 go through the four valuations. "P" and "C" are taken, while "F" and "L" get
    // a refusal of their own, different from that of a product not found.
    const std::vector<Case> cases{
        {product(1), {}, "007441000000001"},
        {product(2), {}, "007441000000002"},
        // Zero-padded to fifteen.
        {"1", {}, "000000000000001"},
        {product(3), "El producto seleccionado no utiliza el tipo de costo de promedio ponderado ni último costo.", ""},
        {product(4), "El producto seleccionado no utiliza el tipo de costo de promedio ponderado ni último costo.", ""},
        // A service keeps no stock.
        {"2", "El producto seleccionado no existe", ""},
        {"999", "El producto seleccionado no existe", ""},
        {"", {}, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed.toStdString());
        // A good product is loaded before each case, so an empty product afterwards proves that
        // the refused or empty input cleared it.
        entry.enterProduct(product(1));
        if (test.refusal.isEmpty())
            entry.enterProduct(test.typed);
        else
            EXPECT_EQ(refusalOf([&] { entry.enterProduct(test.typed); }), test.refusal);
        EXPECT_EQ(entry.product().cnumproduc, test.code);
        if (test.code.isEmpty()) {
            EXPECT_EQ(entry.product().cnomproduc, "");
        }
    }

    entry.enterProduct(product(1));
    EXPECT_EQ(entry.product().cnomproduc, "ARROZ PRECOCIDO 1 KG EL VALLE");
    EXPECT_EQ(entry.product().cost, 800);
    EXPECT_EQ(entry.product().stock, 150);
    // 150 units at 800 make 120,000, the figure that limits a credit note on this product.
    EXPECT_EQ(entry.product().totalCost(), 120'000);
    // Fails the reading of the product itself. Product 1 was loaded until then, and the checks
    // below show that a failed read leaves nothing of it behind.
    db.sabotage = [](const QString& statement) { return statement.contains("ctipvaluac from inproducto"); };
    EXPECT_EQ(refusalOf([&] { entry.enterProduct(product(2)); }), "No se pudieron obtener los datos del producto");
    EXPECT_EQ(entry.product().cnumproduc, "");
    EXPECT_EQ(entry.product().stock, 0);
}

TEST_F(CostNoteEntryTest, TheSearchOffersOnlyTheProductsThatTakeNotes) {
    CostNoteEntry& entry = start();
    const Lookup lookup = entry.productLookup();
    EXPECT_EQ(lookup.title, "Buscar producto");
    // Runs the lookup's own source and filter as a query, so both must be valid SQL and the rows
    // are those the filter lets through.
    const Table offered = db.query("select cnumproduc from " + lookup.source + " where " + lookup.filter);
    EXPECT_EQ(offered.size(), value("select count(*) from inproducto where cmaneexist = 'S' and ctipvaluac in "
                                    "('P', 'C')")
                                  .integer());
    // Product 3 is valued "F" and 000000000000002 is a service, so one is left out by its
    // valuation and the other for keeping no stock.
    EXPECT_FALSE(offered.find("cnumproduc", "007441000000003"));
    EXPECT_FALSE(offered.find("cnumproduc", "000000000000002"));
}

TEST_F(CostNoteEntryTest, TheChecksComeInTheirOrderAndNameTheirField) {
    // Opens the account of every type, so that enterAccount() can later mend type 0001, which
    // comes without one.
    given("update intipmovin set cmodicuent = 'S'");
    CostNoteEntry& entry = start();
    // One step of a chain: mend puts right what the case before was refused for, and so brings up
    // the next check.
    struct Case {
        std::function<void()> mend;
        QString refusal;
        QString field;
    };
    // The cases share one entry and cannot be reordered. The first amount refused is the untouched
    // 0, the next is negative, and 10,000,000,000,000 lies 0.01 above the highest amount allowed.
    const std::vector<Case> cases{
        {[] {}, "Debe seleccionar el producto.", "cnumproduc"},
        {[&] { entry.enterProduct(product(1)); }, "El monto del ajuste debe ser mayor a cero.", "nmontomovi"},
        {[&] { entry.enterAmount(-5); }, "El monto del ajuste debe ser mayor a cero.", "nmontomovi"},
        {[&] { entry.enterAmount(Decimal::parse(u"10000000000000").value()); },
         "El monto del ajuste excede el máximo permitido (9999999999999.99).", "nmontomovi"},
        {[&] {
             // 100 gets past both amount checks, so the unknown type "none" is the first thing
             // left to refuse.
             entry.enterAmount(100);
             entry.chooseMovementType("none");
         },
         "Debe seleccionar el tipo de movimiento de ajuste.", "ccodmovinv"},
        {[&] { entry.chooseMovementType("0001"); }, "La cuenta contable es incorrecta.", "ccuentacon"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.refusal.toStdString());
        test.mend();
        try {
            entry.validar();
            ADD_FAILURE() << "Not refused.";
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.message.text, test.refusal);
            EXPECT_EQ(refusal.message.title, "Mensaje del Sistema");
            // The field tells a window which box the refusal is about, so it is checked along with
            // the text.
            EXPECT_EQ(refusal.field, test.field);
        }
    }
    // The account was the last thing lacking; the same entry now passes every check.
    entry.enterAccount("6-01-01-003");
    EXPECT_NO_THROW(entry.validar());
    // A heading of the chart that comes with the type is no account for a note either.
    given("update intipmovin set ccuentacon = '6-00-00-000' where ccodmovinv = '0001'");
    // The types were read before the update above, so choosing the kind again is what brings the
    // changed account into the list.
    entry.chooseKind(CostNoteKind::Debit);
    entry.chooseMovementType("0001");
    EXPECT_EQ(refusalOf([&] { entry.validar(); }), "La cuenta contable es incorrecta.");
}

TEST_F(CostNoteEntryTest, ObservationsAreOneLineInCapitalsWithoutQuotes) {
    CostNoteEntry& entry = start();
    entry.enterObservations("costo \"nuevo\"\nde l'proveedor\r\nmayo");
    // Both sorts of quote are dropped without a blank, so "l'proveedor" becomes "LPROVEEDOR",
    // while "\n" and "\r\n" each turn into a single blank.
    EXPECT_EQ(entry.observations(), "COSTO NUEVO DE LPROVEEDOR MAYO");
    entry.enterObservations(QString(300, 'x'));
    // Text that is too long is cut to 250 characters, not refused.
    EXPECT_EQ(entry.observations().size(), 250);
}

TEST_F(CostNoteEntryTest, ANoteIsAskedForPostedAndPrintedAndTheNextKeepsItsKindTypeAndAccount) {
    CostNoteEntry& entry = start();
    entry.chooseKind(CostNoteKind::Credit);
    entry.enterProduct(product(1));
    entry.enterAmount(1500);
    entry.enterObservations("revaluación");
    // The answer is set beforehand, because the question is put inside procesar().
    user.willAnswer(Answer::No);
    // A No returns false and throws nothing. The note stays as entered, and the later calls in
    // this test post that same note.
    EXPECT_FALSE(entry.procesar());
    EXPECT_THAT(user.questions, ElementsAre("Realmente desea realizar el movimiento de ajuste?"));
    EXPECT_EQ(value("select count(*) from inmovcosto"), 0);
    // The right taken away once the form is open: the posting reads it again.
    given("update gederechos set cprocdatos = 'N' where maestro = 'INV0310'");
    // Yes is ready this time, so the missing right is the only thing that can stop the posting.
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(refusalOf([&] { entry.procesar(); }), "No posee derechos para usar esta opción.");
    EXPECT_EQ(value("select count(*) from inmovcosto"), 0);
    given("update gederechos set cprocdatos = 'S' where maestro = 'INV0310'");

    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.procesar());
    EXPECT_THAT(user.notices, Contains("Realizando el proceso..."));
    // An empty notice at the end takes the progress text away.
    EXPECT_EQ(user.notices.back(), "");
    // (800 × 150 − 1,500) / 150.
    EXPECT_EQ(value("select npreciouni from inproducto where cnumproduc = '007441000000001'"), 790);
    // Asserted, because the report is taken by its index just below.
    ASSERT_EQ(output.reports.size(), 1u);
    const Report voucher = output.reports[0].document.report();
    EXPECT_EQ(voucher.layout, "inreajuste");
    EXPECT_EQ(voucher.values.text("vlcc_tiponota"), "crédito");
    // The heading and the rows must name the same accounting entry.
    EXPECT_EQ(voucher.values.text("cnumasient"), voucher.rows.front().text("cnumasient"));
    // One row for each warehouse that holds the product.
    EXPECT_THAT(voucher.rows.texts("ccodbodega"), ElementsAre("0002", "0001"));
    EXPECT_EQ(voucher.rows.front().text("cdescripci"), "REVALUACIÓN");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Ajuste aplicado satisfactoriamente.");
    EXPECT_EQ(user.messages[0].icon, Icon::Information);
    EXPECT_EQ(user.messages[0].title, CostNoteEntry::caption);

    // What belongs to one note is cleared, while kind, type and account stay for a run of similar
    // notes.
    EXPECT_EQ(entry.product().cnumproduc, "");
    EXPECT_EQ(entry.amount(), 0);
    EXPECT_EQ(entry.observations(), "");
    EXPECT_EQ(entry.kind(), CostNoteKind::Credit);
    EXPECT_EQ(entry.movementType(), "0005");
    EXPECT_EQ(entry.account(), "6-01-01-003");
    expectBooksBalance(db);
}

TEST_F(CostNoteEntryTest, APrintThatFindsNothingOrFailsIsToldAndTheNoteStands) {
    // Stock is kept twice, by warehouse in inexistenc and as a total in inproducto. Both go to 0,
    // or the total would promise stock that no row has.
    given("update inexistenc set nexistenci = 0 where cnumproduc = '007441000000005'");
    given("update inproducto set nexistenci = 0 where cnumproduc = '007441000000005'");
    CostNoteEntry& entry = start();
    // Without stock a debit note makes the amount the cost, and writes no entry and no movement.
    entry.enterProduct(product(5));
    entry.enterAmount(50);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.procesar());
    // The voucher is built from movements, and this note has none, so there is nothing to print;
    // the posting is still reported as done.
    EXPECT_THAT(user.told(), ElementsAre("No existen datos para imprimir", "Ajuste aplicado satisfactoriamente."));
    EXPECT_EQ(value("select npreciouni from inproducto where cnumproduc = '007441000000005'"), 50);

    entry.enterProduct(product(1));
    entry.enterAmount(100);
    // Matches the voucher's query by its join, so the posting goes through and only the printing
    // fails.
    db.sabotage = [](const QString& statement) { return statement.contains("from inmovinven m join intipmovin"); };
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.procesar());
    db.sabotage = nullptr;
    // Reading told() above emptied the list, so these two messages belong to the second note
    // alone.
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, "Error al emitir reporte.");
    EXPECT_EQ(user.messages[0].title, "Error");
    EXPECT_EQ(user.messages[1].text, "Ajuste aplicado satisfactoriamente.");
    EXPECT_TRUE(output.reports.empty());
    // Both notes are recorded, the one with nothing to print and the one whose printing failed.
    EXPECT_EQ(value("select count(*) from inmovcosto"), 2);
}

TEST_F(CostNoteEntryTest, ARefusedPostingIsToldUnderTheFormsCaptionAndKeepsTheNote) {
    given("update inexistenc set nexistenci = 0 where cnumproduc = '007441000000005'");
    given("update inproducto set nexistenci = 0 where cnumproduc = '007441000000005'");
    // Joins the counter of the movement type and that of the entry type into one text, so a single
    // comparison covers both.
    const QString counters = "select (select nconmovinv from intipmovin where ccodmovinv = '0005') || ' ' || "
                             "(select nconsecuti from cotipasien where ctipasient = 'INV')";
    const Value before = value(counters);
    CostNoteEntry& entry = start();
    entry.chooseKind(CostNoteKind::Credit);
    struct Case {
        int product;
        Decimal amount;
        QString refusal;
    };
    // Product 1 holds 150 units at 800: a stock worth 120,000.
    const std::vector<Case> cases{
        {5, 50, "No se puede aplicar una nota de crédito a un producto sin existencia."},
        {1, 120'000.01_d, "El monto de ajuste es mayor al costo de todos los productos."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.refusal.toStdString());
        entry.enterProduct(product(test.product));
        entry.enterAmount(test.amount);
        user.willAnswer(Answer::Yes);
        try {
            entry.procesar();
            ADD_FAILURE() << "Not refused.";
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.message.text, test.refusal);
            EXPECT_EQ(refusal.message.icon, Icon::Stop);
            // Refusals of the posting carry the form's caption, whereas those of validar() are
            // titled "Mensaje del Sistema".
            EXPECT_EQ(refusal.message.title, CostNoteEntry::caption);
        }
        // The note stays in the entry after the refusal, so the user can correct it and try again.
        EXPECT_EQ(entry.product().cnumproduc, "00" + product(test.product));
        EXPECT_EQ(entry.amount(), test.amount);
    }
    // Neither refused posting may use up a number, or the series would have gaps.
    EXPECT_EQ(value(counters), before);
    EXPECT_EQ(value("select count(*) from inmovcosto"), 0);
    EXPECT_TRUE(output.reports.empty());
}

TEST_F(CostNoteEntryTest, WithoutTheOwnRowsProcessRightNothingIsAskedOrPosted) {
    given("update gederechos set cprocdatos = 'N' where maestro = 'INV0310' and cidusuario = 'ADMIN'");
    CostNoteEntry& entry = start();
    // The right is read at opening, which lets a window disable its button before anything is
    // typed.
    EXPECT_FALSE(entry.mayProcess());
    entry.enterProduct(product(1));
    entry.enterAmount(100);
    EXPECT_EQ(refusalOf([&] { entry.procesar(); }), "No posee derechos para usar esta opción.");
    // The right is checked before the question, so a user without it is not asked in vain.
    EXPECT_THAT(user.questions, IsEmpty());

    // A group's row does not count for this form.
    given("delete from gederechos where maestro = 'INV0310'");
    given("insert into geadminusu (ccodigousu, cesungrupo) values ('G1', 'S')");
    given("insert into geuserxgro values ('ADMIN', 'G1', 1)");
    given("insert into gederechos (maestro, cidusuario, cprocdatos) values ('INV0310', 'G1', 'S')");
    // A new entry is needed to read the rights again. It replaces the first one, so the reference
    // above is not used any more.
    EXPECT_FALSE(start().mayProcess());
}

} // namespace
} // namespace nivar
