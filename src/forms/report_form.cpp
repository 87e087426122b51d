/*
 * Runs a report form from its filters to the printed report or workbook, and holds the untemplated
 * pieces that the header's templates call. `build` lays out the body; from then on filters bound
 * by `boundFilter` copy what the user enters into the options struct, and refreshes copy the
 * struct back to the fields. `print` drives a run: registered readers fill the options first, then
 * the frame's functions read them under the notice, and the rows are refused, written or printed.
 * The `frame_` functions and `options_` are the state these steps share.
 */
#include "forms/report_form.h"

#include "core/form_rights.h"
#include "core/installations.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "db/connection.h"
#include "forms/field.h"
#include "forms/grid.h"

namespace nivar {

// The code loses its padding here: a list value "01 " is read as "01". The binding compares what
// is read with the option, so such a field keeps its padded value and stays on its entry.
Chosen FilterValue<Chosen>::read(const Field& field) {
    return {field.text().trimmed(), field.caption()};
}

ReportForm::ReportForm(Workspace& workspace, const QString& name, const QString& caption, std::any options)
    : Form(workspace, name, caption), options_(std::move(options)) {}

void ReportForm::build(Frame frame) {
    frame_ = std::move(frame);
    setBody(Down{frame_.filters, Buttons{comando("cmdImprimir", "&Imprimir", [this] { print(); })
                                             .icon("printer")
                                             .tip(frame_.printTip)
                                             .key(Qt::CTRL | Qt::Key_P)
                                             .primary(),
                                         cancelar("&Salir").tip("Salir de la Aplicación")}});
    // Runs after `setBody` so that `opened` finds the fields in place; the refresh then shows
    // whatever it changed in the options.
    if (frame_.opened) {
        frame_.opened();
        refresh();
    }
}

// Defined in this source file, so only code here can call it; the header's templates pass their
// work through `Frame` instead.
template <class Result>
Result ReportForm::underNotice(const std::function<Result()>& run) {
    session.user.notice("Recopilando Información");
    // The notice is cleared on both ways out, so a failed run does not leave it up, and the
    // caller's refusal of empty rows comes after it is gone.
    Result result = [&] {
        try {
            return run();
        } catch (...) {
            session.user.notice({});
            throw;
        }
    }();
    session.user.notice({});
    return result;
}

void ReportForm::printOutputs() {
    // Every output is built before the first one goes out, but emptiness is checked in turn: if
    // the second of three has no rows, the first has already been printed or written. An empty
    // list does nothing and refuses nothing.
    for (ScreenOutput& output : underNotice(frame_.outputs)) {
        refuseIf(output.refusesEmpty && output.report.rows.empty(), frame_.empty);
        if (output.write)
            output.write(session, output.report);
        else
            param_impresion(session, std::move(output.report));
    }
}

void ReportForm::requirePrintRight() {
    requirePostingRight(session, printRight(objectName(), windowTitle()));
}

void ReportForm::print() {
    commitField();
    requirePrintRight();
    for (const auto& read : readers_)
        read();
    // The question waits for the user, not for the rows: it comes before the notice and the moment.
    if (frame_.ask)
        frame_.ask();
    // Every figure of the report, and of the workbook it writes, is of one moment, which its first output ends.
    const ReadingMoment moment(session.db);
    // Outputs take precedence: `frame_.report` and `beforePrinting` are not consulted on this
    // path.
    if (frame_.outputs) {
        printOutputs();
        return;
    }
    std::optional<Report> report = underNotice(frame_.report);
    if (!report)
        return;
    refuseIf(report->rows.empty(), frame_.empty);
    // Comes after the refusal, so a workbook offered here has rows, and before the move below,
    // because it still reads the report.
    if (frame_.beforePrinting && !frame_.beforePrinting(*report))
        return;
    param_impresion(session, std::move(*report));
}

// Returns whether the print goes on. When asked, the second question follows either answer to the
// first, so No then Yes only prints, and No twice does neither. `InPlaceAsRead` does not come
// through here, as the constructor sets no `beforePrinting` for it.
bool ReportForm::offerWorkbook(WorkbookOffer offer, const std::function<void()>& write) {
    if (offer == WorkbookOffer::InPlace) {
        write();
        return false;
    }
    const QString title = "Mensaje del Sistema";
    if (session.user.ask({{"¿Desea exportar el reporte a Excel?", Icon::Question, title}}) == Answer::Yes)
        write();
    return session.user.ask({{"¿Desea tambien imprimir el reporte grafico?", Icon::Question, title}}) == Answer::Yes;
}

void ReportForm::showDatesAgain() {
    for (Field* field : fields())
        if (field->rules().kind == FieldRules::Kind::Date)
            field->set(field->value());
}

// An empty `take` makes the field display only: it shows the option and keeps its own hooks.
FieldSpec boundFilter(const FieldSpec& spec, std::function<Value(Form&, const Field&)> shows,
                      std::function<void(Form&, const Field&)> take) {
    return spec.unbound().with([&](FieldRules& rules) {
        if (rules.shows)
            throw std::logic_error("El campo " + rules.name.toStdString() + " ya está ligado.");
        // The option alone decides the first value, so one given in the spec is dropped.
        rules.initial.reset();
        rules.shows = [name = rules.name, shows](Form& form) { return shows(form, form[name]); };
        if (!take)
            return;
        // Typed fields hand over their value on leaving, so a half-entered date or number does not
        // reach the options.
        const bool typed = rules.kind == FieldRules::Kind::Text || rules.kind == FieldRules::Kind::Number ||
                           rules.kind == FieldRules::Kind::Date || rules.kind == FieldRules::Kind::Memo;
        Action& hook = typed ? rules.onLeave : rules.onChange;
        // `then` copies the field's own hook before the assignment replaces it. For a box unticked
        // while its rule insists on it: `take` stores false, the rule sets true, `shows` gives "S"
        // against the field's "N", and the box is ticked again.
        hook = [name = rules.name, shows = std::move(shows), take = std::move(take), then = hook, typed](Form& form) {
            // The field's own rule sees the option already changed.
            take(form, form[name]);
            if (then)
                then(form);
            // A box ticked or a choice made that the rule gave back shows what the option holds again.
            if (Field& field = form[name]; !typed)
                if (const Value held = shows(form, field); held != field.value())
                    field.set(held);
            // The other filters show what the option changed, as they do after every action.
            form.refresh();
        };
    });
}

ReportForm& reportFrame(Form& form) {
    auto* report = dynamic_cast<ReportForm*>(&form);
    if (!report)
        throw std::logic_error("El formulario " + form.objectName().toStdString() + " no es un reporte.");
    return *report;
}

Item boundGrid(const QString& name, const std::vector<GridColumn>& columns, int visibleRows, Table rows,
               std::function<void(Form&, const Table&)> take) {
    const Item grid = cuadricula(name, columns, visibleRows);
    return Item([grid, name, rows = std::move(rows), take = std::move(take)](Form& form) {
        const Placed placed = grid.place(form);
        Grid& shown = form.control<Grid>(name);
        shown.setRows(rows);
        // The grid must be placed before it is looked up by name. The reader keeps references to
        // the form and grid and reads the rows at print time, so edits made until then count.
        reportFrame(form).beforeReport([&form, &shown, take] { take(form, shown.rows()); });
        return placed;
    });
}

Item choicesListed(const FieldSpec& spec, std::function<std::vector<Chosen>(Form&)> listed) {
    return Item([spec, listed](Form& form) {
        const Placed placed = Item(spec).place(form);
        Field& field = form[spec.rules().name];
        form.onRefresh([&form, &field, listed] {
            Choices choices;
            for (const Chosen& chosen : listed(form))
                choices.push_back({chosen.name, chosen.code});
            field.keepChoices(std::move(choices));
        });
        return placed;
    });
}

Item choicesOffered(const FieldSpec& spec, std::function<bool(Form&, const Value&)> offered) {
    return Item([spec, offered](Form& form) {
        const Placed placed = Item(spec).place(form);
        Field& field = form[spec.rules().name];
        form.onRefresh([&form, &field, offered] {
            for (const Choice& choice : field.rules().choices)
                field.setChoiceEnabled(choice.value, offered(form, choice.value));
        });
        return placed;
    });
}

// Holds the quirk by reference, so it must outlive the item. The question is asked when the form
// places the item, whereas the overload below decides as the description is built.
Item filterIf(const Quirk& quirk, const Item& item) {
    return Item(
        [&quirk, item](Form& form) { return form.session.fnc_eselcliente(quirk) ? item.place(form) : Placed(); });
}

Item filterIf(bool present, const Item& item) {
    return present ? item : Item();
}

Item dateRangeOf(const FieldSpec& from, const FieldSpec& to, const RangeCaptions& captions, Action startAtWorkDate) {
    const Item range =
        Across{from.alwaysEditable(), (captions.toTip.isEmpty() ? to : to.tip(captions.toTip)).alwaysEditable()};
    return Item([range, startAtWorkDate](Form& form) {
        // Must precede the placing, so that the date fields find their options already filled.
        startAtWorkDate(form);
        return range.place(form);
    });
}

// Validity comes first because an invalid `QDate` sorts before every valid one: an invalid start
// would pass the last comparison. Equal dates are accepted as a one-day range.
void checkDateRange(QDate from, QDate to) {
    refuseIf(!from.isValid(), {"La fecha inicial es incorrecta", Icon::Stop}, "dfechainic");
    refuseIf(!to.isValid(), {"La fecha final es incorrecta", Icon::Stop}, "dfechafina");
    refuseIf(from > to, {"La fecha final debe ser mayor o igual a la inicial", Icon::Stop}, "dfechafina");
}

} // namespace nivar
