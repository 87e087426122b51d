#pragma once

#include "payments/payment_request.h"
#include "sales/entry/customer_selection.h"
#include "sales/entry/entry_setup.h"
#include "sales/entry/line_checks.h"
#include "sales/entry/reopened_invoice.h"
#include "sales/posting/post_invoice.h"

namespace nivar {

/// The authorisations that the invoicing form asks of a supervisor.
enum class Authorisation {
    /// `FaFpClaves`: to change a line.
    ChangeLine,
    /// `FaFpClaves`: to delete one.
    DeleteLine,
    /// `fafplogper`: to save or drop an invoice, or to delete a line where that is how it is asked.
    Permission,
    /// `fafpususup`: a discount above its category's limit, by the register's supervisor.
    Discount,
};

/// Which print of a saved invoice is asked.
struct PrintRun {
    /// A saved invoice printed again, from the reprint button; otherwise the prints after a new invoice's save.
    bool reprint = false;
};

/// What the invoicing form reaches outside its rules: the save, the payment dialog, the supervisors, the printing.
struct EntryServices {
    /// `salvar`.
    std::function<PostedInvoice(const InvoiceDraft&)> save;
    /// `fafppagos`.
    std::function<PaymentResult(const PaymentRequest&)> pay;
    /// True when the supervisor authorised; `supervisor` is the register's, for a discount.
    std::function<bool(Authorisation, const QString& supervisor)> authorise;
    /// The prints of a saved invoice, with the questions, copies and printer choice of the installation; none where
    /// printing is not wired.
    std::function<void(const PostedInvoice&, const PrintRun&)> print;
    /// `factucorreo`: the mail of a saved invoice.
    std::function<void(const PostedInvoice&)> mail;
    /// `alquileres`: the terms on which the customer rents a product (name, rental state); nothing refuses it.
    std::function<std::optional<RentalLine>(const QString& product, const QString& name, const QString& state,
                                            const QString& customer)>
        rent;
    /// `met_boleta`: the service ticket that the customer's invoice settles; nothing when the cashier chose none.
    std::function<std::optional<QString>(const QString& customer)> chooseTicket;
    /// `fafplabord`: shows the laboratory order that the invoice has just accepted.
    std::function<void(const QString& ccodiorden)> showLaboratoryOrder;
};

/// The invoicing form without its window: the invoice under entry (`mantenimiento`) and its line under entry
/// (`mantenimiento_item`), and every operation of the cashier on them. Operations refuse by throwing; a refusal
/// names the field to go back to. After an operation `focusRequest()` names the control to go to, if any.
class InvoiceEntry {
public:
    InvoiceEntry(Session& session, EntryStart start, EntryServices services);

    const SalesRegister& till() const { return start_.till; }
    const EntryLists& lists() const { return start_.lists; }
    /// The register's balances in the invoice's currency.
    const RegisterPeriod& period() const { return start_.period; }

    /// `mantenimiento` is 1.
    bool entering() const { return entering_; }
    LineState lineState() const { return lineState_; }
    const InvoiceDraft& draft() const { return draft_; }
    /// The header fields that need no rule of their own: name, price list, seller, notes, references.
    InvoiceHeader& header() { return draft_.header; }
    InvoiceTotals totals() const { return draft_.calcular_totales(); }
    LineEntry& line() { return line_; }
    const LineEntry& line() const { return line_; }
    SaleTerms terms() const;
    /// The stored line under change.
    std::optional<std::size_t> changing() const { return changing_; }
    /// What the customer's validation found besides the customer.
    const CustomerSelection& customerDetails() const { return customerDetails_; }
    /// The last invoice saved.
    const std::optional<PostedInvoice>& posted() const { return posted_; }
    /// The rows added to this invoice, deleted ones included.
    int rowsAdded() const { return rowsAdded_; }

    /// The control that should have the focus now; empty to leave it where it is. Reading it clears it.
    QString takeFocusRequest();

    // The invoice.
    /// `cmdNuevo`: starts an invoice when idle; saves it, prints it and starts the next one when entering.
    void pressNewOrSave();
    /// `agregar_nuevo`: prepares a new invoice; false after a message.
    bool agregar_nuevo();
    /// `limpiar_datos`: clears the header, the line-entry fields, the totals, the lines and the payments.
    void limpiar_datos();
    /// `validar`: the checks before the save.
    void validar();
    /// `revertir`: drops the invoice under entry.
    bool revertir();
    /// `cmdBuscar` and `cargar_factura`: shows a saved invoice of the register, while idle, for reprinting.
    void showSaved(qint64 nconsdocum);
    /// The saved invoice shown; nothing while none is.
    const std::optional<ReopenedInvoice>& saved() const { return saved_; }
    /// `cmdImprimir`: prints the saved invoice shown again, and mails it again where each invoice is mailed.
    void reprint();
    /// Whether the form may close: only while idle.
    bool mayClose() const { return !entering_; }
    /// Frees the register, for another workstation to take, once the window is closed.
    void signOff() { start_.claim.reset(); }

    /// The validation of the order field: loads the pending order into the invoice, or clears the invoice when the
    /// field is emptied after an order was loaded. An order refused, or whose customer is refused, leaves the invoice
    /// cleared, so that it cannot be saved.
    void enterOrder(const QString& typed);

    // The header.
    /// `txtempleado` (installation 1543): the associate with that employee number becomes the customer. Answers the
    /// employee's name; an empty number empties the customer.
    QString enterEmployee(const QString& number);
    /// `ccodiorden` (installation 0446): the customer's laboratory order that the invoice settles, which is then shown;
    /// a wrong one is told and left out.
    void enterLaboratoryOrder(const QString& typed);
    /// Whether a laboratory order can be chosen: not without a customer, which is told.
    bool mayTakeLaboratoryOrder();
    /// The validation of the customer field.
    void enterCustomer(const QString& typed);
    /// The customer's name as typed.
    void setCustomerName(const QString& name);
    /// On arriving at the name: a sale to no one in particular is named as a cash sale.
    void nameCashSale();
    /// The invoice's currency: the lines are priced again in it, and the register's balances read again for it.
    void setCurrency(const QString& code);
    /// The price list, and the seller: the lines are priced again by them. A line that cannot be priced leaves all as
    /// they were, the list or the seller too.
    void setPriceList(const QString& code);
    void setSeller(const QString& code);
    /// Reads the price lists again (installation 0381, whose users have lists of their own).
    void reloadPriceLists();
    /// Whether the cashier may change the price list now.
    bool priceListEditable() const;
    void setPreferredWarehouse(const QString& code);
    /// The notes, without the characters that the printed forms cannot take.
    void setNotes(const QString& text);
    /// `chkaplicadesc`.
    void setApplyDiscount(bool apply) { applyDiscount_ = apply; }
    bool applyDiscount() const { return applyDiscount_; }
    /// `Check_si_no1`.
    void setCardReader(bool on) { cardReader_ = on; }
    /// `chkesco`.
    void setCreditCustomer(bool on) { creditCustomer_ = on; }
    bool cardReader() const { return cardReader_; }

    // The lines.
    /// `cmdNuevoItem`: a new line, or the line under entry stored.
    void pressNewLine();
    /// `cmdModificaItem`: changes the stored line, or reverts the line under entry.
    void pressChangeLine(std::optional<std::size_t> current);
    /// `cmdBorraItem`.
    void pressDeleteLine(std::size_t current);
    /// `mostrar_detalle`: shows a stored line in the entry fields.
    void showLine(std::size_t index);
    /// The validations of the entry fields.
    void enterCode(const QString& reading);
    void enterQuantity(Decimal quantity);
    void enterWarehouse(const QString& code);
    void enterLot(const QString& lot);
    void enterPrice(Decimal price);
    void enterDiscountPercent(Decimal percent);
    void enterDiscountAmount(Decimal amount);
    void setUse(const QString& code);
    /// `cmdCantidad` (F7): the quantity from the scale, then the quantity's own validation.
    void pressScale();
    void setOperation(const QString& code) { line_.ccodoperac = code; }

    // The payments.
    /// `cmdPagar`.
    void pressPay();
    /// What the available credit shows after the lines, at the installation that shows it: the amount left, where
    /// there was any, and whether it is shown in red.
    struct RemainingCredit {
        std::optional<Decimal> amount;
        bool red = false;
    };
    std::optional<RemainingCredit> remainingCredit() const;
    /// A quantity typed in the lines grid (installation 0033): the line is checked and stored in its place, or left
    /// as it was.
    void typeGridQuantity(std::size_t index, Decimal quantity);
    /// F8: a credit sale at once, then the save.
    void creditSale();
    /// Whether `cmdPagar` is enabled.
    bool mayPay() const;

private:
    void startInvoice();
    /// The legend of installation 0170, as the invoicing parameters have it.
    void takeLegend();
    /// The customer's name that a new invoice starts with.
    QString startingName() const;
    void saveInvoice();
    /// The prints of a saved invoice, then its mail where the register mails invoices.
    void printAndMail(const PostedInvoice& posted, const PrintRun& run);
    void clearLineFields();
    /// Under automatic storing: tries to store the line, then clears the fields for the next one.
    void storeAutomatically(const QString& stayIn, bool justLoaded);
    /// `validar_item` and `salvar_item`; the reload is left out for a product loaded by the same operation. Of the line
    /// that the next scan fills, a refusal of its code or quantity is a refusal of a line.
    void checkAndStore(bool justLoaded = false, bool nextScan = false);
    void salvar_item(std::optional<std::size_t> repeated);
    void startNewLine();
    void requireSupervisor(Authorisation kind, const QString& refusal);
    /// Holds the line's percentage to its category's limit, past which this register's supervisor must allow it.
    /// A refusal leaves the line as it was.
    void checkDiscountLimit(Decimal percent);
    bool supervisorsInUse();
    PaymentRequest paymentRequest() const;
    /// Prices the lines again; on a refusal the lines, and whatever `undo` restores, are as they were.
    void reprice(const QString& fromCurrency, const std::function<void()>& undo, bool focusLines = true);
    /// The price list that the customer decides (installation 0209).
    void applyCustomerPriceList(const QString& customer, const QString& payment);
    void load(const LoadOptions& options);
    LinesSoFar linesSoFar() const;

    Session& session_;
    EntryStart start_;
    EntryServices services_;
    ProductLoader loader_;
    InvoiceDraft draft_;
    LineEntry line_;
    /// The line fields as a new line opened them, before anything was typed.
    LineEntry freshLine_;
    /// The line fields as the line's last store refused them, until the line is stored, closed or typed into.
    std::optional<LineEntry> refusedLine_;
    /// Before the invoice's save: an empty line under entry, or one whose store was refused and that nothing has been
    /// typed into since, is closed, so that the sale of the lines kept is saved; any other line under edit refuses the
    /// save aloud. The line that the next scan fills, at a register that stores each scan, stays open.
    void closeLineForTheSave();
    /// Whether nothing has been typed or scanned into the invoice that the last save readied.
    bool stillAsReadied() const;
    /// The invoice as a save readied it, until the cashier types or scans into it.
    std::optional<InvoiceDraft> readied_;
    CustomerSelection customerDetails_;
    std::optional<PostedInvoice> posted_;
    std::optional<ReopenedInvoice> saved_;
    bool entering_ = false;
    LineState lineState_ = LineState::None;
    std::optional<std::size_t> changing_;
    int rowsAdded_ = 0;
    QString preferred_ = "0000";
    bool applyDiscount_ = false;
    bool cardReader_ = false;
    bool creditCustomer_ = false;
    /// `vpbl_alerta`: a changed line waits for the supervisor's permission at the save (installation 0008).
    bool alert_ = false;
    /// `prp_cargopedido`: the invoice came from an order.
    bool fromOrder_ = false;
    /// `prp_mensaje`, and the answer: whether the invoices are on credit (installation 0251).
    bool creditAsked_ = false;
    bool creditInvoices_ = false;
    /// `prp_salvado`: a line was just stored automatically.
    bool storedAutomatically_ = false;
    /// `vpbn_nmontodisp`: the available credit as the customer's validation left it.
    Decimal creditAtSelection_;
    /// The quantity as the cashier typed it.
    Decimal typedQuantity_;
    QString focusRequest_;
    /// `prp_cidasociad`: the customer whose price list was last asked on this invoice.
    std::optional<QString> listAskedFor_;
    /// Whether the customer's price list may be changed; nothing where no rule says.
    std::optional<bool> listEditable_;
};

} // namespace nivar
