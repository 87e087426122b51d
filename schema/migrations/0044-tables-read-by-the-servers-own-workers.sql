-- The movements, the stock rows and the history's sold lines take as many of the server's workers as their size earns
-- again (migrations 0041 and 0043 told them four): how many workers a query gets is the server's administrator's
-- choice (docs/server.md), and the program sets none.
alter table inmovinven reset (parallel_workers);
alter table inhmovinve reset (parallel_workers);
alter table inexistenc reset (parallel_workers);
alter table fahdetadoc reset (parallel_workers);
