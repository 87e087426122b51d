/*
 * Checks how the kept folder and the hosted flag are read from geparamgen, and what stands in when
 * no folder is kept. Each test edits the parameters or the table itself, calls keptFolder and
 * inspects the result. The fallback is a separate step: orDefault() turns an empty folder into the
 * print folder and creates it.
 */
#include "core/output_files.h"
#include "core/system_devices.h"
#include "db/db_error.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

#include <QFileInfo>

namespace nivar {
namespace {

class KeptFolderRead : public Scenario {};

TEST_F(KeptFolderRead, TheFolderTrimmedAndWhetherHostedInOneRead) {
    given("update geparamgen set ceslanubec = 'S', crutaimpre = '  /informes/  '");
    // Starts watching before the call, so that a second read of geparamgen would show in the count
    // below.
    const StatementsSeen seen(session.db);
    const KeptFolder kept = keptFolder(session);
    EXPECT_TRUE(kept.cloud);
    EXPECT_EQ(kept.folder, "/informes/");
    EXPECT_EQ(kept.orDefault(), "/informes/");
    EXPECT_EQ(seen.all().filter("geparamgen").size(), 1);
    // A folder kept leaves the print folder alone.
    EXPECT_FALSE(QFileInfo::exists(outputFolder(session.settings)));
}

// With no folder kept, workbooks start from the folder where the program saves its prints, made when it is missing.
TEST_F(KeptFolderRead, WithoutAFolderKeptTheDefaultIsThePrintFolderMadeIfMissing) {
    given("update geparamgen set ceslanubec = 'N', crutaimpre = ''");
    const QString prints = company.folder().filePath("Documentos/nivar");
    session.settings.set("output/folder", prints);
    const KeptFolder none = keptFolder(session);
    EXPECT_FALSE(none.cloud);
    EXPECT_EQ(none.folder, "");
    // Reading alone creates nothing. The folder appears once orDefault() is called, and the path
    // returned ends in a slash.
    EXPECT_FALSE(QFileInfo::exists(prints));
    EXPECT_EQ(none.orDefault(), prints + "/");
    EXPECT_TRUE(QFileInfo(prints).isDir());
    EXPECT_EQ(keptFolder(session).orDefault(), prints + "/");
}

TEST_F(KeptFolderRead, ADatabaseWithoutTheHostedFlagIsNotHosted) {
    given("update geparamgen set crutaimpre = '/informes/'");
    given("alter table geparamgen drop column ceslanubec");
    const KeptFolder kept = keptFolder(session);
    EXPECT_FALSE(kept.cloud);
    EXPECT_EQ(kept.folder, "/informes/");
}

TEST_F(KeptFolderRead, AFailedReadFailsAsAStatementOrWithTheCallersMessage) {
    // Unlike the missing flag, a missing folder column is an error. A caller's Message travels in
    // the same DbError, as its explanation.
    given("alter table geparamgen rename column crutaimpre to crutaanter");
    EXPECT_THROW(keptFolder(session), DbError);
    try {
        keptFolder(session, Message{"No se pudo leer la ruta.", Icon::Stop});
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "The read did not fail";
    } catch (const DbError& error) {
        ASSERT_TRUE(error.explanation.has_value());
        EXPECT_EQ(error.explanation->text, "No se pudo leer la ruta.");
    }
}

} // namespace
} // namespace nivar
