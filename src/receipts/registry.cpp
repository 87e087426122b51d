#include "core/errors.h"
#include "receipts/routines.h"

#include <array>

namespace nivar {
namespace {

struct Entry {
    const char* name;
    receipt::Routine run;
};

constexpr std::array routines{
    // The standard 40-column receipt.
    Entry{"COMPROBANTE", receipt::standardReceipt},
    // The general receipt, whose total is that of its lines.
    Entry{"COMPROGENERAL", receipt::generalReceipt},
    // With supplier, currency and credit lines; or the financing order.
    Entry{"COMPROBANTE2", receipt::supplierReceipt},
    // With payment plans and instalments in transit; or the consignment voucher.
    Entry{"COMPROBANTE3", receipt::planReceipt},
    // With payment plans and the associate's bonus.
    Entry{"COMPROBANTE4", receipt::bonusReceipt},
    // A ticket through the format's report layout, at prices with tax.
    Entry{"COMPROBREMOTULKO", receipt::ticketReceipt},
    // Through the format's receipt layout, or as text when it names none of them.
    Entry{"COMPROBANTEREMOTE", receipt::remoteReceipt},
    Entry{"COMPROBANTEREMOT1", receipt::remoteReceipt1},
    Entry{"COMPROBANTEREMOT2", receipt::remoteReceipt2},
    Entry{"COMPROBANTEREMOT4", receipt::remoteReceipt4},
    // Through its layout, with lines sold in packages and loose units shown apart.
    Entry{"COMPROBANTEREMOT3", receipt::packagesReceipt},
    // With the payroll-deduction authorisation.
    Entry{"COMPROBANTE7", receipt::payrollReceipt},
    // A restaurant bill through its layout, or mailed.
    Entry{"SODAREMOTO", receipt::restaurantReceipt},
    // The same, and the kitchen's preparation order.
    Entry{"SODAREMOTO3", receipt::kitchenReceipt},
    // A restaurant bill read through the stored procedures; the second with its taxes by rate.
    Entry{"SODAREMOTO2", receipt::restaurantReceipt2},
    Entry{"SODAREMOTO5", receipt::restaurantReceipt5},
    // The installations' own receipts nearest the standard one: with the instalment term; current invoices only,
    // with fixed cut bytes; with the payroll instalments in transit; with the articles' details; with the guarantee
    // flag; with the guarantee of a credit sale; in two copies, and once with the company as stored.
    Entry{"COMPROBANTEFORVEL", receipt::forvelReceipt},
    Entry{"COMPRODROVINT", receipt::drovintReceipt},
    Entry{"COMPROHASKERL", receipt::haskerlReceipt},
    Entry{"COMPROBANTETOLPI", receipt::tolpiReceipt},
    Entry{"COMPROBANTEGENDRUPO", receipt::gendrupoReceipt},
    Entry{"COMPROB_NARPO", receipt::narpoReceipt},
    Entry{"COMPRODUNKAR", receipt::dunkarReceipt},
    Entry{"COMPRODUNKAR2", receipt::dunkarReceipt2},
    // The restaurant vouchers: the standard one, its plainer copy, the condensed one with loans, and the
    // installations' own.
    Entry{"COMPROSODA", receipt::comprosoda},
    Entry{"COMPROSODA3", receipt::comprosoda3},
    Entry{"COMPROSODA2", receipt::comprosoda2},
    Entry{"SODAPEKMUR", receipt::sodapekmur},
    Entry{"COMPRORILPOND", receipt::comprorilpond},
    Entry{"COMPROSODAHASKERL", receipt::comprosodahaskerl},
    Entry{"COMPROSODADROVINT", receipt::comprosodadrovint},
    Entry{"SODAKURVEN", receipt::sodakurven},
    Entry{"COMPSODAWUK", receipt::compsodawuk},
    Entry{"COMPFRUDELNUE", receipt::compfrudelnue},
    Entry{"COMPROSODAGULMIDE", receipt::comprosodagulmide},
    Entry{"COMPROSODAFINTRO", receipt::comprosodafintro},
    Entry{"COMPROTROVIMELCA", receipt::comprotrovimelca},
    Entry{"COMPROSODAKLANDORV", receipt::comprosodaklandorv},
    Entry{"SODAFINTRO", receipt::sodafintro},
    Entry{"SODAFINTRO1", receipt::sodafintro1},
    // The supplier's order to deliver an associate's goods.
    Entry{"COMPROBANTEKORBEL", receipt::dispatchOrder},
    // One voucher per trip of a bus ticket.
    Entry{"TIQUETES", receipt::busTickets},
    Entry{"TIQUETEGRAF", receipt::busTicketLabels},
    // The register's drawer and cutter.
    Entry{"PROC_ABRIRCAJA", receipt::openDrawer},
    Entry{"PROC_CORTARPAPEL", receipt::cutPaper},
};

const Entry* find(const QString& routine) {
    const QString name = routine.trimmed();
    const auto found = std::ranges::find_if(
        routines, [&](const Entry& entry) { return name.compare(entry.name, Qt::CaseInsensitive) == 0; });
    return found == routines.end() ? nullptr : &*found;
}

} // namespace

bool receiptRoutineExists(const QString& routine) {
    return find(routine) != nullptr;
}

bool runReceipt(Session& session, const QString& routine, const ReceiptCall& call) {
    const Entry* entry = find(routine);
    if (!entry) {
        session.user.tell({"No existe la rutina de impresión " + routine.trimmed() + ".", Icon::Stop});
        return false;
    }
    bool printed = false;
    return guarded(session, [&] { printed = entry->run(session, call); }) && printed;
}

} // namespace nivar
