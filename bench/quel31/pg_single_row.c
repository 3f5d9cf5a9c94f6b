/* The least a program can do to print a query's rows from PostgreSQL: libpq's single-row mode, each value's
 * text written with blanks between, one row to a line.
 *   pg_single_row CONNINFO "SELECT ..." > file */
#include <libpq-fe.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: pg_single_row CONNINFO QUERY\n");
        return 2;
    }
    PGconn* connection = PQconnectdb(argv[1]);
    if (PQstatus(connection) != CONNECTION_OK || !PQsendQuery(connection, argv[2]) ||
        !PQsetSingleRowMode(connection)) {
        fprintf(stderr, "pg_single_row: %s", PQerrorMessage(connection));
        return 1;
    }
    int failed = 0;
    PGresult* result;
    while ((result = PQgetResult(connection))) {
        ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_SINGLE_TUPLE) {
            const int columns = PQnfields(result);
            for (int c = 0; c < columns; ++c) {
                if (c) putchar(' ');
                fwrite(PQgetvalue(result, 0, c), 1, (size_t)PQgetlength(result, 0, c), stdout);
            }
            putchar('\n');
        } else if (status != PGRES_TUPLES_OK) {
            fprintf(stderr, "pg_single_row: %s", PQresultErrorMessage(result));
            failed = 1;
        }
        PQclear(result);
    }
    PQfinish(connection);
    return failed;
}
