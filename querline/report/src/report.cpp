// The engine's public face: each call hands over to the implementation.

#include "engine.h"

namespace querline::report {

// The implementation keeps the host for the whole life of the engine, so the host must outlive it.
ReportEngine::ReportEngine(ReportHost& host) : impl_(std::make_unique<Impl>(host)) {}
ReportEngine::~ReportEngine() = default;

bool ReportEngine::column_command(std::string_view args) {
    return impl_->column_command(args);
}
bool ReportEngine::break_command(std::string_view args) {
    return impl_->break_command(args);
}
bool ReportEngine::compute_command(std::string_view args) {
    return impl_->compute_command(args);
}
bool ReportEngine::ttitle_command(std::string_view args) {
    return impl_->title_command(impl_->top_title_, "ttitle", args);
}
bool ReportEngine::btitle_command(std::string_view args) {
    return impl_->title_command(impl_->bottom_title_, "btitle", args);
}
// A typed command asks for confirmation messages, which the host can still turn off. The clear
// calls below pass false and so print none.
bool ReportEngine::clear_command(std::string_view args) {
    return impl_->clear_command(args, true);
}
bool ReportEngine::newpage_command() {
    return impl_->newpage_command();
}

void ReportEngine::clear_breaks() {
    impl_->clear_command("breaks", false);
}
void ReportEngine::clear_computes() {
    impl_->clear_command("computes", false);
}
void ReportEngine::clear_columns() {
    impl_->clear_command("columns", false);
}

// Resets the titles as well as the lists, putting both back to their default state, with their
// text and on/off flag gone.
void ReportEngine::clear_all() {
    impl_->clear_command("breaks computes columns", false);
    impl_->top_title_ = {};
    impl_->bottom_title_ = {};
}

// False means the columns could not be laid out. A failed fetch or an interrupt still returns
// true, so ask interrupted() afterwards.
bool ReportEngine::run(std::span<const ColumnDescription> columns, RowSource& rows) {
    return impl_->run(columns, rows);
}

void ReportEngine::feedback(int function_code, int64_t rows) {
    impl_->feedback(function_code, rows);
}

// Holds what the host answered as the last run ended; it does not ask the host again.
bool ReportEngine::interrupted() const {
    return impl_->interrupted_;
}
int64_t ReportEngine::rows_printed() const {
    return impl_->rows_printed_;
}

int ReportEngine::page_number() const {
    return impl_->page_number_;
}
void ReportEngine::set_page_number(int page) {
    impl_->page_number_ = page;
}
// Lines used on the current page: a page size of 24 with 20 lines left gives 4.
int ReportEngine::line_number() const {
    return impl_->settings_.page_size - impl_->lines_left_;
}

namespace {
ReportEngine::TitleState state_of(const TitleDefinition& title) {
    return {title.on, title.old_style, title.text};
}
}  // namespace

ReportEngine::TitleState ReportEngine::top_title() const {
    return state_of(impl_->top_title_);
}
ReportEngine::TitleState ReportEngine::bottom_title() const {
    return state_of(impl_->bottom_title_);
}

}  // namespace querline::report
