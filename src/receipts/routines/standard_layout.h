#pragma once

#include "receipts/blocks.h"

/// The parts of the standard receipt that installations change, as its variants take them over.
namespace nivar::receipt {

bool is(Session& session, const char* installation);
/// The company lines and the legal id.
void heading(Session& session, Tape& tape, const Company& company);
/// "Fecha   : " with the time of day where asked, or "Fecha  : " with the server's time; then "Factura: ".
void documentLines(Session& session, Tape& tape, const Row& header, bool creationTime, bool serverTime);
/// The register, the customer and the notes.
void customerLines(Session& session, Tape& tape, const Row& header, const ReceiptCall& call);
/// The item lines of the standard receipt.
ItemStyle standardItemStyle(Session& session, const Format& format);
/// The standard totals block; adds 9.
void standardTotals(Session& session, Tape& tape, const SavedInvoice& invoice);
/// The lines of "0229" that go before the totals.
void cashierTotals(Tape& tape, const Row& header);

} // namespace nivar::receipt
