#pragma once

#include "base/table.h"
#include "restaurant/recipe_save.h"

#include <functional>
#include <optional>

namespace nivar {

class Session;

/// The ingredient line under entry on the recipe form.
struct LineUnderEntry {
    /// 0 none, 1 a new line, 2 changing the current one.
    int mode = 0;
    QString cnumproduc, cnomproduc;
    /// The product's own unit, and the line's.
    QString cunimedida, cunimedid1;
    /// The line's units: name and code.
    Table units;
    Decimal ncantidad, npreciouni, npreciotot;
    /// The quantity before shrinkage, where lines are typed net.
    Decimal ncantneta;
    Decimal shrinkage;
};

/// The nutrition component under entry.
struct ComponentUnderEntry {
    int mode = 0;
    QString cdescrnutr;
    Decimal nporcnutri;
};

/// The recipe form `fafpreceta` without its window: the recipe on screen, its modes, its lines and the line under
/// entry, with one operation for each thing the user does. Lookups stay in the window, which hands their choice in.
class RecipeEntry {
public:
    /// Reads the switches, the rounding mode, the units and the categories, and shows the first recipe. Throws when
    /// the form cannot open.
    explicit RecipeEntry(Session& session);

    const RecipeHeader& header() const { return header_; }
    RecipeHeader& editableHeader() { return header_; }
    RecipeMode mode() const { return mode_; }
    bool editing() const { return mode_ != RecipeMode::Browse; }
    /// 0 normal; 1 a history recipe was looked for; 2 and 3 a new recipe from a history or a current model.
    int historyFlag() const { return vlcc_noedithist_; }
    const RecipeSwitches& switches() const { return switches_; }
    const Table& categories() const { return categories_; }
    const Table& tariffs() const { return tariffs_; }
    const Table& activities() const { return activities_; }
    const Table& allUnits() const { return allUnits_; }
    /// The lines that are not removed, as the grid shows them.
    Table lineRows() const;
    Table componentRows() const;
    /// The line shown under the grid, counted among the lines not removed.
    qsizetype currentLine() const { return currentLine_; }
    qsizetype currentComponent() const { return currentComponent_; }
    LineUnderEntry& line() { return line_; }
    const LineUnderEntry& line() const { return line_; }
    ComponentUnderEntry& component() { return component_; }
    const ComponentUnderEntry& component() const { return component_; }
    /// Net quantities are typed, and the stored quantity adds the product's shrinkage.
    bool typesNetQuantities() const { return netQuantities_; }

    Decimal costoTotal() const { return costoTotal_; }
    Decimal precioSegunCosto() const { return precioSegunCosto_; }

    /// First, previous, next and last, by code.
    void navegar(int kind);
    /// Shows the recipe of that code, current or from history; false when it cannot be read.
    bool cargar_receta(const QString& code, bool history = false);
    /// A Buscar: the recipe picked, if any, from history or not.
    void found(const std::optional<QString>& code, bool history);
    /// New: asks whether to start from a model, which `pickModel` lets the user choose, from history or not.
    void startNew(const std::function<std::optional<QString>(bool history)>& pickModel);
    void startModify();
    /// Saves, or refuses with the first check or step that fails.
    void save();
    void revert();
    void remove();
    void print();

    void selectLine(qsizetype index);
    void newLine();
    void enterProduct(const QString& typed);
    void enterUnit(const QString& cunimedid1);
    void enterQuantity(Decimal quantity);
    void enterNetQuantity(Decimal quantity);
    void modifyLine();
    void revertLine();
    void removeLine();

    void selectComponent(qsizetype index);
    void newComponent();
    void modifyComponent();
    void revertComponent();
    void removeComponent();

    /// The line routine behind both pages' Salvar.
    void agregar_linea();

    /// Ticking the combo's principal box, or the interchangeable one.
    void setPrincipal(bool ticked);
    void setInterchangeable(bool ticked);
    /// A tariff chosen: its percentage becomes the tax.
    void chooseTariff(const QString& code);

private:
    void clearHeader();
    void loadLines(const QString& code, bool history);
    void costLine();
    void recompute();
    void fillLineFields();
    std::vector<qsizetype> shownLines() const;
    std::vector<qsizetype> shownComponents() const;
    Table unitsOf(const QString& productUnit);
    Decimal shrinkageOf(const QString& product);
    /// The quantity typed, or 1 after telling the user that it must be above zero.
    Decimal positive(Decimal quantity);

    Session& session_;
    RecipeSwitches switches_;
    QString cdecimales_;
    Table categories_, tariffs_, activities_, allUnits_;
    bool netQuantities_ = false;

    RecipeMode mode_ = RecipeMode::Browse;
    int vlcc_noedithist_ = 0;
    QString cidreceta_anterior_;
    bool shownFromHistory_ = false;
    RecipeHeader header_;
    std::vector<RecipeLine> lines_;
    std::vector<NutritionLine> nutrition_;
    qsizetype currentLine_ = -1, currentComponent_ = -1;
    LineUnderEntry line_;
    ComponentUnderEntry component_;
    Decimal costoTotal_, precioSegunCosto_;
};

} // namespace nivar
