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
                         "short notice instead. Bars that only some installations see are among them.\n\n" +
                         barsWithoutForm(workspace).join('\n') + '\n';
    QFile file("docs/unbuilt-forms.md");
    if (qEnvironmentVariableIsSet("NIVAR_WRITE_DOCS")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "docs/unbuilt-forms.md is missing";
    EXPECT_EQ(QString::fromUtf8(file.readAll()), text)
        << "A form was registered or a bar changed: run NIVAR_WRITE_DOCS=1 ./check app UnbuiltForms";
}

} // namespace
} // namespace nivar
