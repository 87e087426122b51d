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
    // Half a surrogate pair is no character: it would be stored as a replacement character.
    QString whole = name;
    for (qsizetype at = 0; at < whole.size(); ++at) {
        if (whole[at].isHighSurrogate() && at + 1 < whole.size() && whole[at + 1].isLowSurrogate())
            ++at;
        else if (whole[at].isSurrogate())
            whole[at] = u'-';
    }
    QString safe = withControlsBlanked(withoutFormatCharacters(whole).trimmed().replace(unsafe, "-"), u'-');
    // A name that begins with a dot is hidden.
    qsizetype start = 0;
    while (start < safe.size() && (safe[start] == u'.' || safe[start].isSpace()))
        ++start;
    return rightTrimmed(safe.mid(start));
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
    const auto pathOf = [&](const QString& numbering) {
        const QString tail = stamp + numbering + '.' + extension;
        const qsizetype room = longestName - tail.toUtf8().size();
        QString stem = rightTrimmed(cutToBytes(safe, room));
        // A stem left empty, or cut to nothing, would leave a hidden file (".pdf", "(2).pdf") but for a stamp.
        if (stem.isEmpty() && stamp.trimmed().isEmpty())
            stem = cutToBytes(QStringLiteral("Documento"), room);
        return QDir(folder).absoluteFilePath((stem + tail).trimmed());
    };
    QString path = pathOf({});
    for (int number = 2; QFile::exists(path); ++number)
        path = pathOf(" (" + QString::number(number) + ")");
    return path;
}

} // namespace nivar
