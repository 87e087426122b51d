/*
 * Prepares the values, rows and layout name with which the graphical invoice is printed. run reads
 * the saved invoice and then goes through one step for each group of values; the steps share
 * invoice_, where later ones read or replace what earlier ones stored, so their order matters.
 * Many choices depend on the installation, through the quirks declared at the top. A missing
 * layout or invoice is told to the user and gives no result, and imp_factura prints only an
 * invoice that was prepared to the end.
 */
#include "printing/graphical_invoice.h"

#include "printing/graphical_rows.h"

#include "base/dates.h"
#include "base/picture.h"
#include "core/errors.h"
#include "core/reports.h"
#include "printing/payment_conditions.h"
#include "printing/print_format.h"
#include "printing/row_texts.h"
#include "receipts/document.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {

/// Installations whose invoice names its first payment by the payment form's code.
NIVAR_QUIRK(firstPaymentCode, "0049");
/// Installations whose invoice rows carry the first payment's exchange rate.
NIVAR_QUIRK(paymentExchangeRate, "E031");
/// Installations that print each product's brand and model in its description, when the parameters ask.
NIVAR_QUIRK(brandAndModel, "E002");
/// Installations whose invoice prints its journal entry.
NIVAR_QUIRK(printedEntry, "0263");
/// Installations whose credit text names the term and the frequency of the loan.
NIVAR_QUIRK(loanFrequency, "0010");
/// Installations whose list of payments is a single line with the receivable term.
NIVAR_QUIRK(termOnlyPayment, "0118");
/// Installations whose one register prints the financed amount as applied.
NIVAR_QUIRK(appliedFinancing, "0163");
/// Installations whose invoice states "Contado" or the receivable line.
NIVAR_QUIRK(shortPaymentText, "E002", "E031");
// Unlike the quirk above, a credit invoice here prints the receivable line alone, without the word
// "Crédito" before it.
NIVAR_QUIRK(lineOnlyPaymentText, "E015");
/// Installations whose electronic key is kept in the key log.
NIVAR_QUIRK(keyLog, "0200");
/// Installations that name the kind of the document holding the key.
NIVAR_QUIRK(keyDocumentKind, "0101");
/// Installations with their own electronic invoice layout.
NIVAR_QUIRK(ownElectronicLayout, "0049");
/// Installations that sell consignment goods.
NIVAR_QUIRK(consignmentSales, "0307");
/// Installations that print the invoice's charges.
NIVAR_QUIRK(invoiceCharges, "0101");
/// Installations whose customer data come from the caller.
NIVAR_QUIRK(callerCustomerData, "0469");

// Printed unless the register of the first row has an authorisation text of its own.
const QString defaultLegend =
    QStringLiteral("AUTORIZADA MEDIANTE RESOLUCIÓN NO DGT-R-033-2019 DEL 20 DE JUNIO 2019, VERSIÓN 4.3");

// Carries one call from start to finish. run moves invoice_ out at its end, so an object serves
// for a single run.
class Preparation {
public:
    Preparation(Session& session, const GraphicalCall& call) : session_(session), call_(call) {}

    // Returns the prepared invoice, or nothing after fail has told the user why.
    std::optional<GraphicalInvoice> run() {
        QString layoutName = standardInvoiceLayout;
        if (!call_.pcreporte.trimmed().isEmpty()) {
            // The caller's layout is looked up before the invoice is read, so a wrong name stops
            // the call early.
            layoutName = layoutBase(call_.pcreporte) + ".FRX";
            if (!layoutExists(session_, layoutName))
                return fail({"No se encontró en archivo de formato de factura " + layoutName + ".", Icon::Stop});
        }
        set("vlcc_codiclienfact", QString());
        set("vlcc_leyendatributa", defaultLegend);
        // Only one installation's callers hold the customer's data for the layout.
        const bool callerData = session_.fnc_eselcliente(callerCustomerData);
        // Elsewhere the four names are set to empty texts, so they exist at every installation.
        // Being set here, they are also not overwritten when the caller's values are copied at the
        // end.
        for (const char* name : {"vl_diredrelm", "vl_correodrelm", "vl_telefdrelm", "vl_nombredrelm"})
            set(name, callerData ? textOf(call_.callerValues, name) : QString());

        std::optional<SavedInvoice> saved;
        // A reprint first looks for the invoice as it was before a void. It is taken only if it
        // belongs to the caller's register; otherwise the ordinary read below decides.
        if (call_.tbreimpresion) {
            saved = loadSavedInvoice(session_, call_.pnconsdocum, InvoiceSource::BeforeVoid);
            if (saved && saved->header.text("ccodigocaj") != call_.vlcc_ccodigocaj)
                saved.reset();
        }
        if (!saved)
            saved = loadSavedInvoice(session_, call_.pnconsdocum);
        if (saved) {
            invoice_.rows = session_.fnc_eselcliente(walkInCustomers)
                                ? graphicalRowsOfRoutine(session_, call_.pnconsdocum)
                                : graphicalRows(session_, *saved);
        }

        // Without rows this block is skipped, and the missing invoice is reported further down.
        if (!invoice_.rows.empty()) {
            const Row& first = invoice_.rows.front();
            // paymentTexts puts this entry in the loan's text, so it must be set before that step.
            if (session_.fnc_eselcliente(printedEntry))
                set("vlcc_asiento", textOf(first, "ctipasient") + "-" + textOf(first, "cnumasient"));
            set("vllcc_documento", textOf(first, "cnumdocume"));
            set("vlcc_codigo", textOf(first, "ccodigocaj"));
            const QString legend = receipt::readAuthorisation(session_, first["ccodigocaj"]).text().trimmed();
            if (!legend.isEmpty())
                set("vlcc_leyendatributa", legend);
            set("vlcc_observacionesdrelm", textOf(first, "cnotadocum"));
        }
        productNames();
        set("vlcc_monelocal", session_.db.orSay({"No fue posible consultar los datos.", Icon::Stop, "Control"})
                                  .value("select cmonelocal from coparametr")
                                  .text()
                                  .trimmed());
        // From here on there is at least one row. Rows are read only when saved holds an invoice,
        // so saved can be dereferenced below.
        if (invoice_.rows.empty())
            return fail({"No existe la factura que desea imprimir.", Icon::Warning});
        const Row& first = invoice_.rows.front();
        customer(first);
        set("lc_cgarantia", session_.db.value("select cgarantia from faparametr").text());
        set("vlcc_signo", session_.db
                              .value("select csigmoneda from comoneda where ccodmoneda = :currency",
                                     {{"currency", first["ccodmoneda"]}})
                              .text()
                              .trimmed());
        const Table payments = graphicalPayments(session_, *saved);
        if (session_.fnc_eselcliente(paymentExchangeRate) && !payments.empty()) {
            // Each row gets the rate of the first payment, whatever rate it had before.
            for (qsizetype index = 0; index < invoice_.rows.size(); ++index)
                invoice_.rows.set(index, "ntipocambi", payments.front()["ntipocambi"]);
        }
        paymentTexts(payments);
        // A first choice: electronicBlock and walkIn may still replace it, which is why
        // vlcc_reporte is set after them.
        invoice_.layout = call_.panula ? QStringLiteral("farefacanu.frx") : layoutName;
        set("vlcc_tipofactiqu", QString());
        set("vlcc_envio", call_.penviopdfs != "N" && !call_.tbreimpresion ? "S" : "N");
        // Must come after vlcc_tipofactiqu is emptied, because it fills that value for electronic
        // documents. It gets layoutName and not the current layout, so that it can test which one
        // was asked for.
        electronicBlock(layoutName);
        set("vlcc_cprodconsi", session_.fnc_eselcliente(consignmentSales)
                                   ? session_.db
                                         .value("select cprodconsi from fadocument where nconsdocum = :invoice",
                                                {{"invoice", call_.pnconsdocum}})
                                         .text()
                                   : QString("N"));
        set("vlcc_crutalogo", session_.db.value("select crutalogo from gecompania").text().trimmed());
        // Needs vlcc_cidasociad, which customer has set, to find the credit.
        instalmentPlan();
        // Runs after paymentTexts because at some installations it replaces vlcc_pagos with a
        // shorter text.
        shortTexts(payments, layoutName);
        // Replaces the address and telephone of the earlier steps, and possibly the key and the
        // layout, so it has to follow them.
        if (session_.fnc_eselcliente(walkInCustomers) && !walkIn(payments, layoutName))
            return std::nullopt;
        charges();
        set("vlcc_reporte", invoice_.layout);
        invoice_.tables = call_.callerTables;
        set("pnconsdocum", call_.pnconsdocum);
        set("pform", call_.pform);
        set("panula", call_.panula);
        set("tbreimpresion", call_.tbreimpresion);
        // The caller's values only fill names not yet present. A name set above keeps its value
        // even if that is an empty text.
        for (const QString& name : call_.callerValues.columns()) {
            if (!invoice_.values.has(name))
                invoice_.values.set(name, call_.callerValues[name]);
        }
        return std::move(invoice_);
    }

private:
    // Tells the message and gives the empty result, so that run can end with a single return.
    std::optional<GraphicalInvoice> fail(const Message& message) {
        session_.user.tell(message);
        return std::nullopt;
    }

    void set(const QString& name, const Value& value) { invoice_.values.set(name, value); }

    // Replaces each row's description with the product's brand, model and name. Both the
    // installation and the parameter must ask for it; otherwise the rows keep the description they
    // were read with.
    void productNames() {
        const bool joined = session_.db.value("select cprodconca from faparametr").text().trimmed() == "S";
        if (!joined || !session_.fnc_eselcliente(brandAndModel))
            return;
        // Remembers the names by product, so a product on ten rows is queried once.
        QHash<QString, QString> names;
        for (qsizetype index = 0; index < invoice_.rows.size(); ++index) {
            const QString product = invoice_.rows[index].text("cnumproduc");
            if (!names.contains(product)) {
                const Table found = session_.db.query(
                    "select cmarcaprod, cmodelopro, cnomproduc from inproducto where cnumproduc = :product",
                    {{"product", product}});
                // Only a single match gives a name. With none or several the text is empty, and it
                // still replaces the description.
                names[product] = found.size() == 1
                                     ? textOf(found.front(), "cmarcaprod") + " " + textOf(found.front(), "cmodelopro") +
                                           " " + textOf(found.front(), "cnomproduc")
                                     : QString();
            }
            invoice_.rows.set(index, "cdescprodu", names[product]);
        }
    }

    // A row with no client code is looked up as an associate, in another table. Both queries give
    // their columns the same names, so the values below are set in one way for both.
    void customer(const Row& first) {
        Row contact;
        if (first["cidcliente"].isNull()) {
            set("vlcc_cidasociad", first["cidasociad"]);
            contact = rowOr(session_,
                            "select cdireccaso as cdireccion, cteledomic as ctelefono, ctelefofax,"
                            " cemailasoc as cemail, ccedulasoc from asmaestras where cidasociad = :id",
                            {{"id", first["cidasociad"]}});
        } else {
            set("vlcc_cidasociad", first["cidcliente"]);
            // The client query supplies an empty ccedulasoc, which keeps its columns equal to the
            // associate's.
            contact = rowOr(session_,
                            "select cdireccion, ctelefono, cfax as ctelefofax, cemail, '' as ccedulasoc"
                            " from ccclientes where cidcliente = :id",
                            {{"id", first["cidcliente"]}});
        }
        set("vlcc_direccion", textOf(contact, "cdireccion"));
        set("vlcc_telefono", textOf(contact, "ctelefono"));
        set("vlcc_telefax", textOf(contact, "ctelefofax"));
        set("vlcc_email", textOf(contact, "cemail"));
        set("vlcc_ccedulasoc", textOf(contact, "ccedulasoc"));
    }

    // Text of one payment in the payment conditions: its name and amount, and for a loan also the
    // operation, instalment, financed sum and rate. With 24 instalments of 10,000 the financed sum
    // is 240,000.
    QString loanItem(const Row& payment) const {
        if (session_.fnc_eselcliente(termOnlyPayment))
            return {};
        QString item = payment.text("cdetacorto").trimmed() + " Monto " + invoiceAmount(payment.number("nmontoreci"));
        // Ends here for a payment that is not on credit, and for credit without an instalment
        // amount.
        if (payment.text("ccodformpa") != "99" || payment.optional("ncuotapres").isNull())
            return item;
        const Decimal instalment = payment.number("ncuotapres");
        // Needs both the installation and register 0002. The financed sum is then the amount
        // applied, not the instalments multiplied, and the term and frequency are left out.
        const bool applied = session_.startsAs(appliedFinancing) && call_.vlcc_ccodigocaj == "0002";
        item += " No. Operación " + payment.text("cdocumento").trimmed() + " Cuota " + invoiceAmount(instalment) +
                " Financiamiento: " +
                invoiceAmount(applied ? payment.number("nmontoapli") : instalment * payment.number("nnumcuotas")) +
                " Tasa: " + invoiceRate(payment.number("ntasainter"));
        // For 24 instalments this adds "Plazo: 24", a blank and the loan's frequency.
        // Installations without the quirk get just the blank at the end.
        if (!applied) {
            if (session_.fnc_eselcliente(loanFrequency))
                item += " Plazo: " + payment.number("nnumcuotas").toString(0);
            item += " ";
            if (session_.fnc_eselcliente(loanFrequency))
                item += payment.text("cfrecupago").trimmed();
        }
        return item;
    }

    // Sets the payment values in three groups: those of the first payment, those that the loop
    // leaves from the last matching payment, and the conditions with the change. shortTexts may
    // replace the conditions afterwards.
    void paymentTexts(const Table& payments) {
        // An empty row takes the place of the first payment when there is none, so the values
        // below are still set.
        const Row first = payments.empty() ? Row() : payments.front();
        set("vlcc_linea", textOf(first, "cdelinea"));
        set("vlcc_formapag1", textOf(first, "cdetacorto"));
        if (session_.fnc_eselcliente(printedEntry))
            set("vlcc_moneda", textOf(first, "ccodmoneda"));
        if (session_.fnc_eselcliente(firstPaymentCode))
            set("vlcc_pago", textOf(first, "ccodformpa"));
        // Being in this table also decides the condition: when no part is on credit, a listed
        // first code gives CONTADO and an unlisted one an empty text.
        static const QHash<QString, QString> kinds{{"99", "Cuenta por Cobrar"},
                                                   {"98", "Ahorros"},
                                                   {"01", "Efectivo"},
                                                   {"51", "Cuenta contable"},
                                                   {"04", "Tarjeta"},
                                                   {"02", "Transferencia"},
                                                   {"05", "Cuenta por pagar"},
                                                   {"40", "Transferencia-Deposito"},
                                                   {"41", "Recaudación de terceros"},
                                                   {"42", "Consignación"},
                                                   {"43", "Apartado"},
                                                   {"44", "Arrendamiento con opción de compra"},
                                                   {"45", "Arrendamiento en función financiera"},
                                                   {"46", "Servicios prestados al Estado a crédito"},
                                                   {"47", "Pago del servicios prestado al Estado"}};
        // Kind and condition can differ: cash first and a part on credit second give "Efectivo"
        // with CREDITO. The term is then zero, since it is read only from a first payment on
        // credit.
        const QString code = textOf(first, "ccodformpa");
        set("vlcc_pagodrelm", kinds.value(code));
        // The condition is the invoice's kind: any part on credit makes it a credit invoice, whatever is paid first.
        const bool onCredit =
            std::ranges::any_of(payments, [](const Row& payment) { return payment.text("ccodformpa") == u"99"; });
        set("vlcc_condicidrelm", onCredit ? "CREDITO" : kinds.contains(code) ? "CONTADO" : "");
        set("vlcn_plazodrelm", code == "99" ? first.optional("nnumcuotas") : Value(Decimal()));
        // Each matching payment overwrites the one before, so these two end with the last payment
        // not on credit and the last loan.
        QString lastCash;
        QString lastLoan;
        for (const Row& payment : payments) {
            if (session_.fnc_eselcliente(printedEntry) && payment.text("ccodformpa") != "99")
                lastCash = payment.text("cdetacorto").trimmed();
            // The last payment's text stays. A term of 30 prints as "30 días" after the payment's
            // name.
            if (session_.fnc_eselcliente(termOnlyPayment)) {
                set("vlcc_pago", payment.text("cdetacorto").trimmed() + " " +
                                     payment.optional("nplazomaxi").number().rounded(0).toString(0) + " días");
            }
            if (session_.fnc_eselcliente(printedEntry) && payment.text("ccodformpa") == "99" &&
                !payment.optional("ncuotapres").isNull()) {
                lastLoan = " No. Operación: " + payment.text("cdocumento").trimmed() +
                           " Plazo: " + payment.number("nnumcuotas").toString(0) +
                           " Cuota: " + invoiceAmount(payment.number("ncuotapres")) +
                           " Asiento: " + invoice_.values.optional("vlcc_asiento").text();
            }
        }
        set("vlcc_pago1", lastCash);
        set("vlcc_pago2", lastLoan);
        PaymentConditions conditions;
        // Here the conditions name no payment, only the change if there is any: 10,000 received
        // and 9,500 applied give a "Vuelto" of 500. The change is also kept as a number.
        if (session_.fnc_eselcliente(termOnlyPayment)) {
            Decimal change;
            for (const Row& payment : payments)
                change += payment.number("nmontoreci") - payment.number("nmontoapli");
            conditions = {
                "Condiciones de Pago: \r" + (change.isZero() ? QString() : "Vuelto: " + invoiceAmount(change)), change};
        } else {
            conditions = paymentConditions(payments, [&](const Row& payment) { return loanItem(payment); });
        }
        set("vlcc_pagos", conditions.vlcc_pagos);
        set("vlcn_vuelto", conditions.vlcn_vuelto);
    }

    // Fills the values of the electronic document and may change the layout. Each return leaves
    // standing what was set so far, so the order of the tests decides which values and which
    // layout an invoice gets.
    void electronicBlock(const QString& layoutName) {
        // All are emptied first, because the returns below can leave some of them without a value.
        for (const char* name :
             {"vlcc_clavenume", "vlcc_contigencia", "vlcc_consecutivohacienda", "vlcc_ctiquefac", "lc_cgarantia2",
              "vlcc_ctiquefact", "vlcc_cnumfacele", "vlcc_cdetaclave", "vlcc_cdetfacele"})
            set(name, QString());
        // The log is searched by document number and register, both set by run. A key from the
        // caller replaces what is found here; without one, the log's values stay.
        if (session_.fnc_eselcliente(keyLog)) {
            const Row logged =
                rowOr(session_,
                      "select cnumconsec, cclavenume from fabitafele where cnumdocume = :number"
                      " and ccodigocaj = :register order by cnumconsec",
                      {{"number", invoice_.values["vllcc_documento"]}, {"register", invoice_.values["vlcc_codigo"]}});
            const QString key = textOf(logged, "cclavenume");
            set("vlcc_clavenume", key);
            set("vlcc_consecutivohacienda", key.mid(21, 20).trimmed());
        }
        if (!call_.key)
            return;
        // The consecutive number is cut from this key as the 20 characters after its first 21.
        const QString key = call_.key->clave.trimmed();
        set("vlcc_clavenume", key);
        set("vlcc_contigencia", call_.key->contingencia.trimmed());
        set("vlcc_consecutivohacienda", key.mid(21, 20).trimmed());
        // A void with a key takes this layout instead of farefacanu.frx, and skips everything that
        // follows.
        if (call_.panula) {
            invoice_.layout = "farefacan2.frx";
            return;
        }
        if (session_.fnc_eselcliente(keyDocumentKind)) {
            set("vlcc_ctiquefac", session_.db
                                      .value("select ctiquefact from fadocument where cclavenume = :key"
                                             " order by nconsdocum",
                                             {{"key", key}})
                                      .text());
        }
        // Chosen before the parameter test, so it holds even when that test returns.
        if (session_.fnc_eselcliente(ownElectronicLayout))
            invoice_.layout = "FACTURA_ZIMPAR_ELECTRON.frx";
        if (session_.db.value("select cconecthac from faparametr").text().trimmed() != "S")
            return;
        // Compares the layout that was asked for. Any other layout keeps the choice already made.
        if (sameLayout(layoutName, "FAREFACTUR"))
            invoice_.layout = "farefactu7.frx";
        // The kind lies inside the consecutive number, as its ninth and tenth characters: in
        // 00100001040000000123 it is 04, a ticket.
        QString kind = key.mid(29, 2);
        QString number = key.mid(21, 20);
        set("vlcc_cdetaclave", "Clave numérica:");
        // Looks in both document tables, since the invoice may be in either. SQL counts characters
        // from 1, so "from 22 for 20" is the same cut as mid(21, 20).
        const Row stored = rowOr(session_,
                                 "select ctiquefact, substring(cclavenume from 22 for 20) as cnumfacele from fadocument"
                                 " where nconsdocum = :invoice union select ctiquefact,"
                                 " substring(cclavenume from 22 for 20) from fahdocumen where nconsdocum = :invoice"
                                 " order by 1",
                                 {{"invoice", call_.pnconsdocum}});
        // Stored values go before those cut from the key, which remain when the stored ones are
        // empty.
        if (!textOf(stored, "ctiquefact").isEmpty())
            kind = textOf(stored, "ctiquefact");
        if (!textOf(stored, "cnumfacele").isEmpty())
            number = textOf(stored, "cnumfacele");
        set("vlcc_ctiquefact", kind);
        set("vlcc_cnumfacele", number);
        const QString label = kind == "04" ? "Tiquete electrónico No:" : "Factura electrónica No:";
        set("vlcc_cdetfacele", label);
        set("vlcc_tipofactiqu", label);
    }

    // Lays out up to 12 instalments of the invoice's credit as numbered dates and amounts, from
    // vlcc_fecha1 and vlcc_cuota1 on. The credit is found through the invoice's journal entry and
    // its customer.
    void instalmentPlan() {
        // An invoice with an empty entry number is left out, as it could otherwise match credits
        // whose number is empty too.
        const Table plan =
            session_.db.query("select c.dfechafina as fechafinal, p.ncuotainic, p.dfechafina from cccreditos c"
                              " join ccplanpago p on p.cctacobrar = c.cctacobrar and p.cidcliente = c.cidcliente"
                              " join fadocument f on f.ctipasient = c.ctipasient and f.cnumasient = c.cnumasient"
                              " where f.nconsdocum = :invoice and c.cidcliente = :customer and f.cnumasient <> ''"
                              " order by p.dfechafina, p.ncuotainic",
                              {{"invoice", call_.pnconsdocum}, {"customer", invoice_.values["vlcc_cidasociad"]}});
        set("vlcc_fecfin", plan.empty() ? Value(QString()) : plan.front()["fechafinal"]);
        // Unused slots keep an empty date and a zero amount, so all 12 pairs are set whatever the
        // plan's length.
        std::vector<std::pair<Value, Decimal>> slots(12, {Value(QString()), Decimal()});
        // The next slot to fill, counted from 1, so it ends one above the number filled. The plan
        // is marked to be shown when this passes 2, that is, with two slots or more.
        int counter = 1;
        for (const Row& row : plan) {
            if (counter > 12)
                break;
            // Rows without a positive amount are skipped only until the first slot is filled.
            // Amounts of 0, 500, 0 and 500 fill three slots: 500, 0 and 500.
            if (counter == 1 && row.number("ncuotainic") <= Decimal())
                continue;
            slots[counter - 1] = {row["dfechafina"], row.number("ncuotainic")};
            ++counter;
        }
        Decimal total;
        for (int slot = 0; slot < 12; ++slot) {
            set("vlcc_fecha" + QString::number(slot + 1), slots[slot].first);
            set("vlcc_cuota" + QString::number(slot + 1), slots[slot].second);
            // Adds only the slots shown: of a plan with 24 instalments, the 12 that were taken.
            total += slots[slot].second;
        }
        set("vlcc_muestraplan", counter > 2);
        set("vlcc_cuotatotal", total);
    }

    // Puts a short text in place of the payment conditions at the installations that want one. The
    // first payment alone decides between cash and credit there, while lc_cformapagocredito is set
    // everywhere and looks at all payments.
    void shortTexts(const Table& payments, const QString& layoutName) {
        const Row first = payments.empty() ? Row() : payments.front();
        const bool cash = textOf(first, "ccodformpa") == "01";
        if (session_.fnc_eselcliente(shortPaymentText)) {
            QString text = cash ? QString(15, ' ') + "Contado" : QString("Crédito");
            // These layouts get the term as a value of its own, vlcc_dias; for others the
            // receivable line is joined to the text.
            if (isOneOfLayouts(layoutName, {"FACTURA_BROVA", "FACTURA_BROVA2", "FACTURA_BROVA3"}))
                set("vlcc_dias", first.optional("nplazomaxi"));
            else
                text += textOf(first, "cdelinea");
            set("vlcc_pagos", text);
        }
        if (session_.fnc_eselcliente(lineOnlyPaymentText))
            set("vlcc_pagos", cash ? QString("Contado") : textOf(first, "cdelinea"));
        set("lc_cformapagocredito",
            std::ranges::any_of(payments, [](const Row& payment) { return payment.text("ccodformpa") == "99"; }));
    }

    // Completes the rows for walk-in customers. Address, telephone, user names, payment and month
    // go in the first row alone, the packaging code in each row. It returns false only when the
    // electronic layout does not exist, after telling the user.
    bool walkIn(const Table& payments, const QString& layoutName) {
        Table& rows = invoice_.rows;
        const Row& first = rows.front();
        const QString client = first.text("cidcliente").trimmed();
        // Without a client code the kind stays empty, and the contact is then searched by the
        // identifier in cidasociad.
        const QString kind =
            first["cidcliente"].isNull()
                ? QString()
                : session_.db.value("select ctipoclien from ClienteFac where cid = :id", {{"id", client}}).text();
        // Only kind C is read from ccclientes; any other goes to fafrecucli. The queries name
        // their columns alike, and the result replaces the address and telephone that customer
        // set.
        const Row contact =
            kind.trimmed() == "C"
                ? rowOr(session_, "select ctelefono, cdireccion from ccclientes where cidcliente = :id",
                        {{"id", client}})
                : rowOr(session_, "select ctelefclie as ctelefono, cdireccion from fafrecucli where ccedulacli = :id",
                        {{"id", first.text("cidasociad").trimmed()}});
        set("vlcc_direccion", textOf(contact, "cdireccion"));
        set("vlcc_telefono", textOf(contact, "ctelefono"));
        rows.set(0, "direccion", textOf(contact, "cdireccion"));
        rows.set(0, "telefono", textOf(contact, "ctelefono"));
        const auto userName = [&](const Value& code) { return receipt::readUserName(session_, code).trimmed(); };
        rows.set(0, "vend", userName(first["ccodvendor"]));
        rows.set(0, "usuari", userName(first["ccodigousu"]));
        rows.set(0, "formapago", payments.empty() ? QString() : textOf(payments.front(), "cdetacorto"));
        // Keeps the code by product, so repeated products cost no further query.
        QHash<QString, QString> packaging;
        for (qsizetype index = 0; index < rows.size(); ++index) {
            const QString product = rows[index].text("cnumproduc");
            if (!packaging.contains(product)) {
                packaging[product] =
                    session_.db
                        .value("select ccodenvase from inproducto where cnumproduc = :product", {{"product", product}})
                        .text()
                        .trimmed();
            }
            rows.set(index, "codenvase", packaging[product]);
        }
        rows.set(0, "mes", fun_mesgener(first.date("dfechacrea").month()));
        // Without this parameter the work ends here, with the rows complete and the layout as
        // already chosen.
        if (session_.db.value("select cconecthac from faparametr").text().trimmed() != "S")
            return true;
        const Row electronic =
            rowOr(session_, "select cclavenume, ccontigenc from fadocument where nconsdocum = :invoice",
                  {{"invoice", call_.pnconsdocum}});
        // A row with no columns means that nothing was found. The key values set by
        // electronicBlock then stay, as they do for a void.
        if (!electronic.columns().isEmpty() && !call_.panula) {
            set("vlcc_clavenume", electronic["cclavenume"]);
            set("vlcc_contigencia", electronic["ccontigenc"]);
        }
        const QString upper = layoutName.trimmed().toUpper();
        // Stays empty for a layout with no electronic counterpart, and the step then ends without
        // changing the layout.
        QString electronicLayout;
        if (sameLayout(upper, "FACTUGRAF_ZELU1"))
            electronicLayout = "FACT_ZELU1_ELECTRON.FRX";
        else if (sameLayout(upper, "FACTUGRAF_ZELU2"))
            electronicLayout = "FACT_ZELU2_ELECTRON.FRX";
        if (electronicLayout.isEmpty())
            return true;
        // Tested before the layout is replaced, so that a missing one stops the call before
        // printing.
        if (!layoutExists(session_, electronicLayout)) {
            fail({"No se encontró en archivo de formato de factura " + electronicLayout + ".", Icon::Stop});
            return false;
        }
        invoice_.layout = electronicLayout;
        return true;
    }

    void charges() {
        // The installation alone is not enough: the query below names nmontcargo in both tables
        // and would fail where either lacks the column.
        const bool apply = session_.fnc_eselcliente(invoiceCharges) &&
                           session_.catalogue.fnc_existecampotabla("fatipdocar", "cestadocar") &&
                           session_.catalogue.fnc_existecampotabla("fadocument", "nmontcargo") &&
                           session_.catalogue.fnc_existecampotabla("fahdocumen", "nmontcargo");
        set("vlcc_aplicarcargoshacienda", apply);
        // Both values are still set, to zero and an empty text, so they exist with or without
        // charges.
        if (!apply) {
            set("vlcn_nmtocargos", Decimal());
            set("vlcc_nmtocargos", QString());
            return;
        }
        // "union all" keeps equal amounts apart, so 100 in each table sums to 200 and not to 100.
        // With no charge found, coalesce gives zero instead of null.
        const Decimal amount =
            session_.db
                .value("select coalesce(sum(nmontcargo), 0) from (select nmontcargo from fadocument where nconsdocum ="
                       " :invoice union all select nmontcargo from fahdocumen where nconsdocum = :invoice) c",
                       {{"invoice", call_.pnconsdocum}})
                .number();
        set("vlcn_nmtocargos", amount);
        set("vlcc_nmtocargos", pictured(amount, "9999,999,999.99"));
    }

    // Session and call are held by reference and must outlive the object, which graphicalInvoice
    // ensures by using it within one statement.
    Session& session_;
    const GraphicalCall& call_;
    GraphicalInvoice invoice_;
};

} // namespace

std::optional<GraphicalInvoice> graphicalInvoice(Session& session, const GraphicalCall& call) {
    return Preparation(session, call).run();
}

// Printing is reached only when guarded reports success and an invoice came back. When fail ended
// the preparation, the user has already had the message.
bool imp_factura(Session& session, const GraphicalCall& call) {
    std::optional<GraphicalInvoice> invoice;
    if (!guarded(session, [&] { invoice = graphicalInvoice(session, call); }) || !invoice)
        return false;
    return printGraphicalInvoice(session, call, *invoice);
}

} // namespace nivar
