#pragma once
// Names of the numbered messages of QUEL31, one enum for each catalogue file (querline/messages/*.cat).
// The comment above each name lists the arguments its text takes, in order, and says when the text
// has no line end of its own: prompts, fragments put into other messages, and texts that the caller
// finishes. Generated from the catalogues by querline/messages/check-catalogues.sh --header; change
// the catalogues, not this file. Names stay as they are once published: new messages get new names.

namespace querline::msg {

/// Texts of the kxw catalogue (kxwus.cat).
enum class Kxw : int {
    /// no parameters (no line end)
    about_caption = 0,
    /// no parameters; also the caption of every message box and the first line of the About box (no line end)
    window_caption = 1,
    /// no parameters (no line end)
    about_line_2 = 2,
    /// no parameters (no line end)
    about_line_3 = 3,
    /// no parameters (no line end)
    about_line_4 = 4,
    /// no parameters (no line end)
    editor_caption = 5,
    /// no parameters (no line end)
    editor_name_label = 6,
    /// no parameters (no line end)
    logon_caption = 7,
    /// no parameters (no line end)
    logon_user_label = 8,
    /// no parameters (no line end)
    logon_password_label = 9,
    /// no parameters (no line end)
    logon_host_label = 10,
    /// no parameters (no line end)
    screen_buffer_caption = 11,
    /// no parameters (no line end)
    screen_buffer_width_label = 12,
    /// no parameters (no line end)
    screen_buffer_length_label = 13,
    /// no parameters (no line end)
    search_caption = 14,
    /// no parameters (no line end)
    search_pattern_label = 15,
    /// no parameters (no line end)
    search_match_case = 16,
    /// no parameters (no line end)
    spool_dialog_title = 17,
    /// no parameters (no line end)
    set_options_caption = 22,
    /// no parameters (no line end)
    set_options_list_label = 23,
    /// no parameters (no line end)
    set_options_switch_group = 24,
    /// no parameters (no line end)
    set_options_on = 25,
    /// no parameters (no line end)
    set_options_off = 26,
    /// no parameters (no line end)
    set_options_value_group = 27,
    /// no parameters (no line end)
    set_options_default = 28,
    /// no parameters (no line end)
    set_options_current = 29,
    /// no parameters (no line end)
    button_ok = 30,
    /// no parameters (no line end)
    button_cancel = 31,
    /// no parameters (no line end)
    menu_file = 100,
    /// no parameters (no line end)
    menu_edit = 101,
    /// no parameters (no line end)
    menu_search = 102,
    /// no parameters (no line end)
    menu_options = 103,
    /// no parameters (no line end)
    menu_help = 104,
    /// no parameters (no line end)
    menu_file_open = 105,
    /// no parameters (no line end)
    menu_file_save = 106,
    /// no parameters (no line end)
    menu_file_save_as = 107,
    /// no parameters (no line end)
    menu_file_spool = 108,
    /// no parameters (no line end)
    menu_file_run = 110,
    /// no parameters (no line end)
    menu_file_cancel = 111,
    /// no parameters (no line end)
    menu_file_exit = 112,
    /// no parameters (no line end)
    menu_file_save_create = 113,
    /// no parameters (no line end)
    menu_file_save_replace = 114,
    /// no parameters (no line end)
    menu_file_save_append = 115,
    /// no parameters (no line end)
    menu_file_spool_file = 116,
    /// no parameters (no line end)
    menu_file_spool_off = 117,
    /// no parameters (no line end)
    menu_edit_copy = 118,
    /// no parameters (no line end)
    menu_edit_paste = 119,
    /// no parameters (no line end)
    menu_edit_clear_screen = 120,
    /// no parameters (no line end)
    menu_edit_editor = 121,
    /// no parameters (no line end)
    menu_edit_edit_buffer = 122,
    /// no parameters (no line end)
    menu_edit_editor_name = 123,
    /// no parameters (no line end)
    menu_search_find = 124,
    /// no parameters (no line end)
    menu_search_find_next = 125,
    /// no parameters (no line end)
    menu_options_screen_buffer = 126,
    /// no parameters (no line end)
    menu_options_set_options = 127,
    /// no parameters (no line end)
    menu_help_about = 132,
    /// no parameters (no line end)
    menu_help_sql = 133,
    /// no parameters (no line end)
    menu_help_window = 134,
    /// no parameters (no line end)
    menu_help_blocks = 135,
    /// no parameters (no line end)
    selection_empty = 200,
    /// no parameters (no line end)
    search_not_found = 201,
    /// {0} the smallest width; {1} the largest (no line end)
    screen_width_out_of_range = 202,
    /// {0} the smallest length; {1} the largest (no line end)
    screen_length_out_of_range = 203,
    /// no parameters (no line end)
    screen_buffer_unchanged = 204,
    /// no parameters (no line end)
    no_memory_for_screen_line = 210,
    /// no parameters (no line end)
    no_memory_for_screen = 211,
    /// no parameters (no line end)
    no_memory_for_selection = 212,
    /// no parameters (no line end)
    clipboard_unavailable = 213,
    /// no parameters (no line end)
    no_memory_for_new_screen_buffer = 214,
    /// no parameters (no line end)
    confirm_screen_buffer = 220,
    /// no parameters (no line end)
    confirm_clear_screen = 221,
    /// no parameters (no line end)
    help_unavailable = 222,
    /// no parameters (no line end)
    home_not_set = 223,
    /// no parameters (no line end)
    filter_scripts_name = 224,
    /// no parameters (no line end)
    filter_scripts_pattern = 225,
    /// no parameters (no line end)
    filter_all_name = 226,
    /// no parameters (no line end)
    filter_all_pattern = 227,
    /// no parameters (no line end)
    filter_spool_name = 228,
    /// no parameters (no line end)
    filter_spool_pattern = 229,
    /// {0} the option's name; {1} the value given; {2} the smallest allowed; {3} the largest
    number_out_of_range = 267,
};

/// Texts of the kx1 catalogue (kx1us.cat).
enum class Kx1 : int {
    /// {0} the statement's function code (pass it also where this stands in for a compilation warning) (no line end)
    statement_done_fallback = 0,
    /// {0} the row count, 1 (not shown); feedback for CREATE TABLE, function code 1 (no line end)
    create_table_one = 1,
    /// {0} the row count (not shown); feedback for CREATE TABLE, function code 1 (no line end)
    create_table = 2,
    /// {0} the row count, 1 (not shown); feedback for INSERT, function code 2 (no line end)
    insert_one = 3,
    /// {0} the row count; feedback for INSERT, function code 2 (no line end)
    insert = 4,
    /// {0} the row count, 1 (not shown); feedback for a query, function code 3 (no line end)
    select_one = 5,
    /// {0} the row count; feedback for a query, function code 3 (no line end)
    select = 6,
    /// {0} the row count, 1 (not shown); feedback for UPDATE, function code 6 (no line end)
    update_one = 11,
    /// {0} the row count; feedback for UPDATE, function code 6 (no line end)
    update = 12,
    /// {0} the row count, 1 (not shown); feedback for DELETE, function code 7 (no line end)
    delete_rows_one = 13,
    /// {0} the row count; feedback for DELETE, function code 7 (no line end)
    delete_rows = 14,
    /// {0} the row count, 1 (not shown); feedback for CREATE INDEX, function code 9 (no line end)
    create_index_one = 17,
    /// {0} the row count (not shown); feedback for CREATE INDEX, function code 9 (no line end)
    create_index = 18,
    /// {0} the row count, 1 (not shown); feedback for DROP INDEX, function code 10 (no line end)
    drop_index_one = 19,
    /// {0} the row count (not shown); feedback for DROP INDEX, function code 10 (no line end)
    drop_index = 20,
    /// {0} the row count, 1 (not shown); feedback for ALTER INDEX, function code 11 (no line end)
    alter_index_one = 21,
    /// {0} the row count (not shown); feedback for ALTER INDEX, function code 11 (no line end)
    alter_index = 22,
    /// {0} the row count, 1 (not shown); feedback for DROP TABLE, function code 12 (no line end)
    drop_table_one = 23,
    /// {0} the row count (not shown); feedback for DROP TABLE, function code 12 (no line end)
    drop_table = 24,
    /// {0} the row count, 1 (not shown); feedback for CREATE SEQUENCE, function code 13 (no line end)
    create_sequence_one = 25,
    /// {0} the row count (not shown); feedback for CREATE SEQUENCE, function code 13 (no line end)
    create_sequence = 26,
    /// {0} the row count, 1 (not shown); feedback for ALTER SEQUENCE, function code 14 (no line end)
    alter_sequence_one = 27,
    /// {0} the row count (not shown); feedback for ALTER SEQUENCE, function code 14 (no line end)
    alter_sequence = 28,
    /// {0} the row count, 1 (not shown); feedback for ALTER TABLE, function code 15 (no line end)
    alter_table_one = 29,
    /// {0} the row count (not shown); feedback for ALTER TABLE, function code 15 (no line end)
    alter_table = 30,
    /// {0} the row count, 1 (not shown); feedback for DROP SEQUENCE, function code 16 (no line end)
    drop_sequence_one = 31,
    /// {0} the row count (not shown); feedback for DROP SEQUENCE, function code 16 (no line end)
    drop_sequence = 32,
    /// {0} the row count, 1 (not shown); feedback for GRANT, function code 17 (no line end)
    grant_one = 33,
    /// {0} the row count (not shown); feedback for GRANT, function code 17 (no line end)
    grant = 34,
    /// {0} the row count, 1 (not shown); feedback for REVOKE, function code 18 (no line end)
    revoke_one = 35,
    /// {0} the row count (not shown); feedback for REVOKE, function code 18 (no line end)
    revoke = 36,
    /// {0} the row count, 1 (not shown); feedback for CREATE SYNONYM, function code 19 (no line end)
    create_synonym_one = 37,
    /// {0} the row count (not shown); feedback for CREATE SYNONYM, function code 19 (no line end)
    create_synonym = 38,
    /// {0} the row count, 1 (not shown); feedback for DROP SYNONYM, function code 20 (no line end)
    drop_synonym_one = 39,
    /// {0} the row count (not shown); feedback for DROP SYNONYM, function code 20 (no line end)
    drop_synonym = 40,
    /// {0} the row count, 1 (not shown); feedback for CREATE VIEW, function code 21 (no line end)
    create_view_one = 41,
    /// {0} the row count (not shown); feedback for CREATE VIEW, function code 21 (no line end)
    create_view = 42,
    /// {0} the row count, 1 (not shown); feedback for DROP VIEW, function code 22 (no line end)
    drop_view_one = 43,
    /// {0} the row count (not shown); feedback for DROP VIEW, function code 22 (no line end)
    drop_view = 44,
    /// {0} the row count, 1 (not shown); feedback for CREATE PROCEDURE, function code 24 (no line end)
    create_procedure_one = 47,
    /// {0} the row count (not shown); feedback for CREATE PROCEDURE, function code 24 (no line end)
    create_procedure = 48,
    /// {0} the row count, 1 (not shown); feedback for ALTER PROCEDURE, function code 25 (no line end)
    alter_procedure_one = 49,
    /// {0} the row count (not shown); feedback for ALTER PROCEDURE, function code 25 (no line end)
    alter_procedure = 50,
    /// {0} the row count, 1 (not shown); feedback for LOCK TABLE, function code 26 (no line end)
    lock_table_one = 51,
    /// {0} the row count (not shown); feedback for LOCK TABLE, function code 26 (no line end)
    lock_table = 52,
    /// {0} the row count, 1 (not shown); feedback for RENAME, function code 28 (no line end)
    rename_one = 55,
    /// {0} the row count (not shown); feedback for RENAME, function code 28 (no line end)
    rename = 56,
    /// {0} the row count, 1 (not shown); feedback for COMMENT, function code 29 (no line end)
    comment_one = 57,
    /// {0} the row count (not shown); feedback for COMMENT, function code 29 (no line end)
    comment = 58,
    /// {0} the row count, 1 (not shown); feedback for ALTER SESSION, function code 42 (no line end)
    alter_session_one = 83,
    /// {0} the row count (not shown); feedback for ALTER SESSION, function code 42 (no line end)
    alter_session = 84,
    /// {0} the row count, 1 (not shown); feedback for ALTER USER, function code 43 (no line end)
    alter_user_one = 85,
    /// {0} the row count (not shown); feedback for ALTER USER, function code 43 (no line end)
    alter_user = 86,
    /// {0} the row count, 1 (not shown); feedback for COMMIT, function code 44 (no line end)
    commit_one = 87,
    /// {0} the row count (not shown); feedback for COMMIT, function code 44 (no line end)
    commit = 88,
    /// {0} the row count, 1 (not shown); feedback for ROLLBACK, function code 45 (no line end)
    rollback_one = 89,
    /// {0} the row count (not shown); feedback for ROLLBACK, function code 45 (no line end)
    rollback = 90,
    /// {0} the row count, 1 (not shown); feedback for SAVEPOINT, function code 46 (no line end)
    savepoint_one = 91,
    /// {0} the row count (not shown); feedback for SAVEPOINT, function code 46 (no line end)
    savepoint = 92,
    /// {0} the row count, 1 (not shown); feedback for a procedural block or procedure call, function code 47 (no line
    /// end)
    block_one = 93,
    /// {0} the row count (not shown); feedback for a procedural block or procedure call, function code 47 (no line end)
    block = 94,
    /// {0} the row count, 1 (not shown); feedback for SET TRANSACTION, function code 48 (no line end)
    set_transaction_one = 95,
    /// {0} the row count (not shown); feedback for SET TRANSACTION, function code 48 (no line end)
    set_transaction = 96,
    /// {0} the row count, 1 (not shown); feedback for EXPLAIN, function code 50 (no line end)
    explain_one = 99,
    /// {0} the row count (not shown); feedback for EXPLAIN, function code 50 (no line end)
    explain = 100,
    /// {0} the row count, 1 (not shown); feedback for CREATE USER, function code 51 (no line end)
    create_user_one = 101,
    /// {0} the row count (not shown); feedback for CREATE USER, function code 51 (no line end)
    create_user = 102,
    /// {0} the row count, 1 (not shown); feedback for CREATE ROLE, function code 52 (no line end)
    create_role_one = 103,
    /// {0} the row count (not shown); feedback for CREATE ROLE, function code 52 (no line end)
    create_role = 104,
    /// {0} the row count, 1 (not shown); feedback for DROP USER, function code 53 (no line end)
    drop_user_one = 105,
    /// {0} the row count (not shown); feedback for DROP USER, function code 53 (no line end)
    drop_user = 106,
    /// {0} the row count, 1 (not shown); feedback for DROP ROLE, function code 54 (no line end)
    drop_role_one = 107,
    /// {0} the row count (not shown); feedback for DROP ROLE, function code 54 (no line end)
    drop_role = 108,
    /// {0} the row count, 1 (not shown); feedback for SET ROLE, function code 55 (no line end)
    set_role_one = 109,
    /// {0} the row count (not shown); feedback for SET ROLE, function code 55 (no line end)
    set_role = 110,
    /// {0} the row count, 1 (not shown); feedback for CREATE SCHEMA, function code 56 (no line end)
    create_schema_one = 111,
    /// {0} the row count (not shown); feedback for CREATE SCHEMA, function code 56 (no line end)
    create_schema = 112,
    /// {0} the row count, 1 (not shown); feedback for CREATE TRIGGER, function code 59 (no line end)
    create_trigger_one = 117,
    /// {0} the row count (not shown); feedback for CREATE TRIGGER, function code 59 (no line end)
    create_trigger = 118,
    /// {0} the row count, 1 (not shown); feedback for ALTER TRIGGER, function code 60 (no line end)
    alter_trigger_one = 119,
    /// {0} the row count (not shown); feedback for ALTER TRIGGER, function code 60 (no line end)
    alter_trigger = 120,
    /// {0} the row count, 1 (not shown); feedback for DROP TRIGGER, function code 61 (no line end)
    drop_trigger_one = 121,
    /// {0} the row count (not shown); feedback for DROP TRIGGER, function code 61 (no line end)
    drop_trigger = 122,
    /// {0} the row count, 1 (not shown); feedback for ANALYZE, function code 62 (no line end)
    analyze_one = 123,
    /// {0} the row count (not shown); feedback for ANALYZE, function code 62 (no line end)
    analyze = 124,
    /// {0} the row count, 1 (not shown); feedback for DROP PROCEDURE, function code 68 (no line end)
    drop_procedure_one = 135,
    /// {0} the row count (not shown); feedback for DROP PROCEDURE, function code 68 (no line end)
    drop_procedure = 136,
    /// {0} the row count, 1 (not shown); feedback for TRUNCATE, function code 85 (no line end)
    truncate_table_one = 169,
    /// {0} the row count (not shown); feedback for TRUNCATE, function code 85 (no line end)
    truncate_table = 170,
    /// {0} the row count, 1 (not shown); feedback for ALTER VIEW, function code 88 (no line end)
    alter_view_one = 175,
    /// {0} the row count (not shown); feedback for ALTER VIEW, function code 88 (no line end)
    alter_view = 176,
    /// {0} the row count, 1 (not shown); feedback for CREATE FUNCTION, function code 91 (no line end)
    create_function_one = 181,
    /// {0} the row count (not shown); feedback for CREATE FUNCTION, function code 91 (no line end)
    create_function = 182,
    /// {0} the row count, 1 (not shown); feedback for ALTER FUNCTION, function code 92 (no line end)
    alter_function_one = 183,
    /// {0} the row count (not shown); feedback for ALTER FUNCTION, function code 92 (no line end)
    alter_function = 184,
    /// {0} the row count, 1 (not shown); feedback for DROP FUNCTION, function code 93 (no line end)
    drop_function_one = 185,
    /// {0} the row count (not shown); feedback for DROP FUNCTION, function code 93 (no line end)
    drop_function = 186,
    /// {0} the row count, 1 (not shown); feedback for CREATE PACKAGE, function code 94 (no line end)
    create_package_one = 187,
    /// {0} the row count (not shown); feedback for CREATE PACKAGE, function code 94 (no line end)
    create_package = 188,
    /// {0} the row count, 1 (not shown); feedback for ALTER PACKAGE, function code 95 (no line end)
    alter_package_one = 189,
    /// {0} the row count (not shown); feedback for ALTER PACKAGE, function code 95 (no line end)
    alter_package = 190,
    /// {0} the row count, 1 (not shown); feedback for DROP PACKAGE, function code 96 (no line end)
    drop_package_one = 191,
    /// {0} the row count (not shown); feedback for DROP PACKAGE, function code 96 (no line end)
    drop_package = 192,
    /// {0} the row count, 1 (not shown); feedback for CREATE PACKAGE BODY, function code 97 (no line end)
    create_package_body_one = 193,
    /// {0} the row count (not shown); feedback for CREATE PACKAGE BODY, function code 97 (no line end)
    create_package_body = 194,
    /// {0} the row count, 1 (not shown); feedback for ALTER PACKAGE BODY, function code 98 (no line end)
    alter_package_body_one = 195,
    /// {0} the row count (not shown); feedback for ALTER PACKAGE BODY, function code 98 (no line end)
    alter_package_body = 196,
    /// {0} the row count, 1 (not shown); feedback for DROP PACKAGE BODY, function code 99 (no line end)
    drop_package_body_one = 197,
    /// {0} the row count (not shown); feedback for DROP PACKAGE BODY, function code 99 (no line end)
    drop_package_body = 198,
    /// no parameters; compilation warning for function code 24 (no line end)
    procedure_created_with_errors = 225,
    /// no parameters; compilation warning for function code 25 (no line end)
    procedure_altered_with_errors = 226,
    /// no parameters; compilation warning for function code 91 (no line end)
    function_created_with_errors = 227,
    /// no parameters; compilation warning for function code 92 (no line end)
    function_altered_with_errors = 228,
    /// no parameters; compilation warning for function code 94 (no line end)
    package_created_with_errors = 229,
    /// no parameters; compilation warning for function code 95 (no line end)
    package_altered_with_errors = 230,
    /// no parameters; compilation warning for function code 97 (no line end)
    package_body_created_with_errors = 231,
    /// no parameters; compilation warning for function code 98 (no line end)
    package_body_altered_with_errors = 232,
    /// no parameters; compilation warning for function code 21 (no line end)
    view_created_with_errors = 233,
    /// no parameters; compilation warning for function code 88 (no line end)
    view_altered_with_errors = 234,
    /// no parameters; compilation warning for function code 59 (no line end)
    trigger_created_with_errors = 235,
    /// no parameters; compilation warning for function code 60 (no line end)
    trigger_altered_with_errors = 236,
    /// {0} the row count, 1 (not shown); feedback for BEGIN or START TRANSACTION, function code 150 (no line end)
    begin_transaction_one = 299,
    /// {0} the row count (not shown); feedback for BEGIN or START TRANSACTION, function code 150 (no line end)
    begin_transaction = 300,
    /// {0} the row count, 1 (not shown); feedback for a setting statement (SQLite PRAGMA, PostgreSQL SET or SHOW),
    /// function code 151 (no line end)
    pragma_one = 301,
    /// {0} the row count (not shown); feedback for a setting statement (SQLite PRAGMA, PostgreSQL SET or SHOW),
    /// function code 151 (no line end)
    pragma = 302,
    /// {0} the row count, 1 (not shown); feedback for VACUUM, function code 152 (no line end)
    vacuum_one = 303,
    /// {0} the row count (not shown); feedback for VACUUM, function code 152 (no line end)
    vacuum = 304,
    /// {0} the row count, 1 (not shown); feedback for ATTACH or DETACH, function code 153 (no line end)
    attach_one = 305,
    /// {0} the row count (not shown); feedback for ATTACH or DETACH, function code 153 (no line end)
    attach = 306,
    /// {0} the row count, 1 (not shown); feedback for CREATE of another kind of object, function code 154 (no line end)
    create_other_one = 307,
    /// {0} the row count (not shown); feedback for CREATE of another kind of object, function code 154 (no line end)
    create_other = 308,
    /// {0} the row count, 1 (not shown); feedback for DROP of another kind of object, function code 155 (no line end)
    drop_other_one = 309,
    /// {0} the row count (not shown); feedback for DROP of another kind of object, function code 155 (no line end)
    drop_other = 310,
    /// {0} the row count, 1 (not shown); feedback for ALTER of another kind of object, function code 156 (no line end)
    alter_other_one = 311,
    /// {0} the row count (not shown); feedback for ALTER of another kind of object, function code 156 (no line end)
    alter_other = 312,
    /// {0} the row count, 1 (not shown); feedback for INSERT OR REPLACE, REPLACE or MERGE, function code 157 (no line
    /// end)
    upsert_one = 313,
    /// {0} the row count; feedback for INSERT OR REPLACE, REPLACE or MERGE, function code 157 (no line end)
    upsert = 314,
    /// {0} the row count, 1 (not shown); feedback for WITH that changes rows, function code 158 (no line end)
    with_query_one = 315,
    /// {0} the row count; feedback for WITH that changes rows, function code 158 (no line end)
    with_query = 316,
    /// {0} the row count, 1 (not shown); feedback for PostgreSQL COPY, function code 159 (no line end)
    copy_data_one = 317,
    /// {0} the row count; feedback for PostgreSQL COPY, function code 159 (no line end)
    copy_data = 318,
    /// {0} the row count, 1 (not shown); feedback for any other statement, function code 160 (no line end)
    other_one = 319,
    /// {0} the row count (not shown); feedback for any other statement, function code 160 (no line end)
    other = 320,
};

/// Texts of the kx2 catalogue (kx2us.cat).
enum class Kx2 : int {
    /// no parameters
    commit_complete = 0,
    /// no parameters
    rollback_complete = 1,
    /// no parameters
    accept_without_variable = 2,
    /// {0} the rest of the line from the word that is not understood
    accept_unexpected_text = 3,
    /// no parameters
    append_without_text = 4,
    /// no parameters
    no_memory_for_compute_line = 6,
    /// {0} the text of message 8 for the first break, nine blanks for the others; {1} the break's name (no line end)
    break_listing = 7,
    /// no parameters; exactly nine characters, so that later lines can be indented by nine blanks (no line end)
    break_listing_label = 8,
    /// no parameters (no line end)
    break_listing_skip_page = 9,
    /// {0} the number of lines skipped (no line end)
    break_listing_skip_lines = 10,
    /// {0} an empty text for DUPLICATES, the text of message 12 for NODUPLICATES (no line end)
    break_listing_duplicates = 11,
    /// no parameters (no line end)
    break_listing_no_prefix = 12,
    /// no parameters
    no_breaks_defined = 15,
    /// no parameters
    break_on_expected = 16,
    /// {0} the keyword (ON, BY or ACROSS)
    break_target_missing = 17,
    /// no parameters; the command's name handed to message 158 (no line end)
    break_command_name = 18,
    /// {0} the keyword (SKIP or PAGE)
    break_skip_not_a_number = 19,
    /// {0} the break's column name
    no_memory_for_break = 20,
    /// {0} the name of the buffer or the NEW_VALUE variable
    no_memory_to_keep_value = 22,
    /// no parameters
    change_text_not_found = 23,
    /// no parameters
    change_in_empty_buffer = 24,
    /// no parameters
    change_syntax = 25,
    /// no parameters
    delete_in_empty_buffer = 26,
    /// {0} the most characters a line may hold
    input_line_too_long = 27,
    /// {0} the mode value
    unknown_reader_mode = 28,
    /// no parameters
    buffer_text_full = 29,
    /// no parameters
    buffer_index_full = 30,
    /// {0} the word that was cleared, e.g. "breaks"
    cleared = 32,
    /// {0} the command's length
    no_memory_for_command_copy = 38,
    /// {0} the text of message 40 when the command is longer than 10 characters, else an empty text; {1} the number of
    /// characters shown (at most 10); {2} the command; {3} "..." when it was cut, else an empty text
    substitution_failed = 39,
    /// no parameters (no line end)
    substitution_failed_long_marker = 40,
    /// no parameters
    substitution_failed_reason = 41,
    /// {0} the text of message 43 when the command is longer than 10 characters, else an empty text; {1} the number of
    /// characters shown (at most 10); {2} the command; {3} "..." when it was cut, else an empty text
    unknown_command = 42,
    /// no parameters (no line end)
    unknown_command_long_marker = 43,
    /// no parameters
    unknown_command_hint = 44,
    /// no parameters
    no_column_definitions = 45,
    /// {0} the column name
    column_not_defined = 46,
    /// {0} the keyword, e.g. WIDTH
    number_expected_after_keyword = 47,
    /// no parameters
    column_output_not_supported = 48,
    /// {0} the column named after LIKE
    like_source_not_defined = 52,
    /// {0} the column name
    clear_of_undefined_column = 53,
    /// no parameters
    no_memory_for_column_definition = 54,
    /// no parameters
    no_memory_for_column_text = 55,
    /// no parameters
    column_definition_unchanged = 56,
    /// {0} the column name; {1} the text of message 58 or 59; {2} a line end (no line end)
    column_listing_name = 57,
    /// no parameters (no line end)
    word_on = 58,
    /// no parameters (no line end)
    word_off = 59,
    /// {0} the alias; {1} a line end (no line end)
    column_listing_alias = 60,
    /// {0} the heading text (no line end)
    column_listing_heading = 61,
    /// {0} a blank; {1} the separator character as a text; {2} a line end (no line end)
    column_listing_headsep = 62,
    /// {0} the format; {1} a line end (no line end)
    column_listing_format = 63,
    /// {0} the null text; {1} a line end (no line end)
    column_listing_null = 64,
    /// {0} the variable name; {1} a line end (no line end)
    column_listing_old_value = 65,
    /// {0} the variable name; {1} a line end (no line end)
    column_listing_new_value = 66,
    /// {0} the width (no line end)
    column_listing_width = 67,
    /// {0} the text of message 69 or 70; {1} the number of blank lines (no line end)
    column_listing_before = 68,
    /// no parameters (no line end)
    column_listing_space_word = 69,
    /// no parameters (no line end)
    column_listing_fold_word = 70,
    /// {0} the text of message 69 or 70; {1} the number of blank lines (no line end)
    column_listing_after = 71,
    /// {0} "left", "right" or "center" (no line end)
    column_listing_justify = 72,
    /// {0} the text of message 74 for NOPRINT, an empty text for PRINT (no line end)
    column_listing_print = 73,
    /// no parameters (no line end)
    column_listing_no_prefix = 74,
    /// {0} the underline character (no line end)
    column_listing_underline = 75,
    /// no parameters
    no_computes_defined = 80,
    /// {0} the most functions allowed (20)
    too_many_compute_functions = 81,
    /// no parameters
    compute_function_missing = 82,
    /// {0} the function's name; {1} how often it was given
    compute_function_repeated = 83,
    /// no parameters
    compute_second_on = 84,
    /// no parameters
    compute_second_of = 85,
    /// {0} the text of message 89, 90 or 91
    compute_keyword_missing = 88,
    /// no parameters (no line end)
    compute_needs_of = 89,
    /// no parameters (no line end)
    compute_needs_on = 90,
    /// no parameters (no line end)
    compute_needs_of_and_on = 91,
    /// {0} the text of message 89, 90 or 93
    compute_names_missing = 92,
    /// no parameters (no line end)
    compute_needs_names_after_both = 93,
    /// {0} the column the compute is of
    no_memory_for_compute = 96,
    /// {0} the column name
    no_memory_for_compute_column = 97,
    /// {0} the break name
    no_memory_for_compute_break = 98,
    /// no parameters (no line end)
    compute_listing_start = 99,
    /// {0} the label (no line end)
    compute_listing_label = 100,
    /// {0} the column name; {1} the break name
    compute_listing_of_on = 101,
    /// no parameters
    connected = 102,
    /// no parameters
    nothing_to_run = 103,
    /// {0} the indentation in front of every line of the listing (one blank)
    describe_heading = 104,
    /// no parameters
    file_name_missing = 105,
    /// {0} the indentation in front of every line of the listing (one blank)
    describe_heading_rule = 106,
    /// no parameters
    nothing_to_save = 107,
    /// no parameters
    save_mode_before_name = 108,
    /// {0} the file name
    append_open_failed = 109,
    /// no parameters
    file_create_failed = 110,
    /// {0} the file name
    file_close_failed_after_save = 111,
    /// {0} "Editor"; {1} "not"; {2} "defined. Use DEFINE _EDITOR."
    editor_not_defined = 112,
    /// {0} the text of message 118; {1} the file name
    saved_appended = 113,
    /// {0} the text of message 118; {1} the file name
    saved_created = 114,
    /// no parameters
    save_unexpected_word = 116,
    /// {0} the text of message 118; {1} the file name
    saved_replaced = 117,
    /// no parameters (no line end)
    word_file = 118,
    /// no parameters; "&P" marks where the page number goes (a digit after it gives the number's width) (no line end)
    default_page_text = 123,
    /// no parameters
    worksize_change_failed = 124,
    /// {0} the previous work size
    worksize_restore_failed = 125,
    /// {0} the program's version as dotted numbers; {1} the status of the version answer (not shown)
    version_line = 133,
    /// no parameters
    no_variables_defined = 134,
    /// {0} the variable's name
    variable_not_defined = 135,
    /// no parameters
    define_equals_missing = 136,
    /// no parameters
    define_text_missing = 137,
    /// {0} the variable's name
    variable_not_defined_failure = 138,
    /// {0} the name; {1} the text
    variable_listing_text = 139,
    /// {0} the name; {1} the number formatted in its display width
    variable_listing_number = 140,
    /// no parameters (no line end)
    variable_listing_buffer_word = 142,
    /// {0} the name; {1} the text of message 142
    variable_listing_buffer = 143,
    /// no parameters (no line end)
    comment_prompt = 144,
    /// no parameters
    no_memory_for_date_format = 146,
    /// {0} the server's version banner
    connected_banner = 153,
    /// no parameters; the name of the variable that holds the server's version banner (no line end)
    server_banner_variable = 154,
    /// no parameters; the name of the variable that holds the server's release number (no line end)
    server_release_variable = 155,
    /// no parameters; a logon string equal to this (any case, first 6 characters) starts without logging on (no line
    /// end)
    no_logon_keyword = 156,
    /// {0} the number of attempts
    logon_attempts_failed = 157,
    /// {0} the command's name, followed by a blank and the option's name when there is one; {1} the text of message 159
    /// when the word is longer than 10 characters, else an empty text; {2} the word's first 10 characters; {3} "..."
    /// when it was cut, else an empty text
    invalid_value = 158,
    /// no parameters (no line end)
    invalid_value_long_marker = 159,
    /// {0} the file name
    get_open_failed = 160,
    /// {0} the line's number
    line_without_line_end = 161,
    /// {0} the file name
    file_close_failed = 162,
    /// no parameters
    invalid_option = 176,
    /// no parameters; the caller ends the line (no line end)
    accept_define_failed = 187,
    /// {0} the buffer's name
    buffer_empty = 223,
    /// no parameters
    list_first_bound_invalid = 224,
    /// no parameters
    list_second_bound_invalid = 225,
    /// no parameters
    line_number_negative = 228,
    /// {0} the server's name; {1} the text of message 230 when an error occurred, else an empty text
    disconnected = 229,
    /// no parameters (no line end)
    disconnected_with_errors = 230,
    /// no parameters (no line end)
    user_name_prompt = 231,
    /// {0} the most characters read
    logon_answer_too_long = 232,
    /// {0} the number of tries
    logon_prompt_given_up = 233,
    /// no parameters (no line end)
    password_prompt = 234,
    /// no parameters
    not_connected_now = 235,
    /// {0} the buffer line's number; {1} the error text (printed word-wrapped, so no line end) (no line end)
    error_at_line = 238,
    /// {0} the error text (printed word-wrapped, so no line end) (no line end)
    error_text = 239,
    /// {0} the variable's name (no line end)
    variable_value_prompt = 240,
    /// {0} the variable's name
    variable_reply_not_kept = 241,
    /// no parameters
    title_during_page_summary = 244,
    /// {0} the format as given
    invalid_format = 246,
    /// no parameters
    title_wrap_not_supported = 247,
    /// {0} the variable's name
    title_variable_not_shown = 249,
    /// no parameters
    column_has_no_room = 252,
    /// {0} the column's number; {1} its name
    number_column_too_wide = 253,
    /// no parameters
    fetch_area_too_small = 254,
    /// {0} the column's name
    column_does_not_fit = 256,
    /// {0} the variable's name; {1} the column's name
    value_variable_not_defined = 258,
    /// {0} the name given after OF
    compute_column_ambiguous = 260,
    /// {0} one column's name; {1} the other's
    compute_column_ambiguous_names = 261,
    /// no parameters
    no_memory_for_computes = 262,
    /// {0} the column the compute is of; {1} the break it is on
    no_memory_for_compute_state = 263,
    /// {0} the size asked for (MAXDATA)
    no_memory_for_fetch_area = 264,
    /// {0} the option's name
    on_or_off_expected = 265,
    /// {0} the longest statement allowed; {1} its length
    flagger_statement_too_long = 266,
    /// {0} the option's name; {1} the value given; {2} the smallest allowed; {3} the largest (SET reads this one from
    /// the front end's file; the copy here keeps the two alike)
    number_out_of_range = 267,
    /// {0} the option's name
    number_expected = 268,
    /// {0} the variable's name
    not_a_buffer_variable = 271,
    /// {0} the option's name
    character_expected = 272,
    /// {0} the new size
    no_memory_for_new_maxdata = 273,
    /// {0} the old size
    no_memory_for_old_maxdata = 274,
    /// {0} the old size
    maxdata_kept = 275,
    /// {0} the keyword, e.g. "col"
    positive_number_expected = 277,
    /// {0} the option's name
    value_missing = 281,
    /// no parameters; ends the line that message 313 began
    text_too_long_one_character = 282,
    /// {0} the most characters allowed; ends the line that message 313 began
    text_too_long = 283,
    /// no parameters; SHOW of the option follows on the same line (no line end)
    showmode_after = 284,
    /// no parameters; SHOW of the option follows on the same line (no line end)
    showmode_before = 285,
    /// {0} the number of rows from which feedback is given
    show_feedback = 286,
    /// no parameters
    show_feedback_off = 287,
    /// {0} the text of message 290 or 289
    show_wrap = 288,
    /// no parameters (no line end)
    wrap_truncating = 289,
    /// no parameters (no line end)
    wrap_wrapping = 290,
    /// {0} the user name
    show_user = 291,
    /// {0} the option's name; {1} the character; {2} the character's code
    show_character = 292,
    /// {0} the option's name
    show_character_off = 293,
    /// {0} the text of message 295 or 296; {1} the pause text; {2} a double quote (both empty when off)
    show_pause = 294,
    /// no parameters (no line end)
    pause_on = 295,
    /// no parameters (no line end)
    word_off_setting = 296,
    /// {0} "ttitle" or "btitle"; {1} the text of message 298 or 296 (no line end)
    show_title = 297,
    /// no parameters (no line end)
    title_on = 298,
    /// {0} the text's length; {1} the text of message 300; {2} the length again; {3} the text
    show_title_text = 299,
    /// no parameters (no line end)
    show_title_text_break = 300,
    /// no parameters
    show_title_no_text = 301,
    /// {0} the option's name
    show_serveroutput_off = 303,
    /// no parameters (no line end)
    worksize_default = 304,
    /// no parameters
    spool_close_failed = 308,
    /// {0} the most levels (20)
    too_many_nested_scripts = 309,
    /// {0} the file name
    script_not_found = 310,
    /// no parameters
    text_missing = 311,
    /// {0} the quote character; ends the line that message 313 began
    closing_quote_missing = 312,
    /// {0} the text's first 10 characters; messages 314 and 312, 282 or 283 follow on the line (no line end)
    text_beginning = 313,
    /// no parameters (no line end)
    text_cut_marker = 314,
    /// no parameters
    no_rows_selected = 316,
    /// no parameters
    name_missing = 317,
    /// {0} the longest name allowed (30)
    name_too_long = 318,
    /// {0} the timer's name; the elapsed time follows on the line (no line end)
    timer_name = 319,
    /// no parameters
    no_timers = 320,
    /// {0} the number of timers; {1} an empty text for one, the text of message 322 for more
    timers_running = 321,
    /// no parameters (no line end)
    timers_plural_ending = 322,
    /// no parameters
    no_memory_for_timer = 323,
    /// {0} the first four characters of the word (SHOW or STOP)
    no_timer_running = 325,
    /// {0} the elapsed milliseconds (no line end)
    elapsed_time = 327,
    /// no parameters
    no_memory_for_title = 328,
    /// {0} the spool file's name
    spooling_to = 329,
    /// no parameters
    not_spooling = 330,
    /// no parameters
    spool_to_printer_not_supported = 331,
    /// no parameters
    spool_create_failed = 332,
    /// {0} the name; {1} the character that is not allowed
    spool_name_has_blank = 333,
    /// {0} the longest line allowed; {1} the line's number
    line_too_long_after_substitution = 341,
    /// {0} the line's number; {1} the old length; {2} the old text
    verify_old_line = 342,
    /// {0} the line's number; {1} the new length; {2} the new text
    verify_new_line = 343,
    /// no parameters
    running_current_line = 344,
    /// no parameters
    no_current_line_to_run = 345,
    /// no parameters
    internal_error = 348,
    /// no parameters
    no_memory_for_text = 357,
    /// no parameters
    no_memory_for_command = 359,
    /// {0} the command's name
    command_not_available = 382,
    /// no parameters
    current_buffer_not_undefined = 392,
    /// {0} the buffer's name
    buffer_variable_not_made = 394,
    /// no parameters
    usage_line_1 = 395,
    /// no parameters
    usage_line_2 = 396,
    /// no parameters
    usage_line_3 = 397,
    /// no parameters
    usage_line_4 = 398,
    /// no parameters
    get_unexpected_word = 423,
    /// {0} the answer (an empty text when it was hidden)
    not_a_number_reply = 425,
    /// {0} the number of characters read
    script_line_too_long = 426,
    /// {0} the error text of the database
    connection_error = 428,
    /// no parameters
    whenever_usage_sqlerror_exit = 450,
    /// no parameters
    whenever_usage_sqlerror_continue = 451,
    /// no parameters
    whenever_usage_sqlerror_meaning = 452,
    /// no parameters
    whenever_usage_oserror_exit = 453,
    /// no parameters
    whenever_usage_oserror_continue = 454,
    /// no parameters
    whenever_usage_oserror_meaning = 455,
    /// no parameters
    copy_usage_line_1 = 480,
    /// no parameters
    copy_usage_line_2 = 481,
    /// no parameters
    copy_usage_line_3 = 482,
    /// no parameters
    copy_usage_line_4 = 483,
    /// no parameters
    copy_usage_line_5 = 484,
    /// no parameters
    copy_usage_line_6 = 485,
    /// no parameters
    copy_usage_line_7 = 486,
    /// no parameters
    copy_needs_from_or_to = 495,
    /// no parameters
    copy_from_misplaced = 496,
    /// no parameters
    copy_second_to = 497,
    /// no parameters
    copy_columns_or_using_expected = 498,
    /// {0} the error text
    copy_failed = 500,
    /// {0} the error text
    copy_failed_query_error = 501,
    /// {0} the query from the place of the error on
    copy_failed_query_position = 502,
    /// no parameters
    copy_failed_query_note = 503,
    /// {0} the copy error's number; {1} its text
    copy_error = 504,
    /// {0} the rows selected; {1} the source user; {2} the source database
    copy_rows_selected = 510,
    /// {0} the rows inserted; {1} the table
    copy_rows_inserted = 511,
    /// {0} the rows committed; {1} the table; {2} the destination user; {3} the destination database
    copy_rows_committed = 512,
    /// {0} the most names allowed (254)
    copy_too_many_columns = 515,
    /// {0} the name given, empty (not shown)
    column_name_missing = 516,
    /// no parameters
    copy_column_list_syntax = 517,
    /// no parameters
    copy_using_expected = 518,
    /// no parameters
    copy_from_database_missing = 519,
    /// no parameters
    copy_to_database_missing = 520,
    /// {0} the array size; {1} the same again
    copy_array_size = 521,
    /// no parameters
    copy_commit_at_end = 522,
    /// {0} the commit interval (1)
    copy_commit_every_batch = 523,
    /// {0} the commit interval; {1} the same again
    copy_commit_every_batches = 524,
    /// {0} the LONG length; {1} the same again
    copy_long_length = 525,
    /// {0} the table
    copy_table_dropped = 527,
    /// no parameters
    copy_table_created = 528,
    /// no parameters; how the session's connection is named in the row counts (no line end)
    copy_default_connection_name = 529,
    /// no parameters; the word after "$" that picks the connection REM1, also its name in the row counts (no line end)
    copy_first_connection_word = 530,
    /// no parameters; the word after "$" that picks the connection REM2, also its name in the row counts (no line end)
    copy_second_connection_word = 531,
    /// no parameters; the word after "$" that picks the session's connection (no line end)
    copy_default_connection_word = 532,
    /// no parameters
    copy_unknown_connection_word = 533,
    /// {0} the rows selected; {1} the text of message 529, 530 or 531
    copy_rows_selected_from_connection = 534,
    /// {0} the rows committed; {1} the table; {2} the text of message 529, 530 or 531
    copy_rows_committed_on_connection = 535,
    /// {0} the file name
    file_exists = 540,
    /// no parameters (no line end)
    copy_from_password_prompt = 541,
    /// no parameters (no line end)
    copy_to_password_prompt = 542,
    /// no parameters
    product_privileges_unreadable = 543,
    /// {0} the command's name
    command_disabled = 544,
    /// no parameters
    set_without_option = 545,
    /// no parameters
    command_abandoned = 546,
    /// {0} the keyword, e.g. "size"; {1} the value given; {2} the smallest allowed; {3} the largest
    value_out_of_range = 547,
    /// no parameters
    variable_declaration_invalid = 548,
    /// no parameters
    print_needs_one_name = 549,
    /// no parameters
    show_errors_syntax = 550,
    /// {0} the object's type; {1} its name
    errors_heading = 551,
    /// {0} the name's length; {1} the name
    bind_variable_not_declared = 552,
    /// {0} the name
    bind_variable_name_invalid = 553,
    /// no parameters
    char_size_too_large = 554,
    /// no parameters
    show_label_takes_no_argument = 555,
    /// no parameters
    nested_script_name_unresolved = 556,
    /// no parameters
    roles_not_set = 557,
    /// no parameters
    varchar2_size_too_large = 558,
    /// no parameters
    execute_needs_statement = 559,
    /// no parameters
    describe_name_missing = 560,
    /// no parameters
    describe_object_not_found = 561,
    /// no parameters
    describe_kind_not_supported = 562,
    /// no parameters
    describe_procedure_unusable = 564,
    /// no parameters
    describe_name_invalid = 565,
    /// no parameters
    describe_not_a_package = 566,
    /// no parameters
    describe_column_of_procedure = 567,
    /// no parameters
    no_bind_variables = 568,
    /// {0} the option's name; {1} the size
    show_serveroutput_on = 569,
    /// no parameters
    size_not_a_number = 570,
    /// no parameters
    no_compilation_errors = 571,
    /// {0} the text of message 58 or 59
    show_copytypecheck = 572,
    /// {0} the indentation in front of every line of the listing (one blank)
    arguments_heading = 573,
    /// {0} the indentation in front of every line of the listing (one blank)
    arguments_heading_rule = 574,
    /// {0} the level's keyword (OFF, ENTRY, INTERMEDIATE or FULL)
    flagger_level = 575,
    /// {0} the database's text (empty before message 575) (no line end)
    flagger_note = 576,
    /// no parameters
    flagger_level_expected = 577,
    /// {0} the name
    describe_not_a_procedure = 581,
    /// no parameters
    exit_usage = 582,
    /// no parameters
    exit_usage_consequence = 583,
    /// {0} the variable's name
    exit_variable_not_a_number = 584,
    /// no parameters
    del_usage_line_1 = 585,
    /// no parameters
    del_usage_line_2 = 586,
    /// no parameters
    del_usage_line_3 = 587,
    /// {0} the error's number
    date_format_error = 588,
    /// no parameters
    logon_failed_without_terminal = 610,
};

/// Texts of the cpy catalogue (cpyus.cat).
enum class Cpy : int {
    /// no parameters (no line end)
    copy_mode_invalid = 2,
    /// no parameters (no line end)
    connection_choice_invalid = 3,
    /// {0} the column's name (no line end)
    destination_column_missing = 4,
    /// {0} the column's name, {1} its type in the query, {2} its type in the destination (no line end)
    column_types_differ = 5,
    /// no parameters (no line end)
    destination_has_fewer_columns = 6,
    /// no parameters (no line end)
    destination_has_more_columns = 7,
    /// no parameters (no line end)
    column_list_too_long = 8,
    /// no parameters (no line end)
    column_list_too_short = 9,
};

/// The kx1 feedback text for a statement of SQL function code `function_code` that processed one row.
constexpr int feedback_one_row(int function_code) { return 2 * function_code - 1; }
/// The kx1 feedback text for a statement of SQL function code `function_code` and any other row count.
constexpr int feedback_rows(int function_code) { return 2 * function_code; }

/// The message number behind a name, for the catalogue readers.
constexpr int number(Kxw message) { return static_cast<int>(message); }
constexpr int number(Kx1 message) { return static_cast<int>(message); }
constexpr int number(Kx2 message) { return static_cast<int>(message); }
constexpr int number(Cpy message) { return static_cast<int>(message); }

}  // namespace querline::msg
