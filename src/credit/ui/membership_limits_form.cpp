/*
 * Edits the maximum loan amount for each range of membership days, separately for each credit
 * line. The chosen line decides what load puts in the grid, and the boxes follow the grid's
 * current row through showCurrent. Saving and deleting both take their band from the boxes through
 * entered, so boxes and row must agree outside an edit.
 */
#include "core/session_core.h"
#include "credit/credit_limits.h"
#include "credit/ui/band_form.h"
#include "credit/ui/credit_forms.h"

namespace nivar {
namespace {

class MembershipLimitsForm : public BandForm {
public:
    explicit MembershipLimitsForm(Workspace& workspace)
        : BandForm(workspace, "fafpmontos", "Montos por tiempo de asociación") {
        RecordBar* bar = startBar();
        addRevertOr(*bar, "cmdModificar", {"Modificar", "pencil", "Modificar", Qt::Key_F4, [this] { startModify(); }});
        // The command is built inside the function, so that deletion is disabled during an edit;
        // addRevertOr would keep a fixed state.
        bar->addButton("cmdBorrar", {Qt::Key_Delete},
                       [this] { return deleteCommand([this] { remove(); }, !isEditing()); });
        finishBar(*bar);

        const Choices lines = choicesOf(olderSuiteLines(session));
        // The line can be chosen while browsing but is locked during an edit, so a band cannot be
        // saved under a line other than the one it was started on. The day limits open only for a
        // new band.
        setBody(Down{Fields{combos("ccodigolin", "Línea de crédito", lines)
                                .wide()
                                .alwaysEditable()
                                .enabledIf([this] { return !isEditing(); })
                                .onChange([this] { load(); })},
                     cuadricula("grdMontos", {{"nlimitemin", "Días Mínimo", 130, "99,999"},
                                              {"nlimitemax", "Días Máximo", 130, "99,999"},
                                              {"nmtomaximo", "Monto Máximo", 180, "999,999,999.99"}}),
                     Strip{numero("nlimitemin", "Desde", "99999").suffix("Días").notNegative().newOnly(),
                           numero("nlimitemax", "Hasta", "99999").suffix("Días").notNegative().newOnly(),
                           numero("nmtomaximo", "Monto permitido", "999,999,999.99").notNegative()}},
                bar);
        grid().onMove = [this] { showCurrent(); };
        onRefresh([this] { grid().setEnabled(!isEditing()); });
        setMode(Mode::Browse);
        // Without credit lines nothing is loaded and the grid stays empty.
        if (!lines.empty()) {
            (*this)["ccodigolin"].set(lines.front().value);
            act([this] { load(); });
        }
    }

private:
    Grid& grid() const { return control<Grid>("grdMontos"); }

    MembershipLimit entered() const {
        const Row row = values();
        return {row.text("ccodigolin"), row.integer("nlimitemin"), row.integer("nlimitemax"), row.number("nmtomaximo")};
    }

    void load() {
        grid().setRows(membershipLimits(session, (*this)["ccodigolin"].text()));
        // The first row becomes current before revert, which copies the current row into the
        // boxes.
        grid().setCurrentRow(0);
        revert();
    }

    void showCurrent() {
        const Row* band = grid().current();
        // An empty grid shows zeros, so no values of an earlier band or line remain in the boxes.
        setValues(band ? *band : Row{{"nlimitemin", 0}, {"nlimitemax", 0}, {"nmtomaximo", 0}});
    }

    void startNew() override {
        setMode(Mode::New);
        focus("nlimitemin");
    }

    void startModify() {
        refuseIf(!grid().current(), {"No existen datos para modificar", Icon::Stop});
        setMode(Mode::Modify);
        focus("nmtomaximo");
    }

    void save() override {
        // In Modify mode the day limits cannot be edited, so they still identify the stored band
        // and only the amount differs. If either call throws, the mode and the typed values
        // remain.
        if (mode() == Mode::New)
            addMembershipLimit(session, entered(), menuRight(RightKind::Insert));
        else
            changeMembershipAmount(session, entered(), menuRight(RightKind::Modify));
        setMode(Mode::Browse);
        load();
    }

    void revert() override {
        showCurrent();
        setMode(Mode::Browse);
        focus(grid());
    }

    void remove() {
        // An empty grid is refused before the question is asked. Without a confirmation the band
        // stays, and after a deletion load moves to the first row.
        refuseIf(!grid().current(), {"No existen datos para borrar", Icon::Stop});
        if (!session.user.confirm("¿Realmente desea eliminar el registro seleccionado?", "Mensaje del sistema",
                                  Answer::No))
            return;
        removeMembershipLimit(session, entered(), menuRight(RightKind::Delete));
        load();
    }
};

} // namespace

std::unique_ptr<Form> membershipLimitsForm(Workspace& workspace) {
    return std::make_unique<MembershipLimitsForm>(workspace);
}

} // namespace nivar
