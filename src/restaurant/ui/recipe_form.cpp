/*
 * Shows and edits recipes in a form with a header, two tabs (ingredient lines, and other data with
 * nutritional components) and a button bar. The form keeps almost no recipe data: fields and
 * buttons read and change one RecipeEntry through lambdas. That entry has three states that steer
 * the screen: the recipe's mode, the mode of the line under entry and the mode of the component
 * under entry. After a change, a refresh runs show(), which brings the form mode, grids, unit
 * choices and picture into step with the entry. Installation switches are read while the form is
 * built and decide which fields exist at all.
 */
#include "core/installations.h"
#include "core/session_core.h"
#include "forms/bound.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/record_bar.h"
#include "restaurant/recipe_entry.h"
#include "restaurant/ui/restaurant_forms.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace nivar {
namespace {

/// Installations that see the combo boxes, and those whose recipes are subsidised rather than their products.
NIVAR_QUIRK(showsCombos, "0294", "0180", "0275", "0025", "0475", "0336");
// 0336 stands in this list and in the one above, which is why combosWithSubsidies is needed to
// give it the combos back.
NIVAR_QUIRK(subsidisesRecipes, "0355", "0143", "0336", "0032");
/// The installation that subsidises its recipes and still shows the combos.
NIVAR_QUIRK(combosWithSubsidies, "0336");
/// Installations whose combo holds at most 999 elements instead of 999,999.
NIVAR_QUIRK(limitsComboCount, "0475");

// The masks must stay above the column tables. Objects in one source file are initialised in the
// order they are defined, and the tables below are built from these strings.
const QString amountMask = "999,999.99";
// Quantities carry four decimals where amounts carry two, so 0.0125 of a unit can be entered.
const QString quantityMask = "999,999.9999";

// Line prices and totals use a wider mask than amountMask, with room for nine whole digits instead
// of six.
const std::vector<GridColumn> lineColumns{{"cnumproduc", "ID Producto", 130},
                                          {"cnomproduc", "Nombre Producto", 260},
                                          {"ncantidad", "Cantidad", 90, quantityMask},
                                          {"cnomunidad", "Unidad", 110},
                                          {"npreciouni", "Costo Unitario", 100, "999,999,999.99"},
                                          {"npreciotot", "Costo Total", 100, "999,999,999.99"}};
const std::vector<GridColumn> componentColumns{{"cdescrnutr", "Descripción", 300}, {"nporcnutri", "%", 80, amountMask}};

// Both tables are read through the same two column names, so callers can take cidreceta from the
// picked row whichever table was searched.
Lookup recipeLookup(bool history) {
    return {.title = "Buscar receta",
            .source = history ? "fahrecetas" : "farecetas",
            .columns = {{"cidreceta", "Código de la receta", 120}, {"cdereceta", "Descripción de la receta", 350}}};
}

// RecipeForm turns user actions into calls on entry_ and redraws from it. New fields should follow
// the same route: read from the entry, write to the entry, and leave the drawing to the refresh.
class RecipeForm : public Form {
public:
    // The order of steps matters here. The installation flags, both grids and the picture label
    // must exist before setBody(), because header(), composition() and otherData() use them while
    // the body is put together.
    explicit RecipeForm(Workspace& workspace) : Form(workspace, "fafpreceta", "Recetas"), entry_(session) {
        // Installations that subsidise recipes lose the combos unless combosWithSubsidies names
        // them. For 0294 the first test gives true. For 0336 it gives false, since that code is
        // also in subsidisesRecipes, and the next line turns it back to true. For 0355 both tests
        // fail and no combo fields are built.
        const bool combos = session.fnc_eselcliente(showsCombos) && !session.fnc_eselcliente(subsidisesRecipes);
        showsCombos_ = combos || session.fnc_eselcliente(combosWithSubsidies);
        subsidised_ = session.fnc_eselcliente(subsidisesRecipes);
        lines_ = new Grid(*this, "grddetalle", lineColumns, 7);
        components_ = new Grid(*this, "grdvalornutr", componentColumns, 5);
        picture_ = new QLabel;
        picture_->setObjectName("imgreceta");
        picture_->setFixedSize(160, 120);
        picture_->setAlignment(Qt::AlignCenter);
        picture_->setFrameShape(QFrame::StyledPanel);
        setBody(Down{header(), Tabs{{"Composición de la Receta", composition()}, {"Otros Datos", otherData()}}}, bar());
        // Moving in a grid tells the entry which row is current; show() does the reverse for the
        // lines when the entry moves by itself.
        lines_->onMove = [this] { entry_.selectLine(lines_->currentRow()); };
        components_->onMove = [this] { entry_.selectComponent(components_->currentRow()); };
        // show() is registered before the refresh() that ends the constructor, so that first
        // refresh already fills the screen.
        onRefresh([this] { show(); });
        // A recipe, a line or a component begun, saved, reverted or loaded shows as it is stored.
        followDocument([this] {
            // The key joins the three modes and the recipe code, so a change in one of them
            // changes the text. Beginning a new component with no line open, for example, turns
            // the two middle digits from 00 into 01. A further state that should reload the fields
            // has to be added here.
            return QString::number(int(entry_.mode())) + QString::number(entry_.line().mode) +
                   QString::number(entry_.component().mode) + entry_.header().cidreceta;
        });
        refresh();
    }

private:
    bool editing() const { return entry_.editing(); }
    // True when neither a line nor a component is open. Guardar and Revertir for the whole recipe
    // depend on it, so an open line or component must first be saved or reverted with its own
    // buttons.
    bool lineFree() const { return entry_.line().mode == 0 && entry_.component().mode == 0; }
    // The form refuses to close while a recipe is being created or modified; the user has to save
    // or revert first.
    bool mayClose() override { return !editing(); }

    // Each button gets a function that returns its command, not a fixed command. Caption, icon,
    // key and enabled state can therefore follow the entry's mode each time the function is
    // called.
    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        const auto browsing = [this] { return !editing(); };
        // Builds the four navigation buttons, which differ only in their texts, key and the kind
        // passed to navegar().
        const auto move = [this, bar, browsing](const char* name, const char* icon, const char* tip, Qt::Key key,
                                                int kind) {
            // The captures are copies because this function outlives both move and bar(); a
            // reference to kind or tip would dangle.
            bar->addButton(name, {key}, [=, this] {
                return BarCommand{{}, icon, tip, key, [this, kind] { entry_.navegar(kind); }, browsing()};
            });
        };
        move("cmdprimero", "chevron-bar-left", "Ir a la primera receta", Qt::Key_Home, 1);
        move("cmdanterior", "chevron-left", "Ir a la receta anterior", Qt::Key_Left, 2);
        move("cmdsiguiente", "chevron-right", "Ir a la siguiente receta", Qt::Key_Right, 3);
        move("cmdultimo", "chevron-bar-right", "Ir a la última receta", Qt::Key_End, 4);
        bar->addSeparator();
        // One button plays two parts: Nuevo with Insert while browsing, Guardar with F2 while
        // editing. Both keys are listed up front because the command in force names only one of
        // them.
        bar->addButton("cmdnuevo", {Qt::Key_Insert, Qt::Key_F2}, [this] {
            if (editing())
                return BarCommand{"Guardar",  "check2-circle",           "Guardar",
                                  Qt::Key_F2, [this] { entry_.save(); }, lineFree()};
            return BarCommand{"Nuevo", "plus-circle", "Nuevo", Qt::Key_Insert, [this] { startNew(); }};
        });
        // Works like the button before it: Modificar with F4 while browsing, Revertir with Escape
        // while editing. Revertir shares Escape with Salir below, but the two are never enabled
        // together, as one needs editing and the other browsing. With a line or component open,
        // both are disabled.
        bar->addButton("cmdmodificar", {Qt::Key_F4, Qt::Key_Escape}, [this] {
            if (editing())
                return BarCommand{"Revertir",     "arrow-counterclockwise",    "Revertir",
                                  Qt::Key_Escape, [this] { entry_.revert(); }, lineFree()};
            return BarCommand{"Modificar", "pencil", "Modificar", Qt::Key_F4, [this] { entry_.startModify(); }};
        });
        bar->addButton("cmdbuscar", {Qt::Key_F3}, [this, browsing] {
            return BarCommand{"Buscar", "search", "Buscar", Qt::Key_F3, [this] { search(); }, browsing()};
        });
        bar->addButton("cmdeliminar", {Qt::Key_Delete}, [this, browsing] {
            return BarCommand{"Eliminar", "trash", "Eliminar", Qt::Key_Delete, [this] { entry_.remove(); }, browsing()};
        });
        bar->addButton("cmdimprimir", {Qt::CTRL | Qt::Key_P}, [this, browsing] {
            return BarCommand{"Imprimir", "printer", "Imprimir", Qt::CTRL | Qt::Key_P, [this] { entry_.print(); },
                              browsing()};
        });
        // Availability depends on the recipe and not on the mode: it must use price lists and have
        // a code. The total cost is read when the button is pressed, so the price dialog receives
        // the current figure.
        bar->addButton("cmdlistas", {Qt::CTRL | Qt::Key_L}, [this] {
            return BarCommand{
                "Listas de Precios",
                "list-ol",
                "Permite definir los precios de ventas por tipo de cliente",
                Qt::CTRL | Qt::Key_L,
                [this] { editRecipeListPrices(workspace, entry_.header().cidreceta, entry_.costoTotal()); },
                entry_.header().cvariaprec && !entry_.header().cidreceta.isEmpty()};
        });
        bar->addModeBadge();
        bar->addButton("cmdsalir", {}, [this, browsing] {
            return BarCommand{"Salir",        "box-arrow-right",    "Salir de la Aplicación",
                              Qt::Key_Escape, [this] { reject(); }, browsing()};
        });
        return bar;
    }

    /// A header field, editable in new and modify.
    FieldSpec text(const char* column, const char* label, QString RecipeHeader::*member, int length) {
        // Reads go through header() and writes through editableHeader(). The pointer to member is
        // captured by value, so one helper serves every plain text field of the header.
        return bound(
            campo(column, label).maxLength(length).upperCase(), [this, member] { return entry_.header().*member; },
            [this, member](const Value& value) { entry_.editableHeader().*member = value.text(); });
    }
    // Numeric counterpart of text(). The picture defaults to amountMask, and a caller with another
    // range passes its own, as the I.V.A. field does with 999.99.
    FieldSpec number(const char* column, const char* label, Decimal RecipeHeader::*member,
                     const QString& picture = amountMask) {
        return bound(
            numero(column, label, picture), [this, member] { return entry_.header().*member; },
            [this, member](const Value& value) { entry_.editableHeader().*member = value.number(); });
    }
    // Serves bool members only, translating between the bool and the yes/no value of the check box
    // in both directions.
    FieldSpec flag(const char* column, const char* caption, bool RecipeHeader::*member) {
        return bound(
            check_si_no(column, caption), [this, member] { return yesNo(entry_.header().*member); },
            [this, member](const Value& value) { entry_.editableHeader().*member = value.yes(); });
    }

    // Collects the optional fields in flags first and places them in the "Varios" group at the
    // end. Whether a field is added is settled once, while the form is built; the shownIf and
    // enabledIf conditions are functions that look at the current recipe later.
    Item header() {
        const RecipeSwitches& switches = entry_.switches();
        const bool perRecipeTax = switches.perRecipeTax, tariff = switches.tariff;
        const bool comboCount = session.fnc_eselcliente(limitsComboCount);
        // The combo's element count and price appear only while the recipe is marked as the
        // principal element.
        const Condition principal = [this] { return showsCombos_ && entry_.header().celemprinc; };
        Items flags{
            bound(
                check_si_no("nrecalcula", "Recalcular el precio de ventas de acuerdo al costo cuando se factura"),
                [this] { return yesNo(entry_.header().nrecalcula); },
                [this](const Value& v) { entry_.editableHeader().nrecalcula = v.yes(); }),
            Across{flag("cvariaprec", "Utiliza listas de precios", &RecipeHeader::cvariaprec)
                       .tip("Indica si utliza listas de precios en las recetas")},
            subsidised_ ? Item(flag("crecetasub", "Receta Subsidiada", &RecipeHeader::crecetasub))
                        : Item(flag("csubvencio", "Producto Subvencionado", &RecipeHeader::csubvencio)),
        };
        // The two combo boxes write through setPrincipal() and setInterchangeable() instead of
        // setting the header directly, so the entry handles the change. The interchangeable box is
        // disabled while the principal one is ticked.
        if (showsCombos_) {
            flags.push_back(bound(
                check_si_no("celemprinc", "Elemento de Combo Principal"),
                [this] { return yesNo(entry_.header().celemprinc); },
                [this](const Value& value) { entry_.setPrincipal(value.yes()); }));
            flags.push_back(bound(
                check_si_no("celeminter", "Elemento de Combo Intercambiable").enabledIf([this] {
                    return !entry_.header().celemprinc;
                }),
                [this] { return yesNo(entry_.header().celeminter); },
                [this](const Value& value) { entry_.setInterchangeable(value.yes()); }));
            // For 0475 the mask stops at 999, elsewhere at 999,999. Either limit fits an int, so
            // the conversion when the value is stored cannot overflow; widening the mask much
            // further would change that.
            flags.push_back(bound(
                numero("ncantelemt", "Cantidad de Elementos del Combo", comboCount ? "999" : "999999")
                    .shownIf(principal),
                [this] { return entry_.header().ncantelemt; },
                [this](const Value& value) { entry_.editableHeader().ncantelemt = int(value.number().toInteger()); }));
            flags.push_back(
                number("npreciocom", "Precio de Ventas Combo", &RecipeHeader::npreciocom).shownIf(principal));
        }
        // Tax per recipe takes one of two forms. With perRecipeTax on and tariff off, the
        // percentage is typed here. With both on, the list below replaces it. With perRecipeTax
        // off, neither field is built, whatever tariff says.
        if (perRecipeTax && !tariff)
            flags.push_back(number("nimpuestos", "I.V.A.", &RecipeHeader::nimpuestos, "999.99")
                                .tip("Ingrese el porcentaje de impuesto de ventas a aplicar a la receta en ventas"));
        // The pick goes through chooseTariff() and not straight to ccodtarimp, so the entry
        // handles the choice.
        if (perRecipeTax && tariff)
            flags.push_back(bound(
                combos("ccodtarimp", "Tarifa IVA", choicesOf(entry_.tariffs().selected({"cdescripta", "ccodtarimp"})))
                    .width(26)
                    .tip("Código de tarifa de impuesto de la receta. Solo necesario para Facturación Electrónica."),
                [this] { return entry_.header().ccodtarimp; },
                [this](const Value& value) { entry_.chooseTariff(value.text()); }));
        if (switches.activity)
            flags.push_back(bound(
                combos("ccodacteco", "Actividad económica", choicesOf(entry_.activities())).width(26),
                [this] { return entry_.header().ccodacteco; },
                [this](const Value& value) { entry_.editableHeader().ccodacteco = value.text(); }));
        // The code box is read-only and has no setter. Its value comes from the search button,
        // which is enabled only while editing.
        if (switches.cabys)
            flags.push_back(Across{
                bound(campo("ccodprohac", "Código CABYS").readOnly().width(16),
                      [this] { return entry_.header().ccodprohac; }),
                comando("cmdcabys", "...", [this] { searchCabys(); }).tip("Buscar código CABYS").enabledIf([this] {
                    return editing();
                })});
        return Across{
            Group(
                "Receta",
                Fields(Items{bound(
                                 campo("cidreceta", "Código de la receta").maxLength(20).upperCase().newOnly(),
                                 [this] { return entry_.header().cidreceta; },
                                 [this](const Value& v) { entry_.editableHeader().cidreceta = v.text(); }),
                             text("cdereceta", "Nombre de la receta", &RecipeHeader::cdereceta, 100).wide(),
                             bound(
                                 combos("cidcatrece", "Categoría de receta", choicesOf(entry_.categories())).width(30),
                                 [this] { return entry_.header().cidcatrece; },
                                 [this](const Value& v) { entry_.editableHeader().cidcatrece = v.text(); }),
                             bound(
                                 campo("cidventa", "Código Ventas").maxLength(4).upperCase().newOnly().width(8),
                                 [this] { return entry_.header().cidventa; },
                                 [this](const Value& v) {
                                     // The sales code keeps only letters and digits, so "A-1B" is
                                     // stored as "A1B". The limit of four counts the characters
                                     // typed, so a code with punctuation ends up shorter. Accented
                                     // letters and Ñ count as letters and stay.
                                     QString code = v.text();
                                     code.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
                                     entry_.editableHeader().cidventa = code;
                                 }),
                             number("nutilidad", "Utilidad %", &RecipeHeader::nutilidad),
                             number("nincrement", "Incremento para Externos %", &RecipeHeader::nincrement),
                             number("nprecioven", "Precio de Ventas", &RecipeHeader::nprecioven),
                             bound(numero("ncostotot", "Costo Total", "999,999,999.99").readOnly(),
                                   [this] { return entry_.costoTotal(); }),
                             bound(numero("npreciocos", "Precio de Venta Según Costo", "999,999,999.99").readOnly(),
                                   [this] { return entry_.precioSegunCosto(); })},
                       2)),
            Group("Varios", Fields(flags))};
    }

    // Lays out the lines grid with the entry strips for one line below it. The strips show
    // entry_.line(), not the grid row itself.
    Item composition() {
        // The field lambdas below go on referring to this very object after the function returns.
        // The entry must therefore update its line in place; handing out a different object later
        // would leave the fields showing the old one.
        LineUnderEntry& line = entry_.line();
        // Line mode 0 means no line is open, 1 a new line, and another value an existing line
        // being modified.
        const Condition entering = [this] { return entry_.line().mode != 0; };
        const Condition newLine = [this] { return entry_.line().mode == 1; };
        // Line fields follow the line's mode instead of the form's, so having the recipe in edit
        // mode is not enough to type in them; a line must be begun first.
        const auto lineField = [&](const FieldSpec& spec) { return spec.alwaysEditable().enabledIf(entering); };
        // Holds one or two fields. Both branches add a first one, so quantities[0] below is valid,
        // while the second exists only when net quantities are typed and is tested for before use.
        Items quantities;
        // With net quantities, the user types ncantneta and the gross ncantidad is only displayed.
        // Otherwise ncantidad itself is typed. The name ncantidad exists in both cases, and show()
        // relies on that for its tool tip.
        if (entry_.typesNetQuantities()) {
            quantities.push_back(bound(
                lineField(numero("ncantneta", "Cantidad Neta", quantityMask)), [&line] { return line.ncantneta; },
                [this](const Value& v) { entry_.enterNetQuantity(v.number()); }));
            quantities.push_back(bound(numero("ncantidad", "Cantidad Bruta", quantityMask).readOnly(),
                                       [&line] { return line.ncantidad; }));
        } else {
            quantities.push_back(bound(
                lineField(numero("ncantidad", "Cantidad", quantityMask)), [&line] { return line.ncantidad; },
                [this](const Value& v) { entry_.enterQuantity(v.number()); }));
        }
        // The product box adds newLine to the condition from lineField, so the product can be
        // typed only on a new line. While an existing line is modified, only the unit and the
        // quantity are open.
        return Down{
            lines_,
            Strip{bound(
                      lineField(campo("cnumproduc", "Producto")).enabledIf(newLine).width(16).search([this] {
                          searchProduct();
                      }),
                      [&line] { return line.cnumproduc; }, [this](const Value& v) { entry_.enterProduct(v.text()); }),
                  bound(campo("cnomproduc", "Descripción del producto").readOnly().wide(),
                        [&line] { return line.cnomproduc; }),
                  bound(combos("cunimedida", "Medida para referencia de costo", choicesOf(entry_.allUnits()))
                            .readOnly()
                            .width(16),
                        [&line] { return line.cunimedida; }),
                  bound(
                      lineField(combos("cunimedid1", "Unidad", choicesOf(entry_.allUnits())).width(16)),
                      [&line] { return line.cunimedid1; }, [this](const Value& v) { entry_.enterUnit(v.text()); })},
            Strip(Items{quantities[0], quantities.size() > 1 ? quantities[1] : Item(),
                        bound(numero("npreciouni", "Costo unitario", "999,999,999.99").readOnly(),
                              [&line] { return line.npreciouni; }),
                        bound(numero("npreciotot", "Costo total", "999,999,999.99").readOnly(),
                              [&line] { return line.npreciotot; }),
                        stretch(), lineButtons()})};
    }

    // Nuevo Item and Modificar give way to Salvar and Revertir as soon as a line is open. Borrar
    // stays visible and is merely disabled. Revertir skips validation so that a half-filled line
    // can still be abandoned.
    Item lineButtons() {
        const auto recipeEditing = [this] { return editing(); };
        const Condition free = [this] { return entry_.line().mode == 0; };
        const Condition entering = [this] { return entry_.line().mode != 0; };
        return Across{
            comando("cmdnuevoitem", "Nuevo &Item",
                    [this] {
                        // The line is begun before the focus moves, because cnumproduc is enabled
                        // only while the line mode is 1.
                        entry_.newLine();
                        focus("cnumproduc");
                    })
                .enabledIf(recipeEditing)
                .shownIf(free),
            comando("cmdsalvaritem", "Salvar",
                    [this] {
                        entry_.agregar_linea();
                        focus(*lines_);
                    })
                .shownIf(entering),
            comando("cmdmodifitem", "&Modificar", [this] { entry_.modifyLine(); })
                .enabledIf(recipeEditing)
                .shownIf(free),
            comando("cmdrevertitem", "Revertir", [this] { entry_.revertLine(); }).skipsValidation().shownIf(entering),
            comando("cmdborraitem", "B&orrar", [this] { entry_.removeLine(); }).enabledIf([this] {
                return editing() && entry_.line().mode == 0;
            })};
    }

    // The nutritional part repeats the pattern of the lines tab: a grid, fields for one component
    // and buttons that swap with its mode. Component mode 0 means none is open and 1 a new one.
    Item otherData() {
        // As with the line, the lambdas keep referring to this object. Its fields are written
        // directly, however, without an enter method of the entry, so nothing is worked out while
        // the user types.
        ComponentUnderEntry& component = entry_.component();
        const Condition newComponent = [this] { return entry_.component().mode == 1; };
        const Condition entering = [this] { return entry_.component().mode != 0; };
        const auto recipeEditing = [this] { return editing(); };
        return Across{
            Down{Across{Group("Varios",
                              Fields(Items{number("ntiempprep", "Tiempo de Preparación", &RecipeHeader::ntiempprep),
                                           number("ntiempcocc", "Tiempo de Cocción", &RecipeHeader::ntiempcocc),
                                           number("ntiemptota", "Tiempo Total", &RecipeHeader::ntiemptota),
                                           number("ncantporc", "Cantidad de Porciones", &RecipeHeader::ncantporc),
                                           number("nporcestan", "Porción Estandarizada", &RecipeHeader::nporcestan),
                                           number("nproductot", "Producción Total", &RecipeHeader::nproductot),
                                           text("cmetodcocc", "Método de Cocción", &RecipeHeader::cmetodcocc, 20)},
                                     2)),
                        Group("Imagen para la receta",
                              Down{Item(picture_), comando("cmdimagen", "Buscar Imagen", [this] { choosePicture(); })
                                                       .enabledIf([this] { return editing(); })})},
                 Group("Procedimiento para la Preparación",
                       Fields{bound(
                           descripcion("cpreparaci", "Forma de preparación").lines(3),
                           [this] { return entry_.header().cpreparaci; },
                           [this](const Value& v) { entry_.editableHeader().cpreparaci = v.text(); })})},
            Group("Valor Nutritivo por Porción",
                  Down{components_,
                       Fields{bound(
                                  campo("cdescnutr", "Descripción")
                                      .maxLength(100)
                                      .upperCase()
                                      .alwaysEditable()
                                      .enabledIf(newComponent),
                                  [&component] { return component.cdescrnutr; },
                                  [&component](const Value& v) { component.cdescrnutr = v.text(); }),
                              bound(
                                  numero("nporcnutri", "Porcentaje", amountMask).alwaysEditable().enabledIf(entering),
                                  [&component] { return component.nporcnutri; },
                                  [&component](const Value& v) { component.nporcnutri = v.number(); })},
                       Across{comando("cmdnuevonutr", "Nuevo",
                                      [this] {
                                          entry_.newComponent();
                                          // This is the name of the entry field, cdescnutr, which
                                          // differs by one letter from the grid column and the
                                          // struct member cdescrnutr.
                                          focus("cdescnutr");
                                      })
                                  .enabledIf(recipeEditing)
                                  .shownIf([this] { return entry_.component().mode == 0; }),
                              comando("cmdsalvarnutr", "Salvar",
                                      [this] {
                                          // The same call saves lines in the other tab. It takes
                                          // no argument, so what gets saved depends on the entry's
                                          // own state.
                                          entry_.agregar_linea();
                                          focus(*components_);
                                      })
                                  .shownIf(entering),
                              comando("cmdmodifnutr", "Modificar",
                                      [this] {
                                          entry_.modifyComponent();
                                          // The focus goes to the percentage because the
                                          // description can be typed only for a new component.
                                          focus("nporcnutri");
                                      })
                                  .enabledIf(recipeEditing)
                                  .shownIf([this] { return entry_.component().mode == 0; }),
                              comando("cmdrevertnutr", "Revertir", [this] { entry_.revertComponent(); })
                                  .skipsValidation()
                                  .shownIf(entering),
                              comando("cmdborranutr", "Borrar", [this] { entry_.removeComponent(); }).enabledIf([this] {
                                  return editing() && entry_.component().mode == 0;
                              })}})};
    }

    // Runs on every refresh, so it compares before it writes: grids, choices and picture are
    // replaced only when they differ from what is on screen.
    void show() {
        // A recipe mode other than New or Modify shows as Browse.
        const Mode wanted = entry_.mode() == RecipeMode::New      ? Mode::New
                            : entry_.mode() == RecipeMode::Modify ? Mode::Modify
                                                                  : Mode::Browse;
        // A change of mode refreshes the form, which asks this again.
        if (mode() != wanted)
            return setMode(wanted);
        const Table lineRows = entry_.lineRows();
        // Rows and columns are both compared, and an unchanged table is left alone, so an ordinary
        // refresh does not reload the grid.
        if (!(lineRows == lines_->rows()) || lineRows.columns() != lines_->rows().columns())
            lines_->setRows(lineRows);
        if (lines_->currentRow() != entry_.currentLine() && entry_.currentLine() < lineRows.size())
            lines_->setCurrentRow(entry_.currentLine());
        // The grid is locked while a line is open. Otherwise moving in it would call selectLine()
        // in the middle of the entry.
        lines_->setEnabled(entry_.line().mode == 0);
        const Table componentRows = entry_.componentRows();
        if (!(componentRows == components_->rows()) || componentRows.columns() != components_->rows().columns())
            components_->setRows(componentRows);
        components_->setEnabled(entry_.component().mode == 0);
        if (entry_.typesNetQuantities())
            (*this)["ncantidad"].editor().setToolTip("Cantidad Bruta = Cantidad Neta * % de Melma (" +
                                                     entry_.line().shrinkage.toString(2) + ")");
        // The joined unit codes act as a key for the list of choices. An empty list means the line
        // has no units of its own, and the full list of units is offered instead.
        const QString units = entry_.line().units.texts("cunimedida").join(',');
        if (units != shownUnits_) {
            // Recorded before the choices are replaced, so a refresh set off by that change would
            // find the key already up to date.
            shownUnits_ = units;
            (*this)["cunimedid1"].setChoices(
                choicesOf(entry_.line().units.empty() ? entry_.allUnits() : entry_.line().units));
        }
        const QString path = entry_.header().cruta;
        if (path != shownPicture_) {
            shownPicture_ = path;
            // An empty path, a missing file and an unreadable image all give a null pixmap, for
            // which the box shows "Sin imagen". Other images are scaled to fit 160 by 120 with
            // their proportions kept: 800 by 400 becomes 160 by 80.
            const QPixmap pixmap(path);
            picture_->setPixmap(pixmap.isNull()
                                    ? QPixmap()
                                    : pixmap.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            picture_->setText(pixmap.isNull() ? "Sin imagen" : QString());
        }
    }

    void startNew() {
        // The entry decides whether to call this function and which table to ask for. It returns
        // the chosen code, or no value when the user cancels the lookup.
        entry_.startNew([this](bool history) -> std::optional<QString> {
            if (const std::optional<Row> picked = lookUp(workspace, recipeLookup(history)))
                return picked->text("cidreceta");
            return std::nullopt;
        });
        // The entry may come back without having started a new recipe, so the focus moves only if
        // editing has really begun.
        if (editing())
            focus("cidreceta");
    }

    void search() {
        // The answer selects the table searched and is also passed to found(), so that the code is
        // looked up in the place it was picked from.
        const bool history = session.user.confirm("¿Desea importar recetas de histórico?", "Importar receta");
        const std::optional<Row> picked = lookUp(workspace, recipeLookup(history));
        // found() is called even when the lookup was cancelled, with no code in that case, so it
        // has to accept an absent value.
        entry_.found(picked ? std::optional(picked->text("cidreceta")) : std::nullopt, history);
    }

    void searchProduct() {
        // The left join keeps products that have no matching supplier; an inner join would hide
        // them from the list.
        const Lookup products{.title = "Buscar producto",
                              .source = "inproducto p left join cpprovedor v on v.ccodprovee = p.ccodprovee",
                              .columns = {{"p.cnumproduc", "Código del producto", 120},
                                          {"p.cnomproduc", "Descripción del producto", 200},
                                          {"p.nexistenci", "Existencia", 80},
                                          {"v.ccompania", "Proveedor", 200}},
                              .filter = "p.cmaneexist = 'S'"};
        // Columns are requested with their table prefix, but the picked row is read by the bare
        // name. A picked product takes the same path as a typed one, through enterProduct().
        if (const std::optional<Row> picked = lookUp(workspace, products))
            entry_.enterProduct(picked->text("cnumproduc"));
    }

    void searchCabys() {
        const Lookup codes{.title = "Buscar código CABYS",
                           .source = "incodcabys",
                           .columns = {{"ccodihacie", "Código CABYS", 150},
                                       {"cnombservi", "Descripción", 300},
                                       {"cimpuehaci", "Impuesto", 200}}};
        // Only the code is taken over; the description and tax columns just help the user choose.
        // Cancelling leaves the current code as it was.
        if (const std::optional<Row> picked = lookUp(workspace, codes))
            entry_.editableHeader().ccodprohac = picked->text("ccodihacie");
    }

    void choosePicture() {
        const QString file = QFileDialog::getOpenFileName(this, "Imagen para la receta", {},
                                                          "Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)");
        // Only the path is stored, not the image, so the file must stay where it is for the
        // picture to keep showing. Cancelling the dialog gives an empty name and changes nothing.
        // The next refresh sees the new path and loads it.
        if (!file.isEmpty() && QFileInfo::exists(file))
            entry_.editableHeader().cruta = file;
    }

    // Built from the session that the Form base provides, which works because base classes are
    // constructed before members. Lambdas throughout the form refer into this object, so it must
    // live as long as they do.
    RecipeEntry entry_;
    bool showsCombos_ = false, subsidised_ = false;
    // These pointers have no value until the constructor assigns them, so nothing may use them
    // earlier.
    Grid* lines_;
    Grid* components_;
    QLabel* picture_;
    // What show() last displayed. The dash differs from an empty unit list and an empty path, so
    // the first refresh sets the choices and the picture text even for a blank recipe.
    QString shownUnits_ = "-", shownPicture_ = "-";
};

} // namespace

// Registers the form under the same name that its constructor passes to Form; the two should be
// changed together.
FormEntry recipesForm() {
    return formEntry<RecipeForm>("fafpreceta");
}

} // namespace nivar
