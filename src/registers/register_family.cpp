#include "registers/register_family.h"

namespace nivar {

const RegisterFamily& shopRegisters() {
    static const RegisterFamily family{.registers = "facajas",
                                       .extraCashiers = "facajrxcaj",
                                       .parameters = "faparacaja",
                                       .periods = {"fasaldocaj", "fahsaldoca"},
                                       .cashMovements = {"famovcajas", "fahmovcaja"},
                                       .deposits = {"faencadepo", "fahencadep"},
                                       .depositLines = {"fadetadepo", "fahdetadep"},
                                       .documents = {"fadocument", "fahdocumen"},
                                       .documentLines = {"fadetadocu", "fahdetadoc"},
                                       .payments = {"fapagodocu", "fahpagodoc"}};
    return family;
}

const RegisterFamily& restaurantRegisters() {
    static const RegisterFamily family{.registers = shopRegisters().registers,
                                       .extraCashiers = shopRegisters().extraCashiers,
                                       .parameters = shopRegisters().parameters,
                                       .periods = shopRegisters().periods,
                                       .cashMovements = shopRegisters().cashMovements,
                                       .deposits = {"faencadeso", "fahencades"},
                                       .depositLines = {"fadetadeso", "fahdetades"},
                                       .documents = {"fafactsoda", "fahfacsoda"},
                                       .documentKey = "nconsfactu",
                                       .documentState = "cestado",
                                       .documentNumber = "nnumdocume",
                                       .documentNumberIsText = false,
                                       .documentLines = {"fadetasoda", "fahdetsoda"},
                                       .linesNameTheirRegister = false,
                                       .payments = {"fapagosoda", "fahpagsoda"}};
    return family;
}

const RegisterFamily& ticketRegisters() {
    static const RegisterFamily family{.registers = "fpcajas",
                                       .secondUser = "ccodigous1",
                                       .claimLockClass = 1667328610,
                                       .mayBeShared = false,
                                       .otherFormsAreDocuments = true,
                                       .parameters = "fpparacaja",
                                       .periods = {"fpsaldocaj", "fphsaldoca"},
                                       .periodsKeepFund = false,
                                       .cashMovements = {"fpmovcajas", "fphmovcaja"},
                                       .deposits = {"fpencadepo", "fphencadep"},
                                       .depositLines = {"fpdetadepo", "fphdetadep"},
                                       .documents = {"fpdocument", "fphdocumen"},
                                       .documentKey = "cnumdocume",
                                       .documentLines = {"fpdetadocu", "fphdetadoc"},
                                       .linesNameTheirRegister = false,
                                       .payments = {"fppagodocu", "fphpagodoc"},
                                       .movementsKeepCashBefore = false};
    return family;
}

QString documentNumberOf(const RegisterFamily& family, const QString& alias) {
    const QString column = alias + '.' + family.documentNumber;
    return family.documentNumberIsText ? column : "cast(" + column + " as varchar(15))";
}

Sql linesOfRegister(const RegisterFamily& family, const Sql& ofRegister) {
    if (family.linesNameTheirRegister)
        return ofRegister;
    return Sql(family.documentKey + " in (select " + family.documentKey + " from " + family.documents.live) +
           where(ofRegister) + ")";
}

} // namespace nivar
