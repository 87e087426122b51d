/*
 * Voids a restaurant bill: it loads the bill with its lines, payments and accounting entry, checks
 * it and hands it to guardar_anulacion. What is particular to restaurants travels in a
 * VoidVariant, whose callbacks treat recipe lines, consignment payables, credit notes and the
 * subsidy. The settings and the loaded bill come first, and anularFacturaSoda then asks, checks,
 * voids, prints and, where the installation needs it, removes the subsidy data. The callbacks
 * share the VoidPosting: ingredientProducts leaves each recipe's ingredients in lineDetails, and
 * recipeLine takes them from there.
 */
#include "restaurant/restaurant_void.h"

#include "base/texts.h"
#include "core/currencies.h"
#include "core/errors.h"
#include "db/dialect.h"
#include "receipts/receipt_call.h"
#include "registers/register_family.h"
#include "stock/stock_posting.h"
#include "voiding/credit_databases.h"
#include "voiding/void_quirks.h"
#include "voiding/void_steps.h"

namespace nivar {
namespace {

/// Installations whose recipes' ingredients go back to stock, where the database has the routines for it.
NIVAR_QUIRK(ingredientsBackToStock, "0032");
/// Installations that replicate the void of credits into a second database.
NIVAR_QUIRK(replicatesRestaurantCredits, "0483");
/// Installations that ask for the void's voucher and delete the bill's subsidy data afterwards.
NIVAR_QUIRK(subsidyRepository, "0336");
/// Installations whose weighted price of an article given back weighs a negative stock by its size.
NIVAR_QUIRK(absoluteStockInPrice, "0143");
/// Installations whose void reads the associate's meal subsidy again once the payments are reversed.
NIVAR_QUIRK(subsidyReadAtVoid, "0143");
/// Installations that keep a second set of entry tables beside the usual ones.
NIVAR_QUIRK(secondEntryTables, "0032");

constexpr auto historyFunction = "Fun_Res_Getcanufachis";
// readRestaurantVoidSettings looks for this routine and the next under the same constants that the
// postings call, so the test and the call cannot drift apart.
constexpr auto ingredientsOfRecipe = "Usp_Sel_Restaurante_GetCostProRecet_Filter";
constexpr auto ingredientMovement = "Usp_Gen_Restaurante_MoviProdRecetas_Filter";
constexpr auto subsidyRemoval = "USP_DEL_Raziz_BorraDatRepoFac_Filter";

const Message notFound = stop("No se encontró la factura con el consecutivo ingresado. Por favor verifique.");

/// The ingredients of the bill's recipe lines, asked before any lock, so that their products are locked with the
/// articles'.
QStringList ingredientProducts(VoidPosting& posting) {
    QStringList codes;
    // Nothing is put in lineDetails here, and recipeLine, finding no entry, stops after lowering
    // the menu's sold count.
    if (!posting.settings.ingredientsBack)
        return codes;
    const Row& header = posting.invoice.header();
    const Table& lines = posting.invoice.saved.lines;
    // The line's index is the key under which recipeLine finds the ingredients again, so the saved
    // lines must keep their order between the two.
    for (std::size_t place = 0; place < std::size_t(lines.size()); ++place) {
        const Row& line = lines[qsizetype(place)];
        if (line.text("ctipoprodu").trimmed() != u"RE")
            continue;
        // The line's quantity goes into the call, rounded to two decimals. That is why recipeLine
        // takes `ncantifact` as it comes and does not multiply it by the quantity sold.
        const Table rows =
            posting.session.db
                .orSay(stop("No fue posible consultar el detalle de la receta " + line.text("cdeproduct").trimmed()))
                .call(ingredientsOfRecipe, {line.text("creferenci").trimmed(), line.number("ncantidad").rounded(2),
                                            header.text("ccodbodega"), header.text("ccodigocaj")});
        // Two recipes that share an ingredient put its code in the list twice; nothing here
        // removes the repeat.
        for (const Row& row : rows)
            codes += row.text("cnumproduc").trimmed();
        // A recipe for which the routine returns no rows still gets an entry, an empty one, and
        // recipeLine then moves no stock for it.
        posting.lineDetails[place] = rows;
    }
    return codes;
}

/// `movimiento_recetas`: the menu's sold count goes down, and the ingredients come back into the bill's warehouse.
void recipeLine(VoidPosting& posting, StockPosting& stock, std::size_t place) {
    Session& session = posting.session;
    const Row& line = posting.invoice.saved.lines[qsizetype(place)];
    const Row& header = posting.invoice.header();
    const QString description = line.text("cdeproduct").trimmed();
    if (line.text("ctipoprodu").trimmed() != u"RE")
        return;
    // Three sold portions given back take `nvendido` from 10 to 7. The number of rows changed is
    // not looked at, so a recipe that is no longer on that menu does not stop the void.
    session.db.orSay(stop("No fue posible actualizar la cantidad vendida de la receta " + description))
        .run("update fadetamenu set nvendido = nvendido - :quantity where nidmenu = :menu and cidreceta = :recipe",
             {{"quantity", line.number("ncantidad")},
              {"menu", header.integer("nidmenu")},
              {"recipe", line.text("creferenci").trimmed()}});
    // The sold count above goes down at every installation that gets here, but the stock moves
    // only where ingredientProducts has stored the details.
    const auto asked = posting.lineDetails.find(place);
    if (asked == posting.lineDetails.end())
        return;
    const Table* ingredients = &asked->second;
    const QString warehouse = header.text("ccodbodega");
    const QDateTime moment = posting.serverNow();
    // The movement takes its day from the session's work date and its time of day from the server,
    // so a void made while the work date lags behind the calendar is still booked on the work
    // date.
    const QString when = QDateTime(session.workDate(), moment.time()).toString("dd/MM/yyyy HH:mm:ss");
    // The ingredients of the line share one key, made from the bill's number padded to 15 digits
    // and the void's movement counter: 4512 goes in as 000000000004512.
    const QString key = voidMovementKey(zeroPadded(posting.invoice.cnumdocume(), 15), posting.voided.consmovi);
    const Message notUpdated = stop("Se produjo una inconsistencia actualizando movimientos de inventarios");
    for (const Row& ingredient : *ingredients) {
        refuseIf(ingredient.number("ncostounit") < 0, stop("Se produjo una inconsistencia actualizando la existencia"));
        const QString code = ingredient.text("cnumproduc").trimmed();
        const StockPlace place{warehouse, code, ""};
        const Row* product = stock.product(code);
        const Row* row = stock.stockRow(place);
        // Both the product and its stock row in the bill's warehouse must be there, since the
        // movement below reads the unit from one and the previous stock from the other. No stock
        // row is created for an ingredient that lacks one.
        refuseIf(!product || !row,
                 stop("No se encontró el producto en el catalogo, o no posee existencia en la bodega " + warehouse +
                      " - " + ingredient.text("cdesbodega").trimmed() + ". Producto " + code + " " +
                      ingredient.text("cnomproduc").trimmed() + ". Ingrediente de la receta: " + description));
        const Decimal quantity = ingredient.number("ncantifact").rounded(4);
        // Copied before the add, because the movement reports the stock on both sides of it: 10 on
        // hand and 2.5 returned give 10 and 12.5.
        const Decimal before = row->number("nexistenci");
        refuseIf(!stock.add(place, quantity), notUpdated);
        // A quantity of nothing has no unit cost: it returns at none.
        const Decimal unitCost =
            quantity.isZero() ? Decimal() : (ingredient.number("ncostounit") / quantity).rounded(2);
        // In spite of its name, `ncostounit` is treated as the cost of the ingredient's whole
        // quantity, hence the division: 1250 for 0.5 gives a unit cost of 2500.00 and a total of
        // 1250.00. The total is rebuilt from the rounded unit cost, so it can differ by cents: 100
        // for 3 gives 33.33 and then 99.99.
        explaining(notUpdated, [&] {
            stock.callProcedure(ingredientMovement,
                                {code, posting.settings.cmovidevol, "AF", key, when, product->text("cunimedida"),
                                 // In the stock's four decimals, so that the movement adds up to what it gained.
                                 quantity, warehouse, "", unitCost, (unitCost * quantity).rounded(2), before,
                                 before + quantity, unitCost, unitCost, posting.voided.entry.ctipasient,
                                 posting.voided.entry.cnumasient, "", "Anulación", line.text("creferenci").trimmed(),
                                 header.text("ccodigocaj")});
        });
    }
}

/// The payable that the bill raised with the supplier of its consignment articles: once per bill and supplier, and
/// only while it is still open.
void consignmentPayable(VoidPosting& posting, const Row& line, const Row& product) {
    // The variant's callback receives the bill's line as well, but the supplier comes from the
    // product and the document from the bill.
    static_cast<void>(line);
    const QString supplier = product.text("ccodprovee").trimmed();
    const Statements db = posting.session.db.orSay(stop("No fue posible actualizar la cuenta por pagar."));
    // The payable is found by a number built from the bill's consecutive: bill 812 looks for
    // "SO812" under that supplier.
    const Values which{{"cnumdocume", "SO" + QString::number(posting.invoice.nconsdocum())}, {"ccodprovee", supplier}};
    const std::optional<Row> payable =
        db.row(dialect::locked(Sql("select cstatdocum from cpdocument") + where(equal(which))));
    // A bill may have no payable with this supplier, and that is no error. The test for "N" is
    // what makes several lines of one supplier work: the first voids the payable and the next ones
    // find it void and leave.
    if (!payable || payable->text("cstatdocum") == u"N")
        return;
    // The condition on "V" lets through a payable in that state alone. One in another state,
    // neither "V" nor "N", changes no row, and the refusal below stops the void.
    const int voided = db.run(Sql("update cpdocument set cstatdocum = 'N', nsaldodocu = 0") +
                              where(equal(which) && Sql("cstatdocum = 'V'")));
    refuseIf(voided == 0, stop("No fue posible actualizar la cuenta por pagar."));
}

/// `notacredvis` for every credit line of the bill, each on its own operation.
void creditNotes(VoidPosting& posting) {
    // A credit line without an operation number is passed over, as there is no operation to which
    // a note could be applied.
    for (const Row& payment : posting.invoice.saved.payments)
        if (payment.text("ccodformpa") == u"99" && !payment.text("cdocumento").trimmed().isEmpty())
            notacredvis(posting, payment);
}

/// The associate's meal subsidy is read again inside the void, where the installation asks for it; a failing read
/// fails the void. What it answers changes nothing here.
void readSubsidy(VoidPosting& posting) {
    if (posting.session.fnc_eselcliente(subsidyReadAtVoid))
        posting.session.db.call("usp_carga_subsidio", {posting.invoice.customer.trimmed()});
}

// The variant is static because the settings keep a pointer to it, which must outlive this call.
// It names no warehouse column for the lines; recipeLine and ingredientProducts read the warehouse
// from the bill's header.
const VoidVariant& restaurantVoid() {
    static const VoidVariant variant{.keepsObservations = false,
                                     .registerEntryType = false,
                                     .cashierMayVoid = true,
                                     .entryUnderAnySuite = true,
                                     .movementCounterNotRead = "Se produjo una inconsistencia cargando consecutivo de "
                                                               "tipo de movimiento de inventario",
                                     .movementCounterNotAdvanced = "Se produjo una inconsistencia actualizando "
                                                                   "consecutivo de tipo de movimiento de inventario",
                                     .entryNumberMissing = "No fue posible determinar el número de asiento.",
                                     .layersNotRead = "Error obteniendo la valuación del inventario",
                                     .stockNotWritten = "No fue posible actualizar la existencia del inventario.",
                                     .lineText = "Anulacion de factura ",
                                     .storeDocuments = false,
                                     .lines = {.product = "creferenci",
                                               .kind = "ctipoprodu",
                                               .warehouse = "",
                                               .lot = "",
                                               .unit = "",
                                               .unitCost = "ncostounit",
                                               .totalCost = "ncostotota",
                                               .description = "Anulación",
                                               .movementAtLineCost = true},
                                     .otherProducts = ingredientProducts,
                                     .otherLine = recipeLine,
                                     .consignment = consignmentPayable,
                                     .liveSalesRoad = true,
                                     .liveSales = "fafactsoda",
                                     .creditNoteOrigin = "01",
                                     .creditNotes = creditNotes,
                                     .depositsCoveredByCash = true,
                                     .historyChangesOpenPeriod = true,
                                     .cashBelowZero = true,
                                     .lastStep = readSubsidy,
                                     .otherFormsAreDocuments = true,
                                     .productNotRaised = "Error actualizando el saldo del producto.\n{error}"};
    return variant;
}

bool isClient(Session& session, const QString& customer) {
    // Where customers are associates, the table of clients is not consulted, so an identifier that
    // happens to be in both is still an associate's.
    if (session.fnc_eselcliente(customersAreAssociates))
        return false;
    return session.db.has("ccclientes", {{"cidcliente", customer.trimmed()}});
}

} // namespace

RestaurantVoidSettings readRestaurantVoidSettings(Session& session) {
    const std::optional<Row> parameters = session.db.find("faparametr");
    const Message noType = stop("No ha sido definido el tipo de movimiento para anulaciones");
    // This has to stay ahead of the other reads: it throws when the parameters' row is missing,
    // and from here on the row is used without another test.
    refuseIf(!parameters || parameters->text("cmovidevol").trimmed().isEmpty(), noType);
    refuseIf(parameters->text("ctipasifac").trimmed().isEmpty(),
             stop("No está definido el tipo de asiento de facturación"));
    RestaurantVoidSettings restaurant{.settings = {.cmovidevol = parameters->text("cmovidevol").trimmed(),
                                                   .ctipasient = parameters->text("ctipasifac").trimmed(),
                                                   .ccodmovimi = parameters->text("ccodmovimi").trimmed(),
                                                   .family = &restaurantRegisters(),
                                                   .variant = &restaurantVoid()}};
    // A reference into the result, not a copy, so that what is set through it below is returned
    // with `restaurant`.
    VoidSettings& settings = restaurant.settings;
    // Turns on two things in anularFacturaSoda: the question before the voucher is printed and the
    // removal of the bill's subsidy data after the void.
    restaurant.prp_combossubs =
        session.fnc_eselcliente(subsidyRepository) && session.catalogue.fnc_existentablas({"faenfarest", "fadefarest"});
    restaurant.prp_canufachis = session.catalogue.fnc_existeusp(historyFunction);
    settings.weighsAbsoluteStock = session.fnc_eselcliente(absoluteStockInPrice);
    if (session.fnc_eselcliente(ingredientsBackToStock)) {
        const std::optional<Row> own = session.db.find("faparasoda");
        refuseIf(!own, noType);
        // The column's existence is tested first and its value last, so `cexivtarec` is not read
        // on a database that lacks it. Both routines must be there too, because one lists the
        // ingredients and the other writes their movements.
        settings.ingredientsBack = session.catalogue.fnc_activocampotabla("faparasoda", "cexivtarec") &&
                                   session.catalogue.fnc_existenusps({ingredientsOfRecipe, ingredientMovement}) &&
                                   own->text("cexivtarec").trimmed() == u"S";
    }
    if (session.fnc_eselcliente(replicatesRestaurantCredits) && parameters->yes("cusdbrepcr")) {
        const QString database = parameters->text("cdbreplcre").trimmed();
        const Message noDatabase("No está definida la base de datos para replicar la anulación de los créditos en "
                                 "facturación",
                                 Icon::Warning);
        // The name is data that becomes part of table names: it must be a replica the server holds.
        refuseIf(database.isEmpty() || !session.catalogue.hasSchema(database), noDatabase);
        // The replica's name comes from `faparametr`, but the account comes from the restaurant's
        // own `faparasoda`, so both tables have to be filled in before replication works.
        const QString account =
            session.db.value("select cctarepcre from faparasoda order by cctarepcre").text().trimmed();
        refuseIf(account.isEmpty(), Message("No está definida la cuenta contable para replicar la anulación de los "
                                            "créditos en restaurantes.",
                                            Icon::Warning));
        // Set only after both refusals have passed, so whoever finds prp_cusdbrepcr on can count
        // on a database that exists and an account that is not blank.
        settings.prp_cusdbrepcr = true;
        settings.prp_cbasedatre = database;
        settings.prp_ccuentarep = account;
    }
    return restaurant;
}

Table restaurantVoidRegisters(Session& session) {
    // Uses the variant's own flag, so that the list of registers offered follows the same rule on
    // cashiers that the variant gives to the void.
    return voidableRegisters(session, restaurantVoid().cashierMayVoid);
}

Lookup searchOfBills(const QString& ccodigocaj, bool history) {
    // The filter shows bills in state "N" only, so bills in another state do not appear. The
    // register is bound as a value, and the table is one of two fixed names.
    return {.title = "Buscar facturas",
            .source = Sql(history ? "fahfacsoda" : "fafactsoda"),
            .columns = {{"nnumdocume", "No. factura", 100},
                        {"cnombrecli", "Nombre del Cliente", 220},
                        {"cidasociad", "ID del Cliente", 105},
                        {"dfechacrea", "Fecha", 65},
                        {"nconsfactu", "Consecutivo", 100}},
            .filter = Sql("ccodigocaj = :register and cestado = 'N'", {{"register", ccodigocaj}}),
            .initialOrder = 1};
}

std::optional<InvoiceToVoid> loadRestaurantBill(Session& session, const BillChoice& choice) {
    // An empty result has several causes: no number given, no such bill, a bill without an entry
    // key, or an entry that is not in the accounting tables. The caller cannot tell them apart.
    const RegisterFamily& family = restaurantRegisters();
    const QString headers = choice.history ? family.documents.history : family.documents.live;
    // The consecutive wins when both numbers are given; the document number is used only if the
    // consecutive is zero or less.
    const Sql which = choice.nconsfactu > 0 ? Sql("nconsfactu = :bill and ccodigocaj = :register",
                                                  {{"bill", choice.nconsfactu}, {"register", choice.ccodigocaj}})
                                            : Sql("nnumdocume = :number and ccodigocaj = :register",
                                                  {{"number", choice.nnumdocume}, {"register", choice.ccodigocaj}});
    if (choice.nconsfactu <= 0 && choice.nnumdocume <= 0)
        return {};
    // When a register has several bills of one number, the newest is taken: consecutives 40 and 75
    // under the same number give 75. The state is not filtered, so a bill already voided loads too
    // and is refused later by anularFacturaSoda.
    const std::optional<Row> header =
        session.db.row(Sql("select * from " + headers) + where(which) + Sql(" order by nconsfactu desc"));
    if (!header)
        return {};
    // Taken from the header found and not from the choice, which may have carried only the
    // document number.
    const Bindings bill{{"bill", header->integer("nconsfactu")}};
    // Header, lines and payments come from the same side, live or history, and `source` records
    // which. The order by `norden` fixes the index by which the callbacks know each line.
    InvoiceToVoid invoice{
        .saved = {.header = *header,
                  .lines = session.db.query(
                      "select * from " + (choice.history ? family.documentLines.history : family.documentLines.live) +
                          " where nconsfactu = :bill order by norden",
                      bill),
                  .payments = session.db.query("select * from " +
                                                   (choice.history ? family.payments.history : family.payments.live) +
                                                   " where nconsfactu = :bill order by ccodformpa, cdocumento",
                                               bill),
                  .source = choice.history ? InvoiceSource::History : InvoiceSource::Current},
        .family = &family};
    invoice.customer = header->text("cidasociad").trimmed();
    // The customer's kind is worked out here and decides in validar_creditos which balance is
    // read. The printed voucher uses the header's own `ctipoclien` instead.
    invoice.ctipoclien = isClient(session, invoice.customer) ? "C" : "A";
    const EntryKey entry{header->text("ctipasient").trimmed(), header->text("cnumasient").trimmed()};
    if (entry.isEmpty())
        return {};
    // One installation keeps a second set of entry tables, which some databases have: the entry is looked for there
    // first.
    if (session.fnc_eselcliente(secondEntryTables) && session.catalogue.hasTable("coasiento2") &&
        session.db.has("coasiento2", entry.columns())) {
        // The second entry table can exist without `codesgnoapl2`; the usual `codesgnoapli` is
        // then read together with it. Where the bill's entry is not in `coasiento2`, the search
        // goes on in the usual tables.
        invoice.entry = entry;
        invoice.entryLines = readEntryLines(session.db, entry, "coasiento2",
                                            session.catalogue.hasTable("codesgnoapl2") ? QString("codesgnoapl2")
                                                                                       : QString("codesgnoapli"));
        return invoice;
    }
    // The entry's header is looked for before its lines, so an entry that has gone missing gives
    // an empty result and not a bill with no entry lines.
    if (!session.db.exists("select 1 from coasientos where ctipasient = :type and cnumasient = :number",
                           {{"type", entry.ctipasient}, {"number", entry.cnumasient}}))
        return {};
    invoice.entry = entry;
    invoice.entryLines = readEntryLines(session.db, entry);
    return invoice;
}

void validar_creditos(Session& session, const VoidSettings& settings, const InvoiceToVoid& bill) {
    const bool client = bill.ctipoclien == u"C";
    // Every payment of form "99" must still have a balance that covers it, because the void gives
    // that amount back to the credit. Other forms of payment are not looked at.
    for (const Row& payment : bill.saved.payments) {
        if (payment.text("ccodformpa") != u"99")
            continue;
        const QString operation = payment.text("cdocumento").trimmed();
        std::optional<Row> credit;
        if (client) {
            credit = session.db.row("select nsaldoactu as saldo from cccreditos where cctacobrar = :account and "
                                    "cidcliente = :client",
                                    {{"account", operation}, {"client", bill.customer}});
        } else if (const std::optional<Row> loan = voidedLoan(session, settings, operation, bill.customer, false)) {
            // The loan's balance is copied under the name `saldo`, which the client's query also
            // uses, so that one comparison serves both kinds. If no loan is found, `credit` stays
            // empty and the refusal below catches both cases.
            credit = loan;
            credit->set("saldo", loan->number("nsaldocred"));
        }
        refuseIf(!credit, stop("No fue posible obtener los datos del crédito"));
        // An equal balance is enough: a payment of 25000.00 passes with a balance of 25000.00 and
        // is refused with 24999.99.
        refuseIf(credit->number("saldo") < payment.number("nmontoapli").rounded(2),
                 stop("No se puede anular la factura ya que el saldo del crédito es menor al de la factura"));
    }
}

VoidedInvoice voidRestaurantBill(Session& session, const RestaurantVoidSettings& settings, const InvoiceToVoid& bill,
                                 const VoidRequest& request) {
    // Only the common settings go on; the restaurant's own switches stay behind for
    // anularFacturaSoda.
    return guardar_anulacion(session, settings.settings, bill, request);
}

void met_borradatsubsid(Session& session, qint64 nconsfactu, const std::optional<PostingRight>& right) {
    const Message failed = stop("Inconsistencia la eliminar datos de repositorio de facturas.");
    // The removal has a transaction of its own, opened after the void has finished, so its failure
    // cannot undo the void. The right is read inside it, before the routine runs.
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    const Table answer = session.db.orSay(failed).call(subsidyRemoval, {nconsfactu});
    // A removal that fails removes nothing: what the routine removed before a status other than "1" is rolled back.
    refuseIf(answer.empty(), failed);
    // The answer is read by position and not by column name: the first column holds the status and
    // the second the text shown when that status is not "1".
    const Row& result = answer[0];
    refuseIf(result.text(answer.columns().value(0)).trimmed() != u"1",
             Message(result.text(answer.columns().value(1)), Icon::Stop));
    transaction.commit();
}

bool anularFacturaSoda(Session& session, const RestaurantVoidSettings& settings, const InvoiceToVoid& bill,
                       const VoidRequest& request) {
    // A No here is the one way to get false. A failed check or a failed void throws, and once the
    // void is done the answer is true, even if the voucher or the removal fails.
    if (!session.user.confirm("¿Realmente desea realizar la anulación?"))
        return false;
    // Tested on the header as it was loaded, and before the credits, so that a bill already voided
    // gets this message and not one about a balance.
    refuseIf(bill.header().text("cestado") != u"N", stop("La factura ya fue anulada"));
    validar_creditos(session, settings.settings, bill);
    voidRestaurantBill(session, settings, bill, request);

    // The voucher is printed without asking, except where subsidy data is kept; there the question
    // is put with No as its default answer.
    bool print = true;
    if (settings.prp_combossubs)
        print = session.user.confirm("¿Desea imprimir el comprobante de anulación?", "Mensaje del sistema", Answer::No);
    if (print) {
        // Starts as false so that an error inside the printing, which guarded keeps from leaving
        // this method, counts as not printed. The void is already done by then, and an error that
        // escaped would make it look failed.
        bool printed = false;
        guarded(session, [&] { printed = imprimirAnulacionSoda(session, bill, request.ccodigocaj); });
        if (!printed)
            session.user.tell({"No fue posible imprimir el comprobante.", Icon::Warning});
    }
    // The void stands: a removal that fails or is refused is told, and the success message is not.
    if (settings.prp_combossubs &&
        !guarded(session, [&] { met_borradatsubsid(session, bill.nconsdocum(), request.right); }))
        return true;
    session.user.tell({"Factura anulada satisfactoriamente.", Icon::None, "Mensaje del sistema"});
    return true;
}

bool imprimirAnulacionSoda(Session& session, const InvoiceToVoid& bill, const QString& ccodigocaj) {
    // The parameters are kept per register and currency, so a register set up only in another
    // currency counts as having none.
    const std::optional<Row> parameters =
        session.db.row("select p.cconsgener, p.cconsforma from faparacaja p join facajas c on c.ccodigocaj = "
                       "p.ccodigocaj where p.ccodigocaj = :register and p.ccodmoneda = :currency",
                       {{"register", ccodigocaj}, {"currency", getmoneda(session)}});
    if (!parameters) {
        // The precise reason is told here, and the false that follows makes anularFacturaSoda add
        // its general warning.
        session.user.tell(stop("No se han definido los parámetros de la caja."));
        return false;
    }
    const QString mode = parameters->text("cconsgener").trimmed();
    // In a mode other than "G" or "C" nothing is printed, yet the answer is true: that is the
    // register's setting and must not raise the caller's warning.
    if (mode != u"G" && mode != u"C")
        return true;
    const std::optional<Row> format = session.db.orSay(stop("No fue posible obtener el formato de impresión."))
                                          .row("select ccomproban from faencimpre where cconsforma = :format",
                                               {{"format", parameters->text("cconsforma")}});
    if (!format || format->text("ccomproban").trimmed().isEmpty()) {
        session.user.tell({"El formato de impresión no está definido o es incorrecto.", Icon::Stop});
        return false;
    }
    const Row& header = bill.header();
    // The register is the one in the void's request, while the warehouse and the customer's kind
    // come from the bill. The closing's number `nconscierr` is passed for a bill in history only;
    // a live bill sends an empty text.
    ReceiptCall call{.plcc_ccaja = ccodigocaj,
                     .plcc_nconsdocum = bill.nconsdocum(),
                     .plcc_ccodigocaj = ccodigocaj,
                     .plcc_ccodbodega = header.text("ccodbodega"),
                     .tctipoclien = header.text("ctipoclien"),
                     .tlanula = 1,
                     .plcc_canufachis = bill.history(),
                     .plcc_nconscierr = bill.history() ? QString::number(header.integer("nconscierr")) : QString()};
    return runReceipt(session, format->text("ccomproban").trimmed(), call);
}

} // namespace nivar
