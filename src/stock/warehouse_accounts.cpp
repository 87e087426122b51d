#include "stock/warehouse_accounts.h"

namespace nivar {

WarehouseAccountsUse fnc_cuentasbodega(const QString& code, const Row* warehouse) {
    if (!warehouse)
        return {.inconsistency =
                    stop("No fue posible obtener las cuentas contables de la bodega " + code.trimmed() + ".")};
    const QString flag = warehouse->optional("cuticuenbo").text().trimmed().toUpper();
    if (flag == u"S")
        return {.own = true};
    if (flag.isEmpty() || flag == u"N")
        return {};
    return {.inconsistency = stop("La bodega " + code.trimmed() +
                                  " no indica de forma correcta si utiliza sus propias cuentas contables.")};
}

} // namespace nivar
