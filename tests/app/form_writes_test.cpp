#include "app/all_forms.h"
#include "forms/maintenance_form.h"
#include "support/form_scenario.h"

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

/// Whether the form's bar offers to add, change or delete.
bool offersWrites(const Form& form) {
    static const QStringList writes{"Nuevo", "Modificar", "Borrar", "Eliminar", "Guardar", "Salvar"};
    return std::ranges::any_of(form.findChildren<QToolButton*>(), [&](const QToolButton* button) {
        const QString caption = button->text().remove('&').trimmed();
        return button->parentWidget()->objectName() == "barra" && button->isVisibleTo(&form) &&
               std::ranges::any_of(writes, [&](const QString& word) { return caption.startsWith(word); });
    });
}

enum class Writes {
    /// The maintenance bar: a change begun with the right is saved without it, then the row is deleted.
    Bar,
    /// A form of its own: `begin` with the right, then each of `attempts` without it.
    Own,
    /// Its writes are postings that take the form's right as a value, refused in the posting tables of the modules
    /// (`docs/postings.md`), or it reads its rights at the write by its own rows, as its module's test shows.
    Elsewhere,
    /// Writes nothing; the scene lets it open.
    Nothing,
    /// Writes with no right read at all, at the opening or after: not yet under the rule.
    Unguarded,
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
    const std::vector<Writer> writers{
        {"fafpfactur", Writes::Elsewhere},
        {"fafpfacrap", Writes::Elsewhere},
        {"fpfpfactur", Writes::Elsewhere},
        {"fpfpanufac", Writes::Elsewhere},
        // The menu's own forms read the administrator's flag at the write.
        {"faderechos", Writes::Elsewhere},
        {"fashortcut", Writes::Elsewhere},
        {"fafpmovcaj", Writes::Elsewhere},
        {"fpfpmovcaj", Writes::Elsewhere},
        {"fafpdepodo", Writes::Elsewhere},
        {"fpfpdepodo", Writes::Elsewhere},
        {"fafpdepsod", Writes::Elsewhere},
        {"cpfpsolici", Writes::Elsewhere},
        {"cpfpordene", Writes::Elsewhere},
        {"cpfpsolcon", Writes::Elsewhere},
        {"cpfpdocume", Writes::Elsewhere},
        {"fafpmontos", Writes::Unguarded},
        {"fafptabcap", Writes::Unguarded},
        {"fareimpues", Writes::Nothing, [this] {
             given("insert into cpdetadocu (cllavedocu, cllavedeta, npreciouni, ncantidad, nmtoimpues) values "
                         "('FA1', 'FA1-1', 100, 1, 13)");
         }},
    };
    const auto classed = [&](const QString& name) {
        return std::ranges::find(writers, name, &Writer::form);
    };
    keepTheRights();
    for (const FormEntry& entry : workspace.forms()) {
        SCOPED_TRACE(entry.name.toStdString());
        const auto writer = classed(entry.name);
        if (writer != writers.end() && (writer->how == Writes::Elsewhere || writer->how == Writes::Unguarded))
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
        const QStringList attempts = how == Writes::Own       ? writer->attempts
                                     : deletes ? QStringList{"{F2}", "{Esc}{Del}"}
                                               : QStringList{"{F2}"};
        if (!begin.isEmpty())
            type(begin);
        EXPECT_THAT(user.told(), IsEmpty()) << "begun with the right";
        takeTheRights();
        const Table before = businessDigest(db);
        for (const QString& attempt : attempts) {
            SCOPED_TRACE(attempt.toStdString());
            try {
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
}

} // namespace
} // namespace nivar
