// Sets or removes environment variables for one test and puts the old values back after it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class ScopedEnv {
  public:
    ScopedEnv() = default;
    ~ScopedEnv() {
        // The list is undone from the newest entry back, so a variable changed twice ends with its
        // oldest saved value, the one from before the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->value) {
                setenv(it->name.c_str(), it->value->c_str(), 1);
            } else {
                unsetenv(it->name.c_str());
            }
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const char* name, const char* value) {
        save(name);
        setenv(name, value, 1);
    }
    void unset(const char* name) {
        save(name);
        unsetenv(name);
    }

  private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    void save(const char* name) {
        const char* value = std::getenv(name);
        // A null from getenv is kept as nullopt, apart from an empty string, so a variable that
        // was not set is removed again. The text is copied because a later setenv may invalidate
        // the pointer.
        saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    std::vector<Saved> saved_;
};

}  // namespace test_support
