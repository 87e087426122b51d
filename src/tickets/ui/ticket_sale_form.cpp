/*
 * Builds the form that sells bus tickets and keeps no ticket data of its own. Its fields read the
 * draft, the day under entry and the cash balance from one TicketSaleEntry through getters, and
 * their setters hand typed values back to it. Buttons and keys act on the same object, whose mode
 * and day mode decide what is enabled or shown. The constructor must have a register before it
 * creates the entry, and the entry before the controls, which hold references into it.
 */
#include "core/session_core.h"
#include "forms/bound.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/record_bar.h"
#include "payments/ui/payment_dialog.h"
#include "tickets/ticket_sale_entry.h"
#include "tickets/ui/sign_on_dialogs.h"
#include "tickets/ui/ticket_forms.h"

namespace nivar::tickets {
namespace {

const char* const priceMask = "999,999,999.99";
// Two more integer digits than a price, since a total adds up several days.
const char* const totalMask = "99,999,999,999.99";

// One row for each day in the draft's order, so the grid's current row can serve as the index that
// modifyDay and deleteDay take. The column names must be those of ticketDaysGrid. The price is not
// stored in the day: the draft works it out for each one.
Table dayRows(const std::vector<TicketDay>& days, const TicketDraft& draft) {
    Table rows({"dfecha", "cdehorario", "centrada", "csalida", "npreciotot"});
    for (const TicketDay& day : days)
        rows.add({day.dfecha, day.cdehorario, yesNo(day.centrada), yesNo(day.csalida), draft.dayPrice(day)});
    return rows;
}

// The key column's name matters beyond the display, because searchCustomer later reads the picked
// row by it.
Lookup customerLookup(const QString& table, const QString& key, const QString& name, const Sql& filter) {
    return {.title = "Buscar Cliente",
            .source = table,
            .columns = {{key, "Identificador", 120}, {name, "Nombre", 350}},
            .filter = filter};
}

/// `fpfpfactur`: the sale of bus tickets, over a TicketSaleEntry.
class TicketSaleForm : public Form {
public:
    explicit TicketSaleForm(Workspace& workspace) : Form(workspace, "fpfpfactur", "Facturación de Pasajes") {
        // Tested before the sign-on, so that the cashier is not asked for a register ahead of the
        // hand-over.
        if (newerTicketFormsTakeOver(session))
            workspace.handOverTo("fpfpfactu2");
        const OfferedRegister chosen = chosenOrStop(fpfplogcaj(workspace));
        setWindowTitle("Facturación de Pasajes (Caja -> " + chosen.code.trimmed() + "-" + chosen.name + ")");
        // The entry asks for payment through this callback and so needs to know nothing of the
        // dialog. The callback may hold this because the form owns the entry.
        entry_ = std::make_unique<TicketSaleEntry>(session, chosen, [this](const PaymentRequest& request) {
            return fafppagos(this->workspace, request, &control<Grid>("grdDetalle"));
        });
        // The days' grid has no getter as the bound fields have, so each refresh must fill it
        // through showDays.
        onRefresh([this] { showDays(); });
        setBody(Down{header(), dayEntry(), ticketDaysGrid(5), totals()}, bar());
        bind({Qt::Key_F2, [this] { searchCustomer(); }, [this](Form&) { return entry_->headerEditable(); }, false});
        bindGridKeys();
        // A ticket or a day begun, saved, reverted or loaded shows as it is stored.
        followDocument([this] {
            // The key joins both modes, the ticket's number and its status, and a change in any of
            // them counts as another document. With modes 1 and 0, number 25 and status N it would
            // read 1025N, and opening a day line would change the second digit. Values being typed
            // are not part of it.
            return QString::number(int(entry_->mode())) + QString::number(int(entry_->dayMode())) +
                   entry_->cnumdocume() + entry_->cstatdocum();
        });
        focus("cmdNuevo");
    }

    ~TicketSaleForm() override = default;

protected:
    void closing() override { entry_->signOff(); }
    // Closing is possible only while browsing. A ticket under entry has to be saved or reverted
    // first, so closing() does not sign off in the middle of one.
    bool mayClose() override { return entry_->mode() == TicketSaleEntry::Mode::Browse; }

private:
    bool entering() const { return entry_->mode() == TicketSaleEntry::Mode::New; }
    // Any day mode but None counts, so the same test covers a line being added and one being
    // modified.
    bool editingDay() const { return entry_->dayMode() != TicketSaleEntry::DayMode::None; }

    Item header() {
        TicketSaleEntry& entry = *entry_;
        // The getters below keep this reference for as long as the controls live. The entry may
        // change the draft's contents but must keep the same object, or the fields would read a
        // draft that is gone.
        const TicketDraft& draft = entry.draft();
        const auto editable = [&entry] { return entry.headerEditable(); };
        return Group(
            "Pasaje",
            Down{
                Strip{
                    bound(campo("cnumdocume", "Tiquete").readOnly().width(12), [&entry] { return entry.cnumdocume(); }),
                    fecha("dfechacrea", "Fecha").readOnly().initially(session.workDate()),
                    bound(combos("cstatdocum", "Estado actual", Choices{{"Normal", "N"}, {"Anulada", "A"}})
                              .readOnly()
                              .width(12),
                          [&entry] { return entry.cstatdocum(); }),
                    stretch()},
                Strip{bound(
                          optgroup("ctipoclien", "Tipo", {{"Asociado", "A"}, {"No Asociado", "C"}}).enabledIf(editable),
                          [&draft] { return draft.customer.ctipoclien; },
                          [&entry](const Value& kind) { entry.setType(kind.text()); }),
                      bound(
                          campo("cidasociad", "Cliente")
                              .width(14)
                              .upperCase()
                              .enabledIf(editable)
                              .search([this] { searchCustomer(); }, Qt::Key_F2),
                          [&draft] { return draft.customer.cidasociad; },
                          [&entry](const Value& id) { entry.enterCustomer(id.text()); }),
                      bound(campo("cnombrecli").readOnly().wide(), [&draft] { return draft.customer.cnombrecli; })},
                Strip{
                    bound(
                        combos("cidruta", "Ruta de Viaje", choicesOf(entry.routes())).width(30).enabledIf(editable),
                        [&draft] { return draft.cidruta; },
                        [&entry](const Value& route) { entry.chooseRoute(route.text()); }),
                    bound(
                        combos("cidempresa", "Empresa Transportista", choicesOf(entry.carriers())).readOnly().width(26),
                        [&draft] { return draft.cidempresa; }),
                    bound(numero("npreciouni", "Precio Unitario", priceMask).readOnly(),
                          [&draft] { return draft.npreciouni; }),
                    bound(numero("ncostounit", "Costo Unitario", priceMask).readOnly(),
                          [&draft] { return draft.ncostounit; })},
                bound(
                    descripcion("cnotadocum", "Notas").lines(2).wide().enabledIf([this] { return entering(); }),
                    [&draft] { return draft.cnotadocum; },
                    [&entry](const Value& notes) { entry.setNotes(notes.text()); })});
    }

    // Save and Revert take the place of New and Modify while a line is open, because their shownIf
    // conditions are opposites. Delete stays in view and is only disabled. Revert skips
    // validation, so a half-typed or invalid line can still be abandoned.
    Item dayEntry() {
        TicketSaleEntry& entry = *entry_;
        const DayEntry& day = entry.day();
        const auto editing = [this] { return editingDay(); };
        // The end date is open only while a line is added. Modifying a stored line leaves that
        // field closed, as a stored day has a single date.
        const auto adding = [&entry] { return entry.dayMode() == TicketSaleEntry::DayMode::Adding; };
        // Starting, modifying or deleting a line needs a ticket under entry and no other line
        // open.
        const auto idle = [this] { return entering() && !editingDay(); };
        return Group(
            "Días de viaje",
            Strip{bound(
                      fecha("dfecha", "Fecha Inicio").enabledIf(editing), [&day] { return day.dfecha; },
                      [&entry](const Value& date) { entry.enterStart(date.date()); }),
                  bound(
                      fecha("dfecha1", "Fecha Final").enabledIf(adding), [&day] { return day.dfecha1; },
                      [&entry](const Value& date) { entry.enterEnd(date.date()); }),
                  bound(
                      combos("cidhorario", "Horario", choicesOf(entry.schedules())).width(22).enabledIf(editing),
                      [&day] { return day.cidhorario; },
                      [&entry](const Value& schedule) { entry.chooseSchedule(schedule.text()); }),
                  bound(
                      check_si_no("centrada", "Entrada").enabledIf(editing), [&day] { return yesNo(day.centrada); },
                      [&entry](const Value& ticked) { entry.setInbound(ticked.yes()); }),
                  bound(
                      check_si_no("csalida", "Salida").enabledIf(editing), [&day] { return yesNo(day.csalida); },
                      [&entry](const Value& ticked) { entry.setOutbound(ticked.yes()); }),
                  bound(numero("npreciotot", "Precio", priceMask).readOnly(), [&entry] { return entry.dayPrice(); }),
                  Buttons{
                      comando("cmdNuevoItem", "&Nuevo", [this] { newDay(); })
                          .icon("plus-lg")
                          .enabledIf(idle)
                          .shownIf([this] { return !editingDay(); }),
                      comando("cmdSalvarItem", "S&alvar", [this] { saveDay(); }).icon("check2-circle").shownIf(editing),
                      comando("cmdModificaItem", "&Modificar", [this] { modifyDay(); })
                          .icon("pencil")
                          .enabledIf(idle)
                          .shownIf([this] { return !editingDay(); }),
                      comando("cmdRevertirItem", "R&evertir", [&entry] { entry.revertDay(); })
                          .icon("arrow-counterclockwise")
                          .skipsValidation()
                          .shownIf(editing),
                      comando("cmdBorraItem", "&Borrar", [this] { deleteDay(); }).icon("trash").enabledIf(idle)}});
    }

    // All the amounts are read-only and come from getters, so a change in the days or the payment
    // shows without any code here that adds up or copies values. The cash balance alone comes from
    // the entry's period and not from the draft.
    Item totals() {
        TicketSaleEntry& entry = *entry_;
        const TicketDraft& draft = entry.draft();
        const auto amount = [](const QString& name, const QString& label) {
            return numero(name, label, totalMask).readOnly().width(14);
        };
        return Strip{
            bound(numero("nmontotota", "Monto Total", totalMask).readOnly().large(20),
                  [&draft] { return draft.total(); }),
            bound(amount("nmontoreci", "Monto Recibido"), [&draft] { return draft.paid().received; }),
            bound(amount("nmontopaga", "Monto a Aplicar"), [&draft] { return draft.paid().applied; }),
            bound(numero("nmontovuel", "Vuelto ", totalMask).readOnly().large(20),
                  [&draft] { return draft.paid().change(); }),
            stretch(),
            bound(amount("nsaldoefec", "Saldo en Efectivo"), [&entry] { return entry.period().balances.cash; })};
    }

    // Each button is given a function that makes its command anew from the current mode, which is
    // how one button can change its caption, key and action. Any state that such a function reads
    // must therefore be valid whenever the bar is brought up to date.
    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        bar->addButton("cmdNuevo", {Qt::Key_F5}, [this] {
            // F5 saves while a ticket is under entry and starts one otherwise. With a day line
            // open the save is disabled, so that line must first be saved or reverted.
            if (entering())
                return BarCommand{"Guardar", "check2-circle", "Guardar", Qt::Key_F5, [this] { save(); }, !editingDay()};
            return BarCommand{"Nuevo", "plus-circle", "Nuevo", Qt::Key_F5, [this] { startTicket(); }};
        });
        // Revert and Exit share Escape under opposite conditions: the key reverts a ticket under
        // entry and leaves the form when there is none. Changing one condition without the other
        // would make the key ambiguous or dead.
        bar->addButton("cmdModificar", {Qt::Key_Escape}, [this] {
            return BarCommand{"Revertir",     "arrow-counterclockwise", "Revertir",
                              Qt::Key_Escape, [this] { revert(); },     entering(),
                              entering()};
        });
        bar->addSeparator();
        bar->addButton("cmdBuscar", {Qt::Key_F3}, [this] {
            return BarCommand{"Buscar", "search", "Buscar", Qt::Key_F3, [this] { search(); }, !entering()};
        });
        bar->addButton("cmdImprimir", {Qt::CTRL | Qt::Key_P}, [this] {
            return BarCommand{"Imprimir", "printer", "Imprimir", Qt::CTRL | Qt::Key_P, [this] { reprint(); },
                              !entering()};
        });
        bar->addButton("cmdPagar", {Qt::Key_F9}, [this] {
            // The key pays whatever the total; the button only a total to pay.
            BarCommand command{
                "Pagar",    "cash-coin",       "Registrar Forma de Pago (F9)",
                Qt::Key_F9, [this] { pay(); }, entering() && !editingDay() && entry_->draft().total() > 0};
            command.keyAlways = true;
            return command;
        });
        bar->addButton("cmdSalir", {}, [this] {
            return BarCommand{"Salir",        "box-arrow-right",   "Salir de la Aplicación",
                              Qt::Key_Escape, [this] { close(); }, !entering(),
                              !entering()};
        });
        return bar;
    }

    void startTicket() {
        // The new ticket must come first, because the customer field is enabled only while the
        // header can be edited and could not take the focus before.
        entry_->agregar_nuevo();
        focus("cidasociad");
    }

    void revert() {
        // Once reverted there is no ticket under entry and the header fields are closed, so the
        // focus goes to the button that starts the next one.
        entry_->revertir();
        focus("cmdNuevo");
    }

    void save() {
        // The ticket that the last save readied, untouched: F5 there is the "Nuevo" that the cashier meant.
        if (!entry_->stillAsReadied())
            entry_->guardar();
        // A save leaves the next ticket ready, so the cashier goes on with its customer instead of
        // pressing "Nuevo" again.
        focus("cidasociad");
    }

    void pay() {
        // F9 gets here even when the button is disabled, so the entry has to decide again whether
        // a payment can begin.
        if (!entry_->mayPay())
            return;
        // Pressing a key does not move the focus out of a field. The text being typed is committed
        // first, or the payment would be worked out without it.
        commitField();
        if (entry_->pagar().searchCustomer)
            searchCustomer();
        focus("cmdNuevo");
    }

    void saveDay() {
        entry_->saveDay();
        control<Grid>("grdDetalle").setCurrentRow(0);
        // With the focus on the grid its keys work again, so the cashier can press Insert at once
        // for another day.
        focus("grdDetalle");
    }

    /// A day line to add, typed from its start date on.
    void newDay() {
        // The line is opened before the focus moves, since the date field is enabled only while a
        // day is being edited.
        entry_->newDay();
        focus("dfecha");
    }

    void modifyDay() {
        entry_->modifyDay(control<Grid>("grdDetalle").currentRow());
        focus("dfecha");
    }

    void deleteDay() {
        // Without days there is nothing to confirm, so the question is not asked.
        if (entry_->draft().days.empty())
            return;
        if (session.user.confirm("¿Desea eliminar la fecha seleccionada.?"))
            entry_->deleteDay(control<Grid>("grdDetalle").currentRow());
    }

    /// On the days' grid of a new ticket: Insert adds a day or saves the one under entry, Delete deletes one, and "m"
    /// modifies one or reverts it.
    void bindGridKeys() {
        // The focus must be on the grid itself. Otherwise an "m" typed in the notes or a
        // customer's code would modify a day instead of being text.
        const auto onGrid = [this](Form&) { return focusWidget() == &control<Grid>("grdDetalle") && entering(); };
        bind({Qt::Key_Insert,
              [this] {
                  if (editingDay())
                      return saveDay();
                  newDay();
              },
              onGrid});
        bind({Qt::Key_Delete,
              [this] {
                  if (!editingDay())
                      deleteDay();
              },
              onGrid});
        bind({Qt::Key_M, [this] { editingDay() ? entry_->revertDay() : modifyDay(); }, onGrid});
    }

    // Which customers are offered depends on the type. For type A it is the rows of asmaestras
    // whose state is neither R nor L, or all of them if the entry says so. For the other type the
    // cashier chooses between fpclientes and the rows of asmaestras in state R or L. So a row in
    // state L is found under "No Asociado", after answering no to the question.
    void searchCustomer() {
        const bool associate = entry_->draft().customer.ctipoclien == "A";
        std::optional<Row> picked;
        if (associate) {
            picked = lookUp(
                workspace,
                customerLookup("asmaestras", "cidasociad", "cnombrecom",
                               entry_->lookupShowsEveryAssociate() ? Sql() : Sql("cestasocio not in ('R', 'L')")));
        } else if (session.user.confirm("¿Desea solo Clientes?")) {
            picked = lookUp(workspace, customerLookup("fpclientes", "cidcliente", "cdecliente", {}));
        } else {
            picked = lookUp(workspace,
                            customerLookup("asmaestras", "cidasociad", "cnombrecom", Sql("cestasocio in ('R', 'L')")));
        }
        // Leaving the lookup keeps the draft's customer and the focus as they were.
        if (!picked)
            return;
        // The key column depends on the table that was searched, and only rows of fpclientes have
        // cidcliente. Reading the wrong name would not give the customer's id.
        const QString id = picked->text(associate                   ? "cidasociad"
                                        : picked->has("cidcliente") ? "cidcliente"
                                                                    : "cidasociad");
        (*this)["cidasociad"].set(id.trimmed());
        entry_->chooseCustomer(id);
        focus("cidruta");
    }

    void search() {
        const Lookup tickets = registerTicketLookup(entry_->sale().ccodigocaj);
        if (const std::optional<Row> picked = lookUp(workspace, tickets))
            entry_->cargar_factura(picked->text("cnumdocume"));
    }

    void reprint() {
        // The check returns nothing and can stop the reprint only by throwing, so a refusal comes
        // before the cashier is asked to confirm.
        entry_->checkReprint();
        if (session.user.confirm("¿Realmente desea imprimir el pasaje seleccionado?"))
            entry_->imprimir();
    }

    void showDays() {
        Grid& grid = control<Grid>("grdDetalle");
        // Rows that are the same are not set again, so an ordinary refresh does not disturb the
        // current row, on which modify and delete act.
        if (Table rows = dayRows(entry_->draft().days, entry_->draft()); rows != grid.rows())
            grid.setRows(std::move(rows));
    }

    // Set once in the constructor and not replaced afterwards, because the controls and the bar
    // hold references into it.
    std::unique_ptr<TicketSaleEntry> entry_;
};

} // namespace

FormEntry ticketSaleEntry() {
    return formEntry<TicketSaleForm>("fpfpfactur");
}

} // namespace nivar::tickets
