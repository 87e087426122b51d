/*
 * Builds a report to show a layout with, from the layout's own `sample` if it has one, and makes
 * up rows when that leaves none. A made-up value follows from the column's name and row number
 * alone, without clock or chance, so the same call gives the same value. The name's pattern
 * settles the type unless the caller gives one, and further patterns pick the wording or the
 * range.
 */
#include "output/engine/samples.h"

#include "output/document.h"
#include "output/layout.h"

#include <QRegularExpression>

namespace nivar {
namespace {

constexpr int sampleRows = 12;

bool mentions(const QString& name, const char* pattern) {
    return name.contains(QRegularExpression(pattern));
}

/// "nmonto" and "vlcn_vuelto" are numbers, "dfechacrea" a date.
char typeOf(const QString& name) {
    // Asked first, because the next test takes every name that begins with "n": "nombre" would
    // become a number.
    if (mentions(name, "^nom|^nota"))
        return 'c';
    if (mentions(name, "^n|^ln|^v..n_|monto|total|saldo|precio|cantidad|costo"))
        return 'n';
    return mentions(name, "^dfec|^v..d_|fecha") ? 'd' : 'c';
}

QString sampleText(const QString& name, qsizetype row) {
    static const QStringList people{"Mora Solano Ana Lucía", "Jiménez Araya Carlos", "Núñez Vega María José"};
    static const QStringList things{"Arroz blanco 99% grano entero", "Café molido 500 g", "Azúcar",
                                    "Jabón líquido para ropa, aroma limón", "Leche semidescremada"};
    if (mentions(name, "ruta|logo"))
        return {};
    if (mentions(name, "signo|sigmon"))
        return "₡";
    // Must come before the wider test for "nom" below: "cnomcliente" gets a person, while
    // "cnomproduc" falls through to a product.
    if (mentions(name, "nom.*(cli|aso|usu|per|com|prov)|cliente$|cajero$"))
        return people[row % people.size()];
    if (mentions(name, "nom|des|deta|nota|observ|direc|leyenda"))
        return things[row % things.size()];
    return QString("%1").arg(row + 1, mentions(name, "^cnum") ? 10 : 4, 10, QChar('0'));
}

Table madeUpRows(const Layout& layout) {
    Table rows;
    for (int row = 0; row < sampleRows; ++row) {
        Row keys{{"sample", row}};
        int span = sampleRows;
        for (const banded::Group& group : layout.groups) {
            // Halving nests the groups: with two of them, rows 0 to 5 share the outer value and
            // rows 0 to 2 the inner one. A third level gets 1, a new value in each row, and `max`
            // keeps deeper levels from dividing by zero.
            span = std::max(span / 2, 1);
            for (const QString& column : group.by)
                keys.set(column, banded::sampleValue(column, row / span));
        }
        rows.append(keys);
    }
    return rows;
}

} // namespace

Value banded::sampleValue(const QString& name, qsizetype row, char type) {
    const QString lower = name.toLower();
    switch (type ? type : typeOf(lower)) {
    case 'n': {
        // From 1 to 9973, so never zero; as an amount that is 12.25 to 122169.25. The fixed seed
        // keeps the hash independent of the one Qt draws for each process.
        const qint64 spread = (qHash(lower, 1) % 9973 + row * 7919) % 9973 + 1;
        return mentions(lower, "cant|porc|tasa|plazo|dias|^nnum") ? Decimal(spread % 24 + 1)
                                                                  : Decimal(spread) * 12.25_d;
    }
    case 'd':
        return QDate(2024, 3, 1).addDays(row);
    case 'l':
        return true;
    default:
        return sampleText(lower, row);
    }
}

Report sampleReport(const Layout& layout) {
    Report report = layout.sample ? layout.sample() : Report();
    report.layout = layout.names.value(0);
    report.isSample = true;
    if (report.rows.empty())
        report.rows = madeUpRows(layout);
    // Set last, so that they also apply to a report that came from `sample`.
    report.values.set("vpbc_nomempresa", "Asociación Solidarista de Ejemplo");
    report.values.set("vpbc_nomusuario", "Ana Mora");
    report.values.set("printed_at", QDateTime({2024, 3, 31}, {15, 30}));
    return report;
}

} // namespace nivar
