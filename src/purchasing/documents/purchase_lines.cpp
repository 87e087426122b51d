/*
 * Decides whether a purchase line may be written, and carries the consequences of its save or
 * delete to the other tables. The checks refuse by throwing at the first failure: the line's own
 * fields come first, then the totals of the document and of the order it received. The steps
 * around the write run apart from the checks and move the order's totals by the same differences
 * that the checks measured against its columns. Several branches depend on the installation and on
 * which tables or routines its catalogue holds, so they are tested before use. The functions keep
 * no state; what they share is passed in as the checks, the rows and the session.
 */
#include "purchasing/documents/purchase_lines.h"

#include "base/numeric_column.h"
#include "core/errors.h"
#include "core/installations.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "ledger/chart_of_accounts.h"
#include "purchasing/purchasing_quirks.h"
#include "sales/posting/supplier_payables.h"

namespace nivar {
namespace {

/// Installations that log the tax percentage typed on each purchase line.
NIVAR_QUIRK(logsLinePercentage, "0040", "0336");
/// Installations whose lines take the tax of the supplier's tax type.
NIVAR_QUIRK(taxesBySupplierType, "0478", "0498");

/// `cpdetadocu.ncantidad`, numeric(18,4), and `npreciouni`, numeric(18,5); its amounts and the header's totals are
/// numeric(15,2), as are the totals of the order that the document received.
constexpr NumericColumn purchasedQuantity{14, 4};
// Each pair gives the digits before and after the decimal point: numeric(18,5) leaves 18 - 5 = 13
// before it, as numeric(18,4) leaves 14.
constexpr NumericColumn purchasePrice{13, 5};

// Both routines are optional in a database: each name is looked up in the catalogue before it is
// called, so lookup and call must use the same constant.
constexpr auto taxCreditRoutine = "Usp_Del_CuentasXPagar_DelInfoIVACred_Key";
constexpr auto taxDifferenceRoutine = "Usp_Gen_Cxp_IngreBitDifeIVA_Filter";

// Guards the log of percentages on both save and delete. The installation must be listed and the
// table must exist, so a listed installation without the table skips the log instead of failing.
bool keepsPercentages(Session& session) {
    return session.fnc_eselcliente(logsLinePercentage) &&
           session.catalogue.fnc_existecampotabla("cpimpuprod", "cllavedeta");
}

/// The order's key forms of a document: the one it has and the older 15-digit one.
QStringList keyForms(const QString& cllavedocu) {
    // The given key stays first and the list is never empty, which modificar_orden relies on when
    // it takes the front and the back. A key that cannot be read into its parts yields only
    // itself.
    QStringList forms{cllavedocu};
    // Passing the number through an integer drops any leading zeros before the key is built again,
    // so "000123" enters it as "123".
    if (const std::optional<PayableKeyParts> parts = readPayableKey(cllavedocu))
        forms += payableKey(QString::number(parts->number.toLongLong()), parts->supplier);
    // Where both forms come out equal one is left, and front and back are then the same key.
    forms.removeDuplicates();
    return forms;
}

/// The line's quantity, unit price and amounts against the columns of `cpdetadocu`.
void checkColumns(const Row& line) {
    // The last argument names the field at fault. Quantity and unit price have column sizes of
    // their own; the three amounts below share that of lineAmount.
    refuseBeyond(line.optional("ncantidad").number(), purchasedQuantity, "La cantidad", "ncantidad");
    refuseBeyond(line.optional("npreciouni").number(), purchasePrice, "El precio unitario", "npreciouni");
    refuseBeyond(line.optional("nmontodesc").number(), lineAmount, "El monto del descuento", "nmontodesc");
    refuseBeyond(line.optional("npreciotot").number(), lineAmount, "El precio neto de la línea", "npreciotot");
    refuseBeyond(line.optional("nmtoimpues").number(), lineAmount, "El monto de impuestos de la línea", "nmtoimpues");
}

// Shared by the new, the loaded and the modified line. The order of the refusals decides which
// message the user meets when several fields are wrong, and the column sizes come last, once the
// required texts are present.
void checkFields(Session& session, const PurchaseLineChecks& checks, const Row& line, bool isNew) {
    refuseIf(line.text("cnumproduc").trimmed().isEmpty(), stop("Debe incluir el producto"), "cnumproduc");
    refuseIf(line.text("cdescprodu").trimmed().isEmpty(), stop("Debe incluir la descripción del producto"),
             "cdescprodu");
    refuseIf(line.text("cunimedida").trimmed().isEmpty(), stop("Debe incluir la unidad de medida del producto"),
             "cunimedida");
    // Under the older suite a new line's account is not compared with the chart; every other check still holds.
    if (!(isNew && session.onOlderSuite())) {
        // A modified line reaches this even under the older suite, because the exemption needs
        // both conditions.
        ChartOfAccounts chart(session);
        // An empty description is the sign that the account cannot be used.
        refuseIf(chart.busca_cuenta(line.text("ccuentacon")).isEmpty(), stop("La cuenta contable es incorrecta"),
                 "ccuentacon");
    }
    // readLineChecks leaves lotProduct false, so a lot is demanded only once the caller has set it
    // for the product at hand.
    refuseIf(checks.lotProduct && line.text("clote").trimmed().isEmpty(), stop("Debe incluir el número del lote."),
             "clote");
    refuseIf(checks.operationTypeRequired && line.text("ccodoperac") == "00",
             stop("Es necesario ingresar el tipo de operación."), "ccodoperac");
    checkColumns(line);
}

/// The net, the tax and the total of the stored lines of the document, or of the order that it received, less those
/// of the lines of `replaced` keys, read as one row.
Row sumsOf(Session& session, const Sql& lines, const QStringList& replaced) {
    // An aggregate without grouping returns one row even when no line matches, so the result can
    // be dereferenced, and coalesce turns its null sums into 0. Leaving out the replaced keys
    // keeps a modified line from counting twice, as stored and as typed.
    return *session.db.row(Sql("select coalesce(sum(npreciotot), 0) as net, coalesce(sum(nmtoimpues), 0) as tax, "
                               "coalesce(sum(nmontodesc), 0) as discount from cpdetadocu where ") +
                           lines + Sql(" and not ") + dialect::isOneOf("cllavedeta", replaced));
}

} // namespace

// Only the product is trimmed: document "A1" and product "P7  " give "A1P7". With no line number
// in the key, a document can hold one line per product.
QString purchaseLineKey(const QString& cllavedocu, const QString& cnumproduc) {
    return cllavedocu + cnumproduc.trimmed();
}

PurchaseLineChecks readLineChecks(Session& session, const QString& cllavedocu, bool fromOrders) {
    // The error given through orSay covers a failed read; the refusal after it covers a parameters
    // table without rows, with the same message.
    const std::optional<Row> parameters =
        session.db.orSay(stop("No se pudo consultar los parámetros de CxP.", "CONTROL"))
            .row("select cpidetipop from cpparametr order by cpidetipop limit 1", {});
    refuseIf(!parameters, stop("No se pudo consultar los parámetros de CxP.", "CONTROL"));
    return {.cllavedocu = cllavedocu,
            .fromOrders = fromOrders,
            .operationTypeRequired = parameters->text("cpidetipop") == "S"};
}

// Both duplicate tests come before the field checks, so a repeated product is reported as such
// even when the rest of the line is still incomplete.
void checkNewPurchaseLine(Session& session, const PurchaseLineChecks& checks, const Row& line) {
    const QString product = line.text("cnumproduc").trimmed();
    // The order's own detail is searched, not the document's lines, so a product of the order is
    // refused here even while the document has no line for it.
    const bool ordered = session.db.orSay(stop("Se produjo una inconsistencia al seleccionar los productos", "Validar"))
                             .exists("select 1 from cpordedocu o join cpdetaorde d on d.cnumeorden = o.cnumeorden "
                                     "where o.cllavedocu = :key and d.cnumproduc = :product",
                                     {{"key", checks.cllavedocu}, {"product", product}});
    refuseIf(ordered,
             stop("No se puede agregar el producto porque ya se encuentra \nregistrado en el detalle de la "
                  "compra, favor revisar.",
                  "Validar"),
             "cnumproduc");
    // The key is built from the product typed, not read from the line, so the test does not depend
    // on the line's key being filled in already.
    refuseIf(session.db.exists("select 1 from cpdetadocu where cllavedeta = :line",
                               {{"line", purchaseLineKey(checks.cllavedocu, product)}}),
             stop("Ya existe el articulo en esta factura de compra"), "cnumproduc");
    checkFields(session, checks, line, true);
    checkPurchaseTotals(session, checks.cllavedocu, {line}, true);
}

// The totals are not part of this check, unlike that of a typed line; only the fields and their
// column sizes are.
void checkLoadedPurchaseLine(Session& session, const PurchaseLineChecks& checks, const Row& line,
                             const QString& cnumeorden) {
    try {
        // The line counts as new, so under the older suite its account is not compared with the
        // chart.
        checkFields(session, checks, line, true);
    } catch (Refusal& refusal) {
        // The refusal is caught by reference, completed and thrown again as the same object, so
        // the field it names is kept while its text gains the product and the order.
        refusal.message.text += ": línea del producto " + line.text("cnumproduc").trimmed() + " " +
                                line.text("cdescprodu").trimmed() + " de la orden " + cnumeorden.trimmed();
        throw;
    }
}

void checkModifiedPurchaseLine(Session& session, const PurchaseLineChecks& checks, const Row& line) {
    // The quantity limit holds only for documents whose lines come from an order; other lines go
    // straight to the field checks.
    if (checks.fromOrders) {
        const Table ordered =
            session.db.query("select d.ncantidad from cpordedocu o join cpdetaorde d on d.cnumeorden = o.cnumeorden "
                             "where o.cllavedocu = :key and d.cnumproduc = :product order by d.nnumlinea",
                             {{"key", checks.cllavedocu}, {"product", line.text("cnumproduc").trimmed()}});
        // No matching order line means that there is no quantity to compare with, and it is told
        // apart from an approved quantity of 0.
        refuseIf(ordered.empty(),
                 stop("No fue posible encontrar los datos de la orden de compra para validar la cantidad"));
        // The product may stand on several lines of the order, and their quantities add up: with 6
        // and 4 approved, 10 passes and 10.5 is refused.
        Decimal quantity;
        for (const Row& row : ordered)
            quantity += row.number("ncantidad");
        refuseIf(line.number("ncantidad") > quantity, stop("La cantidad excede la aprobada en la orden de compra"),
                 "ncantidad");
    }
    checkFields(session, checks, line, false);
    checkPurchaseTotals(session, checks.cllavedocu, {line}, true);
}

// Suppose stored lines with nets of 100 and 50, the second now typed as 70. The others sum to 100,
// the document comes to 170, and the order moves by 70 - 50 = 20. For the replacement to work,
// each line must carry its cllavedeta.
void checkPurchaseTotals(Session& session, const QString& cllavedocu, const std::vector<Row>& lines, bool movesOrder) {
    QStringList keys;
    Decimal net, tax, discount, before;
    for (const Row& line : lines) {
        keys += line.optional("cllavedeta").text();
        net += line.optional("npreciotot").number();
        tax += line.optional("nmtoimpues").number();
        discount += line.optional("nmontodesc").number();
    }
    const Row others = sumsOf(session, Sql("cllavedocu = :key", {{"key", cllavedocu}}), keys);
    // Charges belong to the document's header rather than to a line, so they enter only the grand
    // total below.
    const Decimal charges =
        session.db.value("select nmontocarg from cpdocument where cllavedocu = :key", {{"key", cllavedocu}}).number();
    const Decimal documentNet = others.number("net") + net, documentTax = others.number("tax") + tax;
    refuseBeyond(documentNet, lineAmount, "El precio neto de la factura", "npreciotot");
    refuseBeyond(documentTax, lineAmount, "El monto de impuestos de la factura", "nmtoimpues");
    // The discount is held to its own column and takes no part in the total, which is net plus tax
    // plus charges.
    refuseBeyond(others.number("discount") + discount, lineAmount, "El descuento de la factura", "nmontodesc");
    refuseBeyond(documentNet + documentTax + charges, lineAmount, "El total de la factura", "npreciotot");
    if (!movesOrder)
        return;
    // The order that the document received moves by the lines' difference from what is stored.
    const std::optional<Row> order = session.db.row(
        Sql("select o.nmontoneto, o.nmontoimpu, o.nmontotota from cpordenes o join cpordedocu d on d.cnumeorden = "
            "o.cnumeorden where ") +
        dialect::isOneOf("d.cllavedocu", keyForms(cllavedocu)) + Sql(" order by o.cnumeorden limit 1"));
    // Without an order there are no further totals to move, and the check ends with the
    // document's.
    if (!order)
        return;
    // These are the same lines as they are stored now. A new line has no stored row and
    // contributes 0, so the order moves by its whole amount.
    const Row stored = *session.db.row(Sql("select coalesce(sum(npreciotot), 0) as net, coalesce(sum(nmtoimpues), 0) "
                                           "as tax from cpdetadocu where ") +
                                       dialect::isOneOf("cllavedeta", keys));
    // Either difference may be negative, when a line is lowered.
    const Decimal netMoved = net - stored.number("net"), taxMoved = tax - stored.number("tax");
    refuseBeyond(order->number("nmontoneto") + netMoved, lineAmount, "El precio neto de la orden de compra",
                 "npreciotot");
    refuseBeyond(order->number("nmontoimpu") + taxMoved, lineAmount, "El monto de impuestos de la orden de compra",
                 "nmtoimpues");
    refuseBeyond(order->number("nmontotota") + netMoved + taxMoved, lineAmount, "El total de la orden de compra",
                 "npreciotot");
}

// Outside the older suite a failed read reaches the caller as an error. Within it, the description
// is filled inside tolerate, and the caller gets the text in failure when that reports no success.
QString accountDescription(Session& session, const QString& account, const QString& failure) {
    ChartOfAccounts chart(session);
    if (!session.onOlderSuite())
        return chart.busca_cuenta(account);
    QString description;
    return tolerate(session, [&] { description = chart.busca_cuenta(account); }) ? description : failure;
}

// True means that the text must be refused. "Pan & café" gives false, "Jugo 10%" gives true
// because of the percent sign, and an empty text gives false.
bool met_validarcaracteres(const QString& text) {
    static const QString allowed = QStringLiteral("áéíóúÁÉÍÓÚüÜñÑ&- ");
    return std::ranges::any_of(text, [](QChar c) {
        // Letters are compared by range, so an accented letter passes only if it is listed in the
        // constant above.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        return !plain && !allowed.contains(c);
    });
}

bool takesSupplierTaxTypes(Session& session) {
    return session.fnc_eselcliente(taxesBySupplierType) &&
           session.catalogue.fnc_existecampotabla("cpcuenimpu", "ccodtipimp") &&
           session.catalogue.fnc_existecampotabla("cptimpxpro", "ccodprovee");
}

// An empty result and a 0 differ: empty means that the supplier's type decides nothing, while 0 is
// a percentage found for it.
std::optional<Decimal> supplierTaxPercentage(Session& session, const QString& ccodprovee, const QString& kind) {
    if (!takesSupplierTaxTypes(session))
        return std::nullopt;
    const Table types = session.db.orSay(stop("Inconsistencia al consultar los tipos de impuesto del proveedor."))
                            .query("select ccodtipimp from cptimpxpro where ccodprovee = :supplier and "
                                   "ccodtipimp = :type order by ccodtipimp",
                                   {{"supplier", ccodprovee}, {"type", kind == "FE" ? "01" : "03"}});
    // Stays empty if the loop has no rows. A type that the supplier has but that lacks a row in
    // cpcuenimpu gives 0 instead.
    std::optional<Decimal> percentage;
    for (const Row& type : types) {
        const std::optional<Row> account =
            session.db.orSay(stop("Inconsistencia al consultar la cuenta del tipo de impuesto del proveedor."))
                .row("select nporcimpue from cpcuenimpu where ccodtipimp = :type", {{"type", type.text("ccodtipimp")}});
        percentage = account ? account->number("nporcimpue") : Decimal();
    }
    return percentage;
}

Table departmentQuantities(Session& session, const QString& cllavedeta, const QString& cnumproduc) {
    // The sum is a subquery on each department, so departments without a quantity still appear,
    // with 0, and can be filled in by the user.
    return session.db.query("select d.ccodigodep, d.cdescdepto, coalesce((select round(sum(r.ncantidad), 2) "
                            "from cpdistrdep r where r.cllavedeta = :line and r.cnumproduc = :product and "
                            "r.ccodigodep = d.ccodigodep), 0) as ncantidad from indeptosdp d order by d.ccodigodep",
                            {{"line", cllavedeta}, {"product", cnumproduc}});
}

// For a quantity of 10, departments with 3, 0 and 7 pass. A table holding only zeros differs from
// no table: it sums to 0 and fails by the second message unless the quantity is 0 too. The
// comparison is exact, without a tolerance.
void checkDistribution(const std::optional<Table>& distribution, Decimal quantity) {
    refuseIf(!distribution, stop("Debe distribuir la cantidad por departamentos"));
    Decimal distributed;
    for (const Row& department : *distribution) {
        // Quantities of 0 or less are skipped, matching what saveDistribution stores.
        if (department.number("ncantidad") > Decimal())
            distributed += department.number("ncantidad");
    }
    refuseIf(distributed != quantity,
             stop("La cantidad está mal distribuida por departamentos, Por favor corrija la distribución."));
}

void saveDistribution(Session& session, const QString& cllavedeta, const QString& cnumproduc,
                      const std::optional<Table>& distribution) {
    // The old rows go first and by line key alone. Without a distribution the function ends after
    // this, which leaves the line with none.
    session.db.remove("cpdistrdep", {{"cllavedeta", cllavedeta}});
    if (!distribution)
        return;
    std::vector<Values> rows;
    for (const Row& department : *distribution) {
        if (department.number("ncantidad") > Decimal())
            rows.push_back({{"cllavedeta", cllavedeta},
                            {"cnumproduc", cnumproduc},
                            {"ccodigodep", department.text("ccodigodep")},
                            {"ncantidad", department.number("ncantidad").rounded(2)}});
    }
    session.db.insertAll("cpdistrdep", rows);
}

bool logsTaxDifferences(Session& session) {
    // All three must exist before the parameter is read, as a query on an absent column would
    // fail.
    if (!session.catalogue.fnc_existecampotabla("incateprod", "nimpuestos") ||
        !session.catalogue.fnc_existeusp(taxDifferenceRoutine) ||
        !session.catalogue.fnc_existecampotabla("cpparametr", "cmodivacxp"))
        return false;
    return session.db.fun_traevalor("cpparametr", Sql(), "cmodivacxp").text() == "N";
}

// Callers pass differences, not totals: what a save adds, or the negated amounts of a deleted
// line.
void modificar_orden(Session& session, const QString& cllavedocu, Decimal npreciotot, Decimal nmtoimpues) {
    const std::optional<Row> order =
        session.db.orSay(stop("Se produjo una inconsistencia al seleccionar la orden de compra"))
            .row("select cnumeorden from cpordedocu where cllavedocu in (:key, :older) order by cnumeorden",
                 {{"key", keyForms(cllavedocu).front()}, {"older", keyForms(cllavedocu).back()}});
    // A save that leaves both amounts unchanged, such as one of the description alone, does not
    // write to the order.
    if (!order || (npreciotot.isZero() && nmtoimpues.isZero()))
        return;
    // The additions are made by the database on the values it holds, so the order's totals are not
    // read beforehand. The total is rounded from the exact sum of net and tax.
    session.db.orSay(stop("Se produjo una inconsistencia al modificar la orden de compra"))
        .run("update cpordenes set nmontoneto = nmontoneto + :net, nmontoimpu = nmontoimpu + :tax, "
             "nmontotota = nmontotota + :total where cnumeorden = :order",
             {{"net", npreciotot.rounded(2)},
              {"tax", nmtoimpues.rounded(2)},
              {"total", (npreciotot + nmtoimpues).rounded(2)},
              {"order", order->text("cnumeorden")}});
}

void purchaseLineSaved(Session& session, const QString& cllavedocu, const Row& saved, const std::optional<Row>& before,
                       Decimal nimpuestos) {
    // Without an earlier line the whole amount counts. A net going from 50 to 70 moves the order
    // by 20, and one going from 70 to 50 by -20.
    const Decimal net = saved.number("npreciotot") - (before ? before->number("npreciotot") : Decimal());
    const Decimal tax = saved.number("nmtoimpues") - (before ? before->number("nmtoimpues") : Decimal());
    modificar_orden(session, cllavedocu, net, tax);
    if (logsTaxDifferences(session)) {
        const std::optional<PayableKeyParts> parts = readPayableKey(cllavedocu);
        // The routine is given the line key in its older form, built again from the document's
        // number and supplier plus the trimmed product; a document key that cannot be read leaves
        // the line's own key.
        const QString olderLine = parts ? payableKey(QString::number(parts->number.toLongLong()), parts->supplier) +
                                              saved.text("cnumproduc").trimmed()
                                        : saved.text("cllavedeta");
        const Value catalogue =
            session.db.value("select coalesce(nimpuestos, 0) from inproducto where cnumproduc = :product",
                             {{"product", saved.text("cnumproduc")}});
        // The arguments go by position: document, line, product, the product's percentage in the
        // catalogue, the one used on the line, and the line's tax amount.
        session.db.orSay(stop("Se produjo una inconsistencia al salvar en la bitácora del IVA registrado."))
            .call(taxDifferenceRoutine, {cllavedocu, olderLine, saved.text("cnumproduc"), catalogue.number().rounded(2),
                                         nimpuestos.rounded(2), saved.number("nmtoimpues").rounded(2)});
    }
    if (!keepsPercentages(session))
        return;
    const Statements db = session.db.orSay(
        stop("Se produjo una inconsistencia al salvar el porcentaje de impuesto del producto en la bitácora."));
    // These values serve both as the condition of the update and as the first columns of the
    // inserted row.
    const Values key{
        {"cllavedeta", saved.text("cllavedeta")}, {"cllavedocu", cllavedocu}, {"cnumproduc", saved.text("cnumproduc")}};
    // An update that touches no row means that the line has no logged percentage yet, so one is
    // inserted; saving the line again then changes that row instead of adding another.
    if (db.update("cpimpuprod", {{"nimpuestos", nimpuestos.rounded(2)}}, key) == 0) {
        Values row = key;
        row.push_back({"nimpuestos", nimpuestos.rounded(2)});
        db.insert("cpimpuprod", row);
    }
}

void purchaseLineDeleting(Session& session, const QString& cllavedocu, const Row& line) {
    if (session.catalogue.fnc_existeusp(taxCreditRoutine)) {
        const std::optional<PayableKeyParts> parts = readPayableKey(cllavedocu);
        // A failure of this routine does not stop the delete. When the document key cannot be
        // read, the number goes as an empty text.
        session.db.attempt([&] {
            session.db.call(taxCreditRoutine,
                            {line.text("cnumproduc"), parts ? QString::number(parts->number.toLongLong()) : QString()});
        });
    }
    if (session.fnc_eselcliente(distributesByDepartment))
        session.db.remove("cpdistrdep", {{"cllavedeta", line.text("cllavedeta")}});
    // Negating the amounts takes the line out of the order: a net of 100 and a tax of 13 lower its
    // total by 113.
    modificar_orden(session, cllavedocu, -line.number("npreciotot"), -line.number("nmtoimpues"));
    if (keepsPercentages(session))
        session.db.orSay(stop("Se produjo una inconsistencia al borrar el porcentaje de impuesto del producto."))
            .remove("cpimpuprod", {{"cllavedocu", cllavedocu}, {"cllavedeta", line.text("cllavedeta")}});
}

} // namespace nivar
