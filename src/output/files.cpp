#include "output/files.h"

#include "base/refusal.h"
#include "base/texts.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBoundaryFinder>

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
    static const QRegularExpression unsafe(R"([/\\:])");
    return withControlsBlanked(withoutFormatCharacters(name).trimmed().replace(unsafe, "-"), u'-');
}

QString cutToBytes(const QString& text, qsizetype bytes) {
    if (text.toUtf8().size() <= bytes)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0, used = 0;
    for (qsizetype start = 0, end = characters.toNextBoundary(); end > start;
         start = end, end = characters.toNextBoundary()) {
        used += QStringView(text).mid(start, end - start).toUtf8().size();
        if (used > bytes)
            break;
        kept = end;
    }
    return text.left(kept);
}

QString unusedPath(const QString& folder, const QString& name, const QString& extension, const QString& stamp) {
    // The most bytes that a file's name may take on the systems the program runs on.
    constexpr qsizetype longestName = 255;
    QDir().mkpath(folder);
    const QString safe = safeFileName(name);
    const QString stem = safe.isEmpty() && stamp.trimmed().isEmpty() ? QStringLiteral("Documento") : safe;
    const auto pathOf = [&](const QString& numbering) {
        const QString tail = stamp + numbering + '.' + extension;
        const QString named = rightTrimmed(cutToBytes(stem, longestName - tail.toUtf8().size())) + tail;
        return QDir(folder).absoluteFilePath(named.trimmed());
    };
    QString path = pathOf({});
    for (int number = 2; QFile::exists(path); ++number)
        path = pathOf(" (" + QString::number(number) + ")");
    return path;
}

} // namespace nivar
