#pragma once

#include "core/history.h"

namespace nivar {

/// The tables over which one kind of register runs its cash office.
struct RegisterFamily {
    QString registers;
    /// The further cashiers of each register; empty where a family has none.
    QString extraCashiers;
    /// One row per register and currency.
    QString parameters;
    /// The open periods, and the closings that they become.
    HistoryTwins periods;
    HistoryTwins cashMovements;
    HistoryTwins deposits;
    HistoryTwins depositLines;
    HistoryTwins documents;
    /// The identity of a document, which its lines and payments carry too, and its state ("A" voided).
    QString documentKey = "nconsdocum";
    QString documentState = "cstatdocum";
    HistoryTwins documentLines;
    HistoryTwins payments;
};

const RegisterFamily& shopRegisters();
/// They share the shop's registers, periods and cash movements.
const RegisterFamily& restaurantRegisters();
const RegisterFamily& ticketRegisters();

} // namespace nivar
