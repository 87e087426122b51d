#include "app/all_forms.h"
#include "app/menu/menu.h"
#include "support/form_scenario.h"

#include <QFile>

namespace nivar {
namespace {

using UnbuiltForms = FormScenario;

/// "Pad › bar (form)" for each bar that opens a form which this program does not have.
QStringList barsWithoutForm(const Workspace& workspace) {
    QStringList lines;
    const std::function<void(const QString&, const std::vector<MenuBar>&)> visit =
        [&](const QString& path, const std::vector<MenuBar>& bars) {
            for (const MenuBar& bar : bars) {
                const QString place = path + " › " + bar.plainCaption();
                if (!bar.bars.empty())
                    visit(place, bar.bars);
                else if (bar.command == MenuCommand::OpenForm && !bar.form.isEmpty() && !workspace.has(bar.form))
                    lines += "- " + place + " (`" + bar.form + "`)";
            }
        };
    for (const MenuPad& pad : mainmenu())
        visit(QString(pad.caption).remove('&'), pad.bars);
    return lines;
}

// The list that the README points to is written from the menu and the registry; NIVAR_WRITE_DOCS=1 writes it anew.
TEST_F(UnbuiltForms, TheirListInTheDocumentationIsCurrent) {
    addAllForms(workspace);
    const QString text = "# Menu bars without a form\n\nThese bars of the main menu open no form yet: each shows a "
                         "short notice instead. Bars that only some installations see\nare among them.\n\n" +
                         barsWithoutForm(workspace).join('\n') + '\n';
    QFile file("docs/unbuilt-forms.md");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "docs/unbuilt-forms.md is missing";
    const QString written = QString::fromUtf8(file.readAll());
    file.close();
    // The sections after the bars, each under a heading of its own, are kept by hand.
    const qsizetype own = written.indexOf("\n## ");
    const QString kept = own < 0 ? QString() : written.mid(own);
    if (qEnvironmentVariableIsSet("NIVAR_WRITE_DOCS")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((text + kept).toUtf8());
        return;
    }
    EXPECT_EQ(written.left(written.size() - kept.size()), text)
        << "A form was registered or a bar changed: run NIVAR_WRITE_DOCS=1 ./check app UnbuiltForms";
}

} // namespace
} // namespace nivar
