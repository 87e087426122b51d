-- As the movements (migration 0041): a report's moment may take four of the server's workers, but the server gives a
-- scan as many as the table's size earns. The stock rows of a shop of 200,000 (some 36 MB) earn two, and a month of
-- the history's sold lines, read by their document's index, three. The stock report and the tax-difference report
-- read them by four; a posting's statements keep the two of the server's setting.
alter table inexistenc set (parallel_workers = 4);
alter table fahdetadoc set (parallel_workers = 4);
