/*
 * Posts the ticked cash movements to a bank account in one step. Loading fills the grid, and each
 * edit of a row works out the total again; processing gathers the fields and the grid's rows into
 * one deposit, checks it, asks, and posts it under a right limited to administrators. A failed
 * posting is told and then ends in a general refusal, with the rows left as they were; a
 * successful one reloads the list.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/grid.h"
#include "treasury/bank_deposit.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

const QString amountMask = "999,999,999.99";

/// `fafpdeposi`: open cash movements deposited straight into a bank account. No bar opens it and it keeps no rights
/// of its own: it is an administrator's.
class BankDepositForm : public Form {
public:
    // banks_ is read in the initialiser list because the body takes its choices from it.
    BankDepositForm(Workspace& workspace, const RegisterFamily& family)
        : Form(workspace, "fafpdeposi", "Depósitos en bancos"), family_(family), banks_(depositBanksByName(session)),
          grid_(new Grid(*this, "grddepositos",
                         {{"ccodigocaj", "ID Caja", 70},
                          {"cnumdeposi", "Comprobante", 110},
                          {"dfechacrea", "Fecha", 100},
                          {"nmontotran", "Monto", 120, amountMask},
                          {"ccodusuaca", "Creado por:", 120},
                          {.column = "seleccion", .title = "Sel.", .width = 40, .editable = true, .check = true}},
                         8)) {
        // The edited row and column do not matter: the total is worked out from all the rows
        // again.
        grid_->onEdit = [this](qsizetype, const QString&) { showTotal(); };
        setBody(Down{Fields{combos("ccodibanca", "Institución Bancaria", choicesOf(banks_)).width(34).onChange([this] {
                                loadAccounts();
                            }),
                            combos("cctabancar", "No. Cuenta Bancaria").width(34)},
                     grid_,
                     Fields{numero("nnumdocume", "No. de depósito", "9999999999"),
                            descripcion("obsercvaciones", "Observaciones").lines(1).maxLength(250),
                            numero("total", "Total", amountMask).readOnly()},
                     Buttons{comando("cmdCargar", "Cargar Depósitos", [this] { load(); })
                                 .icon("arrow-clockwise")
                                 .tip("Refresca los datos de los depósitos"),
                             comando("cmdProcesar", "&Procesar", [this] { process(); })
                                 .icon("check2-circle")
                                 .tip("Procesar la Información")
                                 .primary(),
                             cancelar("&Salir").tip("Salir de la Aplicación")}});
        if (!banks_.empty())
            (*this)["ccodibanca"].set(banks_.front()["ccodibanca"]);
        loadAccounts();
        load();
    }

private:
    // The account is its own caption and value. The first one is proposed, or an empty value where
    // the bank has none, so an account of the bank chosen before does not stay selected.
    void loadAccounts() {
        Choices accounts;
        for (const QString& account : bankAccounts(session, (*this)["ccodibanca"].text()))
            accounts.push_back({account, account});
        (*this)["cctabancar"].setChoices(accounts);
        (*this)["cctabancar"].set(accounts.empty() ? Value("") : accounts.front().value);
    }

    void load() { grid_->setRows(movementsForTheBank(session, family_)); }

    void showTotal() { (*this)["total"].set(bankDepositTotal(grid_->rows())); }

    void process() {
        // Brings the total up to date before the question, so the user confirms the amount of the
        // rows about to be posted.
        showTotal();
        // Carries every row of the grid, ticked or not; the `seleccion` column travels with them
        // to tell which ones count.
        const BankDeposit deposit{.ccodibanca = (*this)["ccodibanca"].text(),
                                  .cnombbanca = (*this)["ccodibanca"].caption(),
                                  .cctabancar = (*this)["cctabancar"].text(),
                                  .number = (*this)["nnumdocume"].number().toInteger(),
                                  .observations = (*this)["obsercvaciones"].text(),
                                  .movements = grid_->rows(),
                                  .right = PostingRight{"fafpdeposi", RightKind::Process, administratorsOnly}};
        checkBankDeposit(deposit);
        if (!session.user.confirm(
                "¿Realmente desea realizar el depósito en bancos de las transacciones seleccionadas?"))
            return;
        // The user gets two messages: first the particular reason, then the general refusal thrown
        // from the handler. That throw also skips the reload below, so the ticks survive for
        // another try.
        try {
            depositInBank(session, family_, deposit);
        } catch (const Refusal& refusal) {
            session.user.tell(refusal.message);
            throw Refusal(Message("No se aplicó el depósito", Icon::Information));
        } catch (const DbError& error) {
            session.user.tell({toldFailure(session, error), Icon::Information});
            throw Refusal(Message("No se aplicó el depósito", Icon::Information));
        }
        session.user.inform("Depósito aplicado satisfactoriamente");
        // Reads the movements again after the posting; the total then follows the fresh rows.
        load();
        showTotal();
    }

    // Held by reference: the family must outlive the form.
    const RegisterFamily& family_;
    Table banks_;
    Grid* grid_;
};

} // namespace

std::unique_ptr<Form> bankDepositForm(Workspace& workspace, const RegisterFamily& family) {
    return std::make_unique<BankDepositForm>(workspace, family);
}

} // namespace nivar
