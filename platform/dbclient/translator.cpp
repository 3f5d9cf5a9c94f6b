#include "session.h"
namespace dbclient {
std::string translate_system(std::string_view text, Session&) { return std::string(text); }
int Session::describe_procedure(std::string_view, std::vector<ProcArgument>&) { return fail(error::no_such_procedure, "no such procedure"); }
}
