/*
 * Failures are driven through the session's guards to check what the user is told, what the logs
 * keep and what happens to the data and the program. A statement fails inside guarded, tolerate or
 * step; the open transaction rolls back, the error is recorded and the boxes are shown. Later
 * tests cover the file that states the database kind, which is read before a statement may run,
 * and the rights that keep log rows from being changed. Several expectations depend on order,
 * because boxes and log rows are compared as sequences.
 */
#include "core/logs.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session.h"
#include "support/scenario.h"

#include <QDir>
#include <QFile>

namespace nivar {
namespace {

class ErrorPath : public Scenario {
protected:
    // The removal succeeds and the insert then fails on an existing key, so the commit is never
    // reached. What was removed must therefore come back, and guarded answers false.
    bool failInside(AfterFailure afterFailure) {
        return guarded(session, [&] {
            Transaction transaction(db, afterFailure);
            db.remove("inunidades", {{"cunimedida", "0005"}});
            db.orSay("No fue posible incluir la unidad.").insert("inunidades", {{"cunimedida", "0001"}});
            transaction.commit();
        });
    }
};

// A step's own line follows whatever stopped it, a refusal or a failed statement, with the explanation's icon or a
// stop where there was none; a step that ends well says nothing.
TEST(PostingStep, ItsLineFollowsWhatStoppedIt) {
    EXPECT_NO_THROW(step("No fue posible guardar la factura", [] {}));
    try {
        step("No fue posible guardar la factura", [] { throw Refusal("No hay existencias.", Icon::Warning); });
        ADD_FAILURE() << "Nothing stopped";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.message.text, "No hay existencias.\n\nNo fue posible guardar la factura");
        EXPECT_EQ(refusal.message.icon, Icon::Warning);
    }
    // With no explanation, the step's line becomes the explanation; with one, it is appended after
    // a blank line. The {error} placeholder passes through unfilled, since step only adds text.
    for (const std::optional<Message>& explained : {std::optional<Message>(), std::optional<Message>("{error}")}) {
        try {
            step(QString("No fue posible guardar las formas de pago"), [&] {
                DbError error("duplicate key");
                error.explanation = explained;
                throw error;
            });
            ADD_FAILURE() << "Nothing stopped";
        } catch (const DbError& error) {
            ASSERT_TRUE(error.explanation);
            EXPECT_EQ(error.explanation->text, explained ? "{error}\n\nNo fue posible guardar las formas de pago"
                                                         : "No fue posible guardar las formas de pago");
            EXPECT_EQ(error.explanation->icon, explained ? Icon::Warning : Icon::Stop);
        }
    }
}

TEST_F(ErrorPath, TheLogsOutliveTheRollback) {
    EXPECT_FALSE(failInside(AfterFailure::Continue));
    // The box with the error's details comes first and the caller's sentence second. The failed
    // statement also goes to the clipboard.
    EXPECT_THAT(user.told(), ElementsAre(Mentions("En la línea"), "No fue posible incluir la unidad."));
    EXPECT_FALSE(user.ended);
    EXPECT_THAT(user.clipboard, Mentions("insert into inunidades"));
    // The removed unit is back, yet the error row and the audit row remain. They would have
    // vanished with the rollback had they been written in the same transaction.
    EXPECT_TRUE(db.has("inunidades", {{"cunimedida", "0005"}}));
    EXPECT_THAT(rows("select codusuario, cdetallerr from gecerrores"), ElementsAre(Mentions("ADMIN|duplicate key")));
    EXPECT_THAT(rows("select caccioneje from histo.gebitacora"), ElementsAre("21"));
}

// A value past its column's range is told by its meaning, in every box; the server's words go to the error log.
TEST_F(ErrorPath, AValuePastItsColumnIsToldInSpanishAndLoggedInTheServersWords) {
    const QString tooLarge = "Un número es más grande de lo que admite su campo.";
    const QString tooLong = "Un texto es más largo de lo que admite su campo.";
    // Three thousand million is past 2147483647, the largest value of an integer column; the next
    // lambda puts fifty characters into a column of four.
    const auto insertDays = [&] { db.run("insert into facapapago (ndiasmaxim) values (3000000000)"); };
    const auto insertUnit = [&] { db.run("insert into inunidades (cunimedida) values (repeat('9', 50))"); };
    EXPECT_FALSE(guarded(session, insertDays));
    EXPECT_THAT(user.told(), ElementsAre(tooLarge + "\n\nLos datos no fueron procesados."));
    // The placeholder in the handler's text is filled with the Spanish meaning, not with the
    // server's English words.
    EXPECT_FALSE(guarded(session, [&] { explaining({"No fue posible incluir la unidad.\n{error}"}, insertUnit); }));
    EXPECT_THAT(user.told(), ElementsAre(tooLong + "\n\nLos datos no fueron procesados.",
                                         "No fue posible incluir la unidad.\n" + tooLong));
    // Inside an open transaction the failure gives one box, which has its own layout: the meaning
    // first, then the error number.
    EXPECT_FALSE(guarded(session, [&] {
        Transaction transaction(db, AfterFailure::Continue);
        insertDays();
    }));
    const QStringList inTransaction = user.told();
    ASSERT_EQ(inTransaction.size(), 1);
    EXPECT_THAT(inTransaction[0], BeginsWith(tooLarge + "\nError No. 100"));
    // The error is returned by attempt and not thrown, so nothing is told; recordedRefusal then
    // writes the log row and builds the refusal.
    const std::optional<DbError> failed = db.attempt(insertDays);
    ASSERT_TRUE(failed);
    EXPECT_EQ(recordedRefusal(session, *failed, {"{error}"}).message.text, tooLarge);

    // Four failures leave four rows in the order they happened: the two guarded inserts, the one
    // in the transaction and the recorded refusal. Sorting by ctid gives the order in which the
    // rows were stored.
    EXPECT_THAT(rows("select cdetallerr from gecerrores order by ctid"),
                ElementsAre("integer out of range", "value too long for type character varying(4)",
                            "integer out of range", "integer out of range"));
    // No attempt left a row behind with the number replaced by zero.
    EXPECT_EQ(value("select count(*) from facapapago where ndiasmaxim = 0").integer(), 0);
}

// The server's words are told once: in the box after the handler's where a step asks for them, else in the
// handler's own.
TEST_F(ErrorPath, TheServersWordsAreToldOnce) {
    const QString absent = "column \"absent\" does not exist";
    const QString meaning = "La base de datos no tiene la estructura que el sistema espera.";
    // The handler's text asks for the server's words, so they get the second box and the first
    // holds only the meaning. In the next case the handler does not ask, and they join the meaning
    // in the first box.
    guarded(session, [&] { db.orSay({"{error}", Icon::Warning}).run("select absent"); });
    EXPECT_THAT(user.told(), ElementsAre(meaning + "\n\nLos datos no fueron procesados.", absent));
    guarded(session, [&] { db.orSay("No fue posible leer.").run("select absent"); });
    EXPECT_THAT(user.told(),
                ElementsAre(meaning + '\n' + absent + "\n\nLos datos no fueron procesados.", "No fue posible leer."));
    // However the boxes are divided, one failure makes one log row.
    EXPECT_THAT(rows("select cdetallerr from gecerrores"), ElementsAre(absent, absent));
}

TEST_F(ErrorPath, TheDatabaseKindIsReadForEachStatement) {
    const QString path = company.folder().filePath("REGDB.INI");
    const auto write = [&](const QByteArray& contents) {
        QFile file(path);
        ASSERT_TRUE(file.open(QFile::WriteOnly | QFile::Truncate));
        file.write(contents);
    };
    // The eighteenth byte, or the last of a shorter file.
    for (const auto& [contents, kind] :
         std::vector<std::pair<QByteArray, QString>>{{"TIPO BASE DATOS =2\nTIPO BASE DATOS =3\n", "2"},
                                                     {"x3", "3"},
                                                     {"TIPO BASE DATOS =1", "1"},
                                                     {"TIPO BASE DATOS =2", "2"}}) {
        // A trivial statement is enough to have the file read again. In "TIPO BASE DATOS =2" the
        // digit is the eighteenth byte, so a second line has no influence; "x3" is shorter and its
        // last byte counts.
        write(contents);
        db.value("select 1");
        EXPECT_EQ(session.values().tipoacceso, kind) << contents.toStdString();
    }
    for (const QByteArray& contents : {QByteArray("TIPO BASE DATOS =9\n"), QByteArray()}) {
        // An unknown kind and an empty file are both refused before the statement runs.
        write(contents);
        EXPECT_THAT(refusalOf([&] { db.value("select 1"); }), Mentions("'REGDB.INI' es incorrecto"));
    }
    // A file written beside it and put in its place, as editors save.
    const QString beside = path + ".new";
    // A leftover from an earlier run is cleared first.
    QFile::remove(beside);
    {
        QFile file(beside);
        ASSERT_TRUE(file.open(QFile::WriteOnly));
        file.write("TIPO BASE DATOS =3");
    }
    // The rename puts a different file under the same name, so a reader that kept the old one open
    // would still see the old kind. QFile::rename would not do here, because it does not overwrite
    // an existing file.
    ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
    db.value("select 1");
    EXPECT_EQ(session.values().tipoacceso, "3");
    QFile::remove(path);
    EXPECT_THAT(refusalOf([&] { db.value("select 1"); }),
                Mentions("No existe el archivo de configuración 'REGDB.INI'"));
    // Asking a second time shows that the refusal is repeated, and that the kind read earlier is
    // not used in place of the file.
    EXPECT_THAT(refusalOf([&] { db.value("select 1"); }), Mentions("No existe el archivo"));
    // A directory under this name exists but holds no kind, so the message is that of a wrong
    // file, not of a missing one.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_THAT(refusalOf([&] { db.value("select 1"); }), Mentions("'REGDB.INI' es incorrecto"));
    QDir().rmdir(path);
    // A valid file is put back, because statements are refused without one.
    write("TIPO BASE DATOS =1\n");
}

// The same failure as in TheLogsOutliveTheRollback, but with EndProgram the boxes say that the
// process was not carried out and that the program must be left, and the user's session is ended.
TEST_F(ErrorPath, SomeTransactionsEndTheProgram) {
    failInside(AfterFailure::EndProgram);
    EXPECT_THAT(user.told(), ElementsAre(Mentions("El proceso no fue realizado."), Mentions("Es necesario salir")));
    EXPECT_TRUE(user.ended);
}

TEST_F(ErrorPath, NoBoxWaitsWhileATransactionIsOpen) {
    Transaction transaction(db, AfterFailure::EndProgram);
    // The tolerated failure answers false and its box is held back until the transaction is over.
    // A question needs its answer at once and cannot be put off, so confirm throws instead.
    EXPECT_FALSE(tolerate(session, [&] { db.run("select absent"); }));
    EXPECT_THROW(session.user.confirm("¿Seguro?"), std::logic_error);
    EXPECT_THAT(user.told(), IsEmpty());
    transaction.commit();
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Los datos no fueron procesados.")));
    // EndProgram applies to a failure that stops the transaction; this one was tolerated, and the
    // commit went through.
    EXPECT_FALSE(user.ended);
}

TEST_F(ErrorPath, ALostConnectionIsToldAndEndsTheProgram) {
    // The server process is asked for while the connection still lives, so that another connection
    // can end it later.
    const Value process = value("select pg_backend_pid()");
    EXPECT_FALSE(guarded(session, [&] {
        Transaction transaction(db);
        db.remove("inunidades", {});
        // The second argument makes the server wait up to five seconds for the process to be gone,
        // so the commit surely meets a dead connection.
        Connection(company.source()).run("select pg_terminate_backend(:process, 5000)", {{"process", process}});
        transaction.commit();
    }));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Se ha perdido la conexión con el servidor")));
    // The transaction did not ask for the program to end; the lost connection is enough.
    EXPECT_TRUE(user.ended);
}

TEST_F(ErrorPath, NothingRunsWithoutAValidKindFile) {
    QFile file(session.settings.text("database/regdb"));
    // Opening for writing only also empties the file, so nothing of the previous content remains.
    const auto write = [&](const char* content) {
        file.open(QFile::WriteOnly);
        file.write(content);
        file.close();
    };
    file.remove();
    EXPECT_THAT(refusalOf([&] { db.remove("inunidades", {}); }), Mentions("No existe el archivo"));
    write("TIPO BASE DATOS =9");
    EXPECT_THAT(refusalOf([&] { db.remove("inunidades", {}); }), Mentions("es incorrecto"));

    // One byte is a complete file, its last byte being the kind. The units are still there, which
    // shows that the two refused removals never reached the table.
    write("3");
    EXPECT_TRUE(db.has("inunidades", {}));
    // For kind 3 a date literal is written with CTOD and month first.
    EXPECT_EQ(getfecha(session, QDate(2001, 12, 31)), "CTOD('12/31/2001')");
    // With this kind the failure is still told once, but no error row is written.
    guarded(session, [&] { db.run("select absent"); });
    EXPECT_EQ(user.told().size(), 1);
    EXPECT_FALSE(db.has("gecerrores", {}));
}

TEST_F(ErrorPath, TheStatementLogHoldsNoValues) {
    session.values().vpbc_logsqlgef = true;
    // The logged text has a question mark where the password was bound. A failing statement is
    // logged too, as the next line shows.
    db.update("geparamgen", {{"cpassword", "s3cret"}}, {});
    sqlqry(session, "select absent");
    // Logging stops here so that the query reading the log does not add itself to it.
    session.values().vpbc_logsqlgef = false;
    EXPECT_THAT(rows("select csentenreg from gelogsqlse order by 1"),
                ElementsAre("select absent", "update geparamgen set cpassword = ?"));
}

TEST_F(ErrorPath, AuditRowsAreCleanedAndTheirFailureOnlyInforms) {
    session.values().vpbcnobtab = "asmaestras";
    session.values().vpbc_valorllave = "1002";
    // The apostrophe becomes a space in the text and is dropped from the form's name. The text is
    // put after the name belonging to the key 1002, and the whole, over 600 characters, is cut to
    // 499.
    EXPECT_TRUE(pro_bitacora(session, "d'" + QString(600, 'x'), AuditAction::Update, "for'm"));
    EXPECT_THAT(rows("select left(cllaveactu, 23), length(cllaveactu), cformasist from histo.gebitacora"),
                ElementsAre("BONILLA SOTO CARLOS d x|499|form"));

    // An audit table that cannot be written to makes pro_bitacora inform the user and answer
    // false; it throws nothing, so the caller's work can go on.
    given("update gecompania set cbasehisto = 'histo.gebitacora; --'");
    EXPECT_FALSE(pro_bitacora(session, "text", AuditAction::Update, "form"));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("guardar los datos de auditoría")));
}

TEST_F(ErrorPath, AWorkstationAddsToTheLogsOnlyThroughTheLogsRoleAndNobodyChangesThem) {
    // This workstation connects with the working role, unlike the fixture's own connection, which
    // later reads the logs to count their rows.
    Workstation cashier(company, "CAJERA", Role::Working);
    Session& working = cashier.session;
    working.values().vpbc_logsqlgef = true;
    working.values().vpbcnobtab = "asmaestras";
    working.values().vpbc_valorllave = "1002";
    EXPECT_TRUE(pro_bitacora(working, "cambio", AuditAction::Update, "form"));
    EXPECT_FALSE(guarded(working, [&] { working.db.run("select absent"); }));
    EXPECT_TRUE(working.db.has("inunidades", {{"cunimedida", "0005"}}));
    // One audit row comes from pro_bitacora and the other from the failed select.
    EXPECT_EQ(value("select count(*) from histo.gebitacora").integer(), 2);
    EXPECT_EQ(value("select count(*) from gecerrores where codusuario = 'CAJERA'").integer(), 1);
    EXPECT_EQ(value("select count(*) from gelogsqlse where cnomusuari = 'CAJERA'").integer(), 2);

    const auto refused = [](Connection& connection, const QString& statement) {
        SCOPED_TRACE(statement.toStdString());
        try {
            connection.run(statement);
            ADD_FAILURE() << "The log was changed.";
        } catch (const DbError& error) {
            // State 42501 is PostgreSQL's code for insufficient privilege. Checking it rules out a
            // refusal for another reason, such as a misspelt column.
            EXPECT_EQ(error.state, "42501");
        }
    };
    const char* const rewrites[]{"update histo.gebitacora set cllaveactu = ''",
                                 "delete from histo.gebitacora",
                                 "truncate histo.gebitacora",
                                 "update gecerrores set cdetallerr = ''",
                                 "delete from gecerrores",
                                 "update gelogsqlse set csentenreg = ''",
                                 "delete from gelogsqlse"};
    // Both connections are tried, because the one that may add log rows must not be able to
    // rewrite them either.
    for (Connection* connection : {&working.db, &working.logDb()}) {
        for (const char* rewrite : rewrites)
            refused(*connection, rewrite);
    }
    // The working connection may not add a row directly, so the earlier rows must have gone in
    // through logDb. The count below is still two, so none of the refused statements had an
    // effect.
    refused(working.db, "insert into histo.gebitacora (cllaveactu) values ('falsa')");
    EXPECT_EQ(value("select count(*) from histo.gebitacora").integer(), 2);
    // The logs' role reads nothing else of the company's.
    EXPECT_THROW(working.logDb().run("select cidasociad from inunidades"), DbError);
    EXPECT_THROW(working.logDb().run("select ccedulasoc from asmaestras"), DbError);
}

} // namespace
} // namespace nivar
