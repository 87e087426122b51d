-- The accounting period that the sample company keeps open.
insert into coparaespe (dfechainic, dfechafina) values ('2026-01-01', '2026-12-31 23:59:59');
