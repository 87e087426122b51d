#pragma once

#include "receipts/blocks.h"

#include <array>

/// The buyer's authorisation to deduct an invoice paid on credit from the salary, and the legal lines that close the
/// receipts that print it.
namespace nivar::receipt {

/// How the authorisation is written.
struct DeductionStyle {
    /// The widths that its three lines are padded to, where not 0.
    std::array<int, 3> widths{};
    /// A blank before the second part of the employer's name.
    bool blankBeforeSecondPart = false;
    /// Where electronic invoicing is in use, the four lines that add the settlement.
    bool settlementWhenElectronic = true;
    /// The register whose authorisation legend an accepted electronic document prints; the 2016 resolution where
    /// empty.
    QString registerCode;
};

/// The employer of `[receipts]` `employer_name_1` and `_2` in the authorisation's lines.
void deductionAuthorisation(Session& session, Tape& tape, bool withSettlement, const DeductionStyle& style = {});

/// With electronic invoicing in use, the authorisation of a sale on credit, three empty lines, and the resolution
/// of an accepted document or the provisional legend of any other; without it, the authorisation and three empty
/// lines for a sale on credit, and the general resolution.
void deductionLegalLines(Session& session, Tape& tape, const ElectronicInvoice& electronic, bool onCredit,
                         const DeductionStyle& style = {});

} // namespace nivar::receipt
