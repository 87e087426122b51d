#include "restaurant/menu_tiles.h"

#include "core/installations.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Installations whose tiles hold to the quantity that the day's menu offers.
NIVAR_QUIRK(limitsMenuQuantities, "0294");

} // namespace

void touchTile(Session& session, MenuTile& tile, const Table& cur_fadetasoda,
               const std::function<void(const QString& cidventa)>& agregar_linea) {
    // Another kind of sale code has no quantity of its own: it sells as on every other installation.
    if (!session.fnc_eselcliente(limitsMenuQuantities) || (tile.ctipinve != "RE" && tile.ctipinve != "IN")) {
        agregar_linea(tile.cidventa);
        return;
    }
    // A recipe's code names no product, so a recipe always counts as keeping stock.
    const Value keepsStock = session.db.value("select p.cmaneexist from facodventa c join inproducto p on "
                                              "p.cnumproduc = c.cnumproduc where c.ctipoprodu = :kind and "
                                              "c.cidventa = :code order by p.cnumproduc",
                                              {{"kind", tile.ctipinve}, {"code", tile.cidventa}});
    const bool managed = keepsStock.isNull() || keepsStock.text() == "S";
    Decimal onBill;
    for (const Row& line : cur_fadetasoda)
        if (line.text("cidventa") == tile.cidventa)
            onBill += line.number("ncantidad");
    if (tile.ncantida >= tile.nvendido + onBill + 1) {
        tile.enabled = true;
        tile.crossed = false;
        agregar_linea(tile.cidventa);
    } else if (managed) {
        tile.enabled = false;
        tile.crossed = true;
    } else {
        agregar_linea(tile.cidventa);
    }
}

} // namespace nivar
