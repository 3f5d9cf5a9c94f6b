/*
 * Keeps substitution variables and bind variables in two lists that are searched from the front.
 * Text, number and buffer definitions share one path, which checks the name, then replaces the
 * entry or adds one while there is room. Substitution names are stored in upper case and bind
 * names in lower case, and the find methods ignore case.
 */
#include "querline/core/variables.h"
#include <algorithm>

#include "querline/core/lexer.h"

namespace querline {

bool SubstitutionVariables::valid_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!is_identifier_char(c)) return false;
    return true;
}

SubstitutionVariables::Result SubstitutionVariables::put(std::string_view name, Variable value) {
    if (!valid_name(name)) return Result::bad_name;
    if (Variable* existing = find(name)) {
        // The new value carries no name, so the stored one is saved across the assignment.
        std::string keep = existing->name;
        *existing = std::move(value);
        existing->name = std::move(keep);
        return Result::ok;
    }
    // Only new names meet the limit; existing variables can be redefined when the list is full.
    if (variables_.size() >= max_count) return Result::full;
    value.name = upper(name);
    variables_.push_back(std::move(value));
    return Result::ok;
}

SubstitutionVariables::Result SubstitutionVariables::define(std::string_view name, VariableKind kind,
                                                            std::string_view value) {
    Variable v;
    v.kind = kind;
    v.value = std::string(value);
    return put(name, std::move(v));
}

SubstitutionVariables::Result SubstitutionVariables::define_buffer(std::string_view name, BufferImage image) {
    Variable v;
    v.kind = VariableKind::buffer;
    v.buffer = std::move(image);
    return put(name, std::move(v));
}

Variable* SubstitutionVariables::find(std::string_view name) {
    for (Variable& v : variables_)
        if (equal_nocase(v.name, name)) return &v;
    return nullptr;
}

const Variable* SubstitutionVariables::find(std::string_view name) const {
    return const_cast<SubstitutionVariables*>(this)->find(name);
}

void SubstitutionVariables::remove(std::string_view name) {
    for (auto it = variables_.begin(); it != variables_.end(); ++it)
        if (equal_nocase(it->name, name)) {
            variables_.erase(it);
            return;
        }
}

void BindVariables::declare(std::string_view name, BindType type, std::size_t size) {
    BindVariable* target = nullptr;
    for (BindVariable& b : list_)
        if (b.name == name) target = &b;
    if (!target) {
        list_.emplace_back();
        target = &list_.back();
        target->name = lower(name);
    }
    target->type = type;
    target->size = size;
    // Declaring again discards the old value. VARCHAR2(10) arrives as size 12 and gets 14 zeroed
    // bytes.
    target->value.assign(size + 2, 0);
    target->indicator = -1;
}

BindVariable* BindVariables::find(std::string_view name) {
    for (BindVariable& b : list_)
        if (equal_nocase(b.name, name)) return &b;
    return nullptr;
}

}  // namespace querline
