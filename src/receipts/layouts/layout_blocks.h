#pragma once

#include "output/layout.h"

/// The pieces that many receipt layouts share, from the values that their routines prepare alike.
namespace nivar::receipt_layout {

/// The first five payments that a receipt numbers, each with its amount, and the loan of the last credit.
banded::Block numberedPayments();
/// The document's facts that the financing order, the packages receipt and the acronym invoice prepare alike.
std::vector<banded::Fact> documentFacts();
/// Their totals.
std::vector<banded::Fact> documentTotals();
/// The shared facts with a layout's own before the last of them.
std::vector<banded::Fact> withOwn(std::vector<banded::Fact> shared, const std::vector<banded::Fact>& own);

/// The article's description, its quantity and the price in `price`.
std::vector<banded::Column> articleColumns(const QString& price = QStringLiteral("npreciotot"));
/// The reprint's mark and the company's name, each bold and centred: the top of most receipts.
banded::Blocks reprintAndCompany();
/// The reprint line and the association's two names, its acronym, its legal id and telephone.
banded::Blocks reprintAndAssociation();
/// The rule under the lines, then the count of articles, the subtotal, the discount, the taxes and the total in bold
/// that the routine prepares as lines of their own.
banded::Blocks preparedTotals();
/// The warranty, muted, and the customer's signature with the identity's below it.
banded::Blocks warrantyAndSignature(const QString& warranty = QStringLiteral("{vpb_cgarantia}"));

/// The blocks of the first list and then those of the second.
banded::Blocks joined(banded::Blocks first, const banded::Blocks& then);

} // namespace nivar::receipt_layout
