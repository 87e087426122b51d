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
