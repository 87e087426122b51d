-- The movements that inventory closings keep grow with every closing, and reports read them a period at a time.
-- The open period's movements are few enough to be read whole, which the server then shares among its workers.
create index on inhmovinve (dfechamovi);
