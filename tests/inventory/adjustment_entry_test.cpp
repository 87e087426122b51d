/*
 * Drives an inventory adjustment form through its whole life and checks what it shows, refuses and
 * hands on. A header moves from idle to being edited to accepting lines, lines are then built one
 * at a time, and processing turns the result into one request that goes to a posting callback and
 * then to a print callback. The fixture replaces those callbacks with recorders, so the tests read
 * the request and the print back from vectors while stock, rights and parameters come from
 * database rows that each test adjusts with SQL. Refusals come back as message text through a
 * helper that yields an empty string when nothing was refused.
 */
#include "inventory/adjustment_entry.h"
#include "inventory/adjustment_posting.h"
#include "support/scenario.h"

namespace nivar {
namespace {

// Gives the product code as the form holds it: 15 characters, padded with zeros on the left, so 1
// becomes "007441000000001". The tests type the 13 digits without padding, so comparing against
// this value also checks that the form pads what was entered.
QString product(int n) {
    return QString::number(7441000000000 + n).rightJustified(15, '0');
}

/// The adjustment form's rules, with the posting, the print and the supervisor stood in for.
class AdjustmentRules : public Scenario {
protected:
    // Builds a new form in place of the previous one, so a test can start again from idle in the
    // middle of its body. The recorded vectors are not cleared, which is why later checks look at
    // the last element.
    AdjustmentEntry& open() {
        // The callbacks capture the fixture and not its values: a test can change the supervisor's
        // answer after the form is open, and the next call sees it.
        entry_.emplace(
            session,
            AdjustmentServices{.infpvalusu = [this] { return authorised; },
                               .post =
                                   [this](Session&, const AdjustmentRequest& request) {
                                       // The recorder writes nothing to the database and always
                                       // answers with entry number 42, the number the tests later
                                       // expect on the print and on the form.
                                       posted.push_back(request);
                                       return PostedAdjustment{.entry = {"INV", "0000000042"}};
                                   },
                               .print = [this](Session&, const AdjustmentPrint& print) { printed.push_back(print); }});
        return *entry_;
    }
    /// A header of that direction in warehouse 0001, saved.
    AdjustmentEntry& withHeader(StockDirection direction = StockDirection::Entry) {
        // The first nuevo() opens the header and the second saves it. The direction is set even
        // when it is Entry, because setting it also selects a movement type with its account; the
        // first test shows a header without one being refused.
        AdjustmentEntry& entry = open();
        entry.nuevo();
        entry.setDirection(direction);
        entry.enterWarehouse("1");
        entry.nuevo();
        EXPECT_EQ(entry.headerState(), HeaderState::Lines);
        return entry;
    }
    // Needs a form opened by open() or withHeader() whose header is already saved. A refusal from
    // salvarLinea() passes through to the caller, so the whole call can be wrapped in refusalOf().
    void addLine(int n, Decimal quantity, std::optional<Decimal> cost = {}, Decimal percent = 0) {
        AdjustmentEntry& entry = *entry_;
        entry.nuevoItem();
        entry.enterProduct(QString::number(7441000000000 + n));
        entry.enterQuantity(quantity);
        // Left out for exits, whose cost the form finds by itself. When given, it is entered after
        // the quantity, since an entry has its own proposed cost by then and the typed one has to
        // replace it.
        if (cost)
            entry.enterCost(*cost);
        entry.enterPercent(percent);
        entry.salvarLinea();
    }

    // Answer of the supervisor dialog, read at the moment the form asks for it.
    bool authorised = true;
    std::vector<AdjustmentRequest> posted;
    std::vector<AdjustmentPrint> printed;
    // Empty until open() runs. It is optional so that the form can be constructed late, after a
    // test has prepared the rows that the constructor reads.
    std::optional<AdjustmentEntry> entry_;
};

TEST_F(AdjustmentRules, AnEntryIsBuiltLineByLineAndPostedAsTheFormHoldsIt) {
    AdjustmentEntry& entry = open();
    EXPECT_EQ(entry.headerState(), HeaderState::Idle);
    EXPECT_EQ(entry.entry().ctipasient, "INV");
    EXPECT_EQ(entry.accountMask(), "9-99-99-999");
    for (const char* control : {"cmdNuevo", "cmdbuscar", "cmdimprim", "cmdSalir"})
        EXPECT_TRUE(entry.enabled(control)) << control;
    for (const char* control : {"cmdRevertir", "cmdNuevoItem", "cmdModificar", "cmdBorrar", "cmdProcesar", "opgtipo"})
        EXPECT_FALSE(entry.enabled(control)) << control;

    entry.nuevo();
    EXPECT_EQ(entry.headerState(), HeaderState::Header);
    EXPECT_FALSE(entry.enabled("cmdSalir"));
    // On an open header nuevo() means save. Warehouse and account are both missing here and the
    // warehouse is reported first; the account is reported only once the warehouse is filled in.
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "Debe seleccionar la bodega de origen");
    entry.enterWarehouse("1");
    EXPECT_EQ(entry.header().ccodbodega, "0001");
    EXPECT_EQ(entry.header().cdesbodega, "Tienda");
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "La cuenta contable del movimiento es incorrecta");
    entry.chooseMovementType("0004");
    EXPECT_EQ(entry.header().ccuentacon, "4-02-01-003");
    EXPECT_FALSE(entry.header().cdescripci.isEmpty());
    entry.nuevo();
    EXPECT_EQ(entry.headerState(), HeaderState::Lines);
    EXPECT_FALSE(entry.enabled("cmdProcesar")) << "nothing to process yet";

    // Products of each valuation: average, last cost, first in and last in.
    addLine(1, 10, Decimal(900));
    // 5 units at 1000 make 5000, and the 10 percent on top brings the line to 5500.
    addLine(2, 5, Decimal(1000), 10);
    addLine(3, 2, Decimal(1300));
    ASSERT_EQ(entry.lines().size(), 3u);
    const AdjustmentEntryLine& average = entry.lines()[0];
    EXPECT_EQ(average.nexistante, 100);
    EXPECT_EQ(average.nexistdesp, 110);
    EXPECT_EQ(average.nprecioant, 800);
    // Weighted average of old and new stock: (100 × 800 + 10 × 900) / 110 = 809.0909, kept to two
    // decimals.
    EXPECT_EQ(average.npreciodes, Decimal::parse(u"809.09"));
    EXPECT_EQ(average.ccuentacon, "1-01-04-001");
    EXPECT_EQ(entry.lines()[1].npreciodes, 1000) << "an entry at last cost takes its own";
    EXPECT_EQ(entry.lines()[1].ntotalaju, 5500);
    EXPECT_EQ(entry.total(), 9000 + 5500 + 2600);
    EXPECT_TRUE(entry.enabled("cmdProcesar"));

    // The percentage of a modified line changes the total by the difference.
    entry.selectLine(1);
    // Modifying loads the stored line back into the editing line. Dropping the percentage takes
    // this line from 5500 to 5000, so the total has to fall from 17100 to 16600 without the line
    // being counted twice.
    entry.modificar();
    EXPECT_EQ(entry.line().cnumproduc, product(2));
    EXPECT_TRUE(entry.enabled("cmdProcesar")) << "a line under modification leaves processing as it was";
    EXPECT_FALSE(entry.enabled("cmdBorrar"));
    entry.enterPercent(0);
    entry.salvarLinea();
    EXPECT_EQ(entry.total(), 9000 + 5000 + 2600);

    // The answer is set beforehand because procesar() asks for confirmation while it runs.
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.procesar());
    ASSERT_EQ(posted.size(), 1u);
    const AdjustmentRequest& request = posted[0];
    EXPECT_EQ(request.ccodbodega, "0001");
    EXPECT_EQ(request.ccodmovinv, "0004");
    EXPECT_EQ(request.ctipasient, "INV");
    EXPECT_EQ(request.direction, StockDirection::Entry);
    ASSERT_EQ(request.lines.size(), 3u);
    EXPECT_EQ(request.lines[1].ncantidad, 5);
    EXPECT_EQ(request.lines[1].npreciouni, 1000);
    EXPECT_FALSE(request.debitNoteSupplier);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].entry.cnumasient, "0000000042");
    EXPECT_EQ(printed[0].reportType, 1);
    // Success empties the lines and the total but leaves the number of the new entry on the form,
    // so the user can still read it.
    EXPECT_EQ(entry.headerState(), HeaderState::Idle);
    EXPECT_TRUE(entry.lines().empty());
    EXPECT_EQ(entry.total(), 0);
    EXPECT_EQ(entry.entry().cnumasient, "0000000042");
    EXPECT_EQ(user.told().back(), "Movimiento procesado satisfactoriamente");
}

TEST_F(AdjustmentRules, EachLineCheckRefusesWithItsMessageAndKeepsTheLine) {
    // One refused line: the direction of its header, what is typed into it and the exact message
    // expected.
    struct Case {
        const char* what;
        StockDirection direction;
        std::function<void(AdjustmentEntry&)> enter;
        QString refusal;
    };
    const auto typed = [](int n, Decimal quantity, Decimal cost, Decimal percent = 0) {
        // Captures by copy, because the returned function runs after the arguments of typed() are
        // gone.
        return [=](AdjustmentEntry& entry) {
            entry.enterProduct(QString::number(7441000000000 + n));
            entry.enterQuantity(quantity);
            entry.enterCost(cost);
            entry.enterPercent(percent);
        };
    };
    const StockDirection in = StockDirection::Entry, out = StockDirection::Exit;
    // Several cases break more than one limit, so they also fix the order of the checks. The
    // 20-digit quantity would overflow the stock and the total too, yet the quantity is what gets
    // reported; the cost of 1e15 likewise comes before the total. The stock case adds 99999999999
    // to the 100 on hand, which passes the stock limit while the total at cost 1 stays within its
    // own.
    const std::vector<Case> cases{
        {"no product", in, [](AdjustmentEntry&) {}, "Debe seleccionar el producto que se moverá"},
        {"no quantity", in, typed(1, 0, 5), "La cantidad debe ser mayor a cero"},
        {"a negative quantity", in, typed(1, -2, 5), "La cantidad debe ser mayor a cero"},
        {"an exit above the stock", out, typed(1, 101, 0),
         "La cantidad del movimiento debe ser menor a la existencia en la bodega de origen"},
        {"an entry at no cost", in, typed(1, 1, 0), "El costo unitario del producto es incorrecto."},
        {"a percentage above 100", in, typed(1, 1, 5, Decimal::parse(u"100.01").value()),
         "El Porcentaje debe ser en un rango de 0 a 100"},
        {"a negative percentage", in, typed(1, 1, 5, -1), "El Porcentaje debe ser en un rango de 0 a 100"},
        {"a total past its column", in, typed(1, 9'999'999, 999'999'999),
         "El total de la línea excede el máximo permitido (9999999999999.99)."},
        {"a stock past its column", in, typed(1, Decimal::parse(u"99999999999").value(), 1),
         "La existencia que resulta en la bodega excede el máximo permitido (99999999999.9999)."},
        {"a quantity past its column", in, typed(1, Decimal::parse(u"99999999999999999999").value(), 1),
         "La cantidad excede el máximo permitido (99999999999999.9999)."},
        {"a cost past its column", in, typed(1, 1, Decimal::parse(u"1e15").value()),
         "El costo unitario excede el máximo permitido (99999999999999.9999)."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Reopens the form for each case, so a line left unfinished by one refusal cannot leak
        // into the next.
        AdjustmentEntry& entry = withHeader(each.direction);
        entry.nuevoItem();
        each.enter(entry);
        EXPECT_EQ(refusalOf([&] { entry.salvarLinea(); }), each.refusal);
        // The line stays in New mode after the refusal, so the user can correct it and save again
        // without retyping it.
        EXPECT_EQ(entry.lineMode(), LineMode::New);
        EXPECT_TRUE(entry.lines().empty());
    }
    // An exit of the whole stock passes, one unit more is set back to the stock.
    AdjustmentEntry& entry = withHeader(StockDirection::Exit);
    entry.nuevoItem();
    entry.enterProduct("7441000000001");
    EXPECT_EQ(entry.line().existorigen, 100);
    entry.enterQuantity(101);
    // The refusal also changes the quantity from 101 to the 100 in stock, which is why saving
    // again with no further input succeeds and leaves 0.
    EXPECT_FALSE(refusalOf([&] { entry.salvarLinea(); }).isEmpty());
    EXPECT_EQ(entry.line().ncantidad, 100);
    entry.salvarLinea();
    EXPECT_EQ(entry.lines().size(), 1u);
    EXPECT_EQ(entry.lines()[0].line.npreciouni, 800) << "an exit is costed by the costing service";
    EXPECT_EQ(entry.lines()[0].nexistdesp, 0);

    // Lines that fit each add up to an adjustment that does not.
    withHeader();
    // 6,000,000 × 1,000,000 is 6e12, under the limit of about 1e13. A second such line fits by
    // itself but would bring the total to 12e12, so it is refused and the first line stays.
    addLine(1, 6'000'000, 1'000'000);
    EXPECT_EQ(refusalOf([&] { addLine(2, 6'000'000, 1'000'000); }),
              "El total del ajuste excede el máximo permitido (9999999999999.99).");
    EXPECT_EQ(entry_->lines().size(), 1u);
}

TEST_F(AdjustmentRules, AProductIsOnOneLineOnlyWhateverItsLot) {
    AdjustmentEntry& entry = withHeader();
    addLine(1, 1, Decimal(10));
    addLine(2, 1, Decimal(10));
    entry.nuevoItem();
    entry.enterProduct("7441000000001");
    entry.enterQuantity(3);
    entry.enterCost(12);
    EXPECT_EQ(refusalOf([&] { entry.salvarLinea(); }),
              "El producto ya ha sido añadido. Solo debe modificar la cantidad.");
    // Unlike the other line refusals, a duplicate abandons the new line and selects the existing
    // one, so the quantity of 3 just typed is dropped in favour of the stored 1.
    EXPECT_EQ(entry.lineMode(), LineMode::None);
    EXPECT_EQ(entry.selectedLine(), 0);
    EXPECT_EQ(entry.line().ncantidad, 1) << "the line that holds the product is shown";
    EXPECT_EQ(entry.lines().size(), 2u);
    // Nor can a modified line take another line's product.
    entry.selectLine(1);
    entry.modificar();
    entry.enterProduct("7441000000001");
    EXPECT_FALSE(refusalOf([&] { entry.salvarLinea(); }).isEmpty());
    // Edits stay in the editing line until they are saved, so the refused change leaves the stored
    // line with its own product.
    EXPECT_EQ(entry.lines()[1].line.cnumproduc, product(2));

    // Deleting lowers the total by exactly that line's.
    const Decimal before = entry.total();
    entry.selectLine(0);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.borrar());
    EXPECT_EQ(entry.total(), before - 10);
    EXPECT_EQ(entry.lines().size(), 1u);
}

TEST_F(AdjustmentRules, AProductMustHaveStockInTheWarehouse) {
    // The SQL needs the padded code to match the row, while the form below is given the short one.
    given("delete from inexistenc where ccodbodega = '0001' and cnumproduc = :product", {{"product", product(7)}});
    AdjustmentEntry& entry = withHeader();
    entry.nuevoItem();
    EXPECT_EQ(refusalOf([&] { entry.enterProduct("7441000000007"); }),
              "El producto no existe en la bodega seleccionada.");
    // A refused product is cleared, and the same new line then accepts another one.
    EXPECT_EQ(entry.line().cnumproduc, "");
    entry.enterProduct("7441000000008");
    EXPECT_EQ(entry.line().cunimedida, "0001");
    entry.enterQuantity(4);
    // The quantity is 4, yet the proposal equals the product's own cost rounded to two decimals,
    // so it is not multiplied by the quantity.
    EXPECT_EQ(entry.line().npreciouni,
              value("select npreciouni from inproducto where cnumproduc = :p", {{"p", product(8)}}).number().rounded(2))
        << "an entry proposes the cost of one unit";
}

TEST_F(AdjustmentRules, RightsAreAndedWithTheStatesAndProcessingAsksForThemAgain) {
    // With no rights row at all, the controls that need a right are shut and leaving the form
    // remains possible.
    given("delete from gederechos where cidusuario = 'ADMIN' and maestro = 'INV0309'");
    AdjustmentEntry& entry = open();
    for (const char* control : {"cmdNuevo", "cmdbuscar", "cmdimprim"})
        EXPECT_FALSE(entry.enabled(control)) << control;
    EXPECT_TRUE(entry.enabled("cmdSalir"));

    // Grants entering, consulting, printing and processing, but neither deleting nor modifying.
    // The checks further down rely on that mix.
    given("insert into gederechos (maestro, cidusuario, cingredato, cborrdatos, cmodidatos, cconsdatos, cimpredato, "
          "cprocdatos) values ('INV0309', 'ADMIN', 'S', 'N', 'N', 'S', 'S', 'S')");
    entry.revertir();
    EXPECT_TRUE(entry.enabled("cmdNuevo")) << "a revert reads the rights again";
    EXPECT_FALSE(entry.enabled("cmdProcesar")) << "the right does not open what the state keeps shut";
    entry.nuevo();
    entry.enterWarehouse("2");
    entry.chooseMovementType("0004");
    entry.nuevo();
    addLine(1, 1, Decimal(5));
    // A stored line exists here, so it is the missing right and not the state of the form that
    // keeps these two shut.
    EXPECT_FALSE(entry.enabled("cmdBorrar"));
    EXPECT_FALSE(entry.enabled("cmdModificar"));
    EXPECT_TRUE(entry.enabled("cmdProcesar"));

    // The right taken away once the form is open: the posting reads it again inside its transaction.
    given("update gederechos set cprocdatos = 'N' where cidusuario = 'ADMIN' and maestro = 'INV0309'");
    user.willAnswer(Answer::Yes);
    // The form still works with the rights it read earlier and hands the request on. The recorder
    // accepts it, and the captured request is then given to the real posting to see it refused.
    entry.procesar();
    ASSERT_EQ(posted.size(), 1u);
    // Digests taken before and after show that the refused posting left no business table changed.
    const Table before = businessDigest(db);
    EXPECT_EQ(refusalOf([&] { postAdjustment(session, posted.back()); }), "No posee derechos para usar esta opción.");
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
}

TEST_F(AdjustmentRules, TheOpeningRefusesWithoutItsParameters) {
    // The two setups must run in this order: the first needs the parameter row to exist with an
    // empty type, and the second removes it, which gives a different message.
    given("update inparametr set ctipasireq = ''");
    EXPECT_EQ(refusalOf([&] { open(); }), "No está definido el tipo deasiento para ajustes de inventarios");
    given("delete from inparametr");
    EXPECT_EQ(refusalOf([&] { open(); }), "No se han definido los parametro de inventarios");
}

TEST_F(AdjustmentRules, AMovementTypeThatAsksForACreditNoteNeedsItsNumber) {
    given("update intipmovin set cvalnumenc = 'S' where ccodmovinv = '0005'");
    AdjustmentEntry& entry = open();
    entry.nuevo();
    entry.setDirection(StockDirection::Exit);
    // Choosing the direction alone selected this type, the one just marked as needing a number, so
    // the field appears without a call to chooseMovementType().
    EXPECT_EQ(entry.header().ccodmovinv, "0005");
    EXPECT_TRUE(entry.shown("cnumnoncre"));
    // With the warehouse filled in, the missing number is the only thing left for the save to
    // refuse.
    entry.enterWarehouse("1");
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "Debe digitar en número de NC del movimiento");
    entry.enterCreditNote("NC-7");
    entry.setDirection(StockDirection::Entry);
    EXPECT_FALSE(entry.shown("cnumnoncre"));
    EXPECT_EQ(entry.header().cnumnoncre, "") << "a type without it clears the number";
}

TEST_F(AdjustmentRules, UnderSupervisionTheHeaderAsksASupervisorAndTheConsecutiveIsUnique) {
    withQuirk("supervisedAdjustments");
    // Separate entry types for entries and exits. The exit at the end of the test has to be posted
    // with the second.
    given("update inparametr set casientrad = 'AEN', casisalida = 'ASA'");
    given("update inmovinven set cconseajus = 'C-1' where cnumproduc = :p", {{"p", product(1)}});
    AdjustmentEntry& entry = open();
    entry.nuevo();
    entry.enterWarehouse("1");
    entry.chooseMovementType("0004");
    // The stored value is "C-1" and the typed one is "c-1": input is put in upper case before it
    // is compared, so a change of case does not get round the uniqueness check.
    EXPECT_EQ(refusalOf([&] { entry.enterConsecutive("c-1"); }),
              "Este consecutivo interno ya fue registrado anteriormente");
    entry.enterConsecutive("c-2");
    EXPECT_EQ(entry.header().cconseajus, "C-2");
    // A credit-note number is unique for its movement type.
    given("update inmovinven set cnumeroncr = 'NC-1' where cnumproduc = :p", {{"p", product(1)}});
    entry.enterCreditNote("NC-1");
    // A repeated credit-note number is told to the user and the field is emptied, whereas a
    // repeated consecutive is raised as a refusal.
    EXPECT_THAT(user.told(), ElementsAre("Ya existe el número 'NC-1' asignado a este movimiento"));
    EXPECT_EQ(entry.header().cnumnoncre, "");
    // The same number is accepted under another movement type, so the check covers number and type
    // together.
    entry.chooseMovementType("0003");
    entry.enterCreditNote("NC-1");
    EXPECT_EQ(entry.header().cnumnoncre, "NC-1");
    entry.chooseMovementType("0004");

    user.willAnswer(Answer::No);
    // Declining gives no message, only the return to idle. Every failed attempt below ends there
    // too, so the header has to be entered again from the start each time.
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "");
    EXPECT_EQ(entry.headerState(), HeaderState::Idle) << "No reverts the document";

    // Answering Yes is not enough: the user must also be listed in this table, and the dialog must
    // authorise the save as well. The attempts that follow fail on one of these at a time.
    given("delete from fausuajust");
    entry.nuevo();
    entry.enterWarehouse("1");
    entry.chooseMovementType("0004");
    entry.enterConsecutive("C-2");
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }),
              "Estimado usuario usted no poseé permisos para realizar un ajuste al inventario.");
    EXPECT_EQ(entry.headerState(), HeaderState::Idle);

    // The user is listed by code, whatever the name.
    given("insert into fausuajust (ccodigousu) values ('ADMIN')");
    given("update geadminusu set cnomusuari = 'OTRO NOMBRE' where ccodigousu = 'ADMIN'");
    authorised = false;
    entry.nuevo();
    entry.enterWarehouse("1");
    entry.chooseMovementType("0004");
    // "C-2" can be entered again because the abandoned headers stored nothing under it.
    entry.enterConsecutive("C-2");
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "");
    EXPECT_EQ(entry.headerState(), HeaderState::Idle) << "an unauthorised dialog reverts";

    authorised = true;
    entry.nuevo();
    entry.setDirection(StockDirection::Exit);
    entry.enterWarehouse("1");
    entry.enterConsecutive("C-2");
    user.willAnswer(Answer::Yes);
    entry.nuevo();
    EXPECT_EQ(entry.headerState(), HeaderState::Lines);
    // No cost is passed, since an exit is costed by the form.
    addLine(1, 1);
    user.willAnswer(Answer::Yes);
    entry.procesar();
    EXPECT_EQ(posted.back().ctipasient, "ASA") << "the entry type follows the direction";
    EXPECT_EQ(posted.back().cconseajus, "C-2");
}

TEST_F(AdjustmentRules, WithSupplierNotesAnExitRaisesADebitNoteAndKeepsItsPercentage) {
    withQuirk("adjustmentDebitNotes");
    // A tax rate of 13 percent, used in the line amounts checked below.
    given("update inproducto set nimpuestos = 13 where cnumproduc = :p", {{"p", product(1)}});
    AdjustmentEntry& entry = open();
    EXPECT_TRUE(entry.shown("chkProveedor"));
    EXPECT_FALSE(entry.enabled("Chkeditpr")) << "shut at the opening";
    entry.nuevo();
    EXPECT_FALSE(entry.enabled("chkProveedor")) << "an entry raises no note";
    entry.setDirection(StockDirection::Exit);
    EXPECT_TRUE(entry.enabled("chkProveedor"));
    // The supplier field depends on the tick, and the tick depends on the direction being an exit,
    // so the three steps have to happen in this order.
    EXPECT_FALSE(entry.enabled("ccodprovee"));
    entry.tickSupplierNote(true);
    EXPECT_TRUE(entry.enabled("ccodprovee"));
    entry.enterSupplier("9");
    // An unknown supplier is only told to the user, and the next code typed replaces it. The valid
    // "1" is later posted in its padded form, "0001".
    EXPECT_THAT(user.told(), ElementsAre("El proveedor no esta definido"));
    entry.enterSupplier("1");
    EXPECT_EQ(entry.header().ccompania, "Distribuidora La Cosecha S.A.");
    entry.enterWarehouse("1");
    entry.nuevo();

    // The cost of an exit is edited only with "Editar precio costo".
    entry.nuevoItem();
    entry.enterProduct("7441000000001");
    EXPECT_EQ(entry.line().nmtoimpues, 13);
    EXPECT_FALSE(entry.enabled("npreciouni"));
    entry.tickEditCost(true);
    EXPECT_TRUE(entry.enabled("npreciouni"));
    entry.enterQuantity(10);
    entry.enterCost(100);
    entry.salvarLinea();
    const AdjustmentEntryLine& line = entry.lines()[0];
    // 10 units at 100 make 1000; 13 percent of that is 130, and the line total includes it.
    EXPECT_EQ(line.line.nmtotalimpuestos, 130);
    EXPECT_EQ(line.ntotalaju, 1130);

    user.willAnswer(Answer::Yes);
    entry.procesar();
    EXPECT_EQ(posted.back().debitNoteSupplier, QString("0001"));
    // Asserted and not just expected, because the next line dereferences the supplier.
    ASSERT_TRUE(printed.back().supplier);
    EXPECT_EQ(printed.back().supplier->second, "Distribuidora La Cosecha S.A.");
    // The print has to carry the cost-editing mark itself, since the form clears its own tick once
    // processing is done.
    EXPECT_TRUE(printed.back().editedLines);
    EXPECT_FALSE(entry.header().chkProveedor) << "the print clears the note's controls";
    EXPECT_FALSE(entry.header().Chkeditpr);
}

} // namespace
} // namespace nivar
