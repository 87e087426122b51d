#pragma once

#include "core/lookup.h"
#include "inventory/requisition_posting.h"
#include "output/layout.h"

namespace nivar {

/// The header of a requisition or of a request as the screen shows it.
struct RequisitionHeader {
    qint64 nconsrequi = 0;
    QDateTime dfecharequ;
    QString ccodcentro;
    QString cnotarequi;
    QString cnomretira;
    /// The creating user's code, and name.
    QString ccodigousu;
    QString cnomusuari;
    /// "N", "A", "H" for one of a closed period; a request's own state.
    QString cstatusreq;
    EntryKey entry;
    QString cconsecuti;
    /// The descriptions of the account and of the concept that a saved requisition's header keeps, where its table
    /// has them.
    QString cdescripci;
    QString cdescgasto;
};

struct LoadedRequisition {
    RequisitionHeader header;
    std::vector<RequisitionLine> lines;
};

/// "Buscar requisición": the requisitions of the open period and of the closings, with their centre's name.
Lookup requisitionLookup(Session& session, bool centreConsecutive);
/// The requisition of that number, from the open period or else from the closings' history, shown "H"; its lines
/// are its "RE" rows of both periods, the open period's first. Nothing when there is no such requisition.
std::optional<LoadedRequisition> cargar_requisicion(Session& session, qint64 number);
/// The lines of a saved requisition: its movement rows as lines.
std::vector<RequisitionLine> requisitionLines(Session& session, qint64 number);

/// The rows that `inrerequis` prints: one per "RE" row of the requisition, of both periods, by product name.
Table requisitionPrintRows(Session& session, qint64 number, bool centreConsecutive);
/// Prints the requisition; refuses a screen that shows none.
void printRequisition(Session& session, qint64 number, bool centreConsecutive);
std::vector<Layout> requisitionLayouts();

/// "Buscar solicitud de  requisición": the pending requests of known cost centres.
Lookup requestLookup();
/// The request of that number with its lines, each with the product's current stock where the database can tell it.
std::optional<LoadedRequisition> cargar_solicitud(Session& session, qint64 number);

} // namespace nivar
