/*
 * Sends one report to the preview, a printer or a PDF file, as the user picks in a modal dialog.
 * The dialog keeps the report, lays the pages out the first time an output needs them, passes them
 * to the chosen output and closes once that output returns.
 */
#include "forms/printing/report_dialog.h"

#include "core/reports.h"
#include "forms/printing/document_output.h"
#include "forms/printing/preview.h"
#include "forms/printing/printer_chooser.h"
#include "forms/style.h"
#include "output/layout.h"

namespace nivar {
namespace {

/// The report dialog: to the screen, to a printer or to a PDF file.
class Prints_Reportes : public Form {
public:
    Prints_Reportes(Workspace& workspace, const Layout& layout, Report report, ReportOutput preselected)
        : Form(workspace, "Prints_Reportes", "Impresión de reportes"), layout_(layout), report_(std::move(report)) {
        prp_ajustable = false;
        const Action run = [this] { produce(); };
        // Read from the option group, so the printer and copies fields are enabled for the printer
        // output alone.
        const Condition toPrinter = [this] { return output() == ReportOutput::Printer; };
        const Choices outputs{{"&Vista previa", int(ReportOutput::Preview)},
                              {"&Impresora", int(ReportOutput::Printer)},
                              {"Archivo &PDF", int(ReportOutput::Pdf)}};
        setBody(Down{titleLabel(), linadivision(),
                     Fields{optgroup("OpgReptOut", "Salida", outputs).initially(int(preselected)),
                            printerField(session, currentPrinter(session)).enabledIf(toPrinter),
                            copiesField().enabledIf(toPrinter)},
                     Buttons{comando("cmdAceptar", "&Aceptar", run).icon("check-lg").primary(), cancelar()}});
        bind({Qt::Key_Return, run, [this] { return !qobject_cast<QPushButton*>(focusWidget()); }});
        focusFirstField();
    }

private:
    QLabel* titleLabel() const {
        auto* label = new QLabel(layout_.title(banded::Scope(report_, report_.rows)));
        // QLabel guesses the format by itself, and would show a title that contains something like
        // a tag as markup.
        label->setTextFormat(Qt::PlainText);
        setPointSize(*label, 12, true);
        return label;
    }

    // The choices store the enumerators as integers, so the cast gives back the one selected.
    ReportOutput output() const { return ReportOutput((*this)["OpgReptOut"].value().integer()); }

    // Builds the pages on first use and keeps them, so a second attempt from the same dialog
    // reuses them. If the layout throws, document_ stays empty and the next call starts again.
    const Document& document() {
        if (!document_) {
            withProgress(*this, "Preparando el reporte...",
                         [this](const Progress& progress) { document_.emplace(layout_, report_, progress); });
        }
        return *document_;
    }

    void produce() {
        if (output() == ReportOutput::Preview)
            showPreview(workspace, document());
        else if (output() == ReportOutput::Printer)
            printDocument(*this, document(), printerChoiceOf(*this));
        else
            saveDocument(*this, document());
        // Comes last, so that the dialog stays open when reading the copies or the output itself
        // throws.
        accept();
    }

    // Held by reference: the caller's layout must outlive the dialog, while the report is moved in
    // and owned.
    const Layout& layout_;
    const Report report_;
    std::optional<Document> document_;
};

} // namespace

void showReportDialog(Workspace& workspace, const Layout& layout, Report report, ReportOutput preselected,
                      Form::Opened opened) {
    Prints_Reportes(workspace, layout, std::move(report), preselected).showModal(opened);
}

} // namespace nivar
