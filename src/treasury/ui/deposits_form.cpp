/*
 * Records deposits of a register's cash and cheques or of its card vouchers, and finds and prints
 * stored ones. The form is either browsing or adding, and that mode decides which fields, grid
 * ticks and bar commands are open. Register, currency, bank and deposit kind feed the lists of
 * accounts and documents, and the ticked grid rows make the total. save() gathers the screen into
 * a Deposit, has it checked and stored, and returns to browsing. The register's cash and fund are
 * kept from the last reading of the balances for the difference shown.
 */
#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/record_bar.h"
#include "treasury/deposits.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

const QString amountMask = "999,999,999.99";
/// Installations that deposit cash only as the amount typed.
NIVAR_QUIRK(typedCashOnly, "0013");
/// Installations that see how far the deposit is from the cash above the register's fund.
NIVAR_QUIRK(showsDifference, "0017");
/// A failed read of the form's lists: what was read, where the family says it, and the server's words.
Message readFailure(const RegisterFamily& family, const QString& what, Icon icon = Icon::Stop) {
    // With "las monedas" the first form reads "Se produjo una inconsistencia al consultar las
    // monedas." and then the error; the other gives the error alone under the title "Error".
    if (family.depositRules.namesReadFailures)
        return {"Se produjo una inconsistencia al consultar " + what + ".\n\n{error}", icon};
    return {"{error}", icon, "Error"};
}

/// Installations whose restaurant registers deposit no typed cash.
NIVAR_QUIRK(noTypedCash, "0180");

/// `fafpdepodo`, `fafpdepsod`, `fpfpdepodo`: a register's cash and cheques, or its card vouchers, go into a deposit
/// in transit.
class DepositsForm : public Form {
public:
    DepositsForm(Workspace& workspace, const RegisterFamily& family)
        : Form(workspace, family.forms.deposits, "Depósito de Documentos"), family_(family),
          modes_(depositModes(session)), registers_(cashRegisters(session, family, Cashiers::OwnOrExtra)),
          currencies_(
              explaining(readFailure(family, "las monedas"), [this] { return depositCurrencies(session, modes_); })),
          grid_(
              new Grid(*this, "grdDocumentos",
                       {{.column = "seleccion", .title = "Sel.", .width = 40, .editable = true, .check = true},
                        {"cdocumento", "No. Documento", 110},
                        {"cdetformpa", "Tipo de Pago", 140},
                        {"nmontoreci", family.depositRules.atAppliedAmount ? "Monto Aplic." : "Monto", 110, amountMask},
                        {"cnombbanca", "Institución Emisora", 150},
                        {"cnumdocume", "No. Factura", 130},
                        {"cnombtarje", "Tipo de Tarjeta", 130}},
                       6)) {
        // Any answer but "N" shows the balances. The flag only hides the two fields: the balances
        // are still read, since the cash limit and the difference need them.
        try {
            showsBalances_ = session.db
                                 .value("select cversaldos from geadminusu where ccodigousu = :usuario",
                                        {{"usuario", session.vpbc_codusuario}})
                                 .text() != "N";
        } catch (const DbError& error) {
            throw Refusal(QString::fromStdString(error.what()), Icon::Stop, "Inconsistencia SQL");
        }
        setMode(Mode::Browse);
        // Ticking a row changes what is deposited, so the total follows each edit of the grid.
        grid_->onEdit = [this](qsizetype, const QString&) { showTotal(); };
        setBody(Down{Across{Group("Depósito", header()), Group("Saldos de la caja", balances())},
                     etiqueta("Documentos por depositar"), grid_, footer()},
                bar());
        // Ticks can be changed only while adding; the lines of a stored deposit stay fixed.
        onRefresh([this] { grid_->setEditable(adding()); });
        clear(false);
    }

private:
    bool adding() const { return mode() == Mode::New; }
    bool cashAndChequesChosen() const { return (*this)["ctipodepos"].text() == cashAndCheques; }
    // False only when the family has restaurant variants and the installation also has the quirk;
    // either one alone leaves cash typing open.
    bool typesCash() const { return !(family_.restaurantVariants && session.fnc_eselcliente(noTypedCash)); }

    Item header() {
        return Fields{
            combos("ccodigocaj", "Caja de Facturación", choicesOf(registerChoices(registers_)))
                .width(30)
                .onChange([this] { registerChosen(); })
                .onLeave([this] { registerChosen(); }),
            combos("ccodmoneda", "Moneda", choicesOf(currencies_))
                .enabledIf([this] { return adding() && modes_.databaseOffers && modes_.foreignCurrency; })
                .onChange([this] { loadAccounts(); })
                .onLeave([this] { currencyConfirmed(); }),
            combos("ccodibanca", "Institución Bancaria")
                .width(30)
                .enabledIf([this] { return adding() && cashAndChequesChosen(); })
                .onChange([this] { loadAccounts(); })
                .onLeave([this] { loadAccounts(); }),
            combos("cctabancar", "Número de Cuenta Bancaria").width(30).enabledIf([this] {
                // Bank and account belong to cash and cheques only; save() sends both empty for
                // card vouchers.
                return adding() && cashAndChequesChosen();
            }),
            campo("cnumdeposi", "No. de Comprobante").digits(10).width(12),
            optgroup("ctipodepos", "Tipo de depósito",
                     {{"Tarjetas de Débito y Crédito", cardVouchers}, {"Efectivo y Cheques", cashAndCheques}})
                .initially(cashAndCheques)
                .shownIf([this] { return family_.depositRules.kindChosen; })
                .onChange([this] { typeChanged(); }),
            descripcion("cobservaci", "Observaciones").maxLength(500).lines(1),
            combos("cestadoact", "Estado", {{"NORMAL", "N"}, {"ANULADO", "A"}, {"DEPOSITADO EN BANCOS", "B"}})
                .readOnly(),
        };
    }

    Item balances() {
        const auto shown = [this] { return showsBalances_; };
        return Down{Fields{numero("nsaldoefec", "Saldo Efectivo", amountMask).unbound().readOnly().shownIf(shown),
                           numero("nsaldodocu", "Documentos", amountMask).unbound().readOnly().shownIf(shown)},
                    Buttons{comando("cmdSaldos", "...", [this] { readBalances(); })
                                .icon("arrow-repeat")
                                .tip("Actualizar los saldos de la caja")
                                .skipsValidation()},
                    stretch()};
    }

    Item footer() {
        // Hidden where the family offers its documents already ticked.
        return Across{check_si_no("chkTodos", "Marcar/Desmarcar todos")
                          .unbound()
                          .shownIf([this] { return !family_.depositRules.offeredTicked; })
                          .onChange([this] { markAll(); }),
                      stretch(),
                      Fields{numero("nmontoefec", "Efectivo que desea depositar", amountMask)
                                 .unbound()
                                 .enabledIf([this] { return adding() && cashAndChequesChosen() && typesCash(); })
                                 .onLeave([this] { cashTyped(); }),
                             numero("nmontotot", "Monto total del depósito", amountMask).unbound().readOnly().large(14),
                             numero("ndiferenc", "Diferencia", amountMask).unbound().readOnly().shownIf([this] {
                                 return session.fnc_eselcliente(showsDifference);
                             })}};
    }

    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        // One button serves both modes: it offers Nuevo while browsing and Guardar while adding,
        // which is why it is given the keys of both.
        bar->addButton("cmdNuevo", {Qt::Key_Insert, Qt::Key_F2}, [this] {
            if (!adding())
                return BarCommand{"&Nuevo", "plus-circle", "Nuevo", Qt::Key_Insert, [this] { startEntry(); }};
            return BarCommand{"&Guardar", "check2-circle", "Guardar", Qt::Key_F2, [this] { save(); }};
        });
        // Revertir and Salir both name Escape, and they are enabled in opposite modes so that only
        // one of them applies at a time.
        bar->addButton("cmdRevertir", {Qt::Key_Escape}, [this] {
            return BarCommand{"&Revertir",    "arrow-counterclockwise", "Revertir",
                              Qt::Key_Escape, [this] { revert(); },     adding()};
        });
        bar->addSeparator();
        bar->addButton("cmdBuscar", {Qt::Key_F3}, [this] {
            return BarCommand{"&Buscar", "search", "Buscar", Qt::Key_F3, [this] { search(); }, !adding()};
        });
        bar->addButton("cmdImprimir", {Qt::CTRL | Qt::Key_P}, [this] {
            return BarCommand{"&Imprimir", "printer", "Imprimir", Qt::CTRL | Qt::Key_P, [this] { print(); }, !adding()};
        });
        bar->addButton("cmdBorrarEfe", {Qt::Key_F8}, [this] {
            return BarCommand{"Borrar &Efectivo",       "cash-stack", "Borrar Efectivo", Qt::Key_F8,
                              [this] { removeCash(); }, adding()};
        });
        bar->addModeBadge();
        bar->addButton("cmdSalir", {}, [this] {
            return BarCommand{"Salir",        "box-arrow-right",    "Salir de la Aplicación",
                              Qt::Key_Escape, [this] { reject(); }, !adding()};
        });
        return bar;
    }

    QString text(const QString& name) const { return (*this)[name].text(); }

    // Does nothing while browsing, so the lines of a deposit on display are not replaced by the
    // register's pending documents.
    void registerChosen() {
        if (!adding())
            return;
        loadDocuments();
    }

    // Uses afterSave() to read the balances in the chosen currency and, unless the family keeps a
    // saved deposit shown, to reload the documents and clear the amounts and remarks.
    void currencyConfirmed() {
        loadAccounts();
        afterSave();
        loadBanks();
    }

    void typeChanged() {
        if (!adding())
            return;
        // The bank is set before loadAccounts(), which reads it from the field. Card vouchers take
        // no bank and no typed cash, so both are cleared; returning to cash and cheques proposes
        // the first bank of the last list loaded.
        if (cashAndChequesChosen()) {
            (*this)["ccodibanca"].set(banks_.empty() ? Value("") : banks_.front()["ccodibanca"]);
        } else {
            (*this)["ccodibanca"].set("");
            (*this)["nmontoefec"].set(0);
        }
        loadAccounts();
        loadDocuments();
    }

    void loadBanks() {
        // The list is kept in banks_ so that typeChanged() can propose its first entry; here the
        // field itself is left empty.
        banks_ = explaining(readFailure(family_, "los bancos"), [this] {
            return depositBanks(session, modes_, text("ccodigocaj"), text("ctipodepos"), text("ccodmoneda"));
        });
        (*this)["ccodibanca"].setChoices(choicesOf(banks_));
        (*this)["ccodibanca"].set("");
    }

    // Offers the accounts for the bank and currency now in the fields and selects the first, or
    // none if the list is empty. A caller that wants a particular account must set it afterwards.
    void loadAccounts() {
        Choices accounts;
        const QStringList offered = explaining(readFailure(family_, "las cuentas bancarias"), [this] {
            return depositAccounts(session, family_, text("ccodibanca"), text("ccodmoneda"));
        });
        for (const QString& account : offered)
            accounts.push_back({account, account});
        (*this)["cctabancar"].setChoices(accounts);
        (*this)["cctabancar"].set(accounts.empty() ? Value("") : accounts.front().value);
    }

    // Replaces all the rows, so ticks and cash lines entered so far are lost, and the total is
    // recomputed from the new rows.
    void loadDocuments() {
        grid_->setRows(
            offeredDocuments(session, family_, modes_, text("ccodigocaj"), text("ctipodepos"), text("ccodmoneda")));
        showTotal();
    }

    // Shows the register's balances in the chosen currency and keeps the cash and the fund for
    // showTotal(). With no register chosen it uses a default period and opens nothing. It does not
    // recompute the difference, so a caller that needs it current must call showTotal()
    // afterwards.
    RegisterPeriod readBalances() {
        const QString code = text("ccodigocaj");
        const RegisterPeriod period =
            code.isEmpty() ? RegisterPeriod() : fun_abrirsaldocaja(session, {code, text("ccodmoneda"), &family_});
        (*this)["nsaldoefec"].set(period.balances.cash);
        (*this)["nsaldodocu"].set(period.balances.documents);
        cash_ = period.balances.cash;
        fund_ = period.fund;
        return period;
    }

    // The difference is the total less the cash above the fund. With cash 1,000, fund 200 and a
    // total of 750 it is 750 - 800 = -50. A zero total shows zero, so an empty deposit does not
    // appear as a shortfall of the whole cash.
    void showTotal() {
        const Decimal total = depositTotal(grid_->rows());
        (*this)["nmontotot"].set(total);
        (*this)["ndiferenc"].set(total.isZero() ? Decimal() : total - (cash_ - fund_));
    }

    // Works on a copy of the rows and puts it back once, giving every row the state of the box,
    // then recomputes the total.
    void markAll() {
        Table rows = grid_->rows();
        for (qsizetype row = 0; row < rows.size(); ++row)
            rows.set(row, "seleccion", (*this)["chkTodos"].yes());
        grid_->setRows(rows);
        showTotal();
    }

    void cashTyped() {
        Decimal amount = (*this)["nmontoefec"].number();
        // Zero leaves the grid as it is; cash lines already there are taken out with removeCash().
        if (amount.isZero())
            return;
        if (amount < 0) {
            (*this)["nmontoefec"].set(0);
            session.user.notice("El monto debe ser mayor a cero");
            return;
        }
        // The rows are a copy, and the grid changes only at the end. Where cash is deposited only
        // as typed, the cash lines already in the rows are dropped before the new amount goes in.
        Table rows = grid_->rows();
        if (session.fnc_eselcliente(typedCashOnly))
            rows = withoutCash(rows);
        // The balance is read again because it may have moved since the form last showed it. An
        // amount above it is cut down, not refused: 500 typed against a cash balance of 300
        // becomes 300.
        const Decimal cash = readBalances().balances.cash;
        if (amount > cash) {
            session.user.tell("El monto a depositar excede el saldo en efectivo");
            amount = cash;
            (*this)["nmontoefec"].set(amount);
        }
        includeCash(session, family_, rows, amount);
        grid_->setRows(rows);
        showTotal();
    }

    void removeCash() {
        grid_->setRows(withoutCash(grid_->rows()));
        showTotal();
        focus(*grid_);
    }

    // A fresh form takes the first register and the normal state; otherwise both are left blank.
    // It relies on currencies_ holding at least one row. The fields are set first because the
    // loads below read register, kind and currency from them.
    void clear(bool fresh) {
        setValues({{"cnumdeposi", ""},
                   {"cobservaci", ""},
                   {"nmontoefec", 0},
                   {"nmontotot", 0},
                   {"ndiferenc", 0},
                   {"chkTodos", "N"},
                   {"ctipodepos", cashAndCheques},
                   {"ccodmoneda", currencies_.front()["ccodmoneda"]},
                   {"ccodigocaj", fresh && !registers_.empty() ? registers_.front().ccodigocaj : QString()},
                   {"cestadoact", fresh ? "N" : ""}});
        // Banks come before accounts because loading them clears the chosen bank, on which the
        // accounts depend.
        loadBanks();
        loadAccounts();
        loadDocuments();
        readBalances();
    }

    // The mode changes first because the fields and the grid are opened according to it.
    void startEntry() {
        setMode(Mode::New);
        clear(true);
        // Dropped before a new one is asked for, so an entry never carries the number of the one
        // before it.
        transferNumber_.reset();
        try {
            if (family_.depositRules.proposesTransferNumber)
                transferNumber_ = cashTransferNumber(session);
        } catch (const DbError&) {
            // The entry goes on without a proposed number, and the voucher number stays blank for
            // the user to type.
            session.user.tell({"Se produjo una inconsistencia al seleccionar el consecutivo del depósito", Icon::Stop,
                               "Mensaje del Sistema"});
        }
        if (transferNumber_)
            (*this)["cnumdeposi"].set(voucherNumber(QString::number(*transferNumber_)));
        focusFirstField();
    }

    void revert() {
        setMode(Mode::Browse);
        clear(false);
    }

    // Balances are read in every case; the rest runs only for families that do not keep the
    // deposit shown. save() calls this only for families that do, so from there it just reads the
    // balances, and the clearing below is reached from currencyConfirmed().
    void afterSave() {
        readBalances();
        if (family_.depositRules.staysShownWhenSaved)
            return;
        loadDocuments();
        setValues({{"nmontotot", 0}, {"nmontoefec", 0}, {"cobservaci", ""}});
    }

    void save() {
        // Looks up the register's name for the deposit; a code that is not in the list gives an
        // empty name.
        const auto chosen = std::ranges::find(registers_, text("ccodigocaj"), &CashRegister::ccodigocaj);
        // A snapshot of the screen, grid rows included, so the check and the saving work on the
        // same data whatever the fields show later.
        const Deposit deposit{.ccodigocaj = text("ccodigocaj"),
                              .cnombrecaj = chosen == registers_.end() ? QString() : chosen->cnombrecaj,
                              .cnumdeposi = text("cnumdeposi"),
                              .ccodmoneda = text("ccodmoneda"),
                              .ctipodepos = text("ctipodepos"),
                              .ccodibanca = cashAndChequesChosen() ? text("ccodibanca") : QString(),
                              .cctabancar = cashAndChequesChosen() ? text("cctabancar") : QString(),
                              .cobservaci = text("cobservaci"),
                              .documents = grid_->rows(),
                              .cashTransferNumber = transferNumber_,
                              .right = PostingRight{objectName(), RightKind::Process}};
        readBalances();
        checkDeposit(session, family_, deposit);
        // Only installations with foreign currency are asked, and answering no leaves the entry
        // open and unchanged.
        if (modes_.foreignCurrency && !session.user.confirm("¿Desea realizar el proceso?"))
            return;
        qint64 saved = 0;
        try {
            // A refusal or a database error leaves here before the mode changes, so what the user
            // entered stays on screen in adding mode.
            saved = saveDeposit(session, family_, modes_, deposit);
        } catch (const DbError& error) {
            throw recordedRefusal(session, error, {QString::fromStdString(error.what()), Icon::Stop});
        }
        if (modes_.foreignCurrency)
            session.user.inform("Proceso ejecutado satisfactoriamente");
        setMode(Mode::Browse);
        // These families keep the entered rows on screen and see the voucher number as
        // voucherNumber() writes it; the others have the stored deposit read back below.
        if (family_.depositRules.staysShownWhenSaved) {
            afterSave();
            (*this)["cnumdeposi"].set(voucherNumber(deposit.cnumdeposi));
            return;
        }
        // The deposit as it was stored, as finding it shows it, under the register's balances as they now are.
        readBalances();
        showDeposit(saved);
    }

    void search() {
        (*this)["chkTodos"].set("N");
        // Leaving the lookup without a choice keeps the deposit now on screen.
        if (const std::optional<Row> picked = lookUp(workspace, depositLookup(family_)))
            showDeposit(picked->integer("niddeposit"));
    }

    void showDeposit(qint64 niddeposit) {
        const std::optional<StoredDeposit> found = explaining(readFailure(family_, "el depósito", Icon::Warning), [&] {
            return findDeposit(session, family_, niddeposit);
        });
        // The deposit is read afresh by its id, so one that is no longer found is refused before
        // any field changes.
        refuseIf(!found, {"No existe el depósito seleccionado", Icon::Warning});
        const Row& header = found->header;
        // Any stored kind other than card vouchers is shown as cash and cheques, which keeps the
        // field on one of its two choices.
        setValues({{"ccodigocaj", header.text("ccodigocaj")},
                   {"cnumdeposi", header.text("cnumdeposi")},
                   {"ctipodepos", header.text("ctipodepos") == cardVouchers ? cardVouchers : cashAndCheques},
                   {"ccodmoneda", header.text("ccodmoneda")},
                   {"ccodibanca", header.text("ccodibanca")},
                   {"cobservaci", header.text("cobservaci")},
                   {"cestadoact", header.text("cestadoact")}});
        // Needs the bank and currency set above, and it selects the first account, so the stored
        // account has to be set after it.
        loadAccounts();
        (*this)["cctabancar"].set(header.text("cctabancar"));
        grid_->setRows(found->lines);
        showTotal();
    }

    void print() {
        // The voucher is found by the register and number on screen, not by the deposit's id, so
        // blank fields find their way into the query as they are.
        const Report voucher = depositVoucher(session, family_, text("ccodigocaj"), text("cnumdeposi"));
        refuseIf(voucher.rows.empty(), {"No existen datos para imprimir", Icon::Warning});
        param_impresion(session, voucher);
    }

    const RegisterFamily& family_;
    // Must stay declared before currencies_, whose initializer reads it: members are initialized
    // in the order they are declared.
    DepositModes modes_;
    std::vector<CashRegister> registers_;
    Table currencies_;
    // The banks last offered by loadBanks(), read again by typeChanged().
    Table banks_;
    Grid* grid_;
    bool showsBalances_ = true;
    // Cash and fund as readBalances() last found them, used by showTotal() for the difference.
    Decimal cash_;
    Decimal fund_;
    // Empty when the family proposes no number or when reading it failed; save() passes it on
    // beside the voucher number typed or shown.
    std::optional<qint64> transferNumber_;
};

} // namespace

std::unique_ptr<Form> depositsForm(Workspace& workspace, const RegisterFamily& family) {
    return std::make_unique<DepositsForm>(workspace, family);
}

} // namespace nivar
