/*
 * Applies the installations' own rules to the print of one invoice, reading and filling a shared
 * PrintContext. beforeKind may print on another layout first, inPlaceOfKind may print instead of
 * the kind, and graphicalKind fills in texts, copies and marks before it hands over to
 * requesterPrint or defaultPrint. Order matters, because graphical() takes the values left so far:
 * what a layout needs must be in print.values before that call, or be set on the call itself. A
 * question that the user answers with no counts as success, not as failure.
 */
#include "base/dates.h"
#include "base/texts.h"
#include "core/errors.h"
#include "printing/print_context.h"
#include "printing/row_texts.h"
#include "sales/sales_quirks.h"

namespace nivar::print_rules {
namespace {

/// Installations that may print the invoice on their waste layout first.
NIVAR_QUIRK(wasteLayout, "0044");
/// Installations that may print their own graphical invoice whatever the format.
NIVAR_QUIRK(ownGraphicalInvoice, "0183");
/// Installations whose invoice carries the associate's payroll-deduction authorisation.
NIVAR_QUIRK(payrollAuthorisation, "0325");
/// Installations that print one original through the printer dialog.
NIVAR_QUIRK(singleOriginal, "0011");
/// Installations whose copies depend on whether the invoice goes by e-mail.
NIVAR_QUIRK(mailedCopies, "K001");
/// Installations that print the invoice's due date, order and project.
NIVAR_QUIRK(dueDate, "E037");
/// Installations whose invoice copy is a marked reprint.
NIVAR_QUIRK(markedCopy, "0263");

const QString generalInvoice = QStringLiteral("FACTURA_GENERAL.FRX");
const QString requesterLayout = QStringLiteral("farefactu3.FRX");

// The comparison ignores the extension but not the letter case, so "FACTURA_GENERAL" matches and
// "factura_general" does not.
bool isGeneralLayout(const PrintContext& print) {
    return sameLayout(print.format.creporte(), generalInvoice);
}

/// The company's name with each word capitalised; a closing "s.a." becomes " S.A.".
QString capitalisedName(const QString& name) {
    // The ending is cut off before the loop and put back after it, since the loop would turn
    // "S.A." into "S.a.".
    const bool incorporated = name.right(4).toLower() == "s.a.";
    QString words = incorporated ? name.left(name.size() - 4) : name;
    bool wordStart = true;
    for (QChar& character : words) {
        character = wordStart ? character.toUpper() : character.toLower();
        // Only white space starts a new word: "LA-PAZ NORTE" becomes "La-paz Norte".
        wordStart = character.isSpace();
    }
    return incorporated ? words + " S.A." : words;
}

// The frequency is the number of days between instalments. Any other number gives no word, and the
// authorisation then names the count without a period.
QString creditWord(qint64 frequency) {
    switch (frequency) {
    case 15:
        return "Quincenas";
    case 30:
        return "Meses";
    case 7:
        return "Semanas";
    default:
        return {};
    }
}

/// The payroll-deduction authorisation, for the loan of the printed invoice's own credit lines.
void authorisation(PrintContext& print) {
    const PrintRequest& request = print.request;
    // Leaving here, or below when there is no credit line, keeps the empty texts that
    // graphicalKind set beforehand.
    if (request.cidasociad.trimmed().isEmpty() || !print.invoice)
        return;
    const Table& payments = print.invoice->payments;
    const auto credits = std::ranges::count_if(payments, [](const Row& row) { return row.text("ccodformpa") == "99"; });
    // Only the first credit line names the loan; with two of them, the second one's terms do not
    // appear in the text.
    const auto credit = std::ranges::find_if(payments, [](const Row& row) { return row.text("ccodformpa") == "99"; });
    const QString loan = credit == payments.end() ? QString() : credit->text("cdocumento").trimmed();
    print.values.set("vlcc_numoperac", loan);
    if (credits == 0)
        return;
    const Row terms = print.session.db
                          .row("select ncuotapres, nnumcuotas, nfrecupago, ccomentari, ntasainter, nintermora"
                               " from crprestamo where cnumoperac = :loan",
                               {{"loan", loan}})
                          .value_or(Row());
    // The authorisation writes every figure of the loan as a whole number.
    const auto whole = [&](const QString& column) { return terms.optional(column).number().rounded(0).toString(0); };
    print.values.set(
        "vlcc_texto",
        "Yo " + request.cnombrecli.trimmed() + " Cédula " + request.cidasociad.trimmed() + " autorizo a BRUTEM " +
            "para que a través de integra se deduzca de mi salario consecutivamente la suma de " + whole("ncuotapres") +
            " colones durante " + whole("nnumcuotas") + " " + creditWord(terms.optional("nfrecupago").integer()) +
            " por concepto de cancelación de esta factura " + "la cual devenga intereses corrientes de " +
            whole("ntasainter") + " % mensual y moratorios del " + whole("nintermora") + " % mensual." +
            "Esta autorización no representa un compromiso de cobro por parte de BRUTEM.");
    print.values.set("vlcc_recibe", "Recibe Conforme:");
}

/// Copies and copy mark by whether the client gets the invoice by e-mail. False when the address cannot be read.
bool mailCopies(PrintContext& print) {
    print.values.set("vlcc_observafa", print.session.db.value("select cobservafa from faparametr").text().trimmed());
    // Three copies and an empty mark are the starting point, so the early return below leaves a
    // complete result. Only a client who wants e-mail and has an address drops to two copies and
    // gets the mark.
    print.copies = 3;
    print.values.set("vpbc_marca", QString());
    if (print.request.cenvfactur.trimmed() != "S")
        return true;
    QString address;
    const Message failure{"Hubo problemas para recuperar la dirección del cliente", Icon::Stop, "Mensaje del Sistema"};
    // A failed query ends the print with false, whereas an empty address is no failure and keeps
    // the three copies.
    if (!tolerate(print.session, [&] {
            address = print.session.db.orSay(failure)
                          .value("select cemail from ccclientes where cidcliente = :id",
                                 {{"id", print.request.cidasociad.trimmed()}})
                          .text()
                          .trimmed();
        }))
        return false;
    if (!address.isEmpty()) {
        print.copies = 2;
        print.values.set("vpbc_marca", "TRAMITE VIA E-MAIL");
    }
    return true;
}

void dueDateValues(PrintContext& print) {
    const PrintRequest& request = print.request;
    // The join skips payments without a credit line, and the lowest ccodformpa among the rest
    // gives the term. When none is left the value is null and counts as 0 days, so the due date
    // equals the invoice date.
    const Value days =
        print.session.db.value("select l.nplazomaxi from fapagodocu p join cclineas l on l.cidlinea = p.ccodigolin"
                               " where p.nconsdocum = :invoice order by p.ccodformpa",
                               {{"invoice", request.nconsdocum}});
    print.values.set("vlcd_fechcarac", dateText(request.dfechacrea));
    print.values.set("vlcd_fechvenci", dateText(request.dfechacrea.addDays(days.isNull() ? 0 : days.integer())));
    print.values.set("vlcn_numpedido", request.cnumpedido.trimmed());
    // The project is cut to its first 16 characters.
    print.values.set("vlcc_cproyecto",
                     print.invoice ? print.invoice->header.text("cproyecto").trimmed().left(16) : QString());
}

void generalInvoiceValues(PrintContext& print) {
    // Without a company row the code goes on with an empty one, and so it does for the bank
    // accounts below.
    const Row company = print.session.db.row("select * from gecompania order by ccodiclien").value_or(Row());
    const QString name = textOf(company, "cnombrecom");
    print.values.set("vlcc_cnomcompan", name);
    print.values.set("vlcc_anombrede", capitalisedName(name));
    // Each pair is the name that the layout's value gets, then the company column that it is read
    // from.
    const std::vector<std::pair<const char*, const char*>> names{
        {"vlcc_ceduljurid", "ccedjurid"}, {"vlcc_ctelfcompa", "ctelefono2"}, {"vlcc_cfaxcompan", "cnumerofa0"},
        {"vlcc_cemailcomp", "cemail"},    {"vlcc_cpagwebcom", "cpagweb"},    {"vlcc_cdireccomp", "cdireccion"}};
    for (const auto& [value, column] : names)
        print.values.set(value, textOf(company, column));
    const Table banks = print.session.db.query("select * from facuenbanc order by cnombancos, ccuentcorr");
    const Row first = banks.empty() ? Row() : banks.front();
    print.values.set("vlcc_banemail", textOf(first, "cemailinf"));
    print.values.set("vlcc_bantelef", textOf(first, "ctelefoinf"));
    print.values.set("vlcc_banfax", textOf(first, "cfaxinf"));
    Table arregbancos({"cnombancos", "ccuentcorr", "ccuentclie"});
    // At most six accounts go into the table, in order of bank and account: eight rows give the
    // first six, two rows give two.
    for (qsizetype row = 0; row < std::min<qsizetype>(6, banks.size()); ++row) {
        arregbancos.add(
            {textOf(banks[row], "cnombancos"), textOf(banks[row], "ccuentcorr"), textOf(banks[row], "ccuentclie")});
    }
    print.tables["arregbancos"] = arregbancos;
    // vlcc_banco1 to vlcc_banco6 are set but left empty; the accounts themselves travel in
    // arregbancos.
    for (int bank = 1; bank <= 6; ++bank)
        print.values.set("vlcc_banco" + QString::number(bank), QString());
    // The first print goes out with "N"; defaultPrint changes it to "S" on its own call when the
    // user wants the copy.
    print.values.set("vlcc_muestracopia", QString("N"));
}

/// Records who requested the invoice; a failure leaves no row.
void recordRequester(PrintContext& print, const Row& requester) {
    // The outcome is not passed on, so the callers go on to mail or print even when the row could
    // not be written.
    tolerate(print.session, [&] {
        print.session.db.insert("fasolicfac", {{"cnumdocume", print.request.cnumdocume},
                                               {"cnombsolic", textOf(requester, "cnombreper")},
                                               {"cpuestosol", textOf(requester, "cpuestoper")}});
    });
}

// Text that is no number converts to 0 and is looked up as such; requesterPrint deals with a blank
// choice before it comes here.
std::optional<Row> chosenRequester(PrintContext& print) {
    return print.session.db.row("select * from famantfirm where nidpersona = :id",
                                {{"id", print.request.cmbsolicitante.trimmed().toInt()}});
}

/// Prints the invoice and, where the layout offers it, its copy.
bool defaultPrint(PrintContext& print, std::optional<Row> requester = std::nullopt) {
    // The labelled-copy print takes its copy label from the request, so the marked reprint does
    // not apply to it.
    const bool marked = print.is(markedCopy) && print.request.variant != PrintVariant::LabelledCopy;
    // This has to come before graphical(), which takes over the values as they stand at that
    // moment.
    if (print.request.variant != PrintVariant::LabelledCopy && !print.is(requesters))
        print.values.set("vlcc_copiafactura", QString("N"));
    GraphicalCall call = print.graphical(print.format.creporte());
    call.requester = std::move(requester);
    if (!imp_factura(print.session, call))
        return false;
    // One print is enough unless the layout is the general one or the installation marks its
    // copies.
    if (!isGeneralLayout(print) && !marked)
        return true;
    if (!print.session.user.confirm("Desea imprimir la copia de esta factura?", "Reimpresión"))
        return true;
    // The call already holds its values, so the copy's flags go into callerValues; setting
    // print.values here would not reach it. Reusing the call also keeps the requester for the
    // copy.
    call.callerValues.set("vlcc_muestracopia", QString("S"));
    if (marked) {
        call.callerValues.set("vlcc_copiafactura", QString("S"));
        call.tbreimpresion = true;
    }
    return imp_factura(print.session, call);
}

/// The requester handling: e-mail to the requester, and the print, of an invoice that needs one.
bool requesterPrint(PrintContext& print) {
    Session& session = print.session;
    // With no requester chosen, the ordinary print runs with the first person by nidpersona, or
    // with none when the table is empty.
    if (print.request.cmbsolicitante.trimmed().isEmpty()) {
        const Table everyone = session.db.query("select * from famantfirm order by nidpersona");
        return defaultPrint(print, everyone.empty() ? std::nullopt : std::optional<Row>(everyone.front()));
    }
    bool needed = false;
    for (const QString& product : print.request.products) {
        // Once one product needs a requester, the short circuit spares the query for the remaining
        // ones.
        needed =
            needed ||
            session.db.value("select cvalidsoli from inproducto where cnumproduc = :product", {{"product", product}})
                    .text()
                    .trimmed() == "S";
    }
    // When no product needs a requester, the method ends here without printing and still answers
    // true.
    if (!needed)
        return true;
    GraphicalCall call = print.graphical(requesterLayout);
    // Right after the save, mail and print are two separate questions. Each yes reads the
    // requester and records the request before the invoice goes out.
    if (print.request.prp_imprimefactura.trimmed() == "N") {
        if (session.user.confirm("¿Desea enviar por correo electrónica la factura?")) {
            call.requester = chosenRequester(print);
            recordRequester(print, call.requester.value_or(Row()));
            // The mail settings go on a copy, so that the print further down still uses the call
            // as graphical() made it.
            GraphicalCall mailed = call;
            // The mail to the requester is no PDF copy of a print: the invoice goes out in pages instead.
            mailed.penviopdfs = "N";
            mailed.cenviaemail = "S";
            if (!imp_factura(session, mailed))
                return false;
        }
        if (!session.user.confirm("¿Desea imprimir la factura?"))
            return true;
        call.requester = chosenRequester(print);
        recordRequester(print, call.requester.value_or(Row()));
        return imp_factura(session, call);
    }
    // A reprint asks nothing: it records the requester, marks the call with vlcc_reim and prints.
    call.requester = chosenRequester(print);
    recordRequester(print, call.requester.value_or(Row()));
    call.vlcc_reim = 1;
    return imp_factura(session, call);
}

/// The customer block of the labelled-copy print: the client is looked for first, then the associate.
void labelledCustomer(PrintContext& print) {
    const QString id = print.request.cidasociad.trimmed();
    // Both queries name their columns nombre and cedula, so the code below need not know which
    // table answered.
    std::optional<Row> customer = print.session.db.row(
        "select cdecliente as nombre, cnumcedula as cedula from ccclientes where cidcliente = :id", {{"id", id}});
    if (!customer) {
        customer = print.session.db.row(
            "select cnombreaso as nombre, ccedulasoc as cedula from asmaestras where cidasociad = :id", {{"id", id}});
        // Only an associate's name goes through associateName; a client's name is used as stored.
        if (customer)
            customer->set("nombre", associateName(customer->text("nombre")));
    }
    // When neither table knows the identifier, name and cédula are still set, as empty texts.
    print.values.set("vlcc_nombre", customer ? textOf(*customer, "nombre") : QString());
    print.values.set("vlcc_cedula", customer ? textOf(*customer, "cedula") : QString());
    print.values.set("vlcc_codpag", print.request.vlcc_codpago.trimmed());
}

} // namespace

// True also means that the rule does not apply: it takes the installation, the form's flag and a
// format stored as "G" together. The test reads the stored kind, not appliedKind(), so a receipt
// layout does not change it.
bool beforeKind(PrintContext& print) {
    if (!print.is(wasteLayout) || !print.request.chkdesechos || print.format.cformacons() != "G")
        return true;
    GraphicalCall call = print.graphical("factura_asa2.frx");
    // This goes out as a first print even when the request is a reprint.
    call.tbreimpresion = false;
    call.pselecimpr = "S";
    call.penviopdfs = "N";
    return imp_factura(print.session, call);
}

// The empty optional means that the rule does not apply, which differs from false, a print that
// failed.
std::optional<bool> inPlaceOfKind(PrintContext& print) {
    const PrintRequest& request = print.request;
    if (!print.is(ownGraphicalInvoice) || !request.chkfactu)
        return std::nullopt;
    Session& session = print.session;
    Row& values = print.values;
    // The second order number stands in when the first is blank.
    values.set("vlcn_numpedido",
               (request.cnumpedido.trimmed().isEmpty() ? request.cnumpedid1 : request.cnumpedido).trimmed());
    values.set("vlcc_dfechaentr", request.dfechaentr.isValid() ? dateText(request.dfechaentr) : QString());
    // The conditional yields a temporary row, a copy of the header or an empty one, and binding it
    // to the const reference keeps it alive until the method ends.
    const Row& header = print.invoice ? print.invoice->header : Row();
    values.set("vlcc_cpedidclient", textOf(header, "cordclient"));
    values.set("vlcc_clistempaque", textOf(header, "clistempaq"));
    const Row first = print.invoice && !print.invoice->payments.empty() ? print.invoice->payments.front() : Row();
    // The term spans the whole loan of the first payment: 3 instalments every 30 days put the due
    // date 90 days after the invoice.
    const qint64 days = first.optional("nnumcuotas").integer() * first.optional("nfrecupago").integer();
    values.set("vlcd_fechcarac", dateText(request.dfechacrea));
    values.set("vlcd_fechvenci", dateText(request.dfechacrea.addDays(days)));
    values.set("vlcc_formpago", textOf(first, "cdetacorto"));
    values.set("vlcc_codasoc", request.cidasociad.trimmed());
    const QString zone =
        session.db
            .value("select czonageogr from asmaestras where cidasociad = :id", {{"id", request.cidasociad.trimmed()}})
            .text()
            .trimmed();
    // The first three characters of the place's stored text are dropped before it is printed.
    const auto place = [&](const QString& code) {
        return session.db.value("select detalle from geografia where codigo = :code", {{"code", code}}).text().mid(3);
    };
    // The zone code is hierarchical: its first 7 and first 10 characters are codes of wider
    // places. vlcc_direccionex gets those two names, and lcc_direccionex adds the name of the full
    // code.
    const QString region = place(zone.left(7)) + "," + place(zone.left(10));
    values.set("vlcc_direccionex", region);
    values.set("lcc_direccionex", region + "," + place(zone));
    GraphicalCall call = print.graphical("FACT_PEMDRILO.FRX");
    call.pselecimpr = "S";
    return imp_factura(session, call);
}

bool graphicalKind(PrintContext& print) {
    // These are cleared first because authorisation fills them only at one installation and may
    // return early.
    for (const char* name : {"vlcc_texto", "vlcc_recibe", "vlcc_numoperac"})
        print.values.set(name, QString());
    // The choice is stored before any graphical() call below, so that each of them carries it.
    print.printerChoice = met_parametroimpresion(print.session, print.request.ccodigocaj);
    print.values.set("vlcc_seleccimpr", print.printerChoice);
    if (print.is(payrollAuthorisation))
        authorisation(print);
    // beforeKind has already printed such an invoice on the waste layout when its format is "G";
    // going on would print it a second time.
    if (print.is(wasteLayout) && print.request.chkdesechos)
        return true;
    // This branch returns before the copy, due date and company values are set, so its layout gets
    // none of them from here.
    if (print.is(singleOriginal)) {
        print.values.set("lctipocopia", QString("ORIGINAL"));
        GraphicalCall call = print.graphical(print.format.creporte());
        call.pselecimpr = "S";
        call.penviopdfs = "N";
        return imp_factura(print.session, call);
    }
    if (print.is(mailedCopies)) {
        if (!mailCopies(print))
            return false;
    } else {
        // Elsewhere the mark is a single space; mailCopies sets its own, empty or with the e-mail
        // text.
        print.values.set("vpbc_marca", QString(" "));
    }
    // The general layout needs the dates at every installation, not only where the due-date rule
    // applies.
    if (print.is(dueDate) || isGeneralLayout(print))
        dueDateValues(print);
    if (isGeneralLayout(print))
        generalInvoiceValues(print);
    // From here requesterPrint decides on its own, so the labelled customer values are not set at
    // these installations.
    if (print.is(requesters))
        return requesterPrint(print);
    if (print.request.variant == PrintVariant::LabelledCopy)
        labelledCustomer(print);
    return defaultPrint(print);
}

} // namespace nivar::print_rules
