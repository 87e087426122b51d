/*
 * Edits the table of seniority bands that gives a percentage of gross salary for each range of
 * days. Bands are added or removed, not modified: startNew fills the boxes with a proposed band,
 * save stores it, and both save and remove read the table again into the grid. The mode ties these
 * together, since the grid is disabled during an edit and the delete button then reverts instead.
 */
#include "credit/credit_limits.h"
#include "credit/ui/band_form.h"
#include "credit/ui/credit_forms.h"

namespace nivar {
namespace {

class CapacityTableForm : public BandForm {
public:
    explicit CapacityTableForm(Workspace& workspace)
        : BandForm(workspace, "fafptabcap", "Tabla de capacidad de pagos") {
        const Table bands = capacityBands(session);
        RecordBar* bar = startBar();
        // A band goes at once, without a question, so no key does it: a stray Supr in the grid would lose it.
        addRevertOr(*bar, "cmdBorrar", deleteCommand([this] { remove(); }, true, {}));
        finishBar(*bar);

        // The first day is read-only, so its value comes from the proposed band and the user
        // enters just the last day and the percentage.
        setBody(Group("Tabla de Disponibilidad de Acuerdo a la Antiguedad y en Base al Salario Bruto",
                      Down{cuadricula("grdTabla", {{"ndiasminim", "Días Minimos de Antiguedad", 230, "999,999,999"},
                                                   {"ndiasmaxim", "Días Máximos de Antiguedad", 230, "999,999,999"},
                                                   {"nporcentaj", "Porcentaje Sobre Salario", 210, "999.99"}}),
                           Across{numero("ndiasminim", "Antiguedad entre", "999,999,999").readOnly(),
                                  numero("ndiasmaxim", "y", "999,999,999"),
                                  numero("nporcentaj", "días, se aplica el", "999.99").suffix("% del salario bruto")}}),
                bar);
        grid().setRows(bands);
        onRefresh([this] { grid().setEnabled(!isEditing()); });
        setMode(Mode::Browse);
    }

private:
    Grid& grid() const { return control<Grid>("grdTabla"); }

    void showBand(const CapacityBand& band) {
        setValues({{"ndiasminim", band.firstDay}, {"ndiasmaxim", band.lastDay}, {"nporcentaj", band.percentage}});
    }

    void startNew() override {
        setMode(Mode::New);
        showBand(proposedCapacityBand(session));
        focus("ndiasmaxim");
    }

    void save() override {
        const Row row = values();
        // If storing the band throws, the revert below is not reached, so the form stays in New
        // mode with the typed values.
        addCapacityBand(session, {row.integer("ndiasminim"), row.integer("ndiasmaxim"), row.number("nporcentaj")},
                        menuRight(RightKind::Insert));
        revert();
        grid().setRows(capacityBands(session));
    }

    void revert() override {
        // The boxes are emptied rather than filled from the grid, because in this form they serve
        // only to enter a new band.
        showBand({});
        // Browse mode comes before the focus, as the grid is disabled while editing.
        setMode(Mode::Browse);
        focus(grid());
    }

    void remove() {
        // With no current row the button does nothing. The band's first and last days are read
        // from the row before the grid is given its new rows.
        if (const Row* band = grid().current()) {
            removeCapacityBand(session, band->integer("ndiasminim"), menuRight(RightKind::Delete));
            grid().setRows(capacityBands(session));
        }
    }
};

} // namespace

std::unique_ptr<Form> capacityTableForm(Workspace& workspace) {
    return std::make_unique<CapacityTableForm>(workspace);
}

} // namespace nivar
