REM A column made by COPY CREATE is as wide as its source's type, not as its longest value.
COPY TO &1 CREATE cs_made USING SELECT * FROM cs_src
REM A value longer than the copy's buffer, past the rows that the client measures widths on, stops the copy with
REM the database client's text, in big batches ...
COPY TO &1 CREATE cs_long_copy USING SELECT * FROM cs_long ORDER BY id
REM ... and in batches of ARRAYSIZE whose last fetch reaches the end of the rows.
SET COPYCOMMIT 1
SET ARRAYSIZE 17
COPY TO &1 CREATE cs_long_copy USING SELECT * FROM cs_long ORDER BY id
