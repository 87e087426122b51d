/*
 * Shows one ticket of a register, read-only, and voids it or prints its void voucher. Opening
 * signs on, reads the currency, the entry type and the lists, and claims the register last. A
 * search then loads ticket_ and shownNumber_, on which the void and the reprint act and from which
 * showTicket fills the unbound fields at each refresh. The two are not always set together: after
 * a void the number stays while the ticket is gone.
 */
#include "core/currencies.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/record_bar.h"
#include "tickets/ticket_sale.h"
#include "tickets/ticket_void.h"
#include "tickets/ui/sign_on_dialogs.h"
#include "tickets/ui/ticket_forms.h"

namespace nivar::tickets {
namespace {

const char* const priceMask = "999,999,999.99";

// A failed read shows the server's own words, which take the place of {error}.
Table choicesTable(Session& session, const QString& select) {
    return session.db.orSay({"{error}", Icon::Stop, "Error"}).query(select);
}

/// `fpfpanufac`: shows a ticket of the register and voids it.
class TicketVoidForm : public Form {
public:
    explicit TicketVoidForm(Workspace& workspace) : Form(workspace, "fpfpanufac", "Anulación de Pasajes") {
        if (newerTicketFormsTakeOver(session))
            workspace.handOverTo("fpfpanufa1");
        const OfferedRegister chosen = chosenOrStop(fpfploganu(workspace));
        till_ = {chosen.code.trimmed(), getmonedaOrRefuse(), &ticketRegisters()};
        setWindowTitle("Facturación de Pasajes (Caja -> " + till_.ccodigocaj + "-" + chosen.name + ")");
        // Only the first row by nnumdocume counts. A failed read and an empty table are refused
        // with the same words, the first here and the second just below.
        const std::optional<Row> parameters = session.db.orSay("No fue posible cargar los parametros de facturación")
                                                  .row("select ctipasient from fpparametr order by nnumdocume");
        refuseIf(!parameters, "No fue posible cargar los parametros de facturación");
        ctipasient_ = parameters->text("ctipasient");
        // Refused at opening, since the void hands this type to anular and the cashier would
        // otherwise learn of the gap only after choosing a ticket.
        refuseIf(ctipasient_.isEmpty(), "No está definido el tipo de asiento de facturación de pasajes");
        const Table routes = choicesTable(session, "select cderuta, cidruta from fprutas order by cderuta, cidruta");
        const Table carriers =
            choicesTable(session, "select cdeempresa, cidempresa from fpemptrans order by cdeempresa, cidempresa");
        // The register is claimed after every check that can refuse the opening, so a refused form
        // has not taken it.
        claim_.emplace(session, till_.ccodigocaj, ticketRegisters());

        onRefresh([this] { showTicket(); });
        setBody(
            Down{Group("Pasaje",
                       Down{Strip{campo("cnumdocume", "Tiquete").unbound().readOnly().width(12),
                                  fecha("dfechacrea", "Fecha").unbound().readOnly().initially(session.workDate()),
                                  combos("cstatdocum", "Estado actual", Choices{{"Normal", "N"}, {"Anulada", "A"}})
                                      .unbound()
                                      .readOnly()
                                      .width(12),
                                  optgroup("ctipoclien", "Tipo", {{"Asociado", "A"}, {"No Asociado", "C"}})
                                      .unbound()
                                      .readOnly()},
                            Strip{campo("cidasociad", "Cliente").unbound().readOnly().width(14),
                                  campo("cnombrecli").unbound().readOnly().wide()},
                            Strip{combos("cidruta", "Ruta de Viaje", choicesOf(routes)).unbound().readOnly().width(30),
                                  combos("cidempresa", "Empresa Transportista", choicesOf(carriers))
                                      .unbound()
                                      .readOnly()
                                      .width(26),
                                  numero("npreciouni", "Precio Unitario", priceMask).unbound().readOnly(),
                                  numero("ncostounit", "Costo Unitario", priceMask).unbound().readOnly(),
                                  numero("nmontotota", "Monto Total", "99,999,999,999.99").unbound().readOnly()},
                            campo("cnotadocum", "Notas").unbound().readOnly().wide()}),
                 ticketDaysGrid(6)},
            bar());
    }

protected:
    // Destroys the claim as the form closes, without waiting for the form object itself to be
    // destroyed.
    void closing() override { claim_.reset(); }

private:
    // Turns an empty currency code into a refusal without text, so till_ is never filled without a
    // currency.
    QString getmonedaOrRefuse() {
        const QString currency = getmoneda(session);
        refuseIf(currency.isEmpty(), Message());
        return currency;
    }

    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        bar->addButton("cmdBuscar", {Qt::Key_F3}, [this] {
            return BarCommand{"Buscar", "search", "Buscar", Qt::Key_F3, [this] { search(); }};
        });
        bar->addButton("cmdAnular", {Qt::Key_F5}, [this] {
            return BarCommand{"Anular", "x-octagon", "Anular", Qt::Key_F5, [this] { voidTicket(); }};
        });
        bar->addButton("cmdImprimir", {Qt::CTRL | Qt::Key_P}, [this] {
            return BarCommand{"Imprimir", "printer", "Imprime el comprobante de anulación", Qt::CTRL | Qt::Key_P,
                              [this] { reprint(); }};
        });
        bar->addButton("cmdSalir", {}, [this] {
            return BarCommand{"Salir", "box-arrow-right", "Salir de la Aplicación", Qt::Key_Escape,
                              [this] { close(); }};
        });
        return bar;
    }

    // A ticket that is not found empties the number as well, so the form does not keep showing the
    // one before.
    void load(const QString& cnumdocume) {
        ticket_ = cargar_factura(session, till_.ccodigocaj, cnumdocume);
        shownNumber_ = ticket_ ? ticket_->cnumdocume() : QString();
    }

    void search() {
        const Lookup tickets = registerTicketLookup(till_.ccodigocaj);
        if (const std::optional<Row> picked = lookUp(workspace, tickets))
            load(picked->text("cnumdocume"));
    }

    void voidTicket() {
        // Must refuse when no ticket is loaded, because ticket_ is dereferenced below without
        // another test. It also runs before the question, so the cashier is not asked about a
        // ticket that cannot be voided.
        checkVoid(ticket_);
        if (!session.user.confirm("¿Realmente desea anular el pasaje seleccionado?", windowTitle()))
            return;
        anular(session, till_, ctipasient_, *ticket_, PostingRight{"fpfpanufac", RightKind::Process});
        // The number stays, so that its voucher can be printed.
        ticket_.reset();
        // The void is already done here. The printing runs under tolerate so that a printer's
        // failure is not taken for a failed void.
        tolerate(session, [&] { printVoidVoucher(session, shownNumber_); });
        session.user.tell({"Factura de pasajes anulada satisfactoriamente.", Icon::None});
    }

    void reprint() {
        refuseIf(shownNumber_.isEmpty(), stop("Debe seleccionar la factura de pasaje a anular.", "Error"));
        refuseIf(!ticket_ || !ticket_->voided(), stop("La factura de pasaje no ha sido anulada.", "Error"));
        printVoidVoucher(session, shownNumber_);
    }

    // Without a ticket the texts are empty, the amounts zero, the status N and the type A. With
    // one, any type other than A shows as C, because the option group offers only those two. The
    // number comes from shownNumber_ and not from the header, so it outlives the void.
    void showTicket() {
        const Row* header = ticket_ ? &ticket_->header : nullptr;
        const auto text = [&](const char* column) { return header ? header->text(column) : QString(); };
        (*this)["cnumdocume"].set(shownNumber_);
        (*this)["cidasociad"].set(text("cidasociad"));
        (*this)["cnombrecli"].set(text("cnombrecli"));
        (*this)["cstatdocum"].set(header ? text("cstatdocum") : "N");
        (*this)["ctipoclien"].set(header && text("ctipoclien") != "A" ? "C" : "A");
        (*this)["cidruta"].set(text("cidruta"));
        (*this)["cidempresa"].set(text("cidempresa"));
        (*this)["cnotadocum"].set(text("cnotadocum"));
        for (const char* amount : {"npreciouni", "ncostounit", "nmontotota"})
            (*this)[amount].set(header ? header->number(amount) : Decimal());
        Grid& grid = control<Grid>("grdDetalle");
        // Without a ticket an empty table clears the grid. Rows that have not changed are left
        // alone, and so is the row the cashier is on.
        if (Table rows = ticket_ ? ticket_->days : Table(); rows != grid.rows())
            grid.setRows(std::move(rows));
    }

    Till till_;
    // Read once at opening, so a change in fpparametr is seen only when the form is opened again.
    QString ctipasient_;
    std::optional<RegisterClaim> claim_;
    // Empty before the first search, after a ticket that was not found and after a void.
    std::optional<TicketToVoid> ticket_;
    // Can hold a number while ticket_ is empty, which is the case right after a void.
    QString shownNumber_;
};

} // namespace

FormEntry ticketVoidEntry() {
    return formEntry<TicketVoidForm>("fpfpanufac");
}

} // namespace nivar::tickets
