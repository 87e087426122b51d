/*
 * Keeps the table `facodventa`, which gives products, recipes and combinations the codes they are
 * sold under, as far as it concerns products. The listing joins each code to its product's name,
 * and the same rows can be handed to the printer, whose layout is defined at the end. Loading
 * fills an `ArticleSaleCode` that the save takes back; the save reads the table afresh to choose
 * between updating flags, inserting a row and replacing a code. Nothing is kept between calls
 * apart from what the database holds.
 */
#include "restaurant/sale_codes.h"

#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"

namespace nivar {
namespace {

using namespace banded;

const char* const screenCaption = "Códigos de Venta de Artículos";

Message failure(const QString& text) {
    return stop(text, screenCaption);
}

} // namespace

Table articleSaleCodes(Session& session, const QString& order) {
    // The order ends up as text inside the SQL, where it can't be bound as a value, so only these
    // three names pass and anything else sorts by name.
    const QStringList columns{"cnumproduc", "cnomproduc", "cidventa"};
    const QString by = columns.contains(order) ? order : "cnomproduc";
    // The columns are set up before the read, so a failed read still leaves a table of the
    // expected shape.
    Table list({"cnumproduc", "cnomproduc", "cidventa", "nactivo", "nindiccdve"});
    tolerate(session, [&] {
        list = session.db.orSay(failure("Error cargando los códigos de venta definidos."))
                   .query("select c.cnumproduc, p.cnomproduc, c.cidventa, c.nactivo, c.nindiccdve from facodventa c "
                          "join inproducto p on p.cnumproduc = c.cnumproduc where c.ctipoprodu = 'IN' order by " +
                          QString(by == "cnomproduc" ? "p." : "c.") + by + ", c.cidventa");
    });
    return list;
}

ArticleSaleCode loadArticleSaleCode(Session& session, const QString& typed) {
    // Typing "123" looks for "000000000000123"; a longer number is not cut.
    const QString number = typed.trimmed().rightJustified(15, '0');
    // The typed text is tested, not `number`, which for an empty entry is already fifteen zeros.
    if (typed.trimmed().isEmpty())
        return {};
    ArticleSaleCode article;
    tolerate(session, [&] {
        const std::optional<Row> product = session.db.row(
            "select cnumproduc, cnomproduc from inproducto where cnumproduc = :product", {{"product", number}});
        if (!product)
            return;
        const std::optional<Row> code = session.db.row("select cidventa, nactivo, nindiccdve from facodventa where "
                                                       "cnumproduc = :product order by cidventa",
                                                       {{"product", number}});
        // Filled only after both reads, so a failure in the second doesn't leave a product without
        // its code. The flag and index given here to a product without a code differ from the
        // struct's own defaults, which stand for no product found.
        article = {.cnumproduc = number,
                   .cnomproduc = product->text("cnomproduc"),
                   .cidventa = code ? code->text("cidventa") : QString(),
                   .nactivo = code ? code->integer("nactivo") != 0 : true,
                   .nindiccdve = code ? int(code->integer("nindiccdve")) : 1};
    });
    return article;
}

// There are three ways through: the code is already this product's, the product has no code yet,
// or it has a different one. Only the last asks the user.
void saveArticleSaleCode(Session& session, const ArticleSaleCode& article, const std::optional<PostingRight>& right) {
    refuseIf(article.cnumproduc.isEmpty() || article.cnomproduc.isEmpty(), failure("Debe seleccionar el producto."),
             "cnumproduc");
    // The search and the write both use this form, so " ab1" is checked and stored as "AB1".
    const QString code = article.cidventa.trimmed().toUpper();
    refuseIf(code.isEmpty(), failure("Debe incluir el código para ventas."), "cidventa");
    const Values flags{{"nactivo", article.nactivo ? 1 : 0}, {"nindiccdve", article.nindiccdve}};
    const Statements reads = session.db.orSay(failure("Error cargando datos de los códigos para venta."));
    // Searched without regard to kind, because a recipe or a combination may hold the code as
    // well.
    const std::optional<Row> holder =
        reads.row("select ctipoprodu, cidreceta, cidcombina, cnumproduc from facodventa where cidventa = :code",
                  {{"code", code}});
    if (holder) {
        if (holder->text("cnumproduc") != article.cnumproduc) {
            const QString kind = holder->text("ctipoprodu");
            const QString named = kind == "IN"   ? "El producto " + holder->text("cnumproduc")
                                  : kind == "RE" ? "La receta " + holder->text("cidreceta")
                                                 : "La combinación " + holder->text("cidcombina");
            throw Refusal(failure(named + " ya tiene asignado el código de venta " + code)).at("cidventa");
        }
        requirePostingRight(session, right);
        // The code stays as it is, so only the flag and the index are written.
        session.db.orSay(failure("No fue posible guardar los datos."))
            .update("facodventa", flags, {{"cidventa", code}});
        return;
    }
    // Reached only when no row holds the new code.
    const std::optional<Row> own =
        reads.row("select cidventa from facodventa where cnumproduc = :product and ctipoprodu = 'IN' order by cidventa",
                  {{"product", article.cnumproduc}});
    if (!own) {
        Values row{{"cidventa", code}, {"ctipoprodu", "IN"}, {"cnumproduc", article.cnumproduc}};
        row.insert(row.end(), flags.begin(), flags.end());
        requirePostingRight(session, right);
        session.db.orSay(failure("Se produjo un error al agregar el producto.")).insert("facodventa", row);
        return;
    }
    if (!session.user.confirm("El producto tiene asignado actualmente el código de venta " + own->text("cidventa") +
                                  ".\n¿Desea Modificarlo?",
                              screenCaption))
        return;
    // The existing row takes the new code along with the flags, so the product's old code is given
    // up.
    Values changes{{"cidventa", code}};
    changes.insert(changes.end(), flags.begin(), flags.end());
    requirePostingRight(session, right);
    // No row changed means the product's code went away after it was read, for instance while the
    // question stood; that is refused instead of passing as saved.
    refuseIf(session.db.orSay(failure("No fue posible actualizar el código de venta."))
                     .update("facodventa", changes, {{"cnumproduc", article.cnumproduc}, {"ctipoprodu", "IN"}}) == 0,
             failure("No fue posible actualizar el código de venta."));
}

// The code is matched exactly as passed, without the trimming and upper-casing of the save, so
// give it as the list holds it.
void deleteSaleCode(Session& session, const QString& cidventa, const std::optional<PostingRight>& right) {
    refuseIf(cidventa.isEmpty(), failure("No existen productos para eliminar."));
    if (!session.user.confirm("¿Realmente desea eliminar el producto?", screenCaption))
        return;
    requirePostingRight(session, right);
    session.db.orSay(failure("No fue posible eliminar el producto.")).remove("facodventa", {{"cidventa", cidventa}});
}

void printSaleCodes(Session& session, const Table& list) {
    printListing(session, {.layout = "farecodven", .rows = list});
}

// The name must stay the one `printSaleCodes` asks for, and the column names those of the table
// from `articleSaleCodes`.
std::vector<Layout> saleCodeLayouts() {
    return {{.names = {"farecodven"},
             .title = "Códigos de venta de artículos",
             .columns = {column("cnumproduc", "ID Producto"), column("cnomproduc", "Nombre Producto"),
                         column("cidventa", "Código de Venta"), integer("nactivo", "Activo"),
                         integer("nindiccdve", "Índice")},
             .footer = {rule(), paragraph("Códigos: {count}").muted()}}};
}

} // namespace nivar
