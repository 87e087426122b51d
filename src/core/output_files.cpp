/*
 * Settles where printed files and workbooks go and, before anything is written, why a path cannot
 * be used. keptFolder reads the parameters row and orDefault turns it into a usable starting
 * folder. The checks answer with a text for the user, and an empty text means that nothing stands
 * in the way.
 */
#include "core/output_files.h"

#include "core/session_core.h"
#include "core/system_devices.h"

#include <QDir>
#include <QFileInfo>

namespace nivar {

QString KeptFolder::orDefault() const {
    if (!folder.isEmpty())
        return folder;
    QDir().mkpath(prints);
    return QDir(prints).absolutePath() + '/';
}

KeptFolder keptFolder(Session& session, const std::optional<Message>& failure) {
    const bool flagged = session.catalogue.fnc_existecampotabla("geparamgen", "ceslanubec");
    const Statements db = failure ? session.db.orSay(*failure) : session.db;
    // The column is named only where the catalogue has it: a select naming a missing column would
    // fail whole and lose `crutaimpre` too.
    const std::optional<Row> row = db.row(flagged ? "select ceslanubec, crutaimpre from geparamgen limit 1"
                                                  : "select crutaimpre from geparamgen limit 1");
    return {.cloud = flagged && row && row->yes("ceslanubec"),
            .folder = row ? row->text("crutaimpre").trimmed() : QString(),
            .prints = outputFolder(session.settings)};
}

bool fnc_existearchivo(const QString& fullName, const QString& kind, QString& message) {
    Q_UNUSED(kind);
    message = validararchivo(fullName, true);
    return !message.isEmpty();
}

QString validararchivo(const QString& name, bool replace) {
    const QFileInfo file(QDir::fromNativeSeparators(name.trimmed()));
    if (name.trimmed().isEmpty() || file.fileName().isEmpty())
        return "Debe indicar el nombre del archivo.";
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return "No existe la carpeta " + QDir::toNativeSeparators(file.path()) + " para guardar el archivo.";
    if (!folder.isWritable())
        return "No se puede escribir en la carpeta " + QDir::toNativeSeparators(file.path()) + ".";
    // With `replace` a file already there passes if it is writable; without it, its mere existence
    // is the reason.
    if (file.exists() && (!replace || !file.isWritable()))
        return "El archivo " + QDir::toNativeSeparators(file.filePath()) + " no puede reemplazarse.";
    return {};
}

} // namespace nivar
