/*
 * Asks for a printer and a number of copies. The two field builders and the reader that turns the
 * fields into a PrinterChoice work on any form that holds those fields, while askPrinter places
 * them in a modal dialog of its own and hands back what was read when the user accepted.
 */
#include "forms/printing/printer_chooser.h"
#include "core/session_core.h"

namespace nivar {

FieldSpec printerField(Session& session, const QString& proposed) {
    // With the file printer appended the list has at least one entry, so front() below holds even
    // where no printer is installed.
    const QStringList printers = session.devices->spooler->printers() << Spooler::filePrinter();
    Choices choices;
    for (const QString& printer : printers)
        choices.push_back({printer, printer});
    return combos("impresora", "Impresora", choices)
        .initially(printers.contains(proposed) ? proposed : printers.front())
        .wide();
}

FieldSpec copiesField() {
    return numero("copias", "Copias", "99").initially(1);
}

PrinterChoice printerChoiceOf(Form& form) {
    const Field* copies = form.findField("copias");
    // A form without the copies field counts as one copy.
    const int count = copies ? int(copies->number().toInteger()) : 1;
    refuseIf(count < 1, "Debe imprimir al menos una copia.", "copias");
    return {form["impresora"].text(), count};
}

std::optional<PrinterChoice> askPrinter(Workspace& workspace, const QString& proposed, bool askCopies,
                                        Form::Opened opened) {
    Form dialog(workspace, "impresoras", "Seleccionar impresora");
    std::optional<PrinterChoice> choice;
    const Action choose = [&] {
        choice = printerChoiceOf(dialog);
        dialog.accept();
    };
    dialog.prp_ajustable = false;
    dialog.setBody(
        Down{Fields{printerField(workspace.session, proposed), askCopies ? Item(copiesField()) : Item()},
             hint("«" + Spooler::filePrinter() + "» guarda el documento, dice dónde y lo abre en pantalla si puede."),
             Buttons{comando("cmdAceptar", "&Aceptar", choose).icon("check-lg").primary(), cancelar()}});
    // While a push button has the focus this binding stands aside, so that Return on Cancelar does
    // not accept.
    dialog.bind({Qt::Key_Return, choose, [&] { return !qobject_cast<QPushButton*>(dialog.focusWidget()); }});
    dialog.focusFirstField();
    dialog.showModal(opened);
    return choice;
}

} // namespace nivar
