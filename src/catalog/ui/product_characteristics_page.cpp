/*
 * Builds the product form's tab for brand, model, measurements, free specifications, family and
 * subfamily. The last two depend on each other: a family is looked up within the product's
 * category, and a subfamily within the chosen family. Leaving either field checks that the pair
 * still fits, and a subfamily that does not belong is cleared.
 */
#include "catalog/ui/product_form.h"
#include "core/session_core.h"
#include "forms/lookup_dialog.h"

namespace nivar {
namespace {

// `fromItself` tells which field the user has just left. Leaving the subfamily with a wrong code
// is an error in that field and throws; a change of family merely makes the old subfamily
// obsolete, so the user is told and the family stands.
void checkSubFamily(Form& form, bool fromItself) {
    const QString family = form["ccodfamili"].text(), subFamily = form["ccodsubfam"].text();
    if (subFamilyBelongs(form.session, subFamily, family))
        return;
    // Cleared before the throw, so the wrong code is gone in both cases. The message can still
    // quote it because both codes were copied above.
    form["ccodsubfam"].set("");
    const Message message("No existe subfamilia " + subFamily + " asignada al codigo de familia de producto " + family);
    if (fromItself)
        throw Refusal(message);
    form.session.user.tell(message);
}

void checkFamily(Form& form) {
    // The family is verified first: if it is refused, the subfamily is neither checked against an
    // unknown family nor cleared.
    refuseUnknownFamily(form.session, form["ccodfamili"].text());
    checkSubFamily(form, false);
}

void searchFamily(Form& form) {
    // Reads the category from the form each time it is opened, so the families offered match the
    // product's current `ccateprodu`.
    const Lookup families{.title = "Buscar Familias de Producto",
                          .source = "infamiprod",
                          .columns = {{"ccodfamili", "Código Familias de Producto", 135},
                                      {"ccateprodu", "Tipo de Producto", 130},
                                      {"cdescripci", "Descripción", 350}},
                          .filter = Sql("ccateprodu = :category", {{"category", form["ccateprodu"].text()}})};
    // Closing the lookup without a choice leaves the family as it was.
    if (const std::optional<Row> picked = lookUp(form.workspace, families))
        form["ccodfamili"].enter(picked->text("ccodfamili"));
}

void searchSubFamily(Form& form) {
    const QString family = form["ccodfamili"].text();
    // The family is the lookup's only filter, so without one there would be nothing meaningful to
    // list.
    refuseIf(family.isEmpty(), "Debe seleccionar primero el código de la familia de Producto");
    const Lookup subFamilies{.title = "Buscar SubFamilias de Producto",
                             .source = "insubfampr",
                             .columns = {{"ccodsubfam", "Código Subfamilia", 120},
                                         {"ccodfamili", "Código Familia ", 120},
                                         {"cdescripci", "Descripción ", 375}},
                             .filter = Sql("ccodfamili = :family", {{"family", family}})};
    // Padding around the stored code is removed so that it does not end up in the field. The
    // choice comes from a list filtered by family, so it already fits the pair.
    if (const std::optional<Row> picked = lookUp(form.workspace, subFamilies))
        form["ccodsubfam"].set(picked->text("ccodsubfam").trimmed());
}

} // namespace

TabPage productCharacteristicsPage(ProductForm&) {
    // Gives the dimensions and weights one common number format.
    const auto size = [](const QString& column, const QString& label) {
        return numero(column, label, "999,999,999,999.99");
    };
    // Pairs a specification's name with its value, each in a column of its own, such as
    // `cespeciuno` with `cvaloreuno`. Names are upper-cased; values stay as typed.
    const auto feature = [](const QString& name, const QString& value, const QString& label) {
        return Across{campo(name, label).upperCase(), campo(value, "Valores:")};
    };
    // The two family fields connect the checks above: leaving the family calls `checkFamily`,
    // which goes on to the subfamily, while leaving the subfamily passes true to get the refusing
    // variant.
    return {"Otras Características",
            Down{Fields{Items{campo("cmarcaprod", "Marca:").upperCase(), campo("cmodelopro", "Modelo:").upperCase(),
                              size("nanchoprod", "Ancho (cm):"), size("naltoprodu", "Alto (cm):"),
                              size("npesoprodu", "Peso Neto (g):"), size("nbrutoprod", "Peso Bruto (g):")},
                        2},
                 Group("Otras especificaciones (indique el nombre de especificación y su valor):",
                       Fields{feature("cespeciuno", "cvaloreuno", "Especificación 1:"),
                              feature("cespecidos", "cvaloredos", "Especificación 2:"),
                              feature("cespectres", "cvalortres", "Especificación 3:")}),
                 Fields{campo("ccodfamili", "Familias de Producto:")
                            .upperCase()
                            .onLeave(checkFamily)
                            .search(searchFamily)
                            .named("ccodfamili"),
                        campo("ccodsubfam", "Subfamilia de Producto:")
                            .upperCase()
                            .onLeave([](Form& form) { checkSubFamily(form, true); })
                            .search(searchSubFamily)}}};
}

} // namespace nivar
