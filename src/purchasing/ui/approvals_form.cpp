/*
 * Shows documents in one grid and the lines of the current one in another, and approves or rejects
 * what is ticked. An ApprovalKind switches the same form between requests, which can also be
 * decided product by product, and orders, which have currency, supplier and amount filters and can
 * be printed. Given a pick callback, the form decides nothing and hands the ticked numbers back
 * instead. A change in a filter goes through reload(), which reads the filters afresh, lists the
 * documents and then loads the lines. Decisions end in a reload too, so ticks do not outlive them.
 */
#include "purchasing/approvals.h"
#include "purchasing/order_printing.h"
#include "purchasing/ui/purchasing_forms.h"

#include "core/reports.h"
#include "core/session_core.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/report_filters.h"

#include <QHeaderView>

namespace nivar {
namespace {

// Quantities are shown with four decimals, amounts with two.
constexpr auto quantityMask = "99,999,999.9999";
constexpr auto amountMask = "999,999,999.99";

/// The approval of requests or of orders, as its kind describes; for requests also the picking of approved ones
/// that an order loads.
class ApprovalForm : public Form {
public:
    ApprovalForm(Workspace& workspace, const ApprovalKind& kind, PickRequests pick = {})
        : Form(workspace, kind.form, kind.caption), kind_(kind), pick_(std::move(pick)) {
        // picking() reads the member pick_, as the parameter has already been moved from at this
        // point.
        if (picking()) {
            // Where requests need no approval, pending ones are offered too.
            onlyState_ = session.db.value("select caprosolic from cpparametr order by nconssolic desc").text() == "S";
        } else {
            // Runs before the grids are made, so an exception thrown here ends the construction
            // before there is a screen. The limit it returns is kept for decide().
            limit_ = requireApprover(session, kind_);
        }
        documents_ = new Grid(*this, "grdSolicitudes", documentColumns(), 8);
        lines_ = new Grid(*this, "grdDetalles", lineColumns(), 7);
        // Moving to another document refills the lines alone; the list of documents and its ticks
        // stay as they are.
        documents_->onMove = [this] { loadLines(); };
        // A click on a heading lists the documents again, ordered by that column: section 1 is
        // cnumsolici for requests and cnumeorden for orders. The section indexes
        // documentColumns(), which also built the grid, so the two have to go on sharing that
        // list.
        connect(documents_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int section) { act([this, section] { reload(documentColumns()[section].column); }); });
        setBody(Down{
            filters(),
            Group(kind_.perProduct ? "Lista de solicitudes" : "Lista de ordenes",
                  Down{documents_, Buttons{comando("cmdMarcar", "&Marcar", [this] { markAll(true); })
                                               .tip(kind_.perProduct ? "Selecciona todas los solicitudes que se "
                                                                       "muestran en la cuadrícula"
                                                                     : "Selecciona todas los ordenes que se "
                                                                       "muestran en la cuadrícula")
                                               .shownIf([this] { return !picking(); }),
                                           comando("cmdDesmarcar", "&Desmarcar", [this] { markAll(false); })
                                               .tip(kind_.perProduct ? "Desmarca todas los solicitudes que se "
                                                                       "muestran en la cuadrícula"
                                                                     : "Desmarca todas los ordenes que se "
                                                                       "muestran en la cuadrícula")
                                               .shownIf([this] { return !picking(); })}}),
            Group(kind_.perProduct ? "Productos de la solicitud" : "Detalle de la orden", Down{lines_}), actions()});
        // The fields come from setBody, so they get their starting values after it, and before the
        // first reload, whose filter() reads them. Picking starts in state A and stays there, as
        // the state can't be changed in that mode.
        setValues({{"cmbEstado", picking() ? "A" : "P"},
                   {"txtFechaSol", session.workDate()},
                   {"txtFechaCrea", session.workDate()},
                   {"txtFechaApro", session.workDate()},
                   {"txtMonto", 0}});
        act([this] { reload(); });
    }

private:
    // The callback doubles as the mode of the form: an empty one means deciding, a set one means
    // picking.
    bool picking() const { return static_cast<bool>(pick_); }
    QString state() const { return (*this)["cmbEstado"].text(); }

    std::vector<GridColumn> documentColumns() const {
        // The tick column comes first for both kinds. markAll() and marked() find it by the name
        // "seleccion", so a new name has to be changed there as well.
        const GridColumn mark{.column = "seleccion", .title = "Sel.", .width = 40, .editable = true, .check = true};
        if (kind_.perProduct)
            return {mark,
                    {"cnumsolici", "# Solicitud", 100},
                    {"cnomusuari", "Persona que hace la solicitud", 260},
                    {"dfechasoli", "Requerida", 100},
                    {"dfechacrea", "Creada", 100},
                    {"dfechaapro", "Aprobada", 100}};
        return {mark,
                {"cnumeorden", "# Orden", 100},
                {"cnomprovee", "Proveedor", 220},
                {"nmontotota", "Monto", 120, amountMask},
                {"dfechasoli", "Requerida", 90},
                {"dfechacrea", "Creada", 90},
                {"dfechaapro", "Aprobada", 90},
                {"cnomusuari", "Usuario", 180},
                {"ccodmoneda", "Moneda", 120}};
    }

    std::vector<GridColumn> lineColumns() const {
        if (kind_.perProduct) {
            std::vector<GridColumn> columns{
                {"cnumproduc", "ID Producto", 130},     {"cdescprodu", "Descripción", 280},
                {"cunimedida", "Unidad Medida", 90},    {"ncantidad", "Cantidad", 120, quantityMask},
                {"ccodcentro", "Centro de Costo", 100}, {"ccuentacon", "Cuenta Contable", 140}};
            // Products are decided one by one just when requests are being approved, so the tick
            // column is added there. While picking, requests are taken whole and their lines are
            // for reading.
            if (!picking())
                columns.insert(columns.begin(),
                               {.column = "seleccion", .title = "Sel.", .width = 40, .editable = true, .check = true});
            return columns;
        }
        return {{"nnumlinea", "No.", 40},
                {"cnumproduc", "ID Producto", 130},
                {"cdescprodu", "Descripción", 240},
                {"cunimedida", "Unidad Medida", 90},
                {"ncantidad", "Cantidad", 110, quantityMask},
                {"npreciouni", "Precio", 100, amountMask},
                {"ndescuento", "Descuento", 80, amountMask},
                {"npreciotot", "Precio Total", 110, amountMask},
                {"nmtoimpues", "Impuestos", 100, amountMask},
                {"ccodcentro", "Centro Costo", 90}};
    }

    /// A check that enables its box, and reloads the list when it changes.
    FieldSpec filterCheck(const QString& name, const QString& caption, std::function<void()> cleared = {}) {
        return check_si_no(name, caption)
            .unbound()
            .initially("N")
            .enabledIf([this] { return !picking(); })
            .onChange([this, name, cleared] {
                // The callback runs before the reload, so that the list is read with the values it
                // has reset. It is optional, and an empty one is skipped, since calling an empty
                // std::function throws.
                if (!(*this)[name].yes() && cleared)
                    cleared();
                reload();
            });
    }

    Condition ticked(const QString& box) {
        // The box is read each time the condition is asked for, so a field follows its box while
        // the form is open.
        return [this, box] { return (*this)[box].yes(); };
    }

    /// A tick box with a code: unticked, the code and its name are emptied; any change reloads the list.
    OneOf chosenBy(OneOf filter) {
        filter.unknown = {};
        filter.left = [this](Form&) { reload(); };
        // The names are copied out of the filter because the handler is stored in that same
        // filter, a parameter that ends with this call; a reference to it would dangle when the
        // box changes later.
        filter.changed = [this, check = filter.check, code = filter.code, name = filter.name](Form& form) {
            if (!form[check].yes()) {
                form[code].set("");
                form[name].set("");
            }
            reload();
        };
        return filter;
    }

    OneOf userFilter() {
        return chosenBy(
            {.check = "chkUsuario",
             .caption = "Usuario",
             .code = "txtUsuario",
             .name = "txtNomUsuario",
             .length = 20,
             .lookup = {.title = "Buscar usuario",
                        .source = Sql("geadminusu"),
                        .columns = {{"ccodigousu", "ID usuario", 120}, {"cnomusuari", "Nombre del Usuario", 350}}},
             .nameOf = nameIn("geadminusu", "ccodigousu", "cnomusuari")});
    }

    OneOf supplierFilter() {
        // Starts from the shared supplier filter and changes its caption here. filter() reads its
        // controls as chkProveedor and ccodprovee, so a change to those names has to be followed
        // there.
        OneOf supplier = oneSupplier();
        supplier.caption = "Proveedor";
        return chosenBy(supplier);
    }

    Item filters() {
        Choices states;
        for (const auto& [caption, code] : kind_.states)
            states.push_back({caption, code});
        Items left{combos("cmbEstado", "Estado", states).enabledIf([this] { return !picking(); }).onChange([this] {
            reload();
        })};
        if (!kind_.perProduct) {
            // The check for missing currencies looks at the rows of the query, before "Todas
            // Monedas" joins them. With no currency defined the user is told, and the form still
            // opens with that one choice.
            Choices currencies = choicesOf(session.db.query("select cdescmoned, ccodmoneda from comoneda order by 1"));
            if (currencies.empty())
                session.user.tell("No existen monedas definidas");
            currencies.push_back({"Todas Monedas", ""});
            left.push_back(combos("cmbMoneda", "Moneda", currencies).initially("").onChange([this] { reload(); }));
            left.push_back(oneOf(supplierFilter()));
            // Unticking the box sets the amount back to 0 before the list is read again.
            left.push_back(
                Across{filterCheck("chkMonto", "Monto", [this] { (*this)["txtMonto"].set(0); }),
                       numero("txtMonto", {}, "999,999,999,999.99").enabledIf(ticked("chkMonto")).onLeave([this] {
                           reload();
                       })});
        }
        left.push_back(oneOf(userFilter()));
        // Pairs a box with its date. The date can be changed just while the box is ticked, and
        // filter() uses it under the same condition.
        const auto dated = [this](const QString& box, const QString& caption, const QString& date) {
            return Across{filterCheck(box, caption), fecha(date).enabledIf(ticked(box)).onChange([this] { reload(); })};
        };
        return Group("Filtros", Across{Fields{left},
                                       Fields{dated("chkRequerida", "Requerida", "txtFechaSol"),
                                              dated("chkCreada", "Creada", "txtFechaCrea"),
                                              dated("chkAprobada", "Aprobada", "txtFechaApro")},
                                       Down{comando("cmdRefrescar", "&Refrescar", [this] { reload(); })
                                                .key(Qt::Key_F5)
                                                .icon("arrow-repeat")
                                                .tip("Refresca los datos de las solicitudes que están por aprobar"),
                                            stretch()}});
    }

    Item actions() {
        // The state is read when the button asks, not when it is built, so the button follows the
        // choice of state.
        const auto pending = [this] { return state() == "P"; };
        Items row;
        // Partial decisions exist for requests that are being approved: orders are decided whole,
        // and picking decides nothing.
        if (kind_.perProduct && !picking()) {
            row.push_back(hint("Opciones para rechazar o aprobar parcialmente una solicitud --->"));
            row.push_back(Buttons{comando("cmdAproProd", "", [this] { approveProducts(); })
                                      .icon("check2-square")
                                      .key(Qt::Key_F6)
                                      .tip("Aprueba los productos seleccionados."),
                                  comando("cmdRechprod", "", [this] { rejectProducts(); })
                                      .icon("x-square")
                                      .key(Qt::Key_F7)
                                      .tip("Elimina los productos seleccionados.")});
            row.push_back(hint("Opciones para rechazar o aprobar completamente una solicitud --->"));
        }
        Items decisions;
        // Rejecting depends on the states that the kind lists in rejectedFrom, which may be other
        // than the pending one that approving needs.
        if (!picking())
            decisions.push_back(comando("cmdRechazar", "", [this] { decide(false); })
                                    .icon("x-circle")
                                    .key(Qt::Key_F8)
                                    .tip(kind_.perProduct ? "Rechaza las solicitudes seleccionadas."
                                                          : "Rechaza las ordenens seleccionadas")
                                    .enabledIf([this] { return kind_.rejectedFrom.contains(state()); }));
        // One button with two roles, which accept() tells apart again. Picking has to be tested
        // beside the state: its state is A, so the test for P alone would leave "Cargar" disabled.
        decisions.push_back(comando("cmdAceptar", picking() ? "Cargar" : "", [this] { accept(); })
                                .icon("check2-circle")
                                .key(Qt::Key_F9)
                                .tip(picking() ? "Carga las solicitudes marcadas en la orden de compra"
                                     : kind_.perProduct
                                         ? "Aprobar todos los productos de las solicitudes seleccionadas."
                                         : "Aprueba las ordenes seleccionadas")
                                .enabledIf([this, pending] { return picking() || pending(); }));
        if (!kind_.perProduct)
            decisions.push_back(comando("cmdImprimir", "", [this] { printCurrent(); })
                                    .icon("printer")
                                    .key(Qt::CTRL | Qt::Key_P)
                                    .tip("Imprime la orden seleccionada"));
        decisions.push_back(cancelar("").tip("Salir de la Aplicación.").skipsValidation());
        row.push_back(stretch());
        for (const Item& decision : decisions)
            row.push_back(decision);
        // keysHint() ends the product keys with a line break, which is turned into the same
        // separator as between the other keys, so that the hint fits on one line.
        return Down{Across{row}, Across{stretch(), hint(keysHint().replace('\n', " · "), "lblteclas")}};
    }

    /// The keys of the buttons shown.
    QString keysHint() const {
        // These texts are written by hand and have to follow the keys set in filters() and
        // actions().
        if (picking())
            return "F5 Refrescar · F9 Cargar · Esc Salir";
        QString keys = kind_.perProduct ? "F6 Aprobar productos · F7 Rechazar productos\n" : QString();
        keys += "F5 Refrescar · F8 Rechazar · F9 Aprobar";
        if (!kind_.perProduct)
            keys += " · Ctrl+P Imprimir";
        return keys + " · Esc Salir";
    }

    ApprovalFilter filter() const {
        // An unticked box gives no date at all, not the date that its disabled field still shows,
        // so the starting work date does not narrow the list.
        const auto when = [this](const char* box, const char* date) -> std::optional<QDate> {
            return (*this)[box].yes() ? std::optional((*this)[date].date()) : std::nullopt;
        };
        ApprovalFilter chosen{.state = state(), .onlyState = onlyState_};
        if ((*this)["chkUsuario"].yes())
            chosen.user = (*this)["txtUsuario"].text();
        chosen.required = when("chkRequerida", "txtFechaSol");
        chosen.created = when("chkCreada", "txtFechaCrea");
        chosen.decided = when("chkAprobada", "txtFechaApro");
        // filters() makes the currency, supplier and amount controls for orders alone, so they are
        // read under the same condition; a request screen has no such fields to read.
        if (!kind_.perProduct) {
            chosen.currency = (*this)["cmbMoneda"].text();
            if ((*this)["chkProveedor"].yes())
                chosen.supplier = (*this)["ccodprovee"].text();
            if ((*this)["chkMonto"].yes())
                chosen.amount = (*this)["txtMonto"].number();
        }
        return chosen;
    }

    void reload(const QString& orderBy = {}, const QString& keep = {}) {
        // Reads the filters at each call, so no handler has to pass on what changed. orderBy holds
        // for this call alone: the next reload without it drops the order of a clicked heading.
        ApprovalFilter chosen = filter();
        chosen.orderBy = orderBy;
        documents_->setRows(documentsToDecide(session, kind_, chosen));
        qsizetype row = 0;
        for (qsizetype at = 0; at < documents_->rows().size(); ++at) {
            // Looks for the document to stay on. With keep "12" and rows 10, 11 and 12, row
            // becomes 2; when 12 has left the list, or nothing is to be kept, it stays 0 and the
            // first document is current.
            if (!keep.isEmpty() && documents_->rows()[at].text(kind_.number) == keep)
                row = at;
        }
        documents_->setCurrentRow(row);
        // Called outright, so the lines are fresh whether or not setting the current row runs
        // onMove. After a decision on products the same row can hold changed lines.
        loadLines();
    }

    QString currentNumber() const {
        // There is no current row when the list is empty; the number is then empty, which callers
        // test or pass on.
        const Row* current = documents_->current();
        return current ? current->text(kind_.number) : QString();
    }

    // The lines are asked for with the filters as they stand now, not with those of the last
    // listing; the handlers keep both alike by reloading at a change.
    void loadLines() { lines_->setRows(linesToDecide(session, kind_, currentNumber(), filter())); }

    void markAll(bool marked) {
        for (qsizetype row = 0; row < documents_->rows().size(); ++row)
            documents_->setCell(row, "seleccion", yesNo(marked));
        documents_->setCurrentRow(0);
    }

    QStringList marked(const Grid& grid, const QString& column) const {
        QStringList numbers;
        // The numbers come in the order of the rows on the screen, which a click on a heading can
        // change.
        for (const Row& row : grid.rows()) {
            if (row.yes("seleccion"))
                numbers += row.text(column);
        }
        return numbers;
    }

    void accept() {
        if (picking()) {
            QStringList numbers = marked(*documents_, kind_.number);
            // Makes the result independent of the order on the screen. These are texts, so "10"
            // comes before "9", while "009" comes before "010".
            numbers.sort();
            refuseIf(numbers.isEmpty(), "Debe seleccionar las solicitudes que desea agregar a la orden de compra");
            // The screen closes whatever the order reports.
            const PickRequests pick = pick_;
            // From here on just the local copies of the callback and the numbers are used, because
            // closing can end the form and its members with it.
            close();
            pick(numbers);
            return;
        }
        decide(true);
    }

    /// Approves or rejects the marked documents: the limit first, then the question, then the run.
    void decide(bool approving) {
        // Taken once, before the question and the run, so that what is confirmed, decided and
        // printed is the same set.
        const QStringList numbers = marked(*documents_, kind_.number);
        if (numbers.isEmpty()) {
            session.user.tell(kind_.perProduct
                                  ? (approving ? "No hay solicitudes para aprobar" : "No hay solicitudes para rechazar")
                                  : (approving ? "No hay ordenes sleccionadas para aprobar"
                                               : "No hay ordenes seleccionadas para rechazar"));
            return;
        }
        // The limit check gets the ticked rows themselves, since numbers alone carry no amounts.
        // Kinds without a limit on amounts skip it, and so do rejections, whatever the amount.
        if (approving && kind_.limitsAmount) {
            checkApprovalLimit(
                session, documents_->rows().filtered([](const Row& row) { return row.yes("seleccion"); }), limit_);
        }
        if (!session.user.confirm(approving ? kind_.approveQuestion : kind_.rejectQuestion))
            return;
        try {
            approving ? approveDocuments(session, kind_, numbers, decisionRight())
                      : rejectDocuments(session, kind_, numbers, decisionRight());
        } catch (const Refusal&) {
            // A refusal may mean that the list is out of date, so it is read again before the
            // refusal goes on to be told. Other exceptions pass without a reload.
            reload();
            throw;
        }
        const Icon icon = kind_.perProduct ? Icon::Information : Icon::Warning;
        session.user.tell({approving ? kind_.approved : kind_.rejected, icon});
        reload();
        // The numbers were copied before the reload cleared the ticks, and the return on an empty
        // list above makes last() valid. Orders are not printed here but with their own button.
        if (approving && kind_.perProduct)
            print(numbers.last());
    }

    /// The menu's right that opened the screen, which every decision reads again.
    PostingRight decisionRight() const { return {kind_.form, RightKind::Process}; }

    void approveProducts() { decideProducts(true); }
    void rejectProducts() { decideProducts(false); }

    void decideProducts(bool approving) {
        // Works on the current request, whose products are the ones on the screen, and not on the
        // requests ticked in the upper grid. The number is kept here because the reload at the end
        // needs it.
        const QString number = currentNumber();
        const QStringList products = marked(*lines_, "cnumproduc");
        if (products.isEmpty() || number.isEmpty()) {
            session.user.tell(approving ? "No hay productos seleccionados"
                                        : "No hay productos seleccionados para rechazar");
            return;
        }
        if (!session.user.confirm(approving ? "Realmente desea aprobar los productos marcados"
                                            : "Realmente desea rechazar los productos marcados"))
            return;
        // The qualification is needed: the members of the same names take no arguments and hide
        // the free functions inside the class. Rejecting also passes the state, as it can start
        // from more than one.
        approving ? nivar::approveProducts(session, number, products, decisionRight())
                  : nivar::rejectProducts(session, number, products, state(), decisionRight());
        session.user.tell({approving ? "Las productos marcadas han sido aprobados con éxito"
                                     : "Las productos marcadas han sido rechazados con éxito",
                           Icon::Information});
        // Stays on the same request, so that its remaining products can be decided next. If it has
        // left the list, the first one becomes current.
        reload({}, number);
    }

    void print(const QString& number) {
        param_impresion(session, withCompanyHeading(session, {kind_.layout, approvalPrintout(session, kind_, number)}));
    }

    void printCurrent() {
        // With an empty list there is no current number, and the refusal stops before a printout
        // is prepared.
        refuseIf(currentNumber().isEmpty(), "No existen datos para imprimir");
        print(currentNumber());
    }

    // Held by reference, so the kind passed to the constructor has to live longer than the form.
    const ApprovalKind& kind_;
    PickRequests pick_;
    // Stays true when deciding; just the constructor's picking branch can change it, from the
    // parameters of the system.
    bool onlyState_ = true;
    // Set when deciding. Picking leaves it at its default, which is never compared: accept()
    // returns before decide(), and the reject button is not made.
    Decimal limit_;
    Grid* documents_ = nullptr;
    Grid* lines_ = nullptr;
};

} // namespace

// The callback settles the mode: with an empty one this is the approval of requests, otherwise the
// picking for an order.
std::unique_ptr<Form> requestApprovalForm(Workspace& workspace, PickRequests pick) {
    return std::make_unique<ApprovalForm>(workspace, requestApproval(), std::move(pick));
}

// Passes no callback, so orders can be decided here but not picked.
std::unique_ptr<Form> orderApprovalForm(Workspace& workspace) {
    return std::make_unique<ApprovalForm>(workspace, orderApproval());
}

} // namespace nivar
