#pragma once

#include "registers/register_family.h"
#include "support/books.h"
#include "support/form_scenario.h"
#include "treasury/deposits.h"

namespace nivar {

/// The cash office of the sample shop, on the day of sales in day_of_sales.sql.
class TreasuryScenario : public FormScenario {
protected:
    TreasuryScenario() {
        session.vpbdfechahoy = QDateTime(QDate(2026, 12, 28), QTime(17, 0));
        // The sample's rates run a year each way from the day it was made, which may be years after this one: the
        // day's dollar is the scenario's own, bought at 500 and sold at 510 as on the sample's day.
        const Bindings day{{"day", session.workDate()}};
        given("delete from cotipocambio where ccodmoneda = '002' and dfechatipo = :day", day);
        given(
            "insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) values ('002', :day, 500, 510)",
            day);
    }

    /// Loads the day's invoices, their payment lines and the period of register 0001, as the posting leaves them.
    void sellTheDay() { givenScript("tests/treasury/day_of_sales.sql"); }

    /// Takes the day's cheque and card voucher into two deposits, so that the register can close.
    void depositTheDocuments() {
        for (const QString& type : {cashAndCheques, cardVouchers}) {
            Deposit documents{.ccodigocaj = "0001", .cnumdeposi = "5", .ccodmoneda = "001", .ctipodepos = type};
            documents.documents = withoutCash(offeredDocuments(session, shop, {}, "0001", type, "001"));
            documents.documents.set(0, "seleccion", true);
            saveDeposit(session, shop, {}, documents);
        }
    }

    const RegisterFamily& shop = shopRegisters();
};

} // namespace nivar
