/*
 * Asks the cashier for a register before selling and returns the one accepted. The constructor
 * builds the list and any extra fields from the description it is given, and accepting by button
 * or Enter runs the same check. fafplogcaj is the invoicing case: it shows the dialog, warns about
 * the chosen register's series and hands back a copy.
 */
#include "registers/ui/sign_on_dialog.h"

namespace nivar {

// The base class is initialised first, so name and caption are read before signOn is moved; the
// body must use signOn_ from then on.
RegisterSignOnDialog::RegisterSignOnDialog(Workspace& workspace, RegisterSignOn signOn)
    : Form(workspace, signOn.name, signOn.caption), signOn_(std::move(signOn)) {
    Choices choices;
    for (const OfferedRegister& offer : signOn_.registers)
        choices.push_back({offer.name, offer.code});
    Items rows{Strip{combos("ccodigocaj", signOn_.label, choices).width(44).wide().onChange(signOn_.onRegister)}};
    for (const Item& field : signOn_.extraFields)
        rows.push_back(Strip{field});

    // A refused register never reaches accept(), so the dialog stays open for another choice.
    const auto signOnHere = [this] {
        if (signOn_.mayBeOffline)
            refuseOfflineRegister(session, chosen().code, signOn_.offlineText);
        accept();
    };
    rows.push_back(Buttons{comando("cmdAceptar", "&Aceptar", signOnHere).icon("check-lg").tip("Aceptar").primary(),
                           cancelar("&Salir").tip("Salir de la Aplicación")});
    setBody(Down(rows));
    // Enter signs on from any of the lists, with what the others offer, as where the register is the only one.
    bind({Qt::Key_Return, signOnHere, [this] {
              const QWidget* focused = focusWidget();
              return focused &&
                     std::ranges::any_of(fields(), [&](const Field* field) { return &field->editor() == focused; });
          }});
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    // Run by hand for the register preselected on opening, and only after setBody, so that the
    // action finds its fields.
    if (signOn_.onRegister)
        signOn_.onRegister(*this);
    if (signOn_.mayBeOffline)
        ensureOfflineViews(session);
    focusFirstField();
}

// The list offers only codes from signOn_.registers, so the search has a match to dereference. The
// reference points into the dialog and must not outlive it.
const OfferedRegister& RegisterSignOnDialog::chosen() const {
    return *std::ranges::find(signOn_.registers, (*this)["ccodigocaj"].text(), &OfferedRegister::code);
}

std::optional<OfferedRegister> fafplogcaj(Workspace& workspace) {
    RegisterSignOnDialog dialog(workspace,
                                {"fafplogcaj", cargar_cajas(workspace.session),
                                 "En este momento la caja se encuentra fuera de línea y no se puede utilizar."});
    if (!dialog.showModal())
        return std::nullopt;
    warnOfSeriesRunningOut(workspace.session, dialog.chosen());
    return dialog.chosen();
}

} // namespace nivar
