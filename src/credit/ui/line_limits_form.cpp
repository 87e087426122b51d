/*
 * Describes the maintenance form for the limits of each credit line: amounts, term, percentages
 * and which parts of existing loans count. lineLimitsForm only returns a description, built from
 * percentages for the boxes and checkLimits for the checks before saving; the maintenance
 * framework runs it.
 */
#include "credit/credit_limits.h"
#include "credit/ui/credit_forms.h"

namespace nivar {
namespace {

FieldSpec percentage(const QString& column, const QString& label) {
    // The handler keeps its own copy of the column name because it runs long after this function
    // has returned. On leaving the box, 150 becomes 100, while 100 and below stay as typed.
    return numero(column, label, "999.99").suffix("%").notNegative().onLeave([column](Form& form) {
        form[column].set(std::min(form[column].number(), Decimal(100)));
    });
}

Item percentages() {
    Items boxes{percentage("nmtoaporte", "Aporte Patronal"), percentage("nmtoahorro", "Ahorro Obligatorio"),
                percentage("nmtosalari", "Sobre Salario"), percentage("nmtovolunt", "Navideño")};
    int number = 0;
    // The label number follows the position in this list, not the column name: nmtocesant is
    // "Extraordinario 1" and nmtoaextr1 is "Extraordinario 5". Reordering the list would put the
    // labels over other columns.
    for (const char* column : {"nmtocesant", "nmtoadicio", "nmtoaho31a", "nmtoaho3ob", "nmtoaextr1", "nmtoaextr2"})
        boxes.push_back(percentage(column, "Extraordinario " + QString::number(++number)));
    return Fields(boxes, 2);
}

void checkLimits(MaintenanceForm& form, const Row& line) {
    // The line is the record's key, so it is required only of a new record. Zero passes the three
    // checks below; only negative values are refused, each naming its column.
    refuseIf(form.isNew() && line["ccodigolin"].isEmpty(), "Debe incluir la línea de crédito", "ccodigolin");
    refuseIf(line.number("nmontomaxi") < 0, "El monto máximo debe ser mayor o igual a cero", "nmontomaxi");
    refuseIf(line.number("ncuotamaxi") < 0, "La cuota máxima debe ser mayor o igual a cero", "ncuotamaxi");
    refuseIf(line.number("nplazomaxi") < 0, "El plazo máximo debe ser mayor o igual a cero", "nplazomaxi");
}

} // namespace

// The choices of credit line are read when the description is built. A new record starts at the
// line and a modification at the maximum amount, since the key is already settled by then.
Maintenance lineLimitsForm(Session& session) {
    return {
        .caption = "Líneas de crédito",
        .tabla = "fagrupolin",
        .body = Down{Fields{
                         combos("ccodigolin", "Línea de crédito", choicesOf(olderSuiteLines(session))).key().wide(),
                         numero("nmontomaxi", "Monto máximo", "999,999,999.99").notNegative(),
                         numero("ncuotamaxi", "Cuota máxima", "999,999,999.99").notNegative(),
                         numero("nplazomaxi", "Plazo máximo del crédito a modificar", "999,999,999").notNegative(),
                         optgroup("cparamodif", "Parámetro del crédito a modificar", {{"Cuota", "C"}, {"Plazo", "P"}})
                             .initially("C"),
                         check_si_no("cagrupacre", "Agrupar en un solo crédito"),
                     },
                     Across{Group("Disponibilidad ", percentages()),
                            Group("Montos a considerar de los créditos",
                                  Down{check_si_no("cutilsaldo", "Saldo actual del crédito"),
                                       check_si_no("cutilacumu", "Intereses acumulados no cobrados"),
                                       check_si_no("cutilinter", "Intereses del período"), stretch()})}},
        .mensaje_dups = "Ya están definidos los parámetros de la línea seleccionada",
        .ofocnuevo = "ccodigolin",
        .ofocmodif = "nmontomaxi",
        .valid_salvar = checkLimits,
    };
}

} // namespace nivar
