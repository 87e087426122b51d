-- Suppliers and what they are owed.

-- One supplier.
create table cpprovedor (
    ccodprovee varchar(4) collate es not null default '',   -- code
    ccompania  varchar(60) collate es not null default '',  -- name
    cnocobrimp varchar(1) collate es not null default 'N',  -- consignment supplier charges no tax
    cactivopro varchar(1) collate es not null default 'N',  -- active
    nsobregiro numeric(15,2) not null default 0,            -- overdraft limit
    nretencion numeric(9,2) not null default 0,             -- retention
    ccuentacon varchar(35) collate es not null default '',  -- payable account
    ccuentcmgn varchar(20) collate es not null default '',  -- cost account, taxed national goods
    ccuentcmgi varchar(20) collate es not null default '',  -- cost account, taxed imported goods
    ccuentcmen varchar(20) collate es not null default '',  -- cost account, exempt national goods
    ccuentcmei varchar(20) collate es not null default '',  -- cost account, exempt imported goods
    cctaconsig varchar(35) collate es not null default '',  -- consignment account
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    cdescripci varchar(200) collate es not null default '', -- observations
    ccodprovea varchar(10) collate es not null default '',  -- assigned code
    cnumcedula varchar(30) collate es not null default '',  -- legal identification
    cdireccion varchar(200) collate es not null default '', -- address
    cciudad    varchar(60) collate es not null default '',  -- city
    cpais      varchar(60) collate es not null default '',  -- country
    ctelefono  varchar(10) collate es not null default '',  -- telephone
    cfax       varchar(10) collate es not null default '',  -- fax
    cemail     varchar(60) collate es not null default '',  -- e-mail
    ccontacto  varchar(60) collate es not null default '',  -- contact person
    ctitulo    varchar(60) collate es not null default '',  -- contact's position
    capartado  varchar(200) collate es not null default '', -- post-office box
    ccalidad   varchar(60) collate es not null default '',  -- quality, free text
    cnomatenci varchar(30) collate es not null default '',  -- attention name
    ctipoprove varchar(4) collate es not null default '',   -- supplier type
    nlimitcred numeric(15,2) not null default 0,            -- credit limit
    npriorpago integer not null default 0,                  -- payment priority
    cterminosp varchar(30) collate es not null default '',  -- payment terms
    ctipoplani varchar(4) collate es not null default '',   -- payment frequency
    cdiasemana varchar(1) collate es not null default '5',  -- payment weekday, 1 Monday
    ndiasmeses integer not null default 30,                 -- payment day of month
    cligacredi varchar(1) collate es not null default 'N',  -- linked to credits
    cformaespe varchar(1) collate es not null default 'N',  -- due date from maximum term
    ccremaxdia integer not null default 0,                  -- maximum credit term in days
    cdescbanco varchar(60) collate es not null default '',  -- bank name
    ccodibanca varchar(4) collate es not null default '',   -- bank code
    cctabancar varchar(22) collate es not null default '',  -- bank account
    ctipoctaba varchar(4) collate es not null default '',   -- bank account type
    ccedulafor varchar(30) collate es not null default '',  -- identification for transfers
    ccodbancas varchar(3) collate es not null default '',   -- transfer bank
    cimpuestos varchar(1) collate es not null default 'N',  -- ask whether purchase is exempt
    cchkextran varchar(1) collate es not null default 'N',  -- foreign supplier
    cesprovcon varchar(1) collate es not null default 'N',  -- consignment supplier
    ctiporegim varchar(1) collate es not null default '',   -- regime: S simplified, T traditional
    ndiasaviso integer not null default 0,                  -- days of warning
    dfechlimit date,                                        -- invoice issue deadline
    cgenalertf varchar(1) collate es not null default 'N',  -- issue the deadline alert
    ctipasient varchar(3) collate es not null default '',   -- entry type
    ccuentaint varchar(35) collate es not null default '',  -- ordinary interest account
    ccuentamor varchar(35) collate es not null default '',  -- late interest account
    ccuentapol varchar(35) collate es not null default '',  -- policy account
    nporcbenef numeric(9,2) not null default 0,             -- benefit percentage on purchases
    ccodibenef varchar(4) collate es not null default '',   -- benefit type
    ccodicargo varchar(4) collate es not null default '',   -- charge kind
    cctaimpues varchar(35) collate es not null default '',  -- consignment tax account
    cmodcuenta varchar(1) collate es not null default 'N',  -- purchases may change the account
    ccuentnota varchar(35) collate es not null default '',  -- overdraft debit-note account
    primary key (ccodprovee)
);

-- One purchase order.
create table cpordenes (
    cimpresion varchar(1) collate es not null default 'N',  -- already printed
    cnumeorden varchar(10) collate es not null default '',  -- order number
    ccodprovee varchar(4) collate es not null default '',   -- supplier
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    ccodigousu varchar(20) collate es not null default '',  -- creating user
    cususolici varchar(20) collate es not null default '',  -- requesting user
    cnumsolici varchar(10) collate es not null default '',  -- purchase request
    dfechacrea timestamp,                                   -- entry date
    dfechasoli timestamp,                                   -- delivery date
    dfechaapro timestamp,                                   -- approval or rejection date
    nmontoneto numeric(15,2) not null default 0,            -- net amount
    nmontoimpu numeric(15,2) not null default 0,            -- tax
    nmontotota numeric(15,2) not null default 0,            -- total
    cstatusord varchar(1) collate es not null default 'P',  -- state: P, A, R or C
    cnotaorden varchar(250) collate es not null default '', -- notes
    cinstrucci varchar(60) collate es not null default '',  -- special instructions
    cdespachot varchar(50) collate es not null default '',  -- dispatch terms
    cpuertosal varchar(50) collate es not null default '',  -- port of departure
    cpuertoarr varchar(50) collate es not null default '',  -- port of arrival
    cidreenvia varchar(10) collate es not null default '',  -- forwarder
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    cmasoexist varchar(1) collate es not null default 'N',  -- offer only stock-keeping products
    cllavedocu varchar(50) collate es not null default '',  -- receiving purchase document
    primary key (cnumeorden)
);

-- Payables parameters.
create table cpparametr (
    nconotadeb integer not null default 1,                  -- next debit note number
    nconspagos integer not null default 0,                  -- next payment number
    nconsorden integer not null default 1,                  -- next purchase-order number
    nconssolic integer not null default 1,                  -- next purchase-request number
    ctipasifac varchar(3) collate es not null default '',   -- entry type of purchases
    ctipasipro varchar(3) collate es not null default '',   -- entry type of supplier payments
    nconotacre numeric(10,0) not null default 1,            -- next credit-note number
    caprosolic varchar(1) collate es not null default 'S',  -- requests need approval
    caproorden varchar(1) collate es not null default 'S',  -- orders need approval
    ccodbodega varchar(4) collate es not null default '',   -- default destination: warehouse, GAST or ACTI
    nlote      numeric(10,0) not null default 1,            -- next balance-transfer lot
    crepoadici varchar(100) collate es not null default '', -- additional voucher
    cenviemail varchar(1) collate es not null default 'N',  -- e-mail the payment voucher
    cpermitpag varchar(1) collate es not null default 'N',  -- allow payment before due date
    ncantdperm numeric(10,0) not null default 0,            -- days allowed before due date
    cautorpago varchar(1) collate es not null default 'S',  -- invoices not due need authorisation
    cutiformpe varchar(1) collate es not null default 'N',  -- custom purchase-order spreadsheet
    crutaarchi varchar(250) collate es not null default '', -- path of the custom spreadsheet
    cperrebdes varchar(1) collate es not null default 'N',  -- discount may lower product cost
    cdefbanpro varchar(1) collate es not null default 'N',  -- default to the supplier's bank
    cmodifotra varchar(1) collate es not null default 'N',  -- other suppliers' invoices may change
    cpidetipop varchar(1) collate es not null default 'N',  -- operation type required
    cvalidusua varchar(1) collate es not null default 'N',  -- check rights on purchases
    cconsidmto varchar(1) collate es not null default 'N',  -- apply the minimum declared amount
    nmontomini numeric(15,2) not null default 0,            -- minimum declared amount
    cutfechdoc varchar(1) collate es not null default 'N',  -- document date dates entry and term
    ccalivsdes varchar(1) collate es not null default 'N',  -- tax computed before discount
    crevalubod varchar(1) collate es not null default 'N',  -- revalue cost in every warehouse
    casiefecin varchar(1) collate es not null default 'N',  -- entry takes the start date
    nconanulac numeric(10,0) not null default 1,            -- next purchase void number
    cordendigi varchar(1) collate es not null default 'N',  -- lines keep typing order
    cbuscamodi varchar(1) collate es not null default 'N',  -- search line to modify by product
    cautoricxp varchar(1) collate es not null default 'N',  -- warehouses authorised per user
    cmodivacxp varchar(1) collate es not null default 'N'   -- line tax percentage may change
);

-- Payable document.
create table cpdocument (
    cllavedocu varchar(50) collate es not null default '',  -- kind, padded number and supplier
    ccodprovee varchar(4) collate es not null default '',   -- supplier
    cnumdocume varchar(20) collate es not null default '',  -- document number
    ccodigousu varchar(20) collate es not null default '',  -- user
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    cnotadocum varchar(500) collate es not null default '', -- notes
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cstatdocum varchar(1) collate es not null default 'V',  -- V open, P partial, C paid, N voided
    dfechacrea timestamp,                                   -- creation date and time
    dfechdocum timestamp,                                   -- document date
    dfechainic timestamp,                                   -- start date
    dfechafina timestamp,                                   -- final date
    dfechapago timestamp,                                   -- next payment date
    dfechaulti timestamp,                                   -- last payment date
    nfrecupago integer not null default 0,                  -- days between instalments
    ntotaldias integer not null default 0,                  -- term in days
    nnumepagos integer not null default 0,                  -- number of instalments
    ntotapagos integer not null default 0,                  -- payments made
    nmontoneto numeric(15,2) not null default 0,            -- net amount
    nmontoimpu numeric(15,2) not null default 0,            -- tax amount
    nmontotota numeric(15,2) not null default 0,            -- total amount
    nporceimpu numeric(9,4) not null default 0,             -- tax percentage
    nsaldodocu numeric(15,2) not null default 0,            -- balance
    corigmovim varchar(2) collate es not null default '',   -- origin, 02 invoicing
    nmontodesc numeric(15,2) not null default 0,            -- discounts
    nmontocarg numeric(15,2) not null default 0,            -- other charges
    primary key (cllavedocu)
);

-- History of cpdocument.
create table cphdocumen (
    like cpdocument including defaults,
    primary key (cllavedocu)
);

-- Line of a payable document.
create table cpdetadocu (
    cllavedocu varchar(50) collate es not null default '',  -- document key
    cllavedeta varchar(65) collate es not null default '',  -- document key and product, may repeat
    cnumproduc varchar(15) collate es not null default '',  -- product
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    cunimedida varchar(4) collate es not null default '',   -- unit of measure
    npreciouni numeric(18,5) not null default 0,            -- unit price
    ncantidad  numeric(18,4) not null default 0,            -- quantity
    ndescuento numeric(9,2) not null default 0,             -- discount percentage
    npreciotot numeric(15,2) not null default 0,            -- line total with tax
    cdescprodu varchar(200) collate es not null default '', -- product description
    nmtoimpues numeric(15,2) not null default 0,            -- line tax amount
    ccuentacon varchar(35) collate es not null default '',  -- ledger account
    cmaneexist varchar(1) collate es not null default 'N',  -- product keeps stock
    nmontodesc numeric(15,2) not null default 0,            -- discount amount
    cconcgasto varchar(4) collate es,                       -- expense type
    ccodcentro varchar(4) collate es,                       -- cost centre
    clote      varchar(15) collate es not null default '',  -- lot
    dfechavenc timestamp,                                   -- lot expiry
    cpartidaar varchar(20) collate es not null default '',  -- customs tariff heading
    ccodigofue varchar(4) collate es not null default '',   -- source
    ccodigodep varchar(4) collate es not null default '',   -- department
    ccodoperac varchar(2) collate es not null default '',   -- operation type, 00 none
    cdescafepr varchar(1) collate es not null default 'N',  -- discount lowers product cost
    nordendocu integer not null default 0,                  -- typing order
    ncantdevol numeric(18,4) not null default 0,            -- quantity returned
    primary key (cllavedeta)
);
create index on cpdetadocu (cllavedocu);

-- Payment or note applied to a payable.
create table cppagosapl (
    ccodprovee varchar(4) collate es not null default '',   -- supplier
    cformapago varchar(2) collate es not null default '',   -- payment form, ND debit note
    ccodibanca varchar(4) collate es not null default '',   -- bank
    cctabancar varchar(35) collate es not null default '',  -- bank account
    nnumdocume numeric(15,0) not null default 0,            -- note or document number
    cllavedocu varchar(50) collate es not null default '',  -- payable settled
    ctipodocum varchar(3) collate es not null default '',   -- document kind
    cnumrecibo varchar(15) collate es not null default '',  -- receipt number
    dfechaapli timestamp,                                   -- date applied
    nsaldoactu numeric(15,2) not null default 0,            -- payable's balance afterwards
    nmontoapli numeric(15,2) not null default 0,            -- amount applied
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    ccodigousu varchar(20) collate es not null default '',  -- user
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    ccuentacon varchar(35) collate es not null default '',  -- ledger account
    ctipotrans varchar(2) collate es not null default '',   -- transaction kind
    cdescripci varchar(250) collate es not null default '', -- description
    nconspagos integer not null default 0,                  -- payment number
    nporceniva numeric(9,4) not null default 0,             -- VAT percentage of the note
    caplicniva varchar(1) collate es not null default 'N'   -- VAT applies to the note
);

-- Supplier type.
create table cptipoprov (
    ctipoprove varchar(4) collate es not null default '',  -- type code
    cdescripci varchar(60) collate es not null default '', -- description
    primary key (ctipoprove)
);

-- Tax percentage typed on a purchase line.
create table cpimpuprod (
    cllavedeta varchar(65) collate es not null default '', -- line key
    cllavedocu varchar(50) collate es not null default '', -- document key
    cnumproduc varchar(15) collate es not null default '', -- product
    nimpuestos numeric(9,2) not null default 0             -- tax percentage
);

-- Quantity of a purchase line given to a department.
create table cpdistrdep (
    cllavedeta varchar(65) collate es not null default '', -- line key
    cnumproduc varchar(15) collate es not null default '', -- product
    ccodigodep varchar(4) collate es not null default '',  -- department
    ncantidad  numeric(15,2) not null default 0            -- quantity
);

-- Posted purchase return.
create table cpfacdevol (
    cnumdocume varchar(20) collate es not null default '', -- purchase document number
    ccodprovee varchar(4) collate es not null default '',  -- supplier
    ccodmoneda varchar(3) collate es not null default '',  -- currency
    dfechacrea timestamp                                   -- posting time
);

-- Purchase return log.
create table cpbitadevo (
    cconsedevo varchar(50) collate es not null default '' -- return consecutive
);
