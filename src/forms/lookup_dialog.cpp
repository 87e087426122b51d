/*
 * Runs a lookup in a modal dialog and hands back the row chosen. The column picked in CbocOrden
 * governs the rest: its type decides which of three boxes is shown and searched by, and its mask
 * goes to that box. search() reads the controls anew each time and refills the grid, pick() copies
 * the current row, and lookUp() returns it.
 */
#include "forms/lookup_dialog.h"

#include "forms/grid.h"

namespace nivar {
namespace {

constexpr int rowStep = 25;

class LookupDialog : public Form {
public:
    // The order of the calls counts: setBody() makes the controls that the later ones find by
    // name, and showColumns() reads the column names from the rows that search() has put in the
    // grid.
    LookupDialog(Workspace& workspace, const Lookup& lookup)
        : Form(workspace, lookup.olderSuite ? "busquedas50" : "busquedas", lookup.title), query_(session, lookup),
          grid_(new Grid(*this, "GridBusqueda", {}, 12)) {
        if (!lookup.olderSuite) {
            fecha_desarrollo = "22-08-2000";
            fecha_modifica = "08/03/2022";
            codigo_modifica = 67;
        }
        grid_->setToolTip("Datos resultado de la búsqueda (F9)");
        grid_->onActivate = [this] { pick(); };
        setBody(Down{options(), soughtBoxes(), etiqueta("Resultado de la búsqueda (F9)"), grid_,
                     Buttons{comando("CmdOk", "Seleccionar", [this] { pick(); })
                                 .icon("check-lg")
                                 .key(Qt::Key_F10)
                                 .tip("Seleccionar (F10)")
                                 .primary(),
                             cancelar("Salir").tip("Salir (ESC)")}});
        // The list was made before the boxes; Enter in a box leads to it, and Enter in it chooses.
        setTabOrder(&(*this)["txtfechas"].editor(), grid_);
        bindKeys();
        adaptBox();
        search();
        showColumns();
        focus(soughtBox());
    }

    // Stays empty unless pick() finds a current row.
    std::optional<Row> picked;

private:
    Item options() {
        const Search& first = query_.firstSearch();
        Choices columns;
        // A choice's value is its place among the headed columns, while column() serves as an
        // index into all of them, so columns without a heading belong after the others.
        for (const LookupColumn& column : query_.lookup().columns) {
            if (!column.heading.isEmpty())
                columns.push_back({column.heading, columns.size()});
        }
        Choices operators;
        for (const auto& [caption, symbol] : query_.operators())
            operators.push_back({caption, symbol});
        const Action again = [this] { search(); };
        return Strip{combos("CbocOrden", "Orden de búsqueda (F6)", columns)
                         .initially(std::min<int>(first.column, int(columns.size()) - 1))
                         .tip("Variable por la que desea realizar la búsqueda (F6)")
                         .onChange([this] {
                             // The box of the new column gets its mask before its value is read
                             // for the search.
                             adaptBox();
                             search();
                         }),
                     combos("cmbOperador", "Operador (F7)", operators)
                         .initially(first.symbol)
                         .tip("Tipo de operador para realizar la búsqueda (F7)")
                         .onChange(again),
                     optgroup("OptOrden", "Orden de Priorización (F3)", {{"A..Z", false}, {"Z..A", true}})
                         .tip("Ordenar la búsqueda de forma ascendente\nOrdenar la búsqueda de forma descendente")
                         .onChange(again),
                     numero("SpnRegistros", "Registros a consultar (F4-, F5+)", "99999")
                         .initially(first.rows)
                         .tip("Número de registros que se mostrarán")
                         .onLeave(again)};
    }

    // One box for each type, of which the one that suits the chosen column shows. Leaving a box
    // searches; with olderSuite a change does too, except in a date box that reads as empty.
    Item soughtBoxes() {
        const auto box = [this](const FieldSpec& field, Value::Type type) {
            return field.shownIf([this, type] { return query_.typeOf(column()) == type; })
                .onLeave([this] { search(); })
                .onChange([this, type] {
                    if (query_.lookup().olderSuite && (type != Value::Type::Date || !(*this)["txtfechas"].isEmpty()))
                        search();
                });
        };
        return Across{etiqueta("Expresión a Buscar (F8)"),
                      box(campo("TxtBusqIncre").wide().tip("Texto que desea buscar (F8)"), Value::Type::Text),
                      box(numero("txtNumero").wide().tip("Monto que desea buscar (F8)"), Value::Type::Number),
                      box(fecha("txtfechas").wide().tip("Fecha que desea buscar (F8)"), Value::Type::Date)};
    }

    void bindKeys() {
        onKey(Qt::Key_F9, [this] { focus(*grid_); });
        onKey(Qt::Key_F8, [this] { focus(soughtBox()); });
        onKey(Qt::Key_F7, [this] { focus("cmbOperador"); });
        onKey(Qt::Key_F6, [this] { focus("CbocOrden"); });
        onKey(Qt::Key_F5, [this] { (*this)["SpnRegistros"].set(rowCount() + rowStep); });
        // The count does not fall below one row: from 30 rows F4 gives 5, and pressed again 1.
        onKey(Qt::Key_F4, [this] { (*this)["SpnRegistros"].set(std::max(1, rowCount() - rowStep)); });
        onKey(Qt::Key_F3, [this] { (*this)["OptOrden"].enter(!(*this)["OptOrden"].yes()); });
        // Bound to the moment when the sought box has the focus, so that the arrow keeps its usual
        // work in the grid and the combos.
        bind({Qt::Key_Down, [this] { focus(*grid_); },
              [this] { return focusWidget() == &(*this)[soughtBox()].editor(); }});
    }

    int column() const { return int((*this)["CbocOrden"].value().integer()); }
    int rowCount() const { return std::max(1, int((*this)["SpnRegistros"].value().integer())); }

    // Has to agree with the types given in soughtBoxes(), or the focus and the search would go to
    // a hidden box.
    QString soughtBox() const {
        const Value::Type type = query_.typeOf(column());
        return type == Value::Type::Text ? "TxtBusqIncre" : type == Value::Type::Number ? "txtNumero" : "txtfechas";
    }

    void adaptBox() { (*this)[soughtBox()].setMask(query_.lookup().columns.at(column()).mask); }

    void search() {
        // With all three boxes empty the query gets an empty Value; otherwise it gets that of the
        // box for the current column.
        const bool anythingTyped = std::ranges::any_of(QStringList{"TxtBusqIncre", "txtNumero", "txtfechas"},
                                                       [this](const QString& box) { return !(*this)[box].isEmpty(); });
        grid_->setRows(query_.run({.column = column(),
                                   .descending = (*this)["OptOrden"].yes(),
                                   .symbol = (*this)["cmbOperador"].text(),
                                   .sought = anythingTyped ? (*this)[soughtBox()].value() : Value(),
                                   .rows = rowCount()}));
        grid_->setCurrentRow(0);
    }

    // Only headed columns are shown, each a fifth wider than the lookup says (10 becomes 12), and
    // only numbers carry their mask.
    void showColumns() {
        std::vector<GridColumn> columns;
        for (int index = 0; const LookupColumn& column : query_.lookup().columns) {
            const bool number = query_.typeOf(index) == Value::Type::Number;
            if (!column.heading.isEmpty())
                columns.push_back({grid_->rows().columns().at(index), column.heading, column.width * 6 / 5,
                                   number ? column.mask : QString()});
            // Columns without a heading are counted too, as the query and the rows number them
            // all.
            ++index;
        }
        grid_->setColumns(columns);
        grid_->setCurrentRow(0);
    }

    // With no current row the dialog is still accepted, but picked stays empty, so lookUp()
    // returns the same as when the user cancels.
    void pick() {
        if (const Row* row = grid_->current())
            picked = *row;
        accept();
    }

    LookupQuery query_;
    Grid* grid_;
};

} // namespace

std::optional<Row> lookUp(Workspace& workspace, const Lookup& lookup) {
    LookupDialog dialog(workspace, lookup);
    return dialog.showModal() ? dialog.picked : std::nullopt;
}

// Column 0 of the lookup must hold the code, for that is what is entered. The lookup is copied
// into the action, which can outlive this call.
Action lookUpInto(const QString& field, const Lookup& lookup) {
    return [=](Form& form) {
        if (const std::optional<Row> row = lookUp(form.workspace, lookup))
            form[field].enter(row->at(0));
    };
}

} // namespace nivar
