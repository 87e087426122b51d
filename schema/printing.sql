-- What the invoice print reads beyond the invoicing set-up.

-- The client account that the general invoice prints under each bank.
alter table facuenbanc add column ccuentclie varchar(35) collate es not null default ''; -- client account
