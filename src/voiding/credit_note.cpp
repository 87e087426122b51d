/*
 * Sends the electronic credit note of a voided invoice and returns the key that the service
 * answers. The data is first gathered from the database into one structure, then turned into four
 * text records without further queries, and finally handed to an external program. A lookup that
 * finds no row ends the process before anything is sent. An error from the service does not: it
 * gives a key marked as contingency, which is logged like a good one.
 */
#include "voiding/credit_note.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "voiding/service_program.h"

namespace nivar {
namespace {

/// The service's answer is a key unless it speaks of an error.
bool isError(const QString& answer) {
    // The word counts anywhere in the answer and in any case. The answers that cargainformacion
    // makes up itself start with it, so they land here too.
    return answer.contains("error", Qt::CaseInsensitive);
}

QString canonical(const QDateTime& moment) {
    // The milliseconds are fixed text; those of the moment itself are dropped.
    return moment.toString("yyyy-MM-dd HH:mm:ss") + ".000";
}

QString decimals(Decimal value, int places) {
    return value.rounded(places).toString(places);
}

// Translates the stored form of payment into the record's code; note that 02 becomes 03, while 03
// and 04 become 02. An unknown or missing form gives an empty field.
QString paymentMeans(const QString& form) {
    if (form == u"01")
        return "01";
    if (form == u"02")
        return "03";
    if (form == u"03" || form == u"04")
        return "02";
    if (form == u"98" || form == u"99")
        return "99";
    return {};
}

/// Values joined by "|", each trimmed and cleared of what would break the record. The service reads one record a
/// line, so a stored line break, like any other control character, becomes a blank.
class Record {
public:
    explicit Record(bool commasAllowed) : commasAllowed_(commasAllowed) {}
    Record& operator<<(const QString& value) {
        QString clean = value;
        for (QChar& character : clean) {
            if (character.category() == QChar::Other_Control)
                character = u' ';
        }
        // Trimming comes after the control characters have become blanks, so a line break at the
        // end of a value disappears altogether.
        clean = clean.trimmed();
        clean.replace('|', ' ');
        // The reference, line and tax records are each closed by a comma, so a comma inside a
        // value would look like an end. The header is not, and keeps its commas.
        if (!commasAllowed_)
            clean.replace(',', ' ');
        fields_ += clean;
        return *this;
    }
    // Holds the place of unused fields, since a field is known only by its position.
    Record& empty(int count) {
        for (int field = 0; field < count; ++field)
            fields_ += QString();
        return *this;
    }
    QString text() const { return fields_.join('|'); }

private:
    bool commasAllowed_;
    QStringList fields_;
};

/// The first row of a lookup; a DbError or a refusal when there is none, which ends the notice.
Row required(const Table& rows) {
    // The refusal carries no text and no icon because met_consulta_service tells the user in its
    // own words.
    refuseIf(rows.empty(), Message(QString(), Icon::None));
    return rows.front();
}
Row required(const std::optional<Row>& row) {
    refuseIf(!row, Message(QString(), Icon::None));
    return *row;
}

CreditNote gather(Session& session, const InvoiceToVoid& invoice, const VoidRequest& request) {
    const Connection& db = session.db;
    const Row& header = invoice.header();
    const Bindings identity{{"invoice", invoice.nconsdocum()}};
    CreditNote note{.issuer = required(db.row("select ccedulajur from faparametr")).text("ccedulajur"),
                    .invoiceNumber = QuitaCero(invoice.cnumdocume())};
    // The row itself is not used: the query only makes sure that the invoice is in the table.
    required(db.row("select nconsdocum from fadocument where nconsdocum = :invoice", identity));
    note.moment = serverNow(session);
    const Table forms = db.query("select ccodformpa from fapagodocu where nconsdocum = :invoice", identity);
    for (const Row& form : forms)
        note.paymentForms += form.text("ccodformpa");
    // A sorted copy gives the lowest code, while the note keeps the order of the query. With no
    // payments, value(0) yields an empty string instead of reading past the end.
    QStringList sorted = note.paymentForms;
    sorted.sort();
    note.payments = header.integer("nnumepagos");
    // The answer is discarded; what counts is that the payment condition exists.
    required(db.call("USP_SEL_ConsultaCondicion", {sorted.value(0)}));
    note.net = header.number("nmontoneto");
    note.tax = header.number("nmontoimpu");
    note.discount = header.number("nmontodesc");
    const Row currency = required(db.call("USP_SEL_ConsultaMoneda", {header.text("ccodmoneda")}));
    note.currency = currency.text("moneda");
    note.rate = currency.number("tipocam");
    note.customerKind = invoice.ctipoclien;
    note.customerName = header.text("cnombrecli");
    const Bindings customer{{"customer", invoice.customer}};
    // Only associates (A) and clients (C) have contact data to read. For any other kind these
    // fields stay empty, and the records carry blanks.
    if (invoice.ctipoclien == u"A" || invoice.ctipoclien == u"C") {
        const bool associate = invoice.ctipoclien == u"A";
        const QString table = associate ? "asmaestras where cidasociad" : "ccclientes where cidcliente";
        // Table and column names come from the literals here, and only the customer is bound. Each
        // field is a query of its own, and a missing row ends the notice.
        const auto read = [&](const QString& column) {
            return required(db.row("select " + column + " from " + table + " = :customer", customer)).text(column);
        };
        note.email = read(associate ? "cemailasoc" : "cemail");
        note.telephone = read(associate ? "ctelecelul" : "ctelefono");
        note.identification = read(associate ? "ccedulasoc" : "cnumcedula");
        note.address = read(associate ? "cdireccaso" : "cdireccion");
    }
    note.foreignOrNational =
        required(db.call("USP_SEL_CedulaExtrajeraNacional", {invoice.customer, invoice.ctipoclien})).text("resultado");
    note.registerCode = header.text("ccodigocaj");
    note.observations = request.observations;
    const Row key = required(db.row(
        "select cclavenume, dfechacrea from fadocument where nconsdocum = :invoice order by nconsdocum", identity));
    note.invoiceKey = key.text("cclavenume");
    note.invoiceDate = key["dfechacrea"].dateTime();
    note.invoiceNotes = header.text("cnotadocum");
    // Only a client can be exempt; the flag stays false for associates and for other kinds.
    bool exempt = false;
    if (invoice.ctipoclien == u"C")
        exempt = required(db.row("select cexoneraiv from ccclientes where cidcliente = :customer", customer))
                     .yes("cexoneraiv");

    // Summed ahead of the main loop because each line's tax lookup depends on the total of the
    // whole invoice.
    Decimal taxes;
    for (const Row& line : invoice.saved.lines)
        taxes += line.number("nmtoimpues");
    for (const Row& line : invoice.saved.lines) {
        const QString product = line.text("cnumproduc");
        const Bindings ofProduct{{"product", product}};
        CreditNoteLine entry{
            .product = product,
            .description = line.text("cdescprodu").left(20).trimmed(),
            .unit = required(db.call("USP_SEL_ConsultaUnidadMedida", {line.text("cunimedida")})).text("unidad"),
            .quantity = line.number("ncantidad"),
            .price = line.number("npreciouni"),
            .discount = line.number("nmontodesc"),
            .discounted = line.number("ndescuento") > 0,
            .tax = line.number("nmtoimpues")};
        const Row stock =
            required(db.row("select cmaneexist, nimpuestos from inproducto where cnumproduc = :product", ofProduct));
        entry.keepsStock = stock.yes("cmaneexist");
        // An exempt client's line is looked up only if it bore no tax. Otherwise the exemption
        // stays unset, which creditNoteRecords takes as its cue for blanks and zeros.
        if (exempt && entry.tax.isZero()) {
            const Row exemption =
                required(db.call("USP_SEL_InformacionExoneracion", {invoice.customer, invoice.ctipoclien, product,
                                                                    line.number("npreciotot").rounded(2)}));
            entry.exemption = QStringList{exemption.text("tipo"), exemption.text("numexone"), exemption.text("insti")};
            entry.exemptAmount = exemption.number("montoexonera");
            entry.exemptPercent = exemption.number("impuexone");
        }
        // A line without tax keeps no code or percentage, and gets no tax record later.
        if (taxes > 0 && entry.tax > 0) {
            entry.taxCode = required(db.call("USP_SEL_CodigoImpuesto", {product})).text("tipo");
            entry.taxPercent = stock.number("nimpuestos");
        }
        note.lines.push_back(entry);
    }
    return note;
}

/// The service's stand-in: the program named in the settings takes the four records, one a line, and the kind of
/// document as its argument, and answers the key. Without one, or when it fails, the answer is an error.
QString cargainformacion(Session& session, const CreditNoteRecords& records) {
    const QString program = session.settings.text("electronic_invoice/service_command").trimmed();
    if (program.isEmpty())
        return "Error: sin servicio";
    QString failure;
    // The records are told apart by their line. A note without taxes still sends its fourth line,
    // empty.
    const std::optional<QString> answer = runServiceProgram(
        program, {"NOTA"},
        QStringList{records.header, records.reference, records.lines, records.taxes}.join('\n') + '\n', &failure);
    return answer.value_or("Error: " + failure);
}

} // namespace

// The order and number of fields are the format itself: adding or dropping one shifts all that
// follow in the record.
CreditNoteRecords creditNoteRecords(const CreditNote& note) {
    CreditNoteRecords records;
    Record header(true);
    header << note.issuer << note.invoiceNumber << "03" << canonical(note.moment);
    QStringList sorted = note.paymentForms;
    sorted.sort();
    // A 0 or 1 before the email says whether there is one. Customer kind A goes as 01, C as 02 and
    // any other as blank.
    header << sorted.value(0) << QString::number(note.payments) << decimals(note.net, 2) << decimals(note.tax, 2)
           << decimals(note.discount, 2) << note.currency << decimals(note.rate, 2)
           << (note.email.trimmed().isEmpty() ? "0" : "1") << note.email << note.customerName << note.telephone
           << note.identification << note.address << "506"
           << (note.customerKind == u"A"   ? "01"
               : note.customerKind == u"C" ? "02"
                                           : "")
           << note.foreignOrNational;
    header.empty(4);
    // Four places are filled, in the order of the payments and not sorted: forms 02 and 99 give
    // 03, 99 and two blanks. A fifth form is left out.
    for (int place = 0; place < 4; ++place)
        header << paymentMeans(note.paymentForms.value(place));
    // The register's code is padded to five characters, so 12 becomes 00012; a longer one goes
    // whole.
    header << "1"
           << "001" << note.registerCode.rightJustified(5, '0') << note.observations;
    header.empty(10);
    records.header = header.text();

    Record reference(false);
    reference << note.invoiceKey << "01"
              << "99" << note.invoiceNotes << canonical(note.invoiceDate);
    records.reference = reference.text() + ",";

    int number = 0;
    for (const CreditNoteLine& line : note.lines) {
        Record record(false);
        // Lines are numbered from 1. The stock flag is inverted: a product that keeps stock goes
        // as 0, one that does not as 1.
        record << QString::number(++number) << line.product << "04" << decimals(line.quantity, 4) << line.unit << ""
               << line.description << decimals(line.price, 2) << decimals(line.discount, 4)
               << (line.discounted ? "Descuento de productos" : "") << (line.keepsStock ? "0" : "1")
               << decimals(line.tax, 2);
        // Both branches write six fields, so what follows stays in place whether or not there is
        // an exemption.
        if (line.exemption) {
            record << line.exemption->value(0) << line.exemption->value(1) << line.exemption->value(2)
                   << canonical(note.moment) << decimals(line.exemptAmount, 2)
                   << line.exemptPercent.rounded(0).toString(0);
        } else {
            record.empty(4) << "0.00"
                            << "0";
        }
        record.empty(5);
        records.lines += record.text() + ",";
        // The tax record repeats the number of its line. If the second of three lines bears no
        // tax, the tax records are numbered 1 and 3.
        if (line.tax > 0) {
            Record tax(false);
            tax << QString::number(number) << line.taxCode << decimals(line.taxPercent, 2) << decimals(line.tax, 2);
            records.taxes += tax.text() + ",";
        }
    }
    return records;
}

// Returns nothing when the data could not be gathered. Otherwise there is a key to store, with
// either clave from the service or contingencia set to S.
std::optional<DocumentKey> met_consulta_service(Session& session, const InvoiceToVoid& invoice,
                                                const VoidRequest& request, const VoidedInvoice& voided) {
    const Message unsent("No fue posible enviar la nota de crédito electrónica de la factura.", Icon::Warning);
    std::optional<CreditNote> note;
    if (!guarded(session, [&] { note = gather(session, invoice, request); })) {
        session.user.tell(unsent);
        return std::nullopt;
    }
    const QString answer = cargainformacion(session, creditNoteRecords(*note));
    DocumentKey key;
    if (isError(answer)) {
        key.contingencia = "S";
        session.user.tell({"La nota de crédito electrónica quedó en contingencia: el servicio de facturación "
                           "electrónica no la recibió.",
                           Icon::Warning});
    } else {
        // At most 50 characters of the answer are kept as the key.
        key.clave = answer.left(50);
    }
    // A line that cannot be logged is reported, and the credit note stands.
    guarded(session, [&] {
        // One entry for each voided line, all with the same invoice key and answer. It runs after
        // a contingency too, so the log also shows the notes that the service did not take.
        for (const VoidedLine& line : voided.lines) {
            session.db.call("USP_INS_BitacoraDevolElectronica",
                            {line.cllavedocu, line.cnumproduc, note->invoiceKey, key.clave, key.contingencia});
        }
    });
    return key;
}

} // namespace nivar
