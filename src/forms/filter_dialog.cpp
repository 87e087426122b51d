/*
 * Lets the user build a condition of one or two comparisons over a table's columns. askFilter
 * checks its arguments, pairs each column with its title and runs the dialog modally. The type of
 * the chosen column decides which of three value boxes is shown and read. A button leaves its
 * condition in filtro and accepts the dialog, and askFilter reads it from there after showModal
 * returns.
 */
#include "forms/filter_dialog.h"

#include "core/lookup.h"
#include "core/session_core.h"
#include "forms/form.h"

namespace nivar {
namespace {

/// The control names of one comparison.
struct ComparisonControls {
    // boxSuffix is completed by a type letter: "buscado1" names the boxes "cbuscado1", "nbuscado1"
    // and "dbuscado1".
    QString column, symbol, boxSuffix;
};
const ComparisonControls first{"lstCampo", "lstOperador", "buscado1"};
const ComparisonControls second{"lstCampo1", "lstOperador1", "buscado2"};

class FilterDialog : public Form {
public:
    FilterDialog(Workspace& workspace, const QString& table, const Choices& columns)
        : Form(workspace, "frmbuscar", "Filtrar datos") {
        prp_ajustable = false;
        // The types are gathered before setBody, which ends in a refresh: the boxes' shownIf
        // conditions look them up through boxOf.
        for (const Choice& column : columns)
            types_.insert(column.value.text(), session.catalogue.column(table, column.value.text()).value().type);
        setBody(Down{controls(first, columns, {}),
                     optgroup("operador", {}, {{"Ninguno", ""}, {"AND", "and"}, {"OR", "or"}}),
                     controls(second, columns, [this] { return !(*this)["operador"].isEmpty(); }),
                     Buttons{comando("cmdBuscar", "&Buscar", [this] { answer(built()); })
                                 .icon("funnel")
                                 .tip("Ejecuta el filtro que ha seleccionado")
                                 .primary(),
                             comando("cmdTodos", "&Todos", [this] { answer({}); })
                                 .tip("Devuelve todos los registros")
                                 .skipsValidation(),
                             cancelar()}});
    }

    /// The condition chosen.
    Sql filtro;

private:
    Item controls(const ComparisonControls& names, const Choices& columns, const Condition& enabled) {
        const auto box = [&](const FieldSpec& field) {
            // The condition outlives this call, so it holds copies of names and of the field's
            // name; a reference to the field would dangle.
            return field.width(28).enabledIf(enabled).shownIf(
                [this, names, name = field.rules().name] { return boxOf(names) == name; });
        };
        const Choices operators{
            {"es igual a", "="}, {"distinto de", "<>"}, {"mayor que", ">"}, {"menor que", "<"}, {"contiene", "like"}};
        const QString label = "Valor buscado";
        return Strip{combos(names.column, "Buscar por ", columns).enabledIf(enabled),
                     combos(names.symbol, "Operador", operators).enabledIf(enabled),
                     box(campo("c" + names.boxSuffix, label)), box(numero("n" + names.boxSuffix, label)),
                     box(fecha("d" + names.boxSuffix, label))};
    }

    QString boxOf(const ComparisonControls& names) const {
        // A DateTime column chosen in the first comparison gives "dbuscado1"; a type that is
        // neither Number nor DateTime gets the text box.
        const Value::Type type = types_[(*this)[names.column].text()];
        return (type == Value::Type::Number ? "n" : type == Value::Type::DateTime ? "d" : "c") + names.boxSuffix;
    }

    Sql conditionOf(const ComparisonControls& names) const {
        // Only the box that fits the column's type is read, so what was left in the other two has
        // no effect. Text loses its outer blanks; numbers and dates pass unchanged.
        const Value value = (*this)[boxOf(names)].value();
        return comparison((*this)[names.column].text(), (*this)[names.symbol].text(),
                          value.type() == Value::Type::Text ? value.text().trimmed() : value);
    }

    Sql built() const {
        const QString joiner = (*this)["operador"].text();
        // Without a joiner the second comparison is left out, whatever its controls still hold.
        if (joiner.isEmpty())
            return conditionOf(first);
        return joiner == "and" ? conditionOf(first) && conditionOf(second) : conditionOf(first) || conditionOf(second);
    }

    void answer(const Sql& condition) {
        // The condition is stored before accept(), which ends the modal loop that askFilter waits
        // on.
        filtro = condition;
        accept();
    }

    QHash<QString, Value::Type> types_;
};

} // namespace

std::optional<Sql> askFilter(Workspace& workspace, const QString& table, const QStringList& columns,
                             const QStringList& titles) {
    const auto require = [](bool holds, const QString& text) { refuseIf(!holds, {text, Icon::Information}); };
    require(!columns.isEmpty(), "No se han definido los campos por los que se puede filtrar la información");
    require(!titles.isEmpty(),
            "No se han definido los títulos de los campos por los que se puede filtrar la información");
    require(workspace.session.catalogue.hasTable(table), "No se ha definido el objeto recordset");
    // Equal counts keep titles[index] within range in the loop below.
    require(columns.size() == titles.size(), "El número de campos y de títulos son diferentes");

    Choices choices;
    for (qsizetype index = 0; index < columns.size(); ++index)
        choices.push_back({titles[index], columns[index]});
    FilterDialog dialog(workspace, table, choices);
    return dialog.showModal() ? std::optional(dialog.filtro) : std::nullopt;
}

} // namespace nivar
