#include "forms/report_filters.h"

#include "base/texts.h"
#include "core/report_currency.h"
#include "forms/lookup_dialog.h"

namespace nivar {

std::function<std::optional<QString>(Session&, const QString&)> nameIn(const QString& table, const QString& key,
                                                                       const QString& name, const Message& failure) {
    return [=](Session& session, const QString& code) -> std::optional<QString> {
        const Value found = session.db.orSay(failure).value(
            Sql("select " + name + " from " + table + " where " + key + " = :codigo", {{"codigo", code}}));
        return found.isNull() ? std::nullopt : std::optional(found.text());
    };
}

Item oneOf(const OneOf& filter) {
    const auto ticked = [check = filter.check](Form& form) { return form[check].yes(); };
    const auto validate = [filter](Form& form) {
        Field& code = form[filter.code];
        const QString typed = code.text().trimmed();
        const std::optional<QString> name =
            typed.isEmpty() ? std::nullopt
                            : filter.nameOf(form.session, filter.length > 0 ? typed : zeroPadded(typed, filter.digits));
        if (!typed.isEmpty() && !name) {
            code.set("");
            form[filter.name].set("");
            if (!filter.unknown.text.isEmpty())
                form.session.user.tell(filter.unknown);
        } else if (name) {
            code.set(filter.length > 0 ? typed : zeroPadded(typed, filter.digits));
            form[filter.name].set(*name);
        }
        if (filter.left)
            filter.left(form);
    };
    FieldSpec box = check_si_no(filter.check, filter.caption).alwaysEditable().unbound().initially("N");
    if (filter.changed)
        box = box.onChange(filter.changed);
    if (!filter.tip.isEmpty())
        box = box.tip(filter.tip);
    const FieldSpec code = filter.length > 0 ? campo(filter.code).maxLength(filter.length).width(filter.length)
                                             : campo(filter.code).digits(filter.digits).width(filter.digits + 2);
    return Across{
        box, code.alwaysEditable().unbound().enabledIf(ticked).onLeave(validate).search([filter, validate](Form& form) {
            if (const std::optional<Row> picked = lookUp(form.workspace, filter.lookup)) {
                form[filter.code].set(picked->at(0));
                validate(form);
            }
        }),
        campo(filter.name).readOnly().unbound().width(30)};
}

QString chosenCode(Form& form, const OneOf& filter, const Message& empty) {
    if (!form[filter.check].yes())
        return {};
    refuseIf(form[filter.code].isEmpty(), empty, filter.code);
    return form[filter.code].text();
}

OneOf oneRegister() {
    return {.check = "chkCaja",
            .caption = "Una caja",
            .code = "ccodigocaj",
            .name = "cnombrecaj",
            .lookup = {.title = "Buscar caja",
                       .source = Sql("facajas"),
                       .columns = {{"ccodigocaj", "ID Caja", 120}, {"cnombrecaj", "Nombre de la caja", 350}},
                       .initialOrder = 1},
            .nameOf = nameIn("facajas", "ccodigocaj", "cnombrecaj"),
            .unknown = {"La caja no existe", Icon::Warning}};
}

OneOf oneSupplier() {
    return {.check = "chkProveedor",
            .caption = "Un proveedor",
            .code = "ccodprovee",
            .name = "ccompania",
            .lookup = {.title = "Buscar proveedor",
                       .source = Sql("cpprovedor"),
                       .columns = {{"ccodprovee", "Código del proveedor", 120},
                                   {"ccompania", "Descripción del proveedor", 350}}},
            .nameOf = nameIn("cpprovedor", "ccodprovee", "ccompania"),
            .unknown = {"El proveedor no esta definido", Icon::Warning}};
}

OneOf oneProduct() {
    return {.check = "chkProducto",
            .caption = "Un Producto",
            .code = "cnumproduc",
            .name = "cdescprodu",
            .digits = 15,
            .lookup = {.title = "Buscar producto",
                       .source = Sql("inproducto"),
                       .columns = {{"cnumproduc", "Código del producto", 140},
                                   {"cnomproduc", "Descripción del producto", 350}},
                       .filter = Sql("cpermventa = 'S'")},
            .nameOf = nameIn("inproducto", "cnumproduc", "cnomproduc", {"{error}", Icon::Stop, "Error"}),
            .unknown = {"No existe el producto seleccionado", Icon::Warning}};
}

Item invoiceRange() {
    const auto ticked = [](Form& form) { return form["chkdocume"].yes(); };
    const auto padded = [](const char* name) {
        return [name](Form& form) { form[name].set(zeroPadded(form[name].text().trimmed(), 15)); };
    };
    return Across{
        check_si_no("chkdocume", "Rango  de facturas ")
            .alwaysEditable()
            .unbound()
            .initially("N")
            .onChange([](Form& form) {
                form["cnumdocume1"].set("");
                form["cnumdocume2"].set("");
            }),
        campo("cnumdocume1").digits(15).alwaysEditable().unbound().enabledIf(ticked).onLeave(padded("cnumdocume1")),
        etiqueta("hasta"),
        campo("cnumdocume2").digits(15).alwaysEditable().unbound().enabledIf(ticked).onLeave(padded("cnumdocume2"))};
}

std::optional<std::pair<QString, QString>> chosenInvoiceRange(Form& form) {
    if (!form["chkdocume"].yes())
        return std::nullopt;
    return std::pair{form["cnumdocume1"].text(), form["cnumdocume2"].text()};
}

Choices invoiceCurrencies(Session& session) {
    Choices choices{{"TODAS LAS MONEDAS", ""}};
    for (const Row& currency : currencyList(session.db))
        choices.push_back({currency.text("cdescmoned"), currency["ccodmoneda"]});
    return choices;
}

Choices warehouseChoices(Session& session) {
    const Table rows = session.db.query("select cdesbodega, ccodbodega from inbodegas order by ccodbodega");
    if (rows.empty()) {
        session.user.tell("No han sido definidas las bodegas");
        return {};
    }
    Choices choices{{"Todas", ""}};
    for (const Row& row : rows)
        choices.push_back({row.text("cdesbodega"), row["ccodbodega"]});
    return choices;
}

} // namespace nivar
