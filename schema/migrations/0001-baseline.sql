-- The schema as it stood when migrations began, for an empty UTF-8 database. A database made before then has it
-- already, and scripts/migrate records it as applied. Its files are history: a change is a migration of its own.

-- Codes and names compare and sort in Spanish order, without regard to case.
create collation es (provider = icu, locale = 'es-u-ks-level2', deterministic = false);
-- Trigram indexes serve searches for a part of a text. A trusted extension: the database's owner may create it.
create extension if not exists pg_trgm;

\ir ../baseline/suite.sql
\ir ../baseline/shell.sql
\ir ../baseline/ledger.sql
\ir ../baseline/catalog.sql
\ir ../baseline/stock.sql
\ir ../baseline/registers.sql
\ir ../baseline/credit.sql
\ir ../baseline/receivables.sql
\ir ../baseline/payables.sql
\ir ../baseline/payments.sql
\ir ../baseline/orders.sql
\ir ../baseline/sales.sql
\ir ../baseline/entry.sql
\ir ../baseline/treasury.sql
\ir ../baseline/voiding.sql
\ir ../baseline/club.sql
\ir ../baseline/restaurant.sql
\ir ../baseline/receipts.sql
\ir ../baseline/tickets.sql
\ir ../baseline/pm30.sql
\ir ../baseline/printing.sql
