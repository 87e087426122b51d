#include "app/spanish.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace nivar {
namespace {

Q_LOGGING_CATEGORY(startLog, "nivar.start")

/// The words of Qt's own windows where its Spanish says them otherwise than the program, or leaves them in English:
/// a file is an "archivo" everywhere, as the import's dialog calls it, and the file list names its types in Spanish.
class ProgramWords : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        static const QHash<QByteArray, QString> fileDialog{
            {"File &name:", "&Nombre archivo:"},
            {"Files of type:", "Archivos de tipo:"},
            {"All Files (*)", "Todos los archivos (*)"},
            {"%1 already exists.\nDo you want to replace it?", "El archivo %1 ya existe.\n¿Desea reemplazarlo?"},
            {"Show &hidden files", "Mostrar los archivos &ocultos"},
            {"%1\nFile not found.\nPlease verify the correct file name was given.",
             "%1\nArchivo no encontrado.\nVerifique que el nombre del archivo es correcto."},
            {"Invalid filename", "Nombre de archivo no válido"}};
        // The list's type column, which Qt's Spanish leaves in English.
        static const QHash<QByteArray, QString> fileTypes{{"Folder", "Carpeta"},          {"File", "Archivo"},
                                                          {"%1 File", "Archivo %1"},      {"Drive", "Unidad"},
                                                          {"Shortcut", "Acceso directo"}, {"Alias", "Alias"}};
        const QByteArray whose(context);
        if (whose == "QFileDialog" || whose == "QFileSystemModel")
            return fileDialog.value(source);
        if (whose == "QAbstractFileIconProvider" || whose == "QFileIconProvider")
            return fileTypes.value(source);
        return {};
    }
};

} // namespace

bool speakSpanish(const QString& folder) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::CostaRica));
    auto* spanish = new QTranslator(QCoreApplication::instance());
    if (!spanish->load("qtbase_es", folder)) {
        delete spanish;
        qCWarning(startLog,
                  "No se pudieron cargar las traducciones de Qt al español (qtbase_es) de %s: los textos propios de Qt "
                  "quedan en inglés.",
                  qPrintable(QDir::toNativeSeparators(folder)));
        return false;
    }
    QCoreApplication::installTranslator(spanish);
    // Installed last, asked first.
    QCoreApplication::installTranslator(new ProgramWords(QCoreApplication::instance()));
    return true;
}

void spanishDates() {
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_TIME", "es_CR.UTF-8");
}

bool speakSpanish() {
    return speakSpanish(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace nivar
