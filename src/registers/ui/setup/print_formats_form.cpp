/*
 * Lets the user browse, create, change and delete invoice print formats, each made of header
 * values plus a grid of print positions. The form opens in Browse mode; creating or modifying
 * changes the mode, and the bar and the grid take what they offer from that mode. Header and grid
 * travel together: cargar_formato delivers both to load, and salvar hands both to savePrintFormat.
 * The actions that change data ask for the matching right first, and leave the form's contents
 * alone until that check has passed.
 */
#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/record_bar.h"
#include "registers/setup/print_formats.h"
#include "registers/ui/setup/parts.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {
namespace {

/// Installations whose receipts carry a legend of their own in place of the restaurant's message.
NIVAR_QUIRK(printsInvoiceNote, "0139", "1543");

// Shared by the three size fields, so that their picture and the refusal of negative numbers stay
// alike.
FieldSpec lineCount(const char* column, const char* label) {
    return numero(column, label, "999").notNegative();
}

// The control's name and its column are separate because they can differ, as with chkEmitirFirma
// over cfirma. The initial "N" leaves the box unticked on a new format.
FieldSpec box(const char* name, const char* column, const char* caption) {
    return check_si_no(column, caption).named(name).initially("N");
}

class PrintFormatsForm : public Form {
public:
    // limpiar_datos comes before the guarded load, so if the load stops early the form still holds
    // its initial values and the unplaced print fields. The load gets an empty code because no
    // format has been picked yet.
    explicit PrintFormatsForm(Workspace& workspace)
        : Form(workspace, "fafpimprim", "Formatos de impresión de factura") {
        setMode(Mode::Browse);
        setBody(Across{Down{header(), Group("Tipo de formato", kind()), messages()}, positions()}, bar());
        // The grid is not one of the form's fields, so its editability is set here from the mode
        // on each refresh.
        onRefresh([this] { grid().setEditable(editing(*this)); });
        limpiar_datos();
        guarded(session, [this] { load({}); });
        refresh();
    }

private:
    Grid& grid() const { return control<Grid>("grdDetalle"); }
    Field& code() const { return (*this)["cconsforma"]; }

    Item header() {
        // A code typed as 0 or 0000 becomes empty on leaving the field. startModify and remove
        // test isEmpty(), so a zero then counts as no format selected.
        const auto dropZero = [this] {
            if (code().number() == 0)
                code().set("");
        };
        return Fields{
            Across{campo("cconsforma", "ID Formato").key().digits(4).onLeave(dropZero),
                   box("cpredeterm", "cpredeterm", "Formato predeterminado")},
            campo("cdetaforma", "Nombre").maxLength(50).width(30).wide(),
            lineCount("ntotalines", "Alto de la factura"),
            lineCount("ndetalines", "Líneas máximas de productos por factura"),
            lineCount("nlongprodu", "Número de letras de descripción de producto"),
            Down{Across{box("chkEmitirFirma", "cfirma", "Emitir firma"), box("ccortar", "ccortar", "Cortar al final")},
                 box("chkMarcarImpuesto", "cidartimpu", "Identificar artículos sin impuesto en la factura")},
        };
    }

    // The kind decides which name can be typed: "C" enables ccomproban, "G" enables creporte, and
    // the initial "M" enables neither because it works from the grid. Upper-casing creporte lets a
    // report name typed in small letters match the one that reveals the bank button.
    Item kind() {
        return Down{
            optgroup("cformacons", {},
                     {{"Comprobante", "C"},
                      {"Gráfico (Impresoras Laser, Inyección ó Matriz)", "G"},
                      {"Matriz de punto (Utiliza las filas y columnas definidas en la cuadrícula)", "M"}})
                .vertical()
                .initially("M"),
            Fields{campo("ccomproban", "Comprobante").maxLength(20).upperCase().enabledIf(chosen("cformacons", "C")),
                   Across{campo("creporte", "Reporte").maxLength(20).upperCase().enabledIf(chosen("cformacons", "G")),
                          comando("cmdBancos", "Bancos", opens("fafpcueban"))
                              .icon("bank")
                              .tip("Ingresar la información de bancos a mostrar en el reporte")
                              .shownIf(chosen("creporte", "FACTURA_GENERAL.FRX"))}}};
    }

    // Offers one of two messages. Without the quirk cmsjecompr is shown; with it that field is
    // hidden and cnotafactu takes its place, provided the table has the column. With the quirk but
    // no column, neither appears. The catalogue is asked only when the quirk applies, as && stops
    // at a false ownNote.
    Item messages() {
        const bool ownNote = session.fnc_eselcliente(printsInvoiceNote);
        return Strip{
            campo("cmsjecompr", "Mensaje personalizado para comprobante Soda").maxLength(40).wide().shownIf([ownNote] {
                return !ownNote;
            }),
            onlyIf(ownNote && session.catalogue.fnc_existecampotabla("faencimpre", "cnotafactu"),
                   campo("cnotafactu", "Mensaje personalizado para el comprobante de facturación:")
                       .maxLength(150)
                       .wide()
                       .tip("Mensaje para el comprobante de facturación"))};
    }

    // These column names have to match the rows from cargar_formato and unplacedPrintFields, which
    // go into the grid unchanged and come back through rows() on saving.
    static Item positions() {
        return Down{cuadricula("grdDetalle",
                               {{"cnombparam", "Parámetro", 160},
                                {"nrowparame", "Fila", 50, "999", true},
                                {"ncolparame", "Columna", 70, "999", true},
                                {"cusanegrit", "Negrita", 65, {}, true, true},
                                {"cusacompri", "Comprimida", 90, {}, true, true}},
                               15),
                    hint("Los parámetros cuya fila o columna sean '0' no se imprimen")};
    }

    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        // One button serves two commands, and the function is asked which one applies. Both keys
        // are listed up front because the command returned names just one: Insert while browsing,
        // F2 while editing.
        bar->addButton("cmdNuevo", {Qt::Key_Insert, Qt::Key_F2}, [this] {
            if (editing(*this))
                return BarCommand{"Guardar", "check2-circle", "Guardar", Qt::Key_F2, [this] { salvar(); }};
            return BarCommand{"Nuevo", "plus-circle", "Nuevo", Qt::Key_Insert, [this] { startNew(); }};
        });
        bar->addButton("cmdModifica", {Qt::Key_F4, Qt::Key_Escape}, [this] {
            if (editing(*this))
                return BarCommand{"Revertir", "arrow-counterclockwise", "Revertir", Qt::Key_Escape,
                                  [this] { revertir(); }};
            return BarCommand{"Modificar", "pencil", "Modificar", Qt::Key_F4, [this] { startModify(); }};
        });
        // Wraps a fixed command so that it is enabled only while browsing. The inner function
        // copies the command, since it outlives both this call and the temporary passed in; a
        // reference would dangle. It then changes a second copy, because its captured one is
        // const.
        const auto whileBrowsing = [&](const char* name, const BarCommand& command) {
            bar->addButton(name, {command.key}, [this, command] {
                BarCommand now = command;
                now.enabled = browsing(*this);
                return now;
            });
        };
        whileBrowsing("cmdBorrar", {"Borrar", "trash", "Borrar", Qt::Key_Delete, [this] { remove(); }});
        bar->addSeparator();
        whileBrowsing("cmdBuscar", {"Buscar", "search", "Buscar", Qt::Key_F3, [this] { search(); }});
        bar->addModeBadge();
        // Escape is also the key of Revertir. The two don't compete: Revertir is returned only
        // while editing, and this command is enabled only while browsing.
        whileBrowsing("cmdSalir",
                      {"Salir", "box-arrow-right", "Salir de la Aplicación", Qt::Key_Escape, [this] { reject(); }});
        return bar;
    }

    /// Empties the form.
    void limpiar_datos() {
        for (Field* field : fields())
            field->reset();
        // The grid is refilled rather than emptied, so a new format starts from the list of
        // unplaced fields.
        grid().setRows(unplacedPrintFields());
    }

    // The format is read completely before any control is touched, so a failed read leaves the
    // screen as it was.
    void load(const QString& cconsforma) {
        const EditedPrintFormat format = cargar_formato(session, cconsforma);
        setValues(format.header);
        grid().setRows(format.fields);
        grid().setCurrentRow(0);
    }

    // Leaving the lookup without a choice returns nothing, and the format on screen stays.
    void search() {
        if (const std::optional<Row> picked = lookUp(workspace, printFormatLookup()))
            load(picked->text("cconsforma"));
    }

    // The right is checked before clearing, so a refusal keeps the format that was on screen.
    void startNew() {
        requirePostingRight(session, menuRight(RightKind::Insert));
        limpiar_datos();
        setMode(Mode::New);
        focus("cconsforma");
    }

    // An empty code is refused first, since there would be no format to change. Focus goes to the
    // name because the code is the key.
    void startModify() {
        refuseIf(code().isEmpty(), {"Debe seleccionar el formato a modificar", Icon::Stop});
        requirePostingRight(session, menuRight(RightKind::Modify));
        setMode(Mode::Modify);
        focus("cdetaforma");
    }

    /// Saves the format and shows it as stored.
    void salvar() {
        // F2 can save while the cursor is still in a field, so the pending text has to be
        // committed before values() is read.
        commitField();
        // Taken before the mode returns to Browse, after which a new format could no longer be
        // told from a changed one.
        const bool isNew = mode() == Mode::New;
        savePrintFormat(session, {values(), grid().rows()}, isNew,
                        menuRight(isNew ? RightKind::Insert : RightKind::Modify));
        // Reached only once the save has succeeded. If it is refused, the form stays in its
        // editing mode with the typed data.
        setMode(Mode::Browse);
        session.user.inform("El formato fue salvado satisfactoriamente");
        load(code().text());
    }

    /// Drops the edit.
    void revertir() {
        // The code must be read before limpiar_datos empties it. A new format has nothing stored
        // to return to, so it yields an empty code and the form stays cleared; a modified one is
        // loaded again.
        const QString stored = mode() == Mode::New ? QString() : code().text();
        setMode(Mode::Browse);
        limpiar_datos();
        if (!stored.isEmpty())
            load(stored);
    }

    // Code and right are checked before the question, so the user is not asked to confirm a
    // deletion that would be refused. Answering no changes nothing.
    void remove() {
        refuseIf(code().isEmpty(), {"Debe seleccionar el formato que desea borrar", Icon::Stop});
        requirePostingRight(session, menuRight(RightKind::Delete));
        if (!session.user.confirm("¿Realmente desea borrar el formato seleccionado?"))
            return;
        deletePrintFormat(session, code().text(), menuRight(RightKind::Delete));
        session.user.inform("El formato fue eliminado satisfactoriamente");
        limpiar_datos();
    }

    // Refuses to close during an edit, so the user has to save or revert first.
    bool mayClose() override { return browsing(*this); }
};

} // namespace

FormEntry printFormatsEntry() {
    return formEntry<PrintFormatsForm>("fafpimprim");
}

} // namespace nivar::setup
