/*
 * Works out which credit lines a sale can offer and, for one line, the seniority terms and the
 * ceiling that apply to it. The installation decides how cargar_lineas selects the lines, and on
 * the ordinary path fnc_gettasaplazoantig may replace a line's longest term.
 * met_validarmaximocredito pairs a ceiling with what is already owed on the lines counted against
 * it, including credits taken earlier in the same sale.
 */
#include "payments/split/credit_offer.h"

#include "base/texts.h"

namespace nivar {
namespace {

/// Installations that offer the lines of the employer's credit maxima.
NIVAR_QUIRK(linesByEmployer, "1530");
/// Installations that offer fewer lines to associates in an irregular condition.
NIVAR_QUIRK(linesByCondition, "0232");
NIVAR_QUIRK(termsBySeniority, "0114");

Table registerLines(const SaleToPay& sale, const Sql& condition = {}) {
    const Sql usable("a.ccodigocaj = :caja and l.cligafactu = 'S' and l.ccodmoneda = :moneda",
                     {{"caja", sale.ccodigocaj}, {"moneda", sale.ccodmoneda}});
    return sale.session.db.orSay(serverText())
        .query(Sql("select l.cdetalleli, l.ccodigolin, l.nplamaxfin from crcodlinea l join " +
                   sale.assignments.creditLines + " a on a.ccodigolin = l.ccodigolin") +
               where(usable && condition) + " order by l.cdetalleli");
}

Table employerLines(const SaleToPay& sale) {
    refuseIf(!sale.parameters.has("clincredca"), stop("No ha creado el parámetro para validar líneas de créditos."));
    Sql condition = equal({{"s.cidasociad", sale.cidasociad}});
    if (sale.parameters.yes("clincredca")) {
        condition = condition && Sql("l.ccodigolin in (select ccodigolin from " + sale.assignments.creditLines +
                                         " where ccodigocaj = :caja)",
                                     {{"caja", sale.ccodigocaj}});
    }
    // A line can belong to several maxima of the same employer; distinct keeps it from being
    // listed once for each.
    return sale.session.db.orSay(serverText())
        .query("select distinct l.cdetalleli, l.ccodigolin, l.nplamaxfin from asmaestras s "
               "join asinttrab i on i.cinstasoc = s.cinstuasoc join crcontmaxi m on m.cinstasoc = i.cinstasoc "
               "join crcodetmax d on d.nidmaximo = m.nidmaximo join crcodlinea l on l.ccodigolin = d.ccodigolin" +
               where(condition) + " order by l.cdetalleli");
}

/// The labour condition of an associate whose two conditions are not the regular ones.
std::optional<QString> irregularCondition(const SaleToPay& sale) {
    const std::optional<Row> associate = sale.session.db.row(
        "select ccondasoci, ccondlabor from asmaestras where cidasociad = :id", {{"id", sale.cidasociad}});
    if (!associate)
        return std::nullopt;
    const QString labour = associate->text("ccondlabor");
    // Both conditions must agree and be "01" or empty. Labour "01" with ccondasoci "02" is
    // irregular and returns "01"; an empty labour condition with "02" returns an empty string,
    // which still counts as irregular because the callers test the optional itself.
    const bool regular = labour == associate->text("ccondasoci") && (labour.isEmpty() || labour == "01");
    return regular ? std::nullopt : std::optional(labour);
}

Decimal owedOn(const SaleToPay& sale, const QStringList& lines) {
    const Value balances = sale.session.db.value(
        "select sum(nsaldocred) from crprestamo where cidasociad = :id and ccodigolin in (:lines)",
        {{"id", sale.cidasociad}, {"lines", lines}});
    return balances.number() + sale.takenOn(lines);
}

} // namespace

Table cargar_lineas(const SaleToPay& sale) {
    if (sale.at(linesByEmployer))
        return employerLines(sale);
    if (sale.at(linesByCondition)) {
        if (!sale.hasCustomer())
            return {};
        // Irregular associates with labour condition "02", "03" or "04" go on to the ordinary
        // lines; the others get only lines with both flags set.
        if (const std::optional<QString> labour = irregularCondition(sale);
            labour && !isOneOf(*labour, {"02", "03", "04"}))
            return registerLines(sale, "l.cestadoren = 'S' and l.cestadoliq = 'S'");
    }
    Table lines = registerLines(sale);
    // The returns above keep the stored nplamaxfin; only here can seniority replace it, line by
    // line.
    lines.compute("nplamaxfin", [&](const Row& line) {
        const std::optional<SeniorityTerms> terms = fnc_gettasaplazoantig(sale, line.text("ccodigolin"));
        return terms ? Value(terms->plazofina) : line["nplamaxfin"];
    });
    return lines;
}

bool conditionsBarCredit(const SaleToPay& sale, const Table& lines) {
    return sale.at(linesByCondition) && lines.empty() && irregularCondition(sale);
}

std::optional<SeniorityTerms> fnc_gettasaplazoantig(const SaleToPay& sale, const QString& line) {
    const QString routine = "USP_SEL_PlazTasROZEZARA_FILTER";
    if (!sale.at(termsBySeniority) || !sale.session.catalogue.fnc_existeusp(routine))
        return std::nullopt;
    const Table answer = sale.session.db.call(routine, {sale.cidasociad, line});
    if (answer.empty())
        return std::nullopt;
    const Row& terms = answer.front();
    // Tested before the figures are read, so a row that carries a message never yields terms.
    refuseIf(!terms["mensaje"].isEmpty(), {terms.text("mensaje").trimmed(), Icon::Warning, "Mensaje del Sistema"});
    return SeniorityTerms{int(terms.integer("plazofina")), terms.number("tasa")};
}

std::optional<CreditMaximum> met_validarmaximocredito(const SaleToPay& sale, const QString& line) {
    const Statements db = sale.session.db.orSay(serverText());
    const Table exceptions =
        db.query("select ccodigolin, nmontodisp from faexcepaso where cidasociad = :id", {{"id", sale.cidasociad}});
    // Once the associate has any exception, the employer's maximum is not consulted, even for a
    // line that has no exception of its own.
    if (!exceptions.empty()) {
        const Row* own = exceptions.find("ccodigolin", line);
        if (!own)
            return std::nullopt;
        // The ceiling is this line's own, but the debt covers every line with an exception. With
        // 1000 here, 300 owed on this line and 400 on another, a further 300 fits and 301 does
        // not.
        return CreditMaximum{own->number("nmontodisp"), owedOn(sale, exceptions.texts("ccodigolin")), true};
    }
    // Where several of the employer's maxima include the line, the lowest nidmaximo is taken, not
    // the lowest amount. The rows list the lines of that group, each beside the group's amount.
    const Table group = db.query(
        "select g.nmontomaxi, l.ccodigolin from crcontmaxi g join crcodetmax l on l.nidmaximo = g.nidmaximo "
        "where g.nidmaximo = (select min(m.nidmaximo) from asmaestras s join crcontmaxi m on m.cinstasoc = s.cinstuasoc "
        "join crcodetmax d on d.nidmaximo = m.nidmaximo where s.cidasociad = :id and d.ccodigolin = :line)",
        {{"id", sale.cidasociad}, {"line", line}});
    if (group.empty())
        return std::nullopt;
    return CreditMaximum{group.front().number("nmontomaxi"), owedOn(sale, group.texts("ccodigolin"))};
}

} // namespace nivar
