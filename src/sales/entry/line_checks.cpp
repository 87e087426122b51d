/*
 * Decides whether the line under entry may be stored, and whether it should be added to a line
 * already on the invoice. validar_item runs the checks in a fixed order: line limits, reload of
 * the product, fields, stock, decimals and monthly limit. The reload comes before the checks that
 * read stock, so that they see fresh figures. The first fault throws through Refuser, which
 * decides where the focus goes and whether the refusal counts as one of a line. Nothing here
 * changes the stored lines; the caller does that with the index it gets back.
 */
#include "sales/entry/line_checks.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Installations whose invoice takes at most 20 lines.
NIVAR_QUIRK(limitsTo20Lines, "E002");
NIVAR_QUIRK(limitsLinesByLayout, "E048");
// Leaves out the reload, so the checks work on the stock and cost that the entry already holds.
NIVAR_QUIRK(checksWithoutReload, "0045");
/// Checks the quantity typed alone against the stock, whatever the invoice already holds.
NIVAR_QUIRK(checksTypedQuantityAlone, "1619");
/// Installations whose associate's monthly purchases of a product are checked against its maximum.
NIVAR_QUIRK(limitsMonthlyPurchases, "0336");

constexpr int mostLines = 20;

/// A refusal that goes back to a field, except under automatic storing, where the focus stays where the scanner types.
struct Refuser {
    const SalesRegister& till;
    /// The line is the one that the next scan fills.
    bool nextScan = false;

    // Under automatic storing the field is dropped, unless always is set, as it is for a missing
    // warehouse or a missing use: those the user has to choose, so the focus goes there even then.
    [[noreturn]] void operator()(const Message& message, const QString& field = {}, bool always = false) const {
        throw Refusal(message).at(till.autoguardar && !always ? QString() : field);
    }

    /// A refusal of the line's code or quantity: of the line that the next scan fills, a refusal of a line.
    [[noreturn]] void codeOrQuantity(const Message& message, const QString& field = {}) const {
        Refusal refusal = Refusal(message).at(till.autoguardar ? QString() : field);
        if (nextScan)
            throw std::move(refusal).ofALine();
        throw refusal;
    }
};

void checkLineLimits(Session& session, const SalesRegister& till, const LinesSoFar& sofar, const Refuser& refuse) {
    if (session.fnc_eselcliente(limitsTo20Lines) && sofar.rowsAdded > mostLines)
        refuse({"No puede facturar más artículos", Icon::Information});
    // met_validacantidadprod has already told the user why, so the refusal that follows carries no
    // message.
    if (session.fnc_eselcliente(limitsLinesByLayout) &&
        !met_validacantidadprod(session, till.ccodigocaj, sofar.rowsAdded))
        refuse({});
}

// Loads the product again for the entry's warehouse but keeps the description and the price, which
// the user may have typed over. An empty code is left for checkFields to refuse.
void reload(Session& session, const ProductLoader& loader, const SaleTerms& terms, LineEntry& line,
            const LinesSoFar& sofar, const Refuser& refuse) {
    if (session.fnc_eselcliente(checksWithoutReload) || line.cnumproduc.isEmpty() || sofar.justLoaded)
        return;
    // The loader's own message is shown first; the refusal that goes on to the caller is the
    // general one about the quantity.
    try {
        loader.load(line, terms, {.warehouse = line.ccodbodega, .keepDescription = true, .keepPrice = true});
    } catch (const Refusal& refusal) {
        session.user.tell(refusal.message);
        refuse.codeOrQuantity(stop("Verifique la cantidad a facturar."), "ncantidad");
    }
}

// Checks the entry by itself, without the other lines of the invoice. A lot that expires on the
// work date still passes; an earlier expiry asks the user, and a no refuses without a message
// because the question has already said it.
void checkFields(Session& session, const SalesRegister& till, const LineEntry& line, const Refuser& refuse) {
    if (line.cnumproduc.trimmed().isEmpty())
        refuse.codeOrQuantity(stop("Debe seleccionar un producto"), "cnumproduc");
    if (line.ncantidad <= 0)
        refuse.codeOrQuantity(stop("La cantidad de producto es incorrecta"), "ncantidad");
    // Compares this entry's quantity alone; checkStock later adds what other lines take from the
    // same stock.
    if (line.cmaneexist && line.ncantidad > line.nexistenci)
        refuse.codeOrQuantity(stop("La cantidad de producto excede la existencia en la bodega respectiva"),
                              "ncantidad");
    if (line.npreciouni <= 0)
        refuse.codeOrQuantity(stop("El precio del producto debe ser mayor que cero"), "cnumproduc");
    if (line.cmaneexist && line.ccodbodega.isEmpty())
        refuse(stop("El producto maneja existencia, debe seleccionar la bodega."), "ccodbodega", true);
    // A lot's expiry and the operation type are both checked.
    if (!line.clote.isEmpty() && line.dfechavenc.isValid() && line.dfechavenc < session.workDate() &&
        !session.user.confirm("El producto se encuentra vencido , desea continuar ?.", "Control de Vencimiento."))
        refuse({});
    // The code 00 counts as no operation type chosen.
    if (till.prp_pidetipope && (line.ccodoperac.isEmpty() || line.ccodoperac == u"00"))
        refuse({"Debe ingresar el tipo de operación para el producto.", Icon::Information, "CONTROL"}, "ccodoperac");
    if (till.cusodesch && line.ccodigodes.isEmpty())
        refuse(stop("Debe seleccionar la utilización del producto"), "cmbusodesecho", true);
}

/// What the invoice asks of one stock row: the other lines on it, and the quantity typed.
Decimal askedOf(Session& session, const LineEntry& line, const LinesSoFar& sofar) {
    if (session.fnc_eselcliente(checksTypedQuantityAlone))
        return line.ncantidad;
    // If other lines hold 4 and 3 of the same warehouse, product and lot and 5 are typed now, 12
    // are asked. The line under change is left out, since its old quantity is being replaced:
    // changing 4 into 6 asks for 6, not 10.
    Decimal asked = line.ncantidad;
    for (std::size_t index = 0; index < sofar.lines.size(); ++index) {
        const InvoiceLine& other = sofar.lines[index];
        if (index != sofar.changing && same(other.ccodbodega, line.ccodbodega) &&
            same(other.cnumproduc, line.storedCode()) && same(other.clote, line.clote))
            asked += other.ncantidad;
    }
    return asked;
}

// Products with lots are held to the lot's stock as loaded in the entry, and end there. Products
// without lots are checked only where cvalminimo is set, against a row read from the database at
// this moment.
void checkStock(Session& session, const SalesRegister& till, const LineEntry& line, const LinesSoFar& sofar,
                const Refuser& refuse) {
    if (!line.cmaneexist)
        return;
    // Null when the entry holds no stock row for this warehouse and lot; only the branch for lots
    // reads it before it is pointed at the fresh row.
    const StockRow* row = line.stockAt(line.ccodbodega, line.clote);
    const Decimal asked = askedOf(session, line, sofar);
    if (line.cexistlote) {
        if (!row)
            refuse.codeOrQuantity(stop("No existe el lote de producto seleccionado."));
        if (row->nexistenci < asked)
            refuse.codeOrQuantity(stop("La cantidad a facturar excede la existencia para el lote seleccionado."));
        return;
    }
    if (!till.cvalminimo)
        return;
    // The stock row as it stands now, for the minimum.
    const std::optional<Row> now =
        session.db.orSay(stop("No se puede verificar la existencia mínima del producto seleccionado."))
            .row("select nexistenci, nminexiste from inexistenc where ccodbodega = :bodega and cnumproduc = :producto "
                 "and clote = :lote",
                 {{"bodega", line.ccodbodega}, {"producto", line.storedCode()}, {"lote", line.clote}});
    // No stock row means nothing to compare with, and the line passes this check.
    if (!now)
        return;
    // A local copy in the shape of a stock row; row points at it, so it has to live until the end
    // of the function.
    const StockRow current{line.ccodbodega, line.clote, now->number("nexistenci"), now->number("nminexiste"), {}};
    row = &current;
    // With 12 in stock and a minimum of 5, selling 7 leaves 5 and already brings the notice. It
    // only informs; the line goes on to the next test.
    if (row->nexistenci - line.ncantidad <= row->nminexiste)
        session.user.tell(
            {"La existencia del artículo se encuentra bajo el mínimo de ésta bodega.", Icon::Information});
    // Asking for exactly what is there is allowed.
    if (row->nexistenci < asked) {
        refuse.codeOrQuantity(
            {"La cantidad de producto solicitada en ésta factura, excede la existencia en la bodega seleccionada",
             Icon::Information, "validar_item"});
    }
}

void checkMonthlyLimit(Session& session, const SaleTerms& terms, const LineEntry& line, const LinesSoFar& sofar,
                       const Refuser& refuse) {
    // Only associates with a code are limited, and only where the parameter read next switches the
    // limit on.
    if (!session.fnc_eselcliente(limitsMonthlyPurchases) || !terms.isAssociate || terms.cidasociad.isEmpty())
        return;
    if (!session.db.value("select cmaxiprodu from faparametr").yes())
        return;
    // The month is taken from the work date and runs from its first day up to, but not including,
    // the first day of the next one. A time of day on the last day therefore still counts, and
    // December runs into January without a special case.
    const QDate today = session.workDate();
    // Two scalar subqueries without a table give one row, and coalesce turns an empty sum into 0,
    // so the row is read without a test.
    const Row sums =
        *session.db.row("select (select coalesce(sum(ncantidad), 0) from fabitaxsoc where cidasociad = :socio "
                        "and dfechamovi >= :desde and dfechamovi < :hasta) as bought, "
                        "(select coalesce(sum(ncantmaxim), 0) from faprodxsoc where cidasociad = :socio) as limit_",
                        {{"socio", terms.cidasociad},
                         {"desde", QDate(today.year(), today.month(), 1)},
                         {"hasta", QDate(today.year(), today.month(), 1).addMonths(1)}});
    Decimal onInvoice;
    for (const InvoiceLine& other : sofar.lines)
        onInvoice += other.ncantidad;
    if (line.ncantidad + sums.number("bought") + onInvoice > sums.number("limit_"))
        refuse({"El cliente ha excedido su límite de compras con este producto", Icon::Stop, "Mensaje del Sistema"});
}

} // namespace

// Answers the first match. A line whose code carries its price matches another such line whatever
// the amounts; other lines must agree in price and discount, so the same product at 500 and at 450
// stays on two lines.
std::optional<std::size_t> repeatedLine(const std::vector<InvoiceLine>& lines, const LineEntry& line) {
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const InvoiceLine& other = lines[index];
        const bool samePlace =
            same(other.ccodbodega, line.ccodbodega) && same(other.cnumproduc, line.storedCode()) &&
            (line.cmaneexist ? same(other.clote, line.clote) : other.cdescprodu == line.cdescprodu.trimmed());
        const bool sameTerms = line.pricedByLabel ? other.pricedByLabel
                                                  : !other.pricedByLabel && other.npreciouni == line.npreciouni &&
                                                        other.ndescuento == line.ndescuento;
        if (samePlace && sameTerms)
            return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> validar_item(Session& session, const SalesRegister& till, const ProductLoader& loader,
                                        const SaleTerms& terms, LineEntry& line, const LinesSoFar& sofar) {
    const Refuser refuse{till, sofar.nextScan};
    checkLineLimits(session, till, sofar, refuse);
    reload(session, loader, terms, line, sofar, refuse);
    checkFields(session, till, line, refuse);
    checkStock(session, till, line, sofar, refuse);
    // A quantity of 1.5 is refused unless the product's row allows decimals; when the entry holds
    // no product row the test is left out.
    if (line.ncantidad != line.ncantidad.truncated() && line.product && !line.product->yes("cdecimales"))
        refuse.codeOrQuantity(stop("El producto seleccionado no admite decimales en la cantidad a facturar."),
                              "ncantidad");
    checkMonthlyLimit(session, terms, line, sofar, refuse);
    // Only a new line can be added to a stored one. A line under change would otherwise find
    // itself among the stored lines.
    return sofar.state == LineState::New ? repeatedLine(sofar.lines, line) : std::nullopt;
}

// Asks two stored procedures in turn: first whether this customer may be invoiced the product at
// all, then whether the quantity exceeds the month's maximum. An empty answer from either lets the
// sale pass.
void met_validarcantidad(Session& session, const QString& product, const QString& customer, Decimal quantity) {
    const Table allowed = session.db.orSay(stop("Inconsistencia consulta validez de asociado."))
                              .call("USP_Sel_ValidarAsociadoFacturacion_FILTER", {product, customer.trimmed()});
    refuseIf(!allowed.empty() && allowed.front().text("permitefact") == u"N",
             stop("No se permite facturar este producto, debe seleccionar un asociado, por favor verificar."));
    const Table maximum =
        session.db.orSay(stop("Inconsistencia al consultar y validar la cantidad maxima del producto a facturar."))
            .call("USP_Sel_ValidaCantidadMaximaVentasMesProducto_FILTER",
                  {product, quantity.toString(4), customer.trimmed()});
    if (maximum.empty() || maximum.front().text("sobrepaso") != u"S")
        return;
    const Row& answer = maximum.front();
    QStringList reasons;
    if (answer.text("mensaje1") == u"S") {
        reasons += "Estimado usuario, según la cantidad indicada en el parámetro máximo de venta al mes por asociado "
                   "ya sele facturó la cantidad máxima en el mes actual.";
    }
    if (answer.text("mensaje2") == u"S") {
        reasons += "Estimado usuario, según la cantidad indicada en el parámetro máximo de venta al mes por asociado "
                   "la cantidad disponible por facturar son de: " +
                   answer.number("disponible").rounded(0).toString() + " productos.";
    }
    // All reasons but the last are shown here, and the last travels in the refusal. With two
    // reasons the user sees the first now and the second from whoever handles the refusal; with
    // one, nothing is shown here.
    for (qsizetype index = 0; index + 1 < reasons.size(); ++index)
        session.user.tell(stop(reasons[index]));
    throw Refusal(stop(reasons.isEmpty() ? QString() : reasons.back()));
}

bool met_validacantidadprod(Session& session, const QString& ccodigocaj, int rowsAdded) {
    // Rows that fit each print format, by report name in capitals, as the lookup converts the
    // stored name before comparing.
    static const QMap<QString, int> mostRows{{"FACTUGRAF_ZELU1", 14}, {"FACTUGRAF_ZELU2", 26}};
    std::optional<Row> format;
    // A failed read refuses the line. A read that finds no format, or a format not in the table,
    // gives 0 below, which means no limit.
    if (session.db.attempt([&] {
            format =
                session.db.row("select e.creporte from faparacaja p join faencimpre e on e.cconsforma = p.cconsforma "
                               "where p.ccodigocaj = :caja order by p.ccodmoneda",
                               {{"caja", ccodigocaj}});
        })) {
        session.user.tell("No existe formato de factura.");
        return false;
    }
    const int most = format ? mostRows.value(format->text("creporte").trimmed().toUpper(), 0) : 0;
    // rowsAdded does not yet count the line being checked: for a format of 14 rows, 13 added lets
    // the fourteenth in and 14 refuses the next.
    if (most > 0 && rowsAdded >= most) {
        session.user.inform("No puede facturar más artículos");
        return false;
    }
    return true;
}

} // namespace nivar
