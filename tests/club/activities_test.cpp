/*
 * Checks the rules for club activities: permitted durations, clashes between periods, the list of
 * what is in use or about to end, and the state of a cash register. The fixture supplies a
 * controlled activity, an uncontrolled one, a client and a booking header, and the tests add the
 * periods they need.
 */
#include "club/activities.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class Club : public Scenario {
protected:
    Club() {
        given("insert into mcactivida values ('TENIS', 'Tenis', 'S', 30, 120), ('POOL', 'Piscina', 'N', 0, 0)");
        given("insert into mcclientes values ('C1', 'Ana Mora')");
        given("insert into mcreservac values ('R1', 'C1', 0)");
    }

    // Asks about TENIS on one fixed day, so callers give only clock times. A booking number leaves
    // that booking's own periods out of the comparison, as when it is being changed.
    bool isFree(const QString& from, const QString& to, const QString& booking = {}) {
        const auto at = [](const QString& time) { return QDateTime(QDate(2020, 1, 1), QTime::fromString(time)); };
        return fun_verifchoques(session, "TENIS", at(from), at(to), booking);
    }
};

TEST_F(Club, ADurationMustLieWithinTheLimitsOfAControlledActivity) {
    // Durations are in hours and the limits in minutes: 0.5 is 30 and 2 is 120, both allowed,
    // while 2.5 is 150 and refused without a message. POOL is not controlled, so its zero limits
    // do not apply. Only the unknown GOLF is told to the user.
    EXPECT_TRUE(fun_veriftiempos(session, "TENIS", 0.5_d));
    EXPECT_TRUE(fun_veriftiempos(session, "TENIS", 2));
    EXPECT_FALSE(fun_veriftiempos(session, "TENIS", 2.5_d));
    EXPECT_TRUE(fun_veriftiempos(session, "POOL", 9));
    EXPECT_FALSE(fun_veriftiempos(session, "GOLF", 1));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No se han encontrado actividades")));
}

TEST_F(Club, PeriodsCollideEvenWhenTheyOnlyTouch) {
    given("insert into mcresvacti (cnumreserv, ccodactivi, dfechainic, dfechafina) "
          "values ('R1', 'TENIS', '2020-01-01 10:00', '2020-01-01 11:00')");
    given("insert into mcactensuo (ccodactivi, dfechainic, dfechafina) "
          "values ('TENIS', '2020-01-01 15:00', '2020-01-01 16:00')");
    // Both ends belong to a period: a start at 11:00 meets the booking that ends at 11:00, and
    // 11:01 is the first free minute.
    EXPECT_FALSE(isFree("11:00", "12:00"));
    EXPECT_FALSE(isFree("09:00", "12:00"));
    EXPECT_FALSE(isFree("15:10", "15:20"));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("reservada"), Mentions("reservada"), Mentions("otra en uso")));
    EXPECT_TRUE(isFree("11:01", "12:00"));
    EXPECT_TRUE(isFree("09:00", "12:00", "R1"));
    // A cancelled booking no longer blocks its period.
    given("update mcresvacti set canulada = 'S'");
    EXPECT_TRUE(isFree("09:00", "12:00"));
}

TEST_F(Club, ListsWhatIsInUseOrAboutToEnd) {
    EXPECT_TRUE(pro_actsvencen(session).empty());
    // The price repeats the minutes left, so the result shows which row was chosen: 4 is near
    // enough to its end, 10 is not.
    given("insert into mcresvacti (cnumreserv, ccodactivi, dfechainic, dfechafina, crealizada, nmonprecio) "
          "select 'R1', 'TENIS', '2020-01-02', localtimestamp + n * interval '1 minute', 'S', n "
          "from (values (4), (10)) as minutes (n)");
    given("insert into asmaestras (cidasociad, cnombrecom) values ('C1', 'Luis Soto')");
    // With nclierelac at 1 the name comes from asmaestras, although mcclientes also has a C1.
    given("insert into mcactensuo (ccodclient, nclierelac, ccodactivi, dfechainic, nmonto) "
          "values ('C1', 1, 'POOL', '2020-01-01', 7)");
    const Table due = pro_actsvencen(session);
    EXPECT_THAT(due.texts("cnomclient"), ElementsAre("Luis Soto", "Ana Mora"));
    EXPECT_THAT(due.texts("nmonprecio"), ElementsAre("7", "4"));
}

TEST_F(Club, SetsTheStateOfOneRegister) {
    // Both sites have a register 0001, so a change made by register number alone would show in S1
    // too.
    given("insert into mccajas values ('S1', '0001', 'D'), ('S2', '0001', 'D')");
    EXPECT_TRUE(fun_estadocaj(session, "S2", "0001", "O"));
    EXPECT_THAT(rows("select cestadocaj from mccajas order by cidsitio"), ElementsAre("D", "O"));
}

} // namespace
} // namespace nivar
