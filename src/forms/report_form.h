#pragma once

#include "core/chosen.h"
#include "core/session_core.h"
#include "forms/form.h"
#include "output/report.h"

#include <any>
#include <limits>
#include <type_traits>

/// A report form is a description over the struct of its options: each filter names the member it fills, the rules
/// between filters change the struct, and what is enabled or shown is asked of the struct after every action. The
/// report function receives the filled struct:
///
///     ReportScreen<SalesOptions> screen{.name = "fareventas", .caption = "Reporte de Ventas"};
///     screen.filters = Fields{dateRange(&SalesOptions::from, &SalesOptions::to),
///                             filter(&SalesOptions::summarised, check("chkresumido", "Resumido"))
///                                 .enabledIf(when<SalesOptions>([](const SalesOptions& options) { ... }))};
///     screen.report = salesReport;
namespace nivar {

struct Quirk;

/// How a report that may go to a workbook offers it, when its box is ticked.
enum class WorkbookOffer {
    /// The workbook in place of the print.
    InPlace,
    /// "¿Desea exportar el reporte a Excel?", then "¿Desea tambien imprimir el reporte grafico?".
    Asked,
    /// The workbook in place of the print, written under the notice as soon as the rows are read, however many: the
    /// report refuses its own lack of rows.
    InPlaceAsRead,
};

template <class Options>
struct ReportWorkbook {
    /// The box that asks for it; without one the report only prints.
    bool Options::*ticked = nullptr;
    WorkbookOffer offer = WorkbookOffer::InPlace;
    std::function<void(Session&, const Report&, const Options&)> write;
};

/// A question asked at each run before anything is read or the notice shows, once the print right is read: its
/// answer sets the member, on for Yes.
template <class Options>
struct ReportQuestion {
    Message question;
    bool Options::*answer = nullptr;
};

/// One output of a report that makes several in one run, or that writes some without printing them.
struct ScreenOutput {
    Report report;
    /// Whether a report without rows is refused with the screen's `empty` message.
    bool refusesEmpty = true;
    /// Where set, writes the rows (a workbook) in place of the print.
    std::function<void(Session&, const Report&)> write;
};

template <class Options>
struct ReportScreen {
    QString name;
    QString caption;
    /// The filters' first values.
    Options options;
    /// The fields and choices above the buttons.
    Item filters;
    /// Checks the options, reads and shapes the rows. Runs under the notice "Recopilando Información".
    std::function<Report(Session&, const Options&)> report;
    /// In place of `report`, for a report whose only output is a workbook: it reads and writes under the notice,
    /// refuses its own lack of rows, and nothing is printed.
    std::function<void(Session&, const Options&)> workbookOnly;
    /// In place of `report`, for a run of several outputs, each printed or written in turn; also under the notice.
    std::function<std::vector<ScreenOutput>(Session&, const Options&)> outputs;
    /// What a report without rows is refused with.
    Message empty = {"No existen datos para imprimir", Icon::Warning};
    /// The print button's tooltip.
    QString printTip = "Imprimir Reporte";
    ReportWorkbook<Options> workbook;
    /// Where set, asked before each run.
    ReportQuestion<Options> asks;
    /// Once the form stands, before the user sees it.
    std::function<void(Form&, Options&)> opened;
};

/// The frame of every report form: the filters over a print button and an exit button. It shows the notice while the
/// report reads, refuses a report without rows, and offers the workbook.
class ReportForm : public Form {
public:
    template <class Options>
    ReportForm(Workspace& workspace, ReportScreen<Options> screen);

    /// The options that the filters fill; a logic error for a form of other options.
    template <class Options>
    Options& options() {
        auto* held = std::any_cast<Options>(&options_);
        if (!held)
            throw std::logic_error("El formulario " + objectName().toStdString() + " tiene otras opciones.");
        return *held;
    }
    /// What the print button does. The form's print right is read again first (`requirePrintRight`).
    void print();
    /// Refuses once the user no longer holds the form's print right, read now by the rules of a posting's right, so
    /// that a right taken after the form opened stops its print and its workbooks.
    void requirePrintRight();
    /// Every date field shows its date again, as after the form turns to month first.
    void showDatesAgain();
    /// Runs before each report: for filters that fill the options from several fields at once.
    void beforeReport(std::function<void()> read) { readers_.push_back(std::move(read)); }

private:
    struct Frame {
        Item filters;
        /// The report to print; nothing where its workbook is already written.
        std::function<std::optional<Report>()> report;
        std::function<std::vector<ScreenOutput>()> outputs;
        Message empty;
        QString printTip;
        std::function<bool(const Report&)> beforePrinting;
        std::function<void()> ask;
        std::function<void()> opened;
    };
    ReportForm(Workspace& workspace, const QString& name, const QString& caption, std::any options);
    void build(Frame frame);
    /// The frame's run under the notice.
    template <class Result>
    Result underNotice(const std::function<Result()>& run);
    void printOutputs();
    bool offerWorkbook(WorkbookOffer offer, const std::function<void()>& write);

    std::any options_;
    Frame frame_;
    std::vector<std::function<void()>> readers_;
};

// The pieces of the templates below.
FieldSpec boundFilter(const FieldSpec& spec, std::function<Value(Form&, const Field&)> shows,
                      std::function<void(Form&, const Field&)> take);
struct RangeCaptions;
Item dateRangeOf(const FieldSpec& from, const FieldSpec& to, const RangeCaptions& captions, Action startAtWorkDate);

/// The report form that holds this field; a logic error for another form.
ReportForm& reportFrame(Form& form);
/// The options of the report form that holds this field.
template <class Options>
Options& reportOptions(Form& form) {
    return reportFrame(form).options<Options>();
}

/// A condition asked of the options after every action.
template <class Options>
Condition when(std::function<bool(const Options&)> condition) {
    return [condition = std::move(condition)](Form& form) { return condition(reportOptions<Options>(form)); };
}
/// Whether a yes-or-no option is on.
template <class Options>
Condition when(bool Options::*member) {
    return [member](Form& form) { return reportOptions<Options>(form).*member; };
}
/// An action on the options, such as the rule that a filter's change sets off.
template <class Options>
Action changing(std::function<void(Options&)> change) {
    return [change = std::move(change)](Form& form) { change(reportOptions<Options>(form)); };
}

/// How a filter's field shows a member and reads it back.
template <class T>
struct FilterValue;

template <>
struct FilterValue<bool> {
    static Value shown(bool on) { return on ? "S" : "N"; }
    static bool read(const Field& field) { return field.yes(); }
};
template <>
struct FilterValue<QString> {
    static Value shown(const QString& text) { return text; }
    static QString read(const Field& field) { return field.text(); }
};
template <>
struct FilterValue<QDate> {
    static Value shown(QDate date) { return date; }
    static QDate read(const Field& field) { return field.date(); }
};
template <>
struct FilterValue<Decimal> {
    static Value shown(Decimal number) { return number; }
    static Decimal read(const Field& field) { return field.number(); }
};
/// A code chosen in a list, trimmed, with the caption that names it.
template <>
struct FilterValue<Chosen> {
    static Value shown(const Chosen& chosen) { return chosen.code; }
    static Chosen read(const Field& field);
};
/// A choice of an option group or list, by its number.
template <class T>
requires std::is_enum_v<T> ||(std::is_integral_v<T> && !std::is_same_v<T, bool>)struct FilterValue<T> {
    static Value shown(T chosen) { return qint64(chosen); }
    /// A number past what the member holds, typed where no mask keeps it short, is read as the bound it passes.
    static T read(const Field& field) {
        using Held = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        const Decimal number = field.number().rounded(0);
        if (number > Decimal(qint64(std::numeric_limits<Held>::max())))
            return static_cast<T>(std::numeric_limits<Held>::max());
        if (number < Decimal(qint64(std::numeric_limits<Held>::min())))
            return static_cast<T>(std::numeric_limits<Held>::min());
        return static_cast<T>(number.toInteger());
    }
};

/// The field bound to a member: it shows the member after every action and hands what the user enters to it, a box
/// when left, a list, check or option group on each change (before the field's own `onChange` or
/// `onLeave`, which sees the option changed). Its first value is the member's. The field's own hooks are given in
/// `spec`: a later `onChange` or `onLeave` would take the binding's place.
template <class Options, class T>
FieldSpec filter(T Options::*member, const FieldSpec& spec) {
    using Conversion = FilterValue<T>;
    return boundFilter(
        spec,
        [member](Form& form, const Field& field) {
            const T& held = reportOptions<Options>(form).*member;
            // What the field already says stands as it is typed, so that a list keeps its own spelling of the code.
            return Conversion::read(field) == held ? field.value() : Conversion::shown(held);
        },
        [member](Form& form, const Field& field) { reportOptions<Options>(form).*member = Conversion::read(field); });
}
/// A list bound to two members: the code chosen and the caption that names it.
template <class Options>
FieldSpec filterNamed(QString Options::*code, QString Options::*name, const FieldSpec& spec) {
    return boundFilter(
        spec,
        [code](Form& form, const Field& field) {
            const QString& held = reportOptions<Options>(form).*code;
            return field.text() == held ? field.value() : Value(held);
        },
        [code, name](Form& form, const Field& field) {
            Options& options = reportOptions<Options>(form);
            options.*code = field.text();
            options.*name = field.caption();
        });
}
/// A tick box over an optional member: ticked while the member holds a value, which ticking starts at `start`.
template <class Options, class T>
FieldSpec filterTicked(std::optional<T> Options::*member, const FieldSpec& spec, T start = {}) {
    return boundFilter(
        spec,
        [member](Form& form, const Field&) {
            return FilterValue<bool>::shown((reportOptions<Options>(form).*member).has_value());
        },
        [member, start](Form& form, const Field& field) {
            reportOptions<Options>(form).*member = field.yes() ? std::optional<T>(start) : std::nullopt;
        });
}
/// A box for a part of an optional member: blank while the member is empty, and typed into it while it holds one.
template <class Options, class T, class Part>
FieldSpec filterPart(std::optional<T> Options::*member, Part T::*part, const FieldSpec& spec) {
    using Conversion = FilterValue<Part>;
    return boundFilter(
        spec,
        [member, part](Form& form, const Field& field) {
            const std::optional<T>& held = reportOptions<Options>(form).*member;
            const Part shown = held ? (*held).*part : Part{};
            return Conversion::read(field) == shown ? field.value() : Conversion::shown(shown);
        },
        [member, part](Form& form, const Field& field) {
            if (std::optional<T>& held = reportOptions<Options>(form).*member)
                (*held).*part = Conversion::read(field);
        });
}

/// A grid bound to a list of the options: it shows `rows` once placed, and its rows, each read by `read`, fill the
/// member before each report.
struct GridColumn;
Item boundGrid(const QString& name, const std::vector<GridColumn>& columns, int visibleRows, Table rows,
               std::function<void(Form&, const Table&)> take);
template <class Options, class T>
Item gridFilter(std::vector<T> Options::*member, const QString& name, const std::vector<GridColumn>& columns,
                int visibleRows, Table rows, std::function<T(const Row&)> read) {
    return boundGrid(name, columns, visibleRows, std::move(rows),
                     [member, read = std::move(read)](Form& form, const Table& shown) {
                         std::vector<T>& held = reportOptions<Options>(form).*member;
                         held.clear();
                         for (const Row& row : shown)
                             held.push_back(read(row));
                     });
}

/// A list whose choices are those of a member of the options, set again whenever they change.
template <class Options>
Item listedFrom(std::vector<Chosen> Options::*member, const FieldSpec& spec) {
    return choicesListed(spec, [member](Form& form) { return reportOptions<Options>(form).*member; });
}
Item choicesListed(const FieldSpec& spec, std::function<std::vector<Chosen>(Form&)> listed);

/// The option group or list whose choices are offered where the condition holds of their values, asked after every
/// action.
template <class Options>
Item choicesEnabledIf(const FieldSpec& spec, std::function<bool(const Options&, const Value&)> offered) {
    return choicesOffered(spec, [offered = std::move(offered)](Form& form, const Value& choice) {
        return offered(reportOptions<Options>(form), choice);
    });
}
Item choicesOffered(const FieldSpec& spec, std::function<bool(Form&, const Value&)> offered);
/// The item only where the installation has the quirk.
Item filterIf(const Quirk& quirk, const Item& item);
/// The item only where the condition of the session holds, as a column that the database has.
Item filterIf(bool present, const Item& item);

/// The dates `dfechainic` and `dfechafina`, captioned as the report's screen says; the frame starts both at the work
/// date unless the options give them.
struct RangeCaptions {
    QString from = "Rango de fechas, Inicio";
    QString to = "hasta";
    QString toTip = "Fecha final";
};
template <class Options>
Item dateRange(QDate Options::*from, QDate Options::*to, const RangeCaptions& captions = {}) {
    return dateRangeOf(filter(from, fecha("dfechainic", captions.from)), filter(to, fecha("dfechafina", captions.to)),
                       captions, [from, to](Form& form) {
                           Options& options = reportOptions<Options>(form);
                           for (QDate Options::*member : {from, to})
                               if (!(options.*member).isValid())
                                   options.*member = form.session.workDate();
                       });
}
/// Refuses an empty date or one after the other, on the field of the range that is wrong.
void checkDateRange(QDate from, QDate to);

template <class Options>
ReportForm::ReportForm(Workspace& workspace, ReportScreen<Options> screen)
    : ReportForm(workspace, screen.name, screen.caption, std::move(screen.options)) {
    Frame frame{.filters = std::move(screen.filters), .empty = std::move(screen.empty), .printTip = screen.printTip};
    const ReportWorkbook<Options> workbook = screen.workbook;
    const bool asRead = workbook.ticked && workbook.offer == WorkbookOffer::InPlaceAsRead;
    if (screen.report)
        frame.report = [this, report = std::move(screen.report), workbook, asRead]() -> std::optional<Report> {
            Report read = report(session, options<Options>());
            if (!asRead || !(options<Options>().*workbook.ticked))
                return read;
            workbook.write(session, read, options<Options>());
            return std::nullopt;
        };
    if (screen.workbookOnly)
        frame.report = [this, write = std::move(screen.workbookOnly)]() -> std::optional<Report> {
            write(session, options<Options>());
            return std::nullopt;
        };
    if (const ReportQuestion<Options> asks = screen.asks; asks.answer)
        frame.ask = [this, asks] {
            options<Options>().*asks.answer = session.user.ask({asks.question}) == Answer::Yes;
        };
    if (screen.outputs)
        frame.outputs = [this, outputs = std::move(screen.outputs)] { return outputs(session, options<Options>()); };
    if (workbook.ticked && !asRead)
        frame.beforePrinting = [this, workbook](const Report& report) {
            const Options& options = this->options<Options>();
            if (!(options.*workbook.ticked))
                return true;
            return offerWorkbook(workbook.offer, [&] { workbook.write(session, report, options); });
        };
    if (screen.opened)
        frame.opened = [this, opened = std::move(screen.opened)] { opened(*this, options<Options>()); };
    build(std::move(frame));
}

} // namespace nivar
