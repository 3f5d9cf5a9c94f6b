/* The least a program can do to print a query's rows from SQLite: step through them and write each value's
 * text, separated by blanks, one row to a line.
 *   sqlite_step DATABASE "SELECT ..." > file */
#include <sqlite3.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: sqlite_step DATABASE QUERY\n");
        return 2;
    }
    sqlite3* db = NULL;
    sqlite3_stmt* statement = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db, argv[2], -1, &statement, NULL) != SQLITE_OK) {
        fprintf(stderr, "sqlite_step: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    const int columns = sqlite3_column_count(statement);
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(statement, c);
            int length = sqlite3_column_bytes(statement, c);
            if (c) putchar(' ');
            if (text) fwrite(text, 1, (size_t)length, stdout);
        }
        putchar('\n');
    }
    if (status != SQLITE_DONE) fprintf(stderr, "sqlite_step: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return status == SQLITE_DONE ? 0 : 1;
}
