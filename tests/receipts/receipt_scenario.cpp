#include "receipt_scenario.h"
#include "support/moment.h"

#include "core/session.h"

namespace nivar {

void ReceiptScenario::SetUp() {
    // Every print of a test is made at one moment, the work date's, on the workstation's clock and the server's: two
    // prints compared show the same time, and a reprint's day is the work date.
    fixMoment(session, session.vpbdfechahoy);
    session.values().vpbc_nomempresa = "Asociación Solidarista de Empleados del Valle Central";
    given("update gecompania set ccedjurid = ' 3-002-045678 ', ctelefono1 = '2222-3333'");
    saveCashSale("fadocument", "fadetadocu", "fapagodocu");
    given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cnombrecli, cidasociad, nmontoneto,"
          " nmontoimpu, nmontotota, dfechacrea, cnumasient, ccodigousu, ccodbodega)"
          " values (9002, '000000000000124', '0002', 'Luis Campos', '2-0222-0222', 300000, 0, 300000,"
          " '2026-12-28 09:30:00', '124', 'CAJERA', '0001')");
    given("insert into fadetadocu (nconsdocum, norden, cdescprodu, ncantidad, npreciouni, nmtoimpues, npreciotot)"
          " values (9002, 1, 'Refrigeradora', 1, 300000, 0, 300000)");
    given("insert into crprestamo (cnumoperac, ncuotapres, nnumcuotas) values ('P-2026-77', 12500, 24)");
    given("insert into fapagodocu (nconsdocum, cnumdocume, ccodformpa, cdocumento, nmontoreci, nmontoapli)"
          " values (9002, '000000000000124', '99', 'P-2026-77', 290000, 290000),"
          " (9002, '000000000000124', '01', '', 10000, 10000)");
}

void ReceiptScenario::electronicInvoicing() {
    given("update faparametr set cconecthac = 'S'");
    session.values().vpbc_cutilfactuelec = true;
}

} // namespace nivar
