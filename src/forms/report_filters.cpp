#include "forms/report_filters.h"

#include "base/texts.h"
#include "core/output_files.h"
#include "core/report_currency.h"
#include "core/session.h"
#include "forms/currency_selector.h"
#include "forms/field.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"

#include <QAction>

namespace nivar {

std::function<std::optional<QString>(Session&, const QString&)> nameIn(const QString& table, const QString& key,
                                                                       const QString& name, const Message& failure) {
    return [=](Session& session, const QString& code) -> std::optional<QString> {
        const Value found = session.db.orSay(failure).value(
            Sql("select " + name + " from " + table + " where " + key + " = :codigo", {{"codigo", code}}));
        return found.isNull() ? std::nullopt : std::optional(found.text());
    };
}

namespace {

/// The tick box, the code and its name; bound to an option when there is one.
Item placeOneOf(OneOf filter, const std::function<std::optional<Chosen>*(Form&)>& member) {
    const auto ticked = [check = filter.check](Form& form) { return form[check].yes(); };
    if (member) {
        filter.left = [member, filter, then = filter.left](Form& form) {
            if (std::optional<Chosen>& chosen = *member(form))
                *chosen = {form[filter.code].text(), form[filter.name].text()};
            if (then)
                then(form);
        };
    }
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
    if (filter.enabledIf)
        box = box.enabledIf(filter.enabledIf);
    FieldSpec code = (filter.length > 0 ? campo(filter.code).maxLength(filter.length).width(filter.length)
                                        : campo(filter.code).digits(filter.digits).width(filter.digits + 2))
                         .alwaysEditable()
                         .unbound()
                         .enabledIf(ticked)
                         .onLeave(validate)
                         .search([filter, validate](Form& form) {
                             if (const std::optional<Row> picked = lookUp(form.workspace, filter.lookup)) {
                                 form[filter.code].set(picked->at(0));
                                 validate(form);
                             }
                         });
    FieldSpec name = campo(filter.name).readOnly().unbound().width(30);
    if (member) {
        box = boundFilter(
            box, [member](Form& form, const Field&) { return Value(member(form)->has_value() ? "S" : "N"); },
            [member, filter](Form& form, const Field& field) {
                *member(form) = field.yes() ? std::optional(Chosen{form[filter.code].text(), form[filter.name].text()})
                                            : std::nullopt;
            });
        // While the box is not ticked the code typed stays, as the user left it.
        const auto shown = [member, emptied = filter.emptiedIf](QString Chosen::*part) {
            return [member, part, emptied](Form& form, const Field& field) {
                const std::optional<Chosen>& chosen = *member(form);
                if (chosen)
                    return Value((*chosen).*part);
                return emptied && emptied(form) ? Value("") : field.value();
            };
        };
        code = boundFilter(code, shown(&Chosen::code), {});
        name = boundFilter(name, shown(&Chosen::name), {});
    }
    return Across{box, code, name};
}

} // namespace

Item oneOf(const OneOf& filter) {
    return placeOneOf(filter, {});
}

Item oneOfBound(const OneOf& filter, std::function<std::optional<Chosen>*(Form&)> member) {
    return placeOneOf(filter, member);
}

QString chosenCode(const std::optional<Chosen>& chosen, const OneOf& filter, const Message& empty) {
    if (!chosen)
        return {};
    refuseIf(chosen->code.trimmed().isEmpty(), empty, filter.code);
    return chosen->code;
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

Choices listOf(Session& session, const Sql& select, const std::optional<Choice>& first, const Message& none,
               const Message& failure) {
    Choices choices;
    if (first)
        choices.push_back(*first);
    try {
        const Table rows = session.db.orSay(failure).query(select);
        if (rows.empty() && !none.text.isEmpty())
            session.user.tell(none);
        std::ranges::move(choicesOf(rows), std::back_inserter(choices));
    } catch (const Refusal&) {
    }
    return choices;
}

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

FieldSpec clientNameBox(int width) {
    return entry("cnombrecli", "Nombre del cliente (que contenga)").width(width);
}

ClientFields clientFieldsOf(const ClientFilter& client, std::function<ClientMembers(Form&)> members,
                            const std::function<FieldSpec(const FieldSpec&)>& boundCode,
                            const std::function<FieldSpec(const FieldSpec&)>& boundName) {
    FieldSpec code = entry(client.code, client.caption).width(client.width);
    Action search;
    if (client.lookup) {
        search = [members, lookup = *client.lookup](Form& form) {
            if (const std::optional<Row> picked = lookUp(form.workspace, lookup)) {
                const ClientMembers chosen = members(form);
                chosen.code = picked->at(0).text();
                chosen.name = picked->at(1).text();
                form.refresh();
            }
        };
    } else {
        code = code.onLeave([members, client](Form& form) {
            const ClientMembers chosen = members(form);
            Session& session = form.session;
            const std::optional<PickedCustomer> found =
                client.find ? client.find(session, chosen.code)
                            : clientTyped(session, chosen.code,
                                          client.byIdentity && session.fnc_eselcliente(*client.byIdentity));
            if (!client.keepsCode)
                chosen.code = found ? found->code : QString();
            chosen.name = found ? (client.capitals ? found->name.toUpper() : found->name) : QString();
        });
        search = buscasocio(client.code, client.name);
        if (client.backToCode)
            search = [search, box = client.code](Form& form) {
                search(form);
                form.focus(box);
            };
    }
    if (!client.tip.isEmpty())
        code = code.tip(client.tip);
    code = boundCode(code).search(search, client.key);
    if (client.enabledIf)
        code = code.enabledIf(client.enabledIf);
    FieldSpec name = entry(client.name).readOnly().width(client.nameWidth);
    if (client.nameLength > 0)
        name = name.maxLength(client.nameLength);
    return {.code = client.button.isEmpty() ? Item(code) : namedSearch(code, client.button, client.buttonTip),
            .name = boundName(name)};
}

Items reportCurrencyBound(const std::function<ReportCurrency&(Form&)>& held) {
    const auto code = [held](Form& form) {
        Choices currencies = reportCurrencies(form);
        if (ReportCurrency& currency = held(form); currency.code.isEmpty() && !currencies.empty())
            currency = {.code = currencies.front().value.text(),
                        .description = currencies.front().caption,
                        .day = currency.day,
                        .side = currency.side};
        return Item(boundFilter(
            reportCurrencyCode(std::move(currencies)),
            [held](Form& form, const Field& field) {
                const QString& chosen = held(form).code;
                return field.text() == chosen ? field.value() : Value(chosen);
            },
            [held](Form& form, const Field& field) {
                held(form).code = field.text();
                held(form).description = field.caption();
            }));
    };
    const auto day = [held](Form& form) {
        if (ReportCurrency& currency = held(form); !currency.day.isValid())
            currency.day = form.session.workDate();
        return Item(boundFilter(
            reportCurrencyDay(),
            [held](Form& form, const Field& field) {
                const QDate chosen = held(form).day;
                return field.date() == chosen ? field.value() : Value(chosen);
            },
            [held](Form& form, const Field& field) { held(form).day = field.date(); }));
    };
    const FieldSpec side = boundFilter(
        reportCurrencySide(),
        [held](Form& form, const Field& field) {
            const int chosen = held(form).side == RateSide::Buy ? 1 : 2;
            return FilterValue<int>::read(field) == chosen ? field.value() : FilterValue<int>::shown(chosen);
        },
        [held](Form& form, const Field& field) {
            held(form).side = FilterValue<int>::read(field) == 1 ? RateSide::Buy : RateSide::Sell;
        });
    const Item dayNeeded([held](Form& form) {
        reportFrame(form).beforeReport([&form, held] { refuseIf(!held(form).day.isValid(), {}, "dfecha"); });
        return Placed();
    });
    return {deferred(code), deferred(day), side, dayNeeded};
}

WorkbookFolder workbookFolder(Session& session) {
    const KeptFolder kept = keptFolder(
        session,
        Message{"Se produjo una inconsistencia al evaluar la ruta por defecto para emitir los reportes a Excel.",
                Icon::Stop});
    return {.cloud = kept.cloud, .folder = kept.orDefault()};
}

Choices categoryChoices(Session& session, const QString& undefined) {
    return listOf(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg", Choice{"Todos", ""},
                  {undefined, Icon::Warning});
}

Choices invoiceCurrencies(Session& session) {
    Choices choices{{"TODAS LAS MONEDAS", ""}};
    for (const Row& currency : currencyList(session.db))
        choices.push_back({currency.text("cdescmoned"), currency["ccodmoneda"]});
    return choices;
}

const Message noWarehouses{"No han sido definidas las bodegas", Icon::Warning};

const WarehouseList everyWarehouse{.order = WarehouseList::Order::ByCode,
                                   .first = Choice{"Todas", ""},
                                   .firstAlone = false,
                                   .none = noWarehouses,
                                   .failure = std::nullopt};

Choices warehouseList(Session& session, const WarehouseList& list) {
    using Of = WarehouseList::Of;
    // Where the rows come from, and the columns of their name and code.
    const auto [from, name, code] = [&]() -> std::tuple<Sql, QString, QString> {
        switch (list.of) {
        case Of::All:
            return {"inbodegas", "cdesbodega", "ccodbodega"};
        case Of::Users:
            return {Sql("inbodegas b where exists (select 1 from fausuxbode u where u.ccodbodega = b.ccodbodega and "
                        "u.ccodigousu = :usuario)",
                        {{"usuario", session.vpbc_codusuario}}),
                    "b.cdesbodega", "b.ccodbodega"};
        case Of::UsersByRoutine:
            return {Sql("usp_sel_inventario_cargarbodegausu_filter(:usuario)", {{"usuario", session.vpbc_codusuario}}),
                    "cdesbodega", "ccodbodega"};
        case Of::Classes:
            return {"usp_sel_fac_seleccionbodegas_filter()", "cdescripci", "cclasebod"};
        }
        throw std::logic_error("unknown list of warehouses");
    }();
    Sql select = Sql("select " + (list.withCode ? name + " || ' ' || " + code : name) + ", " + code + " from ") + from;
    if (list.order != WarehouseList::Order::None)
        select += Sql(" order by " + (list.order == WarehouseList::Order::ByName ? name : code));
    const Table rows = list.failure ? session.db.orSay(*list.failure).query(select) : session.db.query(select);
    if (rows.empty()) {
        if (!list.none.text.isEmpty())
            session.user.tell(list.none);
        refuseIf(!list.refused.text.isEmpty(), list.refused);
        if (!list.firstAlone)
            return {};
    }
    Choices choices;
    if (list.first)
        choices.push_back(*list.first);
    std::ranges::move(choicesOf(rows), std::back_inserter(choices));
    return choices;
}

} // namespace nivar
