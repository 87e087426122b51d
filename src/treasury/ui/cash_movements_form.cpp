/*
 * Enters, finds, prints and voids the cash movements of registers. The form is either browsing or
 * entering, and the bar's buttons take their caption, key, action and availability from that mode.
 * A save returns to browsing and loads the movement back as stored; the loaded movement is kept in
 * shown_, which voiding and printing work from. The balance field holds the drawer's current cash
 * while entering and after a save, but the balance stored with the movement after a search.
 */
#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/form.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "forms/record_bar.h"
#include "treasury/cash_movements.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

const QString amountMask = "999,999,999.99";
/// Installations that do not show the register's cash on this form.
NIVAR_QUIRK(hiddenBalance, "0025");

/// `fafpmovcaj`, `fpfpmovcaj`: cash put into a register, or taken to an accounting account.
class CashMovementsForm : public Form {
public:
    CashMovementsForm(Workspace& workspace, const RegisterFamily& family)
        : Form(workspace, family.forms.movements, "Movimiento de efectivo en cajas"), family_(family),
          registers_(cashRegisters(session, family)) {
        // startEntry takes the first register without looking, so the form does not open with an
        // empty list.
        refuseIf(registers_.empty(), {"No están definidas las cajas", Icon::Stop});
        cashMovementEntryType(session, family);
        setMode(Mode::Browse);
        setBody(
            Down{
                Group("Movimiento", body()),
                Group("Saldo de la caja",
                      Fields{numero("nsaldoefec", "Saldo en efectivo", amountMask).unbound().readOnly().shownIf([this] {
                          // Only the display is suppressed: readBalance and load still fill the
                          // field.
                          return !session.fnc_eselcliente(hiddenBalance);
                      })})},
            bar());
    }

private:
    bool entering() const { return mode() == Mode::New; }
    // A started entry has to be saved or reverted before the form closes.
    bool mayClose() override { return !entering(); }

    Item body() {
        // Leaving the register runs the same handler as changing it, so during an entry the
        // register's own cash account is put back and the balance read again even if the register
        // stayed the same. Changing the type of movement blanks the account instead.
        return Fields{
            combos("ccodigocaj", "Caja", choicesOf(registerChoices(registers_)))
                .width(34)
                .onChange([this] { registerChosen(); })
                .onLeave([this] { registerChosen(); }),
            optgroup("ctipomovim", "Tipo de Movimiento",
                     {{"Ingreso efectivo", cashEntry}, {"Depósito en Cuenta ", cashToAccount}})
                .initially(cashEntry)
                .onChange([this] { (*this)["ccuentacon"].set(""); }),
            campo("cnumdeposi", "Número de Comprobante").digits(10).width(12),
            Across{fecha("dfechacrea", "Fecha").readOnly(), campo("ccodusuaca", "Usuario").readOnly().width(16)},
            descripcion("cdescripci", "Observaciones").maxLength(250).lines(2),
            combos("cestadoact", "Estado actual", {{"Normal", "N"}, {"Anualdo", "A"}, {"Depositado", "D"}}).readOnly(),
            Across{campo("cnumasient", "Asiento Contable").readOnly().width(12),
                   campo("ctipasient").readOnly().width(5)},
            numero("nmontotran", "Monto de la transacción", amountMask),
            accountField(campo("ccuentacon", "Cuenta Contable"), {.unknown = UnknownAccount::Accepted}),
        };
    }

    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        // The braces list the keys of both modes, and the lambda answers the command for the
        // current one: Insert starts an entry while browsing, F2 saves it while entering.
        bar->addButton("cmdNuevo", {Qt::Key_Insert, Qt::Key_F2}, [this] {
            if (!entering())
                return BarCommand{"&Nuevo", "plus-circle", started_ ? "Nuevo" : "Nueva transacción", Qt::Key_Insert,
                                  [this] { startEntry(); }};
            return BarCommand{"&Guardar", "check2-circle", "Guardar", Qt::Key_F2, [this] { save(); }};
        });
        // F6 voids while browsing, Escape reverts while entering. With no movement loaded the
        // button stays enabled, and voidShown answers with its own refusal.
        bar->addButton("cmdAnular", {Qt::Key_F6, Qt::Key_Escape}, [this] {
            if (!entering())
                return BarCommand{"&Anular",
                                  "x-circle",
                                  started_ ? "Anular" : "Anular transacción actual",
                                  Qt::Key_F6,
                                  [this] { voidShown(); },
                                  !shown_ || shown_->voidable};
            return BarCommand{"&Revertir", "arrow-counterclockwise", "Revertir", Qt::Key_Escape, [this] { revert(); }};
        });
        bar->addSeparator();
        bar->addButton("cmdBuscar", {Qt::Key_F3}, [this] {
            return BarCommand{"&Buscar",  "search", "Buscar transacciones", Qt::Key_F3, [this] { search(); },
                              !entering()};
        });
        bar->addButton("cmdSaldo", {Qt::Key_F5}, [this] {
            return BarCommand{"Sa&ldo",   "arrow-clockwise",         "Refrescar",
                              Qt::Key_F5, [this] { readBalance(); }, entering()};
        });
        // Being enabled does not mean that a movement is loaded: a cancelled search also sets
        // printable_, and print() then refuses.
        bar->addButton("cmdImprime", {Qt::CTRL | Qt::Key_P}, [this] {
            return BarCommand{"&Imprimir",          "printer",           "Imprimir",
                              Qt::CTRL | Qt::Key_P, [this] { print(); }, !entering() && printable_};
        });
        bar->addModeBadge();
        bar->addButton("cmdSalir", {}, [this] {
            return BarCommand{"Salir",        "box-arrow-right",    "Salir de la Aplicación",
                              Qt::Key_Escape, [this] { reject(); }, !entering()};
        });
        return bar;
    }

    // The pointer leads into registers_, which is filled once by the constructor, so it lasts as
    // long as the form. Null means that the code is not among the registers listed.
    const CashRegister* chosenRegister() const {
        const QString code = (*this)["ccodigocaj"].text();
        const auto found = std::ranges::find(registers_, code, &CashRegister::ccodigocaj);
        return found == registers_.end() ? nullptr : &*found;
    }

    // Does nothing while browsing, so that filling the fields from a stored movement cannot
    // replace its account with the register's own.
    void registerChosen() {
        if (!entering())
            return;
        if (const CashRegister* chosen = chosenRegister())
            (*this)["ccuentacon"].set(chosen->ccuentaefe);
        readBalance();
    }

    // Shows zero when no listed register is chosen.
    void readBalance() {
        const CashRegister* chosen = chosenRegister();
        (*this)["nsaldoefec"].set(
            chosen ? fun_abrirsaldocaja(session, localTill(family_, chosen->ccodigocaj)).balances.cash : Decimal());
    }

    // Leaves the register and the balance alone; startEntry sets both afterwards.
    void clear() {
        setValues({{"ctipomovim", cashEntry},
                   {"cnumdeposi", ""},
                   {"dfechacrea", session.vpbdfechahoy},
                   {"ccodusuaca", session.vpbc_codusuario},
                   {"cdescripci", ""},
                   {"cestadoact", ""},
                   {"cnumasient", ""},
                   {"ctipasient", ""},
                   {"nmontotran", 0},
                   {"ccuentacon", ""}});
    }

    // The order matters: registerChosen acts only in Mode::New, and clear() blanks the account
    // that registerChosen proposes, so both steps come before it. Dropping shown_ keeps the
    // movement seen before from being printed or voided in place of the new one.
    void startEntry() {
        started_ = true;
        shown_.reset();
        setMode(Mode::New);
        clear();
        (*this)["ccodigocaj"].set(registers_.front().ccodigocaj);
        registerChosen();
        (*this)["cestadoact"].set("N");
        focus("ccodigocaj");
    }

    // Only the amount is weighed: with 250.00 typed the user is asked, with 0 and a long
    // observation the entry goes without a question. shown_ was emptied when the entry began, so
    // nothing is loaded afterwards.
    void revert() {
        // A typed amount is not dropped by one stray key.
        if (!(*this)["nmontotran"].number().isZero() &&
            !session.user.confirm("¿Desea descartar el movimiento en proceso?", "Confirmación", Answer::No))
            return;
        clear();
        setMode(Mode::Browse);
        printable_ = true;
    }

    // Takes what the user can enter; date, user, state and entry number are left out, as the
    // fields show them read-only.
    CashMovement typed() const {
        return {.ccodigocaj = (*this)["ccodigocaj"].text(),
                .ctipomovim = (*this)["ctipomovim"].text(),
                .cnumdeposi = (*this)["cnumdeposi"].text(),
                .cdescripci = (*this)["cdescripci"].text(),
                .nmontotran = (*this)["nmontotran"].number(),
                .ccuentacon = (*this)["ccuentacon"].text()};
    }

    void save() {
        readBalance();
        // A database failure leaves here as a refusal, and other exceptions pass through
        // unchanged. Either way the lines below do not run: the form stays in Mode::New with the
        // typed values in place.
        const StoredMovement saved = [&] {
            try {
                return saveCashMovement(session, family_, typed(), PostingRight{objectName(), RightKind::Process});
            } catch (const DbError& error) {
                throw recordedRefusal(session, error, {"No fue posible aplicar la transacción", Icon::Stop});
            }
        }();
        // Comes before load(), whose change to the register field must not count as an entry.
        setMode(Mode::Browse);
        printable_ = true;
        // The cashier sees the movement's entry and the drawer as the movement has left it while its voucher and
        // the message are offered.
        load(saved.movement.cnumdeposi, saved.movement.ctipomovim);
        // load() has put the balance stored with the movement into the field; this puts the
        // drawer's current cash over it.
        readBalance();
        printVoucher(saved);
        session.user.inform("Transacción aplicada satisfactoriamente");
    }

    void load(const QString& voucher, const QString& type) {
        const std::optional<StoredMovement> found = findCashMovement(session, family_, voucher, type);
        // Refuses before anything is assigned, so the movement on screen and shown_ stay as they
        // were.
        refuseIf(!found, {"No existe la transacción seleccionada", Icon::Stop});
        shown_ = found;
        const CashMovement& movement = found->movement;
        // A stored type other than cashEntry is shown as cashToAccount, the only other option of
        // the group.
        setValues({{"ccodigocaj", movement.ccodigocaj},
                   {"ctipomovim", movement.ctipomovim == cashEntry ? cashEntry : cashToAccount},
                   {"cnumdeposi", movement.cnumdeposi},
                   {"dfechacrea", found->dfechacrea},
                   {"ccodusuaca", found->ccodusuaca},
                   {"cdescripci", movement.cdescripci},
                   {"cestadoact", found->cestadoact},
                   {"cnumasient", found->entry.cnumasient},
                   {"ctipasient", found->entry.ctipasient},
                   {"nmontotran", movement.nmontotran},
                   {"ccuentacon", movement.ccuentacon},
                   {"nsaldoefec", found->nsaldocaja}});
        // The answer is not used: the field keeps the stored nsaldocaja set just above.
        fun_abrirsaldocaja(session, localTill(family_, movement.ccodigocaj));
    }

    void search() {
        // The question is put only where the family allows closed movements to be found; elsewhere
        // the search goes straight to the open ones.
        const bool closed = family_.movementsFoundWhenClosed &&
                            session.user.ask({{"¿Desea buscar movimientos históricos?", Icon::Information, "CONTROL"},
                                              Answer::No}) == Answer::Yes;
        const std::optional<Row> picked = lookUp(workspace, cashMovementLookup(family_, closed));
        printable_ = true;
        started_ = true;
        // A cancelled search leaves the movement on screen as it was.
        if (picked)
            load(picked->text("cnumdeposi"), picked->text("ctipomovim"));
    }

    // The state is read from the screen, but the movement to void is identified by shown_. On a
    // cleared form the state is empty, so the first two refusals pass and the third one answers;
    // it also guards the use of shown_ below.
    void voidShown() {
        const Row shown = values();
        refuseIf(shown.text("cestadoact") == "A", {"La transacción ya está anulada", Icon::Stop});
        refuseIf(shown.text("cestadoact") == "D", {"El depósito ya fue aplicado en bancos", Icon::Information});
        refuseIf(shown.text("cnumdeposi").isEmpty() || !shown_,
                 {"Debe seleccionar el movimiento que desea anular", Icon::Stop, "Error"});
        if (!session.user.confirm("¿Realmente desea anular la transacción seleccionada?"))
            return;
        try {
            voidCashMovement(session, family_, shown_->movement.cnumdeposi, shown_->movement.ctipomovim,
                             PostingRight{objectName(), RightKind::Process});
        } catch (const DbError& error) {
            throw recordedRefusal(session, error, {"No fue posible anular la transacción", Icon::Stop});
        }
        (*this)["cestadoact"].set("A");
        // Both copies are marked: the screen's state refuses a second voiding, and shown_ is what
        // a later print hands to the voucher.
        shown_->cestadoact = "A";
        session.user.inform("Transacción anulada satisfactoriamente");
    }

    void print() {
        refuseIf(!shown_ || (*this)["cnumdeposi"].isEmpty(),
                 {"Seleccione un comprobante para imprimir.", Icon::Information, "CONTROL"});
        printVoucher(*shown_);
    }

    void printVoucher(const StoredMovement& movement) {
        printReportAsking(session, cashMovementVoucher(session, family_, movement));
    }

    const RegisterFamily& family_;
    std::vector<CashRegister> registers_;
    // The movement last loaded; empty until one is found and again from the start of a new entry.
    std::optional<StoredMovement> shown_;
    // Set by the first entry or search; it only shortens the tips of the first two buttons.
    bool started_ = false;
    // Set by a save, a revert or a search, and not cleared again.
    bool printable_ = false;
};

} // namespace

std::unique_ptr<Form> cashMovementsForm(Workspace& workspace, const RegisterFamily& family) {
    return std::make_unique<CashMovementsForm>(workspace, family);
}

} // namespace nivar
