/*
 * Runs the two modal dialogs around a quick sale and turns what they hold into plain structs. Each
 * function builds its dialog, waits for it to close and reads the fields afterwards; a cashier who
 * leaves gives an empty optional instead. The sign-on loads the warehouses of the register through
 * a handler, and the cash receipt recomputes the change as the cash is entered.
 */
#include "quicksale/ui/quick_sale_dialogs.h"

#include "registers/ui/sign_on_dialog.h"

namespace nivar {
namespace {

const char* const amountPicture = "999,999,999,999.99";

/// The chosen register's warehouses, shown by name.
Choices registerWarehouses(const Table& rows) {
    Choices choices;
    for (const Row& row : rows)
        choices.push_back({row.text("cdesbodega"), row.text("ccodbodega")});
    return choices;
}

} // namespace

std::optional<QuickSignOn> fafpcajrap(Workspace& workspace) {
    Session& session = workspace.session;
    const OfferedRegisters registers = freeRegistersOfCashier(session);
    const Table priceLists = cargar_tipoclien(session);
    // Shared by the handler and the code after the dialog: every copy of the handler fills this
    // same table, so the name of the chosen warehouse is found below without a second read.
    auto warehouses = std::make_shared<Table>();
    const Action onRegister = [warehouses](Form& form) {
        *warehouses = cargar_bodegas(form.session, form["ccodigocaj"].text());
        Field& list = form["ccodbodega"];
        list.setChoices(registerWarehouses(*warehouses));
        // Starts on the register's first warehouse, or on nothing when it has none, so that no
        // warehouse of a register chosen before stays selected.
        list.set(warehouses->empty() ? QString() : warehouses->front().text("ccodbodega"));
    };
    RegisterSignOnDialog dialog(
        workspace,
        {.name = "fafpcajrap",
         .registers = registers,
         .offlineText = "En este momento la caja es encuentra fuera de línea y no se puede utilizar.",
         .extraFields = {combos("ccodbodega", "Bodega del inventarios").width(44).wide(),
                         combos("ccodtipcli", "Lista de precios por tipo de cliente", choicesOf(priceLists))
                             .width(44)
                             .wide()
                             .initially(priceLists.empty() ? QString() : priceLists.front().text("ccodtipcli"))},
         .onRegister = onRegister});
    if (!dialog.showModal())
        return std::nullopt;
    const QString warehouse = dialog["ccodbodega"].text().trimmed();
    // Null when no row has this code, as with a register without warehouses; the name is then left
    // empty.
    const Row* chosen = warehouses->find("ccodbodega", warehouse);
    return QuickSignOn{.ccodigocaj = dialog.chosen().code.trimmed(),
                       .cnombrecaj = dialog.chosen().name.trimmed(),
                       .ccodbodega = warehouse,
                       .cdesbodega = chosen ? chosen->text("cdesbodega").trimmed() : QString(),
                       .ccodtipcli = dialog["ccodtipcli"].text().trimmed()};
}

std::optional<CashReceipt> fafprecdin(Workspace& workspace, Decimal amount) {
    Form dialog(workspace, "fafprecdin", "Recibo de efectivo");
    // Cash less amount, so it is negative while the cash falls short: 10,000 for a sale of 8,500
    // gives 1,500, and 5,000 gives -3,500.
    const auto change = [](Form& form) {
        form["nvuelto"].set(form["nmontoreci"].number() - form["nmontoapli"].number());
    };
    // Serves both the button and Return. Cash equal to the amount passes with a change of zero;
    // with less, the refusal comes before the dialog is accepted.
    const Action accept = [change](Form& form) {
        change(form);
        refuseIf(form["nmontoreci"].number() < form["nmontoapli"].number(),
                 Message("El efectivo recibido debe ser mayor o igual al monto de la factura.", Icon::Stop, "Error"),
                 "nmontoreci");
        form.accept();
    };
    dialog.setBody(Down{Fields{numero("nmontoapli", "MONTO A CANCELAR", amountPicture).readOnly().large(20).wide(),
                               numero("nmontoreci", "EFECTIVO RECIBIDO", amountPicture)
                                   .large(20)
                                   .wide()
                                   .notNegative()
                                   .onChange(change)
                                   .onLeave(change),
                               numero("nvuelto", "VUELTO", amountPicture).readOnly().large(20).wide()},
                        Buttons{comando("cmdAceptar", "&Aceptar", accept).icon("check-lg").tip("Aceptar").primary(),
                                cancelar("&Salir").tip("Salir de la Aplicación")}});
    // The condition ties Return to the cash field, so pressing it elsewhere does not accept the
    // receipt.
    dialog.bind({Qt::Key_Return, accept, [&dialog] { return dialog.focusWidget() == &dialog["nmontoreci"].editor(); }});
    dialog["nmontoapli"].set(amount);
    dialog["nmontoreci"].set(Decimal());
    // Fills the change for the opening state, where no cash is entered yet: a sale of 8,500 starts
    // at -8,500.
    change(dialog);
    dialog.focus("nmontoreci");
    if (!dialog.showModal())
        return std::nullopt;
    return CashReceipt{dialog["nmontoreci"].number(), dialog["nmontoapli"].number()};
}

} // namespace nivar
