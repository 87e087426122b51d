/*
 * Builds three constant descriptions of a cash office, for the shop, the restaurant and the ticket
 * registers, and turns two of their differences into SQL. Each description is built when first
 * asked for and then handed out by reference, so all callers read one shared object. The
 * restaurant's takes its register, period and cash-movement tables from the shop's, while the
 * tickets' names its own. The two functions at the end take a description and hide how its
 * documents are numbered and its lines are reached.
 */
#include "registers/register_family.h"

namespace nivar {

// The object must outlive its callers: an `AssignmentList` keeps a pointer to it by default. The
// restaurant copies five of its members, so a register or period table renamed here changes there
// too.
const RegisterFamily& shopRegisters() {
    // Members not named here take the header's defaults: the shop's documents are keyed by
    // `nconsdocum`, and their lines name their register. A changed default therefore reaches each
    // family that does not set the member itself: `voucherAmount` is `nmontoreci` for the shop and
    // the tickets, but the restaurant sets `nmontomovi`. Designated initialisers must keep the
    // order of declaration. In `periods` the open table comes first, then the one for closings.
    static const RegisterFamily family{.registers = "facajas",
                                       .extraCashiers = "facajrxcaj",
                                       .parameters = "faparacaja",
                                       .periods = {"fasaldocaj", "fahsaldoca"},
                                       .cashMovements = {"famovcajas", "fahmovcaja"},
                                       .deposits = {"faencadepo", "fahencadep"},
                                       .depositLines = {"fadetadepo", "fahdetadep"},
                                       .documents = {"fadocument", "fahdocumen"},
                                       .documentLines = {"fadetadocu", "fahdetadoc"},
                                       .payments = {"fapagodocu", "fahpagodoc"},
                                       .applicationRules = {.everyCurrency = true},
                                       .forms = {.movements = "fafpmovcaj",
                                                 .deposits = "fafpdepodo",
                                                 .application = "fafpaplide",
                                                 .closing = "fafpciecaj",
                                                 .closingReport = "fareciecaj"}};
    return family;
}

// The calls in the initialiser build the shop's description first if need be. The shop's
// initialiser must never call back here, since re-entering the initialisation of a static is
// undefined behaviour.
const RegisterFamily& restaurantRegisters() {
    // `claimLockClass` keeps the default that the shop has too. Both families name the same
    // registers, so a register must lead to the same lock from either side; with a class of its
    // own here, two sessions could hold one register at once. Only the tables named through
    // `shopRegisters()` are shared. Rules start again from the header's defaults, so
    // `everyCurrency` is false here though the shop sets it.
    static const RegisterFamily family{
        .registers = shopRegisters().registers,
        .extraCashiers = shopRegisters().extraCashiers,
        .parameters = shopRegisters().parameters,
        .periods = shopRegisters().periods,
        .cashMovements = shopRegisters().cashMovements,
        .deposits = {"faencadeso", "fahencades"},
        .depositLines = {"fadetadeso", "fahdetades"},
        .documents = {"fafactsoda", "fahfacsoda"},
        .documentKey = "nconsfactu",
        .documentState = "cestado",
        .documentNumber = "nnumdocume",
        .documentNumberIsText = false,
        .documentLines = {"fadetasoda", "fahdetsoda"},
        .linesNameTheirRegister = false,
        .payments = {"fapagosoda", "fahpagsoda"},
        .restaurantVariants = true,
        .depositRules = {.atAppliedAmount = true,
                         .typedCash = RegisterFamily::TypedCash::TickedCashLines,
                         .numberTaken = "Ya existe un depósito con el número de "
                                        "comprobante para el tipo de depósito "
                                        "seleccionado",
                         .numberTakenBefore = "Estimado usuario: \n\nAnteriormente se "
                                              "realizó un depósito con el número de "
                                              "comprobante para el tipo de depósito "
                                              "seleccionado.",
                         .parametersMissing = "No extán definidos los parámetros de "
                                              "la caja",
                         .namesReadFailures = true,
                         .staysShownWhenSaved = true,
                         .voucherLayout = "faredeposi",
                         .voucherAmount = "nmontomovi"},
        .applicationRules = {.confirmation = "¿Realmente desea realizar el depósito?",
                             .countersFailed = "Se produjo una inconsistencia al "
                                               "actualizar los consecutivos.",
                             .documentFailed = "Se produo una inconsistencia "
                                               "actualizando depósito en bancos",
                             .headerFailed = "Se produo una inconsistencia actualizando "
                                             "encabezado del asiento contable",
                             .linesFailed = "Se produo una inconsistencia actualizando "
                                            "detalle del depósito",
                             .namesReadFailures = true,
                             .caption = "Depósitos en Bancos",
                             .individually = false},
        .closingRules = {.documentsBalanceLooksAtDocuments = false,
                         .limitedPerDay = false,
                         .refusesDepositsArchivedBefore = true,
                         .restampsDepositsInTransit = true,
                         .lineColumnsFrom = {{"mntoimpues", "nmtoimpues"}},
                         .byFurtherCashiers = true,
                         .checkFailedTitle = "Mensaje del sistema",
                         .mayBeLogged = true},
        .forms = {.deposits = "fafpdepsod", .application = "fafpaplsod", .closing = "fafpciesod"}};
    return family;
}

const RegisterFamily& ticketRegisters() {
    // The lock class must differ from the other families' default: codes repeat between families,
    // and with one class a session holding shop register 01 would also keep others from ticket
    // register 01. Documents are keyed by `cnumdocume`, which is also the default
    // `documentNumber`, so key and visible number are one column. `linesStayLive` keeps lines of
    // closed documents in `fpdetadocu`, so a line's presence there does not show that its document
    // is still open.
    static const RegisterFamily family{.registers = "fpcajas",
                                       .secondUser = "ccodigous1",
                                       .claimLockClass = 1667328610,
                                       .mayBeShared = false,
                                       .otherFormsAreDocuments = true,
                                       .parameters = "fpparacaja",
                                       .periods = {"fpsaldocaj", "fphsaldoca"},
                                       .periodsKeepFund = false,
                                       .cashMovements = {"fpmovcajas", "fphmovcaja"},
                                       .deposits = {"fpencadepo", "fphencadep"},
                                       .depositLines = {"fpdetadepo", "fphdetadep"},
                                       .documents = {"fpdocument", "fphdocumen"},
                                       .documentKey = "cnumdocume",
                                       .documentLines = {"fpdetadocu", "fphdetadoc"},
                                       .linesNameTheirRegister = false,
                                       .payments = {"fppagodocu", "fphpagodoc"},
                                       .movementsKeepCashBefore = false,
                                       .movementVoucherAlone = true,
                                       .movementsFoundWhenClosed = false,
                                       .movementNumberMissing = "Debe incluir el númeor de comprobante",
                                       .movementNumberTaken = "Error guardando movimiento, verifique que el número "
                                                              "de comprobante no está duplicado",
                                       .entryTypeParameters = "fpparametr",
                                       .entryTypeColumn = "ctipasient",
                                       .depositRules = {.kindChosen = false,
                                                        .cashLinesOffered = false,
                                                        .offeredTicked = true,
                                                        .typedCash = RegisterFamily::TypedCash::EveryCashLine,
                                                        .accountsOfUser = false,
                                                        .numbersUniqueInHistory = false,
                                                        .numberTaken = "Ya existe un depósito con el número de "
                                                                       "comprobante para el tipo de depódito "
                                                                       "seleccionado",
                                                        .proposesTransferNumber = false,
                                                        .staysShownWhenSaved = true,
                                                        .voucherLayout = "fpredeposi"},
                                       .applicationRules = {.proposesBankDefault = false,
                                                            .entryText = "Depósitos de caja facturación de pasajes # ",
                                                            .voucherLayout = "fpredepos1",
                                                            .countersFailed = "Error al actualizar los consecutivos.",
                                                            .documentFailed = "Error actualizando depósito en bancos",
                                                            .headerFailed = "Error actualizando encabezado del asiento "
                                                                            "contable",
                                                            .linesFailed = "Error actualizando detalle del depósito",
                                                            .caption = "",
                                                            .individually = false},
                                       .closingRules = {.documentsBalanceLooksAtDocuments = false,
                                                        .cashBalanceMayRefuse = false,
                                                        .limitedPerDay = false,
                                                        .linesStayLive = true,
                                                        .lastClosingColumn = "dultcierre",
                                                        .checkFailedTitle = "Error en validación",
                                                        .noRegisters = "No están definidas las cajas de facturación "
                                                                       "de pasajes",
                                                        .summaryLayout = "fpreciecaj",
                                                        .summaryShowsDocumentsAtClosing = false},
                                       .forms = {.movements = "fpfpmovcaj",
                                                 .deposits = "fpfpdepodo",
                                                 .application = "fpfpaplide",
                                                 .closing = "fpfpcierre",
                                                 .closingReport = "fpfrciecaj"}};
    return family;
}

// For alias `d` the shop gives `d.cnumdocume` and the restaurant `cast(d.nnumdocume as
// varchar(15))`, so numbers of either kind can be compared and shown as texts. The alias goes into
// the statement as it is and must name a table there.
QString documentNumberOf(const RegisterFamily& family, const QString& alias) {
    const QString column = alias + '.' + family.documentNumber;
    // Fifteen characters hold any 32-bit integer, which takes 11 at most with its sign.
    return family.documentNumberIsText ? column : "cast(" + column + " as varchar(15))";
}

// The given condition is read against the lines themselves or against the live documents,
// depending on the family, so its columns must exist in whichever table applies and carry no alias
// from the caller's query.
Sql linesOfRegister(const RegisterFamily& family, const Sql& ofRegister) {
    if (family.linesNameTheirRegister)
        return ofRegister;
    // For the tickets, `ccodigocaj = '01'` becomes `cnumdocume in (select cnumdocume from
    // fpdocument where ccodigocaj = '01')`. Lines are found only while their document is in the
    // live table, so a step that moves both away must use this condition before it removes the
    // documents. Lines that stay behind after their document has gone are not matched.
    return Sql(family.documentKey + " in (select " + family.documentKey + " from " + family.documents.live) +
           where(ofRegister) + ")";
}

} // namespace nivar
