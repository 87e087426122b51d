-- A report's moment may take four of the server's workers, but the server gives a scan as many as the table's size
-- earns it: two for the movements of a busy month (some 50 MB), three only past 72 MB. The movements, live and of
-- the history, earn the four that a report may take; a posting's statements keep the two of the server's setting.
alter table inmovinven set (parallel_workers = 4);
alter table inhmovinve set (parallel_workers = 4);
