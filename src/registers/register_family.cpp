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
                                       .documentLines = {"fadetasoda", "fahdetsoda"},
                                       .payments = {"fapagosoda", "fahpagsoda"}};
    return family;
}

const RegisterFamily& ticketRegisters() {
    static const RegisterFamily family{.registers = "fpcajas",
                                       .parameters = "fpparacaja",
                                       .periods = {"fpsaldocaj", "fphsaldoca"},
                                       .cashMovements = {"fpmovcajas", "fphmovcaja"},
                                       .deposits = {"fpencadepo", "fphencadep"},
                                       .depositLines = {"fpdetadepo", "fphdetadep"},
                                       .documents = {"fpdocument", "fphdocumen"},
                                       .documentLines = {"fpdetadocu", "fphdetadoc"},
                                       .payments = {"fppagodocu", "fphpagodoc"}};
    return family;
}

} // namespace nivar
