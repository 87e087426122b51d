/*
 * Finds the print format of a register or warehouse and decides how layout names compare.
 * loadPrintFormat picks the format's code and formatNamed reads header and fields in one query;
 * the name helpers then let appliedKind override the stored kind.
 */
#include "printing/print_format.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

// An unknown code gives a header without columns, which is what loadPrintFormat tests before
// refusing.
PrintFormat formatNamed(Session& session, const Value& cconsforma) {
    PrintFormat format;
    const Table rows = session.db.query(
        "select e.*, d.cparametro, d.cnombparam, d.nrowparame, d.ncolparame, d.cusanegrit, d.cusacompri"
        " from faencimpre e left join fadetimpre d on d.cconsforma = e.cconsforma"
        " where e.cconsforma = :format order by d.nrowparame, d.ncolparame, d.cparametro",
        {{"format", cconsforma}});
    if (rows.empty())
        return format;
    format.header = rows.front();
    // The left join gives a format without fields one row whose field columns are null; it serves
    // as the header but must not count as a field.
    format.fields = rows.filtered([](const Row& row) { return !row["cparametro"].isNull(); });
    return format;
}

Message noFormat(const QString& ccodigocaj) {
    return {"No está definido el formato de impresión de la caja " + ccodigocaj.trimmed(), Icon::Stop};
}

} // namespace

QString PrintFormat::routine() const {
    const QString named = header.text("ccomproban").trimmed();
    return named.isEmpty() ? QStringLiteral("COMPROBANTE") : named;
}

QString PrintFormat::appliedKind() const {
    return isReceiptLayout(creporte()) ? QStringLiteral("C") : cformacons();
}

QString layoutBase(const QString& name) {
    const QString trimmed = name.trimmed();
    // Only the last dot starts the extension, so "A.B.FRX" becomes "A.B" and a name without a dot
    // stays whole.
    const qsizetype dot = trimmed.lastIndexOf('.');
    return dot < 0 ? trimmed : trimmed.left(dot);
}

bool sameLayout(const QString& name, const QString& other) {
    return layoutBase(name) == layoutBase(other);
}

bool isOneOfLayouts(const QString& name, const QStringList& layouts) {
    return std::ranges::any_of(layouts, [&](const QString& layout) { return sameLayout(name, layout); });
}

bool isReceiptLayout(const QString& name) {
    return isOneOfLayouts(name, {"REMOTE2", "REMOTE3"});
}

PrintFormat loadPrintFormat(Session& session, const QString& ccodigocaj, const QString& usaglobal,
                            const QString& ccodbodega) {
    // A register may have a row for each currency; the one with the lowest ccodmoneda decides.
    const Value cconsforma = usaglobal.trimmed() == "B"
                                 ? session.db.value("select cconsforma from inbodegas where ccodbodega = :warehouse",
                                                    {{"warehouse", ccodbodega}})
                                 : session.db.value("select cconsforma from faparacaja where ccodigocaj = :register"
                                                    " order by ccodmoneda",
                                                    {{"register", ccodigocaj}});
    PrintFormat format = formatNamed(session, cconsforma);
    refuseIf(format.header.columns().isEmpty(), noFormat(ccodigocaj));
    return format;
}

} // namespace nivar
