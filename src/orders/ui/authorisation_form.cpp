/*
 * Runs the ticket authorisation screen: a user starts, searches, changes, prints or voids one
 * authorisation at a time. The fields read and write two members through getters and setters:
 * shown_, the document, and ticket_, the ticket being typed, so changing those members is what
 * changes the screen. mode_ decides which fields and buttons are enabled. A new authorisation goes
 * from supplier to invoice to tickets, and a second press of the New button validates, saves and
 * reloads it. Loading, saving, printing and voiding are left to free functions that take the
 * session.
 */
#include "orders/ui/authorisation_form.h"
#include "forms/document_commands.h"

#include "core/session_core.h"
#include "forms/bound.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "orders/ticket_authorisation.h"
#include "purchasing/commissions.h"

namespace nivar {
namespace {

// Shared by the amount fields and the Derechos column, so that a figure looks the same where it is
// typed and where it is listed.
constexpr auto amountMask = "999,999,999.99";

// Captions paired with the letters held in cestadauto. voidShown() writes "A" by itself, so that
// letter must stay in this list for a voided authorisation to show its state.
Choices states() {
    return {{"No Impresa", "N"}, {"Impresa", "I"}, {"Reimpresa", "R"}, {"Anulada", "A"}};
}

// Row n of the result is tickets[n]. removeTicket() turns the grid's row straight into an index of
// the vector, so sorting or skipping tickets here would make it erase the wrong one.
Table ticketRows(const std::vector<AuthorisedTicket>& tickets) {
    Table rows({"cnombre", "dfechasali", "dfecharegr", "cruta", "ncantidad", "cnumboleto"});
    for (const AuthorisedTicket& t : tickets) {
        // An invalid date becomes an empty cell, so a ticket without a return date shows a blank.
        // The date fields of ticketEntry() follow the same rule.
        rows.add({t.cnombre, t.dfechasali.isValid() ? Value(t.dfechasali) : Value(),
                  t.dfecharegr.isValid() ? Value(t.dfecharegr) : Value(), t.cruta, t.ncantidad, t.cnumboleto});
    }
    return rows;
}

/// The form's mode: 0 browse, 1 new, 2 modify.
class AuthorisationForm : public Form {
public:
    // currencies_ has to be loaded before the body is built, because heading() copies its two
    // names into the captions of the amounts.
    explicit AuthorisationForm(Workspace& workspace)
        : Form(workspace, "fafpautori", "Autorización de Boletos"), currencies_(cargar_monedas(session)) {
        // The grid has no getter of its own as the fields do, so the refresh copies the tickets
        // into it.
        onRefresh([this] { showTickets(); });
        setBody(Down{heading(), ticketEntry(),
                     cuadricula("grdDetalle",
                                {{"cnombre", "Nombre", 260},
                                 {"dfechasali", "Salida", 100},
                                 {"dfecharegr", "Regreso", 100},
                                 {"cruta", "Ruta", 220},
                                 {"ncantidad", "Derechos", 90, amountMask},
                                 {"cnumboleto", "No de Boletos", 140}},
                                5),
                     footer()});
        // Delete removes a ticket just when an authorisation is under edit and the grid itself has
        // the focus. With the cursor in cnombre the condition is false, so the key does not touch
        // the list.
        bind({Qt::Key_Delete, [this] { removeTicket(); },
              [this](Form&) { return mode_ != 0 && focusWidget() == &control<Grid>("grdDetalle"); }});
        focus("cmdNuevo");
    }

protected:
    // In modes 1 and 2 the form does not agree to close: the user has to save or revert first.
    bool mayClose() override { return mode_ == 0; }

private:
    // Returns a test and not its result. The controls are built once, while mode_ is still 0, and
    // the test reads mode_ anew at each call, which lets them follow the mode.
    std::function<bool()> editing() {
        return [this] { return mode_ != 0; };
    }

    Item heading() {
        // Supplier and invoice can be chosen in mode 1 alone. A modification may change the
        // tickets, taxes, reservation and notes, but not the invoice they belong to.
        const auto newOnly = [this] { return mode_ == 1; };
        const auto editable = editing();
        // The lambdas below capture through this reference and so refer to the member shown_
        // itself, which outlives this method. Loading a document must therefore assign to shown_
        // and keep the object in place.
        TicketAuthorisation& a = shown_;
        // Fields without a setter only display what was loaded or computed. A nconsautor of 0
        // shows as a blank and not as a number.
        return Across{
            Fields(
                {bound(campo("nconsautor", "Consecutivo Autorización").width(17).readOnly(),
                       [&a] { return a.nconsautor == 0 ? Value() : Value(a.nconsautor); }),
                 Across{bound(
                            campo("ccodprovee", "Proveedor").width(6).mask("9999").enabledIf(newOnly).search([this] {
                                searchSupplier();
                            }),
                            [&a] { return a.ccodprovee; }, [this](const Value& code) { enterSupplier(code.text()); }),
                        bound(campo("ccompania").wide().readOnly(), [&a] { return a.ccompania; })},
                 Across{bound(campo("cnumdocume", "No. Factura").width(17).readOnly(), [&a] { return a.cnumdocume; }),
                        comando("cmdFactura", "...", [this] { searchInvoice(false); })
                            .tip("Buscar  en facturas antes de cierre")
                            .key(Qt::Key_F2)
                            .enabledIf(newOnly),
                        comando("cmdFacturaH", "&H", [this] { searchInvoice(true); })
                            .tip("Buscar en facturas historicas, despues de cierre")
                            .enabledIf(newOnly)},
                 bound(fecha("dfechacrea", "Fecha facturación").readOnly(), [&a] { return Value(a.dfechacrea); }),
                 bound(combos("cestadauto", "Estado de la Autorización", states()).width(14).readOnly(),
                       [&a] { return a.cestadauto; }),
                 bound(campo("cperiodo", "Periodo").wide().readOnly(), [&a] { return a.cperiodo; }),
                 bound(
                     campo("creservaci", "Reservación").width(30).maxLength(100).enabledIf(editable),
                     [&a] { return a.creservaci; }, [&a](const Value& text) { a.creservaci = text.text(); })}),
            Fields(
                {bound(numero("ntipocambi", "Tipo de cambio", amountMask).width(14).readOnly(),
                       [&a] { return a.ntipocambi; }),
                 bound(numero("nmontonaci", "Monto en " + currencies_.localName, amountMask).width(16).readOnly(),
                       [&a] { return a.nmontonaci; }),
                 bound(numero("nmontoextr", "Monto en " + currencies_.referenceName, amountMask).width(16).readOnly(),
                       [&a] { return a.nmontoextr; }),
                 amountField("nimpuestos", "Impuestos ICT", a.nimpuestos),
                 amountField("nimpuesato", "Impuestos ATO", a.nimpuesato),
                 amountField("nimpuesusa", "Impuestos IUSA", a.nimpuesusa),
                 amountField("nseguroato", "Seguro de ATO", a.nseguroato)}),
            Fields({bound(
                        descripcion("cobservaci", "Observaciones").maxLength(250).lines(4).wide().enabledIf(editable),
                        [&a] { return a.cobservaci; },
                        [&a](const Value& text) {
                            QString typed = text.text();
                            // The pair "\r\n" is replaced before the single characters: "a\r\nb"
                            // becomes "a b", while the other order would leave two spaces. Both
                            // kinds of quote are dropped.
                            typed.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ').remove('\'').remove('"');
                            // The cut comes after the replacements, so characters that were
                            // dropped do not use up any of the 250.
                            a.cobservaci = typed.left(250);
                        }),
                    bound(numero("ntiquetes", "Total de Tiquetes", "99").width(6).readOnly(),
                          [&a] { return qint64(a.tickets.size()); }),
                    bound(numero("nderechos", "Total de Derechos", amountMask).width(12).readOnly(),
                          [&a] { return a.nderechos; })})};
    }

    // The lambdas keep the reference to amount, so the argument has to be a field that lives as
    // long as the form, such as those of shown_, and not a local value.
    Item amountField(const char* name, const char* label, Decimal& amount) {
        return bound(
            numero(name, label, amountMask).width(14).enabledIf(editing()), [&amount] { return amount; },
            [&amount](const Value& typed) { amount = typed.number() < 0 ? Decimal() : typed.number(); });
    }

    // What is typed here stays in ticket_ and joins the document only when addTicket() copies it,
    // so a half-typed ticket is not part of what is saved.
    Item ticketEntry() {
        const auto editable = editing();
        return Group(
            "Boleto",
            Strip{
                bound(
                    campo("cnombre", "Nombre").width(30).maxLength(100).upperCase().enabledIf(editable),
                    [this] { return ticket_.cnombre; },
                    [this](const Value& text) { ticket_.cnombre = text.text().toUpper(); }),
                bound(
                    fecha("dfechasali", "Salida").enabledIf(editable),
                    [this] { return ticket_.dfechasali.isValid() ? Value(ticket_.dfechasali) : Value(); },
                    [this](const Value& day) { ticket_.dfechasali = day.date(); }),
                bound(
                    fecha("dfecharegr", "Regreso").enabledIf(editable),
                    [this] { return ticket_.dfecharegr.isValid() ? Value(ticket_.dfecharegr) : Value(); },
                    [this](const Value& day) { ticket_.dfecharegr = day.date(); }),
                bound(
                    campo("cruta", "Ruta").width(24).maxLength(100).upperCase().enabledIf(editable),
                    [this] { return ticket_.cruta; },
                    [this](const Value& text) { ticket_.cruta = text.text().toUpper(); }),
                bound(
                    numero("ncantidad", "Derechos", amountMask).width(10).notNegative().enabledIf(editable),
                    [this] { return ticket_.ncantidad; },
                    [this](const Value& rights) { ticket_.ncantidad = rights.number(); }),
                stretch(),
                comando("cmdGuardaItem", "Guardar Item", [this] { addTicket(); }).key(Qt::Key_F6).enabledIf(editable)});
    }

    // F5 and F4 each have two meanings, chosen by mode_: new or save, modify or revert. The other
    // buttons are enabled only in mode 0.
    Item footer() {
        const auto browsing = [this] { return mode_ == 0; };
        const DocumentCommands bar;
        const Item keys = hint("F5 Nuevo o guardar · F4 Modificar o revertir · F3 Buscar · F2 o Alt+H Factura\n"
                               "F6 Guardar item · Ctrl+P Imprimir · F9 Anular · Esc Salir",
                               "lblteclas");
        // Print needs more than mode 0. printable_ is set by a save or a search, and cleared by
        // clear() and by the print itself.
        return Across{
            keys, stretch(),
            Buttons{bar.following(
                        Command::New, {.name = "cmdNuevo", .action = [this] { nuevo(); }, .key = Qt::Key_F5},
                        {.editing = editing(), .tip = [this] { return QString(mode_ == 0 ? "Nuevo" : "Guardar"); }}),
                    bar.following(Command::Modify,
                                  {.name = "cmdModificar", .action = [this] { modificar(); }, .key = Qt::Key_F4},
                                  {.editing = editing(),
                                   .tip = [this] { return QString(mode_ == 0 ? "Modificar" : "Revertir"); }}),
                    bar(Command::Search, {"cmdBuscar", [this] { buscar(); }, "Buscar", Qt::Key_F3}).enabledIf(browsing),
                    bar(Command::Print, {"cmdImprimir", [this] { print(); }, "Imprimir", Qt::CTRL | Qt::Key_P})
                        .enabledIf([this] { return mode_ == 0 && printable_; }),
                    bar(Command::Void, {.name = "cmdAnular",
                                        .action = [this] { voidShown(); },
                                        .tip = "Anular",
                                        .key = Qt::Key_F9,
                                        .icon = "x-octagon"})
                        .enabledIf(browsing),
                    bar.exit("Salir de la Aplicación").enabledIf(browsing)}};
    }

    // Empties the document and the ticket but leaves mode_ alone, so a caller that ends the
    // editing must reset it too. With keepSupplier the supplier stays and another of its invoices
    // can be picked.
    void clear(bool keepSupplier = false) {
        // Copied first, because the assignment below wipes both.
        const QString supplier = shown_.ccodprovee, name = shown_.ccompania;
        shown_ = TicketAuthorisation();
        if (keepSupplier) {
            shown_.ccodprovee = supplier;
            shown_.ccompania = name;
        }
        ticket_ = AuthorisedTicket();
        printable_ = false;
    }

    // Starts an authorisation in mode 0 and saves it in modes 1 and 2. mode_ changes only after
    // the reload, so an exception from validar or salvar leaves the form in edit.
    void nuevo() {
        if (mode_ == 0) {
            clear();
            shown_.dfechacrea = session.workDate();
            // Looks up the rate for the date set in the line above, so the two lines cannot change
            // places.
            shown_.ntipocambi = cargar_tipocambio(session, currencies_, shown_.dfechacrea).rounded(2);
            mode_ = 1;
            focus("ccodprovee");
            return;
        }
        // F5 can be pressed with the cursor still in a field. Its text has to reach shown_ before
        // the document is validated and saved.
        commitField();
        validar(shown_);
        // The id that salvar returns is what the next line loads by. The reload replaces the whole
        // of shown_, so the screen then shows the authorisation as stored and not as typed.
        shown_.nidautor = salvar(session, shown_, formRight());
        shown_ = cargar_autorizacion(session, shown_.nidautor);
        mode_ = 0;
        printable_ = true;
        focus("cmdNuevo");
    }

    // Opens the shown authorisation for changes, or gives up the entry in progress. Reverting does
    // not bring back the former values: it empties the form, and the authorisation has to be
    // searched for again.
    void modificar() {
        if (mode_ == 0) {
            // An id of 0 means that no stored authorisation is on screen.
            refuseIf(shown_.nidautor == 0, {"No existen datos para modificar.", Icon::Stop, "Error"});
            mode_ = 2;
            focus("cnombre");
            return;
        }
        clear();
        mode_ = 0;
        focus("cmdNuevo");
    }

    // Used for typed and for picked codes. A blank or unknown code empties the whole document, and
    // not just the supplier.
    void enterSupplier(const QString& typed) {
        if (typed.trimmed().isEmpty()) {
            clear();
            return;
        }
        // Pads with zeros on the left to four characters: "12" becomes "0012". A longer code is
        // not cut.
        const QString code = typed.trimmed().rightJustified(4, '0');
        const QString name = supplierName(session, code);
        if (name.isEmpty()) {
            // Cleared before the throw, so that the name of the former supplier does not stay
            // beside a rejected code.
            clear();
            throw Refusal(Message("El proveedor no esta definido.", Icon::Warning));
        }
        shown_.ccodprovee = code;
        shown_.ccompania = name;
    }

    // The picked code passes through the same padding and check as a typed one.
    void searchSupplier() {
        if (const std::optional<Row> row = lookUp(workspace, authorisationSuppliers()))
            enterSupplier(row->text("ccodprovee"));
    }

    // Offers the supplier's invoices, from the closed periods when history is true, and loads the
    // picked one into shown_.
    void searchInvoice(bool history) {
        refuseIf(shown_.ccodprovee.isEmpty(), {"Debe seleccionar el proveedor.", Icon::Stop, "Error"});
        const Lookup invoices = authorisableInvoices(shown_.ccodprovee, history);
        const LookupQuery query(session, invoices);
        // An empty list would leave the user guessing; the invoices of a closed period are in the history.
        refuseIf(query.run(query.firstSearch()).empty(),
                 {history ? "No se encontraron facturas del proveedor por autorizar en los periodos cerrados."
                          : "No se encontraron facturas del proveedor por autorizar antes del cierre.\n"
                            "Las de los periodos cerrados se buscan con el botón H (Alt+H).",
                  Icon::Information, "Buscar facturas"});
        const std::optional<Row> row = lookUp(workspace, invoices);
        if (!row)
            return;
        // Set before the call, because this number in shown_ is how cargar_factura learns which
        // invoice to load.
        shown_.nconsdocum = row->integer("nconsdocum");
        try {
            cargar_factura(session, shown_, currencies_);
        } catch (const Refusal&) {
            // By now shown_ carries the number of the refused invoice. Everything but the supplier
            // is dropped before the refusal goes on to the caller.
            clear(true);
            throw;
        }
        focus("cnombre");
    }

    // Only the name and the rights are emptied afterwards. Dates and route stay, so several
    // passengers of one trip need just a name and an amount each.
    void addTicket() {
        commitField();
        // Checked before the ticket is added: if this throws, the list stays as it was.
        validar_item(shown_, ticket_);
        shown_.tickets.push_back(ticket_);
        ticket_.cnombre.clear();
        ticket_.ncantidad = Decimal();
        showTickets();
        focus("cnombre");
    }

    void removeTicket() {
        Grid& grid = control<Grid>("grdDetalle");
        const qsizetype row = grid.currentRow();
        // Covers a grid with no current row as well as a row beyond the last ticket, either of
        // which would make the erase below undefined.
        if (row < 0 || row >= qsizetype(shown_.tickets.size()))
            return;
        shown_.tickets.erase(shown_.tickets.begin() + row);
        ticket_.cnombre.clear();
        ticket_.ncantidad = Decimal();
        showTickets();
        focus("cnombre");
    }

    void buscar() {
        if (const std::optional<Row> row = lookUp(workspace, authorisationLookup())) {
            try {
                shown_ = cargar_autorizacion(session, row->integer("nidautor"));
            } catch (const Refusal&) {
                // When the load throws, shown_ still holds the previous authorisation. It is
                // emptied so that the user does not take it for the one just searched.
                clear();
                throw;
            }
            printable_ = true;
        }
    }

    void print() {
        // Lowered before imprimir runs, so Print stays disabled even if printing throws, until a
        // search or a save raises it again.
        printable_ = false;
        imprimir(session, shown_, formRight());
        // The print moved the state on: show it as stored.
        shown_.cestadauto = cargar_autorizacion(session, shown_.nidautor).cestadauto;
    }

    /// The menu's right that opened the form, which its save, print and void read again.
    PostingRight formRight() const { return {objectName(), RightKind::Process}; }

    void voidShown() {
        anular(session, shown_, formRight());
        // Reached only when anular returns without throwing. The letter is set by hand, which
        // spares a reload.
        shown_.cestadauto = "A";
    }

    // Runs at each refresh, so it compares first and leaves an unchanged grid alone.
    void showTickets() {
        Grid& grid = control<Grid>("grdDetalle");
        if (Table rows = ticketRows(shown_.tickets); rows != grid.rows())
            grid.setRows(std::move(rows));
    }

    AuthorisationCurrencies currencies_;
    // The document on screen. The field lambdas hold references into it.
    TicketAuthorisation shown_;
    AuthorisedTicket ticket_;
    int mode_ = 0;
    bool printable_ = false;
};

} // namespace

std::unique_ptr<Form> authorisationForm(Workspace& workspace) {
    return std::make_unique<AuthorisationForm>(workspace);
}

} // namespace nivar
