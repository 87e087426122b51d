/*
 * Passes hand-made rows to fnc_cuentasbodega, with no database, and checks both parts of its
 * answer: whether the warehouse uses its own accounts, and the inconsistency that explains a
 * doubtful no.
 */
#include "stock/warehouse_accounts.h"

#include <gmock/gmock.h>

namespace nivar {
namespace {

TEST(WarehouseAccounts, AWarehouseThatCannotBeToldAnswersNoWithItsReason) {
    const Row own({{"ccodbodega", "0001"}, {"cuticuenbo", "S"}});
    const Row category({{"ccodbodega", "0001"}, {"cuticuenbo", "N"}});
    const Row unclear({{"ccodbodega", "0001"}, {"cuticuenbo", "X"}});
    EXPECT_TRUE(fnc_cuentasbodega("0001", &own).own);
    EXPECT_FALSE(fnc_cuentasbodega("0001", &own).inconsistency);
    EXPECT_FALSE(fnc_cuentasbodega("0001", &category).own);
    EXPECT_FALSE(fnc_cuentasbodega("0001", &category).inconsistency);
    // X is neither S nor N. The answer is no, as for N, so callers can tell the two apart only by
    // the inconsistency.
    const WarehouseAccountsUse odd = fnc_cuentasbodega("0001", &unclear);
    EXPECT_FALSE(odd.own);
    ASSERT_TRUE(odd.inconsistency);
    EXPECT_EQ(odd.inconsistency->text, "La bodega 0001 no indica de forma correcta si utiliza sus propias cuentas "
                                       "contables.");
    // Without a row, the message takes the warehouse from the code passed in.
    const WarehouseAccountsUse missing = fnc_cuentasbodega("0009", nullptr);
    ASSERT_TRUE(missing.inconsistency);
    EXPECT_EQ(missing.inconsistency->text, "No fue posible obtener las cuentas contables de la bodega 0009.");
}

} // namespace
} // namespace nivar
