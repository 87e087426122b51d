#pragma once

#include "base/table.h"

#include <functional>

namespace nivar {

class Session;

/// One tile of the day's menu on the restaurant's touch screen, `producto`, without its widgets.
struct MenuTile {
    /// The sale code it sells, and its kind: "RE" recipe, "IN" article.
    QString cidventa, ctipinve;
    /// The quantity offered for the day, and how much of it has been sold.
    Decimal ncantida, nvendido;
    bool enabled = true;
    /// The cross that marks it sold out.
    bool crossed = false;
};

/// A touch on the tile: adds a line of its sale code to the bill through `agregar_linea`. Where the day's quantity
/// is kept, a tile whose quantity the bill and the sales have used up is crossed out and adds nothing, unless it
/// sells an article that keeps no stock. `cur_fadetasoda` is the bill being entered, with `cidventa` and
/// `ncantidad`; it is only read.
void touchTile(Session& session, MenuTile& tile, const Table& cur_fadetasoda,
               const std::function<void(const QString& cidventa)>& agregar_linea);

} // namespace nivar
