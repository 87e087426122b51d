#include "payments/ui/collection_notice.h"

#include "forms/form.h"
#include "forms/grid.h"

namespace nivar {

void fafpmensge(Workspace& workspace, const QString& cidasociad, const QString& cnombrecli, const Table& debts) {
    const QString amount = "999,999,999.99";
    Form notice(workspace, "fafpmensge", "Gestiones de cobro");
    notice.setBody(Down{etiqueta("Cliente: " + cidasociad + "  " + cnombrecli),
                        hint("Operaciones con saldo pendiente, antes de cobrar la factura."),
                        cuadricula("grdDeudas",
                                   {{"number", "Operación", 110},
                                    {"name", "Línea", 240},
                                    {"due", "Vence", 90},
                                    {"balance", "Saldo", 120, amount},
                                    {"overdue", "Atrasado", 120, amount}},
                                   6),
                        Buttons{comando("cmdAceptar", "Continuar", [&] { notice.accept(); }).primary()}});
    notice.control<Grid>("grdDeudas").setRows(debts);
    notice.focus("cmdAceptar");
    notice.showModal();
}

} // namespace nivar
