/*
 * Applies deposits in transit to one bank account. Choosing a bank fills the accounts, choosing an
 * account fills the available deposits, and moving a deposit between the lists adds its document
 * lines to the grid or takes them out; the total is the sum of the grid. Processing takes the
 * deposits from the chosen list, checks them, asks, posts, reloads the screen and prints the
 * voucher.
 */
#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/grid.h"
#include "forms/list_mover.h"
#include "treasury/bank_application.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

const QString amountMask = "999,999,999,999.99";

/// `fafpaplide`, `fafpaplsod`, `fpfpaplide`: deposits in transit go to a bank account.
class BankApplicationForm : public Form {
public:
    // The lists and the grid come first because the handlers and the body use them; loadBanks
    // comes last because it writes to fields that setBody puts in place.
    BankApplicationForm(Workspace& workspace, const RegisterFamily& family)
        : Form(workspace, family.forms.application, family.applicationRules.caption), family_(family),
          lists_(new ListMover(*this, "Depósitos sin aplicar", "Depósitos que se aplicarán al banco")),
          grid_(new Grid(*this, "grdDisponibles",
                         {{.column = "nseleccion", .title = "Sel.", .width = 40, .check = true},
                          {"cnumdeposi", "# Depósito", 100},
                          {"cdocumento", "# Documento", 100},
                          {"cnombbanca", "Banco Emisor", 130},
                          {"cdetformpa", "Tipo Documento", 130},
                          {"nmontomovi", "Monto Documento", 130, amountMask},
                          {"cnumrecibo", "Referencia", 130}},
                         6)) {
        // Adding and removing change only the grid's rows; the total follows through onChange.
        lists_->onAdd = [this](const ListMover::Entry& entry) { addLines(entry.code); };
        lists_->onRemove = [this](const ListMover::Entry& entry) { removeLines(entry.code); };
        lists_->onChange = [this] { showTotal(); };
        setBody(Down{
            Fields{combos("cmbBanco", "Banco Destino")
                       .width(40)
                       .alwaysEditable()
                       .tip("Banco donde se depositarán los documentos seleccionados")
                       .onChange([this] { bankChosen(); }),
                   combos("cmbCuenta", "Cuenta Bancaria")
                       .width(40)
                       .alwaysEditable()
                       .tip("Cuenta donde se depositarán los documentos seleccionados")
                       .onChange([this] { loadDeposits(); })},
            lists_, grid_,
            Fields{
                numero("txtnmontoapli", "Monto del depósito", amountMask).readOnly(),
                Across{numero("txtnnumdocume", "Número de depósito", "9999999999")
                           .alwaysEditable()
                           .enabledIf([this] { return !(*this)["chkaplicarindivi"].yes(); })
                           .onLeave([this] { checkNumber(); }),
                       check_si_no("chkaplicarindivi", "Aplicar Depósitos Individuales")
                           .alwaysEditable()
                           .shownIf([this] { return family_.applicationRules.individually; })
                           .onChange([this] { (*this)["txtnnumdocume"].set(0); })},
                descripcion("edtObservaciones", "Observaciones del depósito").maxLength(500).lines(2).alwaysEditable()},
            Buttons{comando("Botonprocesa1", "&Procesar", [this] { process(); })
                        .icon("check2-circle")
                        .tip("Procesar la Información")
                        .primary(),
                    cancelar("&Salir").tip("Salir de la Aplicación")}});
        grid_->setRows(Table(lineColumns()));
        followTheScreen();
        loadBanks();
    }

private:
    /// The lists and the grid are made before the fields around them; the tab key goes as the screen reads.
    void followTheScreen() {
        // Each call orders one pair of widgets, so `previous` moves along and the chain runs
        // unbroken from the account, through the lists and the grid, to the deposit number.
        QWidget* previous = &(*this)["cmbCuenta"].editor();
        for (const char* name : {"lstDisponibles", "LstDerecho", "cmdAdicionaUno", "cmdAdicionaTodos", "cmdQuitaUno",
                                 "cmdQuitaTodos", "grdDisponibles"}) {
            QWidget* next = findChild<QWidget*>(name);
            setTabOrder(previous, next);
            previous = next;
        }
        setTabOrder(previous, &(*this)["txtnnumdocume"].editor());
    }

    // Wider than the grid's visible columns: niddeposit is not shown, yet removeLines needs it to
    // tell which deposit a line belongs to.
    static QStringList lineColumns() {
        return {"nseleccion", "cnumdeposi", "cnumrecibo", "cnombbanca", "cdetformpa", "cdocumento", "nmontomovi",
                "cdescripci", "ccodformpa", "ccuentacon", "ccodibanca", "cstatusdoc", "cidasociad", "niddeposit"};
    }

    void loadBanks() {
        // One row per account, so a bank with three accounts comes three times; distinct() leaves
        // it once among the choices.
        accounts_ = applicationAccounts(session, family_);
        (*this)["cmbBanco"].setChoices(choicesOf(accounts_.selected({"cnombbanca", "ccodibanca"}).distinct()));
        (*this)["cmbBanco"].set(accounts_.empty() ? Value("") : accounts_.front()["ccodibanca"]);
        // Runs again after each posting, so the number and the observations of one application do
        // not carry over to the next.
        setValues({{"txtnnumdocume", 0}, {"edtObservaciones", ""}, {"chkaplicarindivi", "N"}});
        bankChosen();
    }

    void bankChosen() {
        const QString bank = (*this)["cmbBanco"].text();
        Choices accounts;
        for (const Row& row : accounts_) {
            if (row.text("ccodibanca") == bank)
                accounts.push_back({row.text("cuenta"), row["cctabancar"]});
        }
        (*this)["cmbCuenta"].setChoices(accounts);
        (*this)["cmbCuenta"].set(proposedAccount(session, family_, accounts_, bank));
        loadDeposits();
    }

    // The bank is compared as well as the account number, so an equal number at another bank does
    // not match. Answers null when nothing matches, as with no accounts at all. The pointer leads
    // into accounts_ and is good only until loadBanks replaces that table.
    const Row* chosenAccount() const {
        const QString account = (*this)["cmbCuenta"].text();
        for (const Row& row : accounts_) {
            if (row.text("cctabancar") == account && row.text("ccodibanca") == (*this)["cmbBanco"].text())
                return &row;
        }
        return nullptr;
    }

    // The deposits offered depend on the account and its currency, so a change of either combo
    // empties the grid and starts the selection over. Without an account the list is empty.
    void loadDeposits() {
        ListMover::Entries entries;
        if (const Row* account = chosenAccount()) {
            for (const Row& deposit :
                 depositsInTransit(session, family_, account->text("cctabancar"), account->text("ccodmoneda")))
                entries.push_back({deposit.text("niddeposit").leftJustified(10), deposit.text("entry")});
        }
        lists_->setAvailable(entries);
        grid_->setRows(Table(lineColumns()));
        showTotal();
    }

    // The code is the deposit's identity padded to ten places: 4821 travels as "4821" and six
    // blanks, and is trimmed before it is read as a number.
    void addLines(const QString& code) {
        Table lines = grid_->rows();
        for (const Row& line : applicationLines(session, family_, code.trimmed().toLongLong()))
            lines.append(line);
        grid_->setRows(lines);
    }

    // Takes lines out by deposit, not by position: with three lines of deposit 12 and two of
    // deposit 15, removing 12 leaves the two of 15.
    void removeLines(const QString& code) {
        const qint64 identity = code.trimmed().toLongLong();
        grid_->setRows(grid_->rows().filtered([&](const Row& row) { return row.integer("niddeposit") != identity; }));
    }

    // Sums every line in the grid, whatever its "Sel." column holds.
    void showTotal() { (*this)["txtnmontoapli"].set(grid_->rows().sum("nmontomovi")); }

    void checkNumber() {
        if ((*this)["txtnnumdocume"].number() > 0)
            return;
        // The number stays as typed: processing refuses it until the bank's own number is given.
        session.user.tell({"Debe incluir un número de depósito mayor a cero", Icon::Warning});
    }

    void process() {
        const Row* account = chosenAccount();
        BankApplication application{.ccodibanca = (*this)["cmbBanco"].text(),
                                    .bankText = (*this)["cmbBanco"].caption(),
                                    .cctabancar = account ? account->text("cctabancar") : QString(),
                                    .accountText = (*this)["cmbCuenta"].caption(),
                                    .typedNumber = (*this)["txtnnumdocume"].number().toInteger(),
                                    .individual = (*this)["chkaplicarindivi"].yes(),
                                    .observations = (*this)["edtObservaciones"].text(),
                                    .right = PostingRight{objectName(), RightKind::Process}};
        // The chosen list decides what is posted; the grid's lines serve the total and the
        // voucher.
        for (const ListMover::Entry& entry : lists_->chosen())
            application.deposits.push_back(entry.code.trimmed().toLongLong());
        // Its only way to stop the posting is to throw, and it runs before the question, so the
        // user is not asked to confirm an application that it refuses.
        checkApplication(application);
        if (!session.user.confirm(family_.applicationRules.confirmation))
            return;
        const QString number = applyDeposits(session, family_, application);
        session.user.tell({"Depósitos aplicados satisfactoriamente", Icon::None});
        // Copied before loadBanks empties the grid, since the voucher prints these lines.
        // `application` likewise keeps the captions and the number that the reload resets on
        // screen.
        const Table lines = grid_->rows();
        loadBanks();
        param_impresion(session, applicationVoucher(family_, application, lines, number));
    }

    // Held by reference: the family must outlive the form.
    const RegisterFamily& family_;
    ListMover* lists_;
    Grid* grid_;
    Table accounts_;
};

} // namespace

std::unique_ptr<Form> bankApplicationForm(Workspace& workspace, const RegisterFamily& family) {
    return std::make_unique<BankApplicationForm>(workspace, family);
}

} // namespace nivar
