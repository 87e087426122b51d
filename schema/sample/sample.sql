-- The sample company: an invented employee association with a shop. Load it after the schema.

\ir suite.sql
\ir ledger.sql
\ir payables.sql
\ir catalog.sql
\ir restaurant.sql
\ir stock.sql
\ir registers.sql
\ir credit.sql
\ir receivables.sql
\ir treasury.sql
\ir receipts.sql
\ir printing.sql
\ir sales.sql
\ir orders.sql
\ir consignment.sql
\ir voiding.sql
\ir tickets.sql
