#include "output/files.h"

#include "base/refusal.h"
#include "base/texts.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace nivar {

void writeFile(const QString& path, const std::function<bool(QIODevice&)>& writer) {
    QSaveFile file(path);
    if (!file.open(QFile::WriteOnly) || !writer(file) || !file.commit())
        throw Refusal("No se pudo escribir el archivo " + path + ".\n" + file.errorString(), Icon::Stop);
}

void writeFile(const QString& path, const QByteArray& contents) {
    writeFile(path, [&](QIODevice& file) { return file.write(contents) == contents.size(); });
}

QString safeFileName(const QString& name) {
    static const QRegularExpression unsafe(R"([/\\:\x00-\x1f])");
    return withoutFormatCharacters(name).trimmed().replace(unsafe, "-");
}

QString unusedPath(const QString& folder, const QString& name, const QString& extension) {
    QDir().mkpath(folder);
    const QString safe = safeFileName(name);
    const QString stem = QDir(folder).absoluteFilePath(safe.isEmpty() ? QStringLiteral("Documento") : safe);
    QString path = stem + '.' + extension;
    for (int number = 2; QFile::exists(path); ++number)
        path = stem + " (" + QString::number(number) + ")." + extension;
    return path;
}

} // namespace nivar
