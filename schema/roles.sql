-- The two roles of the workstations, for a database that scripts/migrate has made. Run it as the database's owner, again
-- after each change of the schema:
--   psql -v ON_ERROR_STOP=1 -v worker=nivar_caja -v logger=nivar_bitacora -f schema/roles.sql DATABASE
-- The working role keeps the data of every schema but may only read the logs; the logs' role may only add to them.
-- Roles belong to the server: a missing one is made here without a password, which the administrator then gives.

\if :{?worker}
\else
\set worker nivar_caja
\endif
\if :{?logger}
\else
\set logger nivar_bitacora
\endif

set client_min_messages = warning;

select format('create role %I login', name)
from (values (:'worker'), (:'logger')) as r (name)
where not exists (select from pg_roles where rolname = name) \gexec

-- The schemas of the company: its own, its history, the older suite and the rest.
create temporary table company_schemas as
select nspname as name from pg_namespace
where nspname not like 'pg\_%' and nspname <> 'information_schema';

-- The statement, error and audit logs, in whatever schema the company keeps its history.
create temporary table log_tables as
select format('%I.%I', schemaname, tablename) as name from pg_tables
where tablename in ('gelogsqlse', 'gecerrores', 'gebitacora') and schemaname in (select name from company_schemas);

select format('grant usage on schema %I to %I, %I', name, :'worker', :'logger') from company_schemas \gexec
select format('grant select, insert, update, delete on all tables in schema %I to %I', name, :'worker')
from company_schemas \gexec
select format('grant usage, select, update on all sequences in schema %I to %I', name, :'worker')
from company_schemas \gexec

-- What the owner creates later reaches the working role without another run.
select format('alter default privileges grant usage on schemas to %I, %I', :'worker', :'logger') \gexec
select format('alter default privileges grant select, insert, update, delete on tables to %I', :'worker') \gexec
select format('alter default privileges grant usage, select, update on sequences to %I', :'worker') \gexec

select format('revoke insert, update, delete, truncate on %s from %I', name, :'worker') from log_tables \gexec
-- The migrations that the database has are the administrator's to record: a workstation only reads them.
select format('revoke insert, update, delete, truncate on gemigracion from %I', :'worker')
where to_regclass('gemigracion') is not null \gexec
select format('revoke all on %s from %I', name, :'logger') from log_tables \gexec
select format('grant insert on %s to %I', name, :'logger') from log_tables \gexec
-- An audit row names the company's history schema and the associate whose record was changed.
select format('grant select (cbasehisto) on gecompania to %I', :'logger') \gexec
select format('grant select (cidasociad, cnombreaso) on asmaestras to %I', :'logger') \gexec
