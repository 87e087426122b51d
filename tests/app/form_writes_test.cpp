#include "app/all_forms.h"
#include "forms/maintenance_form.h"
#include "support/form_scenario.h"

#include <QAbstractButton>
#include <QToolButton>

namespace nivar {
namespace {

/// Every registered form that saves, changes or deletes, opened with its right; the right is taken while it stands
/// open: the menu's, the rows of `gederechos` and the groups, and the administrator's flag.
class FormWrites : public FormScenario {
protected:
    FormWrites() {
        addAllForms(workspace);
        session.menuGrants = [this](Session&, const QString&) { return menuRight_; };
        user.standingAnswer = Answer::Yes;
    }

    /// The user's rows of rights, taken and given back; a message waits for the end of a transaction, so the scene
    /// keeps none open.
    const std::vector<std::pair<QString, QString>> rows_{
        {"gederefact", "ccodigousu"}, {"gederechos", "cidusuario"}, {"geuserxgro", "ccodigousu"}};

    void keepTheRights() {
        for (const auto& [table, user] : rows_)
            given("create temporary table kept_" + table + " as select * from " + table + " where " + user +
                  " = 'ADMIN'");
    }

    void takeTheRights() {
        menuRight_ = false;
        for (const auto& [table, user] : rows_)
            given("delete from " + table + " where " + user + " = 'ADMIN'");
        given("update geadminusu set ctipusario = 'U' where ccodigousu = 'ADMIN'");
    }

    void giveThemBack() {
        menuRight_ = true;
        for (const auto& [table, user] : rows_) {
            given("delete from " + table + " where " + user + " = 'ADMIN'");
            given("insert into " + table + " select * from kept_" + table);
        }
        given("update geadminusu set ctipusario = 'A' where ccodigousu = 'ADMIN'");
    }

    bool menuRight_ = true;
};

/// Whether the form offers to add, change or delete: on its bar, or by a button of the older forms' names.
bool offersWrites(const Form& form) {
    static const QStringList writes{"Nuevo", "Modificar", "Borrar", "Eliminar", "Guardar", "Salvar"};
    const auto named = [&](const QString& name) {
        return std::ranges::any_of(
            writes, [&](const QString& word) { return name.startsWith("cmd" + word, Qt::CaseInsensitive); });
    };
    return std::ranges::any_of(form.findChildren<QAbstractButton*>(), [&](const QAbstractButton* button) {
        const QString caption = button->text().remove('&').trimmed();
        const bool onBar = button->parentWidget()->objectName() == "barra" &&
                           std::ranges::any_of(writes, [&](const QString& word) { return caption.startsWith(word); });
        return button->isVisibleTo(&form) && (onBar || named(button->objectName()));
    });
}

enum class Writes {
    /// The maintenance bar: a change begun with the right is saved without it, then the row's delete is tried.
    Bar,
    /// A form of its own: `begin` with the right, then each of `attempts` without it: keys, or a button's name.
    Own,
    /// Its writes are postings that take the form's right as a value, refused in the posting tables of the modules
    /// (`docs/postings.md`), or it reads its rights at the write by its own rows, as its module's test shows.
    Elsewhere,
    /// Writes nothing; the scene lets it open.
    Nothing,
};

struct Writer {
    QString form;
    Writes how = Writes::Bar;
    /// What the scene needs first.
    std::function<void()> given = {};
    QString begin = {};
    QStringList attempts = {};
};

TEST_F(FormWrites, EveryWriteOfARegisteredFormIsRefusedOnceItsRightIsTakenWhileTheFormStandsOpen) {
    // A maintenance form is driven by its bar unless it is listed; any other form that writes must be listed.
    const std::vector<Writer> writers{
        // The selling forms, the cash movements and deposits, the documents with lines: their postings.
        {"fafpfactur", Writes::Elsewhere},
        {"fafpfacrap", Writes::Elsewhere},
        {"fpfpfactur", Writes::Elsewhere},
        {"fpfpanufac", Writes::Elsewhere},
        {"fafpmovcaj", Writes::Elsewhere},
        {"fpfpmovcaj", Writes::Elsewhere},
        {"fafpdepodo", Writes::Elsewhere},
        {"fpfpdepodo", Writes::Elsewhere},
        {"fafpdepsod", Writes::Elsewhere},
        {"fafpautori", Writes::Elsewhere},
        {"fafppedido", Writes::Elsewhere},
        {"fafpreceta", Writes::Elsewhere},
        {"cpfpsolici", Writes::Elsewhere},
        {"cpfpordene", Writes::Elsewhere},
        {"cpfpsolcon", Writes::Elsewhere},
        {"cpfpdocume", Writes::Elsewhere},
        {"cpfpconsig", Writes::Elsewhere},
        {"infpmovinv", Writes::Elsewhere},
        {"infprequis", Writes::Elsewhere},
        {"infpinvent", Writes::Elsewhere},
        {"infpinterb", Writes::Elsewhere},
        // The menu's own forms read the administrator's flag at the write.
        {"faderechos", Writes::Elsewhere},
        {"fashortcut", Writes::Elsewhere},
        // The credit's bands.
        {"fafpmontos", Writes::Own, {}, "{Ins}", {"{F2}"}},
        {"fafptabcap", Writes::Own, {}, "{Ins}", {"{F2}"}},
        // The register's lists, one driver for all.
        {"fafpbodxca", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafpcxccaj", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafpderanu", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafplincaj", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafppagxca", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafprodcaj", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fpfplincaj", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fpfppagxca", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafpimprim", Writes::Own, {}, "{F4}", {"{F2}", "{Esc}{Del}"}},
        {"fafptexpro", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafpdescaj", Writes::Own, {}, "", {"{F2}"}},
        {"fafpcodven", Writes::Own, {}, "", {"{F2}", "cmdborrar"}},
        // Its rows are the system's: none of them is ever deleted.
        {"fafpformpa", Writes::Own, {}, "{F4}", {"{F2}"}},
        // A new sheet, saved by the same key; its change and delete are in the inventory's table of rights.
        {"infpfisico", Writes::Own, {}, "{F5}", {"{F5}"}},
        {"fafplabord", Writes::Bar,
         [this] {
             given("insert into faordenlab (ccodiorden, cidasociad, dfechacrea) values ('0000000003', '1001', "
                   "'2026-12-30')");
         }},
        {"fareimpues", Writes::Nothing,
         [this] {
             given("insert into cpdetadocu (cllavedocu, cllavedeta, npreciouni, ncantidad, nmtoimpues) values ('FA1', "
                   "'FA1-1', 100, 1, 13)");
         }},
    };
    const auto classed = [&](const QString& name) { return std::ranges::find(writers, name, &Writer::form); };
    QStringList driven;
    keepTheRights();
    for (const FormEntry& entry : workspace.forms()) {
        SCOPED_TRACE(entry.name.toStdString());
        const auto writer = classed(entry.name);
        if (writer != writers.end() && writer->how == Writes::Elsewhere)
            continue;
        giveThemBack();
        if (writer != writers.end() && writer->given)
            writer->given();
        Form* opened = nullptr;
        try {
            opened = &open(entry.name);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what();
            continue;
        }
        Form& form = *opened;
        user.told();
        auto* maintenance = dynamic_cast<MaintenanceForm*>(&form);
        if ((!maintenance && !offersWrites(form)) || (writer != writers.end() && writer->how == Writes::Nothing)) {
            form.done(QDialog::Rejected);
            continue;
        }
        if (writer == writers.end() && !maintenance) {
            ADD_FAILURE() << "it writes and is not classed";
            form.done(QDialog::Rejected);
            continue;
        }
        const Writes how = writer == writers.end() ? Writes::Bar : writer->how;
        const QString begin = how == Writes::Bar ? "{F4}" : writer->begin;
        const auto* remove = form.findChild<QToolButton*>("cmdBorrar");
        const bool deletes = remove && remove->isVisibleTo(&form);
        const QStringList attempts = how == Writes::Own ? writer->attempts
                                     : deletes          ? QStringList{"{F2}", "{Esc}{Del}"}
                                                        : QStringList{"{F2}"};
        if (!begin.isEmpty()) {
            type(begin);
            EXPECT_NE(form.mode(), Mode::Browse) << "the edit begins";
        }
        EXPECT_THAT(user.told(), IsEmpty()) << "begun with the right";
        driven << entry.name;
        takeTheRights();
        const Table before = businessDigest(db);
        for (const QString& attempt : attempts) {
            SCOPED_TRACE(attempt.toStdString());
            try {
                if (attempt.startsWith("cmd"))
                    click(attempt);
                else
                    type(attempt);
            } catch (const std::exception& failure) {
                ADD_FAILURE() << failure.what();
            }
            EXPECT_THAT(user.told(), Contains(Mentions("derecho")));
        }
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        form.setMode(Mode::Browse);
        form.done(QDialog::Rejected);
    }
    for (const Writer& writer : writers) {
        EXPECT_TRUE(
            std::ranges::any_of(workspace.forms(), [&](const FormEntry& entry) { return entry.name == writer.form; }))
            << writer.form.toStdString() << " is classed and not registered";
        if (writer.how == Writes::Bar || writer.how == Writes::Own) {
            EXPECT_TRUE(driven.contains(writer.form)) << writer.form.toStdString() << " is classed and not driven";
        }
    }
    // The forms of the open issue among them.
    EXPECT_THAT(driven, testing::IsSupersetOf({"fpfpparame", "fafpparame", "fafpimprim", "fafpbodxca", "infpfisico"}));
}

} // namespace
} // namespace nivar
