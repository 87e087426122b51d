#pragma once

#include "receipts/job.h"
#include "receipts/registry.h"

/// The frame of the foreign fiscal and layaway receipts: what each routine does of the steps that they share.
namespace nivar::receipt {

/// The frame's row of the routine of that name, as its registration gives it (`NIVAR_RECEIPT(..., .frame = ...)`);
/// refused for a routine outside the family.
[[nodiscard]] const Frame& frameOf(const QString& routine);

/// The document's identity as the routine takes it.
[[nodiscard]] qint64 frameIdentity(const Frame& frame, qint64 passed);

/// The routine's trailer over the register's commands; trailer C's drawer follows the payments' sale kind.
void frameTrailer(Tape& tape, const Frame& frame, bool cuts, const RegisterCommands& commands, const Table& payments);

/// Two empty lines, unless the routine ends its own paper, then the job on the routine's printer.
bool frameSend(Session& session, const Frame& frame, Tape& tape, const StandardJob& job);

} // namespace nivar::receipt
