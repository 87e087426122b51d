/*
 * Loads, saves and deletes invoice print formats, each a header row and the placement of its
 * printable fields. Loading lays the stored placements over a full list of fields, so the form
 * gets every field even when few were stored. Saving checks and completes the header first, then
 * writes header and fields in one transaction, in which the posting right is read again. Deleting
 * works in the same way, with a transaction of its own.
 */
#include "registers/setup/print_formats.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar::setup {
namespace {

/// A field's code is its position here, from "01".
constexpr const char* printableFields[]{"Día del mes",
                                        "Mes",
                                        "Año",
                                        "No. Factura",
                                        "ID Cliente",
                                        "Nombre del Cliente",
                                        "ID Vendedor",
                                        "Observaciones",
                                        "Cantidad",
                                        "Nombre del producto",
                                        "ID Producto",
                                        "Unidad de medida",
                                        "Precio unitario",
                                        "Total del producto",
                                        "Subtotal general",
                                        "Total del descuento",
                                        "Total de impuestos",
                                        "Total de la factura",
                                        "Financiamiento",
                                        "Plazo",
                                        "Cuota",
                                        "No. Operación",
                                        "Dirección del Cliente",
                                        "Teléfono",
                                        "Condiciones de Pago"};

// Starts from every known field unplaced and copies four columns from the stored row with the same
// code. A stored 04 at row 5, column 60 puts "No. Factura" there, while a field without a row
// stays at 0, 0. Names come from the list above, and a stored code that the list lacks is left
// out.
Table placedFields(const Table& stored) {
    Table fields = unplacedPrintFields();
    for (qsizetype index = 0; index < fields.size(); ++index) {
        if (const Row* placed = stored.find("cparametro", fields[index]["cparametro"])) {
            for (const char* column : {"nrowparame", "ncolparame", "cusanegrit", "cusacompri"})
                fields.set(index, column, (*placed)[column]);
        }
    }
    return fields;
}

/// The checks before a save.
void validar(Session& session, const Row& header, bool isNew) {
    // Only a new format is looked up. For an existing one, `write` finds out whether it is still
    // there.
    refuseIf(isNew && session.db.orSay(stop("{error}")).has("faencimpre", header.values({"cconsforma"})),
             stop("Ya existe el formato selecionado"), "cconsforma");
    refuseIf(header["cconsforma"].isEmpty(), stop("Debe incluir el id del formato"), "cconsforma");
    refuseIf(header["cdetaforma"].isEmpty(), stop("Debe incluir el nombre del formato"), "cdetaforma");
    refuseIf(header.number("ntotalines") <= 0, stop("El número de líneas de la factura debe ser mayor a cero"),
             "ntotalines");
    refuseIf(header.number("ndetalines") <= 0, stop("El número de líneas del detalle debe ser mayor a cero"),
             "ndetalines");
}

void complete(Row& header) {
    for (const char* column : {"cdetaforma", "cmsjecompr", "cnotafactu"}) {
        if (header.has(column))
            header.set(column, header.text(column).trimmed());
    }
    // The header always names a report and a voucher, because empty ones get these defaults.
    if (header["creporte"].isEmpty())
        header.set("creporte", "FAREFACTUR.FRX");
    if (header["ccomproban"].isEmpty())
        header.set("ccomproban", "COMPROBANTE");
}

void writeFields(Session& session, const QString& cconsforma, const Table& fields) {
    // Only the codes about to be written are deleted, so rows of this format with other codes
    // survive. Deleting and inserting also covers fields that had no row before, which an update
    // would miss.
    session.db.run("delete from fadetimpre where cconsforma = :format and cparametro in (:fields)",
                   {{"format", cconsforma}, {"fields", fields.texts("cparametro")}});
    std::vector<Values> rows;
    // Each row is a copy, so the format's code and the tidied flags do not reach the caller's
    // table.
    for (Row field : fields) {
        field.set("cconsforma", cconsforma);
        for (const char* flag : {"cusanegrit", "cusacompri"})
            field.set(flag, yesNo(field.yes(flag)));
        rows.push_back(field.values());
    }
    session.db.insertAll("fadetimpre", rows);
}

void write(Session& session, const EditedPrintFormat& format, bool isNew, const std::optional<PostingRight>& right) {
    const Row& header = format.header;
    // Anything thrown before the commit undoes the whole save, including the default mark taken
    // from another format.
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // The mark is taken from the previous default before this header is written. In the opposite
    // order the update would also clear the mark just saved, and no format would be the default.
    if (header.yes("cpredeterm"))
        session.db.update("faencimpre", {{"cpredeterm", "N"}}, {{"cpredeterm", "S"}});
    // When an update matches no row, the format is gone, perhaps deleted while it was being
    // edited, and the save is refused.
    if (isNew)
        session.db.insert("faencimpre", header.values());
    else if (session.db.update("faencimpre", header.values(), header.values({"cconsforma"})) == 0)
        throw Refusal(stop("El formato seleccionado no existe"));
    writeFields(session, header.text("cconsforma"), format.fields);
    transaction.commit();
}

} // namespace

Table unplacedPrintFields() {
    Table fields({"cparametro", "cnombparam", "nrowparame", "ncolparame", "cusanegrit", "cusacompri"});
    // The code is the size before adding plus one, so the first field gets 01 and the twenty-fifth
    // 25. New names must go at the end of the list: one put in the middle would shift the later
    // codes, and stored placements would move to the wrong fields.
    for (const char* name : printableFields)
        fields.add({zeroPadded(fields.size() + 1, 2), name, 0, 0, "N", "N"});
    return fields;
}

Lookup printFormatLookup() {
    return {.title = "Buscar formatos de facturas",
            .source = "faencimpre",
            .columns = {{"cconsforma", "Formato", 100}, {"cdetaforma", "Nombre del Formato", 350}}};
}

EditedPrintFormat cargar_formato(Session& session, const QString& cconsforma) {
    // Without a code the first format in code order is loaded; an empty table is refused like an
    // unknown code.
    const Statements db = session.db.orSay(stop("{error}"));
    std::optional<Row> header = cconsforma.isEmpty()
                                    ? db.row(dialect::firstRows("select * from faencimpre order by cconsforma"))
                                    : db.find("faencimpre", {{"cconsforma", cconsforma}});
    refuseIf(!header, stop("El formato seleccionado no existe"));
    // Any value but C or G is shown as M. Only the loaded row changes until it is saved.
    if (!isOneOf(header->text("cformacons"), {"C", "G"}))
        header->set("cformacons", "M");
    // Uses the code of the header found, since the argument may be empty.
    const Table stored = db.query("select * from fadetimpre" + where(equal(header->values({"cconsforma"}))));
    // Only a message: the format still opens, with every field unplaced.
    if (stored.empty())
        session.user.tell(stop("El detalle del formato seleccionado no existe"));
    return {*header, placedFields(stored)};
}

// The format is taken by value, so completing it leaves the caller's copy alone. The checks run
// outside `explaining`, and their refusals keep their own text.
void savePrintFormat(Session& session, EditedPrintFormat format, bool isNew, const std::optional<PostingRight>& right) {
    validar(session, format.header, isNew);
    complete(format.header);
    explaining(stop("{error}\nNo fue posible guardar el formato"), [&] { write(session, format, isNew, right); });
}

void deletePrintFormat(Session& session, const QString& cconsforma, const std::optional<PostingRight>& right) {
    explaining(stop("No fue posible eliminar el formato"), [&] {
        Transaction transaction(session.db);
        requirePostingRight(session, right);
        // The fields go before the header that they belong to. A code that matches nothing is not
        // refused.
        for (const char* table : {"fadetimpre", "faencimpre"})
            session.db.remove(table, {{"cconsforma", cconsforma}});
        transaction.commit();
    });
}

} // namespace nivar::setup
