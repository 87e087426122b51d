// The fair floor of a sale: the sale's own statements as a pgbench script that sells other products each time, and
// its replay timed by pgbench.
#include "day/bench.h"
#include "db/dialect.h"
#include "db/odbc.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace nivar {

namespace {

/// The statement's text with each marker outside quotes replaced by what `written` makes of its value.
QString withMarkersWritten(const Sql& statement, const std::function<QString(const Value&)>& written) {
    const QString& text = statement.text();
    QString result;
    std::size_t next = 0;
    QChar openQuote;
    for (const QChar character : text) {
        if (character == openQuote)
            openQuote = {};
        else if (openQuote.isNull() && (character == '\'' || character == '"'))
            openQuote = character;
        if (character == '?' && openQuote.isNull() && next < statement.values().size())
            result += written(statement.values()[next++]);
        else
            result += character;
    }
    if (next != statement.values().size())
        throw std::logic_error("A value of the statement has no marker: " + text.toStdString());
    return result;
}

} // namespace

QString withVariables(const Sql& statement, QStringList& definitions) {
    return withMarkersWritten(statement, [&definitions](const Value& value) -> QString {
        if (value.isNull())
            return "null";
        // pgbench takes no variable of an empty text, which goes written in.
        const QString text = odbc::parameterText(value);
        if (text.isEmpty())
            return "''";
        const QString name = "v" + QString::number(definitions.size());
        definitions += name + '=' + text;
        return ':' + name;
    });
}

namespace {

/// A text of the sale that another sale writes otherwise, and what the replay writes in its place.
struct ReplacedText {
    QString text;
    QString expression;
    /// Only where it is a whole element of a list or array: a number that could stand inside another.
    bool whole;
    /// Replaced only after the request that reads the numbers back: the counters' or the header's.
    enum class After { Start, Counters, Header } after = After::Start;
};

/// `drawn`: whether the counters' request draws the invoice's identity too (as "d0"), or the header's insert answers
/// it.
std::vector<ReplacedText> replacedTexts(const SaleKeys& keys, bool drawn) {
    std::vector<ReplacedText> replaced;
    // The longest first: the entry's number can stand inside a key of 15 digits.
    for (std::size_t place = 0; place < keys.products.size(); ++place)
        replaced.push_back(
            {agedProduct(keys.products[place]), QString("lpad(cast(:p%1 as text), 15, '0')").arg(place + 1), false});
    // A counter answers the number that it gives next, past the one taken.
    replaced.push_back({keys.cnumdocume, "lpad(cast(cast(:k_n1 as bigint) - 1 as text), 15, '0')", false,
                        ReplacedText::After::Counters});
    replaced.push_back({keys.cnumasient, "lpad(cast(cast(:k_n0 as bigint) - 1 as text), 10, '0')", false,
                        ReplacedText::After::Counters});
    if (drawn)
        replaced.push_back(
            {QString::number(keys.nconsdocum), "cast(:k_d0 as text)", true, ReplacedText::After::Counters});
    else
        replaced.push_back(
            {QString::number(keys.nconsdocum), "cast(:k_nconsdocum as text)", true, ReplacedText::After::Header});
    for (const auto& [layer, place] : keys.layers)
        replaced.push_back({QString::number(layer),
                            QString("(select cast(min(nidcapa) as text) from invalprodu where cnumproduc = "
                                    "lpad(cast(:p%1 as text), 15, '0'))")
                                .arg(place + 1),
                            true});
    return replaced;
}

/// The value as the replay writes it: a variable, or the expression that joins the variables of its unchanged parts
/// with what it holds of the sale's own.
QString replayedValue(const QString& text, const std::vector<ReplacedText>& replaced, ReplacedText::After reached,
                      QStringList& definitions) {
    const auto named = [&definitions](const QString& part) {
        const QString name = "v" + QString::number(definitions.size());
        definitions += name + '=' + part;
        return name;
    };
    const auto variable = [&named](const QString& part) { return "cast(:" + named(part) + " as text)"; };
    QStringList pieces;
    QString unchanged;
    const auto isDelimiter = [](QChar c) { return c == u',' || c == u'{' || c == u'}' || c == u'"' || c == QChar(31); };
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && !isDelimiter(text[end]))
            ++end;
        const QString element = text.mid(at, end - at);
        bool found = false;
        for (const ReplacedText& each : replaced) {
            if (each.text.isEmpty() || each.after > reached)
                continue;
            const qsizetype inside = each.whole ? (element == each.text ? 0 : -1) : element.indexOf(each.text);
            if (inside < 0)
                continue;
            unchanged += element.left(inside);
            if (!unchanged.isEmpty())
                pieces += variable(std::exchange(unchanged, {}));
            pieces += each.expression;
            unchanged += element.mid(inside + each.text.size());
            found = true;
            break;
        }
        if (!found)
            unchanged += element;
        if (end < text.size())
            unchanged += text[end];
        at = end + 1;
    }
    if (pieces.isEmpty())
        return text.isEmpty() ? QString("''") : ':' + named(text);
    if (!unchanged.isEmpty())
        pieces += variable(unchanged);
    return "(" + pieces.join(" || ") + ")";
}

} // namespace

QString fairReplayScript(const std::vector<Sql>& statements, const SaleKeys& keys, QStringList& definitions) {
    const bool drawn = std::ranges::any_of(
        statements, [](const Sql& statement) { return statement.text().contains("nextval(pg_get_serial_sequence("); });
    const std::vector<ReplacedText> replaced = replacedTexts(keys, drawn);
    QString script;
    // Each product from those made of the same sample product as the sale's (`ageCompany`: its number modulo 4).
    for (std::size_t place = 0; place < keys.products.size(); ++place) {
        const int kind = keys.products[place] % 4;
        script += QString("\\set p%1 8000000000000 + %2 + 4 * random(%3, %4)\n")
                      .arg(place + 1)
                      .arg(kind)
                      .arg(kind == 0 ? 1 : 0)
                      .arg((keys.range - kind) / 4);
    }
    script += "\\startpipeline\nbegin;\n";
    for (const auto& [name, setting] : dialect::transactionPlanning())
        script += "set local " + name + " = " + setting + ";\n";
    auto reached = ReplacedText::After::Start;
    for (std::size_t place = 0; place < statements.size(); ++place) {
        const Sql& statement = statements[place];
        const QString text = withMarkersWritten(statement, [&](const Value& value) -> QString {
            if (value.isNull())
                return "null";
            return replayedValue(odbc::parameterText(value), replaced, reached, definitions);
        });
        // The counters' numbers and the header's identity are read back from the requests that give them.
        const bool counters = text.contains("as upcoming");
        const bool header = text.startsWith("insert into fadocument") && text.contains("returning");
        if (counters)
            reached = std::max(reached, ReplacedText::After::Counters);
        if (header)
            reached = ReplacedText::After::Header;
        script += QString(text).replace('\n', ' ') + (counters || header ? " \\gset k_\n" : ";\n");
        if (place == 0)
            script += "\\endpipeline\n";
    }
    // The commit is a request of its own, as the sale's is (`Connection::commit`).
    return script + "commit;\n";
}

double replayMilliseconds(const BenchSite& site, const QString& script, const QStringList& definitions,
                          const QString& pgbench, int transactions, int seed) {
    const QTemporaryDir folder;
    QFile file(folder.filePath("sale.sql"));
    if (!file.open(QFile::WriteOnly) || file.write(script.toUtf8()) < 0)
        throw std::runtime_error("Cannot write the sale's script");
    file.close();
    QProcess replay;
    replay.setWorkingDirectory(folder.path());
    QStringList arguments{"-n",
                          "-M",
                          "prepared",
                          "-c",
                          "1",
                          "-t",
                          QString::number(transactions),
                          "--random-seed",
                          QString::number(seed),
                          "-l",
                          "--log-prefix",
                          "replay",
                          "-f",
                          file.fileName()};
    for (const QString& definition : definitions)
        arguments << "-D" << definition;
    replay.start(pgbench, arguments << site.source.database);
    if (!replay.waitForFinished(600000) || replay.exitStatus() != QProcess::NormalExit || replay.exitCode() != 0)
        throw std::runtime_error("pgbench could not replay the sale: " +
                                 QString::fromLocal8Bit(replay.readAllStandardError()).toStdString());
    std::vector<double> spent;
    for (const QString& name : QDir(folder.path()).entryList({"replay.*"})) {
        QFile log(folder.filePath(name));
        if (!log.open(QFile::ReadOnly))
            continue;
        while (!log.atEnd()) {
            const QList<QByteArray> fields = log.readLine().simplified().split(' ');
            if (fields.size() > 2)
                spent.push_back(fields[2].toDouble() / 1000);
        }
    }
    if (std::ssize(spent) != transactions)
        throw std::runtime_error("pgbench logged " + std::to_string(spent.size()) + " of the sale's replays");
    return median(spent);
}

} // namespace nivar
