-- The whole schema, for an empty UTF-8 database: psql -1 -v ON_ERROR_STOP=1 -f schema/schema.sql DATABASE

-- Codes and names compare and sort in Spanish order, without regard to case.
create collation es (provider = icu, locale = 'es-u-ks-level2', deterministic = false);
-- Trigram indexes serve searches for a part of a text. A trusted extension: the database's owner may create it.
create extension if not exists pg_trgm;

\ir suite.sql
\ir shell.sql
\ir ledger.sql
\ir catalog.sql
\ir stock.sql
\ir registers.sql
\ir credit.sql
\ir receivables.sql
\ir payables.sql
\ir payments.sql
\ir orders.sql
\ir sales.sql
\ir entry.sql
\ir treasury.sql
\ir voiding.sql
\ir club.sql
\ir restaurant.sql
\ir receipts.sql
\ir tickets.sql
\ir pm30.sql
\ir printing.sql
