#include "treasury/layouts/treasury_layouts.h"

namespace nivar {
namespace {

using namespace banded;

Layout cashMovementVoucher() {
    return {.names = {"faremovcaj"},
            .title = "Comprobante de {vlcc_ctipcompro}",
            .paper = halfSheet,
            .header = {facts({{"Caja", "{ccodigocaj} {cnombrecaj}"},
                              {"Comprobante", "{vlcc_cnumdeposi}"},
                              {"Fecha", "{vlcd_fechamovi}"},
                              {"Cuenta contable", "{vlcc_ccuentacon}"},
                              {"Estado", "{vlcc_estadocom}"},
                              {"Registrado por", "{vlcc_usuario}"},
                              {"Observaciones", "{vlcc_cobservaci}"}}),
                       totals({{"Saldo anterior", "{vlcn_nsaldoefec}"},
                               {"Movimiento ({vlcc_ctipomovim})", "{vlcn_nmontotran}"},
                               {"Saldo actual de la caja", "{nsaldoefec}"}})},
            .total = {},
            .footer = {gap(12), signatures({"Cajero", "Recibido por"})}};
}

} // namespace

std::vector<Layout> treasuryLayouts() {
    return {
        cashMovementVoucher(),
    };
}

} // namespace nivar
