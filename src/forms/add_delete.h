#pragma once

#include "core/document_lines.h"
#include "forms/document_commands.h"
#include "forms/layout.h"

/// The buttons that enter the rows of a list or the lines of a document: each turns into "save" or "cancel" while a
/// row is being entered, with its icon and tooltip.
namespace nivar {

/// What the buttons of add_delete do. The checks and the writers answer whether they succeeded.
struct RowCommands {
    /// Starts a new row.
    Action agregar_nuevo;
    /// Checks it, and stores it.
    FormCallback<bool> valid_salvar, salvar;
    /// Drops it.
    Action revertir;
    /// Checks that the selected row may go, and deletes it.
    FormCallback<bool> valid_borrar, borrar;
};

/// The buttons "add" and "delete", which turn into "save" and "cancel" while a row is being entered.
Item add_delete(const RowCommands& commands);

/// What the line buttons of a document with lines do, over its controller's line mode (`DocumentLines`).
struct LineCommands {
    /// The controller's line mode.
    std::function<LineMode()> mode;
    /// `cmdNuevoItem` with no line under entry: starts one.
    Action nuevo;
    /// `cmdNuevoItem` in line entry: checks and stores the line.
    Action salvar;
    /// `cmdModificar` with no line under entry: opens the selected line.
    Action modificar;
    /// `cmdModificar` in line entry: drops the line.
    Action revertir;
    /// `cmdBorrar`: deletes the selected line, after asking.
    Action borrar;
    /// When each button is enabled, beyond the mode: the document's own table of states.
    Condition nuevoEnabled, modificarEnabled, borrarEnabled;
    /// The buttons' names, where the document's own commands already take the usual ones.
    QString nuevoName = "cmdNuevoItem", modificarName = "cmdModificar", borrarName = "cmdBorrar";
    /// The buttons' tooltips out of line entry, where the document has its own ("Nuevo Item", "Modificar", "Borrar").
    QString nuevoTip, modificarTip, borrarTip;
    /// The keys that press the buttons, each in the states and from the control it gives, where the document gives
    /// them; none by default. The tooltips name those in force.
    CommandKeys nuevoKeys, modificarKeys, borrarKeys;
};

/// `cmdNuevoItem` ("Nuevo Item", in line entry "Salvar"), `cmdModificar` ("Modificar", in line entry "Revertir") and
/// `cmdBorrar` ("Borrar"), their icons following the mode.
Item line_commands(const LineCommands& commands);

} // namespace nivar
