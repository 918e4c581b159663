// Sets (or, with nullopt, removes) an environment variable while it lives.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace topple::test {

class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // from getenv.
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // An unset variable is removed again rather than left empty. Nested instances must end in
    // reverse order to restore the first value.
    ~ScopedEnv() { m_old ? ::setenv(m_name.c_str(), m_old->c_str(), 1) : ::unsetenv(m_name.c_str()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace topple::test
