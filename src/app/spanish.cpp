#include "app/spanish.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace nivar {
namespace {

Q_LOGGING_CATEGORY(startLog, "nivar.start")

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
