/*
 * Takes one sale of 1500 through the cash office, from opening the register to reading back its
 * closing, for three register families whose tables differ. A FamilyCase supplies the family and
 * the SQL of its sale; the fixture turns it into a till, open balances and a deposit for the
 * single test to work on. The order of the steps matters: the money is in the register before it
 * is deposited, the deposit exists before it is applied, and the history is read by the number the
 * closing returns.
 */
#include "registers/period.h"
#include "treasury/bank_application.h"
#include "treasury/bank_deposit.h"
#include "treasury/cash_movements.h"
#include "treasury/closing.h"
#include "treasury/closing_summary.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

/// A family of registers, and the rows that give its register 0001 a sale of the day paid in cash and by cheque.
struct FamilyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // Kept as a function and called when the fixture is built, so filling the table calls no
    // register code.
    const RegisterFamily& (*family)();
    // Run in list order. The ticket list first creates register 0001 and copies its accounts from
    // faparacaja, since the sale that follows names that register.
    QStringList sale;
};

// The shop's and the restaurant's registers are the sample company's; the ticket registers get one of their own.
const FamilyCase families[] = {
    {"shop",
     shopRegisters,
     {"insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, nmontotota, dfechacrea) "
      "values (9001, '000000000009001', '0001', '001', 1500, '2026-12-28 10:00')",
      "insert into fadetadocu (nconsdocum, norden, cnumproduc, ncantidad, npreciouni) "
      "values (9001, 1, '000000000000003', 1, 1500)",
      "insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, ccodibanca, "
      "nmontoreci, nmontoapli) values (9001, '000000000009001', '0001', '001', '01', '', '', 1000, 1000), "
      "(9001, '000000000009001', '0001', '001', '02', '4455', '0001', 500, 500)"}},
    {"restaurant",
     restaurantRegisters,
     {"insert into fafactsoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, nmontotota, dfechacrea) "
      "values (9001, 9001, '0001', '001', 1500, '2026-12-28 10:00')",
      "insert into fadetasoda (nconsfactu, norden, cidventa, ncantidad, npreciouni, npreciotot) "
      "values (9001, 1, '0001', 1, 1500, 1500)",
      "insert into fapagosoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, ccodibanca, "
      "nmontoreci, nmontoapli) values (9001, 9001, '0001', '001', '01', '', '', 1000, 1000), "
      "(9001, 9001, '0001', '001', '02', '4455', '0001', 500, 500)"}},
    {"ticket",
     ticketRegisters,
     {"insert into fpcajas (ccodigocaj, cnombrecaj, ccodigousu) values ('0001', 'Pasajes', 'ADMIN')",
      "insert into fpparacaja (ccodigocaj, ccodmoneda, ccuentacon, ccuentaefe) "
      "select ccodigocaj, ccodmoneda, ccuentacon, ccuentaefe from faparacaja "
      "where ccodigocaj = '0001' and ccodmoneda = '001'",
      "insert into fpdocument (cnumdocume, ccodigocaj, nmontotota, dfechacrea) "
      "values ('0000009001', '0001', 1500, '2026-12-28')",
      "insert into fpdetadocu (cnumdocume, dfecha, npreciotot) values ('0000009001', '2026-12-29', 1500)",
      "insert into fppagodocu (cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, ccodibanca, "
      "nmontoreci, nmontoapli) values ('0000009001', '0001', '001', '01', '', '', 1000, 1000), "
      "('0000009001', '0001', '001', '02', '4455', '0001', 500, 500)"}},
};

class RegisterFamilies : public TreasuryScenario, public testing::WithParamInterface<FamilyCase> {
protected:
    const RegisterFamily& family = GetParam().family();
    // Must stay below family: members are initialised in the order they are declared, and the till
    // is built from the family.
    const Till till = localTill(family, "0001");

    /// Gives the register its sale, its open period and, in it, the sale's money.
    void sell() {
        for (const QString& statement : GetParam().sale)
            given(statement);
        given("update cotipasien set nconsecuti = 0");
        // The period has to be open before money goes into it. The amounts match the payment rows
        // of the sale: 1000 in cash and 500 by cheque, 1500 in total.
        fun_abrirsaldocaja(session, till);
        changeBalances(session, till, {.cash = 1000, .documents = 500});
    }

    /// Deposits the cash and the cheque in transit, in one deposit.
    qint64 deposit() {
        Deposit entered{.ccodigocaj = "0001",
                        .cnombrecaj = "Caja principal",
                        .cnumdeposi = "44",
                        .ccodmoneda = "001",
                        .ctipodepos = cashAndCheques};
        entered.documents = offeredDocuments(session, family, {}, "0001", cashAndCheques, "001");
        for (qsizetype row = 0; row < entered.documents.size(); ++row)
            entered.documents.set(row, "seleccion", true);
        // Ticket registers list only their cheques; their cash goes in as an amount typed.
        if (entered.documents.size() == 1)
            includeCash(session, family, entered.documents, 1000);
        // Both routes end here with the same deposit: two rows offered, or one cheque of 500 plus
        // the 1000 typed. EXPECT is used because ASSERT returns without a value, which does not
        // compile in a function that returns the deposit's number.
        EXPECT_EQ(entered.documents.size(), 2) << "the cash and the cheque";
        EXPECT_EQ(depositTotal(entered.documents), 1500);
        return saveDeposit(session, family, {}, entered);
    }
};

// Runs every step of the cash office over the family's tables, so that each of its statements meets the schema. The
// consignment and payments reports read the shop's goods and customers, and are the shop's alone.
TEST_P(RegisterFamilies, TheCashOfficeRunsOverTheFamilysTables) {
    sell();
    EXPECT_FALSE(cashRegisters(session, family).empty());

    const CashMovement entry{.ccodigocaj = "0001",
                             .ctipomovim = cashEntry,
                             .cnumdeposi = "12",
                             .cdescripci = "Cambio",
                             .nmontotran = 500,
                             .ccuentacon = "1-01-01-004"};
    const StoredMovement stored = saveCashMovement(session, family, entry);
    EXPECT_EQ(findCashMovement(session, family, "12", cashEntry)->movement.nmontotran, 500);
    cashMovementVoucher(session, family, stored);
    // The movement saved as 12 is voided by its ten-digit number; the state A read back through
    // the short one shows that both reach the same movement.
    voidCashMovement(session, family, "0000000012", cashEntry);
    EXPECT_EQ(findCashMovement(session, family, "12", cashEntry)->cestadoact, "A");
    movementsForTheBank(session, family);

    const qint64 deposited = deposit();
    const std::optional<StoredDeposit> found = findDeposit(session, family, deposited);
    // Stops the test before the next line reads through an empty optional.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lines.size(), 2U);
    depositVoucher(session, family, "0001", "0000000044");
    EXPECT_EQ(depositsInTransit(session, family, "100-01-000123-4", "001").size(), 1U);
    applicationLines(session, family, deposited);
    applyDeposits(session, family,
                  {.ccodibanca = "0001",
                   .bankText = "0001 - Banco del Valle",
                   .cctabancar = "100-01-000123-4",
                   .accountText = "100-01-000123-4 - Valle Azul, colones",
                   .typedNumber = 45,
                   .deposits = {deposited}});

    // The closing number ties the checks below together: history rows carry it in nconscierr, and
    // the sale must have left one document and two payments there, whichever family is running.
    const qint64 closing = closeRegister(session, family, closingSettings(session), "0001");
    EXPECT_EQ(value("select count(*) from " + family.documents.history + " where nconscierr = :closing",
                    {{"closing", closing}}),
              1);
    EXPECT_EQ(value("select count(*) from " + family.payments.history + " where nconscierr = :closing",
                    {{"closing", closing}}),
              2);
    for (const SummaryVariant* variant : {&summaryAtClosing(), &summaryReprinted()})
        closingSummary(session, family, *variant, closing, "0001");
    // Takes the date from the stored closing instead of assuming the work date. The min() gives a
    // single value even if a closing has several period rows.
    const QDate closed = value("select min(dfeccierre) from " + family.periods.history + " where nconscierr = :closing",
                               {{"closing", closing}})
                             .date();
    EXPECT_EQ(closingsOfTheDay(session, family, closed).size(), 1U);
}

// The empty prefix gives names such as
// RegisterFamilies.TheCashOfficeRunsOverTheFamilysTables/shop, so one family can be run alone with
// a filter.
INSTANTIATE_TEST_SUITE_P(, RegisterFamilies, testing::ValuesIn(families),
                         [](const testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace nivar
