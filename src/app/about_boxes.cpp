/*
 * Builds two dialogs on the shared form base and hands each out as a form entry: a frameless box
 * with picture, program name, company and version, which serves as splash or as information box,
 * and a form with the version data. The second fills its controls in one load step, run at the end
 * of construction and again by its refresh button, so its body has to exist before the first load.
 */
#include "app/shell_forms.h"
#include "app/sign_on_dialog.h"
#include "app/version.h"
#include "base/dates.h"
#include "core/errors.h"
#include "core/session.h"
#include "forms/form.h"
#include "forms/style.h"

#include <QMovie>

namespace nivar {
namespace {

constexpr std::chrono::seconds splashTime(6);

/// The installation's own picture, still or animated, where it has one.
QLabel* picture(const QString& path) {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(12);
    label->setPixmap(icon("shop").pixmap(84));
    // The movie is a child of the label and is freed with it. Where the path gives no readable
    // movie, the shop icon set above stays in view.
    if (auto* movie = new QMovie(path, {}, label); movie->isValid()) {
        label->setMovie(movie);
        movie->start();
    }
    return label;
}

class AboutBox : public Form {
public:
    AboutBox(Workspace& workspace, bool splash) : Form(workspace, "about", nombre_aplicacion) {
        prp_ajustable = false;
        setWindowFlag(Qt::FramelessWindowHint);
        setModal(true);
        setStyleSheet("#about { background: white; border: 1px solid #1d5c96; }");
        auto* name = new QLabel(nombre_aplicacion);
        setPointSize(*name, 18, true);
        setBody(Down{
            Across{picture("graphics/atomopeq.gif"), Down{stretch(), name, etiqueta(session.values().vpbc_nomempresa),
                                                          hint("Versión " + programVersion()), stretch()}},
            splash ? Item() : Buttons{comando("cmdSalir", "&Salir", [this] { reject(); }).primary()}});
        // The splash has no button, so this timer closes it after six seconds. With the box as
        // receiver, the call is dropped if the box is destroyed earlier.
        if (splash)
            QTimer::singleShot(splashTime, this, &QDialog::accept);
    }
};

class VersionBox : public Form {
public:
    explicit VersionBox(Workspace& workspace) : Form(workspace, "fafpversio", "Versión del Sistema") {
        setBody(Down{
            Across{picture("graphics/about.jpg"), descripcion("editverinfo").verbatim().readOnly().lines(8).width(48)},
            Strip{Group("Actualizaciones", etiqueta("Ruta de entrega de actualizaciones:", "Labelcv1")),
                  Group("Última actualización", etiqueta("Fecha última actualización:", "lblfreal")),
                  Group("Servidor", etiqueta("SERVIDOR ACTUAL:", "LBLSERVERNAME"))},
            Buttons{comando("cmdprocesa", "Actualizar", [this] { load(); })
                        .icon("arrow-clockwise")
                        .key(Qt::Key_F5)
                        .tip("Muestra los datos de la versión del sistema"),
                    cancelar("Salir").tip("Salir de la opción actual")}});
        // Has to follow setBody, since load() finds the controls by their names.
        load();
    }

private:
    void load() {
        (*this)["editverinfo"].set(versionText());
        // One read of the record serves both labels. The server name is asked for in a step of its
        // own, as it does not depend on that record.
        tolerate(session, [this] {
            const Row record = versionRecord(session);
            control<QLabel>("Labelcv1").setText(record.optional("cpathactua").text());
            control<QLabel>("lblfreal").setText(dateText(record.optional("dfechaactu").date()));
        });
        tolerate(session, [this] { control<QLabel>("LBLSERVERNAME").setText(databaseServer(session)); });
    }
};

} // namespace

FormEntry aboutBox(bool splash) {
    return formEntry<AboutBox>("about", splash);
}

FormEntry versionBox() {
    return formEntry<VersionBox>("fafpversio");
}

} // namespace nivar
