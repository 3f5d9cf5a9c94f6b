REM COPY between this session and the other engine (&1), in every mode, and back again.
SET FEEDBACK OFF
SET ARRAYSIZE 2
COPY TO &1 REPLACE cp_dst USING SELECT * FROM cp_src
COPY FROM &1 CREATE cp_back USING SELECT * FROM cp_dst
COPY TO &1 APPEND cp_dst USING SELECT * FROM cp_src WHERE id = 1
COPY TO &1 INSERT cp_dst (id, amount, ratio, name, born, data) USING SELECT * FROM cp_src WHERE id = 2
HOST ./other_witness "select count(*) from cp_dst"
COPY TO &1 CREATE cp_dst USING SELECT * FROM cp_src
COPY TO &1 INSERT cp_nothere USING SELECT * FROM cp_src
COPY TO &1 INSERT cp_dst (id, amount) USING SELECT * FROM cp_src
COPY TO &1 APPEND cp_dst USING SELECT id, nosuch FROM cp_src
HOST ./other_witness "select count(*) from cp_dst"
SET FEEDBACK 6
SET COPYCOMMIT 1
COPY TO &1 REPLACE cp_dst USING SELECT * FROM cp_src
EXIT
