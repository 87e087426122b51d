/*
 * Reads conversion factors and unit names, and supplies the lookup and printed listing of
 * conversions. A factor can be read strictly, where a failure reaches the caller, or tolerantly,
 * where it becomes 1. The lookup and the listing share one join, so they cover the same
 * conversions.
 */
#include "catalog/unit_conversions.h"

#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

using namespace banded;

// Alias a is the larger unit and b the smaller; the callers' column lists depend on these letters.
// Inner joins drop a conversion when either unit is missing.
const char* const bothUnits = "inconvunid c join inunidades a on a.cunimedida = c.cunimedida "
                              "join inunidades b on b.cunimedida = c.cunimedid1";

// The single column takes a ready-made sentence, so its name must match the alias cnomunidad in
// printConversions.
Layout conversions() {
    return {.names = {"inreconvun"},
            .title = "Conversiones entre unidades",
            .columns = {column("cnomunidad", "Unidad mayor = factor  unidad menor")},
            .footer = {rule(), paragraph("Conversiones: {count}").muted()}};
}
} // namespace

Decimal readUnitFactor(Session& session, const QString& lineUnit, const QString& productUnit) {
    if (lineUnit == productUnit)
        return 1;
    // The product's unit is matched as the larger one only. With a box of 12 pieces stored, a line
    // in pieces for a product in boxes gets 12, and the reverse gets 1. Ordering by the key
    // settles which row is used if several match.
    const Value found = session.db.value(
        "select nconversio from inconvunid where cunimedida = :product and cunimedid1 = :line order by cllaveconv",
        {{"product", productUnit}, {"line", lineUnit}});
    // A conversion holds 0 until its factor is given: it converts nothing.
    return !found.isNull() && found.number() > 0 ? found.number() : Decimal(1);
}

Decimal unitFactor(Session& session, const QString& lineUnit, const QString& productUnit) {
    // This 1 is the answer when the read throws, because the assignment is then never reached.
    Decimal factor = 1;
    tolerate(session, [&] { factor = readUnitFactor(session, lineUnit, productUnit); });
    return factor;
}

QString getunidad(Session& session, const QString& cunimedida) {
    // The blank survives both a missing unit and a failed read, so a caller cannot tell them apart
    // and must trim before testing for empty.
    QString name = " ";
    tolerate(session, [&] {
        const Value found =
            session.db.value("select cnomunidad from inunidades where cunimedida = :unit", {{"unit", cunimedida}});
        if (!found.isNull())
            name = found.text();
    });
    return name;
}

// Both units have a column cnomunidad, so the aliases cnomunidad1 and cnomunidad2 keep the names
// distinct.
Lookup conversionLookup() {
    return {.title = "Buscar unidad de medida",
            .source = Sql(bothUnits),
            .columns = {{"c.cunimedida", "Unidad Mayor", 90},
                        {"a.cnomunidad as cnomunidad1", "Nombre Unidad Mayor", 200},
                        {"c.cunimedid1", "Unidad Menor", 90},
                        {"b.cnomunidad as cnomunidad2", "Nombre Unidad Menor", 200},
                        {"c.nconversio", "Factor", 120, "999,999,999.9999"},
                        {"c.cllaveconv", "Llave", 90}},
            .initialOrder = 1};
}

void printConversions(Session& session) {
    // The database builds each line as one text, such as "1 Box = 12.0000  Piece". Sorting by that
    // text orders by the larger unit's name, then by the factor as characters, so 12 comes before
    // 2.
    const Table lines =
        session.db.orSay({"{error}", Icon::Stop})
            .query("select " +
                   dialect::joined({"'1 '", "rtrim(a.cnomunidad)", "' = '", "rtrim(cast(c.nconversio as varchar))",
                                    "'  '", "rtrim(b.cnomunidad)"}) +
                   " as cnomunidad from " + bothUnits + " order by 1");
    printListing(session, {"inreconvun", lines});
}

std::vector<Layout> conversionLayouts() {
    return {conversions()};
}

} // namespace nivar
