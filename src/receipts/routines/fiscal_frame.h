#pragma once

#include "receipts/job.h"

/// The frame of the foreign fiscal and layaway receipts: what each routine does of the steps that they share.
namespace nivar::receipt {

/// How the paper ends.
enum class Trailer {
    /// ESC "C" alone with a cutter, whatever the register's commands; DC2 and a form feed without one.
    A,
    /// The register's cut, or DC2 and the built-in cut; a blank line, DC2 and a form feed without a cutter.
    B,
    /// The register's cut or the built-in one after blank lines, then the drawer unless the sale is on credit.
    C,
    /// The routine ends its paper itself.
    Own,
};

enum class FramePrinter {
    /// The user picks it.
    Dialog,
    /// The session's printer when it holds one; only otherwise the user picks it.
    Forced,
    /// The invoicing parameters' printer, without asking; without one the user is told and nothing is printed.
    Parameters,
    /// The workstation's default printer, without asking.
    Default,
};

/// One routine's row of the frame.
struct Frame {
    QString routine;
    /// The document's identity taken without its sign, rather than as passed.
    bool absoluteIdentity = false;
    /// The first line holds SI alone.
    bool condensedLine = false;
    Trailer trailer = Trailer::C;
    FramePrinter printer = FramePrinter::Dialog;
    /// The page-length command goes first, with the tape's count, for a format without a cutter.
    bool pageLength = false;
};

/// The frame's row of a routine of the family; refused for any other.
[[nodiscard]] const Frame& frameOf(const QString& routine);

/// The document's identity as the routine takes it.
[[nodiscard]] qint64 frameIdentity(const Frame& frame, qint64 passed);

/// The routine's trailer over the register's commands; trailer C's drawer follows the payments' sale kind.
void frameTrailer(Tape& tape, const Frame& frame, bool cuts, const RegisterCommands& commands, const Table& payments);

/// Two empty lines, unless the routine ends its own paper, then the job on the routine's printer.
bool frameSend(Session& session, const Frame& frame, Tape& tape, const StandardJob& job);

} // namespace nivar::receipt
