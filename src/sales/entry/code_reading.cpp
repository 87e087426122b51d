/*
 * Turns a typed or scanned reading into a 15-character product code, plus a quantity when the
 * reading came from a scale. readProductCode passes the text through the rewrites that the
 * installation uses, each working on the result of the one before, and pads it at the end.
 * Reordering them would change what the later ones recognise.
 */
#include "sales/entry/code_reading.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

NIVAR_QUIRK(translatesExternalCodes, "0441");
NIVAR_QUIRK(codesApostrophesAsHyphens, "0285");
NIVAR_QUIRK(readsScaleLabels, "0171");
/// Installations whose scanned code may be a scale's code carrying the product and its weight.
NIVAR_QUIRK(readsScaleCodes, "0008");
NIVAR_QUIRK(prefixesBarCodes, "0428");

const char* const externalCodes = "USP_SEL_Facturacion_ValidacionCodigoExterno";
const char* const scaleCodes = "USP_SEL_FACTUCOD_ROMANA_FILTER";
const QString barCodePrefix = "CR##R%";
constexpr int scaleCodeLength = 12;

QString externalCode(Session& session, const QString& reading) {
    if (!session.catalogue.fnc_existeusp(externalCodes))
        return reading;
    // The reading stays as it is when the procedure fails, returns no row or does not answer "S".
    QString code = reading;
    session.db.attempt([&] {
        const Table rows = session.db.call(externalCodes, {reading.trimmed()});
        if (!rows.empty() && rows.front().text("aplica") == u"S")
            code = rows.front().text("cnumproduc").trimmed();
    });
    return code;
}

/// A label that starts with "26" holds the product in its characters 3 to 6 and the quantity, six digits, in 7 to 12.
void readScaleLabel(CodeReading& reading, QString& code) {
    // "260123001500" gives product "0123" and quantity 1500; any other start leaves the reading
    // alone.
    if (!code.startsWith("26"))
        return;
    // This is a view into code, so code may be overwritten only after the quantity has been
    // parsed. A label that is too short gives fewer than six characters and is refused below.
    const QStringView quantity = QStringView(code).mid(6, 6);
    const bool sixDigits = quantity.size() == 6 &&
                           std::ranges::all_of(quantity, [](QChar digit) { return digit >= u'0' && digit <= u'9'; });
    refuseIf(!sixDigits, unknownProduct());
    reading.quantity = Decimal::parse(quantity).value();
    reading.weighed = true;
    code = code.mid(2, 4);
}

/// A long reading is asked of the scale's procedure, unless it is a product whose category says it is its own code.
void readScaleCode(Session& session, CodeReading& reading, QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.size() < scaleCodeLength)
        return;
    const Value ownCode = session.db.value("select c.caplicodpe from inproducto p join incateprod c "
                                           "on c.ccateprodu = p.ccateprodu where p.cnumproduc = :code",
                                           {{"code", paddedProductCode(trimmed)}});
    // An unknown product gives null and goes on to the procedure.
    if (!ownCode.isNull() && ownCode.text() == u"N")
        return;
    session.db.attempt([&] {
        const Table rows = session.db.call(scaleCodes, {trimmed});
        if (rows.empty())
            return;
        code = rows.front().text("cnumproduc");
        const Decimal quantity = rows.front().number("ncantprodu");
        // A scale code without a quantity counts as one unit.
        reading.quantity = quantity.isZero() ? Decimal(1) : quantity;
        reading.weighed = true;
    });
}

} // namespace

Message unknownProduct() {
    return {"El producto seleccionado no existe", Icon::Warning, "cargar_producto"};
}

QString paddedProductCode(const QString& code) {
    const QString trimmed = code.trimmed();
    // "123" becomes "000000000000123".
    return trimmed.size() >= 15 ? trimmed.left(15) : trimmed.rightJustified(15, '0');
}

CodeReading readProductCode(Session& session, const QString& reading, bool barCodeOnly) {
    CodeReading result;
    QString code = reading;
    if (session.fnc_eselcliente(translatesExternalCodes))
        code = externalCode(session, code);
    if (session.fnc_eselcliente(codesApostrophesAsHyphens))
        code.replace('\'', '-');
    if (session.fnc_eselcliente(readsScaleLabels))
        readScaleLabel(result, code);
    else if (session.fnc_eselcliente(readsScaleCodes))
        readScaleCode(session, result, code);
    if (session.fnc_eselcliente(prefixesBarCodes) && barCodeOnly && code.startsWith(barCodePrefix))
        code = code.mid(barCodePrefix.size());
    // Padding an empty reading would give fifteen zeros, a code that nobody typed.
    if (!code.trimmed().isEmpty())
        result.code = paddedProductCode(code);
    return result;
}

} // namespace nivar
