/*
 * Lists commissions by supplier or credit line, seller, state, invoices and payment dates, and
 * moves the ticked ones to another state. The installation decides between supplier and credit
 * line once, in byLine_, which shapes the grid, the filters and the states on offer. reload()
 * checks the filters, remembers the state it lists and fills the grid. changeStates() asks, sends
 * the ticked ids with the remembered state and the new one, then reloads.
 */
#include "purchasing/commissions.h"
#include "purchasing/ui/purchasing_forms.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "forms/grid.h"

namespace nivar {
namespace {

constexpr auto amountMask = "999,999,999.99";

/// "Todos", whose value is no filter, then the rows; the list stays empty when there are none.
Choices allOr(Session& session, const QString& select, const QString& missing) {
    const Table rows = session.db.query(select);
    if (rows.empty()) {
        session.user.tell(missing);
        return {};
    }
    // Each select names the text first and the code second, in the same order as this pair; a
    // select with the two swapped would show codes and filter by texts.
    Choices choices{{"Todos", ""}};
    for (const Choice& choice : choicesOf(rows))
        choices.push_back(choice);
    return choices;
}

/// `cpfppagoco`: the commissions of the filters, listed, and the ticked ones moved to another state.
class CommissionPaymentsForm : public Form {
public:
    explicit CommissionPaymentsForm(Workspace& workspace)
        : Form(workspace, "cpfppagoco", "Cambio de estado a comisiones"), byLine_(commissionsByCreditLine(session)),
          grid_(new Grid(*this, "grdcomisiones",
                         {{.column = "seleccion", .title = "Sel", .width = 40, .editable = true, .check = true},
                          {"vendedor", " Vendedor", 110},
                          {"factura", "Factura", 130},
                          {byLine_ ? "linea" : "proveedor", "Línea o Proveedor", 110},
                          {"producto", "Producto", 130},
                          {"pagada", "Fecha Pago", 140},
                          {"monto", "Monto", 110, amountMask}},
                         12)) {
        const Choices suppliers = allOr(session, "select ccompania, ccodprovee from cpprovedor order by ccodprovee",
                                        "No estan definidas los proveedores del sistema");
        const Choices sellers = allOr(session,
                                      "select cnomusuari, ccodigousu from geadminusu where cstatususu = 'A' and "
                                      "cesungrupo = 'N' order by ccodigousu",
                                      "No se han definido los vendedores.");
        const Choices lines = allOr(session, "select cdelinea, cidlinea from cclineas order by cidlinea",
                                    "No estan definidas las líneas de crédito del sistema");
        setBody(Down{filters(suppliers, sellers, lines), grid_,
                     Across{check_si_no("chkmarcar", "Marcar").unbound().onChange([this] { markAll(); }), stretch(),
                            Buttons{comando("Comando1", "&Cambiar estado", [this] { changeStates(); })
                                        .icon("check2-circle")
                                        .tip("Cambia el estado de las comisiones seleccionadas")
                                        .primary(),
                                    comando("cmdimprime", "&Refrescar", [this] { reload(); })
                                        .icon("arrow-repeat")
                                        .tip("Refrescar")
                                        .key(Qt::Key_F5),
                                    cancelar("&Salir").tip("Salir de la Aplicación")}}});
        // The starting target A is the one that stateChosen() sets for the starting state P, so
        // the two options agree before either is touched.
        setValues({{"tipoproveedor", ""},
                   {"tipolinea", ""},
                   {"tipovendedor", ""},
                   {"fecha1", session.workDate()},
                   {"fecha2", session.workDate()},
                   {"opestado", "P"},
                   {"opestatus", "A"}});
        // The first list is asked for with a default filter and not through reload(), so
        // listedState_ keeps its initial P until the list is first refreshed.
        grid_->setRows(commissionLines(session, {}));
    }

private:
    Item filters(const Choices& suppliers, const Choices& sellers, const Choices& lines) {
        // The conditions keep the bare pointer to the name, which works because the names passed
        // are string literals; a temporary string would be gone when the condition is asked.
        const auto ticked = [this](const char* box) { return Condition([this, box] { return (*this)[box].yes(); }); };
        // Invoice numbers are compared as text in filter(), so both ends need the same length.
        // Unpadded, "9" counts as greater than "10" and the range would be refused; padded to 15
        // places they compare like numbers. A blank field is left blank.
        const auto padded = [this](const char* field) {
            return [this, field] {
                if (!(*this)[field].text().trimmed().isEmpty())
                    (*this)[field].set(zeroPadded((*this)[field].text(), 15));
            };
        };
        Choices states{{"Comisión pendiente de pago", "P"}, {"Comisión pagada", "A"}};
        // The third state belongs to installations by credit line; elsewhere a commission can be
        // listed as P or A alone.
        if (byLine_)
            states.push_back({"Comisión no aplicada", "N"});
        return Across{
            Group("Filtros",
                  Fields{byLine_ ? Item(combos("tipolinea", "Línea de Crédito", lines).width(30))
                                 : Item(combos("tipoproveedor", "Proveedor", suppliers).width(30)),
                         combos("tipovendedor", "Vendedor", sellers).width(30),
                         Across{check_si_no("chkfactura", "Rango de facturas").unbound().onChange([this] {
                                    // filter() compares both ends even while the box is unticked,
                                    // so a reversed range left behind in the disabled fields would
                                    // go on refusing the list.
                                    if (!(*this)["chkfactura"].yes()) {
                                        (*this)["factura1"].set("");
                                        (*this)["factura2"].set("");
                                    }
                                }),
                                campo("factura1", "de ")
                                    .maxLength(15)
                                    .enabledIf(ticked("chkfactura"))
                                    .onLeave(padded("factura1")),
                                campo("factura2", "hasta")
                                    .maxLength(15)
                                    .enabledIf(ticked("chkfactura"))
                                    .onLeave(padded("factura2"))},
                         Across{check_si_no("chkfechas", "Fecha en que pagó el cliente").unbound().onChange([this] {
                                    // Both dates go back to the same day, and a range with equal
                                    // ends passes the check in filter().
                                    if (!(*this)["chkfechas"].yes()) {
                                        (*this)["fecha1"].set(session.workDate());
                                        (*this)["fecha2"].set(session.workDate());
                                    }
                                }),
                                fecha("fecha1", "de ").enabledIf(ticked("chkfechas")),
                                fecha("fecha2", "hasta").enabledIf(ticked("chkfechas"))}}),
            Group("Estado de la Comisión",
                  Down{optgroup("opestado", {}, states).vertical().onChange([this] { stateChosen(); }),
                       byLine_ ? Item(optgroup("opestatus", {},
                                               {{"Cambiar estatus a comisión pagada", "A"},
                                                {"Cambiar estatus a comisión no aplicada", "N"}})
                                          .vertical())
                               : Item()})};
    }

    // Proposes a target other than the listed state: A leads to N, while P and N lead to A. Where
    // the target is on the screen, the user can still choose the other one.
    void stateChosen() {
        const QString state = (*this)["opestado"].text();
        if (state == "A")
            (*this)["opestatus"].set("N");
        else if (state == "N" || state == "P")
            (*this)["opestatus"].set("A");
    }

    CommissionFilter filter() const {
        const auto text = [this](const char* field) { return (*this)[field].text(); };
        // The form has a supplier list or a credit line list, never both, so just the one that was
        // made is read and the other criterion stays empty.
        CommissionFilter chosen{.supplier = byLine_ ? QString() : text("tipoproveedor"),
                                .creditLine = byLine_ ? text("tipolinea") : QString(),
                                .seller = text("tipovendedor"),
                                .state = text("opestado")};
        // The ranges are checked whether they are asked for or not.
        refuseIf(text("factura1") > text("factura2"), stop("El rango de facturas es incorrecto."));
        // Ends that are equal pass, so a range can cover a single day.
        refuseIf((*this)["fecha1"].date() > (*this)["fecha2"].date(), stop("El rango de fechas es incorrecto."));
        // The ranges become criteria just when their box is ticked; otherwise they stay unset,
        // although they were checked above.
        if ((*this)["chkfactura"].yes())
            chosen.invoices = std::pair{text("factura1"), text("factura2")};
        if ((*this)["chkfechas"].yes())
            chosen.paid = std::pair{(*this)["fecha1"].date(), (*this)["fecha2"].date()};
        return chosen;
    }

    void reload() {
        // Comes first because it can refuse. A wrong range then leaves the old rows and the state
        // remembered for them as they were, still matching each other.
        const CommissionFilter chosen = filter();
        // Choosing another state does not list again, so the option on the screen can differ from
        // the state of the rows; this keeps the latter.
        listedState_ = chosen.state;
        grid_->setRows(commissionLines(session, chosen));
        grid_->setCurrentRow(0);
    }

    void markAll() {
        // Ticks are written as 1 and 0, and changeStates() counts a line as ticked when its value
        // is 1.
        for (qsizetype row = 0; row < grid_->rows().size(); ++row)
            grid_->setCell(row, "seleccion", (*this)["chkmarcar"].yes() ? 1 : 0);
    }

    /// The state that the ticked lines take: the other one outside the installations by credit line, the target
    /// chosen at them.
    QString newState() const {
        const QString state = (*this)["opestado"].text();
        // Just P and A exist here, so the target follows from the state: P becomes A, and A goes
        // back to P.
        if (!byLine_)
            return state == "P" ? "A" : "P";
        return (*this)["opestatus"].text();
    }

    QString question() const {
        if (!byLine_)
            return "¿Está seguro de cambiar el estado a las comisiones seleccionadas?";
        // The wording follows newState(), so that the user confirms the state that will be sent.
        if (newState() == "A")
            return "¿Está seguro de cambiar el estado a las comisiones seleccionadas a pagadas?";
        return (*this)["opestado"].text() == "P"
                   ? "¿Está seguro de cambiar el estado a las comisiones seleccionadas a no aplicadas"
                   : "¿Está seguro de cambiar el estado a las comisiones seleccionadas a no aplicadas?";
    }

    void changeStates() {
        if (!session.user.confirm(question(), windowTitle()))
            return;
        std::vector<qint64> ticked;
        // The lines are identified by nidcomisio, which the rows carry although the grid has no
        // column for it; the query behind the list has to go on returning it.
        for (const Row& line : grid_->rows()) {
            if (line.integer("seleccion") == 1)
                ticked.push_back(line.integer("nidcomisio"));
        }
        try {
            changeCommissionStates(session, ticked, listedState_, newState(),
                                   PostingRight{objectName(), RightKind::Process});
        } catch (const Refusal&) {
            // What changed elsewhere shows on the list again.
            reload();
            throw;
        }
        // The list is read again before the message, so the user sees the new states behind it,
        // with the old ticks gone.
        reload();
        session.user.tell({"Datos actualizados satisfactoriamente.", Icon::Information, windowTitle()});
    }

    // Has to stay declared before grid_: members are initialized in the order of their
    // declaration, and the fourth column of the grid is chosen by this value.
    bool byLine_;
    Grid* grid_;
    /// The state of the lines as they were listed.
    QString listedState_ = "P";
};

} // namespace

std::unique_ptr<Form> commissionPaymentsForm(Workspace& workspace) {
    return std::make_unique<CommissionPaymentsForm>(workspace);
}

} // namespace nivar
