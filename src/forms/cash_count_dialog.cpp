/*
 * A modal dialog that relates a cash amount to its denominations in one of two modes: the user
 * enters quantities and the total follows, or enters a total and the grid is filled with its
 * breakdown. Changing the currency loads its denominations and starts over; changing the mode
 * starts over with those already there. The grid's rows are the shared state: the total, the
 * difference from the balance, the printed report and the dialog's answer are taken from them.
 */
#include "forms/cash_count_dialog.h"

#include "core/cash_count.h"
#include "core/errors.h"
#include "core/report_currency.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/form.h"
#include "forms/grid.h"

namespace nivar {
namespace {

constexpr int countMode = 1;
constexpr int breakdownMode = 2;
const char* const amountPicture = "999,999,999.99";

class CashCountDialog : public Form {
public:
    CashCountDialog(Workspace& workspace, CashCountRequest request)
        : Form(workspace, "frmdesgmoneda", "Desglose de monedas"), request_(std::move(request)),
          showsBalance_(maySeeBalances(session) && request_.prp_mostrarsald),
          grid_(new Grid(*this, "Grid1",
                         {{"cdenominac", "Denominación", 180},
                          {"cantidad", "Cantidad", 90, "999,999,999", true},
                          {"ncifradeno", "Monto Denomin.", 120, amountPicture}},
                         11)) {
        // The currencies are read before the body is built, because heading() offers them as
        // choices. The first loadCurrency() has to wait until after setBody(), because it reads
        // the combo and writes to the sign label and the amounts.
        tolerate(session, [this] { currencies_ = currencyList(session.db); });
        prepareGrid();
        setBody(Down{heading(), Across{grid_, amounts()}, buttons()});
        act([this] { loadCurrency(); });
    }

    // Summed from the grid in both modes, so after a breakdown it is the sum of the rows and not
    // the figure that was typed.
    Decimal total() const { return countedTotal(grid_->rows()); }

private:
    void prepareGrid() {
        grid_->storesEachKey = true;
        grid_->boldIf = [](const Row& row) { return !row["cantidad"].isEmpty(); };
        grid_->onEdit = [this](qsizetype, const QString&) { showTotal(); };
        // Enter goes down one row and from the last back to the first: with 11 rows, index 10
        // gives (10 + 1) % 11 = 0. The remainder is undefined for zero rows, so the binding's
        // condition asks for a current row first.
        const Action nextRow = [this] { grid_->setCurrentRow((grid_->currentRow() + 1) % grid_->rows().size()); };
        bind({Qt::Key_Return, nextRow,
              [this] { return grid_->current() && (focusWidget() == grid_ || grid_->isAncestorOf(focusWidget())); }});
    }

    Item heading() {
        return Strip{
            combos("Combomoneda1", "Tipo de Moneda", choicesOf(currencies_)).onChange([this] { loadCurrency(); }),
            campo("txtcaja", "Caja").width(6).readOnly().initially(request_.ccodigocaj),
            campo("txtcajero", "Cajero").width(12).readOnly().initially(session.vpbc_codusuario),
            optgroup("opgTipo_calculo", {}, {{"Calcular monto", countMode}, {"Desglosar monto", breakdownMode}})
                .initially(countMode)
                .onChange([this] { startOver(); })};
    }

    Item amounts() {
        const auto balanceField = [this](const char* name, const char* label) {
            return numero(name, label, amountPicture).readOnly().wide().shownIf([this] { return showsBalance_; });
        };
        // While counting, the total is a result and is locked. In the other mode it is the input,
        // and leaving it runs breakDown().
        const FieldSpec totalField = numero("txtmontototal", "Monto", amountPicture)
                                         .large(14)
                                         .enabledIf([this] { return !counting(); })
                                         .onLeave([this] { breakDown(); });
        return Down{Fields{Across{totalField, etiqueta("$", "lbtsignomoneda")}, balanceField("txtsaldo", "Saldo"),
                           balanceField("txtdiferencia", "Diferencia")},
                    Strip{descripcion("txtNotas", "Observaciones").maxLength(500).lines(6).wide()}};
    }

    Item buttons() {
        return Buttons{comando("cmdImprimir", "Imprimir", [this] { print(); })
                           .icon("printer")
                           .tip("Imprimir su Reporte")
                           .key(Qt::CTRL | Qt::Key_P),
                       comando("Grabar1", "Aplicar", [this] { accept(); })
                           .icon("check-lg")
                           .tip("Aplicar los Datos")
                           .key(Qt::Key_F2)
                           .primary(),
                       cancelar("Salir").tip("Salir de la Aplicación")};
    }

    bool counting() const { return (*this)["opgTipo_calculo"].number() == countMode; }
    QString currency() const { return (*this)["Combomoneda1"].text(); }

    // A currency without a row in cur_saldos has a balance of zero, and the difference then equals
    // the total.
    Decimal balance() const {
        const Row* row = request_.cur_saldos.find("ccodmoneda", currency());
        return row ? row->number("nsaldoefec") : Decimal();
    }

    // The message about missing denominations is given only when the read succeeded, so a failed
    // read is not mistaken for an empty table. After a failure `count` is still empty, which
    // clears the grid instead of leaving the previous currency's rows under the new one.
    void loadCurrency() {
        Table count;
        if (tolerate(session, [&] { count = denominations(session, currency()); }) && count.empty())
            session.user.inform("No están definidas las denominaciones de la moneda seleccionada");
        grid_->setRows(count);
        if (const Row* row = currencies_.find("ccodmoneda", currency()))
            control<QLabel>("lbtsignomoneda").setText(row->text("csigmoneda"));
        startOver();
    }

    // Passes an amount of 0 through the same breakdown that breakDown() uses, keeping the
    // denominations already loaded. The focus ends on the control that takes input in the current
    // mode.
    void startOver() {
        grid_->setEditable(counting());
        grid_->setRows(distribuir_monedas(0, grid_->rows()));
        grid_->setCurrentRow(0);
        showTotal();
        focus(counting() ? "Grid1" : "txtmontototal");
    }

    void breakDown() {
        // The total can only be an input outside counting mode; going on here while counting would
        // replace the quantities the user entered.
        if (counting())
            return;
        // With no denominations loaded, a typed amount is refused, but an empty one passes so that
        // the user can leave the field.
        refuseIf(grid_->rows().empty() && !(*this)["txtmontototal"].isEmpty(),
                 {"No se pudo accesar la tabla de monedas", Icon::Information});
        grid_->setRows(distribuir_monedas((*this)["txtmontototal"].number(), grid_->rows()));
        showTotal();
    }

    // Also writes over a total that was just typed, so the field agrees with the rows. The
    // difference is total less balance: 1,250 counted against a balance of 1,300 shows -50, and a
    // surplus is positive.
    void showTotal() {
        setValues({{"txtmontototal", total()}, {"txtsaldo", balance()}, {"txtdiferencia", total() - balance()}});
    }

    void print() {
        param_impresion(session, cashCountReport({.count = grid_->rows(),
                                                  .currency = currency(),
                                                  .currencyName = (*this)["Combomoneda1"].caption(),
                                                  .balance = balance(),
                                                  .showsBalance = showsBalance_,
                                                  .registerCode = request_.ccodigocaj,
                                                  .cashier = session.vpbc_codusuario,
                                                  .notes = (*this)["txtNotas"].text()}));
    }

    // Must stay declared before showsBalance_, whose initialiser reads it: members are initialised
    // in the order of their declaration.
    CashCountRequest request_;
    bool showsBalance_;
    Grid* grid_;
    Table currencies_;
};

} // namespace

std::optional<Decimal> frmdesgmoneda(Workspace& workspace, const CashCountRequest& request) {
    CashCountDialog dialog(workspace, request);
    // The total is read after the dialog closes but while it still exists. Leaving without
    // applying answers nullopt, which callers can tell from an applied count of zero.
    return dialog.showModal() ? std::optional(dialog.total()) : std::nullopt;
}

} // namespace nivar
