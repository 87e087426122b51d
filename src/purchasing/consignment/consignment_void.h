#pragma once

#include "purchasing/consignment/consignment_posting.h"

namespace nivar {

/// A consignment in force as the void loads it: its header and its lines, each with its warehouse's name and
/// inventory account where the warehouse still exists.
struct LoadedConsignment {
    qint64 nconsecuti = 0;
    QString cnumdocume;
    QString ccodprovee;
    QString cstatdocum;
    QString cnotadocum;
    QDateTime dfechacrea;
    QDateTime dfechdocum;
    Decimal nmontoneto;
    Decimal nmontoimpu;
    Decimal nmontodesc;
    Decimal nmontotota;
    QString ccodmoneda;
    EntryKey entry;
    /// The digits of the number in its movement key: 20, or 15 for one recorded before the keys were widened.
    int keyWidth = 20;
    std::vector<ConsignmentLine> lines;
};

/// The consignment of that supplier and invoice number (`cargar_compra`). Refuses a number that names none, and
/// tells of one already voided, which is not loaded.
LoadedConsignment cargar_compra(Session& session, const QString& supplier, const QString& number);

struct VoidedConsignment {
    /// The entry that mirrors the consignment's.
    EntryKey entry;
};

/// Voids a consignment in one transaction: claims it from "N" to "A", mirrors the unposted lines of its entry, takes
/// each stored line out of its warehouse with an "AO" row under the consignment's key, lowers its layers and gives
/// the products their cost without it. A consignment voided meanwhile, or whose entry the ledger has taken, is
/// refused with nothing changed. `ccodmovinv` is the movement type of voids, `inparametr.ccodmovanu`.
VoidedConsignment voidConsignment(Session& session, qint64 nconsecuti, const QString& ccodmovinv,
                                  const std::optional<PostingRight>& right = {});

} // namespace nivar
