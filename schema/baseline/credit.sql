-- Credit lines, loans and payroll deductions.

-- One loan line.
create table crcodlinea (
    ccodigolin varchar(10) collate es not null default '',  -- line code
    cdetalleli varchar(250) collate es not null default '', -- description
    cligafactu varchar(1) collate es not null default 'N',  -- usable in invoicing
    cdiscreglo varchar(1) collate es not null default 'N',  -- draws on the global available amount
    nmontomaxi numeric(15,2) not null default 0,            -- line maximum
    cmaximosgc varchar(1) collate es not null default '',   -- C: the maximum is the available amount
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    nplaminfin integer not null default 0,                  -- shortest term in days
    nplamaxfin integer not null default 0,                  -- longest term in days
    nmontomini numeric(15,2) not null default 0,            -- smallest credit
    nnumcreaut integer not null default 0,                  -- open loans allowed per associate
    cmodcalcin varchar(2) collate es not null default '',   -- calculation mode CF, CN, CD or ST
    ncuotamini numeric(15,2) not null default 0,            -- minimum monthly instalment
    ncuotamaxi numeric(15,2) not null default 0,            -- maximum monthly instalment
    cmantecuot varchar(1) collate es not null default 'N',  -- never lower the instalment
    ctasarefer varchar(1) collate es not null default '',   -- P bands by amount, else by term
    ctasavaria varchar(1) collate es not null default 'N',  -- variable rate
    ccanceinte varchar(1) collate es not null default 'N',  -- interest charged in advance
    cintfinmes varchar(1) collate es not null default 'N',  -- advance interest to month end
    nddiasbase integer not null default 0,                  -- 1 means a 360-day year
    cusarparam varchar(1) collate es not null default 'S',  -- N numbers its own loans
    cprefijoli varchar(4) collate es not null default '',   -- loan number prefix
    nconsecope integer not null default 0,                  -- next loan number
    ccodifuent varchar(4) collate es not null default '',   -- funding source
    cformapago varchar(2) collate es not null default '',   -- repayment form
    cmodalidad varchar(2) collate es not null default '',   -- credit modality
    ccodactivi varchar(10) collate es not null default '',  -- activity
    ccuentacxc varchar(35) collate es not null default '',  -- receivable account
    ccuentinte varchar(35) collate es not null default '',  -- interest account
    cutidispex varchar(1) collate es not null default 'N',  -- lends against the extra available amount
    cdistiempo varchar(1) collate es not null default 'N',  -- applies the membership-time increment
    ndispxsala numeric(9,4) not null default 0,             -- salary percentage counted as available
    clinsalbru varchar(1) collate es not null default 'N',  -- B gross salary for availability
    cpagsalbru varchar(1) collate es not null default 'N',  -- B gross salary for capacity
    ccapacpago varchar(1) collate es not null default 'N',  -- limited by payment capacity
    ccappagfac varchar(1) collate es not null default 'N',  -- capacity checked when invoicing
    nporccapag numeric(9,4) not null default 0,             -- capacity percentage of salary
    ncappagfia numeric(9,4) not null default 0,             -- guarantor's capacity percentage
    cnvecescap varchar(1) collate es not null default 'N',  -- capacity is divided
    nvecescapa numeric(9,4) not null default 0,             -- capacity divisor
    cnvecescaf varchar(1) collate es not null default 'N',  -- guarantor's capacity is divided
    nvecescapf numeric(9,4) not null default 0,             -- guarantor's capacity divisor
    ncapacmini numeric(15,2) not null default 0,            -- minimum capacity
    cdispfiado varchar(1) collate es not null default 'N',  -- guarantees reduce availability
    cinclsolic varchar(1) collate es not null default 'N',  -- pending requests count for capacity
    cdoblegara varchar(1) collate es not null default 'N',  -- double guarantee
    cmtoxantig varchar(1) collate es not null default 'N',  -- limit comes from membership bands
    nmesantigu integer not null default 0,                  -- months of membership required
    cusadecima varchar(1) collate es not null default 'N',  -- charges are rounded
    ctiporedon varchar(1) collate es not null default '',   -- rounding kind 0, N, 5 or D
    crestapega varchar(1) collate es not null default 'N',  -- grace may reach the term
    cestadoren varchar(1) collate es not null default 'N',  -- offered to resigned associates
    cestadoliq varchar(1) collate es not null default 'N',  -- offered to settled associates
    primary key (ccodigolin)
);

-- One loan.
create table crprestamo (
    cnumoperac varchar(20) collate es not null default '',  -- loan number
    cidasociad varchar(20) collate es not null default '',  -- associate
    ccodigolin varchar(10) collate es not null default '',  -- line
    ncuotapres numeric(15,2) not null default 0,            -- instalment
    nmontoapro numeric(15,2) not null default 0,            -- approved amount
    nsaldocred numeric(15,2) not null default 0,            -- balance
    cnumsolici varchar(15) collate es not null default '',  -- credit request number
    ccodifuent varchar(4) collate es not null default '',   -- funding source
    cstatuscre varchar(3) collate es not null default '',   -- loan status
    dfechaform timestamp,                                   -- formalisation date
    dfeculabon timestamp,                                   -- last payment date
    dfecalcint timestamp,                                   -- interest computed up to
    dfecharevi timestamp,                                   -- review date
    dfepagreal timestamp,                                   -- actual payment date
    dfeproxabo timestamp,                                   -- next payment date
    dfeprimabo timestamp,                                   -- first payment date
    dfechavenc timestamp,                                   -- maturity date
    dfeculdese timestamp,                                   -- last disbursement date
    dfechconge timestamp,                                   -- freeze date
    dfechdesco timestamp,                                   -- unfreeze date
    dfechlimit timestamp,                                   -- freeze limit date
    nprincapro numeric(15,2) not null default 0,            -- approved principal
    nfrecupago integer not null default 0,                  -- days between instalments
    nnumcuotas integer not null default 0,                  -- number of instalments
    ntasainter numeric(9,4) not null default 0,             -- annual interest rate
    nmontocarg numeric(15,2) not null default 0,            -- charges
    npergracia integer not null default 0,                  -- grace instalments
    cformapago varchar(2) collate es not null default '',   -- repayment form
    ctipocredi varchar(2) collate es not null default '',   -- credit modality
    ccodactivi varchar(10) collate es not null default '',  -- activity
    ccoditaint varchar(4) collate es not null default '',   -- rate code
    cfrecupago varchar(10) collate es not null default '',  -- payroll plan
    ccodigousu varchar(20) collate es not null default '',  -- user
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    ccomentari varchar(500) collate es not null default '', -- comment
    ctipodocum varchar(1) collate es not null default '',   -- C short term, D long term
    ctienegara varchar(1) collate es not null default 'N',  -- has a guarantee
    carregload varchar(1) collate es not null default 'N',  -- under a payment arrangement
    cibloquear varchar(1) collate es not null default 'N',  -- blocked
    cbloqplani varchar(1) collate es not null default 'N',  -- blocked for payroll
    coperaanul varchar(1) collate es not null default 'N',  -- voided
    ctipotrans varchar(3) collate es not null default '',   -- disbursement transaction kind
    cformadese varchar(1) collate es not null default '',   -- disbursement form
    ccodigocat varchar(2) collate es not null default '',   -- category
    ccodigoges varchar(4) collate es not null default '',   -- collector
    cctabancar varchar(35) collate es not null default '',  -- bank account
    cnumdocume varchar(15) collate es not null default '',  -- disbursement document
    csolicrefu varchar(15) collate es not null default '',  -- refinancing request
    coperarefu varchar(15) collate es not null default '',  -- refinancing loan
    cstaturefu varchar(3) collate es not null default '',   -- refinancing status
    ccodigorga varchar(4) collate es not null default '',   -- approving body
    ccoddeducc varchar(4) collate es not null default '',   -- deduction product
    cnumdeducc varchar(3) collate es not null default '',   -- associate's number of the product
    coperatran varchar(15) collate es not null default '',  -- transferred loan
    ctipoconge varchar(1) collate es not null default '',   -- freeze kind
    ccodstages varchar(4) collate es not null default '',   -- collection status
    cdetaorgan varchar(100) collate es not null default '', -- approving body's detail
    ctipogaran varchar(1) collate es not null default '',   -- guarantee kind, F personal
    npagosefec integer not null default 0,                  -- instalments paid
    nnumdesemb integer not null default 0,                  -- disbursements made
    nnumpendes integer not null default 0,                  -- disbursements pending
    nmondespro numeric(15,2) not null default 0,            -- scheduled disbursement amount
    nsaldespro numeric(15,2) not null default 0,            -- scheduled disbursement balance
    ninteacumu numeric(15,2) not null default 0,            -- accrued interest
    namortiact numeric(15,2) not null default 0,            -- current amortisation
    nintereact numeric(15,2) not null default 0,            -- current interest
    namortitra numeric(15,2) not null default 0,            -- amortisation in transit
    ninteretra numeric(15,2) not null default 0,            -- interest in transit
    namortimor numeric(15,2) not null default 0,            -- overdue amortisation
    ninteremor numeric(15,2) not null default 0,            -- overdue interest
    nintermora numeric(9,4) not null default 0,             -- moratory rate
    nintmoracu numeric(15,2) not null default 0,            -- accrued moratory interest
    nprincance numeric(15,2) not null default 0,            -- principal repaid
    nmonpoliza numeric(15,2) not null default 0,            -- insurance amount
    nintefinan numeric(15,2) not null default 0,            -- financed interest
    npolizamor numeric(15,2) not null default 0,            -- overdue insurance
    nintmortra numeric(15,2) not null default 0,            -- moratory interest in transit
    nmontrefun numeric(15,2) not null default 0,            -- refinanced amount
    nprincrefu numeric(15,2) not null default 0,            -- refinanced principal
    ninterefun numeric(15,2) not null default 0,            -- refinanced interest
    ncargrefun numeric(15,2) not null default 0,            -- refinanced charges
    nfrecudese integer not null default 0,                  -- disbursement frequency
    nprimdesem numeric(15,2) not null default 0,            -- first disbursement
    ncargoacum numeric(15,2) not null default 0,            -- accrued charges
    ncargotran numeric(15,2) not null default 0,            -- charges in transit
    ncargoactu numeric(15,2) not null default 0,            -- current charges
    npolizactu numeric(15,2) not null default 0,            -- current insurance
    npoliztran numeric(15,2) not null default 0,            -- insurance in transit
    ndocudesem numeric(15,0) not null default 0,            -- disbursement document number
    npolizrefu numeric(15,2) not null default 0,            -- refinanced insurance
    nmorarefun numeric(15,2) not null default 0,            -- refinanced arrears
    nabonotran numeric(15,2) not null default 0,            -- payment in transit
    ncargoperi numeric(15,2) not null default 0,            -- charges of the period
    ndesembols numeric(15,2) not null default 0,            -- disbursed amount
    ctiendafac varchar(100) collate es not null default '', -- store of the purchase
    primary key (cnumoperac)
);
create index on crprestamo (cidasociad, ccodigolin);

-- Charge of a loan line.
create table crcarapxli (
    ccodigolin varchar(10) collate es not null default '', -- line
    ccodigocar varchar(4) collate es not null default '',  -- charge
    primary key (ccodigolin, ccodigocar)
);

-- One loan charge.
create table crcodcargo (
    ccodigocar varchar(4) collate es not null default '',   -- code
    cdetacargo varchar(100) collate es not null default '', -- description
    caplisobre varchar(1) collate es not null default '',   -- what it applies to, P principal
    caplicable varchar(1) collate es not null default '',   -- M fixed amount, else percentage
    nvalorporc numeric(9,4) not null default 0,             -- percentage
    nmontocarg numeric(15,2) not null default 0,            -- fixed amount
    ccuotsobre varchar(1) collate es not null default '',   -- base: P approved, S balance, C instalment
    ctipoperad varchar(1) collate es not null default '',   -- operator
    ccuentacon varchar(35) collate es not null default '',  -- account
    ccapitaliz varchar(1) collate es not null default 'N',  -- capitalised
    cmodicargo varchar(1) collate es not null default 'N',  -- charge may be modified
    primary key (ccodigocar)
);

-- Charge recorded on a loan.
create table crcargorap (
    cnumoperac varchar(20) collate es not null default '', -- loan number
    ccodigocar varchar(4) collate es not null default '',  -- charge
    nmontocarg numeric(15,2) not null default 0,           -- amount
    caplisobre varchar(1) collate es not null default '',  -- A principal, else S
    ctipoperad varchar(1) collate es not null default '',  -- operator
    caplicable varchar(1) collate es not null default '',  -- fixed amount or percentage
    nvalorporc numeric(9,4) not null default 0,            -- percentage
    ccapitaliz varchar(1) collate es not null default 'N', -- capitalised
    ccuentacon varchar(35) collate es not null default '', -- account
    ccoddeducc varchar(4) collate es not null default '',  -- deduction product
    cnumdeducc varchar(3) collate es not null default '',  -- deduction number
    cutilnumer varchar(1) collate es not null default 'N', -- uses a deduction number
    ccalsobpri varchar(1) collate es not null default 'N', -- computed on the principal
    ccodmovimi varchar(4) collate es not null default '',  -- deduction movement type
    cctamovimi varchar(35) collate es not null default '', -- movement account
    coperarefu varchar(15) collate es not null default ''  -- refinanced loan number
);
create index on crcargorap (cnumoperac);

-- One credit concept.
create table crconcepto (
    ccodconcep varchar(4) collate es not null default '',   -- code
    cdetaconce varchar(100) collate es not null default '', -- description
    cnormaglob varchar(1) collate es not null default 'N',  -- keeps its own counter
    nconsecnom integer not null default 0,                  -- next number
    cnumeconse varchar(30) collate es not null default '',  -- name of the shared counter column
    primary key (ccodconcep)
);

-- Block of an associate on a loan line.
create table crbloqueas (
    cidasociad varchar(20) collate es not null default '', -- associate
    ccodigolin varchar(10) collate es not null default '', -- line
    cstatuscon varchar(1) collate es not null default ''   -- B blocked
);

-- One credit request.
create table crsolicred (
    cnumsolici varchar(15) collate es not null default '',  -- request number
    nstatusoli integer not null default 0,                  -- state, 2 once invoiced
    cidasociad varchar(20) collate es not null default '',  -- associate code
    ccodigolin varchar(10) collate es not null default '',  -- credit line
    nmontoapro numeric(15,2) not null default 0,            -- approved amount
    nprincsoli numeric(15,2) not null default 0,            -- principal requested
    ncuotapres numeric(15,2) not null default 0,            -- instalment
    csolicredi varchar(1) collate es not null default '',   -- request kind
    ctipogaran varchar(1) collate es not null default '',   -- guarantee kind, F personal
    ccodifuent varchar(4) collate es not null default '',   -- funding source
    cstatuscre varchar(3) collate es not null default '',   -- credit status
    dfesolicre timestamp,                                   -- request date
    nnumcuotas integer not null default 0,                  -- number of instalments
    nfrecupago integer not null default 0,                  -- days between instalments
    cfrecupago varchar(10) collate es not null default '',  -- payment plan code
    cformapago varchar(1) collate es not null default '',   -- way of payment
    ctipocredi varchar(1) collate es not null default '',   -- credit kind
    ccomentari varchar(500) collate es not null default '', -- comment
    ccodigousu varchar(20) collate es not null default '',  -- user
    ccodigorga varchar(4) collate es not null default '',   -- approving body
    cdepmisdia varchar(1) collate es not null default 'N',  -- deposit the same day
    ctienegara varchar(1) collate es not null default 'N',  -- has a guarantee
    cdcimpreso varchar(1) collate es not null default 'N',  -- document printed
    ccuotxadel varchar(1) collate es not null default 'N',  -- instalment in advance
    cletraimpr varchar(1) collate es not null default 'N',  -- bill of exchange printed
    cpagoproxm varchar(1) collate es not null default 'N',  -- pay next month
    cincrepins varchar(1) collate es not null default 'N',  -- increase flag
    dfeprimabo timestamp,                                   -- first payment date
    dfechaform timestamp,                                   -- formalisation date
    dfechavenc timestamp,                                   -- due date
    dferesoluc timestamp,                                   -- resolution date
    ntasainter numeric(9,4) not null default 0,             -- interest rate
    nmontocarg numeric(15,2) not null default 0,            -- charges
    nnumdesemb integer not null default 0,                  -- number of disbursements
    nmondespro numeric(15,2) not null default 0,            -- amount disbursed to suppliers
    npergracia integer not null default 0,                  -- grace period
    nmonpoliza numeric(15,2) not null default 0,            -- policy amount
    nfrecudese integer not null default 0,                  -- disbursement frequency
    nprimdesem numeric(15,2) not null default 0,            -- first disbursement
    nmontrefun numeric(15,2) not null default 0,            -- refinanced amount
    ntermtocre numeric(15,2) not null default 0,            -- third-party credit amount
    ntermtocuo numeric(15,2) not null default 0,            -- third-party instalment
    ncuotxadel numeric(15,2) not null default 0,            -- advance instalment
    nporcdescu numeric(9,4) not null default 0,             -- discount percentage
    nmondesben numeric(15,2) not null default 0,            -- amount disbursed to beneficiary
    ninteradel numeric(15,2) not null default 0,            -- advance interest
    ntasabasic numeric(9,4) not null default 0,             -- base rate
    ntasasprea numeric(9,4) not null default 0,             -- rate spread
    ntasaspiso numeric(9,4) not null default 0,             -- floor rate
    ndiapagoab integer not null default 0,                  -- payment day
    nporcendeu numeric(9,4) not null default 0,             -- indebtedness percentage
    cctabancar varchar(35) collate es not null default '',  -- bank account
    ctipotrans varchar(4) collate es not null default '',   -- transaction kind
    cnumdocume varchar(20) collate es not null default '',  -- document number
    cformadese varchar(4) collate es not null default '',   -- way of disbursement
    ccodigocat varchar(4) collate es not null default '',   -- category
    ccoditaint varchar(4) collate es not null default '',   -- interest rate code
    ccodactivi varchar(10) collate es not null default '',  -- activity
    cnumoperac varchar(20) collate es not null default '',  -- loan operation
    cterproduc varchar(100) collate es not null default '', -- third-party product
    cterobserv varchar(250) collate es not null default '', -- third-party remarks
    ctipodesem varchar(15) collate es not null default '',  -- disbursement kind
    ctransapro varchar(20) collate es not null default '',  -- approval transaction
    cbancoapro varchar(20) collate es not null default '',  -- approval bank
    cdestiapro varchar(100) collate es not null default '', -- approved destination
    ctipovaria varchar(4) collate es not null default '',   -- rate variation kind
    ccomentar2 varchar(250) collate es not null default '', -- second comment
    coperamaes varchar(20) collate es not null default '',  -- master operation
    cdetafactu varchar(250) collate es not null default '', -- invoice detail
    cdirentreg varchar(250) collate es not null default '', -- delivery address
    cvacuoesca varchar(1) collate es not null default '',   -- stepped instalment mark
    cnumfactur varchar(15) collate es not null default '',  -- invoice number
    centeresol varchar(100) collate es not null default '', -- resolving entity
    ccomentar3 varchar(250) collate es not null default '', -- third comment
    primary key (cnumsolici)
);

-- One deduction movement type.
create table detipmovim (
    ccodmovimi varchar(4) collate es not null default '',   -- code
    cnombretip varchar(100) collate es not null default '', -- name
    coperadora varchar(1) collate es not null default '',   -- plus adds, minus subtracts
    cutilconse varchar(1) collate es not null default 'N',  -- uses a running number
    nnumconsec integer not null default 0,                  -- next number
    cnumeconse varchar(30) collate es not null default '',  -- name of the shared counter column
    primary key (ccodmovimi)
);

-- One deduction product.
create table decdeducci (
    ccoddeducc varchar(4) collate es not null default '',   -- code
    cdesdeducc varchar(100) collate es not null default '', -- description
    cutilfactu varchar(1) collate es not null default 'N',  -- usable in invoicing
    caceegreso varchar(1) collate es not null default 'N',  -- accepts outgoing movements
    caceingres varchar(1) collate es not null default 'N',  -- accepts incoming movements
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    ccuentacon varchar(35) collate es not null default '',  -- ledger account
    cutilcuota varchar(1) collate es not null default 'N',  -- carries an instalment
    cdispocred varchar(1) collate es not null default 'N',  -- counts for global availability
    ndispgloba numeric(9,4) not null default 0,             -- global availability percentage
    cprodorige varchar(4) collate es not null default '',   -- product it derives from
    cusadistri varchar(1) collate es not null default 'N',  -- uses distribution
    cutilporce varchar(1) collate es not null default 'N',  -- uses a percentage
    primary key (ccoddeducc)
);

-- Payment-capacity band by seniority.
create table facapapago (
    ndiasminim integer not null default 0,     -- first day of the band
    ndiasmaxim integer not null default 0,     -- last day of the band
    nporcentaj numeric(9,4) not null default 0 -- percentage of gross salary
);

-- Line maximum for a membership band.
create table faperixlin (
    ccodigolin varchar(10) collate es not null default '', -- line
    nlimitemin integer not null default 0,                 -- first membership day
    nlimitemax integer not null default 0,                 -- last membership day
    nmtomaximo numeric(15,2) not null default 0            -- maximum amount
);

-- Availability rule of an older-suite line.
create table fagrupolin (
    ccodigolin varchar(10) collate es not null default '', -- line
    nmontomaxi numeric(15,2) not null default 0,           -- fixed maximum
    nmtoaporte numeric(9,4) not null default 0,            -- percentage of contributions
    nmtoahorro numeric(9,4) not null default 0,            -- percentage of savings
    nmtosalari numeric(9,4) not null default 0,            -- percentage of salary
    nmtovolunt numeric(9,4) not null default 0,            -- percentage of voluntary savings
    nmtocesant numeric(9,4) not null default 0,            -- percentage of severance
    nmtoadicio numeric(9,4) not null default 0,            -- percentage of additional savings
    nmtoaho31a numeric(9,4) not null default 0,            -- percentage of balance aaho3la
    nmtoaho3ob numeric(9,4) not null default 0,            -- percentage of balance aaho3ob
    nmtoaextr1 numeric(9,4) not null default 0,            -- percentage of first extraordinary savings
    nmtoaextr2 numeric(9,4) not null default 0,            -- percentage of second extraordinary savings
    cutilsaldo varchar(1) collate es not null default 'N', -- deduct loan balances
    cutilacumu varchar(1) collate es not null default 'N', -- deduct accrued interest
    cutilinter varchar(1) collate es not null default 'N', -- deduct period interest
    ncuotamaxi numeric(15,2) not null default 0,           -- maximum instalment
    nplazomaxi integer not null default 0,                 -- maximum term
    cparamodif varchar(1) collate es not null default 'C', -- C changes instalment, P changes term
    cagrupacre varchar(1) collate es not null default 'N', -- group purchases into one loan
    primary key (ccodigolin)
);

-- Credit parameters.
create table crparametr (
    nconsecope integer not null default 0,                 -- next loan number
    ndispxsala numeric(9,4) not null default 0,            -- salary percentage counted globally
    cglosalbru varchar(1) collate es not null default 'N', -- global capacity over gross salary
    cutisolest varchar(1) collate es not null default 'N', -- pending requests count as balances
    cuticuocap varchar(1) collate es not null default 'N', -- deduction instalments reduce capacity
    cconsicuot varchar(1) collate es not null default 'N', -- instalments count on net-salary lines
    cdisvalcon varchar(1) collate es not null default 'N', -- evaluate approval conditions
    cplatraref varchar(1) collate es not null default 'N', -- payroll in transit lowers balances
    cplandispo varchar(1) collate es not null default 'N', -- payroll in transit affects availability
    cinctieglo varchar(1) collate es not null default 'N', -- membership increment applies globally
    cmaxnormal varchar(1) collate es not null default 'N', -- S caps available, N caps base
    nporceneto numeric(9,4) not null default 0             -- minimum net salary percentage
);

-- Movement of a loan.
create table crregitran (
    cnumoperac varchar(20) collate es not null default '',  -- loan number
    dfetransac timestamp,                                   -- movement date
    cnumrecibo varchar(15) collate es not null default '',  -- concept and six-digit number
    ccodconcep varchar(4) collate es not null default '',   -- loan movement concept
    nnumconsec integer not null default 0,                  -- concept number
    nmontotran numeric(15,2) not null default 0,            -- amount
    namorprinc numeric(15,2) not null default 0,            -- principal part
    nsaldoactu numeric(15,2) not null default 0,            -- balance afterwards
    corigmovim varchar(2) collate es not null default '',   -- origin, 14 invoicing
    ccodtipabo varchar(4) collate es not null default '',   -- 0012 debit note, 0013 credit note
    cmovianula varchar(1) collate es not null default 'N',  -- voided
    ccodigolin varchar(10) collate es not null default '',  -- credit line
    cidasociad varchar(20) collate es not null default '',  -- associate code
    ccodigousu varchar(20) collate es not null default '',  -- user
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cobserva01 varchar(250) collate es not null default '', -- observation
    ninterescor numeric(15,2) not null default 0,           -- current interest
    ninteresmo numeric(15,2) not null default 0,            -- moratory interest
    nmonpoliza numeric(15,2) not null default 0,            -- insurance
    nintcormor numeric(15,2) not null default 0,            -- overdue current interest
    nmontotros numeric(15,2) not null default 0,            -- other amounts
    ncuotcance integer not null default 0,                  -- instalments paid
    nnumecuota integer not null default 0                   -- instalment number
);
create index on crregitran (cnumoperac);

-- Rate band of a credit line.
create table crtipotasa (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    nrangoinic numeric(15,2) not null default 0,           -- band start, amount or days
    nrangofina numeric(15,2) not null default 0,           -- band end, amount or days
    ntasarefer numeric(9,4) not null default 0,            -- reference rate
    ntasamargi numeric(9,4) not null default 0,            -- margin
    ntasainter numeric(9,4) not null default 0,            -- fixed rate
    ccoditaint varchar(4) collate es not null default '',  -- rate code
    ccodigoli1 varchar(10) collate es not null default ''  -- linked line of a variable rate
);

-- Term band of a credit line.
create table crtipoplaz (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    nmontomini numeric(15,2) not null default 0,           -- band's smallest amount
    nmontomaxi numeric(15,2) not null default 0,           -- band's largest amount
    nnumcuotas integer not null default 0                  -- longest term in days
);

-- Instalment band of a credit line.
create table fatipoplaz (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    nrangoini  numeric(15,2) not null default 0,           -- band's smallest amount
    nrangofin  numeric(15,2) not null default 0,           -- band's largest amount
    ncuotamini numeric(15,2) not null default 0,           -- minimum monthly instalment
    ncuotamaxi numeric(15,2) not null default 0            -- maximum monthly instalment
);

-- Guarantor of a loan.
create table crgarafidu (
    cnumoperac varchar(20) collate es not null default '', -- loan number
    cidasociad varchar(20) collate es not null default '', -- guarantor
    ctipofiado varchar(1) collate es not null default '',  -- guarantor kind, I counts
    nmontcuota numeric(15,2) not null default 0,           -- guaranteed instalment
    nmontcubre numeric(15,2) not null default 0,           -- amount covered
    primary key (cnumoperac, cidasociad)
);

-- Guarantor of a credit request.
create table crgarfisol (
    cnumsolici varchar(15) collate es not null default '', -- credit request number
    cidasociad varchar(20) collate es not null default '', -- guarantor
    primary key (cnumsolici, cidasociad)
);

-- Credit restriction of an associate.
create table crrestricc (
    cidasociad varchar(20) collate es not null default '', -- associate code
    ccodigolin varchar(10) collate es not null default '', -- credit line
    ctipoconge varchar(1) collate es not null default '',  -- kind, T temporary
    dfechlimit date                                        -- last restricted day
);

-- Frozen availability of an associate.
create table crcongedis (
    cidasociad varchar(20) collate es not null default '', -- associate code
    ccodigolin varchar(10) collate es not null default '', -- credit line
    ccongetota varchar(1) collate es not null default 'N', -- totally frozen
    nmtocongel numeric(15,2) not null default 0            -- frozen amount
);

-- Credit maximum of an institution.
create table crcontmaxi (
    nidmaximo  integer generated by default as identity,  -- maximum's identity
    cinstasoc  varchar(4) collate es not null default '', -- employer institution
    nmontomaxi numeric(15,2) not null default 0,          -- maximum amount
    primary key (nidmaximo)
);

-- Line under an institution's maximum.
create table crcodetmax (
    nidmaximo  integer not null default 0,                 -- maximum's identity
    ccodigolin varchar(10) collate es not null default '', -- credit line
    primary key (nidmaximo, ccodigolin)
);

-- Associate's own maximum on a line.
create table faexcepaso (
    cidasociad varchar(20) collate es not null default '', -- associate code
    ccodigolin varchar(10) collate es not null default '', -- credit line
    nmontodisp numeric(15,2) not null default 0,           -- own maximum
    primary key (cidasociad, ccodigolin)
);

-- Recorded net salary.
create table crsalarios (
    cidasociad varchar(20) collate es not null default '', -- associate code
    nconsecut  integer not null default 0,                 -- sequence, highest is newest
    nsalarione numeric(15,2) not null default 0,           -- net salary
    primary key (cidasociad, nconsecut)
);

-- Line that reduces another line's capacity.
create table crcapagxli (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    clinearefe varchar(10) collate es not null default '', -- line whose loans count
    cusafiador varchar(1) collate es not null default 'N', -- guarantees count too
    primary key (ccodigolin, clinearefe)
);

-- Line that refers to another line.
create table crrefexlin (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    ccodlinref varchar(10) collate es not null default '', -- line referred to
    primary key (ccodigolin, ccodlinref)
);

-- Deduction product counted by a line.
create table crdispxlin (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    cproductos varchar(4) collate es not null default '',  -- deduction product
    npordispon numeric(9,4) not null default 0,            -- percentage counted
    primary key (ccodigolin, cproductos)
);

-- Line with monthly availability percentages.
create table crdisexced (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    nenero     numeric(9,4) not null default 0,            -- January percentage
    nfebrero   numeric(9,4) not null default 0,            -- February percentage
    nmarzo     numeric(9,4) not null default 0,            -- March percentage
    nabril     numeric(9,4) not null default 0,            -- April percentage
    nmayo      numeric(9,4) not null default 0,            -- May percentage
    njunio     numeric(9,4) not null default 0,            -- June percentage
    njulio     numeric(9,4) not null default 0,            -- July percentage
    nagosto    numeric(9,4) not null default 0,            -- August percentage
    nsetiembre numeric(9,4) not null default 0,            -- September percentage
    noctubre   numeric(9,4) not null default 0,            -- October percentage
    nnoviembre numeric(9,4) not null default 0,            -- November percentage
    ndiciembre numeric(9,4) not null default 0             -- December percentage
);

-- Increment by days of membership.
create table crtiemincr (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    nperiomini integer not null default 0,                 -- first day
    nperiomaxi integer not null default 0,                 -- last day
    nporcincre numeric(9,4) not null default 0,            -- extra availability percentage
    nfacinccap numeric(9,4) not null default 0             -- extra capacity factor
);

-- Approval condition of a line.
create table crcondapro (
    ccodigolin varchar(10) collate es not null default '',  -- credit line
    ccodcondic varchar(4) collate es not null default '',   -- condition code
    cdescripci varchar(250) collate es not null default '', -- description
    ctipcrite1 varchar(1) collate es not null default 'N',  -- tests the criterion
    ctipcrite2 varchar(1) collate es not null default 'N',  -- tests seniority
    ctipocrite varchar(1) collate es not null default '',   -- P percentage used, else amount
    nrangotie1 integer not null default 0,                  -- first day of seniority
    nrangotie2 integer not null default 0,                  -- last day of seniority
    nrangoinic numeric(15,2) not null default 0,            -- criterion range start
    nrangofina numeric(15,2) not null default 0,            -- criterion range end
    primary key (ccodigolin, ccodcondic)
);

-- Line of a membership group.
create table crderemenb (
    ccodmenbre varchar(4) collate es not null default '',  -- membership group
    ccodigolin varchar(10) collate es not null default '', -- credit line
    primary key (ccodmenbre, ccodigolin)
);

-- Band of a membership group.
create table crgrdesmen (
    ccodmenbre varchar(4) collate es not null default '', -- membership group
    nmontmenbr numeric(15,2) not null default 0,          -- amount granted
    nranginici integer not null default 0,                -- first day
    nrangfinal integer not null default 0                 -- last day
);

-- Line maximum by membership time.
create table crmtoxanti (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    ndiasminim integer not null default 0,                 -- first day
    ndiasmaxim integer not null default 0,                 -- last day
    nmtomaximo numeric(15,2) not null default 0,           -- maximum amount
    climitadis varchar(1) collate es not null default '',  -- balances count: N none, E excess only
    nmtoexceso numeric(15,2) not null default 0            -- amount above which a balance counts
);

-- Product percentage by membership time.
create table crdisptiem (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    ccoddeducc varchar(4) collate es not null default '',  -- deduction product
    nplazoinic integer not null default 0,                 -- first day
    nplazofina integer not null default 0,                 -- last day
    nporcentaj numeric(9,4) not null default 0             -- percentage counted
);

-- Overdraft allowance of an associate.
create table crsobgidis (
    cidasociad varchar(20) collate es not null default '' -- associate code
);

-- Exception amount of a loan's charge.
create table crexcepcar (
    cnumoperac varchar(20) collate es not null default '', -- loan number
    ccodigocar varchar(4) collate es not null default '',  -- loan charge
    nmontocarg numeric(15,2) not null default 0,           -- exception amount
    primary key (cnumoperac, ccodigocar)
);

-- Credit paid out to a supplier.
create table crdesprove (
    cnumsolici varchar(15) collate es not null default '',  -- credit request number
    cnumoperac varchar(20) collate es not null default '',  -- loan number
    cidasociad varchar(20) collate es not null default '',  -- associate code
    dfecaproba timestamp,                                   -- approval date
    ccodprovee varchar(4) collate es not null default '',   -- supplier
    nmontodese numeric(15,2) not null default 0,            -- amount paid out
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    ccomentari varchar(500) collate es not null default '', -- comment
    cnumeprofo varchar(15) collate es not null default ''   -- order number
);

-- Advance interest charged on a credit sale.
create table facredinte (
    cnumdocume varchar(15) collate es not null default '', -- invoice number, zero-padded
    ccodigocaj varchar(4) collate es not null default '',  -- register
    cnumoperac varchar(20) collate es not null default '', -- loan number
    ccodigolin varchar(10) collate es not null default '', -- credit line
    nintereses numeric(15,2) not null default 0            -- interest charged in advance
);

-- Deduction product held by an associate.
create table dededucaso (
    cidasociad varchar(20) collate es not null default '', -- associate code
    ccoddeducc varchar(4) collate es not null default '',  -- deduction product
    cnumdeducc varchar(3) collate es not null default '',  -- associate's number of the product
    nmtoprinci numeric(15,2) not null default 0,           -- principal balance
    nmtointere numeric(15,2) not null default 0,           -- interest balance
    nmtocuotas numeric(15,2) not null default 0,           -- instalment
    nmtoporcen numeric(9,4) not null default 0,            -- associate's percentage
    primary key (cidasociad, ccoddeducc, cnumdeducc)
);

-- Penalty percentage of a deduction product.
create table deporcasti (
    ccoddeducc varchar(4) collate es not null default '', -- deduction product
    nporcdispo numeric(9,4) not null default 0,           -- penalty percentage
    npordisfin numeric(9,4) not null default 0            -- associate's percentage it applies to
);

-- Movement type allowed for a product.
create table dederemovi (
    ccoddeducc varchar(4) collate es not null default '', -- deduction product
    ccodmovimi varchar(4) collate es not null default '', -- deduction movement type
    primary key (ccoddeducc, ccodmovimi)
);

-- Charge of a deduction product.
create table dederecarg (
    ccoddeducc varchar(4) collate es not null default '', -- deduction product
    ccodcargos varchar(4) collate es not null default '', -- deduction charge
    primary key (ccoddeducc, ccodcargos)
);

-- Deduction charge.
create table decargosdec (
    ccodcargos varchar(4) collate es not null default '', -- deduction charge
    nmontomtos numeric(15,2) not null default 0,          -- charge amount
    primary key (ccodcargos)
);

-- Deduction parameters with shared counters named by cnumeconse.
create table deparamgen (
    nconsecut1 integer not null default 0, -- first shared counter
    nconsecut2 integer not null default 0  -- second shared counter
);

-- Movement of a deduction product.
create table dehistosoc (
    cidasociad varchar(20) collate es not null default '', -- associate code
    ccoddeducc varchar(4) collate es not null default '',  -- deduction product
    cnumdeducc varchar(3) collate es not null default '',  -- associate's number of the product
    nmontomovi numeric(15,2) not null default 0,           -- amount
    nintermovi numeric(15,2) not null default 0,           -- interest moved
    nmtocargos numeric(15,2) not null default 0,           -- charges
    ncuoadmisi numeric(15,2) not null default 0,           -- admission fee
    nnumconsec integer not null default 0,                 -- movement number
    dfechamovi timestamp,                                  -- movement date
    ctipomovim varchar(4) collate es not null default '',  -- movement type
    cstatusmov varchar(1) collate es not null default '',  -- status, A applied
    casientafe varchar(10) collate es not null default '', -- entry affected
    dfechaasie timestamp,                                  -- entry date
    cusuarmovi varchar(20) collate es not null default '', -- user
    cnumpagos  varchar(10) collate es not null default '', -- payment number
    nsaldprinc numeric(15,2) not null default 0,           -- principal afterwards
    nsaldinter numeric(15,2) not null default 0,           -- interest balance afterwards
    corigmovim varchar(2) collate es not null default '',  -- origin, 40 invoicing
    ncomisinte numeric(15,2) not null default 0,           -- interest commission
    cmovianula varchar(1) collate es not null default 'N', -- voided
    ctipasient varchar(3) collate es not null default '',  -- journal entry type
    cnumasient varchar(10) collate es not null default '', -- journal entry number
    cnumrecibo varchar(10) collate es not null default '', -- invoice number without leading zeros
    cctabancar varchar(35) collate es not null default '', -- bank account
    nnumdocume numeric(15,0) not null default 0,           -- bank document number
    ctipodocum varchar(3) collate es not null default '',  -- bank document kind
    dfechacort timestamp,                                  -- cut-off date
    cnumoperac varchar(20) collate es not null default ''  -- loan number
);
create index on dehistosoc (cidasociad, ccoddeducc);
create index on crsolicred (cidasociad);
create index on crgarafidu (cidasociad);
create index on crgarfisol (cidasociad);

-- Records the interest that a credit sale charged in advance. It refuses a second record for the same loan.
create function usp_ins_raziz_registrocobrointeresadelantado(
    invoice varchar, register varchar, loan varchar, interest numeric, line varchar,
    out errorproces integer, out mensaje varchar)
language plpgsql as $$
begin
    if exists (select from facredinte where cnumoperac = loan) then
        errorproces := 1;
        mensaje := 'Ya se registró el interés adelantado de la operación ' || loan;
        return;
    end if;
    insert into facredinte (cnumdocume, ccodigocaj, cnumoperac, ccodigolin, nintereses)
    values (invoice, register, loan, line, interest);
    errorproces := 0;
    mensaje := '';
end $$;
