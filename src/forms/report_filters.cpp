/*
 * Supplies the parts from which report forms build their filters. The main one joins a tick box, a
 * code and a name: a code typed or picked goes through one check that pads it, looks up its name
 * and writes both back, and a filter bound to an option then copies them there. The rest are
 * ready-made filters for registers, suppliers and products, the range of invoices, and lists read
 * from the database, most of which start with an entry whose stored value is empty.
 */
#include "forms/report_filters.h"

#include "base/texts.h"
#include "core/report_currency.h"
#include "core/session_core.h"
#include "forms/currency_selector.h"
#include "forms/field.h"
#include "forms/lookup_dialog.h"

#include <QAction>

namespace nivar {

// The returned function holds copies of its arguments and may outlive them. The table and column
// names become part of the statement's text, so they must be names the program itself supplies;
// the code travels as a parameter.
std::function<std::optional<QString>(Session&, const QString&)> nameIn(const QString& table, const QString& key,
                                                                       const QString& name, const Message& failure) {
    return [=](Session& session, const QString& code) -> std::optional<QString> {
        const Value found = session.db.orSay(failure).value(
            Sql("select " + name + " from " + table + " where " + key + " = :codigo", {{"codigo", code}}));
        // A null result counts as an unknown code, and so does a row whose name is null.
        return found.isNull() ? std::nullopt : std::optional(found.text());
    };
}

namespace {

/// The tick box, the code and its name; bound to an option when there is one.
Item placeOneOf(OneOf filter, const std::function<std::optional<Chosen>*(Form&)>& member) {
    const auto ticked = [check = filter.check](Form& form) { return form[check].yes(); };
    // This must come before validate is made, because validate copies the filter and has to carry
    // the wrapped handler. The earlier handler is kept in `then` and runs after the option is up
    // to date, so it can rely on the option.
    if (member) {
        filter.left = [member, filter, then = filter.left](Form& form) {
            // An empty option means the box is not ticked, and then nothing is stored.
            if (std::optional<Chosen>& chosen = *member(form))
                *chosen = {form[filter.code].text(), form[filter.name].text()};
            if (then)
                then(form);
        };
    }
    // Checks the code in the box, whether typed or picked by the search. A known code is written
    // back in its final form with its name, and an unknown one empties both boxes. filter.left
    // runs in all cases, an empty code included.
    const auto validate = [filter](Form& form) {
        Field& code = form[filter.code];
        const QString typed = code.text().trimmed();
        // With digits at 4, a typed 7 is looked up as 0007; with a length set, the code is looked
        // up as typed, without the blanks around it.
        const std::optional<QString> name =
            typed.isEmpty() ? std::nullopt
                            : filter.nameOf(form.session, filter.length > 0 ? typed : zeroPadded(typed, filter.digits));
        if (!typed.isEmpty() && !name) {
            code.set("");
            form[filter.name].set("");
            // A filter without this text empties the boxes silently.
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
    if (filter.enabledIf)
        box = box.enabledIf(filter.enabledIf);
    // A padded code gets two places more than its digits, so 4 digits make a box 6 wide; a text
    // code gets a box as wide as its length.
    FieldSpec code = (filter.length > 0 ? campo(filter.code).maxLength(filter.length).width(filter.length)
                                        : campo(filter.code).digits(filter.digits).width(filter.digits + 2))
                         .alwaysEditable()
                         .unbound()
                         .enabledIf(ticked)
                         .onLeave(validate)
                         .search([filter, validate](Form& form) {
                             // The first column of the picked row is taken as the code, so a
                             // filter's lookup must list its code column first. Cancelling the
                             // search changes nothing.
                             if (const std::optional<Row> picked = lookUp(form.workspace, filter.lookup)) {
                                 form[filter.code].set(picked->at(0));
                                 validate(form);
                             }
                         });
    FieldSpec name = campo(filter.name).readOnly().unbound().width(30);
    // For a bound filter, the presence of a value in the option is the tick itself. Ticking stores
    // what the code and name boxes hold at that moment, and unticking clears the option but not
    // the boxes.
    if (member) {
        box = boundFilter(
            box, [member](Form& form, const Field&) { return Value(member(form)->has_value() ? "S" : "N"); },
            [member, filter](Form& form, const Field& field) {
                *member(form) = field.yes() ? std::optional(Chosen{form[filter.code].text(), form[filter.name].text()})
                                            : std::nullopt;
            });
        // While the box is not ticked the code typed stays, as the user left it.
        const auto shown = [member](QString Chosen::*part) {
            // Without a value in the option the field answers with its own content, which is what
            // keeps the typed text in place.
            return [member, part](Form& form, const Field& field) {
                const std::optional<Chosen>& chosen = *member(form);
                return chosen ? Value((*chosen).*part) : field.value();
            };
        };
        // The code and the name have no writer of their own: the option receives them when the box
        // is ticked and when the code is left.
        code = boundFilter(code, shown(&Chosen::code), {});
        name = boundFilter(name, shown(&Chosen::name), {});
    }
    return Across{box, code, name};
}

} // namespace

// The empty member function makes the filter unbound, so the form reads the boxes itself.
Item oneOf(const OneOf& filter) {
    return placeOneOf(filter, {});
}

Item oneOfBound(const OneOf& filter, std::function<std::optional<Chosen>*(Form&)> member) {
    return placeOneOf(filter, member);
}

// An empty result means that the filter does not apply. A ticked box with a blank code is refused,
// so the caller cannot mistake it for "all". The code is returned as stored, blanks included.
QString chosenCode(const std::optional<Chosen>& chosen, const OneOf& filter, const Message& empty) {
    if (!chosen)
        return {};
    refuseIf(chosen->code.trimmed().isEmpty(), empty, filter.code);
    return chosen->code;
}

// digits keeps its default of 4, so a register typed as 12 is looked up as 0012.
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

// Suppliers also use the default padding of 4 digits. The box called ccompania shows the column of
// the same name.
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

// Codes are padded to 15 digits, so 123 is looked up as 000000000000123. The name box is called
// cdescprodu, but its text is read from the column cnomproduc.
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

// Returns the three fields apart, so that a form can arrange them; they find each other by name on
// the form, and both numbers are enabled by the tick of chkdocume.
InvoiceRangeFields invoiceRangeFields() {
    const auto ticked = [](Form& form) { return form["chkdocume"].yes(); };
    // The handler keeps the pointer and not a copy of the text, so the name must be a literal, as
    // in the two calls below.
    const auto number = [ticked](const char* name) {
        return campo(name).digits(15).alwaysEditable().unbound().enabledIf(ticked).onLeave(
            [name](Form& form) { form[name].set(zeroPadded(form[name].text().trimmed(), 15)); });
    };
    return {.box = check_si_no("chkdocume", "Rango  de facturas ").alwaysEditable().unbound().initially("N"),
            .first = number("cnumdocume1"),
            .last = number("cnumdocume2")};
}

Item invoiceRangeOf(const InvoiceRangeFields& fields) {
    return Across{fields.box, fields.first, etiqueta("hasta"), fields.last};
}

FieldSpec check(const QString& name, const QString& caption) {
    return check_si_no(name, caption).alwaysEditable().unbound();
}

FieldSpec pick(const QString& name, const QString& label, Choices choices) {
    return combos(name, label, std::move(choices)).alwaysEditable().unbound();
}

FieldSpec option(const QString& name, const QString& label, Choices choices) {
    return optgroup(name, label, std::move(choices)).alwaysEditable().unbound();
}

FieldSpec entry(const QString& name, const QString& label) {
    return campo(name, label).alwaysEditable().unbound();
}

// The statement must give the shown text first and the stored value second.
Choices listOf(Session& session, const Sql& select, const std::optional<Choice>& first, const Message& none,
               const Message& failure) {
    Choices choices;
    if (first)
        choices.push_back(*first);
    // A Refusal ends the reading and the caller gets the entries gathered so far; any other
    // exception passes on to the caller.
    try {
        const Table rows = session.db.orSay(failure).query(select);
        // An empty result is told but is no failure: the list still comes back with its first
        // entry.
        if (rows.empty() && !none.text.isEmpty())
            session.user.tell(none);
        std::ranges::move(choicesOf(rows), std::back_inserter(choices));
    } catch (const Refusal&) {
    }
    return choices;
}

// The search action exists once the field is placed, so it is named afterwards and inside the
// item, when the form places it. A field without such an action is placed unchanged.
Item namedSearch(const FieldSpec& spec, const QString& button, const QString& tip) {
    return Item([spec, button, tip](Form& form) {
        const Placed placed = Item(spec).place(form);
        if (auto* search = form[spec.rules().name].editor().findChild<QAction*>()) {
            search->setObjectName(button);
            search->setToolTip(tip);
        }
        return placed;
    });
}

// Unbound here; clientName adds the reading and writing of the option.
FieldSpec clientNameBox(int width) {
    return entry("cnombrecli", "Nombre del cliente (que contenga)").width(width);
}

// Adds to the currency fields an item that shows nothing. Its placing registers a step that runs
// before the report and hands `take` the currency chosen at that time.
Items reportCurrencyRead(std::function<void(Form&, const ReportCurrency&)> take) {
    Items fields = reportCurrencyFields();
    fields.push_back(Item([take](Form& form) {
        // On a form that is not a ReportForm the fields are placed, but `take` is not called.
        if (auto* report = dynamic_cast<ReportForm*>(&form))
            report->beforeReport([&form, take] { take(form, reportCurrency(form)); });
        return Placed();
    }));
    return fields;
}

// The path is trimmed, so a column of blanks counts as no folder for startingFolder.
QString keptFolder(Session& session) {
    return session.db.value("select crutaimpre from geparamgen limit 1").text().trimmed();
}

QString startingFolder(const QString& kept) {
    return kept.isEmpty() ? "c:\\didori\\" : kept;
}

WorkbookFolder workbookFolder(Session& session) {
    // The column is looked for in the catalogue first, because a statement that names a missing
    // column would fail.
    const bool withFlag = session.catalogue.fnc_existecampotabla("geparamgen", "ceslanubec");
    // With the flag, the descending order puts a row with 'S' ahead of one with 'N'.
    const std::optional<Row> row =
        session.db
            .orSay({"Se produjo una inconsistencia al evaluar la ruta por defecto para emitir los reportes a Excel.",
                    Icon::Stop})
            .row(withFlag ? "select ceslanubec, crutaimpre from geparamgen order by ceslanubec desc"
                          : "select crutaimpre from geparamgen limit 1");
    // Without a row, or without the column, cloud is false; a missing or blank path gives the
    // default folder.
    return {.cloud = withFlag && row && row->yes("ceslanubec"),
            .folder = startingFolder(row ? row->text("crutaimpre").trimmed() : QString())};
}

Choices categoryChoices(Session& session, const QString& undefined) {
    return listOf(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg", Choice{"Todos", ""},
                  {undefined, Icon::Warning});
}

// The first entry stores an empty value, which stands for no single currency; the others keep the
// order in which currencyList gives them.
Choices invoiceCurrencies(Session& session) {
    Choices choices{{"TODAS LAS MONEDAS", ""}};
    for (const Row& currency : currencyList(session.db))
        choices.push_back({currency.text("cdescmoned"), currency["ccodmoneda"]});
    return choices;
}

// The extern declaration in the header lets other sources use this constant. It is built at
// start-up, so initialisers of globals elsewhere must not depend on it.
const Message noWarehouses{"No han sido definidas las bodegas", Icon::Warning};

// The user's warehouses come in the order of the database routine, as no order is asked for here;
// the full list is sorted by name.
Choices warehousesByName(Session& session, bool usersOnly, const std::optional<Choice>& first, const Message& none) {
    return listOf(session,
                  usersOnly ? Sql("select cdesbodega, ccodbodega from "
                                  "usp_sel_inventario_cargarbodegausu_filter(:usuario)",
                                  {{"usuario", session.vpbc_codusuario}})
                            : Sql("select cdesbodega, ccodbodega from inbodegas order by cdesbodega"),
                  first, none);
}

// Sorted by code, unlike warehousesByName. A failed statement is not caught here and reaches the
// caller.
Choices warehouseChoices(Session& session) {
    const Table rows = session.db.query("select cdesbodega, ccodbodega from inbodegas order by ccodbodega");
    // Without warehouses the list comes back wholly empty, without even "Todas", where listOf
    // would keep its first entry.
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
