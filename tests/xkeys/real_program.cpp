#include "xkeys/real_program.h"

#include <QFile>
#include <QProcessEnvironment>

namespace nivar::xkeys {
namespace {

constexpr const char* password = "clave.prueba1";

void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QFile::WriteOnly | QFile::Truncate)) << path.toStdString();
    file.write(text);
}

/// The tests' data source, whose server every test shares, naming the company's own database.
QByteArray dataSources(const TestCompany& company) {
    QFile shared(qEnvironmentVariable("ODBCINI"));
    if (!shared.open(QFile::ReadOnly)) {
        ADD_FAILURE() << "No data sources in $ODBCINI";
        return {};
    }
    QByteArray text;
    for (const QByteArray& line : shared.readAll().split('\n')) {
        if (!line.trimmed().startsWith("Database"))
            text += line + '\n';
    }
    return text.trimmed() + "\nDatabase=" + company.source().database.toUtf8() + '\n';
}

} // namespace

RealProgram::RealProgram(XDisplay& display, const TestCompany& company) : display_(display) {
    if (display.name().isEmpty())
        return;
    const QDir home(home_.path());
    home.mkpath("run");
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write(home.filePath("odbc.ini"), dataSources(company));
    write(home.filePath("REGDB.INI"), "TIPO BASE DATOS =1\n");
    write(home.filePath("nivar.ini"), "[database]\nregdb = " + home.filePath("REGDB.INI").toUtf8() +
                                          "\n[output]\nfolder = " + home.filePath("impresos").toUtf8() + '\n');

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "QT_LOGGING_RULES", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
        environment.remove(variable);
    environment.insert("DISPLAY", display.name());
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    environment.insert("ODBCINI", home.filePath("odbc.ini"));
    environment.insert("NIVAR_SETTINGS", home.filePath("nivar.ini"));
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(home.path());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(home.filePath("nivar.log"));
    process_.start(NIVAR_PROGRAM, QStringList{});
    if (!process_.waitForStarted(30000)) {
        ADD_FAILURE() << "The program did not start: " << process_.errorString().toStdString();
        return;
    }

    // The first start asks for the administrator's password, twice.
    if (!display.awaitActive("Facturación e Inventarios").id)
        return;
    display.keys(QString(password) + " Tab " + password + " Enter", 10ms);
    display.awaitActive(mainTitle);
}

RealProgram::~RealProgram() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(20000)) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

QString RealProgram::log() const {
    QFile file(QDir(home_.path()).filePath("nivar.log"));
    return file.open(QFile::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList RealProgram::printed() const {
    return QDir(QDir(home_.path()).filePath("impresos")).entryList(QDir::Files, QDir::Name);
}

void RealProgram::openRegister() {
    display_.awaitActive(mainTitle);
    display_.key("alt+p");
    display_.key("f");
    display_.awaitActive("Entrada a facturación");
    display_.key("Return");
    display_.awaitActive(registerTitle);
    settle();
}

void RealProgram::openQuickSale() {
    display_.awaitActive(mainTitle);
    display_.key("alt+p");
    display_.key("v");
    display_.awaitActive(quickSaleTitle);
    settle();
}

void RealProgram::settle() {
    const TopWindow active = display_.active();
    if (active.id) {
        EXPECT_TRUE(display_.awaitPing(active.id)) << "The program answers no ping";
    }
}

QStringList RealProgramTest::rows(const QString& select) {
    QStringList lines;
    for (const Row& row : db.query(select)) {
        QStringList texts;
        for (qsizetype column = 0; column < row.columns().size(); ++column)
            texts += row.at(column).text();
        lines += texts.join('|');
    }
    return lines;
}

} // namespace nivar::xkeys
