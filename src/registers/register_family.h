#pragma once

#include "core/history.h"

namespace nivar {

/// The tables over which one kind of register runs its cash office.
struct RegisterFamily {
    QString registers;
    /// The further cashiers of each register; empty where a family has none.
    QString extraCashiers;
    /// The column of a register's second user, who may sign on to void; empty where a family has none.
    QString secondUser;
    /// The class of the advisory locks by which a workstation's session holds a register of the family. Families
    /// repeat one another's codes, so each has its own.
    int claimLockClass = 1667328609;
    /// Whether the installations whose cashiers share registers share these.
    bool mayBeShared = true;
    /// Whether the sales take, besides cash, deduction products and credit, only documents that enter the documents
    /// balance: cheques and cards, and every other form as a paper with a number.
    bool otherFormsAreDocuments = false;
    /// One row per register and currency.
    QString parameters;
    /// The open periods, and the closings that they become.
    HistoryTwins periods;
    /// Whether they record the register's cash fund (`nfondocaj`).
    bool periodsKeepFund = true;
    HistoryTwins cashMovements;
    HistoryTwins deposits;
    HistoryTwins depositLines;
    HistoryTwins documents;
    /// The identity of a document, which its lines and payments carry too, and its state ("A" voided).
    QString documentKey = "nconsdocum";
    QString documentState = "cstatdocum";
    /// The number that the customer sees, on the document and on its payments; a text, or else an integer.
    QString documentNumber = "cnumdocume";
    bool documentNumberIsText = true;
    HistoryTwins documentLines;
    /// Whether the lines name their register; where they do not, they are reached through their document.
    bool linesNameTheirRegister = true;
    HistoryTwins payments;
    /// Whether a cash movement records the register's cash before it (`nsaldocaja`).
    bool movementsKeepCashBefore = true;
    /// Whether a voucher number identifies a cash movement alone, whatever its kind; else with its kind.
    bool movementVoucherAlone = false;
    /// Whether the movement look-up reaches the closed periods too.
    bool movementsFoundWhenClosed = true;
    /// The refusal of a movement without a voucher number.
    QString movementNumberMissing = "Debe incluir el número de comprobante";
    /// The refusal of a movement's voucher number that is taken.
    QString movementNumberTaken = "Este número de comprobante ya existen en la Base de datos.";

    /// Whether the installations' variants of the restaurant's cash office apply here: typed cash in a row of its own
    /// or none, cash payment lines deposited in parts and counted in the closing by their own state.
    bool restaurantVariants = false;
    /// Where the cash office reads the journal-entry type of its deposits and movements.
    QString entryTypeParameters = "faparametr";
    QString entryTypeColumn = "ctipasifac";

    /// How the cashier's typed cash reaches the offered documents.
    enum class TypedCash {
        /// A row of its own, changed when typed again.
        OwnRow,
        /// Every cash payment line listed, ticked or not; its own row when there is none.
        EveryCashLine,
        /// Every ticked cash payment line; its own row when the list holds no cash line.
        TickedCashLines,
    };
    struct Deposits {
        /// Whether the cashier chooses the kind; else every deposit is of cash and cheques.
        bool kindChosen = true;
        /// Whether the cash payment lines are offered; else only the cheques, and cash only as an amount typed.
        bool cashLinesOffered = true;
        /// Whether the documents come ticked when listed.
        bool offeredTicked = false;
        /// Whether a document counts its applied amount; else its amount received. Cash counts what it applied.
        bool atAppliedAmount = false;
        TypedCash typedCash = TypedCash::OwnRow;
        /// Whether the bank accounts offered are only those that the user may use (`bactasusua`).
        bool accountsOfUser = true;
        /// Whether a voucher number must also be new among the deposits of closed periods.
        bool numbersUniqueInHistory = true;
        /// The refusals of a voucher number taken, among the current deposits and among the closed ones.
        QString numberTaken =
            "Ya existe un depósito con ese número de comprobante para el tipo de depósito seleccionado";
        QString numberTakenBefore = "Ya existe un depósito con ese número de comprobante para el tipo de depósito "
                                    "seleccionado";
        /// The refusal of a register without parameters in the deposit's currency.
        QString parametersMissing = "No extán definidos los parámetros de las caja";
        /// Whether a failed read names what it read before the server's words.
        bool namesReadFailures = false;
        /// Whether the cash-transfer counter of the cash office proposes the voucher number.
        bool proposesTransferNumber = true;
        /// Whether a saved deposit stays on the screen as it was entered, its documents and total; else the register's
        /// documents are listed again for the next one.
        bool staysShownWhenSaved = false;
        /// The voucher's layout, and the column it shows as each line's amount.
        QString voucherLayout = "faredepos0";
        QString voucherAmount = "nmontoreci";
    };
    Deposits depositRules;

    struct Applications {
        /// Whether a bank offers its own default account first; else the first of its accounts.
        bool proposesBankDefault = true;
        /// The start of the entry's description and of its debit's text.
        QString entryText = "Depósitos de caja facturación # ";
        QString confirmation = "Realmente desea realizar el depósito?";
        QString voucherLayout = "faredepos1";
        /// What the steps of the application say when they fail: the counters, the bank document, the entry's
        /// header and the lines.
        QString countersFailed = "Inconsistencia al actualizar los consecutivos.";
        QString documentFailed = "Inconsistencia actualizando depósito en bancos";
        QString headerFailed = "Inconsistencia actualizando encabezado del asiento contable";
        QString linesFailed = "Inconsistencia actualizando detalle del depósito";
        /// Whether a failed read names what it read before the server's words.
        bool namesReadFailures = false;
        /// The form's caption, and whether it may apply each deposit as a bank document of its own.
        QString caption = "Aplicar Depósitos en Bancos";
        bool individually = true;
        /// Whether accounts of every currency are offered; else those of the local one, which the deposits are in.
        bool everyCurrency = false;
    };
    Applications applicationRules;

    struct Closings {
        /// Whether a documents balance holds the closing only while documents remain to be deposited; else always.
        bool documentsBalanceLooksAtDocuments = true;
        /// Whether the cash balance refuses the closing where the invoicing parameters say so.
        bool cashBalanceMayRefuse = true;
        /// Whether the invoicing parameters limit the closings of a day.
        bool limitedPerDay = true;
        /// Whether a finished deposit already archived under its voucher number refuses the closing.
        bool refusesDepositsArchivedBefore = false;
        /// Whether every closing stamps the deposits still in transit anew; else only their first.
        bool restampsDepositsInTransit = false;
        /// Whether the closed documents' lines and payments stay in the live tables beside their copies.
        bool linesStayLive = false;
        /// History columns filled from another live column: {"mntoimpues", "nmtoimpues"}.
        std::map<QString, QString> lineColumnsFrom;
        /// The register's column that records its latest closing; empty where none does.
        QString lastClosingColumn;
        /// Whether the registers' further cashiers close them too; else only the assigned cashier.
        bool byFurtherCashiers = false;
        /// The title of a failed read of the balances that the closing checks.
        QString checkFailedTitle = "Mensaje de validación";
        /// The refusal to open the closing where the user has no register.
        QString noRegisters = "No están definidas las cajas";
        /// Whether the closing may be the logged and verified one, where the database keeps the closings' log.
        bool mayBeLogged = false;
        /// The summary's layout, and whether the summary printed at the closing shows the documents balance.
        QString summaryLayout = "fareciecaj";
        bool summaryShowsDocumentsAtClosing = true;
    };
    Closings closingRules;

    /// The names of the cash office's forms over this family; empty where a family has no such form.
    struct Forms {
        QString movements;
        QString deposits;
        QString application;
        QString closing;
        QString closingReport;
    };
    Forms forms;
};

/// The document number of the row under that alias (or table name), as a text.
QString documentNumberOf(const RegisterFamily& family, const QString& alias);
/// The condition on the live document lines of one register, given the condition on a row of that register:
/// the same where the lines name their register, else through their documents.
Sql linesOfRegister(const RegisterFamily& family, const Sql& ofRegister);

const RegisterFamily& shopRegisters();
/// They share the shop's registers, periods and cash movements.
const RegisterFamily& restaurantRegisters();
const RegisterFamily& ticketRegisters();

} // namespace nivar
