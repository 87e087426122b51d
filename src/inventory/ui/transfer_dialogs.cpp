#include "inventory/ui/transfer_dialogs.h"

#include "core/session_core.h"
#include "forms/form.h"
#include "forms/type_ahead.h"

namespace nivar {
namespace {

/// How a choice comes to the user.
enum class Asked {
    /// As the window opens, where the keys typed ahead were typed for it.
    Opening,
    /// Between keys, as a box is: only the keys pressed once it could be seen are for it.
    BetweenKeys
};

/// A modal choice from a list: the code chosen, or nothing when the user goes back.
std::optional<QString> chooseFrom(Workspace& workspace, const QString& name, const QString& caption,
                                  const QString& label, const Choices& choices, const Message& none, Asked asked) {
    if (choices.empty()) {
        workspace.session.user.tell(none);
        return std::nullopt;
    }
    Form dialog(workspace, name, caption);
    const Action accept = [](Form& form) {
        refuseIf(form["codigo"].text().trimmed().isEmpty(), Message("Debe seleccionar una opción"), "codigo");
        form.accept();
    };
    dialog.setBody(Down{Fields{combos("codigo", label, choices).width(44).initially(choices.front().value)},
                        Buttons{comando("cmdAceptar", "&Aceptar", accept).icon("check-lg").tip("Aceptar").primary(),
                                cancelar("&Salir").tip("Salir de la Aplicación")}});
    dialog.bind({Qt::Key_Return, accept});
    dialog.focus("codigo");
    std::optional<TypeAhead::Box> standing;
    if (asked == Asked::BetweenKeys)
        standing.emplace(dialog);
    if (!dialog.showModal())
        return std::nullopt;
    return dialog["codigo"].text().trimmed();
}

} // namespace

std::optional<QString> infplogbod(Workspace& workspace, const QString& prompt) {
    Session& session = workspace.session;
    Choices warehouses;
    for (const Row& row : session.db.query(
             "select b.ccodbodega, b.cdesbodega from fausuxbode u join inbodegas b on b.ccodbodega = u.ccodbodega "
             "where u.ccodigousu = :user order by b.ccodbodega",
             {{"user", session.vpbc_codusuario}}))
        warehouses.push_back({row.text("ccodbodega") + " " + row.text("cdesbodega").trimmed(), row.text("ccodbodega")});
    return chooseFrom(workspace, "infplogbod", "Bodega", prompt, warehouses,
                      Message("El usuario no tiene bodegas asignadas", Icon::Stop), Asked::Opening);
}

std::optional<QString> infpselcli(Workspace& workspace) {
    Choices lists;
    for (const Row& row :
         workspace.session.db.query("select ccodtipcli, cnomtipcli from intipclien order by cnomtipcli"))
        lists.push_back({row.text("cnomtipcli").trimmed(), row.text("ccodtipcli")});
    return chooseFrom(workspace, "infpselcli", "Lista de precios", "Tipo de cliente:", lists,
                      Message("No existen tipos de cliente", Icon::Warning), Asked::BetweenKeys);
}

} // namespace nivar
